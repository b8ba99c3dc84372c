/*
 * Drives the purchasing-closing screen (TfrmOEB010) and the computing-closing screen (TfrmOEB020)
 * side by side against the demo database. Each test presses their buttons, then checks the
 * recorded messages, the closing flags in OZ030MS and the average-cost rows in OZ040MS. init opens
 * a client, a message recorder and both screens before every test, and cleanup tears them down in
 * reverse order. The helpers read the tables directly, so each assertion checks what the screens
 * wrote, not only what they show.
 */
#include "DockedMain.h"
#include "LineEntry.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"

#include "database/Database.h"
#include "inventory/OEB010.h"
#include "inventory/OEB020.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QDate>
#include <QPushButton>
#include <QtTest>

using namespace testsupport;

namespace {

// "YYYY-MM" of the server's month moved by `months`.
QString monthText(const QString& today, int months)
{
    // Parses the ISO date and shifts it by whole months before formatting. For example,
    // "2024-03-15" with -2 gives "2024-01". An unparsable date stays invalid and formats as an
    // empty string.
    return QDate::fromString(today, Qt::ISODate).addMonths(months).toString(QStringLiteral("yyyy-MM"));
}

// Gives the month's purchasing and computing flags as "ORDE/COMP". The tests expect "/" for a
// month never closed and "N/N" once both closings are cancelled, so the two states can be told
// apart.
QString flags(const QString& yymm)
{
    const QString orde = scalar("SELECT ORDE_CLOSE FROM OZ030MS WHERE CLOS_YYMM = :M", {{"M", yymm}}).toString();
    const QString comp = scalar("SELECT COMP_CLOSE FROM OZ030MS WHERE CLOS_YYMM = :M", {{"M", yymm}}).toString();
    return orde + "/" + comp;
}

// Counts the average-cost rows of the month, which the purchasing closing writes.
int averageRows(const QString& yymm)
{
    return scalar("SELECT COUNT(*) FROM OZ040MS WHERE YYMM = :M", {{"M", yymm}}).toInt();
}

} // namespace

// Every slot runs between init and cleanup, so each test starts with fresh screens and an empty
// message record.
class TestOEB010 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void closingsGoForwardAndBackOneStepAtATime();
    void refusalRollsBackTheMonth();
    void monthFieldIsCheckedOnLeavingAndAtThePress();
    void openedFromTheProgramTable();

private:
    // Types the month into the screen's field and presses one of its buttons.
    void press(QWidget& s, const QString& month, const char* button);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOEB010> m_purchasing;
    std::unique_ptr<TfrmOEB020> m_computing;
    // The server's date as GetSystemDate returns it, "yyyy-MM-dd". Every month used by the tests
    // is derived from it.
    QString m_today;
};

void TestOEB010::init()
{
    m_client = std::make_unique<DemoClient>("P0001", QString(), "10.1.2.4");
    m_messages = std::make_unique<RecordingMessages>();
    m_purchasing = showActive<TfrmOEB010>();
    QVERIFY(m_purchasing);
    m_computing = showActive<TfrmOEB020>();
    QVERIFY(m_computing);
    m_today = m_purchasing->GetSystemDate();
    // The month field must start on the server's month, the first seven characters of its ISO
    // date.
    QCOMPARE(m_purchasing->medYYMM->Text(), m_today.left(7));
}

void TestOEB010::cleanup()
{
    // Teardown runs in the reverse order of init: the screens first, then the recorder, then the
    // client they were opened with.
    m_computing.reset();
    m_purchasing.reset();
    m_messages.reset();
    m_client.reset();
}

void TestOEB010::press(QWidget& s, const QString& month, const char* button)
{
    // Both screens are open at once, so the target is activated before its field is typed into.
    s.activateWindow();
    auto* field = child<TDateEdit>(s, "medYYMM");
    field->setText(month);
    child<QPushButton>(s, button)->click();
}

// The demo's first month is purchasing-closed, the next one open: it closes
// for purchasing, then for computing, and goes back the same way, one
// step at a time; the average costs stay when a closing is cancelled.
void TestOEB010::closingsGoForwardAndBackOneStepAtATime()
{
    TfrmOEB010& p = *m_purchasing;
    TfrmOEB020& c = *m_computing;
    const QString month = monthText(m_today, -2);
    // The stored key is the month without its dash: "2024-01" becomes "202401", the form held in
    // CLOS_YYMM and YYMM.
    const QString yymm = QString(month).remove('-');
    QCOMPARE(flags(yymm), QString("/"));

    // Before any purchasing closing exists, the computing closing and the purchasing cancel both
    // refuse with the same month-check message.
    press(c, month, "bbEnd");
    QCOMPARE(m_messages->infos, QStringList{month + " 해당 월 마감체크"});
    press(p, month, "bbtEnd_Cancel");
    QCOMPARE(m_messages->infos.last(), month + " 해당 월 마감체크");
    m_messages->clear();

    press(p, month, "bbEnd");
    QCOMPARE(m_messages->infos, QStringList{"[ " + month + " ] 구매마감 처리가 완료 되었습니다."});
    QCOMPARE(flags(yymm), QString("Y/"));
    // Kept so the test can show later that cancelling leaves the average costs in place.
    const int averages = averageRows(yymm);
    QVERIFY(averages > 0);
    // The search ran again: the month, and its average costs at the right.
    QCOMPARE(p.rgdEnd->RowCount(), 1);
    QCOMPARE(p.rgdEnd->Cells("CLOS_YYMM", 0), yymm);
    QCOMPARE(p.rgdEnd->Cells("ORDE_CLOSE", 0), QString("Y"));
    QCOMPARE(p.rgdItem->RowCount(), averages);
    // The footer's second cell holds the row count with English grouping, so 1234 shows as
    // "1,234".
    QCOMPARE(p.rgdItem->FooterText(1), QLocale(QLocale::English).toString(averages));
    const QString item = p.rgdItem->Cells("ITEM_CODE", 0);
    // The first item's amount in the grid must equal the stored OZ040MS amount.
    QCOMPARE(p.rgdItem->Number("AMT", 0),
             scalar("SELECT AMT FROM OZ040MS WHERE YYMM = :M AND ITEM_CODE = :I", {{"M", yymm}, {"I", item}}).toDouble());
    m_messages->clear();

    press(c, month, "bbEnd");
    QCOMPARE(m_messages->infos, QStringList{"[ " + month + " ] 전산마감 처리가 완료 되었습니다."});
    QCOMPARE(flags(yymm), QString("Y/Y"));
    QCOMPARE(c.rgdEnd->Cells("COMP_CLOSE", 0), QString("Y"));
    m_messages->clear();

    // Back: the purchasing closing only once the computing one is gone.
    press(p, month, "bbtEnd_Cancel");
    // While both closings stand, the purchasing cancel is refused and both flags stay "Y".
    QCOMPARE(m_messages->infos, QStringList{month + " 해당 월이 구매 및 전산마감 되었습니다."});
    QCOMPARE(flags(yymm), QString("Y/Y"));
    press(c, month, "bbtEnd_Cancel");
    QCOMPARE(m_messages->infos.last(), "[ " + month + " ] 전산마감 취소 되었습니다.");
    QCOMPARE(flags(yymm), QString("Y/N"));
    // Once only the purchasing closing remains, a second computing cancel is refused with its own
    // message.
    press(c, month, "bbtEnd_Cancel");
    QCOMPARE(m_messages->infos.last(), month + " 해당 월이 구매마감 되었습니다.");
    press(p, month, "bbtEnd_Cancel");
    QCOMPARE(m_messages->infos.last(), "[ " + month + " ] 구매마감 취소 되었습니다.");
    QCOMPARE(flags(yymm), QString("N/N"));
    // After both cancels, OZ040MS still holds as many rows for the month as the closing wrote.
    QCOMPARE(averageRows(yymm), averages);
    QCOMPARE(ledgerDifferences(), QStringList());

    // An empty field lists every month, newest first.
    p.medYYMM->clear();
    p.bbtSearch->click();
    // With the field empty, the search lists every month. Row 0 is the test's month, and row 1
    // must be earlier. Fixed-width "yyyyMM" strings compare in date order.
    QVERIFY(p.rgdEnd->RowCount() >= 2);
    QCOMPARE(p.rgdEnd->Cells("CLOS_YYMM", 0), yymm);
    QVERIFY(p.rgdEnd->Cells("CLOS_YYMM", 1) < yymm);
}

// The procedure's refusal is the only message, and the month stays as it was.
void TestOEB010::refusalRollsBackTheMonth()
{
    // For the month before the server's, the procedure refuses the purchasing closing.
    const QString month = monthText(m_today, -1);
    const QString yymm = QString(month).remove('-');
    press(*m_purchasing, month, "bbEnd");
    QCOMPARE(m_messages->infos.size(), 1);
    // Only part of the refusal text is matched; the full message is printed if the check fails.
    QVERIFY2(m_messages->infos.first().contains("구매마감 되지 않았습니다"), qPrintable(m_messages->infos.first()));
    QCOMPARE(flags(yymm), QString("/"));
    QCOMPARE(averageRows(yymm), 0);
    // The refusal must not leave a transaction open on the shared connection.
    QVERIFY(!db::dbsDB().inTransaction());
}

void TestOEB010::monthFieldIsCheckedOnLeavingAndAtThePress()
{
    // The computing screen is closed, so focus moves only among the purchasing screen's own
    // widgets.
    m_computing.reset();
    TfrmOEB010& p = *m_purchasing;
    p.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    struct Case {
        QString typed;
        QStringList messages;
    };
    const QList<Case> cases{
        {"20261", {}},                                  // incomplete: cleared silently
        {"202613", {"년월을 정확히 입력하여 주십시오."}}, // no month: cleared with the message
    };
    for (const Case& k : cases) {
        m_messages->clear();
        p.medYYMM->setFocus();
        p.medYYMM->setText(k.typed);
        p.rgdEnd->setFocus();
        // For a case that expects a message, the condition holds at once, since the message may
        // keep focus on the field. Otherwise the check waits until the field loses focus.
        QTRY_VERIFY(!p.medYYMM->hasFocus() || !k.messages.isEmpty());
        QCOMPARE(m_messages->infos, k.messages);
        // Both cases leave the field with no digits.
        QCOMPARE(p.medYYMM->Digits(), QString());
    }
    m_messages->clear();
    // With the field empty, each button refuses with its own message, in press order.
    child<QPushButton>(p, "bbEnd")->click();
    child<QPushButton>(p, "bbtEnd_Cancel")->click();
    QCOMPARE(m_messages->infos,
             (QStringList{"마감 년월을 정확히 입력하십시오", "마감 취소할 년월을 정확히 입력하십시오"}));
}

void TestOEB010::openedFromTheProgramTable()
{
    m_computing.reset();
    // Both fixture screens are closed, so the docked screen is the only one open.
    m_purchasing.reset();
    DockedMain docked;
    // Opened through the program table by its title and program code, the way the main window
    // opens it.
    auto* s = docked.open<TfrmOEB010>("구매마감", "OEB010");
    QVERIFY(s);
    QTest::keyClick(s, Qt::Key_F3);
    // Either nothing is listed, or the first CLOS_YYMM has six characters, "yyyyMM".
    QVERIFY(s->rgdEnd->RowCount() == 0 || s->rgdEnd->Cells("CLOS_YYMM", 0).size() == 6);
    QVERIFY(savePicture(docked.main, "oeb010.png"));
}

QTEST_MAIN(TestOEB010)
#include "tst_oeb010.moc"
