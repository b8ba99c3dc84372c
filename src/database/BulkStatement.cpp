#include "database/BulkStatement.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <sqlite3.h>

namespace db {

namespace {

constexpr size_t kKeptPerText = 2;
// Generated texts differ by their number of rows; a long session meets
// many of them. Past this many texts the idle statements are let go.
constexpr int kKeptTexts = 128;

DbError sqliteError(sqlite3* handle, int code)
{
    const char* text = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
    const int extended = handle ? sqlite3_extended_errcode(handle) : code;
    return DbError(QString::fromUtf8(text).trimmed(), QString::number(extended));
}

void bindValue(sqlite3* handle, sqlite3_stmt* stmt, int index, const QVariant& v)
{
    int rc = SQLITE_OK;
    if (v.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (v.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case QMetaType::QString: {
            // The value stays in the statement's list until the next exec.
            const QString* s = static_cast<const QString*>(v.constData());
            rc = sqlite3_bind_text16(stmt, index, s->utf16(), int(s->size() * sizeof(QChar)), SQLITE_STATIC);
            break;
        }
        default: {
            const QByteArray text = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw sqliteError(handle, rc);
}

} // namespace

// ---- SqliteStatements -----------------------------------------------------------------

SqliteStatements::~SqliteStatements()
{
    clear();
}

sqlite3_stmt* SqliteStatements::take(const QString& sql)
{
    const auto it = m_idle.find(sql);
    if (it != m_idle.end() && !it->empty()) {
        sqlite3_stmt* stmt = it->back();
        it->pop_back();
        m_out.insert(stmt);
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare16_v3(m_handle, sql.utf16(), int(sql.size() * sizeof(QChar)),
                                        SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        const DbError e = sqliteError(m_handle, rc);
        sqlite3_finalize(stmt);
        throw e;
    }
    m_out.insert(stmt);
    return stmt;
}

void SqliteStatements::put(const QString& sql, sqlite3_stmt* stmt)
{
    m_out.remove(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!m_idle.contains(sql) && m_idle.size() >= kKeptTexts)
        dropIdle();
    std::vector<sqlite3_stmt*>& idle = m_idle[sql];
    if (idle.size() >= kKeptPerText) {
        sqlite3_finalize(stmt);
        return;
    }
    idle.push_back(stmt);
}

void SqliteStatements::dropIdle()
{
    for (auto& idle : m_idle)
        for (sqlite3_stmt* stmt : idle)
            sqlite3_finalize(stmt);
    m_idle.clear();
}

void SqliteStatements::clear()
{
    dropIdle();
    for (sqlite3_stmt* stmt : std::as_const(m_out))
        sqlite3_finalize(stmt);
    m_out.clear();
}

// ---- BulkStatement -----------------------------------------------------------------

BulkStatement::BulkStatement(Database& db, const QString& sql)
{
    if (const std::shared_ptr<SqliteStatements> native = db.sqliteStatements()) {
        QStringList names;
        m_positional = Query::positionalText(db, sql, &names);
        m_parameters = int(names.size());
        m_native = native;
    } else {
        m_query = std::make_unique<Query>(db, sql);
        m_parameters = int(m_query->parameters().size());
    }
}

BulkStatement::~BulkStatement()
{
    finishNative();
}

void BulkStatement::finishNative()
{
    if (!m_stmt)
        return;
    if (const std::shared_ptr<SqliteStatements> native = m_native.lock())
        native->put(m_positional, m_stmt);
    // Without its connection the statement is already finalized.
    m_stmt = nullptr;
    m_haveRow = false;
    m_done = true;
}

BulkStatement& BulkStatement::exec(QVariantList values)
{
    if (values.size() != m_parameters)
        throw DbError(QStringLiteral("매개변수 %1개에 값이 %2개 지정되었습니다.").arg(m_parameters).arg(values.size()));
    if (m_query) {
        m_query->bindPositions(std::move(values)).exec();
        return *this;
    }
    const std::shared_ptr<SqliteStatements> native = m_native.lock();
    if (!native)
        throw DbError(QStringLiteral("데이터베이스 연결이 닫혀 있습니다."));
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    } else {
        m_stmt = native->take(m_positional);
    }
    // An empty text is stored as NULL, as everywhere else.
    for (QVariant& v : values)
        if (v.metaType().id() == QMetaType::QString && static_cast<const QString*>(v.constData())->isEmpty())
            v = QVariant(QMetaType(QMetaType::QString));
    m_values = std::move(values);
    for (int i = 0; i < m_values.size(); ++i)
        bindValue(native->handle(), m_stmt, i + 1, m_values.at(i));
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const DbError e = sqliteError(native->handle(), rc);
        sqlite3_reset(m_stmt);
        throw e;
    }
    // The first row is already at hand; next() moves onto it.
    m_haveRow = rc == SQLITE_ROW;
    m_done = false;
    return *this;
}

sqlite3_stmt* BulkStatement::liveStatement() const
{
    return m_native.expired() ? nullptr : m_stmt;
}

bool BulkStatement::next()
{
    if (m_query)
        return m_query->next();
    if (!m_stmt || m_done)
        return false;
    if (m_native.expired())
        throw DbError(QStringLiteral("데이터베이스 연결이 닫혀 있습니다."));
    if (m_haveRow) {
        m_haveRow = false;
        return true;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_done = true;
    if (rc != SQLITE_DONE) {
        const std::shared_ptr<SqliteStatements> native = m_native.lock();
        const DbError e = sqliteError(native ? native->handle() : nullptr, rc);
        sqlite3_reset(m_stmt);
        throw e;
    }
    return false;
}

QString BulkStatement::text(int column) const
{
    if (m_query) {
        const QVariant v = m_query->value(column);
        return v.isNull() ? QString() : v.toString();
    }
    sqlite3_stmt* stmt = liveStatement();
    if (!stmt || sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return {};
    const void* data = sqlite3_column_text16(stmt, column);
    const int bytes = sqlite3_column_bytes16(stmt, column);
    return QString(static_cast<const QChar*>(data), bytes / int(sizeof(QChar)));
}

double BulkStatement::number(int column) const
{
    if (m_query) {
        const QVariant v = m_query->value(column);
        return v.isNull() ? 0.0 : v.toDouble();
    }
    sqlite3_stmt* stmt = liveStatement();
    return stmt ? sqlite3_column_double(stmt, column) : 0.0;
}

bool BulkStatement::isNull(int column) const
{
    if (m_query)
        return m_query->value(column).isNull();
    sqlite3_stmt* stmt = liveStatement();
    return !stmt || sqlite3_column_type(stmt, column) == SQLITE_NULL;
}

} // namespace db
