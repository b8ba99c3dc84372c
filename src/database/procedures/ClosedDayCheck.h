#pragma once

#include <QList>
#include <QString>

namespace db {
class Database;
}

namespace db::procedures {

// One item of a closed day whose stored stock no longer agrees with the
// ledger at the end of that day.
struct StaleItem {
    QString item;
    QString stored; // OZ050MS STOCK_QTY ("" when the day has no row for it)
    QString ledger; // stock at the end of the day over all warehouses
};

struct StaleDay {
    QString day;
    QList<StaleItem> items;

    // "2024-03-05: closed day out of date (close it again): A0000001 stored 10, ledger 20; ..."
    QString text() const;
};

// Every closed day (OZ060MS CLOS_CHK 'Y') whose OZ050MS quantities differ
// from the stock at the end of that day: the month's stock (OZ010MS) less
// what was posted after the day. A posting dated before a closed day of its
// month, made after that day was closed, leaves it so; closing the day
// again brings it up to date. Reads only. `yymm` ("YYYYMM") limits it to
// the closed days of one month.
QList<StaleDay> staleClosedDays(Database& db, const QString& yymm = {});

} // namespace db::procedures
