/*
 * Tests the session helpers: turning connection failures into user-facing text, normalising the
 * program folder, taking session values from arguments, reading the database password and lock
 * timeout from ini files, and Connect/Disconnect on the shared connection returned by db::dbsDB().
 * The tests act on process-wide globals (gExeDir, gEmpNo, gUserName) and on that shared
 * connection, so several call Disconnect first to start from a closed connection.
 * RecordingMessages collects the error texts Connect reports. Ini files are written into a
 * QTemporaryDir, and gExeDir points there before the calls that read them.
 */
#include "RecordingMessages.h"
#include "TestDatabase.h"

#include "common/DatabaseErrors.h"
#include "common/Password.h"
#include "common/Session.h"
#include "common/Utility.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// Expected start of every connection failure text except the connection-limit one. Parts are
// separated by carriage returns, and further text follows after the prefix.
const QString kGeneric = QStringLiteral("데이터베이스와 연결할 수 없습니다.\r\r에러내용:\r");
const QString kTooMany = QStringLiteral("현재 너무 많은 사용자가 사용 중이므로 연결할 수 없습니다.\r잠시 후 다시 시도하십시오.");

void writeIni(const QString& dir, const QByteArray& content)
{
    // Opening with WriteOnly truncates, so each call replaces whatever the previous row of the
    // test wrote.
    QFile f(dir + "/KXUpdate.ini");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT

private slots:
    void failureText_data();
    void failureText();
    void trailingSeparator_data();
    void trailingSeparator();
    void sessionValuesFromArguments();
    void passwordRule();
    void connectOpensAndReportsFailures();
    void connectionLimitGivesTooManyUsers();
    void connectTakesTheLockTimeoutSetting_data();
    void connectTakesTheLockTimeoutSetting();
};

void TestSession::failureText_data()
{
    QTest::addColumn<QString>("driverText");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected"); // after kGeneric, or kTooMany
    QTest::newRow("session limit") << "ORA-00018: maximum number of sessions exceeded" << "" << kTooMany;
    QTest::newRow("limit anywhere") << "connect failed (ORA-00019: maximum number of session licenses)" << ""
                                    << kTooMany;
    QTest::newRow("postgres limit state") << "connection refused" << "53300" << kTooMany;
    QTest::newRow("postgres limit text") << "FATAL:  sorry, too many clients already" << "" << kTooMany;
    QTest::newRow("role limit") << "FATAL:  too many connections for role \"kitchen\"" << "" << kTooMany;
    QTest::newRow("other") << "could not connect to server: Connection refused" << "08001"
                           << "could not connect to server: Connection refused";
    // A reason the user can act on is named before the server's words.
    QTest::newRow("no privilege") << "permission denied for table schema_version" << "42501"
                                  << "데이터베이스 사용자에게 이 작업에 필요한 권한이 없습니다.\r"
                                     "데이터베이스 관리자에게 권한을 요청하십시오.\r\r"
                                     "permission denied for table schema_version";
}

void TestSession::failureText()
{
    QFETCH(QString, driverText);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // The dialect is fixed to PostgreSQL so that SQLSTATE codes such as 53300 and 42501 are
    // recognised on either test engine. Connection-limit rows expect kTooMany alone; every other
    // row expects kGeneric followed by its own tail.
    const QString text = ConnectFailureText(db::DbError(driverText, code), db::Dialect(db::Engine::PostgreSQL));
    QCOMPARE(text, expected == kTooMany ? kTooMany : kGeneric + expected);
}

void TestSession::trailingSeparator_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/opt/purchasing" << "/opt/purchasing/";
    QTest::newRow("already") << "/opt/purchasing/" << "/opt/purchasing/";
    // The root folder already ends in a separator and is not given a second one.
    QTest::newRow("root") << "/" << "/";
}

void TestSession::trailingSeparator()
{
    QFETCH(QString, dir);
    QFETCH(QString, expected);
    QCOMPARE(WithTrailingSeparator(dir), expected);
}

void TestSession::sessionValuesFromArguments()
{
    // The assertions show the third argument becomes the employee number and the fourth the user
    // name. The folder gets a trailing separator whether or not it already had one.
    InitSession("/opt/purchasing", {"resort", "purch", "20001", "홍길동"});
    QCOMPARE(gExeDir, QString("/opt/purchasing/"));
    QCOMPARE(gEmpNo, QString("20001"));
    QCOMPARE(gUserName, QString("홍길동"));
    // An absent argument reads as empty.
    InitSession("/opt/purchasing/", {"resort", "purch", "20001"});
    QCOMPARE(gExeDir, QString("/opt/purchasing/"));
    QCOMPARE(gUserName, QString());
}

void TestSession::passwordRule()
{
    QTemporaryDir dir;
    // DatabasePassword looks for KXUpdate.ini in this folder, which has none yet.
    gExeDir = WithTrailingSeparator(dir.path());
    // No file: the user name, letter case unchanged.
    QCOMPARE(DatabasePassword("Purch"), QString("Purch"));
    writeIni(dir.path(), "[PROGRAM]\nPASS=\n");
    // An empty PASS entry falls back to the user name, just like a missing file.
    QCOMPARE(DatabasePassword("Purch"), QString("Purch"));
    const PasswordScrambler s = PasswordScrambler::defaults();
    // The stored value is made by EncodeIniPassword with the default scrambler and its start key,
    // so DatabasePassword must give back the plain text.
    writeIni(dir.path(), "[PROGRAM]\nPASS=" + EncodeIniPassword("s3cret!", s.startKey, s).toLatin1() + "\n");
    QCOMPARE(DatabasePassword("Purch"), QString("s3cret!"));
    writeIni(dir.path(), "[PROGRAM]\nPASS=not-a-scrambled-password\n");
    // A PASS value that does not decode throws EConvertError instead of falling back to the user
    // name.
    QVERIFY_THROWS_EXCEPTION(EConvertError, DatabasePassword("Purch"));
}

void TestSession::connectOpensAndReportsFailures()
{
    RecordingMessages messages;
    TestDatabase t;
    Disconnect();
    // Connect returns true when the shared connection opens and again when it is already open.
    // Neither case records a message.
    QVERIFY(Connect(t.name(), t.user(), t.password()));
    QVERIFY(db::dbsDB().isOpen());
    QVERIFY(Connect(t.name(), t.user(), t.password())); // already open
    Disconnect();
    QVERIFY(!db::dbsDB().isOpen());
    QVERIFY(messages.errors.isEmpty());

    // What counts as missing depends on the engine: a database name on PostgreSQL, a file path on
    // SQLite.
    const QString missing = usingPostgres() ? QString("purch_no_such_db") : t.tempPath() + "/missing.db";
    QVERIFY(!Connect(missing, t.user(), t.password()));
    QVERIFY(!db::dbsDB().isOpen());
    // Exactly one message is expected, starting with the generic prefix and carrying the driver's
    // text after it.
    QCOMPARE(messages.errors.size(), 1);
    QVERIFY2(messages.errors.first().startsWith(kGeneric), qPrintable(messages.errors.first()));
    QVERIFY(messages.errors.first().size() > kGeneric.size());
}

void TestSession::connectionLimitGivesTooManyUsers()
{
    if (!usingPostgres())
        QSKIP("a connection limit exists on PostgreSQL only");
    RecordingMessages messages;
    TestDatabase t;
    t.db().exec("DROP ROLE IF EXISTS purch_limited");
    // CONNECTION LIMIT 0 makes every login of this role fail on the limit. The role is dropped
    // before the message is compared, so a failed comparison does not leave it on the server.
    t.db().exec("CREATE ROLE purch_limited LOGIN PASSWORD 'purch_limited' CONNECTION LIMIT 0");
    Disconnect();
    QVERIFY(!Connect(t.name(), "purch_limited", "purch_limited"));
    t.db().exec("DROP ROLE purch_limited");
    QCOMPARE(messages.errors, QStringList{kTooMany});
}

void TestSession::connectTakesTheLockTimeoutSetting_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("milliseconds");
    // No file, or a value that is text or zero, gives the 10000 ms default. Otherwise the value is
    // seconds times 1000, so 3 gives 3000 and 0.25 gives 250.
    QTest::newRow("no file") << QByteArray() << 10000;
    QTest::newRow("seconds") << QByteArray("[DATABASE]\nLOCK_TIMEOUT=3\n") << 3000;
    QTest::newRow("fraction") << QByteArray("[DATABASE]\nLOCK_TIMEOUT=0.25\n") << 250;
    QTest::newRow("not a number") << QByteArray("[DATABASE]\nLOCK_TIMEOUT=soon\n") << 10000;
    QTest::newRow("zero") << QByteArray("[DATABASE]\nLOCK_TIMEOUT=0\n") << 10000;
}

// LOCK_TIMEOUT of purchasing.ini reaches the server session (lock_timeout
// on PostgreSQL, the busy timeout on SQLite).
void TestSession::connectTakesTheLockTimeoutSetting()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, milliseconds);
    QTemporaryDir dir;
    // The "no file" row writes nothing, so both the setting and the session must fall back to the
    // default.
    if (!ini.isEmpty()) {
        QFile f(dir.filePath("purchasing.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    gExeDir = WithTrailingSeparator(dir.path());
    QCOMPARE(LockTimeoutSetting(dir.path()), milliseconds);

    TestDatabase t;
    Disconnect();
    QVERIFY(Connect(t.name(), t.user(), t.password()));
    const QString shown = usingPostgres()
        ? db::scalar(db::dbsDB(), "SELECT CAST(EXTRACT(EPOCH FROM CAST(current_setting('lock_timeout') AS INTERVAL)) * 1000 AS INTEGER)").toString()
        : db::scalar(db::dbsDB(), "PRAGMA busy_timeout").toString();
    Disconnect();
    QCOMPARE(shown, QString::number(milliseconds));
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
