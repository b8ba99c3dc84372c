#pragma once

#include <QString>

#include <functional>

namespace db {
class Database;
}

namespace db::demo {

// What loadScaleData() built.
struct ScaleSummary {
    int items = 0;
    int warehouses = 0;
    int vendors = 0;
    qint64 documents = 0;
    qint64 lines = 0; // document lines, stock-taking and opening rows included
    QString firstDay;
    QString lastDay;
};

// Builds a benchmark database of a resort `scale` times the usual size: at
// scale 1, 5,000 items, 40 warehouses, 400 vendors and the twelve months
// before the current one of documents (about a million document lines),
// every document posted through the database procedures. The resort's demo
// master data comes first, then generated vendors, warehouses and items.
// The master data is one transaction, each day of documents another.
// `progress` receives a line of text now and then. Refuses a database that
// already holds data, and a scale outside (0, 10].
ScaleSummary loadScaleData(Database& db, double scale, const std::function<void(const QString&)>& progress = {});

} // namespace db::demo
