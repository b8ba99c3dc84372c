#include "database/Query.h"
#include "database/Database.h"
#include "database/DbError.h"

#include <QSqlError>

namespace db {

namespace {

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
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c == QLatin1Char(':')) {
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
                out += QLatin1String("::");
                ++i;
                continue;
            }
            if (i + 1 < n && isNameStart(sql.at(i + 1))) {
                int j = i + 1;
                while (j < n && isNameChar(sql.at(j)))
                    ++j;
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
    return (name.startsWith(QLatin1Char(':')) ? name.mid(1) : name).toUpper();
}

} // namespace

Query::Query(Database& db, const QString& sql)
    : m_db(db), m_sql(sql), m_query(db.handle())
{
    m_positional = toPositional(sql, &m_names);
    m_query.setForwardOnly(true);
}

QStringList Query::parameterNames(const QString& sql)
{
    QStringList names;
    toPositional(sql, &names);
    return names;
}

Query& Query::bind(const QString& name, const QVariant& value)
{
    QVariant v = value;
    if (v.metaType().id() == QMetaType::QString && v.toString().isEmpty())
        v = QVariant(QMetaType(QMetaType::QString));
    m_values.insert(normalName(name), v);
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
    for (const QString& name : std::as_const(m_names))
        if (!m_values.contains(name))
            throw DbError(QStringLiteral("값이 지정되지 않은 매개변수가 있습니다: :%1").arg(name));
    if (!m_query.prepare(m_positional)) {
        const QSqlError e = m_query.lastError();
        throw DbError(e.text().trimmed(), e.nativeErrorCode());
    }
    for (const QString& name : std::as_const(m_names))
        m_query.addBindValue(m_values.value(name));
    if (!m_query.exec()) {
        const QSqlError e = m_query.lastError();
        throw DbError(e.text().trimmed(), e.nativeErrorCode());
    }
    return *this;
}

bool Query::next()
{
    return m_query.next();
}

QVariant Query::value(const QString& field) const
{
    const int i = m_query.record().indexOf(field);
    if (i < 0)
        throw DbError(QStringLiteral("결과에 없는 필드입니다: %1").arg(field));
    return m_query.value(i);
}

QString Query::text(const QString& field) const
{
    const QVariant v = value(field);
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
    return q.next() ? q.value(0) : QVariant();
}

} // namespace db
