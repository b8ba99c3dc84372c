#include "database/Dialect.h"
#include "database/DbError.h"

namespace db {

Engine engineForDatabaseName(const QString& name)
{
    return (name.contains(QLatin1Char('/')) || name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        ? Engine::SQLite
        : Engine::PostgreSQL;
}

QString Dialect::nowExpr() const
{
    return isSQLite() ? QStringLiteral("strftime('%Y-%m-%d %H:%M:%S','now','localtime')")
                      : QStringLiteral("to_char(LOCALTIMESTAMP,'YYYY-MM-DD HH24:MI:SS')");
}

QString Dialect::todayExpr() const
{
    return isSQLite() ? QStringLiteral("strftime('%Y-%m-%d','now','localtime')")
                      : QStringLiteral("to_char(LOCALTIMESTAMP,'YYYY-MM-DD')");
}

QString Dialect::monthExpr() const
{
    return isSQLite() ? QStringLiteral("strftime('%Y%m','now','localtime')")
                      : QStringLiteral("to_char(LOCALTIMESTAMP,'YYYYMM')");
}

QString Dialect::forUpdate() const
{
    return isSQLite() ? QString() : QStringLiteral(" FOR UPDATE");
}

QString Dialect::roundExpr(const QString& expr, int scale) const
{
    return isSQLite() ? QStringLiteral("DECIMAL_ROUND(%1, %2)").arg(expr).arg(scale)
                      : QStringLiteral("ROUND(CAST(%1 AS NUMERIC), %2)").arg(expr).arg(scale);
}

QString Dialect::beginStatement() const
{
    return isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QString Dialect::refreshStatisticsStatement(const QString& table) const
{
    return isSQLite() ? QString() : QStringLiteral("ANALYZE ") + table;
}

QString Dialect::planEachRunStatement() const
{
    return isSQLite() ? QString()
                      : QStringLiteral("SELECT set_config('plan_cache_mode', 'force_custom_plan', true)");
}

bool Dialect::isUniqueViolation(const DbError& e) const
{
    if (isSQLite())
        return e.driverText().contains(QLatin1String("UNIQUE constraint failed"))
            || e.code() == QLatin1String("2067") || e.code() == QLatin1String("1555");
    return e.code() == QLatin1String("23505");
}

bool Dialect::isBusy(const DbError& e) const
{
    if (isSQLite())
        return e.code() == QLatin1String("5") || e.code() == QLatin1String("6")
            || e.driverText().contains(QLatin1String("database is locked"));
    return e.code() == QLatin1String("40001") || e.code() == QLatin1String("40P01")
        || e.code() == QLatin1String("55P03");
}

bool Dialect::isTooManyConnections(const DbError& e) const
{
    const QString& t = e.driverText();
    // The session-limit errors of the server the suite grew up on, and
    // PostgreSQL's refusal for its connection limit (SQLSTATE 53300, which a
    // refused connection reports only in its text).
    return t.contains(QLatin1String("ORA-00018")) || t.contains(QLatin1String("ORA-00019"))
        || e.code() == QLatin1String("53300") || t.contains(QLatin1String("53300"))
        || t.contains(QLatin1String("too many clients already"))
        || t.contains(QLatin1String("remaining connection slots are reserved"))
        || t.contains(QLatin1String("too many connections for role"))
        || t.contains(QLatin1String("too many connections for database"));
}

} // namespace db
