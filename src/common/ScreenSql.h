#pragma once

#include <QString>
#include <QVariantHash>

namespace db {
class Database;
}

// Small pieces every entry screen's statements repeat.

// A prefix filter: empty matches everything (rows whose column is NULL
// too), a value matches by prefix. The column may carry its table's alias;
// the parameter is named after the column unless given.
//   "WHERE " + PrefixMatch("A.ITEM_NAME")
//     ->  COALESCE(A.ITEM_NAME, '') LIKE COALESCE(:ITEM_NAME, '') || '%'
QString PrefixMatch(const QString& column, const QString& param = {});

// The audit values of a write: U_EMP_NO (gEmpNo), U_DATE (the server's
// clock), U_IP (gLocalIP).
//   q.bindAll(AuditValues(db));   // with ":U_EMP_NO, :U_DATE, :U_IP" in the statement
QVariantHash AuditValues(db::Database& db);

// The next running number inside a key: COALESCE(MAX(column), 0) + 1 over
// the rows that share the rest of the key. Run it inside the saving
// transaction.
//   const int num = NextNumber(db, "OA010MS", "PURC_NUM", {{"PURC_DATE", date}, {"STRG_CODE", strg}});
int NextNumber(db::Database& db, const QString& table, const QString& column, const QVariantHash& keys);

// The codes of a tree's subtree, as the recursive head of a statement: SUB
// holds the codes of the rows matching `startCondition` and of every row
// below them, following `parentColumn` down. UNION keeps a damaged (cyclic)
// tree finite. Table and columns are program constants.
//   SubtreeCte("OX060MS", "STRG_CODE", "PARENT_CODE", "STRG_CODE = :NODE_CODE")
//       + "SELECT * FROM OX060MS_VIEW WHERE STRG_CODE IN (SELECT STRG_CODE FROM SUB)"
QString SubtreeCte(const QString& table, const QString& codeColumn, const QString& parentColumn,
                   const QString& startCondition);
