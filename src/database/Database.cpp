#include "database/Database.h"
#include "database/BulkStatement.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/Schema.h"
#include "database/SqliteLocks.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QDir>
#include <QTextStream>
#include <QUrl>
#include <QRegularExpression>

#include <QSqlDriver>

#include <sqlite3.h>
#include <unistd.h>

#include <utility>
#include <cmath>

namespace db {

namespace {

// DECIMAL_ROUND(x, scale) on SQLite: the same rounding as roundScale(), so
// that figures a statement computes match those computed in the program.
// SQLite's own ROUND() adds one half and truncates the binary value, which
// turns 1.4999999999999998 (the product of two exact decimals) into 1.
void sqliteDecimalRound(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_double(context, roundScale(sqlite3_value_double(argv[0]), sqlite3_value_int(argv[1])));
}

sqlite3* sqliteHandle(const QSqlDatabase& con)
{
    const QVariant handle = con.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("SQLite 연결 핸들을 얻을 수 없습니다."));
    return *static_cast<sqlite3* const*>(handle.constData());
}

void registerSqliteFunctions(sqlite3* raw)
{
    if (!raw || sqlite3_create_function_v2(raw, "DECIMAL_ROUND", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                           &sqliteDecimalRound, nullptr, nullptr, nullptr)
                    != SQLITE_OK)
        throw DbError(QStringLiteral("SQLite 함수 DECIMAL_ROUND를 등록할 수 없습니다."));
}

DbError cannotOpen(const QString& path, const DbError& e)
{
    return DbError(QStringLiteral("데이터베이스 파일을 열 수 없습니다: %1\r\r%2").arg(path, e.driverText()));
}

bool writable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// A folder SQLite may create its journal files in.
bool writableFolder(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

// The service file that libpq would read, or an empty path.
QStringList serviceFiles()
{
    QStringList files;
    const QByteArray own = qgetenv("PGSERVICEFILE");
    if (!own.isEmpty())
        files << QString::fromLocal8Bit(own);
    else
        files << QDir::homePath() + QStringLiteral("/.pg_service.conf");
    const QByteArray sysconf = qgetenv("PGSYSCONFDIR");
    files << (sysconf.isEmpty() ? QStringLiteral("/etc/postgresql-common")
                                : QString::fromLocal8Bit(sysconf))
                 + QStringLiteral("/pg_service.conf");
    return files;
}

bool isServiceName(const QString& name)
{
    const QString section = QLatin1Char('[') + name + QLatin1Char(']');
    for (const QString& path : serviceFiles()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&f);
        while (!in.atEnd())
            if (in.readLine().trimmed() == section)
                return true;
    }
    return false;
}

} // namespace

DbError DbError::fromDriver(const QSqlError& e)
{
    const QString code = e.nativeErrorCode();
    QString text = e.databaseText().trimmed();
    const QString state = QLatin1Char('(') + code + QLatin1Char(')');
    if (!code.isEmpty() && text.endsWith(state))
        text = text.chopped(state.size()).trimmed();
    if (text.startsWith(QLatin1String("ERROR:")))
        text = text.mid(6).trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("알 수 없는 데이터베이스 오류");
    return DbError(text, code);
}

Database::Database(const QString& connectionName)
    : m_connectionName(connectionName)
{
}

Database::~Database()
{
    close();
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && handle().isOpen();
}

void Database::openForReading(const QString& database, const QString& user, const QString& password)
{
    m_openReadOnly = true;
    open(database, user, password);
}

void Database::open(const QString& database, const QString& user, const QString& password,
                    SchemaCheck check, bool create)
{
    close();
    m_readOnly = std::exchange(m_openReadOnly, false);
    m_dialect = Dialect(engineForDatabaseName(database));
    m_databaseName = database;
    m_user = user;
    try {
        if (m_dialect.isSQLite())
            openSQLite(database, create);
        else
            openPostgres(database, user, password);
        m_statements = std::make_shared<StatementCache>();
        if (check == SchemaCheck::Require)
            schema::requireKnownVersion(*this);
        applySessionSettings(check);
    } catch (...) {
        close();
        throw;
    }
}

void Database::openSQLite(const QString& path, bool create)
{
    // Only the connection opens the file. SQLite's locks are POSIX locks,
    // held per process: closing any other handle of the file would drop the
    // locks of every connection this process has on it, and another program
    // could then take the live journal away. So the file is looked at by
    // name only, and its header is read through the connection.
    QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QString notSqlite = QStringLiteral("SQLite 데이터베이스 파일이 아닙니다: %1").arg(path);
    if (!info.exists()) {
        if (!create)
            throw DbError(QStringLiteral("데이터베이스 파일이 없습니다: %1").arg(path));
    } else if (info.isDir()) {
        throw DbError(QStringLiteral("데이터베이스 파일이 아니라 폴더입니다: %1").arg(path));
    } else if (!info.isReadable()) {
        throw DbError(QStringLiteral("데이터베이스 파일을 읽을 수 없습니다: %1").arg(path));
    } else if (info.size() == 0 && !create) {
        throw DbError(notSqlite);
    }
    // SQLite would open a file it may not write read-only without a word,
    // make its journal files beside it with the file's own permissions
    // (which then keep every later writer out) and fail at the first change.
    if (!m_readOnly && info.exists() && !writable(path))
        throw DbError(QStringLiteral("데이터베이스 파일이 읽기 전용입니다(쓰기 권한이 없습니다): %1").arg(path));
    const bool journals = QFileInfo::exists(path + QStringLiteral("-wal"))
        || QFileInfo::exists(path + QStringLiteral("-shm")) || QFileInfo::exists(path + QStringLiteral("-journal"));
    QSqlDatabase con = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_added = true;
    // Reading a WAL database makes the -wal and -shm files where none are.
    // Without them no connection has the database open, so nobody is
    // writing it; when this user may not write the file or its folder,
    // those files could not be made, or would be made with the file's
    // permissions and stay behind, so the file is read as one that does
    // not change.
    const auto openImmutable = [&] {
        con.close();
        con.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)
                            + QStringLiteral("?immutable=1"));
        con.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI")
                                  .arg(m_lockTimeoutMs));
        if (!con.open())
            throw cannotOpen(path, DbError::fromDriver(con.lastError()));
    };
    if (m_readOnly && info.exists() && !journals && !writable(path)) {
        openImmutable();
    } else {
        con.setDatabaseName(path);
        con.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_lockTimeoutMs)
                              + (m_readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        if (!con.open())
            throw cannotOpen(path, DbError::fromDriver(con.lastError()));
        if (m_readOnly && !journals && !QSqlQuery(con).exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
            openImmutable();
    }
    if (info.exists() && info.size() > 0) {
        QSqlQuery header(con);
        if (!header.exec(QStringLiteral("PRAGMA schema_version"))) {
            const DbError e = DbError::fromDriver(header.lastError());
            if (m_dialect.isBusy(e))
                throw e;
            if ((e.code().toInt() & 0xFF) == SQLITE_NOTADB)
                throw DbError(notSqlite);
            if (!m_readOnly && !writableFolder(folder))
                throw DbError(QStringLiteral("데이터베이스 파일이 있는 폴더에 쓰기 권한이 없습니다: %1").arg(folder));
            throw cannotOpen(path, e);
        }
    }
}

void Database::openPostgres(const QString& name, const QString& user, const QString& password)
{
    QSqlDatabase con = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    m_added = true;
    if (isServiceName(name))
        con.setConnectOptions(QStringLiteral("service=") + name);
    else
        con.setDatabaseName(name);
    con.setUserName(user);
    con.setPassword(password);
    if (!con.open()) {
        // libpq reports no SQLSTATE for a connection it could not make:
        // 08001, sqlclient_unable_to_establish_sqlconnection.
        const DbError e = DbError::fromDriver(con.lastError());
        throw DbError(e.driverText(), e.code().isEmpty() ? QStringLiteral("08001") : e.code());
    }
}

void Database::applySessionSettings(SchemaCheck check)
{
    if (m_dialect.isSQLite()) {
        sqlite3* raw = sqliteHandle(handle());
        registerSqliteFunctions(raw);
        m_sqliteStatements = std::make_shared<SqliteStatements>(raw);
        // A reader leaves the journal mode as it finds it: switching it
        // writes to the file and needs a writable folder. So does the
        // opener of a file that may be another program's.
        if (!m_readOnly && (check == SchemaCheck::Require || schema::isEmptyOrOurs(*this)))
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        exec(QStringLiteral("PRAGMA case_sensitive_like=ON"));
        exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // Statement journals and the temporary b-trees of sorting and
        // upserts stay in memory instead of temporary files.
        exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
        // The ledger and journal of a year run to hundreds of megabytes: a
        // 64 MB page cache keeps a posting's or closing's pages in memory
        // (the default 2 MB spills a large transaction to the file), and
        // mapping the file reads pages without a copy per read.
        exec(QStringLiteral("PRAGMA cache_size=-65536"));
        exec(QStringLiteral("PRAGMA mmap_size=268435456"));
    } else {
        exec(QStringLiteral("SET client_min_messages TO WARNING"));
        if (m_readOnly)
            exec(QStringLiteral("SET default_transaction_read_only TO on"));
    }
    applyLockTimeout();
}

void Database::setLockTimeout(int milliseconds)
{
    m_lockTimeoutMs = qMax(1, milliseconds);
    if (isOpen())
        applyLockTimeout();
}

void Database::applyLockTimeout()
{
    if (m_dialect.isSQLite())
        exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(m_lockTimeoutMs));
    else
        exec(QStringLiteral("SET lock_timeout = %1").arg(m_lockTimeoutMs));
}

void Database::close()
{
    // The kept statements belong to this connection: they go before it does,
    // and a Query that outlives it no longer gives its statement back.
    if (m_statements) {
        m_statements->clear();
        m_statements.reset();
    }
    m_sqliteStatements.reset();
    // Only a connection this object added is looked up: the client's own
    // connection object lives until the process ends, when Qt's connection
    // registry may already be gone.
    if (!m_added)
        return;
    m_added = false;
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase con = QSqlDatabase::database(m_connectionName, false);
        if (con.isOpen() && m_inTransaction) {
            QSqlQuery q(con);
            q.exec(QStringLiteral("ROLLBACK"));
        }
        con.close();
    }
    m_inTransaction = false;
    m_readOnly = false;
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::exec(const QString& sql)
{
    if (m_statements && StatementCache::changesSchema(sql))
        m_statements->clear();
    QSqlQuery q(handle());
    if (!q.exec(sql))
        throw DbError::fromDriver(q.lastError());
}

bool Database::startTransaction()
{
    if (m_inTransaction)
        return false;
    // Nothing is written into files another program may already have
    // deleted: see SqliteLocks.h.
    if (m_dialect.isSQLite())
        requireSqliteLocks(handle());
    exec(m_dialect.beginStatement());
    m_inTransaction = true;
    return true;
}

bool Database::startReadTransaction()
{
    if (m_inTransaction)
        return false;
    exec(m_dialect.beginReadStatement());
    m_inTransaction = true;
    return true;
}

void Database::commit()
{
    if (!m_inTransaction)
        return;
    QSqlQuery q(handle());
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const DbError e = DbError::fromDriver(q.lastError());
        // A failed commit leaves nothing open that could be committed later.
        QSqlQuery r(handle());
        r.exec(QStringLiteral("ROLLBACK"));
        m_inTransaction = false;
        throw e;
    }
    m_inTransaction = false;
}

void Database::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    exec(QStringLiteral("ROLLBACK"));
}

QString Database::serverNow()
{
    Query q(*this, QStringLiteral("SELECT ") + m_dialect.nowExpr() + QStringLiteral(" AS NOW_TEXT"));
    q.exec();
    return q.next() ? q.text(QStringLiteral("NOW_TEXT")) : QString();
}

QString Database::serverToday()
{
    return serverNow().left(10);
}

Database& dbsDB()
{
    static Database instance(QStringLiteral("dbsDB"));
    return instance;
}

TransactionGuard::TransactionGuard(Database& db)
    : m_db(db)
{
    m_started = m_db.startTransaction();
}

TransactionGuard::~TransactionGuard()
{
    if (m_started && !m_done) {
        try {
            m_db.rollback();
        } catch (...) {
            // Nothing more can be done while unwinding.
        }
    }
}

void TransactionGuard::commit()
{
    if (m_started)
        m_db.commit();
    m_done = true;
}

ReadSnapshot::ReadSnapshot(Database& db)
    : m_db(db)
{
    m_started = m_db.startReadTransaction();
}

ReadSnapshot::~ReadSnapshot()
{
    if (m_started) {
        try {
            m_db.rollback();
        } catch (...) {
            // Nothing was written; the connection ends the transaction when it closes.
        }
    }
}

} // namespace db
