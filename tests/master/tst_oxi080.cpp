/*
 * Tests the opening-stock screen TfrmOXI080: saving a warehouse's opening lines, their posting
 * into the monthly ledger OZ010MS, refusal on a closed day, the batch posting and deletion. Each
 * test builds its own DemoClient, recorder and screen in init and drops them in cleanup, and no
 * rows are reset. Independence comes from freshItem instead: every save puts its item into the
 * warehouse's ledger, so the next call picks another item. Tests that write end with
 * verifyLedgerClean, which requires both procedure checks to report nothing.
 */
#include "RecordingMessages.h"
#include "DockedMain.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "Popups.h"
#include "common/PopupWnd.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/DocumentCheck.h"
#include "database/procedures/LedgerCheck.h"
#include "database/procedures/Procedures.h"
#include "master/OXI080.h"
#include "common/Session.h"
#include "shell/O0Main.h"
#include "toolkit/NumEdit.h"
#include "toolkit/RealGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace testsupport;

namespace {

// An item the warehouse has never had in its ledger: its opening is all
// the month's carried quantity.
QString freshItem(const char* pick, const QString& strg = "110")
{
    // %1 is MIN or MAX and picks the lowest or highest code among items with SOOBUL_YN 'Y' that
    // have no ledger row in the warehouse. A NULL result converts to an empty string.
    return scalar(QString("SELECT %1(ITEM_CODE) FROM OX010MS WHERE SOOBUL_YN = 'Y' AND ITEM_CODE NOT IN "
                          "(SELECT ITEM_CODE FROM OZ010MS WHERE STRG_CODE = :S)")
                      .arg(pick),
                  {{"S", strg}})
        .toString();
}

// OVER_QTY/OVER_AMT of the month's ledger row, "qty/amt"; "-" without one.
QString ledger(const QString& yymm, const QString& item, const QString& strg = "110")
{
    db::Query q(db::dbsDB(), "SELECT OVER_QTY, OVER_AMT FROM OZ010MS WHERE STOC_YYMM = :M AND STRG_CODE = :S "
                             "AND ITEM_CODE = :I");
    q.bind("M", yymm).bind("S", strg).bind("I", item).exec();
    if (!q.next())
        return "-";
    // QString::number prints 41.0 as "41" and 3086.25 as "3086.25", which is the form the tests
    // compare against.
    return QString::number(q.number("OVER_QTY")) + "/" + QString::number(q.number("OVER_AMT"));
}

int openingRows(const QString& date)
{
    // Counts rows of every warehouse for the date, not only warehouse 110.
    return scalar("SELECT COUNT(*) FROM OZ020MS WHERE SILS_DATE = :D AND SILS_GUBUN = '1'", {{"D", date}}).toInt();
}

void verifyLedgerClean()
{
    QCOMPARE(db::procedures::checkDocuments(db::dbsDB()), QStringList());
    const auto r = db::procedures::checkLedger(db::dbsDB());
    QStringList differences;
    // The differences are turned into text so that a failing comparison prints them.
    for (const auto& d : r.differences)
        differences << d.text();
    QCOMPARE(differences, QStringList());
}

} // namespace

class TestOXI080 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveCountsAndReplacesThePosting();
    void closedDayRefusesDeleteAndBatch();
    void batchAsksAndPostsOnce();
    void deleteKeepsTheDaysAdjustmentPosted();
    void dockedScreenPicture();

private:
    TfrmOXI080& w() { return *m_w; }
    TRealGrid* lines() { return child<TRealGrid>(w(), "rgdOX050MS"); }
    void addLine(const QString& itemCode, double qty, double cost);
    void closeDay(const QString& date);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOXI080> m_w;
    // The screen's system date, also the default of the date field, and the SILS_DATE that every
    // query and closeDay use.
    QString m_date;
};

void TestOXI080::init()
{
    m_client = std::make_unique<DemoClient>("P0001", QString(), "10.1.2.4");
    m_messages = std::make_unique<RecordingMessages>();
    // Popups are cancelled without being recorded, unlike the approver tests.
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    m_w = showActive<TfrmOXI080>();
    QVERIFY(m_w);
    m_date = w().GetSystemDate();
    // The date field must start on the system date.
    QCOMPARE(child<QLineEdit>(w(), "medSILS_DATE_S")->property("text").toString(), m_date);
}

void TestOXI080::cleanup()
{
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    m_client.reset();
}

void TestOXI080::addLine(const QString& itemCode, double qty, double cost)
{
    edit(w(), "edtITEM_CODE")->setText(itemCode);
    // The name is set directly, so no lookup popup opens.
    edit(w(), "edtITEM_NAME")->setText(scalar("SELECT ITEM_NAME FROM OX010MS WHERE ITEM_CODE = :I", {{"I", itemCode}}).toString());
    child<TwNumEdit>(w(), "edtSils_Qty")->setValue(qty);
    child<TwNumEdit>(w(), "edtSils_Cost")->setValue(cost);
    // The amount field must show quantity times cost once its thousands separators are removed,
    // for example 2.5 × 1234.5 = 3086.25.
    QCOMPARE(edit(w(), "edtSils_Amt")->text().remove(',').toDouble(), qty * cost);
    child<QPushButton>(w(), "btnLineAppend")->click();
}

void TestOXI080::closeDay(const QString& date)
{
    // Deleting first leaves exactly one closing row for the date, flagged 'Y'.
    db::dbsDB().exec("DELETE FROM OZ060MS WHERE CLOS_DATE = '" + date + "'");
    db::dbsDB().exec("INSERT INTO OZ060MS (CLOS_DATE, CLOS_CHK) VALUES ('" + date + "', 'Y')");
}

// The opening stock with decimals goes into the ledger of its month; a
// second save of changed lines replaces the posting exactly.
void TestOXI080::saveCountsAndReplacesThePosting()
{
    TfrmOXI080& s = w();
    // Characters 0–3 and 5–6 of the date give the ledger month, for example YYYY?MM?DD gives
    // YYYYMM.
    const QString yymm = m_date.left(4) + m_date.mid(5, 2);
    const QString a = freshItem("MIN");
    const QString b = freshItem("MAX");
    // A non-empty MIN that differs from MAX means two distinct fresh items exist.
    QVERIFY(!a.isEmpty() && a != b);
    edit(s, "edtSTRG_CODE_S")->setText("110");
    QTest::keyClick(&s, Qt::Key_F4);
    addLine(a, 2.5, 1234.5);
    addLine(b, 4, 10.25);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(s.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    // Quantity and amount are posted with decimals: 2.5 × 1234.5 = 3086.25 and 4 × 10.25 = 41.
    QCOMPARE(ledger(yymm, a), QString("2.5/3086.25"));
    QCOMPARE(ledger(yymm, b), QString("4/41"));
    verifyLedgerClean();

    // Edit: the line of a changed in the grid, b removed.
    QTest::keyClick(&s, Qt::Key_F3);
    QCOMPARE(lines()->RowCount(), 3);
    QTest::keyClick(&s, Qt::Key_F5);
    // The saved lines may come back in either order, so b's row is found by checking row 0.
    const int rowB = lines()->Cells("ITEM_CODE", 0) == b ? 0 : 1;
    lines()->setRow(rowB);
    child<QPushButton>(s, "btnLineDelete")->click();
    lines()->setRow(0);
    QCOMPARE(lines()->Cells("ITEM_CODE", 0), a);
    // Appending a's line again with a new quantity replaces it, and the cost kept from the row
    // gives 1.5 × 1234.5 = 1851.75.
    child<TwNumEdit>(s, "edtSils_Qty")->setValue(1.5);
    child<QPushButton>(s, "btnLineAppend")->click();
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(ledger(yymm, a), QString("1.5/1851.75"));
    // b's ledger row is zeroed rather than removed: "0/0", not "-".
    QCOMPARE(ledger(yymm, b), QString("0/0"));
    QCOMPARE(scalar("SELECT SILS_QTY FROM OZ020MS WHERE SILS_DATE = :D AND STRG_CODE = '110' AND ITEM_CODE = :I",
                    {{"D", m_date}, {"I", a}})
                 .toDouble(),
             1.5);
    verifyLedgerClean();
}

// A closed day keeps its opening stock: no delete, no batch.
void TestOXI080::closedDayRefusesDeleteAndBatch()
{
    TfrmOXI080& s = w();
    edit(s, "edtSTRG_CODE_S")->setText("110");
    QTest::keyClick(&s, Qt::Key_F4);
    addLine(freshItem("MIN"), 3, 2);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(openingRows(m_date), 1);
    closeDay(m_date);
    const QString closed = m_date + " 해당 일자는 마감 완료 되었습니다.";

    // On a closed day F9 only reports the closing: no question is asked and the opening row stays.
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(m_messages->infos, QStringList{closed});
    QCOMPARE(m_messages->questions, QStringList());
    QCOMPARE(openingRows(m_date), 1);

    // Button1 is the batch, and it is refused with the same message.
    child<QPushButton>(s, "Button1")->click();
    QCOMPARE(m_messages->infos, (QStringList{closed, closed}));
    QCOMPARE(m_messages->questions, QStringList());
    verifyLedgerClean();
}

// The batch asks first; No does nothing, Yes posts the date's openings of
// every warehouse, once however often it runs.
void TestOXI080::batchAsksAndPostsOnce()
{
    TfrmOXI080& s = w();
    const QString yymm = m_date.left(4) + m_date.mid(5, 2);
    const QString a = freshItem("MIN");
    const QString b = freshItem("MIN", "120");
    // Opening rows written without their posting, as an import leaves them.
    for (const auto& [strg, itemCode] : {std::pair{QString("110"), a}, std::pair{QString("120"), b}}) {
        db::Query(db::dbsDB(), "INSERT INTO OZ020MS (SILS_DATE, STRG_CODE, ITEM_CODE, SILS_GUBUN, SILS_QTY, SILS_COST, "
                               "SILS_AMT) VALUES (:D, :S, :I, '1', 6, 2, 12)")
            .bind("D", m_date)
            .bind("S", strg)
            .bind("I", itemCode)
            .exec();
    }
    // The one queued answer is No, so the first run changes nothing. The later runs still post, so
    // the recorder's answer after the queue is yes.
    m_messages->answers = {false};
    child<QPushButton>(s, "Button1")->click();
    QCOMPARE(m_messages->questions.size(), 1);
    QCOMPARE(ledger(yymm, a), QString("-"));
    // Running twice leaves the ledger at 6/12: the batch does not add the same openings twice.
    // Each run adds one completion message.
    for (int run = 1; run <= 2; ++run) {
        child<QPushButton>(s, "Button1")->click();
        QCOMPARE(m_messages->infos.size(), run);
        QCOMPARE(m_messages->infos.last(), QString("처리가 완료 되었습니다."));
        QCOMPARE(ledger(yymm, a), QString("6/12"));
        QCOMPARE(ledger(yymm, b, "120"), QString("6/12"));
    }
    verifyLedgerClean();
}

// The day's stock-taking adjustment of the warehouse outlives the opening
// stock's delete, in the rows and in the ledger.
void TestOXI080::deleteKeepsTheDaysAdjustmentPosted()
{
    TfrmOXI080& s = w();
    edit(s, "edtSTRG_CODE_S")->setText("110");
    QTest::keyClick(&s, Qt::Key_F4);
    addLine(freshItem("MIN"), 3, 2);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(openingRows(m_date), 1);
    const QString counted = freshItem("MAX");
    // A stock-taking row (SILS_GUBUN '2') for another fresh item, posted through the procedure,
    // which must return "Y".
    db::Query(db::dbsDB(), "INSERT INTO OZ020MS (SILS_DATE, STRG_CODE, ITEM_CODE, SILS_GUBUN, SILS_QTY, SILS_COST, "
                           "SILS_AMT) VALUES (:D, '110', :I, '2', 4, 4, 0)")
        .bind("D", m_date)
        .bind("I", counted)
        .exec();
    QCOMPARE(db::procedures::postStockTaking(db::dbsDB(), m_date, "110", "INS"), QString("Y"));

    // The delete removes every opening row of the date but keeps the stock-taking row, and the
    // ledger must still agree with the rows.
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(openingRows(m_date), 0);
    QCOMPARE(scalar("SELECT COUNT(*) FROM OZ020MS WHERE SILS_DATE = :D AND SILS_GUBUN = '2' AND ITEM_CODE = :I",
                    {{"D", m_date}, {"I", counted}})
                 .toInt(),
             1);
    verifyLedgerClean();
}

// Opens the screen from the program table and adds a line with decimals;
// with PURCHASING_SCREENSHOTS, a picture of it.
void TestOXI080::dockedScreenPicture()
{
    // Only the docked screen should be open.
    m_w.reset();
    DockedMain docked;
    auto* s = docked.open<TfrmOXI080>("기초재고 등록", "OXI080");
    QVERIFY(s);
    edit(*s, "edtSTRG_CODE_S")->setText("110");
    QTest::keyClick(s, Qt::Key_F4);
    const QString a = freshItem("MIN");
    edit(*s, "edtITEM_CODE")->setText(a);
    edit(*s, "edtITEM_NAME")->setText(scalar("SELECT ITEM_NAME FROM OX010MS WHERE ITEM_CODE = :I", {{"I", a}}).toString());
    child<TwNumEdit>(*s, "edtSils_Qty")->setValue(2.5);
    child<TwNumEdit>(*s, "edtSils_Cost")->setValue(1234.5);
    child<QPushButton>(*s, "btnLineAppend")->click();
    QVERIFY(savePicture(docked.main, "oxi080-edit.png"));
    // Cancels the unsaved line before docked closes.
    QTest::keyClick(s, Qt::Key_F8);
}

QTEST_MAIN(TestOXI080)
#include "tst_oxi080.moc"
