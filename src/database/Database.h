#pragma once

#include "database/Dialect.h"
#include "numeric/Rounding.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace db {

class StatementCache;
class SqliteStatements;

// One connection to the purchasing database. The client has exactly one,
// dbsDB(); tools and tests may open more (each with its own name).
class Database {
public:
    explicit Database(const QString& connectionName = QStringLiteral("dbsDB"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    enum class SchemaCheck { Require, Skip };

    // Opens the database named by `database` (a SQLite file path, or a
    // PostgreSQL service or database name). A SQLite file must exist unless
    // `create` is set. With SchemaCheck::Require a database whose schema
    // version this build does not know is refused before anything in it
    // changes; with Skip nothing in it changes unless it is empty or holds
    // this program's schema. Throws DbError; the connection stays closed on
    // failure.
    void open(const QString& database, const QString& user, const QString& password,
              SchemaCheck check = SchemaCheck::Require, bool create = false);
    void close();
    bool isOpen() const;
    // The same for reading only: a SQLite file is opened read-only, its
    // journal mode left as it is and nothing created beside it (no
    // writable folder needed); a PostgreSQL session refuses to write.
    void openForReading(const QString& database, const QString& user, const QString& password);

    // How long a statement waits for a lock that another connection holds
    // (a row on PostgreSQL, the file on SQLite) before it fails with
    // Failure::LockTimeout. Used at every open; on an open connection it
    // applies at once (call it outside a transaction: PostgreSQL takes the
    // change back with a rollback).
    static constexpr int kDefaultLockTimeoutMs = 10000;
    void setLockTimeout(int milliseconds);
    int lockTimeout() const { return m_lockTimeoutMs; }

    const QString& databaseName() const { return m_databaseName; }
    const QString& userName() const { return m_user; }
    const Dialect& dialect() const { return m_dialect; }
    QSqlDatabase handle() const;

    // Transaction state. startTransaction() begins one only when none is
    // active and answers whether it did; on SQLite it first makes sure the
    // process still holds its locks on the database's files and throws
    // DbError otherwise (see SqliteLocks.h).
    bool inTransaction() const { return m_inTransaction; }
    bool startTransaction();
    // Begins a read-only transaction that sees one snapshot throughout
    // (ended by rollback()), only when none is active.
    bool startReadTransaction();
    void commit();
    void rollback();

    // Runs a statement without parameters (DDL, pragmas). Throws DbError.
    void exec(const QString& sql);

    // The prepared statements Query keeps for reuse on this connection
    // (empty while the connection is closed; a new one at every open).
    std::shared_ptr<StatementCache> statementCache() const { return m_statements; }
    // The statements BulkStatement keeps on a SQLite connection (empty on
    // other engines and while closed).
    std::shared_ptr<SqliteStatements> sqliteStatements() const { return m_sqliteStatements; }

    // The server's clock: "YYYY-MM-DD HH:MM:SS" and "YYYY-MM-DD".
    QString serverNow();
    QString serverToday();

private:
    void openSQLite(const QString& path, bool create);
    void openPostgres(const QString& name, const QString& user, const QString& password);
    void applySessionSettings(SchemaCheck check);
    void applyLockTimeout();

    QString m_connectionName;
    QString m_databaseName;
    QString m_user;
    Dialect m_dialect;
    bool m_inTransaction = false;
    bool m_added = false; // a Qt connection of this name was added by open()
    bool m_readOnly = false;
    bool m_openReadOnly = false; // asked for by openForReading(), taken by open()
    int m_lockTimeoutMs = kDefaultLockTimeoutMs;
    std::shared_ptr<StatementCache> m_statements;
    std::shared_ptr<SqliteStatements> m_sqliteStatements;
};

// The one connection of the client process.
Database& dbsDB();

// Rolls back on destruction unless commit() was called. Starts a transaction
// only when none is active; when one already was, it leaves it alone.
class TransactionGuard {
public:
    explicit TransactionGuard(Database& db);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    bool started() const { return m_started; }
    void commit();

private:
    Database& m_db;
    bool m_started = false;
    bool m_done = false;
};

// Reads one snapshot of the database while it lives: begins a read-only
// transaction when none is active and ends it at destruction. Inside a
// caller's transaction it leaves that alone.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Database& db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    Database& m_db;
    bool m_started = false;
};

// Rounds to `scale` decimals, half away from zero, free of binary residue
// (0.1 + 0.2 becomes 0.3; 1.005 at scale 2 becomes 1.01): the one rounding
// of the whole program.
using numeric::roundScale;

} // namespace db
