#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace db {

class Database;

// The statements of one connection that are prepared and not running, kept
// by their text, so that running the same text again skips preparing it:
// no parsing and planning on SQLite, no PREPARE and DEALLOCATE round trips
// on PostgreSQL. A Database owns one; Query takes a statement out while it
// uses it (so no two Query objects ever share one) and puts it back when it
// is done. Only data statements (SELECT, INSERT, UPDATE, DELETE, WITH,
// VALUES) are kept; a statement that changes the schema empties the cache.
// The least recently used texts go first once the cache is full.
class StatementCache {
public:
    explicit StatementCache(int capacity = 256, int perText = 4);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // Whether statements of this text are kept; whether it changes the schema.
    static bool isCacheable(const QString& sql);
    static bool changesSchema(const QString& sql);

    // The text's parameters in positional form, when the text is known.
    bool parsed(const QString& sql, QString* positional, QStringList* names);
    void remember(const QString& sql, const QString& positional, const QStringList& names);

    // A prepared statement of the text, taken out of the cache.
    std::optional<QSqlQuery> take(const QString& sql);
    // Gives back a statement prepared with the text, finished.
    void put(const QString& sql, QSqlQuery&& query);

    void clear();
    int texts() const { return int(m_entries.size()); }
    qint64 hits() const { return m_hits; }
    qint64 misses() const { return m_misses; }

private:
    struct Entry {
        QString positional;
        QStringList names;
        std::vector<QSqlQuery> idle;
        quint64 lastUse = 0;
    };
    Entry& touch(const QString& sql);
    void evict();

    int m_capacity;
    int m_perText;
    quint64 m_clock = 0;
    qint64 m_hits = 0;
    qint64 m_misses = 0;
    QHash<QString, Entry> m_entries;
};

// A statement with named parameters (":ITEM_CODE"). Every parameter that
// appears in the text must be bound before exec(); values are always bound,
// never pasted into the text. An empty text binds as NULL, as the suite has
// always treated it. Names are matched without regard to letter case, and so
// are result field names (PostgreSQL reports them in lower case).
//
// A data statement is prepared once per connection: exec() runs the same
// object again without preparing, and a new Query of a text that ran
// before takes the prepared statement from the connection's StatementCache
// (see above) and gives it back when it is destroyed. Results, errors and
// values behave exactly as when every exec() prepared afresh.
class Query {
public:
    Query(Database& db, const QString& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(const QString& name, const QVariant& value);
    // Binds every parameter of the statement from the map (missing ones stay unbound).
    Query& bindAll(const QVariantHash& values);
    // Binds every parameter occurrence by its place in the text: the n-th
    // gets values[n]. For generated statements with hundreds of parameters,
    // where naming each value would cost more than running the statement.
    // Replaces any binding by name; exec() throws unless the count matches.
    Query& bindPositions(QVariantList values);

    // Throws DbError on a driver failure or an unbound parameter.
    Query& exec();

    bool next();
    bool isActive() const { return m_query.isActive(); }
    int numRowsAffected() const { return m_query.numRowsAffected(); }

    QVariant value(const QString& field) const;
    QVariant value(int index) const { return m_query.value(index); }
    // NULL reads as an empty text and as 0.
    QString text(const QString& field) const;
    double number(const QString& field) const;
    bool isNull(const QString& field) const;

    QSqlRecord record() const { return m_query.record(); }
    // Result field names in upper case, in select-list order.
    QStringList fieldNames() const;

    // Parameter names of a statement in order of appearance (upper case,
    // without the colon, repeats kept).
    static QStringList parameterNames(const QString& sql);
    // The text with every placeholder turned into "?", and their names;
    // worked out once per text on a connection.
    static QString positionalText(Database& db, const QString& sql, QStringList* names);
    const QStringList& parameters() const { return m_names; }

    // The driver's statement. A statement handed out here is never kept for
    // reuse, since its holder may prepare something else in it.
    QSqlQuery& raw();

private:
    Database& m_db;
    QString m_sql;
    QString m_positional;
    QStringList m_names;
    QHash<QString, QVariant> m_values;
    QVariantList m_positions; // bindPositions(): used instead of m_values
    QSqlQuery m_query;
    // The connection's statement cache; gone once the connection closes, so
    // that a Query outliving it refuses to run instead of reaching into a
    // closed driver.
    std::weak_ptr<StatementCache> m_connection;
    bool m_cacheable = false;
    bool m_prepared = false; // m_query holds the statement, ready to run again
    // Result field positions by upper-case name, read once per execution.
    mutable QHash<QString, int> m_fields;
    mutable bool m_fieldsRead = false;
    bool m_rawOut = false; // raw() handed out: the statement may run anything
};

// Runs a statement once and returns the first column of the first row, or
// an invalid QVariant when there is no row.
QVariant scalar(Database& db, const QString& sql, const QVariantHash& params = {});

} // namespace db
