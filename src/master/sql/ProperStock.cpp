/*
 * Reads and rewrites the proper stock of a warehouse in OX050MS. lines joins each row with item
 * details and a current quantity from stock::currentQtySql. replace deletes all of the warehouse's
 * rows through erase and inserts the given lines, so a save rewrites the whole warehouse.
 * stockItems reads a month of the OZ010MS ledger. Every keyed statement goes through warehouseOf,
 * which keeps only the trimmed warehouse code.
 */
#include "master/sql/ProperStock.h"

#include "common/ScreenSql.h"
#include "common/StockChecks.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "framework/support/LineItems.h"

namespace properstock {

namespace {

const QString kStrg = QStringLiteral("STRG_CODE");

QVariantHash warehouseOf(const QVariantHash& key)
{
    // Only STRG_CODE survives, and any other key field is dropped. Trimming lets a padded code
    // match.
    return {{kStrg, key.value(kStrg).toString().trimmed()}};
}

} // namespace

QList<QVariantHash> lines(db::Database& db, const QVariantHash& key)
{
    const QString sql = QStringLiteral(
        "SELECT A.STRG_CODE, (SELECT STRG_NAME FROM OX060MS WHERE STRG_CODE = A.STRG_CODE) STRG_CODE_NM, "
        "A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.SOOBUL_UNIT) SOOBUL_UNIT_NM, "
        "A.LIMI_STOCK, ")
        + stock::currentQtySql(QStringLiteral("A.STRG_CODE"), QStringLiteral("A.ITEM_CODE"))
        + QStringLiteral(" STOC_QTY FROM OX050MS A, OX010MS B "
                         "WHERE A.STRG_CODE = :STRG_CODE AND A.ITEM_CODE = B.ITEM_CODE ORDER BY B.ITEM_NAME");
    // The inner join with OX010MS leaves out rows whose item is missing from the item master.
    return lineitems::rows(db, sql, warehouseOf(key));
}

bool exists(db::Database& db, const QVariantHash& key)
{
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM OX050MS WHERE STRG_CODE = :STRG_CODE"), warehouseOf(key))
               .toInt()
        > 0;
}

QString replace(db::Database& db, const QVariantHash& key, const QList<QVariantHash>& lines)
{
    const db::Table& t = db::table(QStringLiteral("OX050MS"));
    // Read once before the loop, so every inserted row carries the same audit values.
    const QVariantHash audit = AuditValues(db);
    // Deleting first makes this a full rewrite. An empty lines list leaves the warehouse with no
    // rows at all.
    erase(db, key);
    for (const QVariantHash& line : lines) {
        // The warehouse always comes from the key, never from the line.
        QVariantHash row = warehouseOf(key);
        row.insert(QStringLiteral("ITEM_CODE"), line.value(QStringLiteral("ITEM_CODE")));
        row.insert(QStringLiteral("LIMI_STOCK"), line.value(QStringLiteral("LIMI_STOCK")));
        row.insert(audit);
        db::insertRow(db, t, row);
    }
    // Always answers empty.
    return {};
}

QString erase(db::Database& db, const QVariantHash& key)
{
    // Removes every row of the warehouse, whatever its item.
    db::deleteRows(db, db::table(QStringLiteral("OX050MS")), warehouseOf(key));
    return {};
}

QList<QVariantHash> stockItems(db::Database& db, const QString& yymm, const QString& strgCode)
{
    const QString sql = QStringLiteral(
        "SELECT A.STOC_YYMM, A.STRG_CODE, A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.SOOBUL_UNIT) SOOBUL_UNIT_NM, "
        "B.SOOBUL_YN, A.STOC_QTY FROM OZ010MS A, OX010MS B "
        "WHERE A.STOC_YYMM = :STOC_YYMM AND A.STRG_CODE = :STRG_CODE AND A.ITEM_CODE = B.ITEM_CODE");
    // There is no ORDER BY, so rows come in whatever order the database returns. Ledger rows whose
    // item is missing from OX010MS are dropped by the join.
    return lineitems::rows(db, sql, {{QStringLiteral("STOC_YYMM"), yymm}, {kStrg, strgCode}});
}

} // namespace properstock
