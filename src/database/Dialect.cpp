/*
 * Answers the engine-specific questions for Dialect: each method picks a SQLite or a PostgreSQL
 * text by isSQLite(), and callers paste the result into their own statements. The error methods
 * map a DbError's code, and for SQLite also its driver text, onto Failure; isUniqueViolation() and
 * isBusy() are thin tests over failureOf(), so a new code needs adding only there.
 */
#include "database/Dialect.h"
#include "database/DbError.h"

namespace db {

Engine engineForDatabaseName(const QString& name)
{
    // Examples: "data/resort.db" and "RESORT.DB" give SQLite, the second because the suffix test
    // ignores case; "resort" gives PostgreSQL, while any name with a slash is taken as a file.
    return (name.contains(QLatin1Char('/')) || name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        ? Engine::SQLite
        : Engine::PostgreSQL;
}

QString Dialect::nowExpr() const
{
    // Both engines yield the same zero-padded text shape, so values written by either compare and
    // sort correctly as plain strings.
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
    // Example: roundExpr("AMT", 2) gives "ROUND(CAST(AMT AS NUMERIC), 2)" on PostgreSQL; the cast
    // makes a floating column round as an exact decimal rather than as a binary value.
    return isSQLite() ? QStringLiteral("DECIMAL_ROUND(%1, %2)").arg(expr).arg(scale)
                      : QStringLiteral("ROUND(CAST(%1 AS NUMERIC), %2)").arg(expr).arg(scale);
}

QString Dialect::beginStatement() const
{
    // IMMEDIATE takes SQLite's write lock as the transaction opens, so a busy database fails at
    // BEGIN instead of at a later write.
    return isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QString Dialect::beginReadStatement() const
{
    return isSQLite() ? QStringLiteral("BEGIN DEFERRED")
                      : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

QString Dialect::notNumberExpr(const QString& expr) const
{
    // PostgreSQL's typed numeric columns cannot hold text, so the condition is constant false
    // there.
    return isSQLite() ? QStringLiteral("typeof(%1) NOT IN ('integer', 'real', 'null')").arg(expr)
                      : QStringLiteral("FALSE");
}

QString Dialect::refreshStatisticsStatement(const QString& table) const
{
    return isSQLite() ? QString() : QStringLiteral("ANALYZE ") + table;
}

QString Dialect::planEachRunStatement() const
{
    // The third argument true limits the setting to the current transaction.
    return isSQLite() ? QString()
                      : QStringLiteral("SELECT set_config('plan_cache_mode', 'force_custom_plan', true)");
}

bool Dialect::isUniqueViolation(const DbError& e) const
{
    return failureOf(e) == Failure::UniqueViolation;
}

bool Dialect::isBusy(const DbError& e) const
{
    // All three are failures a retry can clear; a constraint, privilege or connection failure
    // never counts as busy.
    const Failure f = failureOf(e);
    return f == Failure::LockTimeout || f == Failure::Deadlock || f == Failure::Serialization;
}

Failure Dialect::failureOf(const DbError& e) const
{
    const QString& code = e.code();
    if (isSQLite()) {
        // Result codes, possibly extended (SQLITE_BUSY_SNAPSHOT is 517):
        // the primary code is the low byte. SQLITE_BUSY is the busy timeout
        // run out; SQLITE_LOCKED a conflict inside this connection's cache.
        bool ok = false;
        // Example: code "517" gives 517 & 0xFF = 5, so it counts as busy; an empty or non-numeric
        // code leaves ok false, and only the text checks below can match.
        const int primary = code.toInt(&ok) & 0xFF;
        if ((ok && (primary == 5 || primary == 6)) || e.driverText().contains(QLatin1String("database is locked"))
            || e.driverText().contains(QLatin1String("database table is locked")))
            return Failure::LockTimeout;
        // SQLITE_CONSTRAINT_PRIMARYKEY (1555) and SQLITE_CONSTRAINT_UNIQUE
        // (2067); the driver may report only the primary code 19.
        if ((ok && (code.toInt() == 1555 || code.toInt() == 2067))
            || e.driverText().contains(QLatin1String("UNIQUE constraint failed")))
            return Failure::UniqueViolation;
        // SQLITE_TOOBIG, SQLITE_PERM and SQLITE_AUTH, SQLITE_READONLY,
        // SQLITE_CANTOPEN.
        if (ok && primary == 18)
            return Failure::ValueTooLong;
        if (ok && (primary == 3 || primary == 23))
            return Failure::NoPrivilege;
        if (ok && primary == 8)
            return Failure::ReadOnly;
        if (ok && primary == 14)
            return Failure::ConnectionFailed;
        // Reached by constraint failures other than UNIQUE: the two constraint codes are compared
        // unmasked, so another extended code whose low byte is also 19 is not a unique violation
        // unless its text says so.
        return Failure::Other;
    }
    // SQLSTATE: 55P03 lock_not_available (lock_timeout, NOWAIT), 40P01
    // deadlock_detected, 40001 serialization_failure, 22003
    // numeric_value_out_of_range.
    if (code == QLatin1String("55P03"))
        return Failure::LockTimeout;
    // Told apart from a lock timeout here, though isBusy() treats all three alike.
    if (code == QLatin1String("40P01"))
        return Failure::Deadlock;
    if (code == QLatin1String("40001"))
        return Failure::Serialization;
    if (code == QLatin1String("22003"))
        return Failure::NumericOverflow;
    if (code == QLatin1String("23505"))
        return Failure::UniqueViolation;
    // 22001 string_data_right_truncation, 42501 insufficient_privilege,
    // 25006 read_only_sql_transaction, class 08 connection exceptions.
    if (code == QLatin1String("22001"))
        return Failure::ValueTooLong;
    if (code == QLatin1String("42501"))
        return Failure::NoPrivilege;
    if (code == QLatin1String("25006"))
        return Failure::ReadOnly;
    // Example: 08006 and 08001 both start with "08" and map to ConnectionFailed.
    if (code.startsWith(QLatin1String("08")))
        return Failure::ConnectionFailed;
    return Failure::Other;
}

bool Dialect::isTooManyConnections(const DbError& e) const
{
    // Any single match is enough; 53300 is tested both as the code and inside the text, so it is
    // found wherever the error carries it.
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
