#pragma once

// Statements of the closing screens: the month closing flags (OZ030MS),
// the days of a month with their closing flag (OZ060MS), the month's
// average costs (OZ040MS) and a day's costs (OZ050MS) with their items,
// the closings through their procedures and the cancels, which only set a
// flag back to 'N'.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

namespace db {
class Database;
}

namespace closings {

// CLOS_YYMM, ORDE_CLOSE, COMP_CLOSE of the months starting with `yymm`
// (every month when empty), newest first.
QList<QVariantHash> months(db::Database& db, const QString& yymm);

// Every day of the month "YYYYMM", first to last: CLOS_DATE
// ("yyyy-mm-dd") and CLOS_CHK (NULL for a day without a flag row). Empty
// for a text that is no month.
QList<QVariantHash> days(db::Database& db, const QString& yymm);

// ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, SOOBUL_UNIT_NM with QTY, COST, AMT
// of the month's average costs, by item name.
QList<QVariantHash> monthItems(db::Database& db, const QString& yymm);
// The same with STOCK_QTY, STOCK_COST, STOCK_AMT of the day's costs.
QList<QVariantHash> dayItems(db::Database& db, const QString& day);

// The closings: "" when done, else the procedure's text (the caller's
// transaction is to be rolled back).
QString closePurchasing(db::Database& db, const QString& yymm, const QString& empNo);
QString closeComputing(db::Database& db, const QString& yymm);
// The month of the day made complete, then the day closed.
QString closeDay(db::Database& db, const QString& day);

// The cancels: one flag back to 'N', nothing computed is touched.
void reopenPurchasing(db::Database& db, const QString& yymm);
void reopenComputing(db::Database& db, const QString& yymm);
void reopenDay(db::Database& db, const QString& day);

// The closed days of the month whose stored stock no longer agrees with
// the ledger (postings dated on or before them made after they closed).
QStringList staleDays(db::Database& db, const QString& yymm);

} // namespace closings
