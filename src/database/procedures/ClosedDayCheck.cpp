// Closed days made stale by later postings dated on or before them.

#include "database/procedures/ClosedDayCheck.h"

#include "database/BulkStatement.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/Engine.h"

#include <QHash>

#include <map>

namespace db::procedures {

using namespace detail;

// Lists the items in order. A stored value that is empty shows as "(no row)".
QString StaleDay::text() const
{
    QStringList parts;
    for (const StaleItem& i : items)
        parts << QStringLiteral("%1 stored %2, ledger %3")
                     .arg(i.item, i.stored.isEmpty() ? QStringLiteral("(no row)") : i.stored, i.ledger);
    return QStringLiteral("%1: closed day out of date (close it again): %2").arg(day, parts.join(QLatin1String("; ")));
}

QList<StaleDay> staleClosedDays(Database& db, const QString& yymm)
{
    // The closed days, by month.
    std::map<QString, QStringList> daysByMonth;
    {
        // Dates that do not parse are skipped. With `yymm` set, only that month's days are kept.
        Query q(db, QStringLiteral("SELECT CLOS_DATE FROM OZ060MS WHERE CLOS_CHK = 'Y' ORDER BY CLOS_DATE"));
        q.exec();
        while (q.next()) {
            const QString day = q.text(QStringLiteral("CLOS_DATE"));
            if (parseDay(day).isValid() && (yymm.isEmpty() || monthOfDay(day) == yymm))
                daysByMonth[monthOfDay(day)] << day;
        }
    }
    // Builds a CASE expression that maps each column with a nonzero stock sign to +QTY or -QTY and
    // every other column to 0. Summing it then gives an item's net stock change.
    QString effect = QStringLiteral("CASE COL_NAME");
    for (int c = 0; c < ColCount; ++c)
        if (stockSign(c) != 0)
            effect += QStringLiteral(" WHEN '%1' THEN %2QTY").arg(QLatin1String(colName(c)),
                                                              stockSign(c) > 0 ? QString() : QStringLiteral("-"));
    effect += QStringLiteral(" ELSE 0 END");

    QList<StaleDay> out;
    for (const auto& [month, days] : daysByMonth) {
        // Stock at the end of the month, and each day's net movement.
        QHash<QString, double> stock;
        {
            // This is the month-end stock per item, summed over all warehouses.
            BulkStatement q(db, QStringLiteral("SELECT ITEM_CODE, SUM(STOC_QTY) FROM OZ010MS WHERE STOC_YYMM = :YYMM "
                                               "GROUP BY ITEM_CODE"));
            q.exec({month});
            while (q.next())
                stock[q.text(0)] = qtyRound(q.number(1));
        }
        std::map<QString, QHash<QString, double>> netByDay;
        {
            // Only postings after the first closed day are read, since earlier ones are never
            // taken off.
            BulkStatement q(db, QStringLiteral("SELECT POST_DATE, ITEM_CODE, SUM(%1) FROM OZ090MS WHERE STOC_YYMM = :YYMM "
                                               "AND POST_DATE > :FIRST GROUP BY POST_DATE, ITEM_CODE")
                                    .arg(effect));
            q.exec({month, days.first()});
            while (q.next())
                netByDay[q.text(0)][q.text(1)] = q.number(2);
        }
        std::map<QString, QHash<QString, double>> storedByDay;
        {
            BulkStatement q(db, QStringLiteral("SELECT STOCK_DATE, ITEM_CODE, STOCK_QTY FROM OZ050MS "
                                               "WHERE STOCK_DATE >= :FIRST AND STOCK_DATE <= :LAST"));
            q.exec({days.first(), days.last()});
            while (q.next())
                storedByDay[q.text(0)][q.text(1)] = qtyRound(q.number(2));
        }
        // From the month's end back through the closed days: take off what
        // was posted after each.
        auto net = netByDay.rbegin();
        QList<StaleDay> inMonth;
        // Walks the closed days from newest to oldest. The `net` cursor persists, so each posting
        // day's net is taken off once and carried back to every earlier closed day. For example,
        // month-end stock of 30 with 5 posted on day 20 gives 25 at a day closed on day 15.
        for (auto d = days.crbegin(); d != days.crend(); ++d) {
            for (; net != netByDay.rend() && net->first > *d; ++net)
                for (auto it = net->second.cbegin(); it != net->second.cend(); ++it)
                    stock[it.key()] = qtyRound(stock.value(it.key()) - it.value());
            // operator[] yields an empty table for a day without rows, so any nonzero ledger stock
            // is reported.
            const QHash<QString, double>& stored = storedByDay[*d];
            QStringList items;
            for (auto it = stock.cbegin(); it != stock.cend(); ++it)
                if (it.value() != stored.value(it.key()) || (it.value() != 0.0 && !stored.contains(it.key())))
                    items << it.key();
            // Also reports items with stored stock the ledger no longer holds.
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                if (!stock.contains(it.key()) && it.value() != 0.0)
                    items << it.key();
            if (items.isEmpty())
                continue;
            items.sort();
            StaleDay s{*d, {}};
            for (const QString& item : std::as_const(items))
                s.items.append({item, stored.contains(item) ? numberText(stored.value(item)) : QString(),
                                numberText(stock.value(item))});
            // Prepending keeps the days ascending within a month. The std::map keeps the months
            // ascending.
            inMonth.prepend(s);
        }
        out += inMonth;
    }
    return out;
}

} // namespace db::procedures
