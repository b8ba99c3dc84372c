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

// A generated statement with many parameters, bound by position and run
// with hundreds of values at a time: the stock engine's multi-row inserts
// and key lookups. The text uses ":NAME" placeholders as Query does; the
// n-th placeholder takes the n-th value. An empty text binds as NULL.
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

    // Binds the values and runs the statement. Throws DbError.
    BulkStatement& exec(QVariantList values);

    bool next();
    // NULL reads as an empty text and as 0.
    QString text(int column) const;
    double number(int column) const;
    bool isNull(int column) const;

private:
    void finishNative();
    // The SQLite statement, or nullptr when the connection has closed since.
    sqlite3_stmt* liveStatement() const;

    QString m_positional;
    int m_parameters = 0;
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
