#pragma once

// Stock and closing checks, and the shared reads of the stock ledger and
// cost tables. Each function runs one short statement on the shared
// connection dbsDB (or on the connection given). A bad date text is a
// database error (db::DbError), as the server's date conversion would
// report it; a missing row is never an error.

#include <QString>

namespace db {
class Database;
}

// STOC_QTY of the ledger row of the date's month ("yyyy-mm-dd"), warehouse
// and item; 0 when there is no row. In a month no posting has reached yet,
// the stock carried from the latest month before it.
double GetStockQty(const QString& strgCode, const QString& itemCode, const QString& date);
double GetStockQty(db::Database& db, const QString& strgCode, const QString& itemCode, const QString& date);

// The month closing state of the date's month (callers pass the first day):
// 0 open, 1 purchasing-closed, 2 computing-closed only, 3 both. `message`
// is always set: "yyyy-mm 해당 월 마감체크" while open, else the state's text.
int CheckMonthClose(const QString& date, QString& message);
int CheckMonthClose(db::Database& db, const QString& date, QString& message);

// 1 when the day's closing is done ('Y'), else 0. `message` is always set:
// "<date> 해당 일자 마감체크", or "<date> 해당 일자는 마감 완료 되었습니다."
int CheckDayClose(const QString& date, QString& message);
int CheckDayClose(db::Database& db, const QString& date, QString& message);

namespace stock {

// Current stock: STOC_QTY of the latest month the warehouse has a ledger
// row for the item; 0 when there is none.
double currentQty(const QString& strgCode, const QString& itemCode);
double currentQty(db::Database& db, const QString& strgCode, const QString& itemCode);

// Issues of the date's month: CURR_DELI_QTY of the ledger row (stock-taking
// adjustments included); 0 when there is no row.
double monthIssueQty(const QString& strgCode, const QString& itemCode, const QString& date);
double monthIssueQty(db::Database& db, const QString& strgCode, const QString& itemCode, const QString& date);

// Unit cost on a day: STOCK_COST of the day's cost row of the item; 0 when
// the day has none.
double unitCostOnDay(const QString& itemCode, const QString& date);
double unitCostOnDay(db::Database& db, const QString& itemCode, const QString& date);

// Unit cost of a month ("yyyymm"): STOCK_COST of the item's latest day in
// the month that has a cost row; 0 when none has.
double unitCostOfMonth(const QString& itemCode, const QString& yymm);
double unitCostOfMonth(db::Database& db, const QString& itemCode, const QString& yymm);

// The same reads as scalar sub-queries, for lists that show them per row.
// The arguments are column expressions of the outer statement (never user
// text); the result reads 0 where the value is missing.
QString currentQtySql(const QString& strgColumn, const QString& itemColumn);
QString unitCostOnDaySql(const QString& itemColumn, const QString& dateColumn);

} // namespace stock
