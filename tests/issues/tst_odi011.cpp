/*
 * Tests the issue-confirmation screen TfrmODI011, where listed issues are ticked and confirmed or
 * cancelled in one press. Each test inserts pending issues (APPR_GUBUN '3') directly. It lists
 * them with search(), then press() ticks rows in column 0, types the date into medAPPR_DATE and
 * clicks bbtAppr. That button confirms or cancels depending on the list's state, as its caption
 * shows. Outcomes are read from OD010MS through stored(), from the ledger in "issued/remaining"
 * form, and from RecordingMessages. init gives both fresh items an opening stock of 10 in
 * warehouse '110'.
 */
#include "IssueFixture.h"
#include "LineEntry.h"
#include "Popups.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"
#include "TwoClerks.h"

#include "common/PopupWnd.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"
#include "issues/ODI011.h"
#include "issues/sql/Issues.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QPushButton>
#include <QtTest>

using namespace testsupport;
using namespace issuefixture;

class TestODI011 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void confirmedOnAnotherDayPostsInThatMonth();
    void refusedRowLeavesTheWholePressUndone();
    void closedDaysRefuse_data();
    void closedDaysRefuse();
    void changedElsewhereIsSkipped_data();
    void changedElsewhereIsSkipped();

private:
    TfrmODI011& w() { return *m_w; }
    // The issue list; column 0 holds the tick boxes that press() sets.
    TRealGrid* list() { return child<TRealGrid>(w(), "rgdOD010MS"); }
    // An unconfirmed issue of the warehouse "110" on the day: one line.
    void pendingIssue(const QString& no, int num, const QString& item, double qty);
    void search();
    void press(const QList<int>& rows, const QString& date);
    QString stored(const QString& no);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmODI011> m_w;
    QString m_today;
    QStringList m_items;
};

void TestODI011::init()
{
    m_client = std::make_unique<DemoClient>("P1001", QString(), "10.1.2.4");
    m_messages = std::make_unique<RecordingMessages>();
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    m_w = showActive<TfrmODI011>(QSize(1280, 800));
    QVERIFY(m_w);
    m_today = w().GetSystemDate();
    m_items = freshItems(2);
    openingStock("110", m_items[0], 10, m_today);
    openingStock("110", m_items[1], 10, m_today);
}

void TestODI011::cleanup()
{
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    m_client.reset();
}

// DELI_NUM is 900 plus num, so "DEX1" with num 1 is stored as 901. changedElsewhereIsSkipped
// deletes its lines by that number.
void TestODI011::pendingIssue(const QString& no, int num, const QString& item, double qty)
{
    db::Query(db::dbsDB(), "INSERT INTO OD010MS (DELI_DATE, STRG_CODE, DELI_NUM, DELI_NO, DELI_GUBUN, APPR_GUBUN) "
                           "VALUES (:D, '110', :N, :NO, '1', '3')")
        .bind("D", m_today)
        .bind("N", 900 + num)
        .bind("NO", no)
        .exec();
    db::Query(db::dbsDB(), "INSERT INTO OD010DT (DELI_DATE, STRG_CODE, DELI_NUM, DELI_SEQ, ITEM_CODE, QTY) "
                           "VALUES (:D, '110', :N, 1, :I, :Q)")
        .bind("D", m_today)
        .bind("N", 900 + num)
        .bind("I", item)
        .bind("Q", qty)
        .exec();
}

// The "DEX" filter on the number limits the list to the issues these tests insert.
void TestODI011::search()
{
    edit(w(), "edtDELI_NO_S")->setText("DEX");
    QTest::keyClick(&w(), Qt::Key_F3);
}

void TestODI011::press(const QList<int>& rows, const QString& date)
{
    // Rows are ticked before the date is typed, and the date is only read when the button is
    // clicked.
    for (int row : rows)
        list()->setChecked(0, row, true);
    child<TDateEdit>(w(), "medAPPR_DATE")->setText(date);
    w().bbtAppr->click();
}

QString TestODI011::stored(const QString& no)
{
    // Gives "status/date", with '-' for a missing APPR_DATE. A pending issue reads "3/-"; an issue
    // whose row is gone yields an empty string.
    return scalar("SELECT APPR_GUBUN || '/' || COALESCE(APPR_DATE, '-') FROM OD010MS WHERE DELI_NO = :N", {{"N", no}}).toString();
}

// Confirmed on the first day of next month, the issue is posted in that
// month; cancelled in a second press, the posting is gone and the row keeps
// its confirmation date.
void TestODI011::confirmedOnAnotherDayPostsInThatMonth()
{
    TfrmODI011& s = w();
    pendingIssue("DEX1", 1, m_items[0], 4);
    search();
    QCOMPARE(list()->RowCount(), 1);
    QCOMPARE(list()->Cells("APPR_GUBUN_NM", 0), QString("미 확 정"));
    QCOMPARE(s.bbtAppr->text(), QString("의뢰확정"));
    // A date in the following month shows that the posting follows the confirmation date, not the
    // issue date.
    const QString later = nextMonth(m_today);
    press({0}, later);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(stored("DEX1"), "2/" + later);
    QCOMPARE(list()->Cells("APPR_GUBUN_NM", 0), QString("확    정"));
    QCOMPARE(list()->Cells("APPR_DATE", 0), later);
    // The issue day's month is untouched ("0/10"), and the 4 units appear in the later month
    // ("4/6").
    QCOMPARE(ledger("110", m_items[0], m_today), QString("0/10"));
    QCOMPARE(ledger("110", m_items[0], later), QString("4/6"));
    QCOMPARE(ledgerDifferences(), QStringList());

    // Once the row is confirmed the button offers cancellation, so the same press now cancels.
    QCOMPARE(s.bbtAppr->text(), QString("확정취소"));
    press({0}, m_today);
    // Cancelling sets status '1' but keeps the earlier confirmation date, even though a different
    // date was typed.
    QCOMPARE(stored("DEX1"), "1/" + later);
    QCOMPARE(list()->Cells("APPR_GUBUN_NM", 0), QString("확정취소"));
    QCOMPARE(list()->Cells("APPR_DATE", 0), later);
    QCOMPARE(ledger("110", m_items[0], later), QString("0/10"));
    QCOMPARE(ledgerDifferences(), QStringList());
}

// The second ticked issue cannot be posted (its item left the master):
// neither is confirmed, the refusal is shown and the list read again.
void TestODI011::refusedRowLeavesTheWholePressUndone()
{
    pendingIssue("DEX1", 1, m_items[0], 4);
    // "ZZZZZZZZ" is not an item in the master, so posting DEX2 fails after DEX1 has been handled
    // in the same press.
    pendingIssue("DEX2", 2, "ZZZZZZZZ", 1);
    search();
    QCOMPARE(list()->RowCount(), 2);
    press({0, 1}, m_today);
    QCOMPARE(m_messages->infos.size(), 1);
    // DEX1 is back to pending as well, so the press is undone as a whole rather than row by row.
    QCOMPARE(stored("DEX1"), QString("3/-"));
    QCOMPARE(stored("DEX2"), QString("3/-"));
    QCOMPARE(list()->Cells("APPR_GUBUN_NM", 0), QString("미 확 정"));
    // The list is read again, so the tick on row 0 is gone.
    QVERIFY(!list()->Checked(0, 0));
    QCOMPARE(ledger("110", m_items[0], m_today), QString("0/10"));
    QCOMPARE(ledgerDifferences(), QStringList());
}

void TestODI011::closedDaysRefuse_data()
{
    QTest::addColumn<bool>("cancelling");
    // When false, the day closed is the issue's own confirmation day (m_today), while the typed
    // date is still the later one.
    QTest::addColumn<bool>("closeTyped"); // else the day it was confirmed on
    QTest::newRow("confirm on a closed day") << false << true;
    QTest::newRow("cancel on a closed day") << true << true;
    QTest::newRow("cancel of a closed day's posting") << true << false;
}

// Nothing changes: neither the status nor the ledger.
void TestODI011::closedDaysRefuse()
{
    QFETCH(bool, cancelling);
    QFETCH(bool, closeTyped);
    pendingIssue("DEX1", 1, m_items[0], 4);
    const QString later = nextMonth(m_today);
    if (cancelling) {
        // For the cancel cases, DEX1 is first confirmed on m_today and posted, so there is a
        // posting to reverse.
        db::dbsDB().exec("UPDATE OD010MS SET APPR_GUBUN = '2', APPR_DATE = '" + m_today + "' WHERE DELI_NO = 'DEX1'");
        QCOMPARE(db::procedures::postIssue(db::dbsDB(), "DEX1", "INS"), QString("Y"));
    }
    const QString before = stored("DEX1");
    closeDay(closeTyped ? later : m_today);
    search();
    press({0}, later);
    const QString closed = closeTyped ? later : m_today;
    // The refusal names whichever day is closed. In the third row this is m_today, although the
    // typed date was the later one.
    QCOMPARE(m_messages->infos, QStringList{closed + " 해당 일자는 마감 완료 되었습니다."});
    QCOMPARE(stored("DEX1"), before);
    // When cancelling, the earlier posting must still stand ("4/6"). A refused confirmation leaves
    // "0/10".
    QCOMPARE(ledger("110", m_items[0], m_today), cancelling ? QString("4/6") : QString("0/10"));
    QCOMPARE(ledgerDifferences(), QStringList());
}

void TestODI011::changedElsewhereIsSkipped_data()
{
    QTest::addColumn<QString>("meanwhile");
    // stays is the status of DEX1 followed by '/'; it is empty when DEX1 no longer exists.
    QTest::addColumn<QString>("stays"); // DEX1 afterwards, as stored()
    QTest::addColumn<QString>("ledger"); // of DEX1's item
    QTest::newRow("confirmed by another at the same moment") << "confirm" << "2/" << "4/6";
    QTest::newRow("deleted by another") << "delete" << "" << "0/10";
    QTest::newRow("cancelled by another") << "cancel" << "1/" << "0/10";
}

// Another user confirms, deletes or cancels DEX1 while this clerk's press
// is on its way (on PostgreSQL the press meets the other's open
// transaction, waits for it and then reads what it left): DEX1 is skipped
// with the message, never posted or reversed twice; DEX2 of the same press
// is confirmed; the list is read again.
void TestODI011::changedElsewhereIsSkipped()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, stays);
    QFETCH(QString, ledger);
    pendingIssue("DEX1", 1, m_items[0], 4);
    pendingIssue("DEX2", 2, m_items[1], 1);
    // Cancelling needs a confirmed, posted DEX1 to start from, and this client sets that up before
    // the list is read.
    if (meanwhile == "cancel") {
        issues::setConfirmation(db::dbsDB(), "DEX1", issues::Confirmed, "P1001", m_today);
        QCOMPARE(db::procedures::postIssue(db::dbsDB(), "DEX1", "INS"), QString("Y"));
    }
    search();
    QCOMPARE(list()->RowCount(), 2);
    {
        // The change runs on another connection and its transaction stays open until finish(). The
        // press therefore meets it mid-way rather than after it commits.
        OpenTransaction other(m_client->database(), [&](db::Database& db) {
            if (meanwhile == "delete") {
                // DELI_NUM 901 is DEX1's number, as given by pendingIssue.
                db.exec("DELETE FROM OD010DT WHERE DELI_NUM = 901");
                db.exec("DELETE FROM OD010MS WHERE DELI_NO = 'DEX1'");
                return;
            }
            const bool confirming = meanwhile == "confirm";
            issues::setConfirmation(db, "DEX1", confirming ? issues::Confirmed : issues::Cancelled, "P1002", m_today);
            // A posting not returning "Y" throws, so a failed change on the other side is not
            // taken for a success. other.failure is checked empty both before and after the press.
            if (db::procedures::postIssue(db, "DEX1", confirming ? "INS" : "DEL") != "Y")
                throw std::runtime_error("not posted");
        });
        QCOMPARE(other.failure, QString());
        press({0, 1}, m_today);
        other.finish();
        QCOMPARE(other.failure, QString());
    }
    QCOMPARE(m_messages->infos, QStringList{"[출고번호 : DEX1] 현재내용과 다릅니다. 확인하시고 처리하십시오."});
    QCOMPARE(m_messages->errors, QStringList());
    // COALESCE turns "no row", after the delete, into an empty string. MAX over the single row
    // gives its status with '/'.
    QCOMPARE(scalar("SELECT COALESCE(MAX(APPR_GUBUN || '/'), '') FROM OD010MS WHERE DELI_NO = 'DEX1'").toString(), stays);
    // Qualified because the local ledger string hides the fixture's ledger function in this scope.
    QCOMPARE(issuefixture::ledger("110", m_items[0], m_today), ledger);
    QCOMPARE(stored("DEX2"), "2/" + m_today);
    // DEX2, ticked in the same press, is confirmed and posted once: 1 of 10 issued, leaving 9.
    QCOMPARE(issuefixture::ledger("110", m_items[1], m_today), QString("1/9"));
    QCOMPARE(ledgerDifferences(), QStringList());
    // Read again: no row is left ticked, DEX2 shows its confirmation.
    for (int row = 0; row < list()->RowCount(); ++row) {
        QVERIFY(!list()->Checked(0, row));
        if (list()->Cells("DELI_NO", row) == "DEX2")
            QCOMPARE(list()->Cells("APPR_GUBUN", row), QString("2"));
    }
}

QTEST_MAIN(TestODI011)
#include "tst_odi011.moc"
