#pragma once

#include "database/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// The engine under test: PURCHASING_TEST_ENGINE=postgres selects PostgreSQL
// (reached through the usual PG* environment), anything else SQLite.
bool usingPostgres();
QString engineName();

// What another program sees in a SQLite file: a process of its own opens
// the file, runs `sql`, prints the first column of each row and closes the
// file, as any other program would. Answers the lines, "<failed: ...>" when
// the process failed.
QString readInAnotherProcess(const QString& file, const QString& sql);

// Who holds SQLite's locks on a database in WAL mode, as another program
// sees them in the system's lock table: the process with a shared lock on
// the file and the one with the lock on its -shm file's dead-man byte,
// "<pid> <pid>", 0 for a lock nobody holds. Compare with
// heldByThisProcess().
QString lockHoldersInAnotherProcess(const QString& file);
QString heldByThisProcess();

// A fresh, throwaway database for one test: a file in a temporary folder on
// SQLite, a new database on the PostgreSQL server (dropped at the end).
class TestDatabase {
public:
    enum class Content { Empty, Schema };

    explicit TestDatabase(Content content = Content::Schema);
    ~TestDatabase();

    // Argument 1 of the client for this database, and the credentials.
    const QString& name() const { return m_name; }
    QString user() const;
    QString password() const;

    // The open connection (opened on the schema when Content::Schema).
    db::Database& db() { return *m_db; }

    // Another connection to the same database.
    std::unique_ptr<db::Database> openAnother(const QString& connectionName);

    QString tempPath() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_name;
    std::unique_ptr<db::Database> m_db;
};

} // namespace testsupport
