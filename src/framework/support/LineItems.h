#pragma once

// The item statements the line screens share: the item lookup of the input
// strip and the item picker's search.

#include "common/Reference.h"

#include <QList>
#include <QString>
#include <QVariantHash>

namespace db {
class Database;
}

namespace lineitems {

// Items in use: code, name, standard, unit name; narrowed by the name.
// `unitColumn` names the item's unit shown: SOOBUL_UNIT (stock) or
// GUMAE_UNIT (purchase), as <unitColumn>_NM.
reference::Lookup itemLookup(const QString& unitColumn = QStringLiteral("SOOBUL_UNIT"));

// What the picker searches by; empty values match everything.
struct PickerFilter {
    QString itemCode;
    QString itemName;
    QString itemIndex;
    QString divideCode; // the chosen class and its descendants
};

// One picker row: ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, SOOBUL_UNIT_NM,
// SOOBUL_YN. Items no longer in use are listed too; by name.
QList<QVariantHash> pickerItems(db::Database& db, const PickerFilter& filter);

// Rows of any statement, by upper-case field name.
QList<QVariantHash> rows(db::Database& db, const QString& sql, const QVariantHash& params);

} // namespace lineitems
