#pragma once

// Stock documents made up for the demonstration and benchmark databases:
// receipts, issues of every kind, transfers, returns to vendors,
// stock-taking and opening stock, written into the document tables and
// posted through the database procedures, day by day.
//
// The generator keeps its own book of the stock of every warehouse and item,
// so that it issues and moves only what is there and orders what runs low:
// the documents look like a resort's, and stock never goes negative.

#include "database/demo/Demo.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>
#include <random>
#include <vector>

namespace db {
class Database;
}

namespace db::demo::docs {

// What a warehouse does with stock.
enum class Role { Store, FacilityStore, Kitchen, Outlet, Department };

// Item families decide where an item is kept and who uses it.
enum class Family { Fresh, Frozen, Dry, Beverage, Consumable, Fixture, Facility };

struct Warehouse {
    QString code;
    Role role;
};

struct Item {
    QString code;
    QString standard;
    QString vendor;
    Family family;
    double change = 1; // stock units per purchase unit
    double price = 0;  // won per purchase unit
    bool taxable = true;
    bool wholeUnits = true; // counted in whole stock units
    int home = 0;           // index of the warehouse that receives it
};

struct Catalogue {
    std::vector<Warehouse> warehouses;
    std::vector<Item> items;
};

// The warehouses that hold stock and the stock-managed items in use, read
// from the master tables, each item with its receiving warehouse, vendor and
// latest confirmed price.
Catalogue readCatalogue(Database& db);

// Documents per day and lines per document of one kind.
struct Rate {
    double perDay = 0;
    int minLines = 1;
    int maxLines = 1;
};

struct Volume {
    Rate receipts;
    Rate transfers;
    Rate issues;
    Rate others;           // returns of issued goods, disposals, losses, returns to vendors
    int countedPerWarehouse = 20; // stock-taking rows of a warehouse at a month's end
    double remarkShare = 0.3;     // share of lines that carry a remark
    bool adminNumbers = false;    // numbers from PR_GETADMINNO (else counted here)
};

struct DayResult {
    int documents = 0;
    qint64 lines = 0;
};

class Generator {
public:
    Generator(Database& db, const Catalogue& catalogue, const Volume& volume, const Audit& audit, quint32 seed);
    ~Generator();
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;

    // Opening stock of every item in its receiving warehouse on `day`,
    // posted with PR_O_DATE_STOCK_SIL_BATCH.
    DayResult postOpening(const QDate& day);

    // The day's documents, written and posted (stock-taking too when the
    // day is the last of its month). Throws DbError when a posting is
    // refused.
    DayResult postDay(const QDate& day);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db::demo::docs
