#pragma once

#include <QString>
#include <QStringList>
#include <QVariantHash>

class QTreeWidget;
class TClientDataSet;

namespace db {
class Database;
}

// Fills a client data set from a statement with named parameters.
//
//   OpenDataSet(*cdsOA010MS, dbsDB(),
//               "SELECT PURC_DATE, STRG_CODE, PURC_NUM, PURC_NO FROM OA010MS"
//               " WHERE PURC_DATE BETWEEN :PURC_DATE_S AND :PURC_DATE_E ORDER BY PURC_DATE, PURC_NUM",
//               {{"PURC_DATE_S", from}, {"PURC_DATE_E", to}});
//
//   // After a save: read again and stay on the same request.
//   OpenDataSet(*cdsOA010MS, dbsDB(), sql, params, {"PURC_DATE", "STRG_CODE", "PURC_NUM"});
//
// Field names are the result's column names in upper case. Numbers arrive as
// numbers on every engine: columns the driver reports as decimal (NUMERIC)
// hold doubles, even where a value came as an integer or as numeric text, and
// so does any column holding a double; whole numbers of other columns are
// qlonglong. SQLite cannot tell the type of an
// expression whose values are all whole: there they stay integers, so read
// numbers with AsFloat() / AsString(), which agree on both engines. Empty
// texts are NULL. The display updates of the data set are held during
// the reload, which ends in one reset and one afterScroll.
//
// With keyFields the record whose key values equal those of the current
// record before the reload becomes current again; when it is gone, the
// record at the same position (or the last). Without them, the first.
//
// A database error throws db::DbError, a key field missing from the result
// EDataSetError; either leaves the data set as it was.
void OpenDataSet(TClientDataSet& cds, db::Database& db, const QString& sql, const QVariantHash& params = {},
                 const QStringList& keyFields = {});

// Draws a tree from a statement whose rows come in tree order: a node's code
// in the first column, its text in the second behind one tab per level below
// the top. Each node keeps its code (TreeCode); the node current before
// stays current, without signals, and in sight; every node is open.
//   FillTree(trvGubun, dbsDB(), "SELECT STRG_CODE, STRG_TREE FROM OX060MS_VIEW ORDER BY ROWCNT");
void FillTree(QTreeWidget* tree, db::Database& db, const QString& sql);
// The code of the tree's current node, empty without one.
QString TreeCode(const QTreeWidget* tree);
