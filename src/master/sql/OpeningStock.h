#pragma once

// Statements of the opening stock (OZ020MS rows of kind '1'): the lines of
// a warehouse on a date, their replacement with the ledger posting, and the
// batch posting of a date.

#include <QList>
#include <QString>
#include <QVariantHash>

namespace db {
class Database;
}

namespace openingstock {

// The lines of the key (SILS_DATE "yyyy-mm-dd", STRG_CODE) by item name:
// STRG_CODE, STRG_CODE_NM, ITEM_CODE, ITEM_NAME, ITEM_STANDARD1,
// SOOBUL_UNIT_NM, SILS_QTY, SILS_COST, SILS_AMT.
QList<QVariantHash> lines(db::Database& db, const QVariantHash& key);
bool exists(db::Database& db, const QVariantHash& key);

// Inside the caller's transaction. Each answers "" on success and the
// procedure's text on a refusal (the caller rolls back).
// Takes the key's opening stock out of the ledger and deletes its rows
// (stock-taking rows of kind '2' stay, and stay posted).
QString erase(db::Database& db, const QVariantHash& key);
// Erases, writes the lines (ITEM_CODE, SILS_QTY, SILS_COST, SILS_AMT) and
// posts them.
QString replace(db::Database& db, const QVariantHash& key, const QList<QVariantHash>& lines);
// Posts the opening stock of every warehouse on the date.
QString postBatch(db::Database& db, const QString& silsDate);

} // namespace openingstock
