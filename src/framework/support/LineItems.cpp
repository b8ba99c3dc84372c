/*
 * Builds the item statements the line screens share. itemLookup returns a lookup's full-list
 * statement, its by-name statement and the column titles. pickerItems assembles a prefix-filtered
 * search and runs it through rows, which turns any executed statement into one hash per row, keyed
 * by the query's field names. Both statements take the unit name from ZX010MS under head 'Z0025'.
 */
#include "framework/support/LineItems.h"

#include "common/ScreenSql.h"
#include "database/Query.h"
#include "framework/support/ClassFilter.h"

namespace lineitems {

reference::Lookup itemLookup(const QString& unitColumn)
{
    // The unit column is one of the item's own (a fixed name from the code).
    const QString base = QStringLiteral(
        "SELECT ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = A.%1) %1_NM "
        "FROM OX010MS A WHERE USE_YN = 'Y'").arg(unitColumn);
    // The by-name statement appends its condition to the shared base, so both list only items with
    // USE_YN 'Y' and return the same four columns the titles name.
    return {base + QStringLiteral(" ORDER BY ITEM_CODE"),
            base + QStringLiteral(" AND ITEM_NAME LIKE :ITEM_NAME || '%' ORDER BY ITEM_CODE"),
            {QStringLiteral("품목코드"), QStringLiteral("품 목 명"), QStringLiteral("규    격"), QStringLiteral("단위")}};
}

QList<QVariantHash> rows(db::Database& db, const QString& sql, const QVariantHash& params)
{
    db::Query q(db, sql);
    q.bindAll(params).exec();
    const QStringList names = q.fieldNames();
    QList<QVariantHash> result;
    while (q.next()) {
        QVariantHash row;
        // Values are read by position and stored under the matching name from fieldNames, so if
        // two fields share a name only the last column's value is kept.
        for (int i = 0; i < names.size(); ++i)
            row.insert(names.at(i), q.value(i));
        result << row;
    }
    return result;
}

QList<QVariantHash> pickerItems(db::Database& db, const PickerFilter& filter)
{
    // Code and name conditions are always in the statement, so both are bound even when empty; the
    // index is bound only together with its condition below.
    QVariantHash params{{QStringLiteral("ITEM_CODE"), filter.itemCode}, {QStringLiteral("ITEM_NAME"), filter.itemName}};
    QString sql = QStringLiteral(
        "SELECT A.ITEM_CODE, A.ITEM_NAME, A.ITEM_STANDARD1, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = A.SOOBUL_UNIT) SOOBUL_UNIT_NM, "
        "A.SOOBUL_YN FROM OX010MS A WHERE ")
        + PrefixMatch(QStringLiteral("A.ITEM_CODE")) + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.ITEM_NAME"));
    if (!filter.itemIndex.isEmpty()) {
        sql += QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.ITEM_INDEX"));
        params.insert(QStringLiteral("ITEM_INDEX"), filter.itemIndex);
    }
    sql += itemclass::PrefixCondition(QStringLiteral("A.DIVIDE_CODE"), filter.divideCode, params);
    // The class condition is appended before ORDER BY so the ordering stays the last clause.
    sql += QStringLiteral(" ORDER BY A.ITEM_NAME");
    return rows(db, sql, params);
}

} // namespace lineitems
