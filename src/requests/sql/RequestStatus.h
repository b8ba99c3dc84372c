#pragma once

// The approval status of a purchase request (OA010MS.APPR_GUBUN) and its
// names, the same on every screen that shows it ("승인상태", "확정구분").

#include <QString>

namespace requeststatus {

inline const QString Cancelled = QStringLiteral("1"); // approval cancelled
inline const QString Approved = QStringLiteral("2");
inline const QString Pending = QStringLiteral("3");   // every new request

// "승인취소", "승    인", "미 결 재"; any other code an empty text.
QString name(const QString& code);
// The same decode as an SQL expression over `column`, named `as`:
//   CASE A.APPR_GUBUN WHEN '1' THEN '승인취소' ... END APPR_GUBUN_NM
QString decode(const QString& column, const QString& as);

} // namespace requeststatus
