#pragma once

// Statements of the stock-taking adjustment: OZ020MS rows of kind '2' of
// a date and warehouse (SILS_QTY the counted quantity, SILS_AMT the book
// stock, SILS_COST the adjustment, counted - book), their posting through
// PR_O_DATE_STOCK_SIL_UPDATE, and the items offered for a count.
//
// A key is SILS_DATE ("yyyy-mm-dd") and STRG_CODE. A line, by field:
// STRG_CODE, STRG_CODE_NM, ITEM_CODE, ITEM_NAME, ITEM_STANDARD1,
// SOOBUL_UNIT_NM, CURR_DELI_QTY (issues of the month), SILS_QTY (counted),
// STOC_QTY (book), STOCK_COST (unit cost of the day), GG_QTY (adjustment).

#include "framework/support/LineItems.h"

#include <QList>
#include <QString>
#include <QVariantHash>

namespace db {
class Database;
}

namespace stocktaking {

// The adjustment of a counted quantity against the book, counted - book at
// the stored scale (five decimals).
double adjustment(double counted, double book);

QList<QVariantHash> lines(db::Database& db, const QVariantHash& key);
bool exists(db::Database& db, const QVariantHash& key);

// Inside the caller's transaction; "" on success, else the procedure's
// text (the caller rolls back). `division` goes to the procedure as
// I_DIVE_CODE. Rows of kind '1' (opening stock) are never touched.
// Takes the key's adjustment out of the ledger and deletes its rows; the
// day's opening stock stays posted.
QString erase(db::Database& db, const QVariantHash& key, const QString& division);
// Erases, writes the lines (ITEM_CODE, SILS_QTY, STOC_QTY; the adjustment
// follows from them) and posts them.
QString replace(db::Database& db, const QVariantHash& key, const QList<QVariantHash>& lines, const QString& division);

// Items kept in stock that the filter matches and that have stock or
// issues in the month of `date` in the warehouse: the picker's fields with
// STOC_QTY and CURR_DELI_QTY of that month; by name.
QList<QVariantHash> pickerItems(db::Database& db, const lineitems::PickerFilter& filter, const QString& strgCode,
                                const QString& date);
// The warehouse's ledger rows of the month "YYYYMM" of the class (all for
// ""), with the same fields; by name.
QList<QVariantHash> stockItems(db::Database& db, const QString& yymm, const QString& strgCode, const QString& divideCode);

} // namespace stocktaking
