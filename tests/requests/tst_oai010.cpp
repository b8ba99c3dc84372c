/*
 * Drives the purchase request entry screen TfrmOAI010 over the demo database. init logs in as
 * P1001 from a fixed address, removes the demo requests and makes every popup cancel before
 * showing the screen. Tests work through the function keys: F4 new, F5 edit, F9 delete, F2 save
 * and F3 search. They then check EditState, the status line and the recorded messages, and query
 * OA010MS and OA010DT directly. Some tests write to those tables first to stand for an approval,
 * an order or another user's change. newRequest and lineItems wrap the usual save and its
 * read-back, and the shared lastPrice and nextNumber functions are also called without the screen.
 */
#include "DockedMain.h"
#include "LineEntry.h"
#include "Popups.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"
#include "TwoClerks.h"

#include "common/PopupWnd.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/Query.h"
#include "requests/OAI010.h"
#include "requests/OAP030.h"
#include "requests/OAP040.h"
#include "requests/sql/Requests.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DateEdit.h"
#include "toolkit/NumEdit.h"
#include "toolkit/RealGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace testsupport;

namespace {

// Items in use, by code.
QStringList items(int count)
{
    // Codes come in code order and reading stops at `count`; callers that index it[2] need at
    // least three items in use.
    QStringList codes;
    db::Query q(db::dbsDB(), "SELECT ITEM_CODE FROM OX010MS WHERE USE_YN = 'Y' ORDER BY ITEM_CODE");
    q.exec();
    while (q.next() && codes.size() < count)
        codes << q.value(0).toString();
    return codes;
}

// A receipt line of an item (vendor, price) on a day, under a receiving number.
void receiptLine(const QString& inspNo, const QString& date, const QString& item, const QString& cCode, double cost)
{
    // INSP_NUM is taken from the last four characters of the number, so "IN900003" stores 3; the
    // line is always sequence 1, and no other columns are set.
    db::Query(db::dbsDB(), "INSERT INTO OC010DT (INSP_DATE, C_CODE, INSP_NUM, INSP_SEQ, INSP_NO, ITEM_CODE, COST_AMT) "
                           "VALUES (:D, :C, :M, 1, :N, :I, :P)")
        .bind("D", date)
        .bind("M", inspNo.right(4).toInt())
        .bind("C", cCode)
        .bind("N", inspNo)
        .bind("I", item)
        .bind("P", cost)
        .exec();
}

QStringList lineItems(const QString& purcNo)
{
    QStringList out;
    // Ordered by PURC_SEQ, so the list shows the stored numbering; a QTY of 10 appears as
    // "1:<item>:10".
    db::Query q(db::dbsDB(), "SELECT PURC_SEQ, ITEM_CODE, QTY FROM OA010DT WHERE PURC_NO = :N ORDER BY PURC_SEQ");
    q.bind("N", purcNo).exec();
    while (q.next())
        out << QString("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toString()).arg(q.number("QTY"));
    return out;
}

} // namespace

class TestOAI010 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newRequestsAreNumbered();
    void quantityToBuy_data();
    void quantityToBuy();
    void repeatedItemAddsItsQuantity();
    void refusals_data();
    void refusals();
    void editKeepsQuotationsAndRenumbers();
    void deleteAsksAndRemovesLines();
    void changedElsewhereIsRefused_data();
    void changedElsewhereIsRefused();
    void lastPriceIsTheLatestReceipt();
    void vendorNameFindsItsVendor();
    void twoClerksSaveAtOnce();
    void printMenusOpenTheResolutions();
    void dockedScreenPicture();

private:
    // Both accessors assume init's screen exists; dockedScreenPicture resets it and uses neither
    // afterwards.
    TfrmOAI010& w() { return *m_w; }
    TRealGrid* lines() { return child<TRealGrid>(w(), "rgdOA010DT"); }
    // A new request of the warehouse with the items (need 10 each, no stock).
    QString newRequest(const QString& strg, const QStringList& itemCodes);
    void addItem(const QString& code, double need);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOAI010> m_w;
    QString m_today;
};

void TestOAI010::init()
{
    // P1001 is the employee that new requests record as their updater (see the "1/3/P1001"
    // checks).
    m_client = std::make_unique<DemoClient>("P1001", QString(), "10.1.2.4");
    // With demo requests removed, the list starts empty and the OA010MS counts in refusals hold
    // only requests made by the test.
    withoutDemoRequests();
    m_messages = std::make_unique<RecordingMessages>();
    // The default handler cancels every popup, so lookups opened while typing never block;
    // vendorNameFindsItsVendor swaps in its own handler for a moment.
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    m_w = showActive<TfrmOAI010>(QSize(1280, 800));
    QVERIFY(m_w);
    // The screen's date, as yyyy-MM-dd, is what the date field shows and what the later string
    // comparisons and remove('-') rely on.
    m_today = w().GetSystemDate();
}

void TestOAI010::cleanup()
{
    // The screen goes first, while the recorder and client it may use still exist; the popup
    // handler is cleared so it does not reach the next test.
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    m_client.reset();
}

void TestOAI010::addItem(const QString& code, double need)
{
    appendLine(w(), code, {{"edtNEED_QTY", need}});
}

QString TestOAI010::newRequest(const QString& strg, const QStringList& itemCodes)
{
    TfrmOAI010& s = w();
    // F4 starts a new request; after F2 the list's current row is the saved request, whose number
    // is returned.
    QTest::keyClick(&s, Qt::Key_F4);
    edit(s, "edtSTRG_CODE")->setText(strg);
    edit(s, "edtSTRG_CODE_NM")->setText("창고");
    for (const QString& code : itemCodes)
        addItem(code, 10);
    QTest::keyClick(&s, Qt::Key_F2);
    return s.List()->Value("PURC_NO").toString();
}

// Numbers per day and warehouse, "PU" document numbers of the month, lines
// 1..n in the grid's order, the status pending.
void TestOAI010::newRequestsAreNumbered()
{
    TfrmOAI010& s = w();
    QCOMPARE(s.List()->RecordCount(), 0);
    QCOMPARE(child<TDateEdit>(s, "medPURC_DATE_S")->text(), m_today);
    const QStringList it = items(3);
    // Items are given out of code order to show that lines are numbered in grid order, not item
    // order.
    const QString first = newRequest("110", {it[2], it[0], it[1]});
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(s.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    // The number starts with "PU" and the year and month, for example "PU202605" for 2026-05-04.
    QVERIFY2(first.startsWith("PU" + QString(m_today).remove('-').left(6)), qPrintable(first));
    QCOMPARE(lineItems(first), (QStringList{"1:" + it[2] + ":10", "2:" + it[0] + ":10", "3:" + it[1] + ":10"}));
    QCOMPARE(s.List()->Value("APPR_GUBUN_NM").toString(), QString("미 결 재"));
    const QString second = newRequest("110", {it[0]});
    const QString other = newRequest("120", {it[0]});
    // Packs PURC_NUM, APPR_GUBUN and the updating employee into one string, such as "2/3/P1001".
    const auto num = [](const QString& no) {
        return scalar("SELECT PURC_NUM || '/' || APPR_GUBUN || '/' || COALESCE(U_EMP_NO, '') FROM OA010MS WHERE PURC_NO = :N",
                      {{"N", no}})
            .toString();
    };
    // Same day and warehouse 110 counts 1 then 2; warehouse 120 starts again at 1; each request
    // has status 3.
    QCOMPARE(num(first), QString("1/3/P1001"));
    QCOMPARE(num(second), QString("2/3/P1001"));
    QCOMPARE(num(other), QString("1/3/P1001"));
    QVERIFY(first != second && second != other);
    QCOMPARE(scalar("SELECT COUNT(*) FROM OA010DT WHERE ORDER_SET_YN = 'N' AND PURC_NO = :N", {{"N", first}}).toInt(), 3);
}

void TestOAI010::quantityToBuy_data()
{
    QTest::addColumn<double>("stock");
    QTest::addColumn<double>("toBuy");
    QTest::addColumn<QString>("onLeave");
    QTest::addColumn<QString>("onAdd");
    // Need is 10: stock 4 leaves 6 to buy; stock 12 gives −2, accepted on leaving but refused on
    // append; stock −3 gives 13 and is questioned on leaving.
    QTest::newRow("some stock") << 4.0 << 6.0 << QString() << QString();
    QTest::newRow("more than needed") << 12.0 << -2.0 << QString() << QString("수량을 반드시 입력하세요");
    QTest::newRow("negative stock") << -3.0 << 13.0 << QString("구매 수량을 확인해주세요.") << QString();
}

// To buy: the need less the stock; more than the need (negative stock) is
// questioned, nothing at all refused at "추가".
void TestOAI010::quantityToBuy()
{
    QFETCH(double, stock);
    QFETCH(double, toBuy);
    QFETCH(QString, onLeave);
    QFETCH(QString, onAdd);
    TfrmOAI010& s = w();
    QTest::keyClick(&s, Qt::Key_F4);
    edit(s, "edtSTRG_CODE")->setText("110");
    pickItem(w(), items(1)[0]);
    edit(s, "edtStock_Qty")->setText(QString::number(stock));
    auto* need = child<TwNumEdit>(s, "edtNEED_QTY");
    need->setFocus();
    need->setValue(10);
    // Moving focus off the need field is what computes the quantity to buy.
    edit(s, "edtREMARK_DT")->setFocus();
    QCOMPARE(edit(s, "edtQTY")->text().toDouble(), toBuy);
    QCOMPARE(m_messages->infos, onLeave.isEmpty() ? QStringList() : QStringList{onLeave});
    if (!onLeave.isEmpty())
        QVERIFY(need->hasFocus());
    // Cleared so the append's messages are compared on their own.
    m_messages->infos.clear();
    child<QPushButton>(s, "btnLineAppend")->click();
    QCOMPARE(m_messages->infos, onAdd.isEmpty() ? QStringList() : QStringList{onAdd});
    // In insert mode the grid keeps an entry row, so 2 rows means one line was appended and 1
    // means none.
    QCOMPARE(lines()->RowCount(), onAdd.isEmpty() ? 2 : 1);
}

// "추가" on the entry row with an item already listed adds to its line; on
// a chosen line it replaces the line.
void TestOAI010::repeatedItemAddsItsQuantity()
{
    TfrmOAI010& s = w();
    const QStringList it = items(2);
    QTest::keyClick(&s, Qt::Key_F4);
    edit(s, "edtSTRG_CODE")->setText("110");
    addItem(it[0], 6);
    // The second append of it[0] adds to its line: 6 + 4 = 10, still one line plus the entry row.
    addItem(it[0], 4);
    QCOMPARE(lines()->RowCount(), 2);
    QCOMPARE(lines()->Number("QTY", 0), 10.0);
    QCOMPARE(lines()->FooterText(lines()->ColumnIndex("EMER_CHK")), QString("1"));
    // With row 0 chosen, the append replaces that line: price 1500 × quantity 10 gives 15000 in
    // AMT and in the footer.
    lines()->setRow(0);
    child<TwNumEdit>(s, "edtESTI_AMT")->setValue(1500);
    child<QCheckBox>(s, "chkEMER_CHK")->setChecked(true);
    child<QPushButton>(s, "btnLineAppend")->click();
    QCOMPARE(lines()->RowCount(), 2);
    QCOMPARE(lines()->Cells("EMER_CHK", 0), QString("Y"));
    QCOMPARE(lines()->Number("AMT", 0), 15000.0);
    QCOMPARE(lines()->FooterValue(lines()->ColumnIndex("AMT")), 15000.0);
    // After the replacement, the current row moves back to the entry row.
    QCOMPARE(lines()->Row(), 1);
    addItem(it[1], 2);
    QCOMPARE(lines()->RowCount(), 3);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    // Saved lines keep grid order: it[0] at 10, then it[1] at 2.
    QCOMPARE(lineItems(s.List()->Value("PURC_NO").toString()), (QStringList{"1:" + it[0] + ":10", "2:" + it[1] + ":2"}));
}

void TestOAI010::refusals_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("error");
    QTest::newRow("no lines") << "no lines" << "구매의뢰 품목을 입력하세요" << "";
    QTest::newRow("no warehouse") << "no warehouse" << "의뢰창고는 반드시 입력하세요" << "";
    QTest::newRow("approved edit") << "approved edit" << "" << "구매의뢰 확정 처리된 자료는 수정 할 수 없습니다.";
    QTest::newRow("approved delete") << "approved delete" << "구매의뢰 확정 처리된 자료는 삭제할 수 없습니다." << "";
    QTest::newRow("ordered edit") << "ordered edit" << "" << "구매발주 처리된 자료는 수정 할 수 없습니다.";
    QTest::newRow("ordered delete") << "ordered delete" << "" << "구매발주 처리된 자료는 수정 할 수 없습니다.";
    // Declining the delete question yields neither an info nor an error.
    QTest::newRow("declined delete") << "declined delete" << "" << "";
}

// Every refusal leaves the database and the screen as they were, without
// a completion message.
void TestOAI010::refusals()
{
    QFETCH(QString, situation);
    QFETCH(QString, info);
    QFETCH(QString, error);
    TfrmOAI010& s = w();
    const QStringList it = items(1);
    QString no;
    // The "no …" cases are refused saves of a new request, so the screen stays in insert mode.
    if (situation.startsWith("no ")) {
        QTest::keyClick(&s, Qt::Key_F4);
        if (situation == "no lines")
            edit(s, "edtSTRG_CODE")->setText("110");
        else
            addItem(it[0], 3);
        QTest::keyClick(&s, Qt::Key_F2);
        QCOMPARE(s.EditState, int(TfrmOAI010::esInsert));
        QCOMPARE(lines()->RowCount(), situation == "no lines" ? 1 : 2);
    } else {
        no = newRequest("110", it);
        // Direct updates make the stored request approved or ordered before it is listed.
        if (situation.startsWith("approved"))
            db::dbsDB().exec("UPDATE OA010MS SET APPR_GUBUN = '2' WHERE PURC_NO = '" + no + "'");
        if (situation.startsWith("ordered"))
            db::dbsDB().exec("UPDATE OA010DT SET ORDER_SET_YN = 'Y' WHERE PURC_NO = '" + no + "'");
        QTest::keyClick(&s, Qt::Key_F3);
        QCOMPARE(s.List()->RecordCount(), 1);
        // A question, if asked, is answered no.
        m_messages->answers = {false};
        // Cleared so the later check proves a refusal leaves no status text.
        s.SetStatusMsg(QString());
        QTest::keyClick(&s, situation.endsWith("edit") ? Qt::Key_F5 : Qt::Key_F9);
        QCOMPARE(s.EditState, int(TfrmOAI010::esBrowse));
        // Neither "[ 수정 ] 상태" nor a completion stays, nor an entry row.
        QCOMPARE(s.StatusMsg(), QString());
        QCOMPARE(lines()->RowCount(), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM OA010DT WHERE PURC_NO = :N", {{"N", no}}).toInt(), 1);
    }
    QCOMPARE(m_messages->infos, info.isEmpty() ? QStringList() : QStringList{info});
    QCOMPARE(m_messages->errors, error.isEmpty() ? QStringList() : QStringList{error});
    // Only the request made here can exist, because init removed the demo requests.
    QCOMPARE(scalar("SELECT COUNT(*) FROM OA010MS").toInt(), no.isEmpty() ? 0 : 1);
}

// An edit renumbers the lines that stay, keeps their quotation columns and
// stores a cleared planned date as NULL.
void TestOAI010::editKeepsQuotationsAndRenumbers()
{
    TfrmOAI010& s = w();
    const QStringList it = items(3);
    const QString no = newRequest("110", it);
    db::dbsDB().exec("UPDATE OA010DT SET A_ESTI_CODE = 'V' || PURC_SEQ, A_COST_AMT = 100 * PURC_SEQ, "
                     "C_ESTI_NAME = 'C' || PURC_SEQ WHERE PURC_NO = '" + no + "'");
    QTest::keyClick(&s, Qt::Key_F3);
    QTest::keyClick(&s, Qt::Key_F5);
    QCOMPARE(s.EditState, int(TfrmOAI010::esEdit));
    // Row 1 holds it[1]; after the delete, it[0] and it[2] are renumbered 1 and 2.
    lines()->setRow(1);
    child<QPushButton>(s, "btnLineDelete")->click();
    child<TDateEdit>(s, "medPLAN_DATE")->clear();
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(s.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    QCOMPARE(lineItems(no), (QStringList{"1:" + it[0] + ":10", "2:" + it[2] + ":10"}));
    db::Query q(db::dbsDB(), "SELECT ITEM_CODE, A_ESTI_CODE, A_COST_AMT, C_ESTI_NAME FROM OA010DT WHERE PURC_NO = :N ORDER BY PURC_SEQ");
    q.bind("N", no).exec();
    QStringList kept;
    while (q.next())
        kept << q.value(0).toString() + "/" + q.value(1).toString() + "/" + QString::number(q.number("A_COST_AMT")) + "/"
                + q.value(3).toString();
    QCOMPARE(kept, (QStringList{it[0] + "/V1/100/C1", it[2] + "/V3/300/C3"}));
    QVERIFY(scalar("SELECT PLAN_DATE FROM OA010MS WHERE PURC_NO = :N", {{"N", no}}).isNull());
}

void TestOAI010::deleteAsksAndRemovesLines()
{
    TfrmOAI010& s = w();
    const QString no = newRequest("110", items(2));
    QTest::keyClick(&s, Qt::Key_F3);
    m_messages->answers = {true};
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(s.StatusMsg(), QString("삭제가 완료 되었습니다"));
    QCOMPARE(scalar("SELECT COUNT(*) FROM OA010DT WHERE PURC_NO = :N", {{"N", no}}).toInt(), 0);
    QCOMPARE(scalar("SELECT COUNT(*) FROM OA010MS WHERE PURC_NO = :N", {{"N", no}}).toInt(), 0);
    // After the delete the screen is in browse mode, with no entry row left.
    QCOMPARE(lines()->RowCount(), 0);
}

void TestOAI010::changedElsewhereIsRefused_data()
{
    QTest::addColumn<int>("key");          // this clerk's action: F9 delete or F5 edit then F2
    QTest::addColumn<QString>("meanwhile"); // another user's: approve, or an edit of the request
    QTest::newRow("delete after another's approval") << int(Qt::Key_F9) << "approve";
    QTest::newRow("edit saved after another's approval") << int(Qt::Key_F5) << "approve";
    QTest::newRow("edit saved after another's edit") << int(Qt::Key_F5) << "edit";
}

// Another user approves or edits the request after this clerk listed it:
// the delete or the save writes nothing, the clerk is told and the list
// is read again; the request stays as the other user left it.
void TestOAI010::changedElsewhereIsRefused()
{
    QFETCH(int, key);
    QFETCH(QString, meanwhile);
    TfrmOAI010& s = w();
    const QStringList it = items(3);
    const QString no = newRequest("110", {it[0], it[1]});
    QTest::keyClick(&s, Qt::Key_F3);
    QCOMPARE(s.List()->Value("PURC_NO").toString(), no);
    // The change runs through anotherUser on the client's database: approve sets status 2 with an
    // approver, edit changes the remark and updater.
    const auto other = [&] {
        anotherUser(m_client->database(), [&](db::Database& db) {
            if (meanwhile == "approve")
                db::Query(db, "UPDATE OA010MS SET APPR_GUBUN = '2', APPR_EMP_NO = 'P2001', APPR_DATE = :D WHERE PURC_NO = :N")
                    .bind("D", m_today)
                    .bind("N", no)
                    .exec();
            else
                db::Query(db, "UPDATE OA010MS SET REMARK = '다른 사용자', U_EMP_NO = 'P2001', U_IP = '10.9.9.9' "
                              "WHERE PURC_NO = :N")
                    .bind("N", no)
                    .exec();
        });
    };
    // For a delete the change comes before F9; for an edit it comes after F5 and a new line but
    // before F2, so the check happens when writing.
    if (key == Qt::Key_F9) {
        other();
        m_messages->answers = {true};
        QTest::keyClick(&s, Qt::Key_F9);
    } else {
        QTest::keyClick(&s, Qt::Key_F5);
        QCOMPARE(s.EditState, int(TfrmOAI010::esEdit));
        addItem(it[2], 5);
        other();
        QTest::keyClick(&s, Qt::Key_F2);
    }
    QCOMPARE(m_messages->infos, QStringList{"[의뢰번호 : " + no + "] 현재내용과 다릅니다. 확인하시고 처리하십시오."});
    QCOMPARE(s.EditState, int(TfrmOAI010::esBrowse));
    // The added it[2] line was not stored; the two original lines remain.
    QCOMPARE(lineItems(no), (QStringList{"1:" + it[0] + ":10", "2:" + it[1] + ":10"}));
    QCOMPARE(scalar("SELECT APPR_GUBUN || '/' || COALESCE(REMARK, '') FROM OA010MS WHERE PURC_NO = :N", {{"N", no}}).toString(),
             meanwhile == "approve" ? QString("2/") : QString("3/다른 사용자"));
    // Read again, the list shows the request as stored.
    QCOMPARE(s.List()->Value("PURC_NO").toString(), no);
    QCOMPARE(s.List()->Value("APPR_GUBUN").toString(), meanwhile == "approve" ? QString("2") : QString("3"));
}

// Of several receipts on the latest day before the request, the one with
// the highest receiving number gives vendor and price; later receipts do
// not count. The recent prices list the newest numbers first.
void TestOAI010::lastPriceIsTheLatestReceipt()
{
    const QString item = items(1)[0];
    // Removes the item's receipts so only the four below count.
    db::dbsDB().exec("DELETE FROM OC010DT WHERE ITEM_CODE = '" + item + "'");
    const QString vendor = scalar("SELECT MIN(C_CODE) FROM VA050MS").toString();
    // On 03-05, IN900003 outranks IN900002 although it was inserted first; for 03-06 this gives
    // 130, while the 03-09 receipt is later than that date.
    receiptLine("IN900001", "2026-03-02", item, vendor, 90);
    receiptLine("IN900003", "2026-03-05", item, vendor, 130);
    receiptLine("IN900002", "2026-03-05", item, vendor, 120);
    receiptLine("IN900004", "2026-03-09", item, vendor, 999);
    const requests::LastPrice last = requests::lastPrice(db::dbsDB(), item, "2026-03-06");
    QCOMPARE(last.cost, 130.0);
    QCOMPARE(last.cCode, vendor);
    // With no receipt before 03-01, the price is 0 and the vendor empty.
    QCOMPARE(requests::lastPrice(db::dbsDB(), item, "2026-03-01").cost, 0.0);
    QCOMPARE(requests::lastPrice(db::dbsDB(), item, "2026-03-01").cCode, QString());

    TfrmOAI010& s = w();
    QTest::keyClick(&s, Qt::Key_F4);
    edit(s, "edtSTRG_CODE")->setText("110");
    pickItem(w(), item);
    // The screen uses today as the request date, so 999 applies once today reaches 2026-03-09; the
    // string comparison works because of the yyyy-MM-dd format.
    QCOMPARE(child<TwNumEdit>(s, "edtESTI_AMT")->Value(), m_today >= "2026-03-09" ? 999.0 : 130.0);
    TRealGrid* prices = child<TRealGrid>(s, "rgdRecentPrice");
    QCOMPARE(prices->RowCount(), 4);
    // All four receipts are listed, with IN900004's 999 first.
    QCOMPARE(prices->Number("COST_AMT", 0), 999.0);
}

// The vendor's name typed into the line panel finds its vendor, though its
// button is disabled; left blank, it takes vendor and confirmed price away.
void TestOAI010::vendorNameFindsItsVendor()
{
    TfrmOAI010& s = w();
    const QString item = items(1)[0];
    const QString first = scalar("SELECT MIN(C_CODE) FROM VA050MS").toString();
    const QString other = scalar("SELECT MAX(C_CODE) FROM VA050MS").toString();
    const QString otherName = scalar("SELECT C_NAME FROM VA050MS WHERE C_CODE = :C", {{"C", other}}).toString();
    QVERIFY(first != other);
    db::dbsDB().exec("DELETE FROM OC010DT WHERE ITEM_CODE = '" + item + "'");
    // One old receipt means picking the item fills in the first vendor, as checked below.
    receiptLine("IN900001", "2020-01-06", item, first, 130);
    QTest::keyClick(&s, Qt::Key_F4);
    edit(s, "edtSTRG_CODE")->setText("110");
    edit(s, "edtSTRG_CODE_NM")->setText("창고");
    pickItem(s, item);
    QCOMPARE(edit(s, "edtC_CODE")->text(), first);
    auto* need = child<TwNumEdit>(s, "edtNEED_QTY");
    need->setFocus();
    need->setValue(10);
    QVERIFY(!child<QWidget>(s, "pbtnC_CODE")->isEnabled());

    const auto typeVendor = [&](const QString& name) {
        // The handler picks the row whose first column is the other vendor's code, or cancels.
        popups() = [other](TfrmPopupWnd& popup) {
            for (int r = 0; r < popup.RowCount(); ++r) {
                if (popup.Value(r, 0).toString() == other) {
                    popup.SetCurrentRow(r);
                    popup.Pick();
                    return;
                }
            }
            popup.Cancel();
        };
        typeAndLeave(edit(s, "edtC_CODE_NM"), name);
        // Restores the default cancelling handler.
        popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    };
    typeVendor(otherName);
    QCOMPARE(edit(s, "edtC_CODE")->text(), other);
    QCOMPARE(edit(s, "edtC_CODE_NM")->text(), otherName);
    // Changing the vendor keeps the price already filled in.
    QCOMPARE(edit(s, "edtCOST_AMT")->text().remove(',').toDouble(), 130.0);

    typeVendor(QString());
    QCOMPARE(edit(s, "edtC_CODE")->text(), QString());
    // A blank name clears the vendor code and the price.
    QCOMPARE(edit(s, "edtCOST_AMT")->text(), QString());

    typeVendor(otherName);
    child<QWidget>(s, "edtREMARK_DT")->setFocus();
    child<QPushButton>(s, "btnLineAppend")->click();
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    db::Query q(db::dbsDB(), "SELECT C_CODE, COST_AMT FROM OA010DT WHERE PURC_NO = :N");
    q.bind("N", s.List()->Value("PURC_NO").toString()).exec();
    QVERIFY(q.next());
    QCOMPARE(q.text("C_CODE"), other);
    // Once cleared, the price stays empty when the vendor is typed again, and it is stored as 0.
    QCOMPARE(q.number("COST_AMT"), 0.0);
}

// Two clerks save a request of the same day and warehouse at once: both
// succeed, with numbers 1 and 2.
void TestOAI010::twoClerksSaveAtOnce()
{
    if (db::dbsDB().dialect().isSQLite())
        QSKIP("SQLite queues write transactions; the row lock is PostgreSQL's");
    const QString date = "2026-05-04";
    // saveAtOnce runs the lambda for two clerks on separate connections; each takes nextNumber and
    // then inserts its header.
    const ClerkTurns turns = saveAtOnce(m_client->database(), [&](db::Database& db, int clerk) {
        const int num = requests::nextNumber(db, date, "110");
        db::Query(db, "INSERT INTO OA010MS (PURC_DATE, STRG_CODE, PURC_NUM, PURC_NO, APPR_GUBUN) VALUES (:D, '110', :N, :NO, '3')")
            .bind("D", date)
            .bind("N", num)
            .bind("NO", QString("PUX%1").arg(clerk))
            .exec();
        return num;
    });
    // B waits for A's lock on the warehouse.
    QVERIFY(turns.secondWaited);
    QCOMPARE(turns.failure, QString());
    // Both saves succeed and their numbers follow in order.
    QCOMPARE(turns.first, 1);
    QCOMPARE(turns.second, 2);
}

// Both menus offer the three prints; the resolutions open in their viewer
// windows with the chosen request's number.
void TestOAI010::printMenusOpenTheResolutions()
{
    TfrmOAI010& s = w();
    const QString no = newRequest("110", items(1));
    // The preview and print menus list the same three entries.
    for (const char* menu : {"pmnPreview", "pmnPrint"}) {
        QStringList texts;
        for (QAction* a : child<QMenu>(s, menu)->actions())
            texts << a->text();
        QCOMPARE(texts, (QStringList{"구매의뢰서", "결   의   서", "공사 및 수선 결의서"}));
    }
    // Preview entry 1 opens TfrmOAP030 and print entry 2 opens TfrmOAP040; both are found among
    // the top-level windows.
    child<QMenu>(s, "pmnPreview")->actions().at(1)->trigger();
    child<QMenu>(s, "pmnPrint")->actions().at(2)->trigger();
    TfrmOAP030* acts = nullptr;
    TfrmOAP040* works = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        acts = acts ? acts : qobject_cast<TfrmOAP030*>(top);
        works = works ? works : qobject_cast<TfrmOAP040*>(top);
    }
    QVERIFY(acts && works);
    // Each viewer is passed the chosen request's number in the "/rp [..]" argument form.
    QCOMPARE(acts->ArgumentText(), "/rp [" + no + "]");
    QCOMPARE(works->ArgumentText(), "/rp [" + no + "]");
    QCOMPARE(m_messages->errors, QStringList());
    // Closed here because cleanup does not remove these windows.
    acts->close();
    works->close();
}

void TestOAI010::dockedScreenPicture()
{
    // Drops init's screen so only the docked one is shown in the pictures.
    m_w.reset();
    DockedMain docked;
    auto* s = docked.open<TfrmOAI010>("구매의뢰 등록", "OAI010");
    QVERIFY(s);
    QTest::keyClick(s, Qt::Key_F4);
    edit(*s, "edtSTRG_CODE")->setText("110");
    edit(*s, "edtSTRG_CODE_NM")->setText("식자재 창고");
    // Names are typed directly, so no lookup popup opens; each line gets a need and quantity of 12
    // at a price of 2500.
    edit(*s, "dbeCHAR_NAME")->setText("홍길동");
    const QStringList it = items(2);
    for (const QString& code : it) {
        edit(*s, "edtITEM_CODE")->setText(code);
        edit(*s, "edtITEM_NAME")->setText(itemName(code));
        child<TwNumEdit>(*s, "edtNEED_QTY")->setValue(12);
        edit(*s, "edtQTY")->setText("12");
        child<TwNumEdit>(*s, "edtESTI_AMT")->setValue(2500);
        child<QPushButton>(*s, "btnLineAppend")->click();
    }
    // One picture of the unsaved entry, and one after F2.
    QVERIFY(savePicture(docked.main, "oai010-insert.png"));
    QTest::keyClick(s, Qt::Key_F2);
    QVERIFY(savePicture(docked.main, "oai010-saved.png"));
}

QTEST_MAIN(TestOAI010)
#include "tst_oai010.moc"
