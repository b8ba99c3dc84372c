/*
 * Builds the SQL of the purchase request approval screen and runs it through lineitems::rows or
 * db::Query. requests filters OA010MS by a date range and three prefix matches. lines and
 * setApproval both find one request by its three-part key, normalised by keyOf. So a row returned
 * by requests can be passed back as the key.
 */
#include "requests/sql/Approval.h"

#include "common/Reference.h"
#include "common/ScreenSql.h"
#include "database/Query.h"
#include "framework/support/LineItems.h"
#include "requests/sql/RequestStatus.h"

namespace approval {

namespace {

// Reads and updates normalise the key the same way: date as a string, warehouse trimmed, number as
// int. A missing entry becomes an empty string or 0, and entries other than these three are
// dropped before binding.
QVariantHash keyOf(const QVariantHash& key)
{
    return {{QStringLiteral("PURC_DATE"), key.value(QStringLiteral("PURC_DATE")).toString()},
            {QStringLiteral("STRG_CODE"), key.value(QStringLiteral("STRG_CODE")).toString().trimmed()},
            {QStringLiteral("PURC_NUM"), key.value(QStringLiteral("PURC_NUM")).toInt()}};
}

} // namespace

QList<QVariantHash> requests(db::Database& db, const QVariantHash& search)
{
    // The decode helpers put a name column beside each code, and the order follows the key.
    const QString sql = QStringLiteral("SELECT A.PURC_DATE, A.STRG_CODE, ") + reference::decodeWarehouse()
        + QStringLiteral(", A.PURC_NUM, A.PURC_NO, A.PLAN_DATE, A.REMARK, A.APPR_GUBUN, ")
        + requeststatus::decode(QStringLiteral("A.APPR_GUBUN"), QStringLiteral("APPR_GUBUN_NM"))
        + QStringLiteral(", A.APPR_EMP_NO, ")
        + reference::decodeEmployee(QStringLiteral("APPR_EMP_NO"), QStringLiteral("APPR_EMP_NO_NM"))
        + QStringLiteral(", A.APPR_DATE, A.DEPT_CODE, ") + reference::decodeDepartment()
        + QStringLiteral(" FROM OA010MS A WHERE A.PURC_DATE BETWEEN :PURC_DATE_S AND :PURC_DATE_E AND ")
        + PrefixMatch(QStringLiteral("A.STRG_CODE")) + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.PURC_NO"))
        + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.APPR_GUBUN"))
        + QStringLiteral(" ORDER BY A.PURC_DATE, A.STRG_CODE, A.PURC_NUM");
    QVariantHash params;
    // Every search value is bound as a trimmed string; a missing entry becomes an empty string.
    for (const char* name : {"PURC_DATE_S", "PURC_DATE_E", "STRG_CODE", "PURC_NO", "APPR_GUBUN"}) {
        const QString key = QString::fromLatin1(name);
        params.insert(key, search.value(key).toString().trimmed());
    }
    return lineitems::rows(db, sql, params);
}

QList<QVariantHash> lines(db::Database& db, const QVariantHash& key)
{
    // A line whose item has gone from the item master is still listed.
    const QString sql = QStringLiteral("SELECT A.PURC_SEQ, A.EMER_CHK, A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, "
                                       "A.QTY, A.NEED_QTY, ")
        + reference::decodeCommonCode(QStringLiteral("Z0025"), QStringLiteral("GUMAE_UNIT"), QString(), QStringLiteral("B"))
        + QStringLiteral(", A.COST_AMT, A.ESTI_AMT, ") + reference::decodeVendor()
        + QStringLiteral(", A.REMARK, A.C_CODE FROM OA010DT A LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                         "WHERE A.PURC_DATE = :PURC_DATE AND A.STRG_CODE = :STRG_CODE AND A.PURC_NUM = :PURC_NUM "
                         "ORDER BY A.PURC_SEQ");
    return lineitems::rows(db, sql, keyOf(key));
}

bool setApproval(db::Database& db, const QVariantHash& key, const QString& apprGubun, const QString& empNo,
                 const QString& apprDate)
{
    // All three approval columns change in one statement, so they never disagree.
    db::Query q(db, QStringLiteral("UPDATE OA010MS SET APPR_GUBUN = :APPR_GUBUN, APPR_EMP_NO = :APPR_EMP_NO, "
                                   "APPR_DATE = :APPR_DATE "
                                   "WHERE PURC_DATE = :PURC_DATE AND STRG_CODE = :STRG_CODE AND PURC_NUM = :PURC_NUM"));
    // Only the employee number is trimmed; the status code and the date are bound as given.
    q.bindAll(keyOf(key))
        .bind(QStringLiteral("APPR_GUBUN"), apprGubun)
        .bind(QStringLiteral("APPR_EMP_NO"), empNo.trimmed())
        .bind(QStringLiteral("APPR_DATE"), apprDate)
        .exec();
    // No row for the key gives false and changes nothing.
    return q.numRowsAffected() > 0;
}

} // namespace approval
