// Month reset, roll-forward, day closing with daily moving-average costs,
// the month's total-average closing and the computing closing.
//
// Each of these holds the ledger state exclusively: no posting runs while a
// closing computes, and a posting that waited sees the closing's flags.

#include "database/procedures/Procedures.h"

#include "database/BulkStatement.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/procedures/Engine.h"

#include <QHash>

namespace db::procedures {

namespace detail {

void forgetSoundDaysFrom(Database& db, const QString& day)
{
    Query(db, QStringLiteral("DELETE FROM OZ095MS WHERE SOUND_DAY >= :DAY")).bind(QStringLiteral("DAY"), day).exec();
}

} // namespace detail

using namespace detail;

namespace {

struct Flow {
    double qty = 0;
    double amt = 0;
};

// The columns of a row of day or month costs: day or month, item,
// quantity, cost, amount.
const QList<BulkType>& dayCostTypes()
{
    static const QList<BulkType> types{BulkType::Text, BulkType::Text, BulkType::Number, BulkType::Number,
                                       BulkType::Number};
    return types;
}

QString previousMonthOpenText(const QString& yymm)
{
    return QStringLiteral("%1 전월(%2)이 구매마감 되지 않았습니다. 전월부터 마감하십시오.")
        .arg(monthLabel(yymm), monthLabel(previousMonth(yymm)));
}

// The closings run the same statements day after day over OZ050MS, which
// starts empty: PostgreSQL would keep a plan made for the first values (a
// scan of an empty table) for all later ones. Each run is planned for its
// own values instead, until the transaction ends.
void planEachRun(Database& db)
{
    const QString sql = db.dialect().planEachRunStatement();
    if (!sql.isEmpty())
        Query(db, sql).exec();
}

// Holds the ledger exclusively and makes sure it reaches `yymm`. Answers
// the ledger's last month.
QString holdLedgerThrough(Database& db, const QString& yymm)
{
    const QString last = ledgerLastMonth(db, LedgerLock::Exclusive);
    if (!last.isEmpty() && yymm <= last)
        return last;
    rollTo(db, yymm);
    return yymm;
}

// Sign of each journal column's effect on stock, as a SQL expression of
// COL_NAME and QTY.
QString stockEffectSql()
{
    return QStringLiteral("CASE COL_NAME WHEN 'OVER_QTY' THEN QTY WHEN 'CURR_PUT_QTY' THEN QTY "
                          "WHEN 'MOVE_PUT_QTY' THEN QTY WHEN 'CURR_DELI_QTY' THEN -QTY "
                          "WHEN 'CURR_RETU_QTY' THEN -QTY WHEN 'MOVE_DELI_QTY' THEN -QTY ELSE 0 END");
}

// Chains whose row of `yymm` differs from what the month before and the
// month's opening stock make of it (tolerances far below the columns'
// scales, so that no real difference escapes), or that have stock in
// `prev` and no row in `yymm`.
std::vector<Chain> suspectChains(Database& db, const QString& prev, const QString& yymm)
{
    const QString v = QStringLiteral("COALESCE(C.%1, 0)");
    QString sum;
    for (int c = 0; c < ColCount; ++c)
        if (stockSign(c) != 0)
            sum += (stockSign(c) > 0 ? QStringLiteral(" + ") : QStringLiteral(" - ")) + v.arg(QLatin1String(colName(c)));
    const QString amount = db.dialect().roundExpr(QStringLiteral("C.STOC_QTY * COALESCE(C.STOC_COST, 0)"), 0);
    Query q(db, QStringLiteral(
                    "SELECT C.STRG_CODE, C.ITEM_CODE FROM OZ010MS C "
                    "LEFT JOIN OZ010MS P ON P.STOC_YYMM = :PREV AND P.STRG_CODE = C.STRG_CODE AND P.ITEM_CODE = C.ITEM_CODE "
                    "LEFT JOIN (SELECT STRG_CODE, ITEM_CODE, SUM(QTY) AS QTY, SUM(AMT) AS AMT FROM OZ090MS "
                    "WHERE STOC_YYMM = :CUR AND COL_NAME = 'OVER_QTY' GROUP BY STRG_CODE, ITEM_CODE) O "
                    "ON O.STRG_CODE = C.STRG_CODE AND O.ITEM_CODE = C.ITEM_CODE "
                    "WHERE C.STOC_YYMM = :CUR AND ("
                    "ABS(COALESCE(C.OVER_QTY, 0) - COALESCE(P.STOC_QTY, 0) - COALESCE(O.QTY, 0)) > 0.000001 "
                    "OR ABS(COALESCE(C.OVER_AMT, 0) - COALESCE(P.STOC_AMT, 0) - COALESCE(O.AMT, 0)) > 0.001 "
                    "OR ABS(COALESCE(C.STOC_QTY, 0) - (%1)) > 0.000001 "
                    "OR ABS(COALESCE(C.STOC_AMT, 0) - CASE WHEN C.STOC_QTY = 0 THEN 0 ELSE %2 END) > 0.001) "
                    "UNION ALL "
                    "SELECT P.STRG_CODE, P.ITEM_CODE FROM OZ010MS P WHERE P.STOC_YYMM = :PREV AND P.STOC_QTY <> 0 "
                    "AND NOT EXISTS (SELECT 1 FROM OZ010MS C WHERE C.STOC_YYMM = :CUR "
                    "AND C.STRG_CODE = P.STRG_CODE AND C.ITEM_CODE = P.ITEM_CODE)")
                    .arg(sum.mid(3), amount));
    q.bind(QStringLiteral("PREV"), prev).bind(QStringLiteral("CUR"), yymm).exec();
    std::vector<Chain> out;
    while (q.next())
        out.emplace_back(q.text(QStringLiteral("STRG_CODE")), q.text(QStringLiteral("ITEM_CODE")));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Whether the reset has found the month consistent before (OZ094MS).
bool monthChecked(Database& db, const QString& yymm)
{
    return !scalar(db, QStringLiteral("SELECT 1 FROM OZ094MS WHERE STOC_YYMM = :YYMM"), {{QStringLiteral("YYMM"), yymm}})
                .isNull();
}

void markChecked(Database& db, const QString& yymm)
{
    Query(db, QStringLiteral("INSERT INTO OZ094MS (STOC_YYMM) VALUES (:YYMM) ON CONFLICT (STOC_YYMM) DO NOTHING"))
        .bind(QStringLiteral("YYMM"), yymm)
        .exec();
}

// Makes the month follow from the month before where it does not.
QString repairMonth(Database& db, const QString& yymm, const QString& last)
{
    const QString prev = previousMonth(yymm);

    // The database finds the rows that may not follow from the month
    // before; only those come here to be checked exactly and repaired. On
    // a sound ledger there are none, and the month is not read at all.
    const std::vector<Chain> suspects = suspectChains(db, prev, yymm);
    if (suspects.empty())
        return QStringLiteral("Y");
    std::map<Chain, LedgerRow> before, current;
    {
        std::vector<LedgerKey> keys;
        for (const auto& [strg, item] : suspects) {
            keys.emplace_back(prev, strg, item);
            keys.emplace_back(yymm, strg, item);
        }
        for (const auto& [key, row] : readLedgerRows(db, keys)) {
            const auto& [m, strg, item] = key;
            (m == yymm ? current : before)[{strg, item}] = row;
        }
    }
    std::map<Chain, Flow> openings;
    {
        Query q(db, QStringLiteral("SELECT STRG_CODE, ITEM_CODE, SUM(QTY) AS QTY, SUM(AMT) AS AMT FROM OZ090MS "
                                   "WHERE STOC_YYMM = :CUR AND COL_NAME = 'OVER_QTY' GROUP BY STRG_CODE, ITEM_CODE"));
        q.bind(QStringLiteral("CUR"), yymm).exec();
        while (q.next())
            openings[{q.text(QStringLiteral("STRG_CODE")), q.text(QStringLiteral("ITEM_CODE"))}] = {
                qtyRound(q.number(QStringLiteral("QTY"))), amtRound(q.number(QStringLiteral("AMT")))};
    }

    std::vector<ChainChange> changes;
    for (const auto& [chain, row] : current) {
        const auto p = before.find(chain);
        const LedgerRow prevRow = p == before.end() ? LedgerRow{} : p->second;
        const auto o = openings.find(chain);
        const Flow open = o == openings.end() ? Flow{} : o->second;
        LedgerRow expected = row;
        expected.qty[Over] = prevRow.stocQty + open.qty;
        expected.overAmt = prevRow.stocAmt + open.amt;
        expected.settle();
        if (!(expected == row))
            changes.push_back({chain.first, chain.second, yymm, {}, true, {}, prevRow});
    }
    // Stock of the month before with no row this month.
    for (const auto& [chain, row] : before)
        if (row.stocQty != 0.0 && !current.count(chain))
            changes.push_back({chain.first, chain.second, yymm, {}, true, {}, row});
    if (changes.empty())
        return QStringLiteral("Y");

    // The opening stock posted in each month the rebuilt chains run through.
    {
        std::map<Chain, size_t> index;
        for (size_t i = 0; i < changes.size(); ++i)
            index[{changes[i].strg, changes[i].item}] = i;
        Query q(db, QStringLiteral("SELECT STOC_YYMM, STRG_CODE, ITEM_CODE, SUM(QTY) AS QTY, SUM(AMT) AS AMT "
                                   "FROM OZ090MS WHERE STOC_YYMM >= :CUR AND COL_NAME = 'OVER_QTY' "
                                   "GROUP BY STOC_YYMM, STRG_CODE, ITEM_CODE"));
        q.bind(QStringLiteral("CUR"), yymm).exec();
        while (q.next()) {
            const auto it = index.find({q.text(QStringLiteral("STRG_CODE")), q.text(QStringLiteral("ITEM_CODE"))});
            if (it == index.end())
                continue;
            Delta& open = changes[it->second].openings[q.text(QStringLiteral("STOC_YYMM"))];
            open.qty[Over] = qtyRound(q.number(QStringLiteral("QTY")));
            open.overAmt = amtRound(q.number(QStringLiteral("AMT")));
        }
    }
    WalkOutcome outcome = walkChains(db, last, changes, /*lock=*/false);
    if (!outcome.changedMonths.isEmpty()) {
        const QString closed = closedRefusal(db, {}, outcome.changedMonths, {});
        if (!closed.isEmpty())
            return closed;
    }
    if (!outcome.writes.empty())
        forgetSoundDaysFrom(db, monthLabel(yymm) + QStringLiteral("-01"));
    writeLedgerRows(db, outcome.writes);
    return QStringLiteral("Y");
}

QString resetBody(Database& db, const QString& yymm)
{
    planEachRun(db);
    const QString last = holdLedgerThrough(db, yymm);
    // A month found consistent once stays so under every change the engine
    // makes: nothing to look at again.
    if (monthChecked(db, yymm))
        return QStringLiteral("Y");
    const QString answer = repairMonth(db, yymm, last);
    if (answer == QLatin1String("Y"))
        markChecked(db, yymm);
    return answer;
}

// The value a month carried in per item over all warehouses
// (sum of OVER_AMT / sum of OVER_QTY), where it is positive.
QHash<QString, double> carriedCosts(Database& db, const QString& yymm)
{
    QHash<QString, double> out;
    Query q(db, QStringLiteral("SELECT ITEM_CODE, SUM(OVER_QTY) AS QTY, SUM(OVER_AMT) AS AMT FROM OZ010MS "
                               "WHERE STOC_YYMM = :YYMM GROUP BY ITEM_CODE"));
    q.bind(QStringLiteral("YYMM"), yymm).exec();
    while (q.next()) {
        const double qty = qtyRound(q.number(QStringLiteral("QTY")));
        const double amt = amtRound(q.number(QStringLiteral("AMT")));
        if (qty > 0 && amt > 0)
            out[q.text(QStringLiteral("ITEM_CODE"))] = costRound(amt / qty);
    }
    return out;
}

// The unit price of each item's latest receipt or opening stock before
// `day` (all of that day's such lines together), for the items given. Each
// item takes one step back in each of the partial indexes of receipt and
// opening rows.
QHash<QString, double> latestInflowPrices(Database& db, const QString& day, const QStringList& items)
{
    QHash<QString, double> out;
    std::vector<QVariantList> itemRows;
    itemRows.reserve(size_t(items.size()));
    for (const QString& item : items)
        itemRows.push_back({item});
    const int chunk = 300;
    for (int start = 0; start < items.size(); start += chunk) {
        const int n = std::min<int>(chunk, items.size() - start);
        // The latest date of each kind; the later of the two is the one.
        std::vector<QVariantList> dated;
        {
            BulkStatement q(db, statementText(db, QStringLiteral("inflowDates/%1").arg(n), [&db, n] {
                                return QStringLiteral("SELECT I.column1, (SELECT MAX(R.POST_DATE) FROM OZ090MS R "
                                                      "WHERE R.ITEM_CODE = I.column1 AND R.COL_NAME = 'CURR_PUT_QTY' "
                                                      "AND R.POST_DATE < :DAY), (SELECT MAX(O.POST_DATE) FROM OZ090MS O "
                                                      "WHERE O.ITEM_CODE = I.column1 AND O.COL_NAME = 'OVER_QTY' "
                                                      "AND O.POST_DATE < :DAY) FROM %1")
                                    .arg(BulkStatement::rowsTable(db, n, {BulkType::Text}, QStringLiteral("I")));
                            }));
            q.exec(itemRows, size_t(start), n, {day, day});
            while (q.next()) {
                const QString put = q.text(1), open = q.text(2);
                const QString last = put > open ? put : open;
                if (!last.isEmpty())
                    dated.push_back({q.text(0), last});
            }
        }
        if (dated.empty())
            continue;
        // Each item's lines of that date, summed in the same two indexes (a
        // join with the list would have the planner index the journal).
        const int m = int(dated.size());
        BulkStatement q(db, statementText(db, QStringLiteral("inflowPrices/%1").arg(m), [&db, m] {
                            const QString sum = QStringLiteral("(SELECT SUM(J.%1) FROM OZ090MS J WHERE J.ITEM_CODE = V.column1 "
                                                               "AND J.COL_NAME = '%2' AND J.POST_DATE = V.column2)");
                            const QString put = QStringLiteral("CURR_PUT_QTY"), open = QStringLiteral("OVER_QTY");
                            return QStringLiteral("SELECT V.column1, %1, %2, %3, %4 FROM %5")
                                .arg(sum.arg(QStringLiteral("QTY"), put), sum.arg(QStringLiteral("AMT"), put),
                                     sum.arg(QStringLiteral("QTY"), open), sum.arg(QStringLiteral("AMT"), open),
                                     BulkStatement::rowsTable(db, m, {BulkType::Text, BulkType::Text},
                                                              QStringLiteral("V")));
                        }));
        q.exec(dated, 0, m);
        while (q.next()) {
            const double qty = qtyRound(q.number(1) + q.number(3));
            if (qty > 0)
                out[q.text(0)] = costRound(amtRound(q.number(2) + q.number(4)) / qty);
        }
    }
    return out;
}

// Stock of every item at the end of `day`, over all warehouses: the month's
// stock less what was posted after the day. Reads the whole month.
QHash<QString, double> stockAtEndOfDay(Database& db, const QString& day)
{
    QHash<QString, double> endQty;
    Query q(db, QStringLiteral("SELECT ITEM_CODE, SUM(Q) AS QTY FROM ("
                               "SELECT ITEM_CODE, STOC_QTY AS Q FROM OZ010MS WHERE STOC_YYMM = :YYMM "
                               "UNION ALL "
                               "SELECT ITEM_CODE, -(%1) AS Q FROM OZ090MS WHERE STOC_YYMM = :YYMM AND POST_DATE > :DAY"
                               ") X GROUP BY ITEM_CODE")
                    .arg(stockEffectSql()));
    q.bind(QStringLiteral("YYMM"), monthOfDay(day)).bind(QStringLiteral("DAY"), day).exec();
    while (q.next())
        endQty[q.text(QStringLiteral("ITEM_CODE"))] = qtyRound(q.number(QStringLiteral("QTY")));
    return endQty;
}

// The latest closed day before `day` in its month, when its stored stock
// is known to follow the ledger (forgetSoundDaysFrom); else empty.
QString soundDayBefore(Database& db, const QString& day)
{
    const QString yymm = monthOfDay(day);
    Query q(db, QStringLiteral("SELECT (SELECT MAX(CLOS_DATE) FROM OZ060MS WHERE CLOS_CHK = 'Y' "
                               "AND CLOS_DATE >= :FIRST AND CLOS_DATE < :DAY) AS CLOSED, "
                               "(SELECT SOUND_DAY FROM OZ095MS WHERE STOC_YYMM = :YYMM) AS SOUND"));
    q.bind(QStringLiteral("FIRST"), monthLabel(yymm) + QStringLiteral("-01"))
        .bind(QStringLiteral("DAY"), day)
        .bind(QStringLiteral("YYMM"), yymm)
        .exec();
    if (!q.next() || q.isNull(QStringLiteral("CLOSED")) || q.isNull(QStringLiteral("SOUND")))
        return {};
    const QString closed = q.text(QStringLiteral("CLOSED"));
    return parseDay(closed).isValid() && closed == q.text(QStringLiteral("SOUND")) ? closed : QString();
}

// Stock of every item at the end of `day`, carried on from the sound closed
// day `from` of the same month: its stored stock, what was posted between
// the two days, and the day's own net change. Reads a few days' worth.
QHash<QString, double> stockCarriedOn(Database& db, const QString& from, const QString& day,
                                      const QHash<QString, double>& dayNet)
{
    QHash<QString, double> endQty;
    {
        BulkStatement q(db, QStringLiteral("SELECT ITEM_CODE, STOCK_QTY FROM OZ050MS WHERE STOCK_DATE = :DAY"));
        q.exec({from});
        while (q.next())
            endQty[q.text(0)] = qtyRound(q.number(1));
    }
    {
        Query q(db, QStringLiteral("SELECT ITEM_CODE, SUM(%1) AS QTY FROM OZ090MS WHERE STOC_YYMM = :YYMM "
                                   "AND POST_DATE > :FROM AND POST_DATE < :DAY GROUP BY ITEM_CODE")
                        .arg(stockEffectSql()));
        q.bind(QStringLiteral("YYMM"), monthOfDay(day))
            .bind(QStringLiteral("FROM"), from)
            .bind(QStringLiteral("DAY"), day)
            .exec();
        while (q.next()) {
            const QString item = q.text(QStringLiteral("ITEM_CODE"));
            endQty[item] = qtyRound(endQty.value(item) + q.number(QStringLiteral("QTY")));
        }
    }
    for (auto it = dayNet.cbegin(); it != dayNet.cend(); ++it)
        endQty[it.key()] = qtyRound(endQty.value(it.key()) + it.value());
    return endQty;
}

QString closeDayBody(Database& db, const QString& day)
{
    // The day's flag row, taken first: two closings of one day never overlap.
    Query flag(db, QStringLiteral("INSERT INTO OZ060MS (CLOS_DATE, CLOS_CHK) VALUES (:CLOS_DATE, NULL) "
                                  "ON CONFLICT (CLOS_DATE) DO UPDATE SET CLOS_CHK = OZ060MS.CLOS_CHK "
                                  "RETURNING CLOS_CHK"));
    flag.bind(QStringLiteral("CLOS_DATE"), day).exec();
    if (flag.next() && flag.text(QStringLiteral("CLOS_CHK")) == QLatin1String("Y"))
        return dayClosedText(day);

    const QString yymm = monthOfDay(day);
    planEachRun(db);
    holdLedgerThrough(db, yymm);

    // The day's movements: the net change of stock, and the receipts and
    // opening stock that come with an amount.
    QHash<QString, double> dayNet;
    QHash<QString, Flow> dayIn;
    {
        Query q(db, QStringLiteral("SELECT ITEM_CODE, COL_NAME, SUM(QTY) AS QTY, SUM(AMT) AS AMT FROM OZ090MS "
                                   "WHERE STOC_YYMM = :YYMM AND POST_DATE = :DAY GROUP BY ITEM_CODE, COL_NAME"));
        q.bind(QStringLiteral("YYMM"), yymm).bind(QStringLiteral("DAY"), day).exec();
        while (q.next()) {
            const QString item = q.text(QStringLiteral("ITEM_CODE"));
            const int col = colFromName(q.text(QStringLiteral("COL_NAME")));
            const double qty = qtyRound(q.number(QStringLiteral("QTY")));
            dayNet[item] = qtyRound(dayNet.value(item) + (col >= 0 ? stockSign(col) : 0) * qty);
            if (col == Put || col == Over) {
                Flow& f = dayIn[item];
                f.qty = qtyRound(f.qty + qty);
                f.amt = amtRound(f.amt + q.number(QStringLiteral("AMT")));
            }
        }
    }
    // Stock of every item at the end of the day, over all warehouses.
    const QString carryFrom = soundDayBefore(db, day);
    const QHash<QString, double> endQty =
        carryFrom.isEmpty() ? stockAtEndOfDay(db, day) : stockCarriedOn(db, carryFrom, day, dayNet);
    QStringList items;
    for (auto it = endQty.cbegin(); it != endQty.cend(); ++it)
        if (it.value() != 0.0)
            items << it.key();
    for (auto it = dayNet.cbegin(); it != dayNet.cend(); ++it)
        items << it.key();
    for (auto it = dayIn.cbegin(); it != dayIn.cend(); ++it)
        items << it.key();
    items.sort();
    items.removeDuplicates();

    // The latest earlier cost of each item.
    QHash<QString, double> earlier;
    {
        // Most items have a row on the latest day closed before this one:
        // that day is read whole, in one range of the table's key.
        QSet<QString> resolved;
        const QString before = scalar(db, QStringLiteral("SELECT MAX(STOCK_DATE) FROM OZ050MS WHERE STOCK_DATE < :DAY"),
                                      {{QStringLiteral("DAY"), day}})
                                   .toString();
        if (!before.isEmpty()) {
            const QSet<QString> wanted(items.cbegin(), items.cend());
            BulkStatement q(db, QStringLiteral("SELECT ITEM_CODE, STOCK_COST FROM OZ050MS WHERE STOCK_DATE = :DAY"));
            q.exec({before});
            while (q.next()) {
                const QString item = q.text(0);
                if (!wanted.contains(item))
                    continue;
                resolved.insert(item);
                if (!q.isNull(1))
                    earlier[item] = costRound(q.number(1));
            }
        }
        // The others step back through their own rows (IX_OZ050MS_ITEM_DATE),
        // one index step each: grouping every earlier day would grow with
        // each day ever closed.
        std::vector<QVariantList> rest;
        for (const QString& item : std::as_const(items))
            if (!resolved.contains(item))
                rest.push_back({item});
        const int chunk = 300;
        for (size_t start = 0; start < rest.size(); start += chunk) {
            const int n = int(std::min<size_t>(chunk, rest.size() - start));
            BulkStatement q(db, statementText(db, QStringLiteral("earlierCosts/%1").arg(n), [&db, n] {
                                return QStringLiteral("SELECT I.column1 AS ITEM_CODE, (SELECT B.STOCK_COST FROM OZ050MS B "
                                                      "WHERE B.ITEM_CODE = I.column1 AND B.STOCK_DATE < :DAY "
                                                      "ORDER BY B.STOCK_DATE DESC LIMIT 1) AS STOCK_COST "
                                                      "FROM %1")
                                    .arg(BulkStatement::rowsTable(db, n, {BulkType::Text}, QStringLiteral("I")));
                            }));
            q.exec(rest, start, n, {day});
            while (q.next())
                if (!q.isNull(1))
                    earlier[q.text(0)] = costRound(q.number(1));
        }
    }
    // Items never closed before start from the value the month carried in
    // over all warehouses, else from the price of their latest receipt or
    // opening stock: stock that came in through an opening batch or from
    // the month before is worth what it was worth there, not nothing.
    QStringList unvalued;
    for (const QString& item : std::as_const(items))
        if (!earlier.contains(item))
            unvalued << item;
    if (!unvalued.isEmpty()) {
        const QHash<QString, double> carried = carriedCosts(db, yymm);
        QStringList rest;
        for (const QString& item : std::as_const(unvalued)) {
            const auto c = carried.constFind(item);
            if (c != carried.constEnd())
                earlier[item] = *c;
            else
                rest << item;
        }
        if (!rest.isEmpty()) {
            const QHash<QString, double> prices = latestInflowPrices(db, day, rest);
            for (const QString& item : std::as_const(rest))
                if (prices.contains(item))
                    earlier[item] = prices.value(item);
        }
    }

    std::vector<QVariantList> rows;
    rows.reserve(size_t(items.size()));
    for (const QString& item : std::as_const(items)) {
        const double qty = endQty.value(item);
        const double prevQty = qtyRound(qty - dayNet.value(item));
        const double prevCost = earlier.value(item);
        const Flow in = dayIn.value(item);
        const double divisor = qtyRound(prevQty + in.qty);
        const double cost = divisor > 0 ? costRound((prevQty * prevCost + in.amt) / divisor) : prevCost;
        const double amt = qty == 0.0 ? 0.0 : wonRound(qty * cost);
        rows.push_back({day, item, qty, cost, amt});
    }
    Query(db, QStringLiteral("DELETE FROM OZ050MS WHERE STOCK_DATE = :STOCK_DATE"))
        .bind(QStringLiteral("STOCK_DATE"), day)
        .exec();
    insertChunked(db, QStringLiteral("INSERT INTO OZ050MS (STOCK_DATE, ITEM_CODE, STOCK_QTY, STOCK_COST, STOCK_AMT)"), {},
                  dayCostTypes(), rows);
    Query(db, QStringLiteral("UPDATE OZ060MS SET CLOS_CHK = 'Y' WHERE CLOS_DATE = :CLOS_DATE"))
        .bind(QStringLiteral("CLOS_DATE"), day)
        .exec();
    // The day just closed holds the stock at its end: the next closing of
    // the month may carry on from it.
    Query(db, QStringLiteral("INSERT INTO OZ095MS (STOC_YYMM, SOUND_DAY) VALUES (:YYMM, :DAY) "
                             "ON CONFLICT (STOC_YYMM) DO UPDATE SET SOUND_DAY = excluded.SOUND_DAY"))
        .bind(QStringLiteral("YYMM"), yymm)
        .bind(QStringLiteral("DAY"), day)
        .exec();
    return QStringLiteral("Y");
}

// The cost each of `items` had in its latest month costed before `yymm`
// (OZ040MS). Each item's latest month is found by one grouping of the
// earlier months, and its cost is then read by key: joining the grouping
// with the table itself let PostgreSQL, thinking the month table small (it
// fills within the transaction that closes the months in turn), run the
// grouping again for every row, some minutes a month at scale.
QHash<QString, double> latestMonthCosts(Database& db, const QString& yymm, const QStringList& items)
{
    QHash<QString, double> out;
    if (items.isEmpty())
        return out;
    const QSet<QString> wanted(items.cbegin(), items.cend());
    std::vector<QVariantList> latest;
    {
        Query q(db, QStringLiteral("SELECT ITEM_CODE, MAX(YYMM) AS LAST_YYMM FROM OZ040MS WHERE YYMM < :YYMM GROUP BY ITEM_CODE"));
        q.bind(QStringLiteral("YYMM"), yymm).exec();
        while (q.next()) {
            const QString item = q.text(QStringLiteral("ITEM_CODE"));
            if (wanted.contains(item))
                latest.push_back({item, q.text(QStringLiteral("LAST_YYMM"))});
        }
    }
    const int chunk = 300;
    for (size_t start = 0; start < latest.size(); start += chunk) {
        const int n = int(std::min<size_t>(chunk, latest.size() - start));
        BulkStatement q(db, statementText(db, QStringLiteral("monthCosts/%1").arg(n), [&db, n] {
                            return QStringLiteral("SELECT V.column1, (SELECT A.COST FROM OZ040MS A WHERE A.YYMM = V.column2 "
                                                  "AND A.ITEM_CODE = V.column1) FROM %1")
                                .arg(BulkStatement::rowsTable(db, n, {BulkType::Text, BulkType::Text},
                                                              QStringLiteral("V")));
                        }));
        q.exec(latest, start, n);
        while (q.next())
            if (!q.isNull(1))
                out[q.text(0)] = costRound(q.number(1));
    }
    return out;
}

QString closeMonthBody(Database& db, const QString& yymm)
{
    planEachRun(db);
    ledgerLastMonth(db, LedgerLock::Exclusive);
    {
        Query q(db, QStringLiteral("SELECT ORDE_CLOSE FROM OZ030MS WHERE CLOS_YYMM = :CLOS_YYMM"));
        q.bind(QStringLiteral("CLOS_YYMM"), yymm).exec();
        if (q.next() && q.text(QStringLiteral("ORDE_CLOSE")) == QLatin1String("Y"))
            return monthClosedText(yymm);
    }
    // Months close in order: a month before this one that has ledger rows
    // and is still open would leave this month's carried amounts unvalued.
    const QString prev = previousMonth(yymm);
    if (!scalar(db, QStringLiteral("SELECT 1 FROM OZ010MS WHERE STOC_YYMM = :YYMM LIMIT 1"), {{QStringLiteral("YYMM"), prev}})
             .isNull()
        && scalar(db, QStringLiteral("SELECT ORDE_CLOSE FROM OZ030MS WHERE CLOS_YYMM = :YYMM"), {{QStringLiteral("YYMM"), prev}})
                   .toString()
            != QLatin1String("Y"))
        return previousMonthOpenText(yymm);
    const QString last = holdLedgerThrough(db, yymm);

    // Per item over all warehouses: opening, receipts and stock of the month.
    struct ItemMonth {
        Flow opening;
        Flow receipts;
        double stock = 0;
    };
    std::map<QString, ItemMonth> items;
    {
        Query q(db, QStringLiteral("SELECT ITEM_CODE, SUM(OVER_QTY) AS OVER_QTY, SUM(OVER_AMT) AS OVER_AMT, "
                                   "SUM(CURR_PUT_QTY) AS PUT_QTY, SUM(STOC_QTY) AS STOC_QTY FROM OZ010MS "
                                   "WHERE STOC_YYMM = :YYMM GROUP BY ITEM_CODE"));
        q.bind(QStringLiteral("YYMM"), yymm).exec();
        while (q.next()) {
            ItemMonth& m = items[q.text(QStringLiteral("ITEM_CODE"))];
            m.opening = {qtyRound(q.number(QStringLiteral("OVER_QTY"))), amtRound(q.number(QStringLiteral("OVER_AMT")))};
            m.receipts.qty = qtyRound(q.number(QStringLiteral("PUT_QTY")));
            m.stock = qtyRound(q.number(QStringLiteral("STOC_QTY")));
        }
    }
    {
        Query q(db, QStringLiteral("SELECT ITEM_CODE, SUM(AMT) AS AMT FROM OZ090MS "
                                   "WHERE STOC_YYMM = :YYMM AND COL_NAME = 'CURR_PUT_QTY' GROUP BY ITEM_CODE"));
        q.bind(QStringLiteral("YYMM"), yymm).exec();
        while (q.next()) {
            const auto it = items.find(q.text(QStringLiteral("ITEM_CODE")));
            if (it != items.end())
                it->second.receipts.amt = amtRound(q.number(QStringLiteral("AMT")));
        }
    }
    // Items with neither opening stock nor receipts keep the cost of their
    // latest earlier month.
    QStringList costless;
    for (const auto& [item, m] : items)
        if (qtyRound(m.opening.qty + m.receipts.qty) <= 0)
            costless << item;
    const QHash<QString, double> previousCost = latestMonthCosts(db, yymm, costless);

    std::vector<QVariantList> averages;
    for (const auto& [item, m] : items) {
        const double divisor = qtyRound(m.opening.qty + m.receipts.qty);
        const double c = divisor > 0 ? costRound((m.opening.amt + m.receipts.amt) / divisor) : previousCost.value(item);
        averages.push_back({yymm, item, m.stock, c, m.stock == 0.0 ? 0.0 : wonRound(m.stock * c)});
    }
    Query(db, QStringLiteral("DELETE FROM OZ040MS WHERE YYMM = :YYMM")).bind(QStringLiteral("YYMM"), yymm).exec();
    insertChunked(db, QStringLiteral("INSERT INTO OZ040MS (YYMM, ITEM_CODE, QTY, COST, AMT)"), {}, dayCostTypes(),
                  averages);
    // The updates below join the month's rows with the costs just written.
    // Planned with figures from before (none, when the months are closed
    // in turn in one transaction), PostgreSQL took those costs for a row or
    // two and looked each one up in a scan of the month: half a minute a
    // month at scale.
    const QString refresh = db.dialect().refreshStatisticsStatement(QStringLiteral("OZ040MS"));
    if (!refresh.isEmpty())
        db.exec(refresh);

    // Every row of the month takes its item's cost, and the next month's
    // carried amount follows the change of the stock amount: two statements
    // over the month's rows, with the costs just written, instead of a
    // round trip per row. The next month goes first, while the month still
    // holds its old amounts.
    const Dialect& d = db.dialect();
    const auto newAmount = [&](const QString& row) {
        return QStringLiteral("CASE WHEN %1.STOC_QTY = 0 THEN 0 ELSE %2 END")
            .arg(row, d.roundExpr(row + QStringLiteral(".STOC_QTY * A.COST"), 0));
    };
    const QString next = nextMonth(yymm);
    if (next <= last)
        Query(db, QStringLiteral("UPDATE OZ010MS SET OVER_AMT = %1 FROM ("
                                 "SELECT P.STRG_CODE, P.ITEM_CODE, %2 - COALESCE(P.STOC_AMT, 0) AS CHANGE "
                                 "FROM OZ010MS P JOIN OZ040MS A ON A.YYMM = P.STOC_YYMM AND A.ITEM_CODE = P.ITEM_CODE "
                                 "WHERE P.STOC_YYMM = :YYMM) C "
                                 "WHERE OZ010MS.STOC_YYMM = :NEXT AND OZ010MS.STRG_CODE = C.STRG_CODE "
                                 "AND OZ010MS.ITEM_CODE = C.ITEM_CODE AND C.CHANGE <> 0")
                      .arg(d.roundExpr(QStringLiteral("OZ010MS.OVER_AMT + C.CHANGE"), 2), newAmount(QStringLiteral("P"))))
            .bind(QStringLiteral("YYMM"), yymm)
            .bind(QStringLiteral("NEXT"), next)
            .exec();
    // Rows that already hold their figures are left alone: a closing done
    // again, and the many items whose cost did not move, write nothing.
    Query(db, QStringLiteral("UPDATE OZ010MS SET STOC_COST = A.COST, STOC_AMT = %1 FROM OZ040MS A "
                             "WHERE OZ010MS.STOC_YYMM = :YYMM AND A.YYMM = OZ010MS.STOC_YYMM "
                             "AND A.ITEM_CODE = OZ010MS.ITEM_CODE AND (OZ010MS.STOC_COST IS NULL "
                             "OR OZ010MS.STOC_COST <> A.COST OR OZ010MS.STOC_AMT IS NULL OR OZ010MS.STOC_AMT <> %1)")
                  .arg(newAmount(QStringLiteral("OZ010MS"))))
        .bind(QStringLiteral("YYMM"), yymm)
        .exec();
    Query(db, QStringLiteral("INSERT INTO OZ030MS (CLOS_YYMM, ORDE_CLOSE) VALUES (:CLOS_YYMM, 'Y') "
                             "ON CONFLICT (CLOS_YYMM) DO UPDATE SET ORDE_CLOSE = 'Y'"))
        .bind(QStringLiteral("CLOS_YYMM"), yymm)
        .exec();
    return QStringLiteral("Y");
}

} // namespace

QString resetMonth(Database& db, const QString& yymm)
{
    const QString m = yymm.trimmed();
    if (!isMonth(m))
        return badInput(QStringLiteral("I_DATE"), yymm);
    const QString future = futureRefusal(db, m, monthLabel(m));
    if (!future.isEmpty())
        return future;
    return standalone(db, [&] { return resetBody(db, m); });
}

QString closeDay(Database& db, const QString& day)
{
    const QString d = day.trimmed();
    if (!parseDay(d).isValid())
        return badInput(QStringLiteral("I_DATE"), day);
    const QString future = futureRefusal(db, monthOfDay(d), d);
    if (!future.isEmpty())
        return future;
    return standalone(db, [&] { return closeDayBody(db, d); });
}

QString closeMonth(Database& db, const QString& yymm, const QString& empNo)
{
    Q_UNUSED(empNo) // the closing flags keep no employee
    const QString m = yymm.trimmed();
    if (!isMonth(m))
        return badInput(QStringLiteral("I_YYMM"), yymm);
    const QString future = futureRefusal(db, m, monthLabel(m));
    if (!future.isEmpty())
        return future;
    return standalone(db, [&] { return closeMonthBody(db, m); });
}

QString endMonth(Database& db, const QString& yymm)
{
    const QString m = yymm.trimmed();
    if (!isMonth(m))
        return badInput(QStringLiteral("I_YYMM"), yymm);
    return standalone(db, [&]() -> QString {
        Query q(db, QStringLiteral("SELECT ORDE_CLOSE FROM OZ030MS WHERE CLOS_YYMM = :CLOS_YYMM") + forUpdate(db));
        q.bind(QStringLiteral("CLOS_YYMM"), m).exec();
        if (!q.next() || q.text(QStringLiteral("ORDE_CLOSE")) != QLatin1String("Y"))
            return monthLabel(m) + QStringLiteral(" 해당 월은 구매마감이 되지 않았습니다.");
        Query(db, QStringLiteral("UPDATE OZ030MS SET COMP_CLOSE = 'Y' WHERE CLOS_YYMM = :CLOS_YYMM"))
            .bind(QStringLiteral("CLOS_YYMM"), m)
            .exec();
        return QStringLiteral("Y");
    });
}

QStringList rollForward(Database& db, const QString& yymm)
{
    const QString target = yymm.trimmed().isEmpty() ? serverMonth(db) : yymm.trimmed();
    if (!isMonth(target))
        throw DbError(badInput(QStringLiteral("YYYYMM"), yymm));
    const QString refusal = futureRefusal(db, target, monthLabel(target));
    if (!refusal.isEmpty())
        throw DbError(refusal);
    return standalone(
        db,
        [&] {
            ledgerLastMonth(db, LedgerLock::Exclusive);
            return rollTo(db, target);
        },
        [](const QStringList&) { return true; });
}

} // namespace db::procedures
