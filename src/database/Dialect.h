#pragma once

#include <QString>

namespace db {

class DbError;

enum class Engine { SQLite, PostgreSQL };

// What a driver error means for the user, as far as it can be told from
// the error's code.
enum class Failure {
    Other,
    LockTimeout,   // waited too long for a row or the file another connection holds
    Deadlock,      // two transactions waited for each other; this one was chosen to end
    Serialization, // a concurrent change made the transaction impossible to finish
    NumericOverflow, // a value does not fit its numeric column
    UniqueViolation, // a row with the same key (or unique columns) exists
    ValueTooLong,    // a text longer than its column
    NoPrivilege,     // the database user lacks a right the statement needs
    ReadOnly,        // the database cannot be written (a read-only file or session)
    ConnectionFailed, // no connection to the database could be made
};

// Everything that differs between the two engines, in one place. Statements
// elsewhere are written in the portable subset and ask this object for the
// few expressions that are not.
class Dialect {
public:
    explicit Dialect(Engine engine = Engine::SQLite) : m_engine(engine) {}

    Engine engine() const { return m_engine; }
    bool isSQLite() const { return m_engine == Engine::SQLite; }

    // Server clock as text: "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DD", "YYYYMM".
    QString nowExpr() const;
    QString todayExpr() const;
    QString monthExpr() const;

    // Suffix that locks the selected rows until the transaction ends
    // (empty on SQLite, whose write transactions lock the whole file).
    QString forUpdate() const;
    // Whether rows can be locked one by one (else a write transaction holds
    // the whole database, and there is nothing finer to take).
    bool hasRowLocks() const { return !isSQLite(); }

    // `expr` rounded half away from zero to `scale` decimals, exactly as
    // roundScale() rounds in the program (PostgreSQL rounds its exact
    // NUMERIC values; SQLite calls the connection's DECIMAL_ROUND).
    QString roundExpr(const QString& expr, int scale) const;

    // Statement that opens a write transaction.
    QString beginStatement() const;
    // Statement that opens a read-only transaction whose statements all see
    // one snapshot of the database (REPEATABLE READ on PostgreSQL; on SQLite
    // a deferred transaction reads one WAL snapshot and takes no write lock).
    QString beginReadStatement() const;

    // A condition true when the stored value of `expr` is not a number at
    // all (text in a numeric column, which only SQLite keeps); NaN and
    // infinity are numbers here and compare above every finite value.
    QString notNumberExpr(const QString& expr) const;

    // Statement that has the statements kept prepared planned for their
    // values on each run, until the transaction ends; empty where each run
    // is planned anyway. For work over tables that grow from empty within a
    // session (a generic plan made while a table was empty stays a scan).
    QString planEachRunStatement() const;

    // Statement that refreshes the planner's statistics of `table` (its
    // name as written in statements), counting the rows this transaction
    // wrote; empty where the planner does without. For a table a closing
    // has just filled and at once joins with: PostgreSQL would otherwise
    // plan with the figures of the table before.
    QString refreshStatisticsStatement(const QString& table) const;

    // Classification of driver errors.
    bool isUniqueViolation(const DbError& e) const;
    // Lock timeouts, deadlocks and serialization failures: the work may
    // succeed when tried again.
    bool isBusy(const DbError& e) const;
    Failure failureOf(const DbError& e) const;
    bool isTooManyConnections(const DbError& e) const;

private:
    Engine m_engine;
};

// Argument 1 of the client names a SQLite file when it contains "/" or ends
// in ".db"; anything else is a PostgreSQL service or database name.
Engine engineForDatabaseName(const QString& name);

} // namespace db
