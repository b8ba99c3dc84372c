/*
 * Runs the purchasing database command-line tool as a separate process and checks its exit status,
 * both output streams and the files it leaves behind. The tool helper starts the executable with
 * arguments, standard input and an environment, and collects the results; ownerOnly checks that a
 * file grants no group or other permission. Data-driven slots replace an @DIR placeholder with a
 * fresh temporary directory, and most cases finish by checking that this directory is still empty
 * or holds only the expected file. Password cases set gExeDir to the folder and read the stored
 * value back in-process with DatabasePassword. Database cases use TestDatabase on SQLite or
 * Postgres and pass --user only for Postgres.
 */
#include "TestDatabase.h"

#include "common/Reference.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// Outcome of one tool run: exitCode is -1 when the process did not exit normally, for example
// after a crash, so it never matches the 0, 1 or 2 the tests expect.
struct Result {
    int exitCode;
    QString out;
    QString err;
};

// The input is written and the write channel is closed before waiting, so a tool that reads
// standard input sees end of file at once, even when input is empty. Waits at most 120 seconds.
Result tool(const QStringList& args, const QByteArray& input = {},
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(PURCHASING_DB_EXE, args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Returns false for a missing path, so it also asserts that the file exists. Example: mode 0600
// passes, while 0644 fails on ReadGroup and ReadOther.
bool ownerOnly(const QString& path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFileInfo::exists(path) && !(QFile::permissions(path) & others);
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name.
class TestPurchasingDb : public QObject {
    Q_OBJECT

private slots:
    void badArgumentsShowUsage_data();
    void badArgumentsShowUsage();
    void helpPrintsUsage_data();
    void helpPrintsUsage();
    void passwordRoundTrip();
    void passwordRefusesALink_data();
    void passwordRefusesALink();
    void passwordSources_data();
    void passwordSources();
    void initAndDemoGiveTheAdministratorEveryProgram();
    void initRefusesAnotherApplicationsDatabase();
    void newSqliteDatabaseIsOwnerOnly();
};

void TestPurchasingDb::badArgumentsShowUsage_data()
{
    // Every row must be refused before anything is opened or written: @DIR
    // is an empty folder that must stay empty (opening the database named
    // in it would end with status 1, init would create it).
    const QString db = "@DIR/data/purchasing.db";
    QTest::addColumn<QStringList>("args");
    // Text expected in the first line of standard error. An empty value matches any line, so those
    // rows check only the status and the usage.
    QTest::addColumn<QString>("mentions");
    QTest::newRow("nothing") << QStringList{} << "";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << "";
    QTest::newRow("init without database") << QStringList{"init"} << "";
    QTest::newRow("password without user") << QStringList{"password", "--password", "x"} << "";
    QTest::newRow("option without value") << QStringList{"password", "--user"} << "";
    QTest::newRow("option given twice") << QStringList{"check", db, "--user", "a", "--user", "b"} << "--user";
    QTest::newRow("init --foo") << QStringList{"init", db, "--foo", "bar"} << "--foo";
    QTest::newRow("demo --foo") << QStringList{"demo", db, "--foo", "bar"} << "--foo";
    QTest::newRow("password --foo")
        << QStringList{"password", "--user", "u", "--password", "p", "--dir", "@DIR", "--foo", "bar"} << "--foo";
    QTest::newRow("password --scale")
        << QStringList{"password", "--user", "u", "--password", "p", "--dir", "@DIR", "--scale", "1"} << "--scale";
    QTest::newRow("call --foo") << QStringList{"call", db, "PR_GETADMINNO", "I_GUBUN=DE", "--foo", "bar"} << "--foo";
    QTest::newRow("check --foo") << QStringList{"check", db, "--foo", "bar"} << "--foo";
    QTest::newRow("check --emp") << QStringList{"check", db, "--emp", "E1"} << "--emp";
    QTest::newRow("close-day --foo") << QStringList{"close-day", db, "2024-03-05", "--foo", "bar"} << "--foo";
    QTest::newRow("close-month --foo") << QStringList{"close-month", db, "202403", "--foo", "bar"} << "--foo";
    QTest::newRow("roll-forward --foo") << QStringList{"roll-forward", db, "--foo", "bar"} << "--foo";
    QTest::newRow("call unknown input") << QStringList{"call", db, "PR_GETADMINNO", "I_GUBUN=DE", "I_BOGUS=1"}
                                        << "I_BOGUS";
    QTest::newRow("call input of another procedure")
        << QStringList{"call", db, "PR_O_DATE_STOCK_PUT_UPDATE", "I_PUT_NO=IN1", "I_DELI_NO=DE1"} << "I_DELI_NO";
    // The lower-case i_gubun is expected to count as the same input as I_GUBUN, so the complaint
    // names I_GUBUN.
    QTest::newRow("call input twice") << QStringList{"call", db, "PR_GETADMINNO", "I_GUBUN=DE", "i_gubun=PU"}
                                      << "I_GUBUN";
    // The bad date is expected to be quoted in the message exactly as it was given.
    QTest::newRow("close-day month of a bad day") << QStringList{"close-day", db, "2024-13-45"} << "'2024-13-45'";
    QTest::newRow("close-day without dashes") << QStringList{"close-day", db, "20240305"} << "'20240305'";
    // Both a zero and a non-numeric lock timeout must be refused before the database is touched.
    QTest::newRow("lock timeout zero") << QStringList{"check", db, "--lock-timeout", "0"} << "0";
    QTest::newRow("lock timeout text") << QStringList{"init", db, "--lock-timeout", "soon"} << "soon";
}

void TestPurchasingDb::badArgumentsShowUsage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, mentions);
    QTemporaryDir dir;
    // Replacement happens inside each string, so "@DIR/data/purchasing.db" becomes a path under
    // the temporary directory.
    args.replaceInStrings("@DIR", dir.path());
    const Result r = tool(args);
    // Status 2 marks a usage error, which keeps it apart from the status 1 that opening the
    // database would give.
    QVERIFY2(r.exitCode == 2, qPrintable(r.err));
    QVERIFY(r.err.contains("Usage:"));
    // section('\n', 0, 0) takes only the first line of standard error, where the offending
    // argument must be named.
    QVERIFY2(r.err.section('\n', 0, 0).contains(mentions), qPrintable(r.err));
    // Not even the data subfolder may have been created.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestPurchasingDb::helpPrintsUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("-h") << QStringList{"-h"};
    QTest::newRow("help") << QStringList{"help"};
    // --help must win even after a command with a path, and the final check proves that new.db was
    // not created.
    QTest::newRow("after a command") << QStringList{"init", "@DIR/new.db", "--help"};
}

// Asked for, the usage goes to standard output and nothing else is done.
void TestPurchasingDb::helpPrintsUsage()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    args.replaceInStrings("@DIR", dir.path());
    const Result r = tool(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.out.startsWith("Usage:"));
    QCOMPARE(r.err, QString());
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestPurchasingDb::passwordRoundTrip()
{
    QTemporaryDir dir;
    // Both passwords go to the same folder, so the second run checks that an existing entry is
    // replaced, not only created.
    for (const QString& password : {QString("Kitchen#2026"), QString("Pantry#2027")}) {
        const Result r = tool({"password", "--user", "purch", "--password", password, "--dir", dir.path()});
        QCOMPARE(r.exitCode, 0);
        // The folder is given, with a trailing separator, before DatabasePassword reads the stored
        // password back.
        gExeDir = WithTrailingSeparator(dir.path());
        QCOMPARE(DatabasePassword("purch"), password);
        QVERIFY(ownerOnly(dir.filePath("KXUpdate.ini")));
        // Written beside and renamed over: nothing else is left in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"KXUpdate.ini"});
    }
}

void TestPurchasingDb::passwordRefusesALink_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file") << true;
    QTest::newRow("dangling link") << false;
}

// A KXUpdate.ini that is a symbolic link is refused: neither the file it
// points to nor the link changes, and nothing is created.
void TestPurchasingDb::passwordRefusesALink()
{
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("settings.ini");
    const QByteArray content = "[PROGRAM]\nVERSION=7\n";
    if (targetExists) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // ReadOther is added so that a tool following the link and narrowing permissions would
        // change what is recorded in before.
        QVERIFY(QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ReadOther));
    }
    const QString ini = dir.filePath("KXUpdate.ini");
    QVERIFY(QFile::link(target, ini));
    const QFileDevice::Permissions before = QFile::permissions(target);
    const Result r = tool({"password", "--user", "purch", "--password", "Kitchen#2026", "--dir", dir.path()});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("symbolic link"), qPrintable(r.err));
    QCOMPARE(QFileInfo(ini).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    // QDir::System is included so that a dangling link, which entryList leaves out otherwise, is
    // still listed and compared.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
             QStringList{"KXUpdate.ini"});
    if (!targetExists) {
        // Writing through a dangling link would create the target, so its absence shows that
        // nothing was written.
        QVERIFY(!QFileInfo::exists(target));
        return;
    }
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), content);
    // The permissions must still include ReadOther, so chmod was not applied through the link.
    QCOMPARE(QFile::permissions(target), before);
}

void TestPurchasingDb::passwordSources_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("expected"); // empty: refused with the usage
    QTest::newRow("standard input") << QStringList{} << QByteArray("Stdin#Pass1\n") << "" << "Stdin#Pass1";
    QTest::newRow("input without newline") << QStringList{} << QByteArray("Stdin#Pass2") << "" << "Stdin#Pass2";
    // Both the carriage return and the line feed must be stripped from the password.
    QTest::newRow("input with CRLF") << QStringList{} << QByteArray("Stdin#Pass3\r\n") << "" << "Stdin#Pass3";
    // The environment variable wins over standard input, which is given here but expected to be
    // ignored.
    QTest::newRow("environment") << QStringList{} << QByteArray("ignored\n") << "Env#Pass" << "Env#Pass";
    // The option wins over the environment variable.
    QTest::newRow("option first") << QStringList{"--password", "Opt#Pass"} << QByteArray() << "Env#Pass"
                                  << "Opt#Pass";
    QTest::newRow("nothing given") << QStringList{} << QByteArray() << "" << "";
    // A lone newline gives an empty password, which is refused like no password at all.
    QTest::newRow("empty line") << QStringList{} << QByteArray("\n") << "" << "";
}

// The password need not be on the command line. A KXUpdate.ini that was
// readable by others before ends up readable by its owner only, its other
// entries kept.
void TestPurchasingDb::passwordSources()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QString, environment);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString ini = dir.filePath("KXUpdate.ini");
    {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[PROGRAM]\nVERSION=7\n");
    }
    // Group and other read bits are added so the test can see that the tool narrows them.
    QVERIFY(QFile::setPermissions(ini, QFile::permissions(ini) | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing any inherited value keeps the caller's own environment from changing rows that
    // expect standard input.
    env.remove("PURCHASING_DB_PASSWORD");
    if (!environment.isEmpty())
        env.insert("PURCHASING_DB_PASSWORD", environment);
    const Result r = tool(QStringList{"password", "--user", "purch", "--dir", dir.path()} + args, input, env);
    if (expected.isEmpty()) {
        QVERIFY2(r.exitCode == 2, qPrintable(r.err));
        QVERIFY(r.err.contains("Usage:"));
        // On refusal, no password entry may have been written to the existing file.
        QSettings kept(ini, QSettings::IniFormat);
        QVERIFY(!kept.contains("PROGRAM/PASS"));
        return;
    }
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    gExeDir = WithTrailingSeparator(dir.path());
    QCOMPARE(DatabasePassword("purch"), expected);
    QVERIFY(ownerOnly(ini));
    // VERSION surviving shows that the rewrite keeps entries it does not own.
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value("PROGRAM/VERSION").toString(), QString("7"));
}

void TestPurchasingDb::initAndDemoGiveTheAdministratorEveryProgram()
{
    // A fresh database made by the tool itself, on the engine under test.
    TestDatabase t(TestDatabase::Content::Empty);
    // Only Postgres needs a user name; for SQLite the database name is a file path.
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
    // Sorting both lists makes the comparison ignore order, but a program listed under two menus
    // would still appear twice and fail it against the DISTINCT query.
    for (const auto& menu : reference::permittedMenus(con, "PURCHASING", "P0001"))
        for (const auto& p : menu.programs)
            programs << p.programId;
    const QStringList all = [&] {
        QStringList ids;
        // Only rows with a positive DISPLAY_SEQ are expected to be shown to the administrator.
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
    // Guards against both lists being equally empty or short, which the comparison alone would
    // accept.
    QVERIFY(programs.size() >= 70);
}

// init adds this schema only to an empty database or one of its own, and
// changes nothing in another's, not even a SQLite file's journal mode.
void TestPurchasingDb::initRefusesAnotherApplicationsDatabase()
{
    TestDatabase t(TestDatabase::Content::Empty);
    QStringList credentials;
    if (usingPostgres())
        credentials << "--user" << t.user();
    // One foreign table holding a row makes the database neither empty nor of this schema.
    t.db().exec("CREATE TABLE CUSTOMERS (ID INTEGER PRIMARY KEY, NAME VARCHAR(20))");
    t.db().exec("INSERT INTO CUSTOMERS VALUES (1, 'Kim')");
    if (!usingPostgres())
        t.db().exec("PRAGMA journal_mode=DELETE"); // as the other program keeps it
    const Result r = tool(QStringList{"init", t.name()} + credentials);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("구매 자재 데이터베이스가 아닙니다"), qPrintable(r.err));
    const QString tables = usingPostgres()
        ? "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema()"
        : "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'";
    // Exactly one table, CUSTOMERS, must remain, so init created nothing.
    QCOMPARE(db::scalar(t.db(), tables).toInt(), 1);
    if (!usingPostgres()) {
        // The journal mode is read by a separate process, and the absence of a -wal file shows
        // that init did not switch the file to WAL.
        QCOMPARE(readInAnotherProcess(t.name(), "PRAGMA journal_mode"), QString("delete"));
        QVERIFY(!QFileInfo::exists(t.name() + "-wal"));
    }

    // Once it is empty again, init makes it a purchasing database.
    t.db().exec("DROP TABLE CUSTOMERS");
    const Result again = tool(QStringList{"init", t.name()} + credentials);
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    // A third init on its own schema is expected to report that the schema is current.
    QVERIFY(tool(QStringList{"init", t.name()} + credentials).out.contains("schema is current"));
}

// A SQLite database made by the tool, and the journal files beside it, are
// readable by their owner only.
void TestPurchasingDb::newSqliteDatabaseIsOwnerOnly()
{
    if (usingPostgres())
        QSKIP("SQLite files only");
    QTemporaryDir dir;
    // The data subfolder does not exist yet, so the tool has to create it for ownerOnly to pass.
    const QString path = dir.filePath("data/new.db");
    Result r = tool({"init", path});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(ownerOnly(path));
    // The WAL and its index exist while a connection is open.
    db::Database con("wal");
    con.open(path, "purchasing", QString());
    // A write on an open connection makes SQLite create the -wal and -shm files that are checked
    // next.
    db::Query(con, "INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME) VALUES ('T', '1', 'x')").exec();
    QVERIFY(ownerOnly(path + "-wal"));
    QVERIFY(ownerOnly(path + "-shm"));
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TestPurchasingDb)
#include "tst_purchasing_db.moc"
