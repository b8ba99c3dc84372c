/*
 * Keeps the monthly stock ledger OZ010MS: a row model whose settle() recomputes closing stock from
 * signed movement columns, month arithmetic on YYYYMM text, the OZ093MS state row holding the
 * ledger's last month, and rolling the ledger forward one month at a time. walkChains reads or
 * locks every row from each chain's first changed month to the ledger's end, carries each month's
 * closing into the next month's opening and returns the rows to write. writeLedgerRows upserts
 * those rows in chunks through insertChunked, and statementText caches statement texts per shape
 * and per thread.
 */
#include "database/procedures/Engine.h"

#include "database/BulkStatement.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <cmath>

namespace db::procedures::detail {

namespace {

// The array index is the column number: OVER_QTY is index 0. ledgerColumnIndex and the order that
// writeLedgerRows binds in both rely on this order.
const char* const kColNames[ColCount] = {
    "OVER_QTY", "CURR_PUT_QTY", "CURR_DELI_QTY", "CURR_RETU_QTY", "TAGE_DELI_QTY",
    "LOSS_DELI_QTY", "MOVE_PUT_QTY", "MOVE_DELI_QTY", "STOC_ACTU_QTY",
};

// The weight of each column in STOC_QTY: OVER_QTY, CURR_PUT_QTY and MOVE_PUT_QTY add;
// CURR_DELI_QTY, CURR_RETU_QTY and MOVE_DELI_QTY subtract; TAGE_DELI_QTY, LOSS_DELI_QTY and
// STOC_ACTU_QTY count nothing. An opening of 10, a put of 5 and an issue of 3 give 12.
const int kSigns[ColCount] = {+1, +1, -1, -1, 0, 0, +1, -1, 0};

int monthIndex(const QString& yymm)
{
    return yymm.left(4).toInt() * 12 + yymm.mid(4, 2).toInt() - 1;
}

QString monthFromIndex(int index)
{
    // Inverse of monthIndex, with no lower clamp: index Y*12 + 11 gives month 12 of year Y.
    return QStringLiteral("%1%2").arg(index / 12, 4, 10, QLatin1Char('0')).arg(index % 12 + 1, 2, 10, QLatin1Char('0'));
}

// The row a month gets when none is stored. The previous month's closing quantity and amount
// become its opening, its cost carries over, and settle() then sets its closing from that opening.
LedgerRow carriedFrom(const LedgerRow& prev)
{
    LedgerRow r;
    r.qty[Over] = prev.stocQty;
    r.overAmt = prev.stocAmt;
    r.stocCost = prev.stocCost;
    r.settle();
    return r;
}

} // namespace

const char* colName(int col)
{
    // No range check: col must lie between 0 and ColCount - 1.
    return kColNames[col];
}

int colFromName(const QString& name)
{
    // Gives -1 for a name that is not a quantity column.
    for (int c = 0; c < ColCount; ++c)
        if (name == QLatin1String(kColNames[c]))
            return c;
    return -1;
}

int stockSign(int col)
{
    return kSigns[col];
}

// Each column is rounded before summing, so STOC_QTY is the sum of the rounded columns. The
// closing amount is quantity times cost rounded to whole units, and 0 when the quantity is 0: 3 at
// a cost of 1000.33333 gives 3000.99999, stored as 3001.
void LedgerRow::settle()
{
    double s = 0;
    for (int c = 0; c < ColCount; ++c) {
        qty[c] = qtyRound(qty[c]);
        s += kSigns[c] * qty[c];
    }
    overAmt = amtRound(overAmt);
    stocCost = costRound(stocCost);
    stocQty = qtyRound(s);
    stocAmt = stocQty == 0.0 ? 0.0 : wonRound(stocQty * stocCost);
}

bool LedgerRow::operator==(const LedgerRow& o) const
{
    // An exact comparison of rounded values; walkChains uses it to decide whether a month changed
    // and must be written.
    return qty == o.qty && overAmt == o.overAmt && stocQty == o.stocQty && stocCost == o.stocCost
        && stocAmt == o.stocAmt;
}

QString ledgerColumns()
{
    return QStringLiteral("STOC_YYMM, STRG_CODE, ITEM_CODE, OVER_QTY, OVER_AMT, CURR_PUT_QTY, CURR_DELI_QTY, "
                          "CURR_RETU_QTY, TAGE_DELI_QTY, LOSS_DELI_QTY, MOVE_PUT_QTY, MOVE_DELI_QTY, "
                          "STOC_ACTU_QTY, STOC_QTY, STOC_COST, STOC_AMT");
}

int ledgerColumnIndex(int col)
{
    // ledgerColumns(): the key (0-2), OVER_QTY, OVER_AMT, then the other
    // quantity columns in table order.
    return col == Over ? 3 : 4 + col;
}

LedgerRow readLedgerRow(const BulkStatement& q)
{
    LedgerRow r;
    for (int c = 0; c < ColCount; ++c)
        r.qty[c] = qtyRound(q.number(ledgerColumnIndex(c)));
    // The fixed positions 4, 13, 14 and 15 follow ledgerColumns(). Values are rounded on read, so
    // they are compared at the same scales that settle() uses.
    r.overAmt = amtRound(q.number(4));
    r.stocQty = qtyRound(q.number(13));
    r.stocCost = costRound(q.number(14));
    r.stocAmt = amtRound(q.number(15));
    return r;
}

double qtyRound(double v) { return roundScale(v, 5); }
double costRound(double v) { return roundScale(v, 5); }
double amtRound(double v) { return roundScale(v, 2); }
double wonRound(double v) { return roundScale(v, 0); }

QString numberText(double v)
{
    // Five decimals, then trailing zeros and a bare point are stripped: 2.50000 becomes 2.5 and
    // 100.00000 becomes 100, since the pattern cannot match across the point.
    return QString::number(roundScale(v, 5), 'f', 5).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QDate parseDay(const QString& text)
{
    // Only the exact YYYY-MM-DD shape passes; anything else, such as a month without its leading
    // zero, gives an invalid QDate.
    if (text.size() != 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return {};
    // Read by hand: postings parse every line's date, and the general
    // format parser costs more than the rest of reading the line.
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const QChar c = text.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
            parts[p] = parts[p] * 10 + (c.unicode() - '0');
        }
    return QDate(parts[0], parts[1], parts[2]); // invalid when out of range
}

bool isMonth(const QString& text)
{
    // Six digits, a year of at least 1 and a month from 1 to 12.
    if (text.size() != 6)
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    const int m = text.mid(4, 2).toInt();
    return text.left(4).toInt() >= 1 && m >= 1 && m <= 12;
}

QString monthOfDay(const QString& day)
{
    // Unchecked: it takes the year and month from a YYYY-MM-DD day.
    return day.left(4) + day.mid(5, 2);
}

QString monthLabel(const QString& yymm)
{
    return yymm.left(4) + QLatin1Char('-') + yymm.mid(4, 2);
}

QString nextMonth(const QString& yymm)
{
    return monthFromIndex(monthIndex(yymm) + 1);
}

QString previousMonth(const QString& yymm)
{
    return monthFromIndex(monthIndex(yymm) - 1);
}

// Both ends are included; the list is empty when from is after to.
QStringList monthRange(const QString& from, const QString& to)
{
    QStringList out;
    for (int i = monthIndex(from), end = monthIndex(to); i <= end; ++i)
        out << monthFromIndex(i);
    return out;
}

int monthDistance(const QString& from, const QString& to)
{
    return monthIndex(to) - monthIndex(from);
}

QString serverMonth(Database& db)
{
    return scalar(db, QStringLiteral("SELECT ") + db.dialect().monthExpr()).toString();
}

QString futureRefusal(Database& db, const QString& yymm, const QString& what)
{
    // Refuses a month more than kMonthsAhead after the server's month and names the last month
    // allowed, the same bound as PostingWindow's to.
    const QString now = serverMonth(db);
    if (monthDistance(now, yymm) <= kMonthsAhead)
        return {};
    return QStringLiteral("%1 : %2 이후의 월에는 재고를 반영할 수 없습니다.")
        .arg(what, monthLabel(monthFromIndex(monthIndex(now) + kMonthsAhead)));
}

// ---- Ledger state -----------------------------------------------------------------

QString forUpdate(Database& db)
{
    return db.dialect().forUpdate();
}

QString forShare(Database& db)
{
    // Row locks exist exactly where the engine has FOR UPDATE; FOR SHARE is
    // its shared counterpart there.
    return db.dialect().forUpdate().isEmpty() ? QString() : QStringLiteral(" FOR SHARE");
}

QString ledgerLastMonth(Database& db, LedgerLock lock)
{
    // Exclusive adds the dialect's FOR UPDATE and Shared adds FOR SHARE; either is empty where the
    // dialect has no row locks.
    const QString suffix = lock == LedgerLock::Exclusive ? forUpdate(db)
                         : lock == LedgerLock::Shared    ? forShare(db)
                                                         : QString();
    const QString sql = QStringLiteral("SELECT LAST_YYMM FROM OZ093MS WHERE LEDGER_ID = 1") + suffix;
    // Two passes: when the first read finds no state row, the insert runs and the second pass
    // reads again. The conflict clause keeps a row that another transaction inserted meanwhile.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Query q(db, sql);
        q.exec();
        if (q.next())
            return q.text(QStringLiteral("LAST_YYMM"));
        // The state row is created with the schema; put it back if it went.
        db::Query(db, QStringLiteral("INSERT INTO OZ093MS (LEDGER_ID, LAST_YYMM) VALUES (1, NULL) "
                                     "ON CONFLICT (LEDGER_ID) DO NOTHING"))
            .exec();
    }
    throw DbError(QStringLiteral("재고 원장 상태(OZ093MS)를 읽을 수 없습니다."));
}

// Reads without a lock first and takes the exclusive lock only when the ledger may have to grow
// (no last month yet, or maxMonth after it); otherwise a shared lock, or the unlocked value where
// FOR SHARE is empty. The answer is the last month as read under whichever lock was taken.
QString lockLedgerFor(Database& db, const QString& maxMonth)
{
    const QString seen = ledgerLastMonth(db, LedgerLock::None);
    if (seen.isEmpty() || maxMonth > seen)
        return ledgerLastMonth(db, LedgerLock::Exclusive);
    if (forShare(db).isEmpty())
        return seen;
    return ledgerLastMonth(db, LedgerLock::Shared);
}

QStringList rollTo(Database& db, const QString& target)
{
    // The later of the state row and the newest stored month, so stored months beyond the state
    // are not rolled again.
    QString last = ledgerLastMonth(db, LedgerLock::None);
    const QString stored = scalar(db, QStringLiteral("SELECT MAX(STOC_YYMM) FROM OZ010MS")).toString();
    if (stored > last)
        last = stored;
    QStringList created;
    // An empty ledger gets no copies; it only gets its last month set.
    if (!last.isEmpty() && last < target) {
        // Each new month's opening is the previous month's closing and its movements are zero.
        // Only rows with stock are copied, and rows already present are left alone.
        Query copy(db, QStringLiteral(
                           "INSERT INTO OZ010MS (STOC_YYMM, STRG_CODE, ITEM_CODE, OVER_QTY, OVER_AMT, CURR_PUT_QTY, "
                           "CURR_DELI_QTY, CURR_RETU_QTY, TAGE_DELI_QTY, LOSS_DELI_QTY, MOVE_PUT_QTY, MOVE_DELI_QTY, "
                           "STOC_ACTU_QTY, STOC_QTY, STOC_COST, STOC_AMT) "
                           "SELECT :NEW_YYMM, STRG_CODE, ITEM_CODE, STOC_QTY, STOC_AMT, 0, 0, 0, 0, 0, 0, 0, 0, "
                           "STOC_QTY, STOC_COST, STOC_AMT FROM OZ010MS WHERE STOC_YYMM = :OLD_YYMM AND STOC_QTY <> 0 "
                           "ON CONFLICT (STOC_YYMM, STRG_CODE, ITEM_CODE) DO NOTHING"));
        // Months are copied in order, each from the one just written; starting three months behind
        // the target, three copies run.
        for (const QString& m : monthRange(nextMonth(last), target)) {
            copy.bind(QStringLiteral("NEW_YYMM"), m).bind(QStringLiteral("OLD_YYMM"), previousMonth(m)).exec();
            created << m;
        }
    }
    // The last month never moves back.
    const QString newLast = last.isEmpty() || target > last ? target : last;
    // Written only when it differs from what the state row now holds.
    if (newLast != ledgerLastMonth(db, LedgerLock::None))
        Query(db, QStringLiteral("UPDATE OZ093MS SET LAST_YYMM = :LAST_YYMM WHERE LEDGER_ID = 1"))
            .bind(QStringLiteral("LAST_YYMM"), newLast)
            .exec();
    return created;
}

// ---- Chain walk -------------------------------------------------------------------

bool Delta::isZero() const
{
    for (double v : qty)
        if (v != 0.0)
            return false;
    return overAmt == 0.0;
}

namespace {

// The keys [start, start + n) as one list of values, three per key.
QVariantList keyValues(const std::vector<LedgerKey>& keys, size_t start, int n)
{
    QVariantList values;
    values.reserve(n * 3);
    for (size_t i = start; i < start + size_t(n); ++i) {
        const auto& [m, s, it] = keys[i];
        values << m << s << it;
    }
    return values;
}

// Locks (creating where missing) and reads the ledger rows, in the order of
// `keys`. A row created here comes back empty (nullopt) and must be written.
std::map<LedgerKey, std::optional<LedgerRow>> lockRows(Database& db, const std::vector<LedgerKey>& keys)
{
    std::map<LedgerKey, std::optional<LedgerRow>> out;
    // 300 keys of three bound values each make 900 parameters; the ordinal is literal text. Texts
    // are cached under n, so a long key list uses at most two shapes.
    const int chunk = 300;
    for (size_t start = 0; start < keys.size(); start += chunk) {
        const int n = int(std::min(keys.size(), start + chunk) - start);
        // The ordinal column fixes the order in which the rows are taken,
        // so that two postings never wait for each other crosswise.
        BulkStatement q(db, statementText(QStringLiteral("lockRows/%1").arg(n), [n] {
                            // A no-op update instead of DO NOTHING makes RETURNING also yield rows
                            // that already existed, and the update locks each of them.
                            return QStringLiteral("INSERT INTO OZ010MS (STOC_YYMM, STRG_CODE, ITEM_CODE) "
                                                  "SELECT column1, column2, column3 FROM (VALUES %1) AS V WHERE 1 = 1 "
                                                  "ORDER BY column4 "
                                                  "ON CONFLICT (STOC_YYMM, STRG_CODE, ITEM_CODE) "
                                                  "DO UPDATE SET STOC_QTY = OZ010MS.STOC_QTY RETURNING %2")
                                .arg(valueTuples(n, 3, true), ledgerColumns());
                        }));
        q.exec(keyValues(keys, start, n));
        while (q.next()) {
            const LedgerKey key{q.text(0), q.text(1), q.text(2)};
            if (q.isNull(13)) // STOC_QTY: a row created just now
                out[key] = std::nullopt;
            else
                out[key] = readLedgerRow(q);
        }
    }
    return out;
}

} // namespace

// Keys with no stored row are absent from the result.
std::map<LedgerKey, LedgerRow> readLedgerRows(Database& db, const std::vector<LedgerKey>& keys)
{
    std::map<LedgerKey, LedgerRow> out;
    const int chunk = 300;
    for (size_t start = 0; start < keys.size(); start += chunk) {
        const int n = int(std::min(keys.size(), start + chunk) - start);
        BulkStatement q(db, statementText(QStringLiteral("readLedgerRows/%1").arg(n), [n] {
                            return QStringLiteral("SELECT %1 FROM OZ010MS O JOIN (VALUES %2) AS V "
                                                  "ON O.STOC_YYMM = V.column1 AND O.STRG_CODE = V.column2 "
                                                  "AND O.ITEM_CODE = V.column3")
                                .arg(ledgerColumns(), valueTuples(n, 3, false));
                        }));
        q.exec(keyValues(keys, start, n));
        while (q.next())
            out[{q.text(0), q.text(1), q.text(2)}] = readLedgerRow(q);
    }
    return out;
}

WalkOutcome walkChains(Database& db, const QString& lastMonth, std::vector<ChainChange>& changes, bool lock)
{
    WalkOutcome outcome;
    if (changes.empty())
        return outcome;

    // Every row from each chain's first changed month to the ledger's end.
    std::vector<QStringList> chainMonths;
    std::vector<LedgerKey> keys;
    for (const ChainChange& c : changes) {
        // A chain runs to the latest of the ledger's last month, its own last delta month and its
        // first month.
        QString to = lastMonth;
        if (!c.deltas.empty() && c.deltas.rbegin()->first > to)
            to = c.deltas.rbegin()->first;
        if (c.fromMonth > to)
            to = c.fromMonth;
        chainMonths.push_back(monthRange(c.fromMonth, to));
        for (const QString& m : chainMonths.back())
            keys.emplace_back(m, c.strg, c.item);
    }
    // Overlapping chains share keys; sorting and removing duplicates takes each row once, in key
    // order.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::map<LedgerKey, std::optional<LedgerRow>> rows;
    // Without row locks the write transaction already holds the whole
    // database, and creating the rows first would write each of them twice.
    if (lock && db.dialect().hasRowLocks()) {
        rows = lockRows(db, keys);
    } else {
        for (auto& [key, row] : readLedgerRows(db, keys))
            rows[key] = row;
    }

    // A chain whose first row is new carries over from the month before it.
    std::vector<LedgerKey> prevKeys;
    // Rebuilt chains bring their own previous row and are skipped here.
    for (const ChainChange& c : changes) {
        if (c.rebuild)
            continue;
        const auto it = rows.find({c.fromMonth, c.strg, c.item});
        if (it == rows.end() || !it->second)
            prevKeys.emplace_back(previousMonth(c.fromMonth), c.strg, c.item);
    }
    const auto prevRows = readLedgerRows(db, prevKeys);

    for (size_t i = 0; i < changes.size(); ++i) {
        const ChainChange& c = changes[i];
        LedgerRow prevOld, prevNew;
        if (c.rebuild) {
            prevOld = prevNew = c.prevRow;
        } else {
            // With no stored previous month, the chain starts from a default LedgerRow.
            const auto p = prevRows.find({previousMonth(c.fromMonth), c.strg, c.item});
            if (p != prevRows.end())
                prevOld = prevNew = p->second;
        }
        for (const QString& m : chainMonths[i]) {
            const LedgerKey key{m, c.strg, c.item};
            const auto found = rows.find(key);
            const std::optional<LedgerRow> stored = found == rows.end() ? std::nullopt : found->second;
            // A month with no stored row, or one just created, starts from the previous old row
            // carried forward.
            const LedgerRow old = stored ? *stored : carriedFrom(prevOld);
            LedgerRow now = old;
            // The previous month's new cost replaces the carried old cost.
            if (!stored)
                now.stocCost = prevNew.stocCost;
            if (c.rebuild) {
                const auto o = c.openings.find(m);
                const Delta open = o == c.openings.end() ? Delta{} : o->second;
                // On a rebuild, the opening is the recomputed previous closing plus that month's
                // opening delta, replacing what was stored.
                now.qty[Over] = prevNew.stocQty + open.qty[Over];
                now.overAmt = prevNew.stocAmt + open.overAmt;
            } else {
                // Otherwise the opening shifts by however much the previous closing moved, and
                // then the month's own delta is added. A previous closing that went from 10 to 12
                // lifts an opening of 10 to 12, and 3 more issued then closes at 9.
                now.qty[Over] += prevNew.stocQty - prevOld.stocQty;
                now.overAmt += prevNew.stocAmt - prevOld.stocAmt;
                const auto d = c.deltas.find(m);
                if (d != c.deltas.end()) {
                    for (int col = 0; col < ColCount; ++col)
                        now.qty[col] += d->second.qty[col];
                    now.overAmt += d->second.overAmt;
                }
            }
            now.settle();
            const bool changed = !(now == old);
            if (changed)
                outcome.changedMonths.insert(m);
            // Rows not stored are written even when unchanged, so a row that lockRows created
            // empty gets its values.
            if (changed || !stored)
                outcome.writes.emplace_back(key, now);
            // This month's old and new rows become the previous pair for the next month.
            prevOld = old;
            prevNew = now;
        }
    }
    return outcome;
}

void writeLedgerRows(Database& db, const std::vector<std::pair<LedgerKey, LedgerRow>>& rows)
{
    if (rows.empty())
        return;
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    for (const auto& [key, r] : rows) {
        const auto& [m, s, it] = key;
        QVariantList v{m, s, it};
        // Bound in ledgerColumns() order: the key, OVER_QTY, OVER_AMT, the other quantity columns
        // from Put onward, then closing quantity, cost and amount.
        v << r.qty[Over] << r.overAmt;
        for (int c = Put; c < ColCount; ++c)
            v << r.qty[c];
        v << r.stocQty << r.stocCost << r.stocAmt;
        values.push_back(v);
    }
    // 150 rows of 16 values make 2,400 parameters per statement; on conflict, a stored row takes
    // every non-key column of the new one.
    insertChunked(db, QStringLiteral("INSERT INTO OZ010MS (") + ledgerColumns() + QLatin1Char(')'),
                  QStringLiteral(" ON CONFLICT (STOC_YYMM, STRG_CODE, ITEM_CODE) DO UPDATE SET "
                                 "OVER_QTY = excluded.OVER_QTY, OVER_AMT = excluded.OVER_AMT, "
                                 "CURR_PUT_QTY = excluded.CURR_PUT_QTY, CURR_DELI_QTY = excluded.CURR_DELI_QTY, "
                                 "CURR_RETU_QTY = excluded.CURR_RETU_QTY, TAGE_DELI_QTY = excluded.TAGE_DELI_QTY, "
                                 "LOSS_DELI_QTY = excluded.LOSS_DELI_QTY, MOVE_PUT_QTY = excluded.MOVE_PUT_QTY, "
                                 "MOVE_DELI_QTY = excluded.MOVE_DELI_QTY, STOC_ACTU_QTY = excluded.STOC_ACTU_QTY, "
                                 "STOC_QTY = excluded.STOC_QTY, STOC_COST = excluded.STOC_COST, "
                                 "STOC_AMT = excluded.STOC_AMT"),
                  values, 150);
}

// ---- Closings ---------------------------------------------------------------------

QString dayClosedText(const QString& day)
{
    return day + QStringLiteral(" 해당 일자는 마감 완료 되었습니다.");
}

QString monthClosedText(const QString& yymm)
{
    return monthLabel(yymm) + QStringLiteral(" 해당 월이 구매마감 되었습니다.");
}

// Closed days come from OZ060MS rows with CLOS_CHK 'Y' and closed months from OZ030MS rows with
// ORDE_CLOSE 'Y'; the month side matches the listed months or any month from fromMonth on.
QString closedRefusal(Database& db, const QSet<QString>& days, const QSet<QString>& months, const QString& fromMonth)
{
    // With nothing to check, the answer is empty and no statement runs.
    if (days.isEmpty() && months.isEmpty() && fromMonth.isEmpty())
        return {};
    // One statement: the first closed day among `days`, and the first
    // purchasing-closed month among `months` or from `fromMonth` on.
    QStringList dayList(days.begin(), days.end());
    QStringList monthList(months.begin(), months.end());
    QStringList dayParams, monthParams;
    for (int i = 0; i < dayList.size(); ++i)
        dayParams << QStringLiteral(":D%1").arg(i);
    for (int i = 0; i < monthList.size(); ++i)
        monthParams << QStringLiteral(":M%1").arg(i);
    QStringList monthConditions;
    if (!monthParams.isEmpty())
        monthConditions << QStringLiteral("CLOS_YYMM IN (%1)").arg(monthParams.join(QLatin1String(", ")));
    if (!fromMonth.isEmpty())
        monthConditions << QStringLiteral("CLOS_YYMM >= :FROM_YYMM");
    const QString daySql = dayParams.isEmpty()
        ? QStringLiteral("NULL")
        : QStringLiteral("(SELECT MIN(CLOS_DATE) FROM OZ060MS WHERE CLOS_CHK = 'Y' AND CLOS_DATE IN (%1))")
              .arg(dayParams.join(QLatin1String(", ")));
    const QString monthSql = monthConditions.isEmpty()
        ? QStringLiteral("NULL")
        : QStringLiteral("(SELECT MIN(CLOS_YYMM) FROM OZ030MS WHERE ORDE_CLOSE = 'Y' AND (%1))")
              .arg(monthConditions.join(QLatin1String(" OR ")));
    Query q(db, QStringLiteral("SELECT %1 AS CLOSED_DAY, %2 AS CLOSED_MONTH").arg(daySql, monthSql));
    for (int i = 0; i < dayList.size(); ++i)
        q.bind(QStringLiteral("D%1").arg(i), dayList.at(i));
    for (int i = 0; i < monthList.size(); ++i)
        q.bind(QStringLiteral("M%1").arg(i), monthList.at(i));
    if (!fromMonth.isEmpty())
        q.bind(QStringLiteral("FROM_YYMM"), fromMonth);
    q.exec();
    if (!q.next())
        return {};
    // A closed day comes before a closed month; each is the smallest matching value.
    if (!q.isNull(QStringLiteral("CLOSED_DAY")))
        return dayClosedText(q.text(QStringLiteral("CLOSED_DAY")));
    if (!q.isNull(QStringLiteral("CLOSED_MONTH")))
        return monthClosedText(q.text(QStringLiteral("CLOSED_MONTH")));
    return {};
}

QString missingInput(const QString& name)
{
    return QStringLiteral("%1 값이 없습니다.").arg(name);
}

QString badInput(const QString& name, const QString& value)
{
    return QStringLiteral("%1 값이 올바르지 않습니다: '%2'").arg(name, value);
}

// ---- Statements ---------------------------------------------------------------------

const QString& statementText(const QString& shape, const std::function<QString()>& build)
{
    // One table per thread: engines on other connections may run in other
    // threads, and a text once built never changes.
    thread_local QHash<QString, QString> texts;
    // build runs only the first time this thread sees the shape.
    auto it = texts.constFind(shape);
    if (it == texts.constEnd())
        it = texts.insert(shape, build());
    return *it;
}

QString valueTuples(int rows, int width, bool ordinal)
{
    QString out;
    out.reserve(rows * width * 8);
    for (int i = 0; i < rows; ++i) {
        if (i)
            out += QLatin1String(", ");
        out += QLatin1Char('(');
        for (int j = 0; j < width; ++j) {
            if (j)
                out += QLatin1String(", ");
            // Rows 2, width 3 with ordinal give (:V0_0, :V0_1, :V0_2, 0), (:V1_0, :V1_1, :V1_2,
            // 1).
            out += QStringLiteral(":V%1_%2").arg(i).arg(j);
        }
        if (ordinal)
            out += QStringLiteral(", %1").arg(i);
        out += QLatin1Char(')');
    }
    return out;
}

void insertChunked(Database& db, const QString& head, const QString& tail, const std::vector<QVariantList>& rows,
                   int chunk)
{
    for (size_t start = 0; start < rows.size(); start += size_t(chunk)) {
        const size_t end = std::min(rows.size(), start + size_t(chunk));
        const int n = int(end - start);
        // The width comes from the chunk's first row; a row of any other width throws before that
        // chunk runs.
        const int width = int(rows[start].size());
        QVariantList values;
        values.reserve(n * width);
        for (size_t i = start; i < end; ++i) {
            if (rows[i].size() != width)
                throw DbError(QStringLiteral("insertChunked: rows of different widths"));
            values += rows[i];
        }
        // The shape names head, tail, row count and width, so each distinct statement text gets
        // its own cache entry.
        const QString shape = head + QLatin1Char('\x01') + tail + QLatin1Char('\x01') + QString::number(n)
            + QLatin1Char('x') + QString::number(width);
        BulkStatement q(db, statementText(shape, [&] {
                            return head + QStringLiteral(" VALUES ") + valueTuples(n, width, false) + tail;
                        }));
        q.exec(std::move(values));
    }
}

} // namespace db::procedures::detail
