#include "TestDatabase.h"

#include "database/Database.h"
#include "database/Query.h"
#include "database/Schema.h"

#include <QtTest>

using namespace testsupport;

class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void splitsStatements();
    void upgradeIsRepeatable();
};

void TestSchema::splitsStatements()
{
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
    QCOMPARE(db::schema::upgrade(t.db()).size(), db::schema::currentVersion());
    QCOMPARE(db::schema::installedVersion(t.db()), db::schema::currentVersion());
    QVERIFY(db::schema::upgrade(t.db()).isEmpty());
    QVERIFY(!t.db().inTransaction());
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
