#pragma once

// Table descriptors: the columns of a table as the client writes them
// (name, kind, size, scale, key), and the write statements made from them.
// A test holds every descriptor against the live schema of both engines.
//
//   const db::Table& t = db::table("OX070MS");
//   db::insertRow(db, t, {{"STRG_CODE", "A01"}, {"APPR_NUM", 1}, {"EMP_NO", "P0001"}});
//   db::updateRow(db, t, {{"EMP_NO", "P0002"}}, {{"STRG_CODE", "A01"}, {"APPR_NUM", 1}});
//   db::deleteRows(db, t, {{"STRG_CODE", "A01"}, {"EMP_NO", "P0002"}});

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

#include <initializer_list>
#include <optional>

namespace db {

class Database;
class DbError;

enum class ColumnKind {
    Text,    // VARCHAR(size)
    Integer, // INTEGER
    Number,  // NUMERIC(size, scale)
};

struct Column {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    int size = 0;  // characters of a text, digits of a number
    int scale = 0; // decimals of a number
    bool key = false;
    bool notNull = false; // besides the key columns
};

// Short forms for the descriptor tables:  {Text("ITEM_CODE", 8).asKey(), Num("COST_AMT", 19, 5), Int("APPR_NUM")}
struct ColumnDecl : Column {
    ColumnDecl asKey() const { ColumnDecl c = *this; c.key = true; return c; }
    ColumnDecl required() const { ColumnDecl c = *this; c.notNull = true; return c; }
};
ColumnDecl Text(const QString& name, int size);
ColumnDecl Int(const QString& name);
ColumnDecl Num(const QString& name, int digits, int scale);

class Table {
public:
    // With `audit`, the columns U_EMP_NO, U_DATE and U_IP follow the
    // declared ones.
    Table(const QString& name, std::initializer_list<ColumnDecl> columns, bool audit = true);

    const QString& name() const { return m_name; }
    // The same columns under another table's name.
    Table renamed(const QString& name) const
    {
        Table t = *this;
        t.m_name = name;
        return t;
    }
    const QList<Column>& columns() const { return m_columns; }
    const Column* column(const QString& name) const;
    QStringList columnNames() const;
    QStringList keyColumns() const;
    bool hasAudit() const { return m_audit; }

    // The value as the column stores it: numbers rounded to the column's
    // scale (half away from zero; integers to whole numbers), texts of
    // number columns read as plain decimals ("-12.5", " 3 "), empty ones
    // NULL. A value that is no finite number for a number column ("1,5",
    // "12개", NaN) throws DbError naming the column: SQLite would keep it
    // as text.
    QVariant stored(const QString& column, const QVariant& value) const;

    // INSERT of the given columns in the table's order.
    QString insertSql(const QStringList& columns) const;
    // UPDATE of the given columns; the row is found by the key columns
    // through parameters named OLD_<column>.
    QString updateSql(const QStringList& columns) const;
    // DELETE of the rows matching every given column.
    QString deleteSql(const QStringList& where) const;

private:
    QStringList ordered(const QStringList& names) const;

    QString m_name;
    QList<Column> m_columns;
    bool m_audit;
};

// Every table the client writes, by name. Throws std::out_of_range for a
// name without a descriptor.
const Table& table(const QString& name);
QList<const Table*> allTables();

// A unique or primary key refused the row: which table and, when the
// driver says so, which columns (as the descriptor spells them, in the
// key's order).
struct DuplicateKey {
    QString table;
    QStringList columns;
};

// The key that refused a write to `t`, when `e` is a unique-key violation
// (Failure::UniqueViolation); nothing for any other error. SQLite names
// the table and columns ("UNIQUE constraint failed: T.A, T.B"); PostgreSQL
// names the columns in its detail ("Key (a, b)=(...) already exists"), and
// without it a primary key constraint stands for the table's key columns.
std::optional<DuplicateKey> duplicateKeyOf(const Database& db, const Table& t, const DbError& e);

// Inserts one row: the values by column name (names the table lacks are
// ignored, columns not given take their defaults), each as the column
// stores it. Throws DbError, before anything is written when a value is
// refused by stored().
void insertRow(Database& db, const Table& t, const QVariantHash& values);
// Updates the row whose key columns hold `key`: the columns in `values`
// (key columns too) are set. Answers the number of rows changed.
int updateRow(Database& db, const Table& t, const QVariantHash& values, const QVariantHash& key);
// Deletes the rows matching every value of `where` (never the whole table:
// an empty `where` throws). Answers the number of rows deleted.
int deleteRows(Database& db, const Table& t, const QVariantHash& where);

} // namespace db
