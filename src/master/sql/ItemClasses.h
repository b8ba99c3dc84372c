#pragma once

// Statements of the item classes (OX030MS): the tree, the list and the
// checks of a save and a delete.

#include <QString>
#include <QVariantHash>

class QTreeWidget;
class TClientDataSet;
namespace db {
class Database;
}

namespace itemclasses {

// The column of the list's read values that names a tree node: with it the
// list holds that class and everything below it, without it the classes
// whose DIVIDE_CODE and DIVIDE_NAME begin as `search` says.
inline constexpr char kNode[] = "NODE";

// The classes in the order of their sort order (the code when empty), with
// their level and their place in the tree (DIVIDE_PATH).
void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search);
// Draws every class in tree order, "code : name" per node.
void fillTree(QTreeWidget& tree, db::Database& db);
// A class of the given level exists under the code.
bool isClassAtLevel(db::Database& db, const QString& divideCode, int level);
// What hangs on a class: its child classes, the items of the item master.
int childCount(db::Database& db, const QString& divideCode);
int itemCount(db::Database& db, const QString& divideCode);

} // namespace itemclasses
