/*
 * Rewrites named placeholders into positional ones and runs statements through the Qt driver,
 * reusing prepared statements per connection. A Query gets its positional text and names from
 * positionalText(), which caches the parse in the connection's StatementCache; exec() checks the
 * bindings, takes an idle prepared statement from the cache or prepares one, binds by position and
 * runs it; the destructor finishes it and returns it with put(). The cache keys all by exact text
 * and drops its least recently used quarter when full.
 */
#include "database/Query.h"
#include "database/Database.h"
#include "database/DbError.h"

#include <QSqlError>

#include <algorithm>

namespace db {

namespace {

// A colon followed by a digit, blank or sign is not a placeholder, so ":1" or "a : b" is copied
// unchanged.
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Turns ":NAME" placeholders into "?" and collects the names in order.
// Quoted text, quoted identifiers, comments and "::" casts are left alone.
QString toPositional(const QString& sql, QStringList* names)
{
    QString out;
    out.reserve(sql.size());
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        // A doubled quote inside quotes is an escaped quote, so 'it''s :X' is copied whole and :X
        // stays text; an unterminated quote runs to the end, and qMin keeps the copied span inside
        // the string.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int start = i;
            ++i;
            while (i < n) {
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c) { i += 2; continue; }
                    break;
                }
                ++i;
            }
            out += QStringView(sql).mid(start, qMin(i, n - 1) - start + 1);
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            const int stop = end < 0 ? n : end;
            // The comment is copied up to, not including, its newline; setting i to stop - 1 lets
            // the loop's ++i land on the newline, which is then copied as an ordinary character.
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c == QLatin1Char(':')) {
            // A cast such as x::text must not make "text" a parameter.
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
                out += QLatin1String("::");
                ++i;
                continue;
            }
            if (i + 1 < n && isNameStart(sql.at(i + 1))) {
                int j = i + 1;
                while (j < n && isNameChar(sql.at(j)))
                    ++j;
                // Each occurrence adds its own name, so "X = :a OR Y = :A" yields names A, A and
                // two question marks that exec() binds to the same value.
                names->append(sql.mid(i + 1, j - i - 1).toUpper());
                out += QLatin1Char('?');
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString normalName(const QString& name)
{
    // Makes bind("item", v) and bind(":ITEM", v) set the same key, the upper-case form that
    // toPositional() records.
    return (name.startsWith(QLatin1Char(':')) ? name.mid(1) : name).toUpper();
}

// The statement's first word in upper case, after blanks and comments.
QString firstWord(const QString& sql)
{
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        if (sql.at(i).isSpace()) {
            ++i;
        } else if (sql.at(i) == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (sql.at(i) == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    // Only letters count: "  -- note\nselect 1" gives SELECT, while a text whose block comment
    // never closes gives an empty word, which neither list below contains.
    int j = i;
    while (j < n && sql.at(j).isLetter())
        ++j;
    return sql.mid(i, j - i).toUpper();
}

} // namespace

// ---- StatementCache -----------------------------------------------------------------

StatementCache::StatementCache(int capacity, int perText)
    : m_capacity(std::max(1, capacity)), m_perText(std::max(1, perText))
{
}

StatementCache::~StatementCache() = default;

bool StatementCache::isCacheable(const QString& sql)
{
    static const QStringList data = {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                     QStringLiteral("DELETE"), QStringLiteral("WITH"),   QStringLiteral("VALUES")};
    return data.contains(firstWord(sql));
}

bool StatementCache::changesSchema(const QString& sql)
{
    static const QStringList ddl = {QStringLiteral("CREATE"), QStringLiteral("ALTER"), QStringLiteral("DROP"),
                                    QStringLiteral("TRUNCATE"), QStringLiteral("VACUUM")};
    return ddl.contains(firstWord(sql));
}

StatementCache::Entry& StatementCache::touch(const QString& sql)
{
    auto it = m_entries.find(sql);
    if (it == m_entries.end()) {
        // Eviction happens before the insert, so the new text is never among those removed.
        if (m_entries.size() >= m_capacity)
            evict();
        it = m_entries.insert(sql, Entry{});
    }
    it->lastUse = ++m_clock;
    return *it;
}

void StatementCache::evict()
{
    // The least recently used quarter goes at once, so that a full cache
    // does not look for its oldest text at every new one.
    std::vector<quint64> uses;
    uses.reserve(size_t(m_entries.size()));
    for (const Entry& e : std::as_const(m_entries))
        uses.push_back(e.lastUse);
    // Example: with 256 texts cut is 63, nth_element puts the 64th smallest use at index 63, and
    // since every lastUse is a distinct clock value removeIf drops exactly 64 entries, with their
    // idle statements; with fewer than 8 texts cut is 0 and only the oldest goes.
    const size_t cut = std::max<size_t>(1, uses.size() / 4) - 1;
    std::nth_element(uses.begin(), uses.begin() + ptrdiff_t(cut), uses.end());
    const quint64 limit = uses[cut];
    m_entries.removeIf([limit](const auto& it) { return it.value().lastUse <= limit; });
}

bool StatementCache::parsed(const QString& sql, QString* positional, QStringList* names)
{
    const auto it = m_entries.find(sql);
    if (it == m_entries.end())
        return false;
    it->lastUse = ++m_clock;
    *positional = it->positional;
    *names = it->names;
    return true;
}

void StatementCache::remember(const QString& sql, const QString& positional, const QStringList& names)
{
    Entry& e = touch(sql);
    e.positional = positional;
    e.names = names;
}

std::optional<QSqlQuery> StatementCache::take(const QString& sql)
{
    const auto it = m_entries.find(sql);
    // A text known only from parsing, or whose statements are all out with other Query objects,
    // also counts as a miss.
    if (it == m_entries.end() || it->idle.empty()) {
        ++m_misses;
        return std::nullopt;
    }
    ++m_hits;
    it->lastUse = ++m_clock;
    QSqlQuery q = std::move(it->idle.back());
    it->idle.pop_back();
    return q;
}

void StatementCache::put(const QString& sql, QSqlQuery&& query)
{
    // With the default perText of 4, a fifth idle statement of one text is simply destroyed here.
    const auto it = m_entries.find(sql);
    // A text evicted while its statement was out is not kept again.
    if (it == m_entries.end() || int(it->idle.size()) >= m_perText)
        return;
    it->lastUse = ++m_clock;
    it->idle.push_back(std::move(query));
}

void StatementCache::clear()
{
    // Statements held by Query objects at this moment are not touched; when they come back their
    // text has no entry, so put() drops them.
    m_entries.clear();
}

// ---- Query --------------------------------------------------------------------------------

Query::Query(Database& db, const QString& sql)
    : m_db(db), m_sql(sql), m_query(db.handle())
{
    const std::shared_ptr<StatementCache> cache = db.statementCache();
    m_connection = cache;
    // Without a cache nothing is reused and the weak pointer stays empty, so expired() is true and
    // exec() and next() throw.
    m_cacheable = cache && StatementCache::isCacheable(sql);
    m_positional = positionalText(db, sql, &m_names);
    m_query.setForwardOnly(true);
}

Query::~Query()
{
    // A statement never prepared, failed in its last exec(), or handed out by raw() is left to
    // m_query's own destructor.
    if (!m_prepared || !m_cacheable)
        return;
    if (const std::shared_ptr<StatementCache> cache = m_connection.lock()) {
        // finish() releases the current result, so the statement is idle and can be run again at
        // once by its next holder.
        m_query.finish();
        cache->put(m_sql, std::move(m_query));
    }
}

QSqlQuery& Query::raw()
{
    m_cacheable = false;
    m_rawOut = true;
    return m_query;
}

QString Query::positionalText(Database& db, const QString& sql, QStringList* names)
{
    const std::shared_ptr<StatementCache> cache = db.statementCache();
    if (!cache || !StatementCache::isCacheable(sql))
        return toPositional(sql, names);
    QString positional;
    if (!cache->parsed(sql, &positional, names)) {
        positional = toPositional(sql, names);
        cache->remember(sql, positional, *names);
    }
    return positional;
}

QStringList Query::parameterNames(const QString& sql)
{
    QStringList names;
    toPositional(sql, &names);
    return names;
}

namespace {

// An empty text is stored as NULL.
QVariant boundValue(const QVariant& value)
{
    // Turned into a null QVariant of type QString, so the driver binds NULL; a text of blanks is
    // not empty and is bound as it is.
    if (value.metaType().id() == QMetaType::QString && value.toString().isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    return value;
}

} // namespace

Query& Query::bind(const QString& name, const QVariant& value)
{
    // Binding by name drops any earlier bindPositions() list, since exec() binds by position
    // whenever that list is non-empty.
    m_positions.clear();
    m_values.insert(normalName(name), boundValue(value));
    return *this;
}

Query& Query::bindPositions(QVariantList values)
{
    for (QVariant& v : values)
        v = boundValue(v);
    m_positions = std::move(values);
    return *this;
}

Query& Query::bindAll(const QVariantHash& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        bind(it.key(), it.value());
    return *this;
}

Query& Query::exec()
{
    if (m_connection.expired())
        throw DbError(QStringLiteral("데이터베이스 연결이 닫혀 있습니다."));
    const bool byPosition = !m_positions.isEmpty();
    // Counts are per occurrence: ":A, :B, :A" needs three values.
    if (byPosition && m_positions.size() != m_names.size())
        throw DbError(QStringLiteral("매개변수 %1개에 값이 %2개 지정되었습니다.").arg(m_names.size()).arg(m_positions.size()));
    // Every name must be bound; bindAll() with a map lacking one fails here, before the driver is
    // asked.
    if (!byPosition)
        for (const QString& name : std::as_const(m_names))
            if (!m_values.contains(name))
                throw DbError(QStringLiteral("값이 지정되지 않은 매개변수가 있습니다: :%1").arg(name));
    if (!m_prepared) {
        std::optional<QSqlQuery> kept;
        if (m_cacheable)
            if (const std::shared_ptr<StatementCache> cache = m_connection.lock())
                kept = cache->take(m_sql);
        // A kept statement replaces the one made in the constructor; otherwise that one is
        // prepared with the positional text.
        if (kept) {
            m_query = std::move(*kept);
        } else if (!m_query.prepare(m_positional)) {
            throw DbError::fromDriver(m_query.lastError());
        }
        m_prepared = true;
    }
    // Bound by index, so a repeated name is bound at each of its places.
    for (int i = 0; i < m_names.size(); ++i)
        m_query.bindValue(i, byPosition ? m_positions.at(i) : m_values.value(m_names.at(i)));
    // A new result may have other columns, so value() rebuilds its name map on first use.
    m_fieldsRead = false;
    if (!m_query.exec()) {
        // A statement that failed is prepared afresh before it runs again,
        // and never kept.
        m_prepared = false;
        throw DbError::fromDriver(m_query.lastError());
    }
    // Schema texts are never cacheable, so this runs after statements such as CREATE or DROP and
    // empties the cache, whose statements were prepared against the old schema.
    if (!m_cacheable && StatementCache::changesSchema(m_sql))
        if (const std::shared_ptr<StatementCache> cache = m_db.statementCache())
            cache->clear();
    return *this;
}

bool Query::next()
{
    if (m_connection.expired())
        throw DbError(QStringLiteral("데이터베이스 연결이 닫혀 있습니다."));
    return m_query.next();
}

QVariant Query::value(const QString& field) const
{
    // After raw() the statement may have been prepared again with other text, so the map is
    // rebuilt on every call.
    if (m_rawOut)
        m_fieldsRead = false;
    if (!m_fieldsRead) {
        m_fields.clear();
        const QSqlRecord r = m_query.record();
        // Built from the last field down, so when two fields share a name the first one's index is
        // kept.
        for (int i = r.count() - 1; i >= 0; --i)
            m_fields.insert(r.fieldName(i).toUpper(), i);
        m_fieldsRead = true;
    }
    // The record's own search for what is not a plain field name
    // ("TABLE.FIELD"); it matches without regard to case as well.
    // Callers mostly name fields in upper case already: look that up
    // before making an upper-case copy.
    auto known = m_fields.constFind(field);
    if (known == m_fields.constEnd())
        known = m_fields.constFind(field.toUpper());
    const int i = known != m_fields.constEnd() ? *known : m_query.record().indexOf(field);
    if (i < 0)
        throw DbError(QStringLiteral("결과에 없는 필드입니다: %1").arg(field));
    return m_query.value(i);
}

QString Query::text(const QString& field) const
{
    const QVariant v = value(field);
    // NULL reads as an empty string, the same as an empty text, since empty texts are bound as
    // NULL.
    return v.isNull() ? QString() : v.toString();
}

double Query::number(const QString& field) const
{
    const QVariant v = value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

bool Query::isNull(const QString& field) const
{
    return value(field).isNull();
}

QStringList Query::fieldNames() const
{
    QStringList names;
    const QSqlRecord r = m_query.record();
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i).toUpper();
    return names;
}

QVariant scalar(Database& db, const QString& sql, const QVariantHash& params)
{
    Query q(db, sql);
    q.bindAll(params);
    q.exec();
    // Only the first row is read; the Query is destroyed on return, and a kept text's statement
    // then goes back to the cache.
    return q.next() ? q.value(0) : QVariant();
}

} // namespace db
