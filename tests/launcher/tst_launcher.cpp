/*
 * Tests the launcher window Tfrm_0Main: its defaults, signing in against a test database either by
 * keys or through signIn(), starting the client through a replaceable starter, offering the last
 * sign-in again, the messages for unknown employees and failed connections, and the local-socket
 * notice that the client has ended. Each test builds its own window on a temporary folder, and a
 * RecordingMessages instance catches the message boxes the window would show. Fixture supplies one
 * employee and, on PostgreSQL, a login role that exists only for the test and is dropped again.
 */
#include "RecordingMessages.h"
#include "TestDatabase.h"

#include "launcher/LauncherWindow.h"

#include "common/Password.h"
#include "database/Query.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

const QString kEmpNo = QStringLiteral("20240017");
const QString kEmpName = QStringLiteral("김하늘");

// A database with one employee, an empty launcher folder, and the database
// user the launcher signs in as. On PostgreSQL that user is a role whose
// password is its own name, so that the launcher's password rule (no
// KXUpdate.ini: the user name) lets it in.
struct Fixture {
    // Serves as the launcher's own folder: the window is built on it, and the tests write
    // KXUpdate.ini there and look there for veld.ini.
    QTemporaryDir exeDir;
    TestDatabase t;
    QString user = QStringLiteral("purchasing");

    Fixture()
    {
        db::Query(t.db(), "INSERT INTO QA010MS (EMP_NO, EMP_K_NAME) VALUES (:EMP_NO, :EMP_K_NAME)")
            .bind("EMP_NO", kEmpNo)
            .bind("EMP_K_NAME", kEmpName)
            .exec();
        if (usingPostgres()) {
            // Each fixture gets its own role name from 12 hex digits of a new UUID, so runs that
            // share a server do not collide.
            user = "purch_veld_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
            // The password is the role's own name, and membership in pg_read_all_data lets the
            // role read the test tables.
            t.db().exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%1' IN ROLE pg_read_all_data").arg(user));
        }
    }
    // The destructor body runs before the members are destroyed, so t's connection is still open
    // to drop the role.
    ~Fixture()
    {
        if (usingPostgres())
            t.db().exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(user));
    }

    void fill(Tfrm_0Main& w, const QString& empNo) const
    {
        w.edtDATABASE->setText(t.name());
        w.edtDB_USER->setText(user);
        w.edtEMP_NO->setText(empNo);
    }
};

// Replaces the file's whole content, because WriteOnly truncates an existing file and creates a
// missing one.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

class TestLauncher : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheDemoDatabase();
    void signInByKeysAndStartTheClient();
    void unknownEmployeeIsRefused();
    void connectionFailuresAreReported();
    void clientExitNoticeShowsInTheStatusLine();
};

void TestLauncher::startsWithTheDemoDatabase()
{
    QTemporaryDir dir;
    Tfrm_0Main w(dir.path());
    QCOMPARE(w.objectName(), QStringLiteral("frm_0Main"));
    QCOMPARE(w.windowTitle(), QStringLiteral("리조트 통합 시스템"));
    // The default database is data/purchasing.db in the parent of the launcher's folder, with the
    // ".." resolved, so the field shows an absolute path.
    QCOMPARE(w.edtDATABASE->text(), QDir::cleanPath(dir.path() + "/../data/purchasing.db"));
    QVERIFY(QDir::isAbsolutePath(w.edtDATABASE->text()));
    QCOMPARE(w.edtDB_USER->text(), QStringLiteral("purchasing"));
    QVERIFY(w.edtEMP_NO->text().isEmpty());
    QVERIFY(w.edtEMP_NAME->isReadOnly());
    QVERIFY(!w.btnPURCHASING->isEnabled());
    // The window listens on its local server from construction;
    // clientExitNoticeShowsInTheStatusLine relies on this.
    QVERIFY(w.isListening());
}

void TestLauncher::signInByKeysAndStartTheClient()
{
    RecordingMessages messages;
    Fixture f;
    QString program;
    QStringList arguments;
    {
        // The window lives only in this block, so it is destroyed before a second window is built
        // on the same folder.
        Tfrm_0Main w(f.exeDir.path());
        // The starter replaces launching a process: it records the program and arguments and
        // reports success.
        w.setStarter([&](const QString& p, const QStringList& a) {
            program = p;
            arguments = a;
            return true;
        });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The employee number is left empty so that it is typed by keys below.
        f.fill(w, {});

        // Enter moves from field to field; on the employee number it signs in.
        w.edtDATABASE->setFocus();
        QTest::keyClick(w.edtDATABASE, Qt::Key_Return);
        // QTRY_ polls, letting the event loop run until the focus has moved.
        QTRY_VERIFY(w.edtDB_USER->hasFocus());
        QTest::keyClick(w.edtDB_USER, Qt::Key_Return);
        QTRY_VERIFY(w.edtEMP_NO->hasFocus());
        QTest::keyClicks(w.edtEMP_NO, kEmpNo);
        QTest::keyClick(w.edtEMP_NO, Qt::Key_Return);

        // Sign-in must raise no message at all; if it does, the recorded texts are printed.
        QVERIFY2(messages.infos.isEmpty() && messages.errors.isEmpty(),
                 qPrintable((messages.infos + messages.errors).join(" | ")));
        QCOMPARE(w.edtEMP_NAME->text(), kEmpName);
        QVERIFY(w.btnPURCHASING->isEnabled());
        QTRY_VERIFY(w.btnPURCHASING->hasFocus());

        // Changing the employee number asks for a new sign-in.
        QTest::keyClick(w.edtEMP_NO, Qt::Key_Backspace);
        QVERIFY(!w.btnPURCHASING->isEnabled());
        QVERIFY(w.edtEMP_NAME->text().isEmpty());
        // Retyping the removed last digit restores the number. signIn() is then called directly
        // instead of by Return.
        QTest::keyClicks(w.edtEMP_NO, kEmpNo.right(1));
        QVERIFY(w.signIn());

        QTest::keyClick(w.btnPURCHASING, Qt::Key_Return);
        // The client is purchasing in the launcher's folder, given the database, user, employee
        // number and name in that order.
        QCOMPARE(program, f.exeDir.path() + "/purchasing");
        QCOMPARE(arguments, (QStringList{f.t.name(), f.user, kEmpNo, kEmpName}));
    }

    // The next start offers what was signed in with last.
    Tfrm_0Main again(f.exeDir.path());
    QCOMPARE(again.edtDATABASE->text(), f.t.name());
    QCOMPARE(again.edtDB_USER->text(), f.user);
    QCOMPARE(again.edtEMP_NO->text(), kEmpNo);
    // The name is not offered again, because only a new sign-in fills it, so the start button
    // stays disabled.
    QVERIFY(again.edtEMP_NAME->text().isEmpty());
    QVERIFY(!again.btnPURCHASING->isEnabled());
}

void TestLauncher::unknownEmployeeIsRefused()
{
    RecordingMessages messages;
    Fixture f;
    Tfrm_0Main w(f.exeDir.path());
    bool started = false;
    // The starter sets the flag and returns true; the test checks that it is never reached.
    w.setStarter([&](const QString&, const QStringList&) { return started = true; });
    f.fill(w, "99999999");

    QVERIFY(!w.signIn());
    QCOMPARE(messages.infos, QStringList{"등록되지 않은 사번입니다. (99999999)"});
    QVERIFY(messages.errors.isEmpty());
    QVERIFY(w.edtEMP_NAME->text().isEmpty());
    QVERIFY(!w.btnPURCHASING->isEnabled());
    QVERIFY(!w.startPurchasing());
    QVERIFY(!started);
    // A refused sign-in writes no veld.ini into the launcher folder.
    QVERIFY(!QFile::exists(f.exeDir.filePath("veld.ini")));

    messages.clear();
    w.edtEMP_NO->clear();
    // An empty employee number is refused with its own message.
    QVERIFY(!w.signIn());
    QCOMPARE(messages.infos, QStringList{"사번을 입력하십시오."});
}

void TestLauncher::connectionFailuresAreReported()
{
    // Every connection failure starts with this text, and the error detail follows it; the size
    // check below requires that detail to be there.
    const QString connectFailure = QStringLiteral("데이터베이스와 연결할 수 없습니다.\r\r에러내용:\r");
    RecordingMessages messages;
    Fixture f;

    Tfrm_0Main w(f.exeDir.path());
    f.fill(w, kEmpNo);
    // A database that cannot be opened: a name the server does not have, or a file that does not
    // exist in the temporary folder.
    w.edtDATABASE->setText(usingPostgres() ? QStringLiteral("purch_no_such_db")
                                           : f.exeDir.filePath("missing.db"));
    QVERIFY(!w.signIn());
    QCOMPARE(messages.errors.size(), 1);
    QVERIFY2(messages.errors.first().startsWith(connectFailure), qPrintable(messages.errors.first()));
    QVERIFY(messages.errors.first().size() > connectFailure.size());
    QVERIFY(!w.btnPURCHASING->isEnabled());

    // The password comes from KXUpdate.ini in the launcher's own folder: a
    // PASS there that is not a scrambled password stops the sign-in.
    messages.clear();
    // PASS must decode as a scrambled password. "not-hex" cannot, and the sign-in reports it as a
    // connection failure.
    writeFile(f.exeDir.filePath("KXUpdate.ini"), "[PROGRAM]\nPASS=not-hex\n");
    f.fill(w, kEmpNo);
    QVERIFY(!w.signIn());
    QCOMPARE(messages.errors.size(), 1);
    QVERIFY2(messages.errors.first().startsWith(connectFailure), qPrintable(messages.errors.first()));

    if (usingPostgres()) {
        // A scrambled password there is the one sent to the server.
        messages.clear();
        // The scrambler is built from the same folder's settings, so the encoded PASS uses the key
        // the launcher decodes it with.
        const PasswordScrambler s = PasswordScrambler::fromSettings(f.exeDir.path());
        f.t.db().exec(QStringLiteral("ALTER ROLE %1 PASSWORD 'v3ld-pw'").arg(f.user));
        writeFile(f.exeDir.filePath("KXUpdate.ini"),
                  "[PROGRAM]\nPASS=" + EncodeIniPassword("v3ld-pw", s.startKey, s).toLatin1() + "\n");
        QVERIFY(w.signIn());
        QVERIFY(messages.errors.isEmpty());
    }
}

void TestLauncher::clientExitNoticeShowsInTheStatusLine()
{
    QTemporaryDir dir;
    Tfrm_0Main w(dir.path());
    QSignalSpy exited(&w, &Tfrm_0Main::clientExited);

    // Each send opens a new connection to the window's server, writes one line and disconnects.
    const auto send = [](const QByteArray& text) {
        QLocalSocket s;
        s.connectToServer(Tfrm_0Main::serverName());
        QVERIFY(s.waitForConnected(2000));
        s.write(text);
        QVERIFY(s.waitForBytesWritten(2000));
        s.disconnectFromServer();
    };

    send("1124\n"); // another message: not the client's exit
    // A negative cannot be polled for, so the test waits a fixed 100 ms before checking that
    // nothing was signalled.
    QTest::qWait(100);
    QCOMPARE(exited.count(), 0);
    QVERIFY(w.lblSTATUS->text() != Tfrm_0Main::clientExitText());

    send("1924\n");
    // QTRY_ lets the event loop deliver the line before the signal is counted.
    QTRY_COMPARE(exited.count(), 1);
    QCOMPARE(w.lblSTATUS->text(), QStringLiteral("구매 자재 관리 프로그램이 종료되었습니다."));
}

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
