#pragma once

// Stock put in place for the issue tests: fresh items, opening stock posted
// through its procedure, unit costs of a day, closed days.

#include <QString>
#include <QStringList>

namespace issuefixture {

// Items held in stock (SOOBUL_YN 'Y') that no warehouse has a ledger row
// for yet, by code.
QStringList freshItems(int count);
// Opening stock of the item in the warehouse on the day, posted; the test
// fails unless the posting succeeds.
void openingStock(const QString& strg, const QString& item, double qty, const QString& date);
// The item's unit cost of a day (OZ050MS).
void unitCost(const QString& item, const QString& date, double cost);
// The day closed ('Y') or opened again.
void closeDay(const QString& date, bool closed = true);
// The ledger's issues (CURR_DELI_QTY) and stock (STOC_QTY) of the month of
// `date`, "issued/stock"; "-" without a ledger row.
QString ledger(const QString& strg, const QString& item, const QString& date);
// "yyyy-mm-dd" of the first day of the month after the date's.
QString nextMonth(const QString& date);

} // namespace issuefixture
