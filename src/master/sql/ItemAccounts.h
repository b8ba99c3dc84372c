#pragma once

// Statements of the items' other accounts (OX040MS): the account to which a
// warehouse books the issues of an item.

#include "common/Reference.h"

#include <QString>
#include <QVariantHash>

class TClientDataSet;
namespace db {
class Database;
}

namespace itemaccounts {

// The rows with warehouse, item and account names, by warehouse and item;
// `search` filters STRG_CODE and ITEM_CODE by prefix.
void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search);
// Items by code: "품목코드", "품 목 명", "인 덱 스".
reference::Lookup itemLookup();

} // namespace itemaccounts
