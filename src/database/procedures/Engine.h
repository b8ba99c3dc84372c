#pragma once

// Internals shared by the procedure families: ledger rows and columns,
// month arithmetic, the ledger state lock, roll-forward, the chain walk that
// carries a change through the later months of a warehouse and item, the
// posting journal and the closing refusals. Not for use outside
// src/database/procedures.

#include "database/BulkStatement.h"
#include "database/Database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace db {
class BulkStatement;
class Database;
class Query;
}

namespace db::procedures::detail {

// The quantity columns of OZ010MS that postings add to, in table order.
enum Col { Over, Put, Deli, Retu, Tage, Loss, MovePut, MoveDeli, Actu, ColCount };

const char* colName(int col);
// -1 for a name that is not a posting column.
int colFromName(const QString& name);
// How a quantity in the column moves STOC_QTY: +1, -1 or 0 (TAGE, LOSS and
// STOC_ACTU are parts of CURR_DELI_QTY, not movements of their own).
int stockSign(int col);

// One OZ010MS row as the engine computes it.
struct LedgerRow {
    std::array<double, ColCount> qty{};
    double overAmt = 0;
    double stocQty = 0;
    double stocCost = 0;
    double stocAmt = 0;

    // STOC_QTY from the columns, and STOC_AMT from STOC_QTY and STOC_COST.
    void settle();
    bool operator==(const LedgerRow& o) const;
};

// The column list of a whole ledger row (key first), the position of a
// quantity column in it, and reading one back from a result that selected it.
QString ledgerColumns();
int ledgerColumnIndex(int col);
LedgerRow readLedgerRow(const BulkStatement& q);

// A warehouse and item: one chain of monthly rows.
using Chain = std::pair<QString, QString>;
// A ledger row key: month, warehouse, item.
using LedgerKey = std::tuple<QString, QString, QString>;

// ---- Values -----------------------------------------------------------------

double qtyRound(double v);  // five decimals
double costRound(double v); // five decimals
double amtRound(double v);  // two decimals (stored amounts)
double wonRound(double v);  // whole won (computed stock values)

// Text of a number for messages and tool output.
QString numberText(double v);

// ---- Dates and months ---------------------------------------------------------

// A valid "YYYY-MM-DD" day, else an invalid date.
QDate parseDay(const QString& text);
// A valid "YYYYMM" month.
bool isMonth(const QString& text);
QString monthOfDay(const QString& day);      // "YYYY-MM-DD" -> "YYYYMM"
QString monthLabel(const QString& yymm);     // "YYYYMM" -> "YYYY-MM"
QString nextMonth(const QString& yymm);
QString previousMonth(const QString& yymm);
// The months from `from` to `to`, both included (empty when to < from).
QStringList monthRange(const QString& from, const QString& to);
int monthDistance(const QString& from, const QString& to);

// The server's month, "YYYYMM".
QString serverMonth(Database& db);

// How far ahead of the server's month a posting or roll-forward may reach;
// a date beyond it is almost always a typing error, and rolling the ledger
// that far would fill it with empty months.
constexpr int kMonthsAhead = 12;
// The refusal for a month beyond that reach, or empty.
QString futureRefusal(Database& db, const QString& yymm, const QString& what);

// ---- Ledger state -------------------------------------------------------------

enum class LedgerLock { None, Shared, Exclusive };

// The latest month the ledger is complete to ("" when it has no month yet).
// Shared holds the state row against roll-forward and closings until the
// transaction ends; Exclusive holds it against every posting.
QString ledgerLastMonth(Database& db, LedgerLock lock);

// Locks the ledger state for a change that reaches `maxMonth`: shared when
// the ledger already holds that month, else exclusive (so that the caller
// may roll forward). Returns the ledger's last month.
QString lockLedgerFor(Database& db, const QString& maxMonth);

// With the state row held exclusively: rolls the ledger forward to
// `target` when it ends earlier (each new month gets a row for every
// warehouse and item with stock, carried over). Returns the months created.
QStringList rollTo(Database& db, const QString& target);

// ---- Chain walk -----------------------------------------------------------------

// Changes to the columns of one month of a chain: quantities by column and
// the opening amount added to OVER_AMT.
struct Delta {
    std::array<double, ColCount> qty{};
    double overAmt = 0;
    bool isZero() const;
};

struct ChainChange {
    QString strg;
    QString item;
    QString fromMonth;                   // first month that changes
    std::map<QString, Delta> deltas;     // by month, all >= fromMonth
    // Set for a rebuild of the carry-over itself (month reset): every
    // month's OVER_QTY/OVER_AMT becomes the month before's STOC_QTY/STOC_AMT
    // plus the opening stock posted in the month (given here by month), and
    // the month before fromMonth is `prevRow`.
    bool rebuild = false;
    std::map<QString, Delta> openings;
    LedgerRow prevRow;
};

struct WalkOutcome {
    std::vector<std::pair<LedgerKey, LedgerRow>> writes;
    // Months whose figures change (not just rows created by carrying).
    QSet<QString> changedMonths;
};

// Computes the changes and carries them through every later month up to
// lastMonth; a row that does not exist yet is created as the carry-over of
// the month before it. Nothing is written: writeLedgerRows(outcome.writes)
// does that. With `lock` the rows are locked first (PostgreSQL), in one
// fixed order (month, warehouse, item), rows still missing are created
// (empty, to be written) so that they are locked as well; without it the
// caller holds the ledger exclusively and nothing is created.
WalkOutcome walkChains(Database& db, const QString& lastMonth, std::vector<ChainChange>& changes, bool lock);

// Locks (creating where missing) and reads the ledger rows, in the order of
// `keys`. A row created here comes back empty (nullopt) and must be written.
std::map<LedgerKey, std::optional<LedgerRow>> lockRows(Database& db, const std::vector<LedgerKey>& keys);

// The stored rows among `keys` (no lock).
std::map<LedgerKey, LedgerRow> readLedgerRows(Database& db, const std::vector<LedgerKey>& keys);

// Writes whole ledger rows (insert or replace), in chunks.
void writeLedgerRows(Database& db, const std::vector<std::pair<LedgerKey, LedgerRow>>& rows);

// ---- Closings ---------------------------------------------------------------------

QString dayClosedText(const QString& day);     // "... 해당 일자는 마감 완료 되었습니다."
QString monthClosedText(const QString& yymm);  // "YYYY-MM 해당 월이 구매마감 되었습니다."

// The refusal for a change touching a closed day, or a purchasing-closed
// month: any of `months`, or any month from `fromMonth` on (the months a
// change carries into). Empty when the change may go ahead.
QString closedRefusal(Database& db, const QSet<QString>& days, const QSet<QString>& months,
                      const QString& fromMonth);

// Each month's latest closed day whose stored stock (OZ050MS) is known to
// equal the ledger at the end of that day, so that the next day's closing
// may carry the stock on from it instead of working back from the month's
// end. Kept in OZ095MS, one row a month. Every change to the ledger's quantities dated on or before such a
// day, in its month or an earlier one, forgets it: call this with the
// change's earliest day. A ledger or journal changed outside the engine is
// made to forget them all (DELETE FROM OZ095MS).
void forgetSoundDaysFrom(Database& db, const QString& day);

// ---- Statements ---------------------------------------------------------------------

// Runs one multi-row statement per chunk: `head` + the rows as a rows
// table (BulkStatement::rowsSource) + `tail`. Every row has the columns
// `types`. `chunk` is the rows a statement takes on SQLite.
void insertChunked(Database& db, const QString& head, const QString& tail, const QList<BulkType>& types,
                   const std::vector<QVariantList>& rows, int chunk = 200);

// A generated statement text, built by `build` the first time its shape
// (a key naming everything the text depends on besides the engine of `db`)
// is asked for.
const QString& statementText(Database& db, const QString& shape, const std::function<QString()>& build);

// " FOR UPDATE" / " FOR SHARE" where the engine locks rows, else empty.
QString forUpdate(Database& db);
QString forShare(Database& db);

// Runs a procedure body inside the caller's transaction, or in one of its
// own when none is active; that one is committed when `ok(result)`, else
// rolled back, so that a refusal leaves nothing behind.
template <class Body, class Ok>
auto standalone(Database& db, Body&& body, Ok&& ok)
{
    TransactionGuard tx(db);
    auto result = body();
    if (ok(result))
        tx.commit();
    return result;
}

// The same for an O_CHK procedure: committed on "Y".
template <class Body>
QString standalone(Database& db, Body&& body)
{
    return standalone(db, std::forward<Body>(body), [](const QString& r) { return r == QLatin1String("Y"); });
}

// Refusal texts for bad inputs.
QString missingInput(const QString& name);
QString badInput(const QString& name, const QString& value);

} // namespace db::procedures::detail
