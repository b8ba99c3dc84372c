#pragma once

// Statements of the item master screen that are not its list or writes:
// the class position shown in the list and the item's latest receipts.

#include <QString>
#include <QVariant>

class TClientDataSet;
namespace db {
class Database;
}

namespace items {

// "대분류 > 중분류 > 소분류" of a class, as the item list shows it; null
// when the class is unknown.
QVariant classPath(db::Database& db, const QString& divideCode);

// The item's last five receipts with their vendors (date, vendor code and
// name, price), newest first; empty for an empty item code.
void openRecentReceipts(TClientDataSet& cds, db::Database& db, const QString& itemCode);

} // namespace items
