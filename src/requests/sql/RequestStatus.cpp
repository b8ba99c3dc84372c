/*
 * Maps approval status codes to display names, and builds a SQL CASE that yields the same names
 * inside queries.
 */
#include "requests/sql/RequestStatus.h"

namespace requeststatus {

QString name(const QString& code)
{
    if (code == Cancelled)
        return QStringLiteral("승인취소");
    if (code == Approved)
        return QStringLiteral("승    인");
    if (code == Pending)
        return QStringLiteral("미 결 재");
    return QString();
}

QString decode(const QString& column, const QString& as)
{
    QString sql = QStringLiteral("CASE ") + column;
    // e.g. decode("A.APPR_GUBUN", "APPR_GUBUN_NM") yields "CASE A.APPR_GUBUN WHEN '<code>' THEN
    // '<name>' … ELSE NULL END APPR_GUBUN_NM"; an unknown code gives NULL.
    for (const QString& code : {Cancelled, Approved, Pending})
        sql += QStringLiteral(" WHEN '") + code + QStringLiteral("' THEN '") + name(code) + QLatin1Char('\'');
    return sql + QStringLiteral(" ELSE NULL END ") + as;
}

} // namespace requeststatus
