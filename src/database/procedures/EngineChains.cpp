// The chain walk: a change to one month of a warehouse and item carried
// through every later month of the ledger.

#include "database/procedures/Engine.h"

#include "database/Database.h"
#include "database/Dialect.h"

#include <algorithm>

namespace db::procedures::detail {

namespace {

// Builds the row a month gets when it has no stored row: the opening quantity and amount are the
// month before's STOC_QTY and STOC_AMT, the cost is kept, every other column is zero, and settle()
// derives the closing figures.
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

bool Delta::isZero() const
{
    // Compares exactly with zero, so any nonzero rounding residue still counts as a change.
    for (double v : qty)
        if (v != 0.0)
            return false;
    return overAmt == 0.0;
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
        // The walk reaches the latest of lastMonth, the last delta month and fromMonth. For
        // example, lastMonth "202403" with fromMonth "202405" still walks the single month 202405.
        QString to = lastMonth;
        if (!c.deltas.empty() && c.deltas.rbegin()->first > to)
            to = c.deltas.rbegin()->first;
        if (c.fromMonth > to)
            to = c.fromMonth;
        chainMonths.push_back(monthRange(c.fromMonth, to));
        for (const QString& m : chainMonths.back())
            keys.emplace_back(m, c.strg, c.item);
    }
    // Chains can share keys. Sorting the tuples gives the fixed lock order month, warehouse, item,
    // and unique drops duplicates before locking.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::map<LedgerKey, std::optional<LedgerRow>> rows;
    // Without row locks the write transaction already holds the whole
    // database, and creating the rows first would write each of them twice.
    if (lock && db.dialect().hasRowLocks()) {
        // lockRows maps a row it created to nullopt. readLedgerRows leaves missing keys out of the
        // map, and both cases are treated below as "not stored".
        rows = lockRows(db, keys);
    } else {
        for (auto& [key, row] : readLedgerRows(db, keys))
            rows[key] = row;
    }

    // A chain whose first row is new carries over from the month before it.
    std::vector<LedgerKey> prevKeys;
    for (const ChainChange& c : changes) {
        // A rebuild brings its own previous row, so it needs no read.
        if (c.rebuild)
            continue;
        const auto it = rows.find({c.fromMonth, c.strg, c.item});
        // The month before is read only when the first row is missing or was just created. A
        // stored first row already carries its opening stock.
        if (it == rows.end() || !it->second)
            prevKeys.emplace_back(previousMonth(c.fromMonth), c.strg, c.item);
    }
    const auto prevRows = readLedgerRows(db, prevKeys);

    for (size_t i = 0; i < changes.size(); ++i) {
        const ChainChange& c = changes[i];
        // prevOld is the month before as it was, prevNew as it becomes. Without a previous row
        // both stay zero rows.
        LedgerRow prevOld, prevNew;
        if (c.rebuild) {
            prevOld = prevNew = c.prevRow;
        } else {
            const auto p = prevRows.find({previousMonth(c.fromMonth), c.strg, c.item});
            if (p != prevRows.end())
                prevOld = prevNew = p->second;
        }
        for (const QString& m : chainMonths[i]) {
            const LedgerKey key{m, c.strg, c.item};
            const auto found = rows.find(key);
            const std::optional<LedgerRow> stored = found == rows.end() ? std::nullopt : found->second;
            const LedgerRow old = stored ? *stored : carriedFrom(prevOld);
            LedgerRow now = old;
            // A new row takes the cost from the month before's new figures, not its old ones.
            if (!stored)
                now.stocCost = prevNew.stocCost;
            if (c.rebuild) {
                const auto o = c.openings.find(m);
                const Delta open = o == c.openings.end() ? Delta{} : o->second;
                // Rebuild: the opening quantity and amount are replaced outright, not shifted.
                now.qty[Over] = prevNew.stocQty + open.qty[Over];
                now.overAmt = prevNew.stocAmt + open.overAmt;
            } else {
                // Shifts the opening by how much the month before's closing moved. For example, if
                // that STOC_QTY went from 10 to 15, this month's OVER_QTY gains 5.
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
            // A row that was not stored is written even when unchanged, so rows created empty by
            // locking get their carried figures. Only real changes enter changedMonths.
            if (changed || !stored)
                outcome.writes.emplace_back(key, now);
            // The next month compares against this month's old and new closing.
            prevOld = old;
            prevNew = now;
        }
    }
    return outcome;
}

} // namespace db::procedures::detail
