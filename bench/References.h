#pragma once

// Hand-written statements that the engine's closings are measured against.

#include <QString>

namespace db {
class Database;
}

namespace bench {

// The month of a day "YYYY-MM-DD" as "YYYYMM".
QString monthOf(const QString& day);

// The day's quantities per item over all warehouses, in one statement:
// stock at the end of the day, the day's net movement, and the day's
// receipts and opening stock with their amounts. Reads only.
double dayAggregate(db::Database& con, const QString& day);

// The month's opening, receipts and stock per item over all warehouses,
// with the receipts' amounts. Reads only.
double monthAggregate(db::Database& con, const QString& yymm);

// The month closing done by hand with set-based statements: the same
// total-average costs written into the same rows (OZ040MS of the month,
// STOC_COST and STOC_AMT of the month's ledger rows, the next month's
// carried amount, the month's closing flag). The least a writer of those
// rows can cost on the engine. Answers the OZ040MS rows written.
long monthReference(db::Database& con, const QString& yymm);

} // namespace bench
