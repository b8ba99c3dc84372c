#include "database/demo/Demo.h"
#include "database/DbError.h"

namespace db::demo {

namespace {

QString insertSql(const QString& table, QStringList columns, bool withAudit)
{
    if (withAudit)
        columns << QStringLiteral("U_EMP_NO") << QStringLiteral("U_DATE") << QStringLiteral("U_IP");
    QStringList params;
    for (const QString& c : std::as_const(columns))
        params << QLatin1Char(':') + c;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

} // namespace

Rows::Rows(Database& db, const Audit& audit, const QString& table, const QStringList& columns, bool withAudit)
    : m_columns(columns), m_audit(withAudit), m_values(audit), m_query(db, insertSql(table, columns, withAudit))
{
}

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
