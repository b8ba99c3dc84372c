/*
 * Builds the statements of the confirmed price screen over OX020MS. openList lists registrations
 * in a date range with vendor and item details. isRegistered checks for an existing registration
 * of an item on a day. itemLookup gives the item picker. The standard helper gives the list and
 * the lookup one format for the item standard.
 */
#include "master/sql/Prices.h"

#include "common/DataSetQuery.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"

namespace prices {

namespace {

QString standard(const QString& table)
{
    // COALESCE turns each missing part into an empty string, so the concatenation never becomes
    // null. Parts "10" and null give "10()". %1 is the table or alias the columns belong to.
    return QStringLiteral("COALESCE(%1.ITEM_STANDARD1, '') || '(' || COALESCE(%1.ITEM_STANDARD2, '') || ')' ITEM_STANDARD")
        .arg(table);
}

} // namespace

void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // The inner JOIN drops prices whose item is missing from OX010MS. BETWEEN includes both ends
    // of the period.
    const QString sql = QStringLiteral("SELECT A.ADD_DATE, A.C_CODE, ") + reference::decodeVendor()
        + QStringLiteral(", A.ITEM_CODE, B.ITEM_NAME, ") + standard(QStringLiteral("B"))
        + QStringLiteral(", A.USE_DATE, A.COST_AMT FROM OX020MS A JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE WHERE ")
        + PrefixMatch(QStringLiteral("A.ITEM_CODE")) + QStringLiteral(" AND A.ADD_DATE BETWEEN :DATE_S AND :DATE_E AND ")
        + PrefixMatch(QStringLiteral("A.C_CODE"))
        + QStringLiteral(" ORDER BY A.ADD_DATE DESC, A.ITEM_CODE, A.USE_DATE DESC");
    OpenDataSet(cds, db, sql,
                {{QStringLiteral("ITEM_CODE"), search.value(QStringLiteral("ITEM_CODE"))},
                 {QStringLiteral("C_CODE"), search.value(QStringLiteral("C_CODE"))},
                 {QStringLiteral("DATE_S"), search.value(QStringLiteral("DATE_S"))},
                 {QStringLiteral("DATE_E"), search.value(QStringLiteral("DATE_E"))}});
}

bool isRegistered(db::Database& db, const QString& addDate, const QString& itemCode)
{
    // Selects the date rather than a count, so isValid is true only when a row comes back.
    return db::scalar(db, QStringLiteral("SELECT ADD_DATE FROM OX020MS WHERE ADD_DATE = :ADD_DATE AND ITEM_CODE = :ITEM_CODE"),
                      {{QStringLiteral("ADD_DATE"), addDate}, {QStringLiteral("ITEM_CODE"), itemCode}})
        .isValid();
}

reference::Lookup itemLookup(bool inUseOnly)
{
    // "1 = 1" keeps the WHERE well formed, so the name filter can always be appended with AND.
    const QString base = QStringLiteral("SELECT ITEM_CODE, ITEM_NAME, ITEM_INDEX, ") + standard(QStringLiteral("OX010MS"))
        + QStringLiteral(" FROM OX010MS WHERE ") + (inUseOnly ? QStringLiteral("USE_YN = 'Y'") : QStringLiteral("1 = 1"));
    // The second statement adds a name-prefix filter to the same base. The four headers follow the
    // four selected columns in order.
    return {base + QStringLiteral(" ORDER BY ITEM_CODE"),
            base + QStringLiteral(" AND ITEM_NAME LIKE :ITEM_NAME || '%' ORDER BY ITEM_CODE"),
            {QStringLiteral("품목코드"), QStringLiteral("품 목 명"), QStringLiteral("품목인덱스"), QStringLiteral("규    격")}};
}

} // namespace prices
