#pragma once

// Statements of the proper stock per warehouse (OX050MS): the lines of a
// warehouse, their replacement and the items of a warehouse's ledger month.

#include <QList>
#include <QString>
#include <QVariantHash>

namespace db {
class Database;
}

namespace properstock {

// The warehouse's lines (key: STRG_CODE) by item name: STRG_CODE,
// STRG_CODE_NM, ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, SOOBUL_UNIT_NM,
// LIMI_STOCK and STOC_QTY (the ledger quantity of the latest month with a
// row, 0 when none).
QList<QVariantHash> lines(db::Database& db, const QVariantHash& key);
bool exists(db::Database& db, const QVariantHash& key);
// Inside the caller's transaction: every row of the warehouse replaced by
// the lines (ITEM_CODE, LIMI_STOCK each), with the audit values.
QString replace(db::Database& db, const QVariantHash& key, const QList<QVariantHash>& lines);
QString erase(db::Database& db, const QVariantHash& key);

// The items of the warehouse's ledger in a month ("yyyymm"), whatever
// their quantity: ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, SOOBUL_UNIT_NM,
// SOOBUL_YN.
QList<QVariantHash> stockItems(db::Database& db, const QString& yymm, const QString& strgCode);

} // namespace properstock
