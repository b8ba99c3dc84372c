/*
 * Builds throwaway databases for tests on either engine, chosen through the environment. On
 * PostgreSQL an admin connection creates a database with a unique name, optionally cloned from a
 * template, and drops it on destruction. On SQLite the database is a file in a temporary folder.
 * In both cases the main connection is opened with the schema check skipped and is then upgraded
 * to the schema when asked. The peek helpers run a separate process on a SQLite file, so a test
 * sees what another program would see.
 */
#include "TestDatabase.h"

#include "database/DbError.h"
#include "database/Schema.h"

#include <QCoreApplication>
#include <QProcess>
#include <QUuid>
#include <stdexcept>

namespace testsupport {

namespace {

// An empty variable counts as unset, so PGPASSWORD= and no PGPASSWORD both give the fallback.
QString env(const char* name, const QString& fallback = {})
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : QString::fromLocal8Bit(v);
}

// Numbers every connection opened here, so no two of them share a connection name, even across
// several TestDatabase objects in one run.
int g_counter = 0;

// Opens the PGDATABASE database (postgres when unset) as PGUSER; the caller owns it, and it closes
// when dropped.
std::unique_ptr<db::Database> adminConnection()
{
    auto admin = std::make_unique<db::Database>(QStringLiteral("test-admin-%1").arg(++g_counter));
    admin->open(env("PGDATABASE", QStringLiteral("postgres")), env("PGUSER", QStringLiteral("postgres")),
                env("PGPASSWORD"), db::Database::SchemaCheck::Skip);
    return admin;
}

} // namespace

bool usingPostgres()
{
    // Compared case-insensitively, so "Postgres" also selects PostgreSQL; unset or any other text
    // means SQLite.
    return env("PURCHASING_TEST_ENGINE").compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0;
}

QString engineName()
{
    return usingPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

TestDatabase::TestDatabase(Content content)
{
    const bool schema = content == Content::Schema;
    if (usingPostgres()) {
        // Sixteen hex digits of a fresh UUID (Id128 has no braces or dashes, and its hex is
        // lowercase) give a name that stays valid unquoted and differs between parallel runs.
        m_name = QStringLiteral("purch_t_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
        const QString templ = env("PURCHASING_TEST_PG_TEMPLATE");
        auto admin = adminConnection();
        // A template is used only for Content::Schema; the clone already holds the schema, which
        // is why the upgrade at the end of this branch is skipped when a template was given.
        if (schema && !templ.isEmpty())
            admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_name, templ));
        else
            admin->exec(QStringLiteral("CREATE DATABASE %1").arg(m_name));
        m_db = std::make_unique<db::Database>(QStringLiteral("test-main-%1").arg(++g_counter));
        m_db->open(m_name, user(), password(), db::Database::SchemaCheck::Skip);
        if (schema && templ.isEmpty())
            db::schema::upgrade(*m_db);
    } else {
        // The SQLite file lives in m_dir, so a folder that could not be made leaves nowhere to put
        // it.
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        m_name = m_dir.filePath(QStringLiteral("test.db"));
        m_db = std::make_unique<db::Database>(QStringLiteral("test-main-%1").arg(++g_counter));
        // Only the SQLite open passes create=true; on PostgreSQL the database already exists, made
        // by the admin connection above.
        m_db->open(m_name, user(), password(), db::Database::SchemaCheck::Skip, /*create=*/true);
        if (schema)
            db::schema::upgrade(*m_db);
    }
}

TestDatabase::~TestDatabase()
{
    // Closes this side's connection before the drop, so it is not among the sessions the drop has
    // to end.
    m_db.reset();
    if (usingPostgres()) {
        try {
            // FORCE ends any other session still connected, such as connections from openAnother
            // that are still alive. Errors are only logged, so the destructor never lets a DbError
            // escape.
            adminConnection()->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        } catch (const db::DbError& e) {
            qWarning("could not drop test database: %s", qPrintable(e.driverText()));
        }
    }
}

QString TestDatabase::user() const
{
    // On SQLite a fixed user and an empty password are handed to open.
    return usingPostgres() ? env("PGUSER", QStringLiteral("postgres")) : QStringLiteral("purchasing");
}

QString TestDatabase::password() const
{
    return usingPostgres() ? env("PGPASSWORD") : QString();
}

// Opens the same database (file or server database) under the given connection name; the caller
// owns the result.
std::unique_ptr<db::Database> TestDatabase::openAnother(const QString& connectionName)
{
    auto other = std::make_unique<db::Database>(connectionName);
    other->open(m_name, user(), password(), db::Database::SchemaCheck::Skip);
    return other;
}

namespace {

QString runSqlitePeek(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral(SQLITE_PEEK_EXE), arguments);
    // A process that fails to start, runs past 30 s, crashes or exits non-zero gives "<failed:
    // stderr>" instead of output, so callers only compare text.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<failed: ") + QString::fromUtf8(p.readAllStandardError()).trimmed()
            + QLatin1Char('>');
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

QString readInAnotherProcess(const QString& file, const QString& sql)
{
    return runSqlitePeek({file, sql});
}

QString lockHoldersInAnotherProcess(const QString& file)
{
    return runSqlitePeek({QStringLiteral("--lock-holders"), file});
}

QString heldByThisProcess()
{
    // The pid twice, the form printed for --lock-holders when this process holds both the file
    // lock and the -shm lock.
    return QStringLiteral("%1 %1").arg(QCoreApplication::applicationPid());
}

} // namespace testsupport
