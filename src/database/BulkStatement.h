#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Database;
class Query;

// The SQLite statements BulkStatement keeps prepared on one connection, by
// text. The connection finalizes them before it closes, those in use too: a
// BulkStatement that outlives its connection no longer touches its statement.
class SqliteStatements {
public:
    explicit SqliteStatements(sqlite3* handle) : m_handle(handle) {}
    ~SqliteStatements();
    SqliteStatements(const SqliteStatements&) = delete;
    SqliteStatements& operator=(const SqliteStatements&) = delete;

    sqlite3* handle() const { return m_handle; }
    // A statement of the text, prepared (taken out of the kept ones when
    // there is one). Throws DbError.
    sqlite3_stmt* take(const QString& sql);
    // Gives back a statement of the text, reset; finalized when enough of
    // that text are kept already.
    void put(const QString& sql, sqlite3_stmt* stmt);
    void clear();

private:
    void dropIdle();

    sqlite3* m_handle;
    QHash<QString, std::vector<sqlite3_stmt*>> m_idle;
    QSet<sqlite3_stmt*> m_out; // taken and not given back yet
};

// How the server reads a column of a rows table.
enum class BulkType { Text, Number };

// A generated statement with many parameters, bound by position and run
// with hundreds of values at a time: the stock engine's multi-row inserts
// and key lookups. The text uses ":NAME" placeholders as Query does; the
// n-th placeholder takes the n-th value. An empty text binds as NULL.
//
// Rows of values travel as a rows table (rowsTable(), rowsSource()): on
// SQLite a VALUES list of one parameter per value; on PostgreSQL one array
// per column, unnested by the server, so that a statement of thousands of
// rows binds a handful of values (Qt's driver writes every bound value into
// the statement's text, which cost more than storing the rows) and its
// text does not depend on the number of rows. Placeholder names beginning
// with BULK_ belong to rows tables.
//
// On SQLite it runs through the library itself: binding one value through
// Qt SQL costs more than SQLite spends storing it, and these statements
// bind hundreds. Elsewhere it runs as a Query. Results are read by column
// position.
class BulkStatement {
public:
    BulkStatement(Database& db, const QString& sql);
    ~BulkStatement();
    BulkStatement(const BulkStatement&) = delete;
    BulkStatement& operator=(const BulkStatement&) = delete;

    // A rows table of `rows` rows whose columns have `types`, as a FROM
    // item named `alias` with columns column1, column2, ...; with `ordinal`
    // one more column numbers the rows in their order. Its values are bound
    // by exec(rows, ...).
    static QString rowsTable(const Database& db, int rows, const QList<BulkType>& types, const QString& alias,
                             bool ordinal = false);
    // The same as the source of an INSERT (columns in order).
    static QString rowsSource(const Database& db, int rows, const QList<BulkType>& types);
    // How many rows one statement of a rows table takes, for a caller that
    // would take `preferred` on SQLite: many more where the number of rows
    // costs no parameters.
    static int rowsPerStatement(const Database& db, int preferred);

    // Binds the values and runs the statement. Throws DbError.
    BulkStatement& exec(QVariantList values);
    // Binds the rows [first, first + count) of `rows` to the statement's
    // rows table (built for `count` rows), the other parameters from
    // `values` in their order in the text, and runs the statement. Every
    // row has the table's width. Throws DbError.
    BulkStatement& exec(const std::vector<QVariantList>& rows, size_t first, int count, QVariantList values = {});

    bool next();
    // NULL reads as an empty text and as 0.
    QString text(int column) const;
    double number(int column) const;
    bool isNull(int column) const;

private:
    // Where the n-th parameter's value comes from: a row and column of the
    // rows table (column only, for an array of the whole column), or the
    // next of the other values.
    struct Source {
        int row = -1;
        int column = -1;
    };
    QVariantList arrange(const std::vector<QVariantList>& rows, size_t first, int count, QVariantList values) const;
    BulkStatement& run(QVariantList values);
    void finishNative();
    // The SQLite statement, or nullptr when the connection has closed since.
    sqlite3_stmt* liveStatement() const;

    QString m_positional;
    int m_parameters = 0;
    std::vector<Source> m_sources;
    QVariantList m_values; // bound values live as long as the statement runs
    // SQLite
    std::weak_ptr<SqliteStatements> m_native;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_haveRow = false;
    bool m_done = true;
    // Elsewhere
    std::unique_ptr<Query> m_query;
};

} // namespace db
