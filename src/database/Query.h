#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

class Database;

// A statement with named parameters (":ITEM_CODE"). Every parameter that
// appears in the text must be bound before exec(); values are always bound,
// never pasted into the text. An empty text binds as NULL, as the suite has
// always treated it. Names are matched without regard to letter case, and so
// are result field names (PostgreSQL reports them in lower case).
class Query {
public:
    Query(Database& db, const QString& sql);

    Query& bind(const QString& name, const QVariant& value);
    // Binds every parameter of the statement from the map (missing ones stay unbound).
    Query& bindAll(const QVariantHash& values);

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
    const QStringList& parameters() const { return m_names; }

    QSqlQuery& raw() { return m_query; }

private:
    Database& m_db;
    QString m_sql;
    QString m_positional;
    QStringList m_names;
    QHash<QString, QVariant> m_values;
    QSqlQuery m_query;
};

// Runs a statement once and returns the first column of the first row, or
// an invalid QVariant when there is no row.
QVariant scalar(Database& db, const QString& sql, const QVariantHash& params = {});

} // namespace db
