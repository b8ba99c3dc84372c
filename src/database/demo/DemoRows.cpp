/*
 * Provides the demo loaders' insert helper and a name-initials helper. writtenColumns checks a
 * column list against the table description and adds the audit columns. Rows prepares one
 * named-parameter INSERT from that list, then binds each added row plus the shared audit values
 * and executes it.
 */
#include "database/demo/Demo.h"
#include "database/DbError.h"
#include "database/tables/Table.h"

#include <stdexcept>

namespace db::demo {

// Throws DbError for an unknown table, a column the description lacks, an audit column given
// explicitly, or a duplicate column. The three audit columns are appended last, and only when the
// table has them.
QStringList writtenColumns(const QString& table, const QStringList& columns)
{
    const Table* t = nullptr;
    try {
        t = &db::table(table);
    } catch (const std::out_of_range&) {
        throw DbError(QStringLiteral("데모 데이터: 표 설명이 없는 테이블입니다: %1").arg(table));
    }
    static const QStringList audit = {QStringLiteral("U_EMP_NO"), QStringLiteral("U_DATE"), QStringLiteral("U_IP")};
    for (const QString& c : columns) {
        if (!t->column(c) || audit.contains(c, Qt::CaseInsensitive) || columns.count(c) > 1)
            throw DbError(QStringLiteral("데모 데이터: %1 에 쓸 수 없는 열입니다: %2").arg(table, c));
    }
    return t->hasAudit() ? columns + audit : columns;
}

namespace {

QString insertSql(const QString& table, const QStringList& columns)
{
    QStringList params;
    for (const QString& c : columns)
        params << QLatin1Char(':') + c;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

} // namespace

// m_audit is true exactly when writtenColumns appended the audit columns, since that is the only
// way the written list grows.
Rows::Rows(Database& db, const Audit& audit, const QString& table, const QStringList& columns)
    : m_columns(columns), m_audit(writtenColumns(table, columns).size() > columns.size()), m_values(audit),
      m_query(db, insertSql(table, writtenColumns(table, columns)))
{
}

// Binds by column name, adds the stored audit values when m_audit is set, and executes at once;
// returning *this lets calls chain.
Rows& Rows::add(const QVariantList& values)
{
    if (values.size() != m_columns.size())
        throw DbError(QStringLiteral("데모 데이터의 값 개수가 열 개수와 다릅니다: %1").arg(m_columns.join(QLatin1Char(','))));
    for (int i = 0; i < m_columns.size(); ++i)
        m_query.bind(m_columns.at(i), values.at(i));
    if (m_audit) {
        m_query.bind(QStringLiteral("U_EMP_NO"), m_values.empNo);
        m_query.bind(QStringLiteral("U_DATE"), m_values.date);
        m_query.bind(QStringLiteral("U_IP"), m_values.ip);
    }
    m_query.exec();
    ++m_count;
    return *this;
}

// Maps each precomposed Hangul syllable to its leading consonant: the block holds 588 syllables
// per initial, so (u − 0xAC00) / 588 indexes the 19 initials, e.g. U+AC00 gives index 0. Other
// letters and digits are upper-cased, and every other character is dropped.
QString initialConsonants(const QString& name, int maxLength)
{
    static const QString initials = QStringLiteral("ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ");
    QString out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0xAC00 && u <= 0xD7A3)
            out += initials.at((u - 0xAC00) / 588);
        else if (c.isLetterOrNumber())
            out += c.toUpper();
        if (out.size() >= maxLength)
            break;
    }
    return out;
}

} // namespace db::demo
