/*
 * Drives the issue-entry screen TfrmODI010 through its function keys to check that saved issues
 * are numbered, confirmed and posted to the stock ledger. The keys are F4 for a new issue, F2 to
 * save, F3 to read the list, F5 to edit and F9 to delete. Every info text and question goes to
 * RecordingMessages, which can supply scripted answers, and every popup is cancelled so none
 * blocks a test. init gives each test two fresh items with opening stock 10 and 3 in warehouse
 * '110'. Results are read back from OD010MS/OD010DT and from the ledger helpers, which report
 * "issued/remaining" per warehouse, item and day.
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
#include "issues/ODI010.h"
#include "issues/sql/Issues.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DateEdit.h"
#include "toolkit/NumEdit.h"
#include "toolkit/RealGrid.h"

#include <QPushButton>
#include <QtTest>

using namespace testsupport;
using namespace issuefixture;

namespace {

// Lists the detail lines of the issue with this DELI_NO as "seq:item:qty", in sequence order. The
// three-column join ties each detail to its header, because the number itself is stored only on
// the header. Quantities come out without trailing zeros, e.g. "2:ITEM:4.5". An unknown number
// gives an empty list.
QStringList issueLines(const QString& deliNo)
{
    QStringList out;
    db::Query q(db::dbsDB(), "SELECT A.DELI_SEQ, A.ITEM_CODE, A.QTY FROM OD010DT A JOIN OD010MS H ON H.DELI_DATE = A.DELI_DATE "
                             "AND H.STRG_CODE = A.STRG_CODE AND H.DELI_NUM = A.DELI_NUM WHERE H.DELI_NO = :N ORDER BY A.DELI_SEQ");
    q.bind("N", deliNo).exec();
    while (q.next())
        out << QString("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toString()).arg(q.number("QTY"));
    return out;
}

} // namespace

class TestODI010 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savedIssueIsConfirmedAndPosted();
    void quantityWithinStock_data();
    void quantityWithinStock();
    void refusals_data();
    void refusals();
    void cancelledIssueIsEditedAndPostedAgain();
    void twoClerksSaveAtOnce();
    void changedElsewhereIsRefused_data();
    void changedElsewhereIsRefused();
    void stockCountLoadsTheOutletsFoodStock();

private:
    // Valid only between init and cleanup, since m_w is reset in cleanup.
    TfrmODI010& w() { return *m_w; }
    // The line grid of the open issue. Its last row is the entry row, so a grid with one line has
    // RowCount 2.
    TRealGrid* lines() { return child<TRealGrid>(w(), "rgdOD010DT"); }
    void startIssue(const QString& strg);
    void addLine(const QString& item, double qty);
    QString save();

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmODI010> m_w;
    QString m_today;
    QStringList m_items;
};

void TestODI010::init()
{
    // The user code set here is the one recorded as APPR_EMP_NO when the screen confirms on save.
    m_client = std::make_unique<DemoClient>("P1001", QString(), "10.1.2.4");
    m_messages = std::make_unique<RecordingMessages>();
    // Cancelling every popup means lookups never wait for a choice, so codes and names typed into
    // the fields stand as set.
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    m_w = showActive<TfrmODI010>(QSize(1280, 800));
    QVERIFY(m_w);
    // The screen's own system date is used for the number prefix, the confirmation date and the
    // ledger day, so the expectations follow the database clock rather than the machine's.
    m_today = w().GetSystemDate();
    m_items = freshItems(2);
    QCOMPARE(m_items.size(), 2);
    // Opening stock of 10 and 3 is the limit the quantity checks and the ledger's remaining
    // figures are measured against.
    openingStock("110", m_items[0], 10, m_today);
    openingStock("110", m_items[1], 3, m_today);
}

void TestODI010::cleanup()
{
    // Tears down in reverse order of init. The popup hook is cleared so it cannot reach the next
    // test's windows.
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    m_client.reset();
}

// F4 puts the screen in insert. The warehouse name is filled as well as the code, because the
// refusals test clears both to leave the warehouse empty.
void TestODI010::startIssue(const QString& strg)
{
    QTest::keyClick(&w(), Qt::Key_F4);
    edit(w(), "edtSTRG_CODE")->setText(strg);
    edit(w(), "edtSTRG_NM")->setText("창고");
}

void TestODI010::addLine(const QString& item, double qty)
{
    // Enters the item and the quantity on the entry row, then moves on through the remark field so
    // the row is appended as a line.
    appendLine(w(), item, {{"edtQTY", qty}}, "edtREMARK");
}

// Returns the DELI_NO of the list's current record after F2. On a refused save this is whatever
// record was current before, so callers check messages and tables rather than this value.
QString TestODI010::save()
{
    QTest::keyClick(&w(), Qt::Key_F2);
    return w().List()->Value("DELI_NO").toString();
}

// A new issue: "DE" number, kind "1", confirmed by the user on the issue
// date, lines 1..n, posted to the month's ledger; confirmed, it is neither
// edited nor deleted.
void TestODI010::savedIssueIsConfirmedAndPosted()
{
    TfrmODI010& s = w();
    QCOMPARE(s.List()->RecordCount(), 0);
    startIssue("110");
    addLine(m_items[1], 2);
    // After a line is appended the entry row is cleared, so its stock field reads 0 again.
    QCOMPARE(edit(s, "edtStock_Qty")->text().toDouble(), 0.0); // the entry row again
    addLine(m_items[0], 4.5);
    // Before saving, the second line (row 1) shows item 0's full opening stock of 10.
    QCOMPARE(lines()->Number("STOCK_QTY", 1), 10.0);
    const QString no = save();
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(s.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    // The number starts with "DE" followed by the year and month of the issue date, with the
    // dashes removed.
    QVERIFY2(no.startsWith("DE" + QString(m_today).remove('-').left(6)), qPrintable(no));
    QCOMPARE(issueLines(no), (QStringList{"1:" + m_items[1] + ":2", "2:" + m_items[0] + ":4.5"}));
    // The fields are joined as DELI_NUM/DELI_GUBUN/APPR_GUBUN/APPR_EMP_NO/APPR_DATE. Expected are
    // first number 1, kind 1, confirmed '2', by this client's user, on the issue date.
    QCOMPARE(scalar("SELECT DELI_NUM || '/' || DELI_GUBUN || '/' || APPR_GUBUN || '/' || APPR_EMP_NO || '/' || APPR_DATE "
                    "FROM OD010MS WHERE DELI_NO = :N",
                    {{"N", no}})
                 .toString(),
             QString("1/1/2/P1001/" + m_today));
    QCOMPARE(s.List()->Value("APPR_GUBUN_NM").toString(), QString("확    정"));
    // Saving posts at once: item 0 issues 4.5 of 10, leaving 5.5, and item 1 issues 2 of 3,
    // leaving 1.
    QCOMPARE(ledger("110", m_items[0], m_today), QString("4.5/5.5"));
    QCOMPARE(ledger("110", m_items[1], m_today), QString("2/1"));
    QCOMPARE(ledgerDifferences(), QStringList());
    // The saved lines show the stock the posting left.
    QCOMPARE(lines()->Number("STOCK_QTY", 0), 1.0);
    QCOMPARE(lines()->Number("STOCK_QTY", 1), 5.5);
    QCOMPARE(edit(s, "edtStock_Qty")->text().toDouble(), 1.0);

    // F5 on a confirmed issue leaves the screen in browse. F9, even when answered yes, is refused
    // as well, so two infos are recorded and both lines survive.
    QTest::keyClick(&s, Qt::Key_F5);
    QCOMPARE(s.EditState, int(TfrmODI010::esBrowse));
    m_messages->answers = {true};
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(m_messages->infos, (QStringList{"출고 확정 처리된 자료는 수정할 수 없습니다.",
                                             "출고 확정 처리된 자료는 삭제할 수 없습니다."}));
    QCOMPARE(issueLines(no).size(), 2);
}

void TestODI010::quantityWithinStock_data()
{
    // The opening stock of item 0 in '110' is 10. A lineQty of 0 means no line exists after the
    // entries.
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second"); // 0: none
    QTest::addColumn<bool>("refused");
    QTest::addColumn<double>("lineQty");
    QTest::newRow("exactly the stock") << 10.0 << 0.0 << false << 10.0;
    // At 10.1, 0.1 above the stock, the only line is refused, leaving just the entry row.
    QTest::newRow("0.1 above") << 10.1 << 0.0 << true << 0.0;
    QTest::newRow("merged within") << 6.0 << 4.0 << false << 10.0;
    // Merging 4.1 into a line of 6 would make 10.1, so the merge is refused and the line keeps 6.
    QTest::newRow("merged above") << 6.0 << 4.1 << true << 6.0;
}

// Each quantity is checked against the stock, and a repeated item merged
// into its line only while the sum stays within it; a refused merge shows
// that line.
void TestODI010::quantityWithinStock()
{
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(bool, refused);
    QFETCH(double, lineQty);
    startIssue("110");
    addLine(m_items[0], first);
    if (second > 0)
        addLine(m_items[0], second);
    QCOMPARE(m_messages->infos, refused ? QStringList{"출고 수량이 현재고 수량을 초과 하였습니다"} : QStringList());
    // A line plus the entry row makes 2 rows; the entry row alone makes 1.
    QCOMPARE(lines()->RowCount(), lineQty > 0 ? 2 : 1);
    if (lineQty > 0)
        QCOMPARE(lines()->Number("QTY", 0), lineQty);
    // A refused merge moves the grid's current row to the existing line of that item, row 0.
    if (refused && second > 0)
        QCOMPARE(lines()->Row(), 0);
}

void TestODI010::refusals_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("info");
    QTest::newRow("no lines") << "no lines" << "출고 품목을 입력하세요";
    // "추가" without an item is refused with this screen's own text.
    QTest::newRow("no item") << "no item" << "출고 품목을 입력하세요";
    QTest::newRow("no warehouse") << "no warehouse" << "출고창고는 반드시 입력하세요";
    // The leading blank belongs to the message, which the screen prefixes with the closed date.
    // refusals() adds that date before comparing.
    QTest::newRow("closed day") << "closed day" << QString(" 해당 일자는 마감 완료 되었습니다.");
    // The text is built in refusals() from the month of m_today.
    QTest::newRow("refused posting") << "refused posting" << "";
}

// Nothing is written, the screen stays in insert with what was typed.
void TestODI010::refusals()
{
    QFETCH(QString, situation);
    QFETCH(QString, info);
    TfrmODI010& s = w();
    // Counted beforehand so the test can show that no header row was added by the refused save.
    const int before = scalar("SELECT COUNT(*) FROM OD010MS").toInt();
    startIssue("110");
    // In both of these cases no line exists when F2 is pressed.
    const bool noLines = situation == "no lines" || situation == "no item";
    if (!noLines)
        addLine(m_items[0], 2);
    if (situation == "no item") {
        m_messages->infos.clear();
        // Appending with an empty item is refused by the line check itself, before any save is
        // tried.
        child<QPushButton>(s, "btnLineAppend")->click();
        QCOMPARE(m_messages->infos, QStringList{"품목코드를 반드시 입력하세요"});
    }
    if (situation == "no warehouse") {
        edit(s, "edtSTRG_CODE")->clear();
        edit(s, "edtSTRG_NM")->clear();
    }
    if (situation == "closed day")
        closeDay(m_today);
    // A row in OZ030MS with ORDE_CLOSE 'Y' for the current month makes the posting refuse, after
    // the screen's own checks have passed.
    if (situation == "refused posting") // the month was closed meanwhile
        db::dbsDB().exec("INSERT INTO OZ030MS (CLOS_YYMM, ORDE_CLOSE, COMP_CLOSE) VALUES ('"
                         + QString(m_today).remove('-').left(6) + "', 'Y', 'N')");
    m_messages->infos.clear();
    save();
    if (situation == "closed day")
        info = m_today + info;
    if (situation == "refused posting")
        info = m_today.left(7) + " 해당 월이 구매마감 되었습니다.";
    QCOMPARE(m_messages->infos, QStringList{info});
    QCOMPARE(s.EditState, int(TfrmODI010::esInsert));
    // What was typed stays: the line plus the entry row, or only the entry row when no line was
    // entered.
    QCOMPARE(lines()->RowCount(), noLines ? 1 : 2);
    QCOMPARE(scalar("SELECT COUNT(*) FROM OD010MS").toInt(), before);
    QCOMPARE(scalar("SELECT COUNT(*) FROM OD010DT WHERE ITEM_CODE = :I", {{"I", m_items[0]}}).toInt(), 0);
    // "0/10" shows item 0 untouched in the ledger: nothing was issued and its full opening stock
    // remains.
    QCOMPARE(ledger("110", m_items[0], m_today), QString("0/10"));
}

// Cancelled on the confirmation screen, an issue is edited here: lines
// rewritten, confirmed again and posted as it now stands; then deleted
// once cancelled again.
void TestODI010::cancelledIssueIsEditedAndPostedAgain()
{
    TfrmODI010& s = w();
    startIssue("110");
    addLine(m_items[0], 4);
    const QString no = save();
    // Saving confirmed and posted the issue. Reversing the posting with "DEL" and then marking it
    // cancelled reproduces what the confirmation screen does, so the ledger stays balanced.
    QCOMPARE(db::procedures::postIssue(db::dbsDB(), no, "DEL"), QString("Y"));
    issues::setConfirmation(db::dbsDB(), no, issues::Cancelled, "P1001", m_today);
    // F3 reads the list again so the screen sees the cancelled status ('1'); only then does F5
    // enter edit.
    QTest::keyClick(&s, Qt::Key_F3);
    QCOMPARE(s.List()->Value("APPR_GUBUN").toString(), QString("1"));
    QTest::keyClick(&s, Qt::Key_F5);
    QCOMPARE(s.EditState, int(TfrmODI010::esEdit));
    addLine(m_items[1], 3);
    save();
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(s.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    // The lines are rewritten in full: the old line keeps seq 1 and the new one becomes 2.
    QCOMPARE(issueLines(no), (QStringList{"1:" + m_items[0] + ":4", "2:" + m_items[1] + ":3"}));
    QCOMPARE(scalar("SELECT APPR_GUBUN FROM OD010MS WHERE DELI_NO = :N", {{"N", no}}).toString(), QString("2"));
    // The issue is posted again as it stands now: 4 of item 0 (10 → 6) and all 3 of item 1 (3 →
    // 0).
    QCOMPARE(ledger("110", m_items[0], m_today), QString("4/6"));
    QCOMPARE(ledger("110", m_items[1], m_today), QString("3/0"));
    QCOMPARE(ledgerDifferences(), QStringList());

    // It is reversed and cancelled a second time, since a confirmed issue cannot be deleted. F9
    // then asks once and, on yes, removes the header, both lines and the posting.
    QCOMPARE(db::procedures::postIssue(db::dbsDB(), no, "DEL"), QString("Y"));
    issues::setConfirmation(db::dbsDB(), no, issues::Cancelled, "P1001", m_today);
    QTest::keyClick(&s, Qt::Key_F3);
    m_messages->answers = {true};
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(scalar("SELECT COUNT(*) FROM OD010MS WHERE DELI_NO = :N", {{"N", no}}).toInt(), 0);
    QCOMPARE(scalar("SELECT COUNT(*) FROM OD010DT WHERE ITEM_CODE IN (:A, :B)", {{"A", m_items[0]}, {"B", m_items[1]}}).toInt(), 0);
    QCOMPARE(ledger("110", m_items[0], m_today), QString("0/10"));
    QCOMPARE(ledgerDifferences(), QStringList());
}

// Two clerks save an issue of the same day and warehouse at once: both
// succeed, with numbers 1 and 2.
void TestODI010::twoClerksSaveAtOnce()
{
    // The test needs one clerk to be blocked by the other's row lock, which this check ties to
    // PostgreSQL.
    if (db::dbsDB().dialect().isSQLite())
        QSKIP("SQLite queues write transactions; the row lock is PostgreSQL's");
    const QString date = "2026-05-04";
    // The header is written as pending (APPR_GUBUN '3'), with the number that issues::nextNumber
    // handed out.
    const auto insert = [&date](db::Database& db, int num, const QString& no) {
        db::Query(db, "INSERT INTO OD010MS (DELI_DATE, STRG_CODE, DELI_NUM, DELI_NO, DELI_GUBUN, APPR_GUBUN) "
                      "VALUES (:D, '110', :N, :NO, '1', '3')")
            .bind("D", date)
            .bind("N", num)
            .bind("NO", no)
            .exec();
    };
    // Both clerks run the same step, taking the next number and inserting it, on the database
    // connection each is handed. The second must have waited for the first to commit, and so read
    // 2 rather than another 1.
    const ClerkTurns turns = saveAtOnce(m_client->database(), [&](db::Database& db, int clerk) {
        const int num = issues::nextNumber(db, date, "110");
        insert(db, num, QString("DEX%1").arg(clerk));
        return num;
    });
    QVERIFY(turns.secondWaited);
    QCOMPARE(turns.failure, QString());
    QCOMPARE(turns.first, 1);
    QCOMPARE(turns.second, 2);
}

void TestODI010::changedElsewhereIsRefused_data()
{
    // In deleteWhileAsked, the other user acts while the delete question is still open, between
    // the yes and the write.
    QTest::addColumn<QString>("action");    // what this clerk does: delete, deleteWhileAsked, edit
    QTest::addColumn<QString>("meanwhile"); // what another user does first: confirm, delete
    QTest::newRow("delete after another's confirmation") << "delete" << "confirm";
    QTest::newRow("confirmed while the delete is asked") << "deleteWhileAsked" << "confirm";
    QTest::newRow("delete after another's delete") << "delete" << "delete";
    QTest::newRow("edit saved after another's confirmation") << "edit" << "confirm";
}

// A pending issue listed here is confirmed (posted) or deleted by another
// user before this clerk's delete or edit reaches the database: nothing of
// it is written, the clerk is told and the list is read again; the
// document and the ledger are what the other user left.
void TestODI010::changedElsewhereIsRefused()
{
    QFETCH(QString, action);
    QFETCH(QString, meanwhile);
    TfrmODI010& s = w();
    // DEX1 is inserted as pending (APPR_GUBUN '3') and unposted, with DELI_NUM 901 and one line of
    // 4 of item 0. This lets the other user confirm it or delete it freely.
    db::Query(db::dbsDB(), "INSERT INTO OD010MS (DELI_DATE, STRG_CODE, DELI_NUM, DELI_NO, DELI_GUBUN, APPR_GUBUN) "
                           "VALUES (:D, '110', 901, 'DEX1', '1', '3')")
        .bind("D", m_today)
        .exec();
    db::Query(db::dbsDB(), "INSERT INTO OD010DT (DELI_DATE, STRG_CODE, DELI_NUM, DELI_SEQ, ITEM_CODE, QTY) "
                           "VALUES (:D, '110', 901, 1, :I, 4)")
        .bind("D", m_today)
        .bind("I", m_items[0])
        .exec();
    // F3 lists DEX1 first, so the screen holds the version read before the other user's change.
    QTest::keyClick(&s, Qt::Key_F3);
    QVERIFY(s.List()->Locate("DELI_NO", "DEX1"));
    // Runs the other user's change on a separate connection. Confirming also posts it ("INS");
    // deleting removes the lines before the header.
    const auto other = [&] {
        anotherUser(m_client->database(), [&](db::Database& db) {
            if (meanwhile == "confirm") {
                issues::setConfirmation(db, "DEX1", issues::Confirmed, "P1002", m_today);
                QCOMPARE(db::procedures::postIssue(db, "DEX1", "INS"), QString("Y"));
            } else {
                issues::deleteLines(db, {{"DELI_DATE", m_today}, {"STRG_CODE", "110"}, {"DELI_NUM", 901}});
                db::Query(db, "DELETE FROM OD010MS WHERE DELI_NO = 'DEX1'").exec();
            }
        });
    };
    if (action == "edit") {
        QTest::keyClick(&s, Qt::Key_F5);
        QCOMPARE(s.EditState, int(TfrmODI010::esEdit));
        // The added line of item 1 is only on screen when the other user acts, so a refused save
        // must leave item 1 unposted.
        addLine(m_items[1], 1);
        other();
        QTest::keyClick(&s, Qt::Key_F2);
    } else {
        if (action == "delete")
            other();
        else
            m_messages->whileAsked = other;
        m_messages->answers = {true};
        QTest::keyClick(&s, Qt::Key_F9);
    }
    QCOMPARE(m_messages->infos, QStringList{"[출고번호 : DEX1] 현재내용과 다릅니다. 확인하시고 처리하십시오."});
    // After the refusal the screen returns to browse and reads the list again, which the Locate
    // checks below rely on.
    QCOMPARE(s.EditState, int(TfrmODI010::esBrowse));
    if (meanwhile == "confirm") {
        QCOMPARE(issueLines("DEX1"), QStringList{"1:" + m_items[0] + ":4"});
        // "4/6" is the other user's posting of the 4 units, recorded once and not reversed by this
        // clerk's refused delete or edit.
        QCOMPARE(ledger("110", m_items[0], m_today), QString("4/6"));
        // Read again: the list shows the confirmation.
        QVERIFY(s.List()->Locate("DELI_NO", "DEX1"));
        QCOMPARE(s.List()->Value("APPR_GUBUN").toString(), QString("2"));
    } else {
        QCOMPARE(scalar("SELECT COUNT(*) FROM OD010MS WHERE DELI_NO = 'DEX1'").toInt(), 0);
        QCOMPARE(ledger("110", m_items[0], m_today), QString("0/10"));
        QVERIFY(!s.List()->Locate("DELI_NO", "DEX1"));
    }
    // In every case item 1 stays at "0/3", so the edit's extra line was never written or posted.
    QCOMPARE(ledger("110", m_items[1], m_today), QString("0/3"));
    QCOMPARE(ledgerDifferences(), QStringList());
}

// Of the counted items of an outlet, the food items with stock become
// lines of their whole stock; another warehouse is refused.
void TestODI010::stockCountLoadsTheOutletsFoodStock()
{
    TfrmODI010& s = w();
    QStringList food;
    // The two picked items have SOOBUL_YN 'Y', a DIVIDE_CODE starting with 'L', and no OZ010MS row
    // for warehouse '410'. The loop keeps the first two in code order.
    db::Query q(db::dbsDB(), "SELECT ITEM_CODE FROM OX010MS WHERE SOOBUL_YN = 'Y' AND DIVIDE_CODE LIKE 'L%' AND ITEM_CODE NOT IN "
                             "(SELECT ITEM_CODE FROM OZ010MS WHERE STRG_CODE = '410') ORDER BY ITEM_CODE");
    q.exec();
    while (q.next() && food.size() < 2)
        food << q.value(0).toString();
    // One item outside the 'L' codes, to show that only the 'L' items are loaded.
    const QString other = scalar("SELECT MIN(ITEM_CODE) FROM OX010MS WHERE DIVIDE_CODE NOT LIKE 'L%' AND SOOBUL_YN = 'Y'").toString();
    QCOMPARE(food.size(), 2);
    QVERIFY(!other.isEmpty());
    // Only food[0] and the other item get stock in '410'. food[1] is counted but has none, so it
    // must not become a line.
    openingStock("410", food[0], 5, m_today);
    openingStock("410", other, 7, m_today);
    const QString counted = "2026-01-31";
    // A count row for each of the three items in '410' on the count date, each with count quantity
    // 1.
    for (const QString& item : {food[0], food[1], other})
        db::Query(db::dbsDB(), "INSERT INTO OZ020MS (SILS_DATE, STRG_CODE, ITEM_CODE, SILS_GUBUN, SILS_QTY, SILS_COST, SILS_AMT) "
                               "VALUES (:D, '410', :I, '2', 1, 0, 0)")
            .bind("D", counted)
            .bind("I", item)
            .exec();

    startIssue("110");
    child<QPushButton>(s, "btnLoad")->click();
    // Loading without a count date is refused before anything else is checked.
    QCOMPARE(m_messages->infos, QStringList{"실사일자는 반드시 입력하세요"});
    child<TDateEdit>(s, "medSILS_DATE")->setText(counted);
    child<QPushButton>(s, "btnLoad")->click();
    // Warehouse '110' is refused for the load, and no line is added: only the entry row is left.
    QCOMPARE(m_messages->infos.last(), QString("영업장 창고가 아니므로 실사자료 불러오기를 할 수 없습니다. "));
    QCOMPARE(lines()->RowCount(), 1);

    edit(s, "edtSTRG_CODE")->setText("410");
    m_messages->infos.clear();
    child<QPushButton>(s, "btnLoad")->click();
    QCOMPARE(m_messages->infos, QStringList());
    // Only food[0] is loaded: food[1] has no stock and the other item is not an 'L' code. One line
    // plus the entry row makes 2 rows.
    QCOMPARE(lines()->RowCount(), 2);
    QCOMPARE(lines()->Cells("ITEM_CODE", 0), food[0]);
    // The line's quantity is the whole stock of 5, not the count quantity of 1.
    QCOMPARE(lines()->Number("QTY", 0), 5.0);
    QCOMPARE(lines()->Number("STOCK_QTY", 0), 5.0);
    QCOMPARE(lines()->Cells("REMARK", 0), QString("실사조정수량불러오기"));
}

QTEST_MAIN(TestODI010)
#include "tst_odi010.moc"
