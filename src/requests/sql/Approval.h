#pragma once

// Statements of the purchase request approval: the requests of a search,
// the lines of one request, and the change of one request's approval.

#include <QList>
#include <QString>
#include <QVariantHash>

namespace db {
class Database;
}

namespace approval {

// The requests (OA010MS) of a period, by date, warehouse and number.
// `search`: PURC_DATE_S and PURC_DATE_E ("yyyy-mm-dd", both ends
// included), STRG_CODE, PURC_NO and APPR_GUBUN (prefixes; empty matches
// everything). Each row: PURC_DATE, STRG_CODE, STRG_CODE_NM, PURC_NUM,
// PURC_NO, PLAN_DATE, REMARK, APPR_GUBUN, APPR_GUBUN_NM, APPR_EMP_NO,
// APPR_EMP_NO_NM, APPR_DATE, DEPT_CODE, DEPT_CODE_NM.
QList<QVariantHash> requests(db::Database& db, const QVariantHash& search);

// The lines (OA010DT) of the request with the key PURC_DATE, STRG_CODE,
// PURC_NUM, by PURC_SEQ: PURC_SEQ, EMER_CHK, ITEM_CODE, ITEM_NAME,
// ITEM_STANDARD1, QTY, NEED_QTY, GUMAE_UNIT_NM (the purchase unit's name),
// COST_AMT, ESTI_AMT, C_CODE_NM, REMARK, C_CODE.
QList<QVariantHash> lines(db::Database& db, const QVariantHash& key);

// Sets the approval of the request with the key (as above) in one update:
// APPR_GUBUN, APPR_EMP_NO and APPR_DATE ("yyyy-mm-dd"). Answers whether
// the request was there.
bool setApproval(db::Database& db, const QVariantHash& key, const QString& apprGubun, const QString& empNo,
                 const QString& apprDate);

} // namespace approval
