#pragma once

#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <optional>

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

// Locks the rows of `table` matching `keys` until the transaction ends, so
// that two clerks numbering under the same master row (a warehouse, a
// vendor) take turns: the second reads the number the first wrote. On
// SQLite the write transaction holds the database already.
//   LockRows(db, "OX060MS", {{"STRG_CODE", strg}});
//   const int num = NextNumber(db, "OA010MS", "PURC_NUM", {...});
void LockRows(db::Database& db, const QString& table, const QVariantHash& keys);

// The same turn-taking for numbers kept under a key that has no master row
// to lock (a date): a lock on the key itself, held until the transaction
// ends. Every saver numbering under that key must take it first.
//   LockNumbering(db, "OA020MS", {{"ESTI_DATE", date}});
void LockNumbering(db::Database& db, const QString& table, const QVariantHash& keys);

// Locks one row of `table` (found by every value of `key`) until the
// transaction ends and answers its stored `columns`, or nothing when the
// row is gone. On PostgreSQL a row another transaction is changing is
// waited for and read as that transaction left it; on SQLite the write
// transaction holds the database already.
//   const auto now = LockedRow(db, "OD010MS", key, {"APPR_GUBUN", "U_DATE"});
std::optional<QVariantHash> LockedRow(db::Database& db, const QString& table, const QVariantHash& key,
                                      const QStringList& columns);

// The refusal of an action on a document another user changed since the
// screen showed it: "[발주번호 : X] 현재내용과 다릅니다. 확인하시고 처리하십시오."
// (without a caption, the sentence alone).
QString ChangedElsewhereMessage(const QString& numberCaption, const QString& number);

// Whether a stored value is the one a screen shows: texts compare trimmed,
// NULL as an empty text, numbers as numbers (a grid's "1,200.0" is 1200).
bool SameValue(const QVariant& stored, const QVariant& shown);

// The start of a statement over a sub-tree of a table that keeps its
// parent's code in each row: SUB holds the codes of the rows matching
// `startCondition` and of everything below them. UNION keeps a damaged
// (cyclic) tree finite. The condition is the program's own text; its values
// are bound.
//   SubtreeCte("OX030MS", "DIVIDE_CODE", "PARENT_CODE", "DIVIDE_CODE = :DIVIDE_CODE")
//       + "SELECT * FROM OX030MS WHERE DIVIDE_CODE IN (SELECT DIVIDE_CODE FROM SUB)"
QString SubtreeCte(const QString& table, const QString& codeColumn, const QString& parentColumn,
                   const QString& startCondition);
