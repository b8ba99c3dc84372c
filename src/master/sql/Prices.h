#pragma once

// Statements of the confirmed prices (OX020MS): one registration per item
// and registration day, with its vendor, price and the date it applies from.

#include "common/Reference.h"

#include <QString>
#include <QVariantHash>

class TClientDataSet;
namespace db {
class Database;
}

namespace prices {

// The prices registered in the period DATE_S..DATE_E ("yyyy-mm-dd") with
// item name, standard "ITEM_STANDARD1(ITEM_STANDARD2)" and vendor name;
// ITEM_CODE and C_CODE filter by prefix (an empty one matches every row).
// Newest registration first, then item, then newest application date.
void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search);
// Whether the item has a price registered on `addDate`.
bool isRegistered(db::Database& db, const QString& addDate, const QString& itemCode);
// Items by name: code, name, index and standard; `inUseOnly` offers only
// the items in use (USE_YN = 'Y').
reference::Lookup itemLookup(bool inUseOnly);

} // namespace prices
