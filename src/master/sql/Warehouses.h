#pragma once

// Statements of the warehouse master (OX060MS): the tree, the list (by the
// search fields or by a tree node with everything below it) and the checks
// of a save and a delete.

#include <QString>
#include <QVariantHash>

class QTreeWidget;
class TClientDataSet;
namespace db {
class Database;
}

namespace warehouses {

// Draws every warehouse in tree order from OX060MS_VIEW (see FillTree).
void drawTree(QTreeWidget* tree, db::Database& db);

// The warehouses with their position and decoded names, by code. With a
// non-empty NODE_CODE in `search` the node and every warehouse below it;
// otherwise STRG_CODE and STRG_NAME filter by prefix.
void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// A class of the warehouse class group (O0002).
bool isClass(db::Database& db, const QString& busiGubun);
// Whether the warehouse exists.
bool exists(db::Database& db, const QString& strgCode);
// Whether `parent` is the warehouse itself or lies below it: taking it as
// the parent would cut the branch off the tree.
bool wouldCloseCycle(db::Database& db, const QString& strgCode, const QString& parent);

// Why the warehouse cannot be deleted (its branch, stock, documents,
// approvers or settings still refer to it); empty when it can.
QString deleteRefusal(db::Database& db, const QString& strgCode);

} // namespace warehouses
