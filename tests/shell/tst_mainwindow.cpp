/*
 * Drives start-up and the main window's menus and tabs against a test database holding menus for
 * employee E1. StartClient is checked for refusing the wrong number of arguments and a missing
 * database. The tab tests use TestMain, which embeds FakeScreen widgets instead of real screens
 * and gives no screen for OXI999. The database and its menus are loaded once for the whole run,
 * while each test gets a fresh temporary folder, a RecordingMessages that collects error messages
 * and a new data module, and opens the shared connection itself before building a window.
 */
#include "RecordingMessages.h"
#include "TestDatabase.h"

#include "common/Session.h"
#include "database/Query.h"
#include "shell/O0Main.h"
#include "shell/SingleInstance.h"
#include "shell/StartUp.h"
#include "shell/ZZD000.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

const QString kProject = QStringLiteral("PURCHASING");

void exec(db::Database& d, const QString& sql, const QVariantHash& params = {})
{
    db::Query(d, sql).bindAll(params).exec();
}

// A docked screen that may refuse to close.
class FakeScreen : public QWidget {
public:
    explicit FakeScreen(const QString& id) { setObjectName("frm" + id); new QLineEdit(this); }
    // When true the close event is ignored, so closing the tab, and with it the main window, must
    // stop there.
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (refuse)
            e->ignore();
        else
            e->accept();
    }
};

class TestMain : public TfrmZZMain {
public:
    using TfrmZZMain::TfrmZZMain;
    // Ids listed here make CreateScreen return nullptr, the case of a program that has no screen.
    QStringList unbuilt{"OXI999"};

protected:
    QWidget* CreateScreen(const QString& id) override
    {
        return unbuilt.contains(id) ? nullptr : EmbedScreen(new FakeScreen(id));
    }
};

// Menus for employee E1: M1 with two programs, M2 whose only program is withdrawn.
void loadMenus(db::Database& d)
{
    // This code row supplies the name shown in parentheses in the window caption for user PURCH.
    exec(d, "INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME) VALUES ('Z9999', 'PURCH', '본사 운영')");
    exec(d, "INSERT INTO ZA040MS (PROJECT_ID, MENU_ID, MENU_NAME, DISPLAY_SEQ) VALUES ('PURCHASING', 'M1', '기준정보', 1)");
    exec(d, "INSERT INTO ZA040MS (PROJECT_ID, MENU_ID, MENU_NAME, DISPLAY_SEQ) VALUES ('PURCHASING', 'M2', '출고', 2)");
    const QList<QStringList> programs = {{"M1", "OXI010", "품목코드등록(&A)"}, {"M1", "OXI020", "품목분류코드 등록"},
                                         {"M2", "ODI010", "출고 의뢰 등록"}};
    int seq = 0;
    for (const auto& p : programs) {
        exec(d, "INSERT INTO ZA050MS (PROJECT_ID, MENU_ID, PROGRAM_ID, PROGRAM_NAME, DISPLAY_SEQ) "
                "VALUES ('PURCHASING', :M, :P, :N, :S)",
             {{"M", p[0]}, {"P", p[1]}, {"N", p[2]}, {"S", ++seq}});
        // Each program is tied to level 9, and E1 is given level 9 below, so all three are granted
        // before the per-program override.
        exec(d, "INSERT INTO ZA140MS (PROJECT_ID, PROJECT_LEVEL, PROGRAM_ID) VALUES ('PURCHASING', '9', :P)", {{"P", p[1]}});
    }
    exec(d, "INSERT INTO ZA130MS (EMP_NO, PROJECT_ID, PROJECT_LEVEL) VALUES ('E1', 'PURCHASING', '9')");
    // ADD_YN 'N' takes ODI010 away from E1. That leaves M2 empty, so the menu bar shows only M1
    // and the window menu.
    exec(d, "INSERT INTO ZA150MS (EMP_NO, PROJECT_ID, PROGRAM_ID, ADD_YN) VALUES ('E1', 'PURCHASING', 'ODI010', 'N')");
}

QStringList menuTitles(QMainWindow& w)
{
    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
        titles << a->text();
    return titles;
}

QStringList windowEntries(TfrmZZMain& w)
{
    QStringList ids;
    const QList<QAction*> actions = w.windowMenu()->actions();
    // Starts at 1 because the first action of the window menu is not a program entry; the rest
    // carry their program id in data().
    for (int i = 1; i < actions.size(); ++i)
        ids << actions.at(i)->data().toString();
    return ids;
}

QStringList tabIds(TfrmZZMain& w)
{
    QStringList ids;
    // Program ids are read from the tab tooltips, since the tab text is the caption with its
    // accelerator removed.
    for (int i = 0; i < w.tabs()->count(); ++i)
        ids << w.tabs()->tabToolTip(i);
    return ids;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void refusesOtherThanFourArguments_data();
    void refusesOtherThanFourArguments();
    void noConnectionNoMainWindow();
    void buildsMenuAndCaption();
    void programLimitAndActivation();
    void closingMiddleTabKeepsEntries();
    void closeKeyWithoutTabsDoesNothing();
    void unbuiltProgramLeavesNoTab();
    void closingMainWindowClosesTabsAndNotifiesLauncher();
    void refusedScreenKeepsMainWindowOpen();
    void secondInstanceRaisesFirst();

private:
    std::unique_ptr<TestDatabase> m_t;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmZZD000> m_dm;
};

void TestMainWindow::initTestCase()
{
    m_t = std::make_unique<TestDatabase>();
    loadMenus(m_t->db());
}

void TestMainWindow::cleanupTestCase()
{
    m_t.reset();
}

void TestMainWindow::init()
{
    // Each test gets a new folder, so a Main.ini written by one test never reaches another.
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages = std::make_unique<RecordingMessages>();
    m_dm = std::make_unique<TfrmZZD000>();
}

void TestMainWindow::cleanup()
{
    m_dm.reset();
    m_messages.reset();
    m_dir.reset();
}

void TestMainWindow::refusesOtherThanFourArguments_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("three") << 3;
    QTest::newRow("five") << 5;
}

void TestMainWindow::refusesOtherThanFourArguments()
{
    QFETCH(int, count);
    // Taking the first 3 or 5 of five values gives one argument too few or one too many.
    const QStringList args = QStringList{m_t->name(), "purch", "E1", "홍길동", "extra"}.mid(0, count);
    auto main = StartClient(*m_dm, m_dir->path(), args, kProject);
    QVERIFY(!main);
    QCOMPARE(m_messages->errors,
             QStringList{"이 프로그램은 단독으로 실행되지 않습니다.\r메인 프로그램(Veld.exe)으로 실행하십시오."});
    // A refused start must leave the shared connection closed.
    QVERIFY(!db::dbsDB().isOpen());
}

void TestMainWindow::noConnectionNoMainWindow()
{
    const QString missing = usingPostgres() ? QString("purch_absent_db") : m_dir->filePath("absent.db");
    auto main = StartClient(*m_dm, m_dir->path(), {missing, m_t->user(), "E1", "홍길동"}, kProject);
    QVERIFY(!main);
    QCOMPARE(m_messages->errors.size(), 1);
    QVERIFY(m_messages->errors.first().startsWith("데이터베이스와 연결할 수 없습니다."));
}

void TestMainWindow::buildsMenuAndCaption()
{
    gEmpNo = "E1";
    gExeDir = WithTrailingSeparator(m_dir->path());
    db::dbsDB().open(m_t->name(), m_t->user(), m_t->password());
    TfrmO0Main w(kProject, "purch"); // lower case finds the upper-case label
    QVERIFY(w.FormCreate());
    QCOMPARE(w.windowTitle(), QString("구매 자재 관리(본사 운영)"));
    QCOMPARE(menuTitles(w), (QStringList{"기준정보", "창(&W)"}));
    QCOMPARE(w.minimumSize(), QSize(1024, 746));
    // With no Main.ini in the fresh folder the limit falls back to 10.
    QCOMPARE(w.programLimit(), 10);
}

void TestMainWindow::programLimitAndActivation()
{
    QFile ini(m_dir->filePath("Main.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Caps the number of open programs at 3 for this window.
    ini.write("[MAIN]\nPROGRAM_COUNT=3\n");
    ini.close();
    gExeDir = WithTrailingSeparator(m_dir->path());
    db::dbsDB().open(m_t->name(), m_t->user(), m_t->password());
    TestMain w(kProject, "purch");
    QVERIFY(w.FormCreate());
    QCOMPARE(w.programLimit(), 3);
    QVERIFY(w.OpenProgram("품목코드등록(&A)", "OXI010"));
    // The accelerator (&A) is dropped from the tab caption.
    QCOMPARE(w.tabs()->tabText(0), QString("품목코드등록"));
    QVERIFY(w.OpenProgram("B", "OXI020"));
    QVERIFY(w.OpenProgram("C", "OXI030"));
    // A fourth program is refused, with one message naming the limit.
    QVERIFY(!w.OpenProgram("D", "OXI040"));
    QCOMPARE(m_messages->errors, QStringList{"최대 3개의 프로그램만 동시에 실행할 수 있습니다."});
    // Opening an id that is already open, even under another caption, returns false but makes the
    // existing tab active, and shows no second message.
    QVERIFY(!w.OpenProgram("품목코드등록", "OXI010"));
    QCOMPARE(w.activeProgramId(), QString("OXI010"));
    QCOMPARE(w.tabCount(), 3);
    QCOMPARE(m_messages->errors.size(), 1);
}

void TestMainWindow::closingMiddleTabKeepsEntries()
{
    db::dbsDB().open(m_t->name(), m_t->user(), m_t->password());
    TestMain w(kProject, "purch");
    QVERIFY(w.FormCreate());
    for (const char* id : {"OXI010", "OXI020", "OXI030"})
        QVERIFY(w.OpenProgram(id, id));
    // Closing the middle one of three tabs checks that the entries after the removed one still
    // belong to their own programs.
    w.tabs()->setCurrentIndex(1);
    w.CloseActiveTab();
    QCOMPARE(tabIds(w), (QStringList{"OXI010", "OXI030"}));
    QCOMPARE(windowEntries(w), tabIds(w));
    // Each remaining entry still opens its own tab.
    w.windowMenu()->actions().at(2)->trigger();
    QCOMPARE(w.activeProgramId(), QString("OXI030"));
    w.windowMenu()->actions().at(1)->trigger();
    QCOMPARE(w.activeProgramId(), QString("OXI010"));
    QCOMPARE(w.tabCount(), 2);
}

void TestMainWindow::closeKeyWithoutTabsDoesNothing()
{
    db::dbsDB().open(m_t->name(), m_t->user(), m_t->password());
    TestMain w(kProject, "purch");
    QVERIFY(w.FormCreate());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // F12 closes the active tab; with none open it must neither close the main window nor show a
    // message.
    QTest::keyClick(&w, Qt::Key_F12);
    QCOMPARE(w.tabCount(), 0);
    QVERIFY(w.isVisible());
    QVERIFY(m_messages->errors.isEmpty());
    // With a tab open, F12 closes it and shows the empty work space again.
    QVERIFY(w.OpenProgram("A", "OXI010"));
    QTest::keyClick(&w, Qt::Key_F12);
    QCOMPARE(w.tabCount(), 0);
    QVERIFY(!w.tabs()->isVisible());
    // panTabs is the empty work space shown once no tab remains.
    QVERIFY(w.findChild<QWidget*>("panTabs")->isVisible());
}

void TestMainWindow::unbuiltProgramLeavesNoTab()
{
    db::dbsDB().open(m_t->name(), m_t->user(), m_t->password());
    TfrmO0Main w(kProject, "purch");
    QVERIFY(w.FormCreate());
    // The real window's program table; the count catches programs added or dropped without this
    // test being updated.
    QCOMPARE(ProgramTable().size(), 71);
    // OXI010 may fail to open in the real window, but if it opens it must leave exactly one tab.
    QVERIFY(!w.OpenProgram("품목코드등록", "OXI010") || w.tabCount() == 1);
    // An id absent from the program table is refused silently: no tab, no window entry and no
    // message.
    QVERIFY(!w.OpenProgram("?", "ZZZ999"));
    QVERIFY(!tabIds(w).contains("ZZZ999"));
    QCOMPARE(windowEntries(w), tabIds(w));
    QVERIFY(m_messages->errors.isEmpty());
}

void TestMainWindow::closingMainWindowClosesTabsAndNotifiesLauncher()
{
    QLocalServer launcher;
    // Removes a socket left behind by an earlier run so that listen can succeed.
    QLocalServer::removeServer("Tfrm_0Main-test");
    QVERIFY(launcher.listen("Tfrm_0Main-test"));
    QByteArray received;
    // The launcher collects every byte the main window sends while closing.
    connect(&launcher, &QLocalServer::newConnection, this, [&] {
        QLocalSocket* s = launcher.nextPendingConnection();
        connect(s, &QLocalSocket::readyRead, this, [&received, s] { received += s->readAll(); });
    });

    db::dbsDB().open(m_t->name(), m_t->user(), m_t->password());
    TestMain w(kProject, "purch");
    w.setLauncherServerName("Tfrm_0Main-test");
    QVERIFY(w.FormCreate());
    QList<QPointer<QWidget>> screens;
    for (const char* id : {"OXI010", "OXI020", "OXI030"}) {
        QVERIFY(w.OpenProgram(id, id));
        // QPointer turns null once each fake screen is deleted, which lets the test see the
        // deletion.
        screens << w.tabs()->currentWidget()->findChild<FakeScreen*>();
    }
    w.show();
    QVERIFY(w.close());
    QCOMPARE(w.tabCount(), 0);
    // The screens may be deleted later by deferred deletion, so the check waits for it.
    QTRY_VERIFY(std::all_of(screens.begin(), screens.end(), [](const QPointer<QWidget>& s) { return s.isNull(); }));
    // The bytes the main window sends to the launcher are compared exactly.
    QTRY_COMPARE(received, QByteArray("1924\n"));
}

void TestMainWindow::refusedScreenKeepsMainWindowOpen()
{
    db::dbsDB().open(m_t->name(), m_t->user(), m_t->password());
    TestMain w(kProject, "purch");
    // No server listens under this name, so closing has nobody to notify.
    w.setLauncherServerName("Tfrm_0Main-none");
    QVERIFY(w.FormCreate());
    QVERIFY(w.OpenProgram("A", "OXI010"));
    QVERIFY(w.OpenProgram("B", "OXI020"));
    // The active OXI020 closes; then OXI010 becomes active and refuses.
    w.tabs()->widget(0)->findChild<FakeScreen*>()->refuse = true;
    w.show();
    // close returns false because OXI010 refused; OXI020, closed first, stays closed.
    QVERIFY(!w.close());
    QCOMPARE(tabIds(w), QStringList{"OXI010"});
    QCOMPARE(windowEntries(w), tabIds(w));
    QVERIFY(w.isVisible());
}

void TestMainWindow::secondInstanceRaisesFirst()
{
    // The process id keeps the socket name unique to this run.
    const QString name = "Veld_o-test-" + QString::number(QCoreApplication::applicationPid());
    SingleInstance first(name);
    QVERIFY(first.acquire());
    // Only the user who runs the client may ask it to come forward.
    const QFileInfo socket(LocalSocketPath(name));
    QVERIFY(socket.exists());
    // The socket may carry no read or write bits for group or others.
    QCOMPARE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    SingleInstance second(name);
    // The name is already held, so the second acquire fails; notifyRunning then asks the first to
    // come forward, and the spy waits up to 3 seconds for raiseRequested.
    QVERIFY(!second.acquire());
    QVERIFY(second.notifyRunning());
    QVERIFY(raised.wait(3000));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
