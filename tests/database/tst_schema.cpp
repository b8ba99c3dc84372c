/*
 * Tests the schema module: splitting a SQL script into statements, installing the schema step by
 * step from an empty database, and refusing a database that already holds objects of another
 * application. Each test starts from an empty TestDatabase. upgrade() returns the steps it
 * applied, installedVersion() reads the stored version, and the tests check that no transaction is
 * left open after an upgrade or a refusal.
 */
#include "TestDatabase.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/Schema.h"

#include <QtTest>

using namespace testsupport;

class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void splitsStatements();
    void upgradeIsRepeatable();
    void upgradeRefusesAnotherApplicationsDatabase_data();
    void upgradeRefusesAnotherApplicationsDatabase();
};

void TestSchema::splitsStatements()
{
    // Comment lines, a blank line and a ';' inside a string literal must not split a statement.
    // Only the two statements are returned, without their closing semicolons.
    const QString script = "-- heading\nCREATE TABLE A (X VARCHAR(1));\n\n"
                           "CREATE VIEW V AS\nSELECT ';' AS S\nFROM A;\n-- trailing\n";
    const QStringList stmts = db::schema::splitStatements(script);
    QCOMPARE(stmts.size(), 2);
    QCOMPARE(stmts.at(0), QString("CREATE TABLE A (X VARCHAR(1))"));
    QVERIFY(stmts.at(1).startsWith("CREATE VIEW V AS"));
}

void TestSchema::upgradeIsRepeatable()
{
    TestDatabase t(TestDatabase::Content::Empty);
    QCOMPARE(db::schema::installedVersion(t.db()), 0);
    // Starting from version 0, the list of applied steps is as long as currentVersion(), and a
    // second run applies nothing.
    QCOMPARE(db::schema::upgrade(t.db()).size(), db::schema::currentVersion());
    QCOMPARE(db::schema::installedVersion(t.db()), db::schema::currentVersion());
    QVERIFY(db::schema::upgrade(t.db()).isEmpty());
    // Neither upgrade run leaves a transaction open on the connection.
    QVERIFY(!t.db().inTransaction());
}

void TestSchema::upgradeRefusesAnotherApplicationsDatabase_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<bool>("postgresOnly");
    QTest::newRow("table") << QStringList{"CREATE TABLE CUSTOMERS (ID INTEGER)"} << false;
    QTest::newRow("view") << QStringList{"CREATE VIEW ANSWER AS SELECT 42 AS N"} << false;
    // CREATE SCHEMA exists only on PostgreSQL, so this row is skipped on SQLite.
    QTest::newRow("table in a schema of its own")
        << QStringList{"CREATE SCHEMA crm", "CREATE TABLE crm.customers (id INTEGER)"} << true;
}

// Another application's database never gets this schema mixed into it;
// nothing in it changes.
void TestSchema::upgradeRefusesAnotherApplicationsDatabase()
{
    QFETCH(QStringList, statements);
    QFETCH(bool, postgresOnly);
    if (postgresOnly && !usingPostgres())
        QSKIP("PostgreSQL only");
    TestDatabase t(TestDatabase::Content::Empty);
    for (const QString& sql : statements)
        t.db().exec(sql);
    try {
        db::schema::upgrade(t.db());
        QFAIL("another application's database must be refused");
    } catch (const db::DbError& e) {
        QVERIFY2(e.driverText().contains("구매 자재 데이터베이스가 아닙니다"), qPrintable(e.driverText()));
    }
    // The refusal stores no version, so the database still reads as version 0.
    QCOMPARE(db::schema::installedVersion(t.db()), 0);
    // Counts the version table and two of this schema's tables in the catalog, by upper-cased
    // name; zero means the refusal came before anything was created.
    const QString ours = usingPostgres()
        ? "SELECT COUNT(*) FROM information_schema.tables WHERE UPPER(table_name) IN ('SCHEMA_VERSION', 'ZX010MS', 'OX010MS')"
        : "SELECT COUNT(*) FROM sqlite_master WHERE UPPER(name) IN ('SCHEMA_VERSION', 'ZX010MS', 'OX010MS')";
    QCOMPARE(db::scalar(t.db(), ours).toInt(), 0);
    QVERIFY(!t.db().inTransaction());
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
