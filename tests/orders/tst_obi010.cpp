/*
 * Tests the purchase order entry screen TfrmOBI010 and its request dialog TfrmOBI011 by driving
 * them as a clerk would: F4 starts an order, F2 saves, F3 searches, F5 edits and F9 deletes.
 * Helpers seed approved requests straight into the database. Other helpers read order headers,
 * order lines and request line marks back as short strings, so the asserts compare whole rows at
 * once. Each test gets a fresh demo client, message recorder, popup handler and screen from init,
 * which cleanup drops again. A modal dialog is answered by queuing the answer before the click
 * that opens it.
 */
#include "LineEntry.h"
#include "Popups.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"
#include "TwoClerks.h"

#include "common/PopupWnd.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "framework/support/Errors.h"
#include "orders/OBI010.h"
#include "orders/OBI011.h"
#include "orders/sql/Orders.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DateEdit.h"
#include "toolkit/NumEdit.h"
#include "toolkit/RealGrid.h"

#include <QPushButton>
#include <QtTest>

using namespace testsupport;

namespace {

// Runs the query and keeps the first column of at most count rows, in the query's own order; fewer
// rows give a shorter list, not an error.
QStringList firstCodes(const QString& sql, int count)
{
    QStringList codes;
    // Reads through the main database connection, the same one the screen's saves are checked
    // against.
    db::Query q(db::dbsDB(), sql);
    q.exec();
    while (q.next() && codes.size() < count)
        codes << q.value(0).toString();
    return codes;
}

// Ordering by code makes the picked items the same on every run, so it[0], it[1] and it[2] are
// stable across a test.
QStringList items(int count)
{
    return firstCodes("SELECT ITEM_CODE FROM OX010MS WHERE USE_YN = 'Y' ORDER BY ITEM_CODE", count);
}

// Only vendors in use are taken, in code order, like the items above.
QStringList vendors(int count)
{
    return firstCodes("SELECT C_CODE FROM VA050MS WHERE USE_YN = 'Y' ORDER BY C_CODE", count);
}

// One line of a seeded request. The cost is written both as the line's cost and as its estimate.
struct RequestLine {
    QString item;
    double qty;
    QString vendor;
    double cost;
};

// An approved request of warehouse 110 with its lines, none ordered yet.
void approvedRequest(const QString& no, int num, const QString& date, const QList<RequestLine>& lines)
{
    // Writes through the main connection, so the screen sees the request without any refresh of
    // its own.
    db::Database& db = db::dbsDB();
    // APPR_GUBUN "2" is the approved state the lookup offers, and the planned date is fixed so a
    // test can check that an order copies it.
    db::insertRow(db, db::table("OA010MS"),
                  {{"PURC_DATE", date}, {"STRG_CODE", "110"}, {"PURC_NUM", num}, {"PURC_NO", no}, {"APPR_GUBUN", "2"},
                   {"PLAN_DATE", "2026-12-24"}, {"DEPT_CODE", "2000"}});
    // Lines are numbered from 1 in the order given, so tests can refer to them as PURC_SEQ 1, 2
    // and 3.
    int seq = 0;
    // Every line starts with ORDER_SET_YN "N", which is the mark a save turns to "Y" and a delete
    // or line removal turns back.
    for (const RequestLine& l : lines)
        db::insertRow(db, db::table("OA010DT"),
                      {{"PURC_DATE", date}, {"STRG_CODE", "110"}, {"PURC_NUM", num}, {"PURC_SEQ", ++seq}, {"PURC_NO", no},
                       {"ITEM_CODE", l.item}, {"QTY", l.qty}, {"C_CODE", l.vendor}, {"COST_AMT", l.cost},
                       {"ESTI_AMT", l.cost}, {"ORDER_SET_YN", "N"}});
}

// "PURC_SEQ:ORDER_SET_YN" of a request's lines.
QStringList ordered(const QString& purcNo)
{
    QStringList out;
    db::Query q(db::dbsDB(), "SELECT PURC_SEQ, ORDER_SET_YN FROM OA010DT WHERE PURC_NO = :N ORDER BY PURC_SEQ");
    q.bind("N", purcNo).exec();
    while (q.next())
        out << QString::number(q.value(0).toInt()) + ":" + q.value(1).toString();
    return out;
}

// "ORDE_SEQ:ITEM_CODE:QTY:AMT:PURC_NO/PURC_SEQ:PUT_QTY:ORDE_CANCEL" of an order's lines.
QStringList orderLines(const QString& ordeNo)
{
    QStringList out;
    // Columns are read by name, so the query can select every column and the format stays
    // independent of the table's column order.
    db::Query q(db::dbsDB(), "SELECT * FROM OB010DT WHERE ORDE_NO = :N ORDER BY ORDE_SEQ");
    q.bind("N", ordeNo).exec();
    // A hand-entered line has empty PURC_NO and PURC_SEQ, which shows as "/" in the middle of the
    // string, for example "1:X:5:7500:/:0:N".
    while (q.next())
        out << QString("%1:%2:%3:%4:%5/%6:%7:%8")
                   .arg(q.value("ORDE_SEQ").toInt())
                   .arg(q.text("ITEM_CODE"))
                   .arg(q.number("QTY"))
                   .arg(q.number("AMT"))
                   .arg(q.text("PURC_NO"))
                   .arg(q.text("PURC_SEQ"))
                   .arg(q.number("PUT_QTY"))
                   .arg(q.text("ORDE_CANCEL"));
    return out;
}

// Counts order headers of every date and vendor, so a result of 0 or 1 holds only because each
// test starts with no orders.
int orderCount()
{
    return scalar("SELECT COUNT(*) FROM OB010MS").toInt();
}

} // namespace

// Each slot builds its own data on the fresh state that init sets up and checks the stored result
// through the helpers above.
class TestOBI010 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void orderFromTickedRequestLines();
    void handEnteredLines();
    void refusals_data();
    void refusals();
    void editKeepsLineMarksAndReleasesRemovedLines();
    void databaseErrorKeepsWhatWasTyped();
    void requestDialogByMonth();
    void twoClerksSaveAtOnce();

private:
    // Valid only between init and cleanup, and only until a test resets m_w itself, as
    // requestDialogByMonth does.
    TfrmOBI010& w() { return *m_w; }
    // Looks up the line grid by its object name on each call, not through a screen member.
    TRealGrid* lines() { return child<TRealGrid>(w(), "rgdOB010DT"); }
    void addItem(const QString& code, double qty, double cost);
    // Ticks rows of the request in the dialog (a quantity changed on the
    // first ticked one when given) and confirms it.
    void takeFromRequest(const QString& purcNo, const QList<int>& rows, double firstQty = 0);
    // The code and the shown name are filled in directly, without any lookup popup; the name is
    // read from VA050MS so that both fields agree.
    void setVendor(const QString& code);
    // A new order of the vendor with the items (by hand), saved.
    QString newOrder(const QString& vendor, const QStringList& itemCodes);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOBI010> m_w;
    // The screen's own date as "YYYY-MM-DD"; removing the dashes and keeping six characters gives
    // the month, for example "2026-05-04" becomes "202605".
    QString m_today;
};

void TestOBI010::init()
{
    // The demo client is made first because the screen and every helper read through its database.
    m_client = std::make_unique<DemoClient>("P1001", QString(), "10.1.2.4");
    // Turns off the demo's own requests, so the requests in the lookup are only the ones a test
    // seeds.
    withoutDemoRequests();
    m_messages = std::make_unique<RecordingMessages>();
    // A popup that is not expected is cancelled instead of waiting for input.
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    // The screen is shown and made active, because its function keys act only on the active
    // window.
    m_w = showActive<TfrmOBI010>(QSize(1280, 860));
    QVERIFY(m_w);
    m_today = w().GetSystemDate();
}

void TestOBI010::cleanup()
{
    // Answers left queued by a failed test must not answer a modal in the next test.
    forgetModalAnswers();
    // Teardown runs in the reverse of init's order: the screen is dropped before the recorder, the
    // popup handler and the client.
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    m_client.reset();
}

void TestOBI010::addItem(const QString& code, double qty, double cost)
{
    // The quantity and cost go into the entry edits before the line is appended, so the screen
    // works out the amount itself.
    appendLine(w(), code, {{"edtQTY", qty}, {"edtCOST_AMT", cost}});
}

void TestOBI010::setVendor(const QString& code)
{
    edit(w(), "edtC_CODE")->setText(code);
    edit(w(), "edtC_CODE_NM")->setText(scalar("SELECT C_NAME FROM VA050MS WHERE C_CODE = :C", {{"C", code}}).toString());
}

void TestOBI010::takeFromRequest(const QString& purcNo, const QList<int>& rows, double firstQty)
{
    // The answer is queued before the click because the dialog is modal and the click returns only
    // after the dialog closes.
    answerModals({[=](QWidget* modal) {
        // A modal of any other type is left untouched by this answer.
        auto* d = qobject_cast<TfrmOBI011*>(modal);
        if (!d)
            return;
        d->SetRequest(purcNo);
        for (int row : rows)
            d->rgdPurc->setChecked(0, row, true);
        if (firstQty > 0)
            d->rgdPurc->setNumber("QTY", rows.first(), firstQty);
        d->bbtOK->click();
    }});
    child<QPushButton>(w(), "bbtPurcSerch")->click();
    // No answer left pending proves that the dialog really opened and consumed the answer.
    QCOMPARE(pendingModalAnswers(), 0);
    // The screen has the keyboard (its function keys) again.
    QTRY_VERIFY(w().isActiveWindow());
}

QString TestOBI010::newOrder(const QString& vendor, const QStringList& itemCodes)
{
    // Every item gets quantity 2 at cost 1000, so each line comes to 2000.
    QTest::keyClick(&w(), Qt::Key_F4);
    setVendor(vendor);
    for (const QString& code : itemCodes)
        addItem(code, 2, 1000);
    QTest::keyClick(&w(), Qt::Key_F2);
    // The saved order is the current record of the screen's list, so its number is read from
    // there.
    return w().List()->Value("ORDE_NO").toString();
}

// Two ticked rows of different vendors: the order takes the last one's
// vendor, the rows' (changed) quantities and prices, the request's number
// and planned date; its own "OR" number and number 1 of the day and
// vendor. Saving marks exactly those request lines ordered; a second
// request cannot be added to a new order; a delete releases the lines.
void TestOBI010::orderFromTickedRequestLines()
{
    TfrmOBI010& s = w();
    const QStringList it = items(3);
    const QStringList v = vendors(2);
    approvedRequest("PU99120001", 1, m_today, {{it[0], 5, v[0], 100}, {it[1], 6, v[0], 200}, {it[2], 7, v[1], 300}});
    // True while the request is among the first ten numbers the screen's request lookup offers.
    const auto offered = [] {
        return firstCodes(orders::requestLookup().sql, 10).contains("PU99120001");
    };
    QVERIFY(offered());

    QTest::keyClick(&s, Qt::Key_F4);
    // Rows 0 and 2 are ticked and row 0's quantity 5 becomes 4, so the amounts are 4 × 100 = 400
    // and 7 × 300 = 2100.
    takeFromRequest("PU99120001", {0, 2}, 4);
    QCOMPARE(edit(s, "edtC_CODE")->text(), v[1]);
    QCOMPARE(edit(s, "edtPURC_NO")->text(), QString("PU99120001"));
    QCOMPARE(child<TDateEdit>(s, "medPUT_DATE")->Text(), QString("2026-12-24"));
    // Three rows: the two taken lines plus the entry row that the refusals test shows is absent
    // outside editing.
    QCOMPARE(lines()->RowCount(), 3);
    QCOMPARE(lines()->FooterValue(lines()->ColumnIndex("AMT")), 4 * 100.0 + 7 * 300.0);
    // One request per new order.
    answerModals({pressKey(Qt::Key_Escape)});
    // The Escape answer is still pending afterwards, which shows the button opened no dialog on an
    // order that already has a request.
    child<QPushButton>(s, "bbtPurcSerch")->click();
    QCOMPARE(pendingModalAnswers(), 1);
    // Dropping the unused answer keeps it from answering the delete question later in the test.
    forgetModalAnswers();

    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(s.EditState, int(TfrmOBI010::esBrowse));
    const QString no = s.List()->Value("ORDE_NO").toString();
    // The number starts with "OR" and the month, so for a date of 2026-05-04 it starts with
    // "OR202605".
    QVERIFY2(no.startsWith("OR" + QString(m_today).remove('-').left(6)), qPrintable(no));
    // v[1] comes from row 2, the last ticked row. APPR_GUBUN "3" matches the "미 확 정" shown below.
    QCOMPARE(scalar("SELECT C_CODE || '/' || ORDE_NUM || '/' || APPR_GUBUN || '/' || PURC_NO || '/' || PUT_DATE "
                    "FROM OB010MS WHERE ORDE_NO = :N", {{"N", no}}).toString(),
             v[1] + "/1/3/PU99120001/2026-12-24");
    QCOMPARE(scalar("SELECT ORDE_AMT FROM OB010MS WHERE ORDE_NO = :N", {{"N", no}}).toDouble(), 2500.0);
    // Order lines are renumbered 1 and 2, while PURC_SEQ keeps the request's 1 and 3.
    QCOMPARE(orderLines(no), (QStringList{"1:" + it[0] + ":4:400:PU99120001/1:0:N", "2:" + it[2] + ":7:2100:PU99120001/3:0:N"}));
    QCOMPARE(ordered("PU99120001"), (QStringList{"1:Y", "2:N", "3:Y"}));
    QCOMPARE(s.List()->Value("APPR_GUBUN_NM").toString(), QString("미 확 정"));
    QVERIFY(offered()); // its second line is still to be ordered

    // A single true answers the delete question with yes.
    m_messages->answers = {true};
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(orderCount(), 0);
    QCOMPARE(scalar("SELECT COUNT(*) FROM OB010DT").toInt(), 0);
    QCOMPARE(ordered("PU99120001"), (QStringList{"1:N", "2:N", "3:N"}));
}

// "추가" of an item already on the order adds its quantity and the amount
// follows; a chosen line is replaced. Orders of the same day and vendor
// are numbered 1, 2.
void TestOBI010::handEnteredLines()
{
    TfrmOBI010& s = w();
    const QStringList it = items(2);
    const QString vendor = vendors(1)[0];
    QTest::keyClick(&s, Qt::Key_F4);
    setVendor(vendor);
    // The same item added twice merges into one line: 2 + 3 = 5 at 1500 gives 7500.
    addItem(it[0], 2, 1500);
    addItem(it[0], 3, 1500);
    // Two rows are one merged line plus the entry row.
    QCOMPARE(lines()->RowCount(), 2);
    QCOMPARE(lines()->Number("QTY", 0), 5.0);
    QCOMPARE(lines()->Number("AMT", 0), 7500.0);
    addItem(it[1], 1, 200);
    // With row 1 chosen, the append replaces that line, so its amount becomes 1 × 250 instead of
    // adding a second line.
    lines()->setRow(1);
    child<TwNumEdit>(s, "edtCOST_AMT")->setValue(250);
    child<QPushButton>(s, "btnLineAppend")->click();
    QCOMPARE(lines()->Number("AMT", 1), 250.0);
    // The footer total is 7500 + 250 = 7750, and the ITEM_NAME footer counts the two lines.
    QCOMPARE(lines()->FooterValue(lines()->ColumnIndex("AMT")), 7750.0);
    QCOMPARE(lines()->FooterText(lines()->ColumnIndex("ITEM_NAME")), QString("2"));
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    const QString first = s.List()->Value("ORDE_NO").toString();
    QCOMPARE(orderLines(first), (QStringList{"1:" + it[0] + ":5:7500:/:0:N", "2:" + it[1] + ":1:250:/:0:N"}));
    // A second order of the same vendor on the same day takes number 2.
    const QString second = newOrder(vendor, {it[0]});
    QCOMPARE(scalar("SELECT ORDE_NUM FROM OB010MS WHERE ORDE_NO = :N", {{"N", first}}).toInt(), 1);
    QCOMPARE(scalar("SELECT ORDE_NUM FROM OB010MS WHERE ORDE_NO = :N", {{"N", second}}).toInt(), 2);
}

void TestOBI010::refusals_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("info");
    QTest::newRow("no lines") << "no lines" << "발주 품목을 입력하세요";
    QTest::newRow("no vendor") << "no vendor" << "거래처는 반드시 입력하세요";
    QTest::newRow("confirmed edit") << "confirmed edit" << "발주 확정 처리된 자료는 수정할 수 없습니다.";
    QTest::newRow("confirmed delete") << "confirmed delete" << "발주 확정 처리된 자료는 삭제할 수 없습니다.";
    QTest::newRow("received edit") << "received edit" << "입고 처리된 발주는 수정할 수 없습니다.";
    QTest::newRow("received delete") << "received delete" << "입고 처리된 발주는 삭제할 수 없습니다.";
    // The empty info means that, after the confirmation is cancelled, the edit is allowed instead
    // of refused.
    QTest::newRow("cancelled confirmation edit") << "cancelled edit" << "";
}

// Each refusal leaves the database as it was; an order whose confirmation
// was cancelled can be edited again.
void TestOBI010::refusals()
{
    QFETCH(QString, situation);
    QFETCH(QString, info);
    TfrmOBI010& s = w();
    const QStringList it = items(1);
    const QString vendor = vendors(1)[0];
    // The "no" cases leave out either the vendor or the lines of a new order, and the save must
    // keep the screen in insert mode.
    if (situation.startsWith("no ")) {
        QTest::keyClick(&s, Qt::Key_F4);
        if (situation == "no lines")
            setVendor(vendor);
        else
            addItem(it[0], 1, 10);
        QTest::keyClick(&s, Qt::Key_F2);
        QCOMPARE(s.EditState, int(TfrmOBI010::esInsert));
        QCOMPARE(m_messages->infos, QStringList{info});
        QCOMPARE(orderCount(), 0);
        return;
    }
    const QString no = newOrder(vendor, it);
    // The states are staged with direct SQL after the save: "2" confirmed, "1" confirmation
    // cancelled, and PUT_QTY 1 as a received line.
    if (situation.startsWith("confirmed"))
        db::dbsDB().exec("UPDATE OB010MS SET APPR_GUBUN = '2' WHERE ORDE_NO = '" + no + "'");
    if (situation.startsWith("cancelled"))
        db::dbsDB().exec("UPDATE OB010MS SET APPR_GUBUN = '1' WHERE ORDE_NO = '" + no + "'");
    if (situation.startsWith("received"))
        db::dbsDB().exec("UPDATE OB010DT SET PUT_QTY = 1 WHERE ORDE_NO = '" + no + "'");
    QTest::keyClick(&s, Qt::Key_F3);
    QCOMPARE(s.List()->RecordCount(), 1);
    // Old messages are cleared and the status is emptied, so the checks below see only what the F5
    // or F9 press did.
    m_messages->clear();
    // Answers the delete question with yes, so a delete can only fail through the refusal under
    // test.
    m_messages->answers = {true};
    s.SetStatusMsg(QString());
    // The situation's last word picks the key: "edit" presses F5, and "delete" presses F9.
    QTest::keyClick(&s, situation.endsWith("edit") ? Qt::Key_F5 : Qt::Key_F9);
    QCOMPARE(m_messages->infos, info.isEmpty() ? QStringList() : QStringList{info});
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(s.EditState, int(info.isEmpty() ? TfrmOBI010::esEdit : TfrmOBI010::esBrowse));
    if (!info.isEmpty()) {
        // A refusal leaves no edit state on the screen either: no status,
        // no entry row.
        QCOMPARE(s.StatusMsg(), QString());
        // One row is the saved line alone; an entry row would mean the screen went into edit mode.
        QCOMPARE(lines()->RowCount(), 1);
    }
    // Even the allowed edit writes nothing, because it is never saved.
    QCOMPARE(orderCount(), 1);
    QCOMPARE(orderLines(no).size(), 1);
}

// An edit writes the lines as the grid holds them (a cancelled mark stays),
// numbers them again, and releases the request line it removed; the
// edits stop texts at their columns' widths.
void TestOBI010::editKeepsLineMarksAndReleasesRemovedLines()
{
    TfrmOBI010& s = w();
    const QStringList it = items(2);
    const QString vendor = vendors(1)[0];
    // Both request lines belong to the same vendor, so the order takes both lines with unchanged
    // quantities.
    approvedRequest("PU99120002", 1, m_today, {{it[0], 5, vendor, 100}, {it[1], 6, vendor, 200}});
    QTest::keyClick(&s, Qt::Key_F4);
    takeFromRequest("PU99120002", {0, 1});
    QTest::keyClick(&s, Qt::Key_F2);
    const QString no = s.List()->Value("ORDE_NO").toString();
    QCOMPARE(ordered("PU99120002"), (QStringList{"1:Y", "2:Y"}));
    db::dbsDB().exec("UPDATE OB010DT SET ORDE_CANCEL = 'Y' WHERE ORDE_SEQ = 2 AND ORDE_NO = '" + no + "'");

    QTest::keyClick(&s, Qt::Key_F3);
    QTest::keyClick(&s, Qt::Key_F5);
    QCOMPARE(s.EditState, int(TfrmOBI010::esEdit));
    lines()->setRow(0);
    child<QPushButton>(s, "btnLineDelete")->click();
    // Forty characters are longer than three of the four fields, whose limits are 30, 20 and 20.
    const QString longText(40, QChar(u'가'));
    for (const char* name : {"edtREMARK_MS", "edtORDE_CHAR", "edtINSP_TEL", "edtDOCUMENT"}) {
        QLineEdit* e = edit(s, name);
        e->setFocus();
        e->selectAll();
        // The text is typed key by key so that each edit's length limit cuts it off.
        typeKeys(e, longText);
    }
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(s.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    // The remaining line is renumbered 1, with 6 × 200 = 1200, and its cancel mark "Y" is kept.
    QCOMPARE(orderLines(no), (QStringList{"1:" + it[1] + ":6:1200:PU99120002/2:0:Y"}));
    QCOMPARE(ordered("PU99120002"), (QStringList{"1:N", "2:Y"}));
    // Cutting at the first dot drops any decimal part the database prints for ORDE_AMT, for
    // example "PU99120002/1200.0" becomes "PU99120002/1200".
    QCOMPARE(scalar("SELECT PURC_NO || '/' || ORDE_AMT FROM OB010MS WHERE ORDE_NO = :N", {{"N", no}}).toString().section('.', 0, 0),
             QString("PU99120002/1200"));
    QCOMPARE(scalar("SELECT REMARK || '/' || ORDE_CHAR || '/' || INSP_TEL || '/' || DOCUMENT FROM OB010MS WHERE ORDE_NO = :N",
                    {{"N", no}})
                 .toString(),
             QString(30, QChar(u'가')) + "/" + QString(20, QChar(u'가')) + "/" + QString(20, QChar(u'가')) + "/"
                 + QString(40, QChar(u'가')));
}

// A save the database refuses shows the error, writes nothing and keeps
// the order on the screen as typed.
void TestOBI010::databaseErrorKeepsWhatWasTyped()
{
    TfrmOBI010& s = w();
    const QStringList it = items(1);
    // With the line table renamed, the save's line writes fail inside the database.
    db::dbsDB().exec("ALTER TABLE OB010DT RENAME TO OB010DT_AWAY");
    QTest::keyClick(&s, Qt::Key_F4);
    setVendor(vendors(1)[0]);
    addItem(it[0], 3, 100);
    QTest::keyClick(&s, Qt::Key_F2);
    // The table gets its name back before any assert, so neither a failed check nor the second
    // save is left without it.
    db::dbsDB().exec("ALTER TABLE OB010DT_AWAY RENAME TO OB010DT");
    QCOMPARE(m_messages->errors.size(), 1);
    QCOMPARE(s.EditState, int(TfrmOBI010::esInsert));
    // No header was kept either, so the failed save wrote nothing.
    QCOMPARE(orderCount(), 0);
    QCOMPARE(lines()->Cells("ITEM_CODE", 0), it[0]);
    // The second save uses what is still on the screen, with no retyping, and adds no new error.
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->errors.size(), 1);
    QCOMPARE(s.EditState, int(TfrmOBI010::esBrowse));
    QCOMPARE(orderCount(), 1);
}

// The dialog's month must be a real one; a whole month narrows the
// request lookup, which takes the only request of the month at once. Its
// lines leave out the ordered one; "엑셀" writes them out.
void TestOBI010::requestDialogByMonth()
{
    const QStringList it = items(3);
    const QString v = vendors(1)[0];
    approvedRequest("PU99120003", 1, m_today, {{it[0], 5, v, 100}, {it[1], 2, v, 50}, {it[2], 1, v, 10}});
    // A request in another month must stay out of this month's lookup.
    approvedRequest("PU99010001", 1, "2025-01-15", {{it[0], 1, v, 100}});
    db::dbsDB().exec("UPDATE OA010DT SET ORDER_SET_YN = 'Y' WHERE PURC_NO = 'PU99120003' AND PURC_SEQ = 2");
    // The screen is closed and the dialog is shown on its own; w() must not be used after this
    // point.
    m_w.reset();
    TfrmOBI011 d;
    d.show();
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // The month is checked when focus leaves the field, so each value is typed and then the focus
    // is moved to the grid.
    const auto leaveMonth = [&](const QString& digits) {
        d.medYYMM->setFocus();
        d.medYYMM->setText(digits);
        d.rgdPurc->setFocus();
    };
    // Month 13 is refused with a message, and the field is cleared.
    leaveMonth("202613");
    QCOMPARE(m_messages->infos, QStringList{"년월을 정확히 입력하여 주십시오."});
    QCOMPARE(d.medYYMM->Digits(), QString());
    leaveMonth(QString(m_today).remove('-').left(6));
    // This month's only request is taken at once, without a pick from the lookup.
    QCOMPARE(d.edtS_PURC_NO->text(), QString("PU99120003"));
    QCOMPARE(d.rgdPurc->RowCount(), 2);
    QCOMPARE(d.rgdPurc->Cells("PURC_SEQ", 1), QString("3"));
    QCOMPARE(d.Header().value("STRG_CODE").toString(), QString("110"));

    QTemporaryDir dir;
    // The save dialog is answered with "lines", and the writer adds ".xls" to it.
    m_messages->savePaths = {dir.filePath("lines")};
    m_messages->defaultAnswer = false; // do not open it
    d.bbtExcel->click();
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(m_messages->proposedNames, QStringList{"Temp"});
    QVERIFY(QFile::exists(dir.filePath("lines.xls")));
}

// Two clerks save orders of the same day and vendor at once, both from
// the same request: the second waits for the first, then takes number 2,
// and is told that the request line it wanted was just ordered.
void TestOBI010::twoClerksSaveAtOnce()
{
    // The test needs row locks, so it does not run on SQLite.
    if (db::dbsDB().dialect().isSQLite())
        QSKIP("SQLite queues write transactions; the row locks are PostgreSQL's");
    const QString item = items(1)[0];
    const QString vendor = vendors(1)[0];
    const QString date = "2026-05-04";
    approvedRequest("PU99050001", 1, date, {{item, 5, vendor, 100}, {item, 1, vendor, 100}});
    // A's order: the first request line, then a line by hand.
    const auto save = [&](db::Database& db, const QString& ordeNo, int purcSeq) {
        // The number is taken inside the clerk's own transaction, so it reflects only orders
        // already committed or locked.
        const int num = orders::nextNumber(db, date, vendor);
        db::insertRow(db, db::table("OB010MS"),
                      {{"ORDE_DATE", date}, {"C_CODE", vendor}, {"ORDE_NUM", num}, {"ORDE_NO", ordeNo}, {"APPR_GUBUN", "3"}});
        orders::replaceLines(db, {{"ORDE_DATE", date}, {"C_CODE", vendor}, {"ORDE_NUM", num}},
                             {{{"ITEM_CODE", item}, {"QTY", 5}, {"COST_AMT", 100}, {"AMT", 500},
                               {"PURC_NO", purcSeq ? "PU99050001" : ""}, {"PURC_SEQ", purcSeq}}});
        return num;
    };
    for (int secondSeq : {1, 2}) {
        int second = 0; // B's number, also when its save then fails
        const ClerkTurns turns = saveAtOnce(m_client->database(), [&](db::Database& db, int clerk) {
            if (clerk == 1)
                return save(db, QString("ORX%1A").arg(secondSeq), secondSeq == 1 ? 1 : 0);
            second = orders::nextNumber(db, date, vendor);
            db::insertRow(db, db::table("OB010MS"),
                          {{"ORDE_DATE", date}, {"C_CODE", vendor}, {"ORDE_NUM", second}, {"ORDE_NO", QString("ORX%1B").arg(secondSeq)},
                           {"APPR_GUBUN", "3"}});
            orders::replaceLines(db, {{"ORDE_DATE", date}, {"C_CODE", vendor}, {"ORDE_NUM", second}},
                                 {{{"ITEM_CODE", item}, {"QTY", 1}, {"COST_AMT", 100}, {"AMT", 100},
                                   {"PURC_NO", "PU99050001"}, {"PURC_SEQ", secondSeq}}});
            return second;
        });
        // B waits for A's lock on the vendor.
        QVERIFY(turns.secondWaited);
        // Round 2's A comes after round 1's order number 1, because B's order in round 1 was not
        // kept.
        QCOMPARE(turns.first, secondSeq == 1 ? 1 : 2);
        // B saw A's committed number, so B waited and did not read the same one.
        QCOMPARE(second, turns.first + 1);
        if (secondSeq == 1)
            QVERIFY2(turns.failure.contains("방금 다른 발주에 등록된"), qPrintable(turns.failure));
        else
            QCOMPARE(turns.failure, QString());
    }
    QCOMPARE(ordered("PU99050001"), (QStringList{"1:Y", "2:Y"}));
    // Three headers remain: ORX1A, ORX2A and ORX2B.
    QCOMPARE(scalar("SELECT COUNT(*) FROM OB010MS WHERE ORDE_DATE = :D", {{"D", date}}).toInt(), 3);
}

QTEST_MAIN(TestOBI010)
#include "tst_obi010.moc"
