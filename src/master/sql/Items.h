#pragma once

// Statements of the item master (OX010MS): the list, the numbering of a
// new item, the class check of a save, the class position shown in the
// list and the item's latest receipts.

#include <QString>
#include <QVariant>
#include <QVariantHash>

class TClientDataSet;
namespace db {
class Database;
}

namespace items {

// The items with the names of their codes, their class name
// (DIVIDE_CODE_NM) and position (DIVIDE_PATH), by name. `search` filters
// ITEM_CODE and ITEM_NAME by prefix, ITEM_INDEX by prefix when not empty,
// and DIVIDE_CODE (the chosen class) takes the class and its descendants.
void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// An existing minor class (level 3): the only classes that take items.
bool isMinorClass(db::Database& db, const QString& divideCode);

// The running number after the highest of the class (inside the saving
// transaction): the highest decides, not the gaps. 1000 and beyond when
// the class is full.
int nextNumber(db::Database& db, const QString& divideCode);
// The item code of a class and running number: "10101" and 3 give
// "10101003".
QString itemCode(const QString& divideCode, int number);

// "대분류 > 중분류 > 소분류" of a class, as the item list shows it; null
// when the class is unknown.
QVariant classPath(db::Database& db, const QString& divideCode);

// The item's last five receipts with their vendors (date, vendor code and
// name, price), newest first; empty for an empty item code.
void openRecentReceipts(TClientDataSet& cds, db::Database& db, const QString& itemCode);

} // namespace items
