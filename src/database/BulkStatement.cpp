/*
 * Runs one statement over many rows at once. On SQLite it uses a prepared statement borrowed from
 * a per-connection cache, SqliteStatements; on other databases it goes through Query. rowsTable
 * and rowsSource write the statement's row part: a VALUES list with one placeholder per cell on
 * SQLite, or an unnest over one array parameter per column elsewhere. The constructor maps each
 * placeholder to a row and column. arrange lays a block of rows and the extra values out in
 * placeholder order, and run binds and executes them. next, text, number and isNull then read the
 * result rows.
 */
#include "database/BulkStatement.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QLocale>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace db {

namespace {

// At most this many idle prepared copies of one text are kept, and put finalizes any copy beyond
// that.
constexpr size_t kKeptPerText = 2;
// Generated texts differ by their number of rows; a long session meets
// many of them. Past this many texts the idle statements are let go.
constexpr int kKeptTexts = 128;

DbError sqliteError(sqlite3* handle, int code)
{
    // With a handle, the connection's latest message and extended code are used; without one, only
    // the generic text of the code.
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
        // Booleans bind as the integers 0 and 1.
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
            // The size is given in bytes, two per UTF-16 unit. SQLITE_STATIC lets SQLite read the
            // buffer in place, without copying it.
            rc = sqlite3_bind_text16(stmt, index, s->utf16(), int(s->size() * sizeof(QChar)), SQLITE_STATIC);
            break;
        }
        default: {
            const QByteArray text = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because `text` is destroyed at the end
            // of this block.
            rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw sqliteError(handle, rc);
}

// Placeholders of a rows table: one per value on SQLite, one per column
// (an array) elsewhere.
QString rowPlaceholder(int row, int column)
{
    // For example, row 3 and column 1 give ":BULK_R3_C1".
    return QStringLiteral(":BULK_R%1_C%2").arg(row).arg(column);
}

QString columnPlaceholder(int column)
{
    return QStringLiteral(":BULK_C%1").arg(column);
}

// Row and column of a placeholder name as Query reports it ("BULK_R3_C1",
// "BULK_C1"); -1 for what is not part of a rows table.
std::pair<int, int> placeholderPlace(const QString& name)
{
    // Names arrive without the colon. "BULK_C1" gives (-1, 1) and "BULK_R3_C1" gives (3, 1). An
    // ordinary name, or a malformed one such as "BULK_Rx_C1", gives (-1, -1), and arrange fills it
    // from the extra values.
    if (!name.startsWith(QLatin1String("BULK_")))
        return {-1, -1};
    const QStringView rest = QStringView(name).mid(5);
    bool ok = false;
    if (rest.startsWith(QLatin1Char('C'))) {
        const int column = rest.mid(1).toInt(&ok);
        return ok ? std::pair{-1, column} : std::pair{-1, -1};
    }
    const qsizetype split = rest.indexOf(QLatin1String("_C"));
    if (!rest.startsWith(QLatin1Char('R')) || split < 0)
        return {-1, -1};
    const int row = rest.mid(1, split - 1).toInt(&ok);
    if (!ok)
        return {-1, -1};
    const int column = rest.mid(split + 2).toInt(&ok);
    return ok ? std::pair{row, column} : std::pair{-1, -1};
}

// For 2 rows, width 2 and an ordinal, this writes "(:BULK_R0_C0, :BULK_R0_C1, 0), (:BULK_R1_C0,
// :BULK_R1_C1, 1)".
QString valueTuples(int rows, int width, bool ordinal)
{
    QString out;
    out.reserve(rows * width * 16);
    for (int r = 0; r < rows; ++r) {
        if (r)
            out += QLatin1String(", ");
        out += QLatin1Char('(');
        for (int c = 0; c < width; ++c) {
            if (c)
                out += QLatin1String(", ");
            out += rowPlaceholder(r, c);
        }
        if (ordinal)
            out += QStringLiteral(", %1").arg(r);
        out += QLatin1Char(')');
    }
    return out;
}

QString unnestCall(const QList<BulkType>& types)
{
    QString out = QStringLiteral("unnest(");
    for (int c = 0; c < types.size(); ++c) {
        if (c)
            out += QLatin1String(", ");
        // Each column placeholder is cast to a NUMERIC or TEXT array, so one bound array text
        // carries the whole column.
        out += QStringLiteral("CAST(%1 AS %2)")
                   .arg(columnPlaceholder(c),
                        types.at(c) == BulkType::Number ? QLatin1String("NUMERIC[]") : QLatin1String("TEXT[]"));
    }
    return out + QLatin1Char(')');
}

QString columnNames(int width)
{
    QString out;
    for (int c = 1; c <= width; ++c) {
        if (c > 1)
            out += QLatin1String(", ");
        // The names column1, column2 and so on match the names SQLite gives the columns of a
        // VALUES list, so an outer statement can refer to them the same way on both databases.
        out += QStringLiteral("column%1").arg(c);
    }
    return out;
}

// A value as an element of an array literal: numbers written as the driver
// writes a bound number (the shortest text that reads back as the same
// double), so that the stored NUMERIC is the one a single bind would store.
void appendElement(QString& out, const QVariant& v)
{
    // A null or an empty text becomes an unquoted NULL element, which matches run binding an empty
    // text as NULL.
    if (v.isNull()
        || (v.metaType().id() == QMetaType::QString && static_cast<const QString*>(v.constData())->isEmpty())) {
        out += QLatin1String("NULL");
        return;
    }
    QString text;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isnan(d))
            text = QStringLiteral("NaN");
        else if (std::isinf(d))
            text = d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
        else
            text = QString::number(d, 'g', QLocale::FloatingPointShortest);
        break;
    }
    case QMetaType::QString:
        text = *static_cast<const QString*>(v.constData());
        break;
    default:
        text = v.toString();
        break;
    }
    // Each element is double-quoted, and only quotes and backslashes are escaped, so commas and
    // braces inside a text stay part of it: a"b is written as "a\"b".
    out += QLatin1Char('"');
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
}

} // namespace

// ---- SqliteStatements -----------------------------------------------------------------

SqliteStatements::~SqliteStatements()
{
    clear();
}

// An idle copy of the text is reused when there is one. Otherwise the text is prepared anew as a
// persistent statement. Either way the statement is recorded in m_out until put takes it back.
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
        // The error is read before finalize, so the handle's message is still the one from the
        // prepare.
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
    // Reset and clearing the bindings make a reused statement start with no pending row and none
    // of the earlier values.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // A text not yet kept, arriving once kKeptTexts texts are held, drops the idle statements of
    // every text, not just of the oldest one.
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

// Finalizes both the idle statements and those still lent out, which leaves the cache empty. The
// destructor relies on this.
void SqliteStatements::clear()
{
    dropIdle();
    for (sqlite3_stmt* stmt : std::as_const(m_out))
        sqlite3_finalize(stmt);
    m_out.clear();
}

// ---- BulkStatement -----------------------------------------------------------------

QString BulkStatement::rowsTable(const Database& db, int rows, const QList<BulkType>& types, const QString& alias,
                                 bool ordinal)
{
    // On SQLite this gives "(VALUES ...) AS alias". Elsewhere it gives "unnest(...) WITH
    // ORDINALITY AS alias(column1, ...)", where the ordinal adds one more column name.
    if (db.dialect().isSQLite())
        return QStringLiteral("(VALUES %1) AS %2").arg(valueTuples(rows, int(types.size()), ordinal), alias);
    return QStringLiteral("%1%2 AS %3(%4)")
        .arg(unnestCall(types), ordinal ? QStringLiteral(" WITH ORDINALITY") : QString(), alias,
             columnNames(int(types.size()) + (ordinal ? 1 : 0)));
}

QString BulkStatement::rowsSource(const Database& db, int rows, const QList<BulkType>& types)
{
    if (db.dialect().isSQLite())
        return QStringLiteral("VALUES ") + valueTuples(rows, int(types.size()), false);
    return QStringLiteral("SELECT * FROM %1 AS BULK_ROWS(%2)").arg(unnestCall(types), columnNames(int(types.size())));
}

int BulkStatement::rowsPerStatement(const Database& db, int preferred)
{
    // An array of a column costs one parameter however long it is; past
    // some thousands of rows a statement gains nothing more.
    return db.dialect().isSQLite() ? preferred : std::max(preferred, 5000);
}

BulkStatement::BulkStatement(Database& db, const QString& sql)
{
    QStringList names;
    if (const std::shared_ptr<SqliteStatements> native = db.sqliteStatements()) {
        // On SQLite the text is rewritten into positional form, and `names` receives its
        // placeholders in order. run later borrows a prepared copy of that text.
        m_positional = Query::positionalText(db, sql, &names);
        m_native = native;
    } else {
        m_query = std::make_unique<Query>(db, sql);
        names = m_query->parameters();
    }
    m_parameters = int(names.size());
    m_sources.reserve(names.size());
    // m_sources keeps one entry per parameter, in parameter order, so arrange can emit the values
    // positionally.
    for (const QString& name : std::as_const(names)) {
        const auto [row, column] = placeholderPlace(name);
        m_sources.push_back({row, column});
    }
}

BulkStatement::~BulkStatement()
{
    finishNative();
}

// Returns the statement to the cache. Setting m_done makes later next calls answer false.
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

QVariantList BulkStatement::arrange(const std::vector<QVariantList>& rows, size_t first, int count,
                                   QVariantList values) const
{
    // The block from `first` must lie inside `rows`. A count of 0 is allowed.
    if (count < 0 || first + size_t(count) > rows.size())
        throw DbError(QStringLiteral("행 범위가 올바르지 않습니다."));
    const auto cell = [&](int row, int column) -> const QVariant& {
        const QVariantList& r = rows[first + size_t(row)];
        if (column >= r.size())
            throw DbError(QStringLiteral("행의 값이 %1개뿐입니다.").arg(r.size()));
        return r.at(column);
    };
    QVariantList out;
    out.reserve(m_parameters);
    qsizetype next = 0;
    for (const Source& s : m_sources) {
        if (s.column < 0) {
            // The extra values are consumed in order by the parameters that are not part of the
            // rows table.
            if (next >= values.size())
                break; // counted below
            out << values.at(next++);
        } else if (s.row >= 0) {
            // A row placeholder beyond `count` is refused, so a last, shorter block needs a
            // statement built for its own row count.
            if (s.row >= count)
                throw DbError(QStringLiteral("행 %1개짜리 문장에 %2개 행이 지정되었습니다.").arg(s.row + 1).arg(count));
            out << cell(s.row, s.column);
        } else {
            // For three rows holding "a", an empty text and 3.5, this builds {"a",NULL,"3.5"}.
            QString array;
            array.reserve(count * 12);
            array += QLatin1Char('{');
            for (int r = 0; r < count; ++r) {
                if (r)
                    array += QLatin1Char(',');
                appendElement(array, cell(r, s.column));
            }
            array += QLatin1Char('}');
            out << array;
        }
    }
    const qsizetype others = std::count_if(m_sources.cbegin(), m_sources.cend(), [](const Source& s) { return s.column < 0; });
    // Having too few values stops the loop early, and having too many is only noticed here; both
    // cases end up in this check.
    if (values.size() != others)
        throw DbError(QStringLiteral("매개변수 %1개에 값이 %2개 지정되었습니다.").arg(others).arg(values.size()));
    return out;
}

BulkStatement& BulkStatement::exec(const std::vector<QVariantList>& rows, size_t first, int count, QVariantList values)
{
    return run(arrange(rows, first, count, std::move(values)));
}

BulkStatement& BulkStatement::exec(QVariantList values)
{
    return run(std::move(values));
}

BulkStatement& BulkStatement::run(QVariantList values)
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
        // The statement is kept between executions; reset discards the previous result before the
        // new bindings are made.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    } else {
        m_stmt = native->take(m_positional);
    }
    // An empty text is stored as NULL, as everywhere else.
    for (QVariant& v : values)
        if (v.metaType().id() == QMetaType::QString && static_cast<const QString*>(v.constData())->isEmpty())
            v = QVariant(QMetaType(QMetaType::QString));
    // The values are kept because SQLITE_STATIC text bindings point into them until the next
    // execution.
    m_values = std::move(values);
    for (int i = 0; i < m_values.size(); ++i)
        bindValue(native->handle(), m_stmt, i + 1, m_values.at(i));
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const DbError e = sqliteError(native->handle(), rc);
        // The reset leaves the statement reusable for the next exec after a failed step.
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
    // Readers answer empty, 0 or null once the connection's cache is gone.
    return m_native.expired() ? nullptr : m_stmt;
}

bool BulkStatement::next()
{
    if (m_query)
        return m_query->next();
    // Before the first exec, or after the last row, the answer is false.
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
    // m_done is set before an error is thrown, so later calls answer false instead of stepping
    // again.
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
    // sqlite3_column_text16 is called before sqlite3_column_bytes16, so the byte count is that of
    // the UTF-16 form. Halving it gives the number of units.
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
    // A NULL column reads as 0.0 from SQLite, the same as having no live statement.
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
