// The real client program through each of its exit paths: its exit status
// and what it told the user. Nobody sits at the screen: message boxes go to
// standard error (PURCHASING_UNATTENDED), and a normal close is the main
// window closing itself after its first paint (PURCHASING_FIRST_PAINT=close).

#include "TestDatabase.h"

#include "database/Query.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <unistd.h>

using namespace testsupport;

namespace {

struct Run {
    int status; // the exit code, or -1 when the program did not exit normally
    QString err;
};

class TestClientExit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void exitStatus_data();
    void exitStatus();
    void secondStartHandsOverAndEnds();

private:
    // The client copied into a folder of its own, so that the ini files beside
    // it are this test's and nobody else's.
    QString client() const { return m_exeDir->filePath(QStringLiteral("purchasing")); }
    QProcessEnvironment environment(const QString& firstPaint) const;
    void start(QProcess& p, const QStringList& args, const QString& firstPaint) const;
    Run run(const QStringList& args, const QString& firstPaint = QStringLiteral("close")) const;
    void writeIni(const QString& pass) const;

    std::unique_ptr<TestDatabase> m_t;
    std::unique_ptr<TestDatabase> m_old;
    std::unique_ptr<QTemporaryDir> m_exeDir;
    QString m_instance;
    QString m_user;
};

void TestClientExit::initTestCase()
{
    m_exeDir = std::make_unique<QTemporaryDir>(QStringLiteral(PURCHASING_BUILD_DIR "/client-exit-XXXXXX"));
    QVERIFY(m_exeDir->isValid());
    // A hard link where the file system allows it, else a copy (a symbolic
    // link would lead the client back to the build folder's ini files).
    if (::link(PURCHASING_EXE, client().toLocal8Bit().constData()) != 0)
        QVERIFY(QFile::copy(QStringLiteral(PURCHASING_EXE), client()));
    // Each run of this test has a single-instance guard of its own.
    m_instance = QStringLiteral("client-exit-") + QUuid::createUuid().toString(QUuid::Id128).left(12);

    m_t = std::make_unique<TestDatabase>();
    db::Query(m_t->db(), "INSERT INTO QA010MS (EMP_NO, EMP_K_NAME) VALUES ('E1', '홍길동')").exec();
    m_old = std::make_unique<TestDatabase>();
    db::Query(m_old->db(), "INSERT INTO SCHEMA_VERSION (VERSION, APPLIED_AT) VALUES (999, '2099-01-01 00:00:00')").exec();
    writeIni({});

    // Without a PASS the database user's name is its password: on PostgreSQL
    // a login of this test's own that reads both databases.
    m_user = QStringLiteral("purch");
    if (usingPostgres()) {
        m_user = QStringLiteral("purch_exit_") + m_instance.right(8);
        m_t->db().exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%1'").arg(m_user));
        for (TestDatabase* t : {m_t.get(), m_old.get()})
            t->db().exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(m_user));
    }
}

void TestClientExit::cleanupTestCase()
{
    if (usingPostgres() && m_t) {
        for (TestDatabase* t : {m_old.get(), m_t.get()})
            t->db().exec(QStringLiteral("DROP OWNED BY %1").arg(m_user));
        m_t->db().exec(QStringLiteral("DROP ROLE %1").arg(m_user));
    }
    m_old.reset();
    m_t.reset();
    m_exeDir.reset();
}

void TestClientExit::writeIni(const QString& pass) const
{
    QFile ini(m_exeDir->filePath(QStringLiteral("KXUpdate.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[PROGRAM]\nPASS=" + pass.toLatin1() + "\n");
}

QProcessEnvironment TestClientExit::environment(const QString& firstPaint) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PURCHASING_UNATTENDED"), QStringLiteral("1"));
    env.insert(QStringLiteral("USER"), m_instance);
    if (firstPaint.isEmpty())
        env.remove(QStringLiteral("PURCHASING_FIRST_PAINT"));
    else
        env.insert(QStringLiteral("PURCHASING_FIRST_PAINT"), firstPaint);
    return env;
}

void TestClientExit::start(QProcess& p, const QStringList& args, const QString& firstPaint) const
{
    p.setProcessEnvironment(environment(firstPaint));
    p.start(client(), args);
}

Run TestClientExit::run(const QStringList& args, const QString& firstPaint) const
{
    QProcess p;
    start(p, args, firstPaint);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-2, QString::fromUtf8(p.readAllStandardError())};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

void TestClientExit::exitStatus_data()
{
    QTest::addColumn<QString>("database");  // "" this test's database, "old" one of an unknown version
    QTest::addColumn<QStringList>("rest");  // arguments after the database and the user; "-": none at all
    QTest::addColumn<QString>("pass");      // PASS of KXUpdate.ini
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("told");      // what the user was told ("" nothing)

    QTest::newRow("normal close") << "" << QStringList{"E1", "홍길동"} << QString() << 0 << "";
    QTest::newRow("three arguments") << "" << QStringList{"E1"} << QString() << 1
                                     << "error: 이 프로그램은 단독으로 실행되지 않습니다.";
    QTest::newRow("five arguments") << "" << QStringList{"E1", "홍길동", "x"} << QString() << 1
                                    << "error: 이 프로그램은 단독으로 실행되지 않습니다.";
    QTest::newRow("no arguments") << "" << QStringList{"-"} << QString() << 1
                                  << "error: 이 프로그램은 단독으로 실행되지 않습니다.";
    QTest::newRow("no such database") << "absent" << QStringList{"E1", "홍길동"} << QString() << 1
                                      << "error: 데이터베이스와 연결할 수 없습니다.";
    QTest::newRow("unknown schema version") << "old" << QStringList{"E1", "홍길동"} << QString() << 1
                                            << "알 수 없는 데이터베이스 스키마 버전입니다: 999";
    QTest::newRow("damaged password entry") << "" << QStringList{"E1", "홍길동"} << QString("XYZ") << 1
                                            << "error: ";
    QTest::newRow("employee not in the master") << "" << QStringList{"P9999", "누구"} << QString() << 1
                                                << "error: 등록되지 않은 사번입니다. (P9999) 메인 프로그램(Veld.exe)에서 사번을 확인하십시오.";
}

void TestClientExit::exitStatus()
{
    QFETCH(QString, database);
    QFETCH(QStringList, rest);
    QFETCH(QString, pass);
    QFETCH(int, status);
    QFETCH(QString, told);

    QString name = m_t->name();
    if (database == "old")
        name = m_old->name();
    else if (database == "absent")
        name = usingPostgres() ? QStringLiteral("purch_absent_db") : m_exeDir->filePath("absent.db");
    const QStringList args = rest == QStringList{"-"} ? QStringList{} : QStringList{name, m_user} + rest;

    writeIni(pass);
    const Run r = run(args);
    writeIni({});
    QCOMPARE(r.status, status);
    if (told.isEmpty()) {
        QVERIFY2(r.err.contains("first-paint "), qPrintable(r.err));
        QVERIFY2(!r.err.contains("error: "), qPrintable(r.err));
    } else {
        QVERIFY2(r.err.contains(told), qPrintable(r.err));
        QVERIFY2(!r.err.contains("first-paint "), qPrintable(r.err));
    }
}

void TestClientExit::secondStartHandsOverAndEnds()
{
    // The first client stays open until it is killed at the end.
    QProcess first;
    start(first, {m_t->name(), m_user, "E1", "홍길동"}, QStringLiteral("1"));
    QString err;
    QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromUtf8(first.readAllStandardError())).contains("first-paint "), 60000);

    const Run second = run({m_t->name(), m_user, "E1", "홍길동"});
    QCOMPARE(second.status, 0);
    QVERIFY2(!second.err.contains("first-paint "), qPrintable(second.err)); // no window of its own
    QCOMPARE(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}

QTEST_GUILESS_MAIN(TestClientExit)
#include "tst_client_exit.moc"
