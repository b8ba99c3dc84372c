/*
 * Builds the statements of the item-account screen over OX040MS. It gives a list joined with
 * warehouse, item and account names, and an item lookup of two statements for picking item codes.
 */
#include "master/sql/ItemAccounts.h"

#include "common/DataSetQuery.h"
#include "common/ScreenSql.h"

namespace itemaccounts {

void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // The item name comes from a correlated subquery rather than a join. A row whose ITEM_CODE is
    // missing from OX010MS therefore still appears, with a null ITEM_CODE_NM.
    const QString sql = QStringLiteral("SELECT A.*, ") + reference::decodeWarehouse()
        + QStringLiteral(", (SELECT I.ITEM_NAME FROM OX010MS I WHERE I.ITEM_CODE = A.ITEM_CODE) ITEM_CODE_NM, ")
        + reference::decodeAccount() + QStringLiteral(" FROM OX040MS A WHERE ") + PrefixMatch(QStringLiteral("A.STRG_CODE"))
        + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.ITEM_CODE"))
        + QStringLiteral(" ORDER BY A.STRG_CODE, A.ITEM_CODE");
    OpenDataSet(cds, db, sql,
                {{QStringLiteral("STRG_CODE"), search.value(QStringLiteral("STRG_CODE"))},
                 {QStringLiteral("ITEM_CODE"), search.value(QStringLiteral("ITEM_CODE"))}});
}

reference::Lookup itemLookup()
{
    // The first statement lists every item. The second keeps only codes that start with the bound
    // ITEM_CODE, so "101" matches "10101003". The three headers follow the three selected columns
    // in order.
    return {QStringLiteral("SELECT ITEM_CODE, ITEM_NAME, ITEM_INDEX FROM OX010MS ORDER BY ITEM_CODE"),
            QStringLiteral("SELECT ITEM_CODE, ITEM_NAME, ITEM_INDEX FROM OX010MS WHERE ITEM_CODE LIKE :ITEM_CODE || '%' "
                           "ORDER BY ITEM_CODE"),
            {QStringLiteral("품목코드"), QStringLiteral("품 목 명"), QStringLiteral("인 덱 스")}};
}

} // namespace itemaccounts
