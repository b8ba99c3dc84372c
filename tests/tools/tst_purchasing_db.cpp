#include "TestDatabase.h"

#include "common/Reference.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/Query.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

struct Result {
    int exitCode;
    QString out;
    QString err;
};

Result tool(const QStringList& args)
{
    QProcess p;
    p.start(PURCHASING_DB_EXE, args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestPurchasingDb : public QObject {
    Q_OBJECT

private slots:
    void badArgumentsShowUsage_data();
    void badArgumentsShowUsage();
    void passwordRoundTrip();
    void initAndDemoGiveTheAdministratorEveryProgram();
};

void TestPurchasingDb::badArgumentsShowUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"frobnicate"};
    QTest::newRow("init without database") << QStringList{"init"};
    QTest::newRow("password without user") << QStringList{"password", "--password", "x"};
    QTest::newRow("option without value") << QStringList{"password", "--user"};
}

void TestPurchasingDb::badArgumentsShowUsage()
{
    QFETCH(QStringList, args);
    const Result r = tool(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.err.contains("Usage:"));
}

void TestPurchasingDb::passwordRoundTrip()
{
    QTemporaryDir dir;
    const Result r = tool({"password", "--user", "purch", "--password", "Kitchen#2026", "--dir", dir.path()});
    QCOMPARE(r.exitCode, 0);
    gExeDir = WithTrailingSeparator(dir.path());
    QCOMPARE(DatabasePassword("purch"), QString("Kitchen#2026"));
}

void TestPurchasingDb::initAndDemoGiveTheAdministratorEveryProgram()
{
    // A fresh database made by the tool itself, on the engine under test.
    TestDatabase t(TestDatabase::Content::Empty);
    QStringList credentials;
    if (usingPostgres())
        credentials << "--user" << t.user();
    QCOMPARE(tool(QStringList{"init", t.name()} + credentials).exitCode, 0);
    const Result demo = tool(QStringList{"demo", t.name()} + credentials);
    QVERIFY2(demo.exitCode == 0, qPrintable(demo.err));

    db::Database con("check");
    con.open(t.name(), t.user(), t.password());
    // P0001 is the demo administrator.
    QStringList programs;
    for (const auto& menu : reference::permittedMenus(con, "PURCHASING", "P0001"))
        for (const auto& p : menu.programs)
            programs << p.programId;
    const QStringList all = [&] {
        QStringList ids;
        db::Query q(con, "SELECT DISTINCT PROGRAM_ID FROM ZA050MS WHERE PROJECT_ID = 'PURCHASING' AND DISPLAY_SEQ > 0");
        q.exec();
        while (q.next())
            ids << q.text("PROGRAM_ID");
        return ids;
    }();
    programs.sort();
    QStringList expected = all;
    expected.sort();
    QCOMPARE(programs, expected);
    QVERIFY(programs.size() >= 70);
}

QTEST_GUILESS_MAIN(TestPurchasingDb)
#include "tst_purchasing_db.moc"
