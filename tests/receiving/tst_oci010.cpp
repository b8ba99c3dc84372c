/*
 * Tests the receipt entry screen TfrmOCI010 end to end, together with its order-pick dialog
 * TfrmOCI011 and the inspection statement TfrmOCP070. Before each test, init signs in a demo
 * client as P1001, clears demo requests, records messages and cancels every popup. It then shows
 * the screen and creates two new items: kItemA of a non-food class, and kItemB of a food class
 * holding 2 stock units per purchase unit. The tests drive the screen by function keys: F4 new, F2
 * save, F3 search, F5 edit, F9 delete. They check the result by reading OC010MS, OC010DT and
 * OB010DT back through receiptLines, receiptHeader and orderLineState. Dialogs are answered
 * through answerModals, and questions through m_messages->answers.
 */
#include "LineEntry.h"
#include "Popups.h"
#include "ReceivingFixture.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"
#include "TwoClerks.h"

#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "receiving/OCI010.h"
#include "receiving/OCI011.h"
#include "receiving/OCP070.h"
#include "receiving/sql/ReceiptPosting.h"
#include "receiving/sql/Receipts.h"
#include "common/StockChecks.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/RealGrid.h"
#include "toolkit/ReportRender.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;
using namespace receivingtest;

namespace {

// Both items are created fresh by each init, so no stock, receipt or cost exists for them when a
// test starts.
const QString kItemA = "RC000001";
const QString kItemB = "RC000002"; // two stock units a purchase unit

// "INSP_SEQ ITEM_CODE ORDE_QTY PUT_QTY COST_AMT AMT TAX_AMT TAX_GUBUN ORDE_NO/ORDE_SEQ" of a receipt's lines.
QStringList receiptLines(const QString& inspNo)
{
    QStringList out;
    db::Query q(db::dbsDB(), "SELECT * FROM OC010DT WHERE INSP_NO = :N ORDER BY INSP_SEQ");
    q.bind("N", inspNo).exec();
    while (q.next())
        out << QString("%1 %2 %3 %4 %5 %6 %7 %8 %9/%10")
                   .arg(q.value("INSP_SEQ").toInt())
                   .arg(q.text("ITEM_CODE"))
                   .arg(q.number("ORDE_QTY"))
                   .arg(q.number("PUT_QTY"))
                   .arg(q.number("COST_AMT"))
                   .arg(q.number("AMT"))
                   .arg(q.number("TAX_AMT"))
                   .arg(q.text("TAX_GUBUN"))
                   .arg(q.text("ORDE_NO"))
                   .arg(q.text("ORDE_SEQ"));
    return out;
}

// "STRG_CODE/STRG_GUBUN/PUT_AMT/TAX_AMT/SUM_AMT" of a receipt.
QString receiptHeader(const QString& inspNo)
{
    db::Query q(db::dbsDB(), "SELECT * FROM OC010MS WHERE INSP_NO = :N");
    q.bind("N", inspNo).exec();
    if (!q.next())
        return "-";
    return q.text("STRG_CODE") + "/" + q.text("STRG_GUBUN") + "/" + QString::number(q.number("PUT_AMT")) + "/"
        + QString::number(q.number("TAX_AMT")) + "/" + QString::number(q.number("SUM_AMT"));
}

} // namespace

class TestOCI010 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void receiptFromOrdersRaisesTheOrderLines();
    void handEnteredLinesAndTheOutletMark();
    void repeatedItemIsALineOfItsOwn();
    void confirmedReceiptStaysAsItIs_data();
    void confirmedReceiptStaysAsItIs();
    void confirmedWhileTheDeleteIsAsked();
    void saveRefusals_data();
    void saveRefusals();
    void twoClerksSaveAtOnce();
    void statementReadsBackFromPdf();

private:
    // Valid only between init and cleanup, while m_w holds the screen.
    TfrmOCI010& w() { return *m_w; }
    TRealGrid* lines() { return child<TRealGrid>(w(), "rgdOC010DT"); }
    void setVendor(const QString& code);
    // The INSP_NO of the list's current record. After a save, this is the number the receipt was
    // given.
    QString current() { return w().List()->Value("INSP_NO").toString(); }

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOCI010> m_w;
    QString m_today;
};

void TestOCI010::init()
{
    m_client = std::make_unique<DemoClient>("P1001");
    withoutDemoRequests();
    m_messages = std::make_unique<RecordingMessages>();
    // Any lookup popup the screen opens is cancelled at once, so typed codes stand as they are.
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    m_w = showActive<TfrmOCI010>(QSize(1280, 860));
    QVERIFY(m_w);
    m_today = w().GetSystemDate();
    newItem(kItemA, otherClass());
    newItem(kItemB, foodClass(), 2);
}

void TestOCI010::cleanup()
{
    // Queued modal answers are dropped first so none leaks into the next test. The screen goes
    // before the popup handler and the client it uses.
    forgetModalAnswers();
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    m_client.reset();
}

// Writes the code and its VA050MS name straight into both edits.
void TestOCI010::setVendor(const QString& code)
{
    edit(w(), "edtC_CODE")->setText(code);
    edit(w(), "edtC_CODE_NM")->setText(scalar("SELECT C_NAME FROM VA050MS WHERE C_CODE = :C", {{"C", code}}).toString());
}

// Lines taken from two orders through the dialog (a line chosen twice is
// chosen once): the receipt takes the request's warehouse (an order
// without a request leaves it), receives what is still open, and raises
// the order lines' received quantities; saving it again unchanged leaves
// them, deleting it gives them back.
void TestOCI010::receiptFromOrdersRaisesTheOrderLines()
{
    TfrmOCI010& s = w();
    approvedOrder("OR99120001", m_today, 1, "120", {{kItemA, 10, 1000}, {kItemB, 4, 2500}});
    approvedOrder("OR99120002", m_today, 2, QString(), {{kItemA, 3, 900}});
    db::dbsDB().exec("UPDATE OB010DT SET PUT_QTY = 2 WHERE ORDE_NO = 'OR99120001' AND ORDE_SEQ = 1");

    QTest::keyClick(&s, Qt::Key_F4);
    setVendor(vendor());
    int offered = 0;
    // Runs inside the dialog. It searches, checks every offered line and adds them twice; the
    // duplicate adds nothing. It then removes the chosen kItemB line and confirms.
    answerModals({[&](QWidget* modal) {
        auto* d = qobject_cast<TfrmOCI011*>(modal);
        if (!d)
            return;
        d->bbtSearch->click();
        offered = d->rgdOrde->RowCount();
        for (int row = 0; row < d->rgdOrde->RowCount(); ++row)
            d->rgdOrde->setChecked(0, row, true);
        d->cbTAX_GUBUN->setCurrentIndex(0);
        d->BitBtn1->click();
        d->BitBtn1->click();
        d->rgdInsp->setChecked(0, 1, true); // the second line left out
        d->BitBtn2->click();
        d->bbtOK->click();
    }});
    child<QPushButton>(s, "bbtOrdeSerch")->click();
    QCOMPARE(pendingModalAnswers(), 0);
    QTRY_VERIFY(s.isActiveWindow());
    // Three lines were offered, the warehouse came from OR99120001's request, and the grid holds
    // the two kept lines.
    QCOMPARE(offered, 3);
    QCOMPARE(edit(s, "edtSTRG_CODE")->text(), QString("120"));
    QCOMPARE(lines()->RowCount(), 3); // and the entry row

    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(m_messages->infos, QStringList());
    const QString no = current();
    // The number starts with "IN" and the year and month of today: "YYYY-MM-DD" with the dashes
    // removed, cut to six digits.
    QVERIFY2(no.startsWith("IN" + QString(m_today).remove('-').left(6)), qPrintable(no));
    QCOMPARE(receiptLines(no), (QStringList{"1 " + kItemA + " 8 8 1000 8000 800 1 OR99120001/1",
                                            "2 " + kItemA + " 3 3 900 2700 270 1 OR99120002/1"}));
    QCOMPARE(receiptHeader(no), QString("120/N/10700/1070/11770"));
    QCOMPARE(orderLineState("OR99120001"), (QStringList{"10/N", "0/N"}));
    QCOMPARE(orderLineState("OR99120002"), (QStringList{"3/N"}));

    // Editing and saving unchanged must not raise the order lines a second time.
    QTest::keyClick(&s, Qt::Key_F5);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(orderLineState("OR99120001"), (QStringList{"10/N", "0/N"}));
    QCOMPARE(receiptLines(no).size(), 2);

    // Deleting removes header and lines, and returns each order line to its quantity before the
    // receipt: 2 and 0.
    m_messages->answers = {true};
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(receiptHeader(no), QString("-"));
    QCOMPARE(receiptLines(no), QStringList());
    QCOMPARE(orderLineState("OR99120001"), (QStringList{"2/N", "0/N"}));
    QCOMPARE(orderLineState("OR99120002"), (QStringList{"0/N"}));
}

// Hand-entered lines: the stock quantity follows the conversion factor,
// the VAT is a truncated tenth of taxable amounts. The outlet mark is the
// saved warehouse's, also after the warehouse was changed.
void TestOCI010::handEnteredLinesAndTheOutletMark()
{
    // Warehouse 410 carries outlet mark Y. kItemB 10.5 at 1003 = 10531.5, stock 10.5 x 2 = 21, VAT
    // 1053. With the tax combo at index 1, kItemA's line is stored with TAX_GUBUN 2 and VAT 0.
    TfrmOCI010& s = w();
    QTest::keyClick(&s, Qt::Key_F4);
    setVendor(vendor());
    typeAndLeave(edit(s, "edtSTRG_CODE"), "410");
    QCOMPARE(edit(s, "edtSTRG_CODE_NM")->text(), scalar("SELECT STRG_NAME FROM OX060MS WHERE STRG_CODE = '410'").toString());
    appendLine(s, kItemB, {{"edtORDE_QTY", 10.5}, {"edtCOST_AMT", 1003}}, "edtREMARK");
    child<QComboBox>(s, "cbTAX_GUBUN")->setCurrentIndex(1);
    appendLine(s, kItemA, {{"edtORDE_QTY", 2}, {"edtCOST_AMT", 50}}, "edtREMARK");
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(m_messages->infos, QStringList());
    const QString no = current();
    QCOMPARE(receiptLines(no), (QStringList{"1 " + kItemB + " 10.5 21 1003 10531.5 1053 1 /",
                                            "2 " + kItemA + " 2 2 50 100 0 2 /"}));
    QCOMPARE(receiptHeader(no), QString("410/Y/10631.5/1053/11684.5"));

    // Changing the warehouse to 110 and saving rewrites the mark to N, while the amounts stay.
    QTest::keyClick(&s, Qt::Key_F5);
    typeAndLeave(edit(s, "edtSTRG_CODE"), "110");
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(receiptHeader(no), QString("110/N/10631.5/1053/11684.5"));
}

// "추가" on the entry row with an item already on a line (from an order)
// adds a line of its own: the order line's quantity, price and reference
// stay, and so does what the order counts as received.
void TestOCI010::repeatedItemIsALineOfItsOwn()
{
    // Receipt IN99120001 already holds 4 of kItemA from OR99120001, and the order counts 4
    // received. Searching by the prefix IN9912 and pressing F5 puts it into edit state.
    TfrmOCI010& s = w();
    approvedOrder("OR99120001", m_today, 1, QString(), {{kItemA, 10, 1000}});
    db::dbsDB().exec("UPDATE OB010DT SET PUT_QTY = 4 WHERE ORDE_NO = 'OR99120001'");
    receipt("IN99120001", m_today, 1, "110", {{kItemA, 4, 1000, "OR99120001", 1}});
    edit(s, "edtINSP_NO_S")->setText("IN9912");
    QTest::keyClick(&s, Qt::Key_F3);
    QTest::keyClick(&s, Qt::Key_F5);
    QCOMPARE(s.EditState, int(TfrmOCI010::esEdit));
    child<QComboBox>(s, "cbTAX_GUBUN")->setCurrentIndex(0);
    // The grid then holds the order line, the new line and the entry row. Row 0 keeps its order
    // reference and quantity 4.
    appendLine(s, kItemA, {{"edtORDE_QTY", 2}, {"edtCOST_AMT", 900}}, "edtREMARK");
    QCOMPARE(lines()->RowCount(), 3); // and the entry row
    QCOMPARE(lines()->Cells("ORDE_NO", 0), QString("OR99120001"));
    QCOMPARE(lines()->Number("ORDE_QTY", 0), 4.0);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(m_messages->infos, QStringList());
    // The new line is stored without an order: 2 at 900 = 1800 with VAT 180. The order still
    // counts 4 received.
    QCOMPARE(receiptLines("IN99120001"), (QStringList{"1 " + kItemA + " 4 4 1000 4000 400 1 OR99120001/1",
                                                      "2 " + kItemA + " 2 2 900 1800 180 1 /"}));
    QCOMPARE(orderLineState("OR99120001"), QStringList{"4/N"});
}

// Runs the refusal once for the edit key and once for the delete key.
void TestOCI010::confirmedReceiptStaysAsItIs_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("edit") << int(Qt::Key_F5);
    QTest::newRow("delete") << int(Qt::Key_F9);
}

// A receipt confirmed, in the list or since it was listed, is neither
// edited nor deleted.
void TestOCI010::confirmedReceiptStaysAsItIs()
{
    // The receipt is listed unconfirmed and then confirmed in the table, so the screen's list is
    // stale. The status is cleared beforehand so any status the key leaves behind shows.
    QFETCH(int, key);
    TfrmOCI010& s = w();
    receipt("IN99120001", m_today, 1, "110", {{kItemA, 1, 100}});
    edit(s, "edtINSP_NO_S")->setText("IN9912");
    QTest::keyClick(&s, Qt::Key_F3);
    QCOMPARE(s.List()->RecordCount(), 1);
    db::dbsDB().exec("UPDATE OC010MS SET PUT_DATE = '" + m_today + "', PUT_EMP_NO = 'P2001'");
    m_messages->answers = {true};
    s.SetStatusMsg(QString());
    QTest::keyClick(&s, Qt::Key(key));
    // Either key ends with the one info message and browse state. One grid row means no entry row
    // was added, and the header amounts 100/10/110 are unchanged.
    QCOMPARE(m_messages->infos, QStringList{"입고 확정 처리된 자료는 수정 할 수 없습니다."});
    QCOMPARE(s.EditState, int(TfrmOCI010::esBrowse));
    // No edit state is left on the screen either: no status, no entry row.
    QCOMPARE(s.StatusMsg(), QString());
    QCOMPARE(lines()->RowCount(), 1);
    QCOMPARE(receiptHeader("IN99120001"), QString("110/N/100/10/110"));
}

// Another storekeeper confirms the receipt while this clerk's delete
// question is open: answered Yes, the delete writes nothing and says so;
// the receipt and its posting stay, the ledger provable.
void TestOCI010::confirmedWhileTheDeleteIsAsked()
{
    // whileAsked runs while the delete question is open. It confirms the receipt on another
    // connection, where an empty result from receipts::confirm means success.
    TfrmOCI010& s = w();
    receipt("IN99120001", m_today, 1, "110", {{kItemA, 3, 100}});
    edit(s, "edtINSP_NO_S")->setText("IN9912");
    QTest::keyClick(&s, Qt::Key_F3);
    QCOMPARE(s.List()->RecordCount(), 1);
    m_messages->whileAsked = [&] {
        anotherUser(m_client->database(), [&](db::Database& db) {
            const receipts::Receipt r{{{"INSP_DATE", m_today}, {"C_CODE", vendor()}, {"INSP_NUM", 1}}, "IN99120001", "110", false};
            QCOMPARE(receipts::confirm(db, r, m_today, "P2001"), QString());
        });
    };
    m_messages->answers = {true};
    // After the Yes, the delete writes nothing and reports that the data differ. The list is
    // refreshed with the new PUT_DATE. The 3 units posted by the confirm stay in warehouse 110,
    // and the ledger shows no differences.
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(m_messages->infos, QStringList{"[입고번호 : IN99120001] 현재내용과 다릅니다. 확인하시고 처리하십시오."});
    QCOMPARE(receiptHeader("IN99120001"), QString("110/N/300/30/330"));
    QCOMPARE(s.List()->Value("PUT_DATE").toString(), m_today);
    QCOMPARE(stock::currentQty("110", kItemA), 3.0);
    QCOMPARE(ledgerDifferences(), QStringList());
}

// Each row leaves out one of vendor, warehouse and lines, together with the info the save must
// show.
void TestOCI010::saveRefusals_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("info");
    QTest::newRow("vendor") << "vendor" << "거래처는 반드시 입력하세요";
    QTest::newRow("warehouse") << "warehouse" << "창고는 반드시 입력하세요";
    QTest::newRow("lines") << "lines" << "입고 품목을 입력하세요";
}

// A refused save writes nothing and keeps what was typed.
void TestOCI010::saveRefusals()
{
    // Rows of OC010MS are counted first, because the demo may already hold receipts.
    QFETCH(QString, missing);
    QFETCH(QString, info);
    TfrmOCI010& s = w();
    // The demo may hold receipts of today already.
    const int before = scalar("SELECT COUNT(*) FROM OC010MS").toInt();
    QTest::keyClick(&s, Qt::Key_F4);
    if (missing != "vendor")
        setVendor(vendor());
    if (missing != "warehouse")
        typeAndLeave(edit(s, "edtSTRG_CODE"), "110");
    if (missing != "lines")
        appendLine(s, kItemA, {{"edtORDE_QTY", 1}, {"edtCOST_AMT", 10}}, "edtREMARK");
    // A refused save keeps insert state, adds no OC010MS row, and keeps the entered line.
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList{info});
    QCOMPARE(s.EditState, int(TfrmOCI010::esInsert));
    QCOMPARE(scalar("SELECT COUNT(*) FROM OC010MS").toInt(), before);
    if (missing != "lines")
        QCOMPARE(lines()->Cells("ITEM_CODE", 0), kItemA);
}

// Two clerks saving receipts of one vendor and day at once get numbers 1
// and 2: the second waits for the first.
void TestOCI010::twoClerksSaveAtOnce()
{
    // Both clerks number receipts of the same vendor and day through receipts::nextNumber before
    // inserting. saveAtOnce must report that the second clerk waited for the first's transaction,
    // so the numbers come out 1 and 2 rather than a repeat.
    if (db::dbsDB().dialect().isSQLite())
        QSKIP("SQLite queues write transactions; the row locks are PostgreSQL's");
    const QString date = "2026-05-04";
    const QString v = vendor();
    const auto save = [&](db::Database& db, const QString& no) {
        const int num = receipts::nextNumber(db, date, v);
        db::insertRow(db, db::table("OC010MS"),
                      {{"INSP_DATE", date}, {"C_CODE", v}, {"INSP_NUM", num}, {"INSP_NO", no}, {"STRG_CODE", "110"}});
        return num;
    };
    const ClerkTurns turns = saveAtOnce(m_client->database(),
                                        [&](db::Database& db, int clerk) { return save(db, QString("IN9905000%1").arg(clerk)); });
    QVERIFY(turns.secondWaited);
    QCOMPARE(turns.failure, QString());
    QCOMPARE(turns.first, 1);
    QCOMPARE(turns.second, 2);
}

// The inspection statement of a receipt, as PDF and read back.
void TestOCI010::statementReadsBackFromPdf()
{
    // kItemA 3 at 1500 = 4500 and kItemB 1 at 2000 = 2000 make 6500, with VAT 450 + 200 = 650 and
    // a total of 7150. An unknown receipt number makes Open return false.
    receipt("IN99120001", m_today, 1, "110", {{kItemA, 3, 1500}, {kItemB, 1, 2000}});
    TfrmOCP070 rpt;
    QVERIFY(!rpt.Open(db::dbsDB(), "IN00000000"));
    QVERIFY(rpt.Open(db::dbsDB(), "IN99120001"));
    const auto prepared = rpt.PrepareStatement();
    QCOMPARE(rpt.PageTotal(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("OCP070.pdf");
    QVERIFY(SaveReportPdf(*prepared, pdf));
    const QString text = pdfText(pdf);
    // Without a PDF text extractor, the read-back checks are skipped rather than failed.
    if (text.isNull())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString vendorName = scalar("SELECT C_NAME FROM VA050MS WHERE C_CODE = :C", {{"C", vendor()}}).toString();
    for (const QString& s : {QString("검수명세서(합계)"), "거래처명 : " + vendorName, QString("DET't HEAD"), QString("RECEIVING"),
                             QString("COST CONTROLLER"), itemName(kItemA) + " 외종", QString("6,500"), QString("650"),
                             QString("7,150"), QString("IN99120001"), m_today})
        QVERIFY2(text.contains(s), qPrintable(s + " in:\n" + text));
}

// Creates the application object and runs every private slot of TestOCI010, with init and cleanup
// around each one.
QTEST_MAIN(TestOCI010)
#include "tst_oci010.moc"
