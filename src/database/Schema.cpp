/*
 * Keeps the database schema at the version this build knows, and reads back the engine's catalog
 * of tables and columns on both SQLite and PostgreSQL. steps() lists the upgrade scripts by
 * version. upgrade() first makes sure the database is empty or already has SCHEMA_VERSION, and
 * creates that table if needed. It then runs each newer step's scripts, split by
 * splitStatements(), and records the step in the same transaction. installedVersion(),
 * requireKnownVersion() and isEmptyOrOurs() only read, through the catalog probes
 * versionTableExists() and databaseIsEmpty(), while catalogColumns() maps each engine's column
 * description onto one CatalogColumn form.
 */
#include "database/Schema.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QFile>
#include <QRegularExpression>

namespace db::schema {

namespace {

// One upgrade step: after its scripts have run, `version` is written into SCHEMA_VERSION, so the
// highest row there is the last step applied.
struct Step {
    // Must grow from step to step: upgrade() skips every step at or below the installed version,
    // and currentVersion() takes the last entry's.
    int version;
    QStringList scripts; // resource paths, run in this order
};

// Ordered upgrade steps. A released step never changes; a change to the
// schema is a new step at the end.
const QList<Step>& steps()
{
    // Built once on first use; with these entries currentVersion() is 7.
    static const QList<Step> all = {
        {1,
         {QStringLiteral(":/schema/001_reference.sql"),
          QStringLiteral(":/schema/001_master.sql"),
          QStringLiteral(":/schema/001_documents.sql"),
          QStringLiteral(":/schema/001_inventory.sql"),
          QStringLiteral(":/schema/001_operations.sql"),
          QStringLiteral(":/schema/001_engine.sql")}},
        {2, {QStringLiteral(":/schema/002_engine.sql")}},
        {3, {QStringLiteral(":/schema/003_engine.sql")}},
        {4, {QStringLiteral(":/schema/004_closings.sql")}},
        {5, {QStringLiteral(":/schema/005_sound_days.sql")}},
        {6, {QStringLiteral(":/schema/006_day_cost_index.sql")}},
        {7, {QStringLiteral(":/schema/007_order_archive.sql")}},
    };
    return all;
}

// Text mode turns "\r\n" into "\n" on reading, so splitStatements() treats a script saved with
// either line ending the same way. A resource that cannot be opened is a DbError naming the path,
// thrown before the step's transaction is committed.
QString readScript(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(QStringLiteral("스키마 스크립트를 읽을 수 없습니다: %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

// On PostgreSQL read from the catalog, which shows every table, not from
// information_schema, which shows only those the user has rights on: a
// user without them is told so when the version is read, instead of being
// told that this is not a purchasing database.
bool versionTableExists(Database& db)
{
    // The name is compared in upper case, so the table counts whether it was created as
    // SCHEMA_VERSION or schema_version. On PostgreSQL only the current schema is searched, and
    // only relkind r (ordinary) and p (partitioned) tables.
    const QString sql = db.dialect().isSQLite()
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND UPPER(name) = 'SCHEMA_VERSION'")
        : QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_class c "
                         "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                         "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') "
                         "AND UPPER(c.relname) = 'SCHEMA_VERSION'");
    return scalar(db, sql).toInt() > 0;
}

// A schema with the version table that the user may not use (and which
// PostgreSQL therefore leaves out of the search path), or empty.
QString unusableVersionSchema(Database& db)
{
    if (db.dialect().isSQLite())
        return {};
    // MIN picks one name when several schemas qualify; with none the aggregate is NULL and reads
    // as an empty string, which notOurs() takes as no such schema.
    return scalar(db, QStringLiteral("SELECT MIN(n.nspname) FROM pg_catalog.pg_class c "
                                     "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                     "WHERE c.relkind IN ('r', 'p') AND UPPER(c.relname) = 'SCHEMA_VERSION' "
                                     "AND NOT has_schema_privilege(n.oid, 'USAGE')"))
        .toString();
}

// No table or view of anyone's: on PostgreSQL in any schema but the
// server's own (so that another application's tables in a schema of their
// own count too), leaving out what an installed extension brings.
bool databaseIsEmpty(Database& db)
{
    // relkind r, v, m, p and f cover tables, views, materialized views, partitioned and foreign
    // tables. The pg_depend test drops relations tied to an extension (deptype 'e'), so a database
    // holding only extension objects still counts as empty.
    const QString sql = db.dialect().isSQLite()
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table', 'view')")
        : QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_class c "
                         "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                         "WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f') "
                         "AND n.nspname <> 'information_schema' AND LEFT(n.nspname, 3) <> 'pg_' "
                         "AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d "
                         "WHERE d.classid = CAST('pg_catalog.pg_class' AS regclass) AND d.objid = c.oid AND d.deptype = 'e')");
    return scalar(db, sql).toInt() == 0;
}

// Not a purchasing database, or one in a schema the user may not use.
DbError notOurs(Database& db)
{
    // A version table in a schema without USAGE rights explains the missing table better than a
    // plain refusal, so it is checked first and carries SQLSTATE 42501, PostgreSQL's
    // insufficient-privilege code, which upgrade() uses to tell the two cases apart.
    const QString hidden = unusableVersionSchema(db);
    if (!hidden.isEmpty())
        return DbError(QStringLiteral("스키마 %1 을(를) 사용할 권한(USAGE)이 없습니다.").arg(hidden),
                       QStringLiteral("42501"));
    return DbError(QStringLiteral("구매 자재 데이터베이스가 아닙니다(스키마 버전 정보가 없습니다)."));
}

} // namespace

int currentVersion()
{
    return steps().last().version;
}

bool isEmptyOrOurs(Database& db)
{
    // Short-circuits: a database with the version table is accepted without counting its other
    // objects.
    return versionTableExists(db) || databaseIsEmpty(db);
}

int installedVersion(Database& db)
{
    if (!versionTableExists(db))
        return 0;
    // COALESCE turns an empty version table into 0, the same answer as no table at all.
    return scalar(db, QStringLiteral("SELECT COALESCE(MAX(VERSION), 0) FROM SCHEMA_VERSION")).toInt();
}

void requireKnownVersion(Database& db)
{
    // Three refusals in turn: no version table (a new empty database or another one), a version
    // outside 1..currentVersion(), or one below it. With currentVersion() 7, an empty table's 0
    // and 9 are unknown, 5 is too old, and only 7 passes.
    if (!versionTableExists(db)) {
        if (databaseIsEmpty(db))
            throw DbError(QStringLiteral("구매 자재 데이터베이스가 아직 만들어지지 않았습니다. "
                                         "purchasing-db init 으로 먼저 만드십시오."));
        throw notOurs(db);
    }
    const int v = installedVersion(db);
    if (v < 1 || v > currentVersion())
        throw DbError(QStringLiteral("알 수 없는 데이터베이스 스키마 버전입니다: %1 (이 프로그램은 %2 까지 압니다).")
                          .arg(v)
                          .arg(currentVersion()));
    if (v < currentVersion())
        throw DbError(QStringLiteral("데이터베이스 스키마 버전 %1 이(가) 오래되었습니다. "
                                     "purchasing-db init 으로 %2 버전으로 올리십시오.")
                          .arg(v)
                          .arg(currentVersion()));
}

QStringList splitStatements(const QString& script)
{
    QStringList out;
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        // Comment lines are dropped only before a statement starts; one inside a statement stays
        // in its text.
        if (trimmed.startsWith(QLatin1String("--")) && current.trimmed().isEmpty())
            continue;
        current += line + QLatin1Char('\n');
        // Only a semicolon at the end of a line ends a statement, and it is chopped off. For "--
        // note\nCREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1)" the first line is skipped,
        // "CREATE TABLE A (X INTEGER)" is cut at its semicolon, and the last line, left without
        // one, is added by the check after the loop.
        if (trimmed.endsWith(QLatin1Char(';'))) {
            QString stmt = current.trimmed();
            stmt.chop(1);
            // A line holding only ";" gives an empty statement, which is not passed on.
            if (!stmt.trimmed().isEmpty())
                out << stmt;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

QList<int> upgrade(Database& db)
{
    QList<int> applied;
    // Other objects without a version table are refused before anything is written. The table is
    // created in its own committed transaction, so it exists even if the first step then fails.
    if (!versionTableExists(db)) {
        // Only an empty database becomes ours: tables of another
        // application are never mixed with this schema.
        if (!databaseIsEmpty(db)) {
            const DbError e = notOurs(db);
            // The permission case from notOurs() carries code 42501 and is thrown as it is; the
            // other case has its text extended with why nothing can be created here.
            if (!e.code().isEmpty())
                throw e;
            throw DbError(e.driverText()
                          + QStringLiteral(" 다른 프로그램의 자료가 있는 데이터베이스에는 만들 수 없습니다. "
                                           "빈 데이터베이스를 지정하십시오."));
        }
        TransactionGuard tx(db);
        db.exec(QStringLiteral("CREATE TABLE SCHEMA_VERSION (VERSION INTEGER NOT NULL PRIMARY KEY, "
                               "APPLIED_AT VARCHAR(19) NOT NULL)"));
        tx.commit();
    }
    // Read again after the creation above, so a new database starts from 0 and runs every step
    // from 1.
    int have = installedVersion(db);
    if (have > currentVersion())
        throw DbError(QStringLiteral("이 프로그램보다 새로운 스키마 버전입니다: %1").arg(have));
    for (const Step& step : steps()) {
        if (step.version <= have)
            continue;
        // One transaction per step: the step's scripts and its version row are committed together,
        // and steps already committed stay in place when a later one fails, so the next run
        // resumes at the failed step.
        TransactionGuard tx(db);
        for (const QString& script : step.scripts) {
            for (const QString& stmt : splitStatements(readScript(script))) {
                try {
                    db.exec(stmt);
                } catch (const DbError& e) {
                    // The driver's message is wrapped with the script path and the failing
                    // statement, keeping the driver's code.
                    throw DbError(QStringLiteral("%1: %2\n%3").arg(script, e.driverText(), stmt), e.code());
                }
            }
        }
        // APPLIED_AT is filled by the dialect's own time expression inside the statement, not by a
        // bound value.
        Query q(db, QStringLiteral("INSERT INTO SCHEMA_VERSION (VERSION, APPLIED_AT) VALUES (:VERSION, ")
                        + db.dialect().nowExpr() + QStringLiteral(")"));
        q.bind(QStringLiteral("VERSION"), step.version).exec();
        tx.commit();
        applied << step.version;
        // Steps are listed in ascending order, so `have` only grows.
        have = step.version;
    }
    return applied;
}

namespace {

// Kind, size and scale of a type as SQLite keeps its declaration:
// "VARCHAR(8)", "NUMERIC(18,5)", "INTEGER".
void readDeclaredType(CatalogColumn& c)
{
    // Lazy group 1 takes the type name before an optional "(size)" or "(size,scale)", with spaces
    // allowed. "NUMERIC(18,5)" gives Number 18/5, "VARCHAR(8)" Text 8 and "INTEGER" Integer;
    // "INTEGER(4)", a bare "VARCHAR" or "TEXT" fall to Text with size -1.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([A-Z ]+?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
    const QRegularExpressionMatch m = re.match(c.type.toUpper());
    const QString base = m.hasMatch() ? m.captured(1) : QString();
    // Read before the kind is chosen; a capture that took no part gives 0, and the fallback branch
    // then overrides size and scale.
    c.size = m.captured(2).toInt();
    c.scale = m.captured(3).toInt();
    if (base == QLatin1String("VARCHAR") && m.hasCaptured(2)) {
        c.kind = ColumnKind::Text;
    } else if (base == QLatin1String("INTEGER") && !m.hasCaptured(2)) {
        c.kind = ColumnKind::Integer;
    } else if ((base == QLatin1String("NUMERIC") || base == QLatin1String("DECIMAL")) && m.hasCaptured(2)) {
        c.kind = ColumnKind::Number;
    } else {
        c.kind = ColumnKind::Text;
        c.size = -1;
        c.scale = 0;
    }
}

// The same from PostgreSQL's information_schema.columns.
void readCatalogType(CatalogColumn& c, const Query& q)
{
    c.type = q.text(QStringLiteral("DATA_TYPE"));
    // A varchar without a length or a numeric without a precision falls to the last branch, like
    // an unknown type.
    if (c.type == QLatin1String("character varying") && !q.isNull(QStringLiteral("CHAR_SIZE"))) {
        c.kind = ColumnKind::Text;
        c.size = q.value(QStringLiteral("CHAR_SIZE")).toInt();
    } else if (c.type == QLatin1String("integer")) {
        c.kind = ColumnKind::Integer;
    } else if (c.type == QLatin1String("numeric") && !q.isNull(QStringLiteral("NUM_SIZE"))) {
        c.kind = ColumnKind::Number;
        c.size = q.value(QStringLiteral("NUM_SIZE")).toInt();
        c.scale = q.value(QStringLiteral("NUM_SCALE")).toInt();
    } else {
        c.kind = ColumnKind::Text;
        c.size = -1;
    }
}

} // namespace

QStringList catalogTables(Database& db)
{
    // In LIKE an underscore matches any character, so it is escaped to leave out only SQLite's own
    // sqlite_ tables. On PostgreSQL, views and tables of other schemas are not listed.
    const QString sql = db.dialect().isSQLite()
        ? QStringLiteral("SELECT UPPER(name) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
        : QStringLiteral("SELECT UPPER(table_name) FROM information_schema.tables "
                         "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'");
    Query q(db, sql);
    q.exec();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    // Sorted after upper-casing, so both engines give the same order.
    out.sort();
    return out;
}

QList<CatalogColumn> catalogColumns(Database& db, const QString& table)
{
    QList<CatalogColumn> out;
    if (db.dialect().isSQLite()) {
        // pk: the column's place in the primary key, 0 outside it.
        Query q(db, QStringLiteral("SELECT name AS NAME, type AS TYPE, \"notnull\" AS NOT_NULL, pk AS PK "
                                   "FROM pragma_table_info(:TABLE_NAME) ORDER BY cid"));
        q.bind(QStringLiteral("TABLE_NAME"), table).exec();
        while (q.next()) {
            CatalogColumn c;
            // Upper-cased here; the PostgreSQL query does it in SQL.
            c.name = q.text(QStringLiteral("NAME")).toUpper();
            c.type = q.text(QStringLiteral("TYPE"));
            readDeclaredType(c);
            c.notNull = q.value(QStringLiteral("NOT_NULL")).toInt() != 0;
            c.key = q.value(QStringLiteral("PK")).toInt() > 0;
            out << c;
        }
        return out;
    }
    // The table name is compared in upper case, so an upper-case name finds a table created in
    // lower case. The EXISTS subquery marks a column that belongs to the table's primary key
    // constraint.
    Query q(db, QStringLiteral(
        "SELECT UPPER(c.column_name) AS NAME, c.data_type AS DATA_TYPE, c.character_maximum_length AS CHAR_SIZE, "
        "c.numeric_precision AS NUM_SIZE, c.numeric_scale AS NUM_SCALE, c.is_nullable AS NULLABLE, "
        "CASE WHEN EXISTS (SELECT 1 FROM information_schema.table_constraints t "
        "JOIN information_schema.key_column_usage k ON k.constraint_schema = t.constraint_schema "
        "AND k.constraint_name = t.constraint_name AND k.table_name = t.table_name "
        "WHERE t.constraint_type = 'PRIMARY KEY' AND t.table_schema = c.table_schema "
        "AND t.table_name = c.table_name AND k.column_name = c.column_name) THEN 1 ELSE 0 END AS PK "
        "FROM information_schema.columns c "
        "WHERE c.table_schema = current_schema() AND UPPER(c.table_name) = UPPER(:TABLE_NAME) "
        "ORDER BY c.ordinal_position"));
    q.bind(QStringLiteral("TABLE_NAME"), table).exec();
    while (q.next()) {
        CatalogColumn c;
        c.name = q.text(QStringLiteral("NAME"));
        readCatalogType(c, q);
        // information_schema gives "YES" or "NO" in is_nullable.
        c.notNull = q.text(QStringLiteral("NULLABLE")) == QLatin1String("NO");
        c.key = q.value(QStringLiteral("PK")).toInt() != 0;
        out << c;
    }
    return out;
}

} // namespace db::schema
