/*
 * Drives the vendor-return screen TfrmODI040 through pricing, posting, editing, stock limits,
 * closed days and printing, and checks the OD030MS/OD030DT rows and the month ledger in OZ010MS
 * after each step. init() opens one screen per slot, picks a vendor that has no returns, and
 * stocks two fresh items: 10 and 5 of the first in "110" and "120", and 10 of the second in "110".
 * The helpers startReturn and addLine fill the screen the same way each time, and F2, F5 and F9
 * save, edit and delete. The last slot races two connections on the numbering of returns.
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
#include "issues/ODI040.h"
#include "issues/ODP040.h"
#include "issues/sql/VendorReturns.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/NumEdit.h"
#include "toolkit/RealGrid.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace testsupport;
using namespace issuefixture;

namespace {

// CURR_RETU_QTY and STOC_QTY of the month's ledger row, "returned/stock".
QString returned(const QString& strg, const QString& item, const QString& date)
{
    // Reads the month's ledger row for one warehouse and item.
    db::Query q(db::dbsDB(), "SELECT CURR_RETU_QTY, STOC_QTY FROM OZ010MS WHERE STOC_YYMM = :M AND STRG_CODE = :S "
                             "AND ITEM_CODE = :I");
    // The month key is the date's first six digits without dashes: "2026-05-04" becomes
    // "2026-05-04" → "20260504" → "202605".
    q.bind("M", QString(date).remove('-').left(6)).bind("S", strg).bind("I", item).exec();
    // "-" marks a month with no ledger row at all, which is different from a row of zeros.
    if (!q.next())
        return "-";
    return QString::number(q.number("CURR_RETU_QTY")) + "/" + QString::number(q.number("STOC_QTY"));
}

// "item:qty:amt:tax:kind" of the lines of a return of the vendor.
QStringList returnLines(const QString& vendor, int num)
{
    QStringList out;
    // Lines are selected by vendor and return number only. Because every return in a slot uses the
    // same vendor and day, 1 and 2 pick the slot's first and second return.
    db::Query q(db::dbsDB(), "SELECT ITEM_CODE, QTY, AMT, TAX_AMT, RETU_GUBUN FROM OD030DT WHERE C_CODE = :C AND RETU_NUM = :N "
                             "ORDER BY RETU_SEQ");
    q.bind("C", vendor).bind("N", num).exec();
    while (q.next())
        out << QString("%1:%2:%3:%4:%5")
                   .arg(q.value(0).toString())
                   .arg(q.number("QTY"))
                   .arg(q.number("AMT"))
                   .arg(q.number("TAX_AMT"))
                   .arg(q.value(4).toString());
    return out;
}

} // namespace

class TestODI040 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void returnIsPricedAndPosted();
    void editMovesThePostingToTheNewWarehouse();
    void returnWithinStock_data();
    void returnWithinStock();
    void editCountsWhatTheReturnTook();
    void closedDayRefuses_data();
    void closedDayRefuses();
    void printAllOpensANewWindowEachTime();
    void twoClerksSaveAtOnce();

private:
    // Every slot works on the single screen that init() opened.
    TfrmODI040& w() { return *m_w; }
    TRealGrid* lines() { return child<TRealGrid>(w(), "rgdOD030DT"); }
    void startReturn(const QString& strg);
    void addLine(const QString& item, double qty, double price, double tax, bool exchange = false);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    // Destroyed first in cleanup, because it depends on the session that m_client holds.
    std::unique_ptr<TfrmODI040> m_w;
    QString m_today;
    QString m_vendor;
    QStringList m_items;
};

void TestODI040::init()
{
    m_client = std::make_unique<DemoClient>("P1001", QString(), "10.1.2.4");
    m_messages = std::make_unique<RecordingMessages>();
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    m_w = showActive<TfrmODI040>(QSize(1280, 800));
    QVERIFY(m_w);
    // The screen's own system date is used, so the documents and the ledger rows expected here
    // fall on the same day.
    m_today = w().GetSystemDate();
    // A vendor without returns: the demo's returns stay out of the counts.
    m_vendor = scalar("SELECT MIN(C_CODE) FROM VA050MS WHERE USE_YN = 'Y' AND C_CODE NOT IN (SELECT C_CODE FROM OD030MS)").toString();
    QVERIFY(!m_vendor.isEmpty());
    m_items = freshItems(2);
    // Stock in two warehouses lets the edit cases move a return between them. The second item only
    // serves the mixed-kind return.
    openingStock("110", m_items[0], 10, m_today);
    openingStock("120", m_items[0], 5, m_today);
    openingStock("110", m_items[1], 10, m_today);
}

void TestODI040::cleanup()
{
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    m_client.reset();
}

void TestODI040::startReturn(const QString& strg)
{
    // F4 starts a new return. The name fields are filled by hand, so no lookup opens.
    QTest::keyClick(&w(), Qt::Key_F4);
    edit(w(), "edtC_CODE")->setText(m_vendor);
    edit(w(), "edtC_CODE_NM")->setText("거래처");
    edit(w(), "edtSTRG_CODE")->setText(strg);
    edit(w(), "edtSTRG_NM")->setText("창고");
}

void TestODI040::addLine(const QString& item, double qty, double price, double tax, bool exchange)
{
    // The radio button sets the kind for the next line: rbRetu_gb1 saves RETU_GUBUN "1"
    // (exchange), rbRetu_gb2 saves "2".
    child<QRadioButton>(w(), exchange ? "rbRetu_gb1" : "rbRetu_gb2")->setChecked(true);
    appendLine(w(), item, {{"edtQTY", qty}, {"edtCOST_AMT", price}, {"edtTAX_AMT", tax}}, "edtREMARK");
}

// Amount = quantity x price in whole won; a repeated item adds its
// quantity to its line, whose amount and VAT follow; numbered 1 per day
// and vendor; posted as a return out of the warehouse.
void TestODI040::returnIsPricedAndPosted()
{
    TfrmODI040& s = w();
    startReturn("110");
    addLine(m_items[0], 2, 100.25, 20);
    // Once the line is appended, the entry fields are reset, so the amount reads 0 again.
    QCOMPARE(edit(s, "edtAMT")->text().remove(',').toDouble(), 0.0); // the entry row again
    // 2 × 100.25 = 200.5, stored as 201 whole won.
    QCOMPARE(lines()->Number("AMT", 0), 201.0);
    addLine(m_items[0], 3, 999, 999);
    addLine(m_items[1], 1.5, 1000, 150, true);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(lines()->RowCount(), 3);
    QCOMPARE(lines()->Number("QTY", 0), 5.0);
    QCOMPARE(lines()->Number("AMT", 0), 501.0);
    // 50 is a tenth of 501 in whole won, not the 20 or 999 that were typed.
    QCOMPARE(lines()->Number("TAX_AMT", 0), 50.0);
    QCOMPARE(lines()->Cells("RETU_GUBUN_NM", 1), QString("교환반품"));
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(s.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    QCOMPARE(s.List()->Value("RETU_NUM").toInt(), 1);
    QCOMPARE(returnLines(m_vendor, 1), (QStringList{m_items[0] + ":5:501:50:2", m_items[1] + ":1.5:1500:150:1"}));
    // 5 of the 10 in "110" went back to the vendor, which leaves 5; for the second item, 10 - 1.5
    // = 8.5.
    QCOMPARE(returned("110", m_items[0], m_today), QString("5/5"));
    QCOMPARE(returned("110", m_items[1], m_today), QString("1.5/8.5"));
    QCOMPARE(ledgerDifferences(), QStringList());

    // Deleted, the return's posting is gone with it.
    m_messages->answers = {true};
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(returnLines(m_vendor, 1), QStringList());
    QCOMPARE(scalar("SELECT COUNT(*) FROM OD030MS WHERE C_CODE = :C", {{"C", m_vendor}}).toInt(), 0);
    // The stock is back to the opening 10 and nothing is counted as returned.
    QCOMPARE(returned("110", m_items[0], m_today), QString("0/10"));
    QCOMPARE(ledgerDifferences(), QStringList());
}

// Of two returns, the first is moved to another warehouse: the old one
// gets its stock back, the new one gives it, the other return stays.
void TestODI040::editMovesThePostingToTheNewWarehouse()
{
    TfrmODI040& s = w();
    startReturn("110");
    addLine(m_items[0], 2, 100, 10);
    QTest::keyClick(&s, Qt::Key_F2);
    startReturn("110");
    addLine(m_items[0], 1, 100, 10);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    // 2 + 1 = 3 returned, and 10 - 3 = 7 left.
    QCOMPARE(returned("110", m_items[0], m_today), QString("3/7"));

    edit(s, "edtC_CODE_S")->setText(m_vendor);
    edit(s, "edtC_CODE_NM_S")->setText("거래처");
    QTest::keyClick(&s, Qt::Key_F3);
    // The search by vendor lists both returns, and First() makes return 1 current before F5.
    QCOMPARE(s.List()->RecordCount(), 2);
    s.List()->First();
    QCOMPARE(s.List()->Value("RETU_NUM").toInt(), 1);
    QTest::keyClick(&s, Qt::Key_F5);
    QCOMPARE(s.EditState, int(TfrmODI040::esEdit));
    edit(s, "edtSTRG_CODE")->setText("120");
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(s.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    QCOMPARE(scalar("SELECT STRG_CODE FROM OD030MS WHERE C_CODE = :C AND RETU_NUM = 1", {{"C", m_vendor}}).toString(), QString("120"));
    // Only return 1 moved. "110" gets its 2 back (1 returned, 9 in stock) and "120" gives 2 of its
    // 5.
    QCOMPARE(returned("110", m_items[0], m_today), QString("1/9"));
    QCOMPARE(returned("120", m_items[0], m_today), QString("2/3"));
    // Changing the warehouse leaves the lines as they were: 2 × 100 = 200 with VAT 10, kind "2".
    QCOMPARE(returnLines(m_vendor, 1), QStringList{m_items[0] + ":2:200:10:2"});
    QCOMPARE(returnLines(m_vendor, 2), QStringList{m_items[0] + ":1:100:10:2"});
    QCOMPARE(ledgerDifferences(), QStringList());
}

namespace {
// The overdraw message, which is expected both when a line is added and when the return is saved.
const QString kOverdraw = "반품 수량이 현재고 수량을 초과 하였습니다";
}

void TestODI040::returnWithinStock_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second"); // 0: none
    QTest::addColumn<QString>("moveTo"); // the warehouse chosen after the lines
    QTest::addColumn<QString>("refusedAt"); // "line", "save" or ""
    // Rows with an empty "refusedAt" must save: exactly 10 against a stock of 10 is allowed.
    QTest::newRow("exactly the stock") << 10.0 << 0.0 << "" << "";
    QTest::newRow("0.01 above") << 10.01 << 0.0 << "" << "line";
    // 6 + 4.5 = 10.5 exceeds 10 only once the second line merges into the first.
    QTest::newRow("merged above") << 6.0 << 4.5 << "" << "line";
    // 8 fits the 10 in "110" but not the 5 in "120", so the refusal can only come at saving.
    QTest::newRow("warehouse changed after the lines") << 8.0 << 0.0 << "120" << "save";
}

// Nothing goes back to the vendor beyond the warehouse's stock: a line (or
// a merge) above it is refused at "추가", the whole return again at saving
// against the warehouse then chosen; a refused save writes nothing.
void TestODI040::returnWithinStock()
{
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(QString, moveTo);
    QFETCH(QString, refusedAt);
    TfrmODI040& s = w();
    startReturn("110");
    addLine(m_items[0], first, 100, 0);
    if (second > 0)
        addLine(m_items[0], second, 100, 0);
    // A refusal at a line shows one overdraw message. In every other case no message has appeared
    // yet.
    QCOMPARE(m_messages->infos, refusedAt == "line" ? QStringList{kOverdraw} : QStringList());
    if (refusedAt == "line") {
        QCOMPARE(lines()->RowCount(), second > 0 ? 2 : 1);
        if (second > 0) {
            QCOMPARE(lines()->Number("QTY", 0), first);
            QCOMPARE(lines()->Row(), 0);
        }
        return;
    }
    if (!moveTo.isEmpty()) {
        edit(s, "edtSTRG_CODE")->setText(moveTo);
        edit(s, "edtSTRG_NM")->setText("창고");
    }
    QTest::keyClick(&s, Qt::Key_F2);
    // A refused save leaves the screen inserting on row 0, writes no header, and leaves the ledger
    // of "120" at its opening "0/5".
    if (refusedAt == "save") {
        QCOMPARE(m_messages->infos, QStringList{kOverdraw});
        QCOMPARE(s.EditState, int(TfrmODI040::esInsert));
        QCOMPARE(lines()->Row(), 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM OD030MS WHERE C_CODE = :C", {{"C", m_vendor}}).toInt(), 0);
        QCOMPARE(returned(moveTo, m_items[0], m_today), QString("0/5"));
        return;
    }
    QCOMPARE(m_messages->infos, QStringList());
    // The whole 10 has gone back, which leaves 0.
    QCOMPARE(returned("110", m_items[0], m_today), QString("10/0"));
    QCOMPARE(ledgerDifferences(), QStringList());
}

// While a return is edited, what it took counts as stock of its own
// warehouse (the save gives it back first), not of another one.
void TestODI040::editCountsWhatTheReturnTook()
{
    TfrmODI040& s = w();
    startReturn("110");
    addLine(m_items[0], 8, 100, 0);
    QTest::keyClick(&s, Qt::Key_F2);
    // 8 is returned and 10 - 8 = 2 remains.
    QCOMPARE(returned("110", m_items[0], m_today), QString("8/2"));
    const auto changeQty = [&](double qty) {
        lines()->setRow(0);
        auto* field = child<TwNumEdit>(s, "edtQTY");
        field->setFocus();
        field->setValue(qty);
        edit(s, "edtREMARK")->setFocus();
        child<QPushButton>(s, "btnLineAppend")->click();
    };

    QTest::keyClick(&s, Qt::Key_F5);
    // 10 is allowed because the 8 the return took count again with the 2 left, which makes 10
    // available in "110".
    changeQty(10);
    QCOMPARE(m_messages->infos, QStringList());
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(returned("110", m_items[0], m_today), QString("10/0"));
    // 10 × 100 = 1000 with no VAT, on the single line.
    QCOMPARE(returnLines(m_vendor, 1), QStringList{m_items[0] + ":10:1000:0:2"});

    QTest::keyClick(&s, Qt::Key_F5);
    // 10.5 exceeds that 10.
    changeQty(10.5);
    QCOMPARE(m_messages->infos, QStringList{kOverdraw});
    // Warehouse 120 holds 5: the 10 taken from 110 do not count there.
    m_messages->clear();
    // "120" holds only 5, and the 10 this return took from "110" do not count there, so the save
    // is refused and the screen stays in edit mode.
    edit(s, "edtSTRG_CODE")->setText("120");
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList{kOverdraw});
    QCOMPARE(s.EditState, int(TfrmODI040::esEdit));
    // After F8 nothing was posted to "120", and "110" still shows the saved 10.
    QTest::keyClick(&s, Qt::Key_F8);
    QCOMPARE(returned("110", m_items[0], m_today), QString("10/0"));
    QCOMPARE(returned("120", m_items[0], m_today), QString("0/5"));
    QCOMPARE(ledgerDifferences(), QStringList());
}

void TestODI040::closedDayRefuses_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::newRow("save") << false;
    QTest::newRow("delete") << true;
}

void TestODI040::closedDayRefuses()
{
    QFETCH(bool, deleting);
    TfrmODI040& s = w();
    startReturn("110");
    addLine(m_items[0], 2, 100, 10);
    // In the delete case the return is saved first, so a document exists to delete before the day
    // is closed.
    if (deleting)
        QTest::keyClick(&s, Qt::Key_F2);
    closeDay(m_today);
    m_messages->answers = {true};
    // Once the day is closed, either key gets the same refusal, which opens with the date itself.
    QTest::keyClick(&s, deleting ? Qt::Key_F9 : Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList{m_today + " 해당 일자는 마감 완료 되었습니다."});
    // The refused save writes no header; the refused delete keeps the saved header and its "2/8"
    // posting.
    QCOMPARE(scalar("SELECT COUNT(*) FROM OD030MS WHERE C_CODE = :C", {{"C", m_vendor}}).toInt(), deleting ? 1 : 0);
    QCOMPARE(returned("110", m_items[0], m_today), deleting ? QString("2/8") : QString("0/10"));
    QCOMPARE(ledgerDifferences(), QStringList());
}

// "전체출력": a new viewer window per press with the search's dates and,
// without vendor and warehouse, two empty brackets.
void TestODI040::printAllOpensANewWindowEachTime()
{
    TfrmODI040& s = w();
    // F3 fills the search with the screen's default dates, which are used as today's.
    QTest::keyClick(&s, Qt::Key_F3);
    QPushButton* all = child<QPushButton>(s, "bbtPrint_All");
    all->click();
    all->click();
    QList<TfrmODP045*> windows;
    // The viewers are found among the top-level widgets, because the screen does not return them.
    // Two presses must give two distinct windows.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* v = qobject_cast<TfrmODP045*>(top))
            windows << v;
    }
    QCOMPARE(windows.size(), 2);
    const QString day = QString(m_today).remove('-');
    // Arguments are built as "/rp" followed by the from date, to date, vendor and warehouse, each
    // in brackets, with the dashes removed from the dates. The static call below shows a filled-in
    // example.
    QCOMPARE(windows[0]->ArgumentText(), "/rp[" + day + "][" + day + "][][]");
    QCOMPARE(windows[1]->ArgumentText(), windows[0]->ArgumentText());
    QCOMPARE(TfrmODP045::Arguments("2026-05-01", "2026-05-31", "V001", "110"), QString("/rp[20260501][20260531][V001][110]"));
    QCOMPARE(m_messages->errors, QStringList());
    // The viewers are closed so that later slots do not count them.
    for (TfrmODP045* v : windows)
        v->close();
}

// Two clerks number returns of the same day and vendor at once.
void TestODI040::twoClerksSaveAtOnce()
{
    if (db::dbsDB().dialect().isSQLite())
        QSKIP("SQLite queues write transactions; the row lock is PostgreSQL's");
    // A fixed day is used; with the return-free vendor, its first number is expected to be 1.
    const QString date = "2026-05-04";
    const auto insert = [&](db::Database& db, int num) {
        db::Query(db, "INSERT INTO OD030MS (RETU_DATE, C_CODE, RETU_NUM, STRG_CODE) VALUES (:D, :C, :N, '110')")
            .bind("D", date)
            .bind("C", m_vendor)
            .bind("N", num)
            .exec();
    };
    // The clerk index is ignored because numbers only need to differ by day and vendor. The second
    // clerk must block on the first and then draw 2.
    const ClerkTurns turns = saveAtOnce(m_client->database(), [&](db::Database& db, int) {
        const int num = vendorreturns::nextNumber(db, date, m_vendor);
        insert(db, num);
        return num;
    });
    QVERIFY(turns.secondWaited);
    QCOMPARE(turns.failure, QString());
    QCOMPARE(turns.first, 1);
    QCOMPARE(turns.second, 2);
}

// Creates the application and runs each private slot. The .moc include is needed for the Q_OBJECT
// class declared in this file.
QTEST_MAIN(TestODI040)
#include "tst_odi040.moc"
