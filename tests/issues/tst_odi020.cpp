/*
 * Exercises the stock-transfer screens TfrmODI020 and TfrmODI030 and the confirmation screen
 * TfrmODI021 against a real database. Each slot starts from init(), which gives it one fresh item
 * holding 10 in warehouse "110", and checks the saved rows and ledger figures after driving the
 * screens by key presses. Every saving path is checked with ledgerDifferences(). Pending transfers
 * are inserted straight into OD020MS/OD020DT to set up confirmation cases. The last two slots open
 * a second connection to race this client's delete, confirm or numbering.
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
#include "issues/ODI020.h"
#include "issues/ODI021.h"
#include "issues/sql/Transfers.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QPushButton>
#include <QtTest>

using namespace testsupport;
using namespace issuefixture;

namespace {

// "item:qty" of the lines of a transfer, or of an issue when `issue`.
QStringList docLines(const QString& no, bool issue)
{
    // The detail tables carry no document number, so each detail row is joined to its header on
    // the header's key columns and filtered by the header's number. Rows come back in
    // line-sequence order, so the comparisons depend on line order.
    const QString sql = issue
        ? "SELECT A.ITEM_CODE, A.QTY FROM OD010DT A JOIN OD010MS H ON H.DELI_DATE = A.DELI_DATE AND H.STRG_CODE = A.STRG_CODE "
          "AND H.DELI_NUM = A.DELI_NUM WHERE H.DELI_NO = :N ORDER BY A.DELI_SEQ"
        : "SELECT A.ITEM_CODE, A.QTY FROM OD020DT A JOIN OD020MS H ON H.MOVE_DATE = A.MOVE_DATE "
          "AND H.FROM_STRG_CODE = A.FROM_STRG_CODE AND H.TO_STRG_CODE = A.TO_STRG_CODE AND H.MOVE_NUM = A.MOVE_NUM "
          "WHERE H.MOVE_NO = :N ORDER BY A.MOVE_SEQ";
    // Stays empty when no header has that number, which is how the deletion checks see that a
    // document is gone.
    QStringList out;
    db::Query q(db::dbsDB(), sql);
    q.bind("N", no).exec();
    // QString::number drops a zero fraction, so a quantity of 4 reads "4" and 1.5 reads "1.5".
    while (q.next())
        out << q.value(0).toString() + ":" + QString::number(q.number("QTY"));
    return out;
}

} // namespace

// QtTest runs init() before and cleanup() after every private slot, so each case gets a new
// client, a new message recorder and a new item.
class TestODI020 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void transferMovesStock();
    void transferAndIssueWritesAndPostsItsIssue();
    void quantityAboveTheFromStock_data();
    void quantityAboveTheFromStock();
    void fromWarehouseRefreshesTheStock();
    void refusedSecondTransferLeavesBothUnconfirmed();
    void twoClerksSaveAtOnce();
    void transferChangedElsewhere();

private:
    // A template, because both the transfer screen (TfrmODI020) and the transfer-and-issue screen
    // (TfrmODI030) use the same entry fields and keys.
    template <class Screen>
    QString newTransfer(Screen& s, const QString& to, double qty);
    // Writes an unposted transfer of kind "1" from "110" to "120", with APPR_GUBUN '3' and one
    // line of quantity 2. Because nothing is posted, the ledger is untouched until the transfer is
    // confirmed.
    void pendingTransfer(const QString& no, int num, const QString& item);

    // The signed-in user "P1001". Its database() is the connection that anotherUser,
    // OpenTransaction and saveAtOnce contend with.
    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    // Today by the database's clock, in ISO form, so the documents and ledger rows use the same
    // day the server does.
    QString m_today;
    QStringList m_items;
};

void TestODI020::init()
{
    // Created before any screen opens, because the screens need an open session.
    m_client = std::make_unique<DemoClient>("P1001", QString(), "10.1.2.4");
    m_messages = std::make_unique<RecordingMessages>();
    // Every lookup popup is cancelled at once, so no screen blocks waiting on a modal choice
    // unless a test installs its own handler.
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    m_today = scalar("SELECT CURRENT_DATE").toDate().toString(Qt::ISODate);
    // Fresh items are used so that stock the demo data already holds cannot change the expected
    // ledger figures.
    m_items = freshItems(1);
    // Every slot starts with 10 of the item in "110" and none anywhere else; the expected figures
    // such as "0/6" are 10 minus the quantity moved.
    openingStock("110", m_items[0], 10, m_today);
}

void TestODI020::cleanup()
{
    // The recorder and the popup handler are dropped before the client that the screens depend on.
    m_messages.reset();
    popups() = nullptr;
    m_client.reset();
}

// A transfer of the item from "110" to `to`, saved; its number.
template <class Screen>
QString TestODI020::newTransfer(Screen& s, const QString& to, double qty)
{
    // F4 starts a new document. The name fields are set by hand, so no lookup runs for them.
    QTest::keyClick(&s, Qt::Key_F4);
    edit(s, "edtFROM_STRG_CODE")->setText("110");
    edit(s, "edtFROM_STRG_CODE_NM")->setText("식자재 창고");
    edit(s, "edtTO_STRG_CODE")->setText(to);
    edit(s, "edtTO_STRG_CODE_NM")->setText("창고");
    appendLine(s, m_items[0], {{"edtQTY", qty}}, "edtREMARK");
    // F2 saves. The new document is then current in the list, so its number comes from the list.
    QTest::keyClick(&s, Qt::Key_F2);
    return s.List()->Value("MOVE_NO").toString();
}

// Kind "1": the stock leaves "110" and arrives in "120", posted on saving;
// confirmed, it cannot be edited.
void TestODI020::transferMovesStock()
{
    // Shown at a fixed size and made the active window, so that key clicks reach it.
    auto s = showActive<TfrmODI020>(QSize(1280, 800));
    QVERIFY(s);
    const QString no = newTransfer(*s, "120", 4);
    // No info message means the save went through without a refusal.
    QCOMPARE(m_messages->infos, QStringList());
    QVERIFY2(no.startsWith("MO"), qPrintable(no));
    QCOMPARE(docLines(no, false), QStringList{m_items[0] + ":4"});
    // The three characters are MOVE_GUBUN '1', APPR_GUBUN '2' and '-' for a DELI_NO that is null
    // because no issue was written.
    QCOMPARE(scalar("SELECT MOVE_GUBUN || APPR_GUBUN || COALESCE(DELI_NO, '-') FROM OD020MS WHERE MOVE_NO = :N", {{"N", no}})
                 .toString(),
             QString("12-"));
    // 10 - 4 = 6 is left in "110", and "120" receives the 4.
    QCOMPARE(ledger("110", m_items[0], m_today), QString("0/6"));
    QCOMPARE(ledger("120", m_items[0], m_today), QString("0/4"));
    QCOMPARE(ledgerDifferences(), QStringList());
    // The saved line shows the From stock the posting left.
    TRealGrid* lines = child<TRealGrid>(*s, "rgdOD020DT");
    // Both the grid's STOCK_QTY and the stock field read back from after the posting, not the 10
    // that was there before it.
    QCOMPARE(lines->Number("STOCK_QTY", 0), 6.0);
    QCOMPARE(edit(*s, "edtStock_Qty")->text().toDouble(), 6.0);
    // F5 asks to edit. Because the transfer is already confirmed, the only outcome is the refusal
    // message.
    QTest::keyClick(s.get(), Qt::Key_F5);
    QCOMPARE(m_messages->infos, QStringList{"이동출고 확정 처리된 자료는 수정할 수 없습니다."});
}

// Kind "2": the To warehouse's issue of kind "2" is written with the same
// lines and booked by the transfer's posting; cancelled on ODI031, both
// documents show the cancel and the stock is back; deleted, both go.
void TestODI020::transferAndIssueWritesAndPostsItsIssue()
{
    // TfrmODI030 saves a transfer together with the To warehouse's issue. "410" is the To
    // warehouse in this case.
    auto s = showActive<TfrmODI030>(QSize(1280, 800));
    QVERIFY(s);
    const QString no = newTransfer(*s, "410", 4);
    QCOMPARE(m_messages->infos, QStringList());
    // The issue's number is read from the transfer header that links the two documents.
    const QString deliNo = scalar("SELECT DELI_NO FROM OD020MS WHERE MOVE_NO = :N", {{"N", no}}).toString();
    QVERIFY2(deliNo.startsWith("DE"), qPrintable(deliNo));
    QCOMPARE(s->List()->Value("DELI_NO").toString(), deliNo);
    QCOMPARE(docLines(deliNo, true), QStringList{m_items[0] + ":4"});
    // The expected string is STRG_CODE "410", DELI_GUBUN "2", APPR_GUBUN "2", then today's
    // APPR_DATE.
    QCOMPARE(scalar("SELECT STRG_CODE || DELI_GUBUN || APPR_GUBUN || APPR_DATE FROM OD010MS WHERE DELI_NO = :N", {{"N", deliNo}})
                 .toString(),
             "41022" + m_today);
    QCOMPARE(ledger("110", m_items[0], m_today), QString("0/6"));
    // The issue books the 4 out of "410" at once, so that warehouse ends with "4/0" rather than
    // holding stock.
    QCOMPARE(ledger("410", m_items[0], m_today), QString("4/0"));
    QCOMPARE(ledgerDifferences(), QStringList());

    auto confirm = showActive<TfrmODI031>(QSize(1280, 800));
    QVERIFY(confirm);
    // F3 lists pending documents. Only this test's document is expected, because the item is
    // fresh.
    QTest::keyClick(confirm.get(), Qt::Key_F3);
    TRealGrid* list = child<TRealGrid>(*confirm, "rgdOD020MS");
    QCOMPARE(list->RowCount(), 1);
    QCOMPARE(list->Cells("DELI_NO", 0), deliNo);
    // Ticks column 0 of row 0, then presses the confirmation button. For a confirmed pair this
    // cancels it: both APPR_GUBUN values become "1" and the ledger goes back to "0/10" and "0/0".
    list->setChecked(0, 0, true);
    confirm->bbtAppr->click();
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(scalar("SELECT APPR_GUBUN FROM OD020MS WHERE MOVE_NO = :N", {{"N", no}}).toString(), QString("1"));
    QCOMPARE(scalar("SELECT APPR_GUBUN FROM OD010MS WHERE DELI_NO = :N", {{"N", deliNo}}).toString(), QString("1"));
    QCOMPARE(ledger("110", m_items[0], m_today), QString("0/10"));
    QCOMPARE(ledger("410", m_items[0], m_today), QString("0/0"));
    QCOMPARE(ledgerDifferences(), QStringList());

    // The confirmation window is destroyed and the entry screen reactivated, because QTest key
    // clicks go to the widget given and the screen must be active for its shortcuts.
    confirm.reset();
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.get()));

    // Edited once cancelled: both documents confirmed again, the issue's
    // lines rewritten, the transfer posted as it now stands.
    QTest::keyClick(s.get(), Qt::Key_F3);
    // F3 refreshes first, so the edit starts from the cancelled state instead of the stale
    // confirmed one.
    QTest::keyClick(s.get(), Qt::Key_F5);
    QCOMPARE(s->EditState, int(TTransferEntryScreen::esEdit));
    // Row 0 is selected so that its values load into the entry fields. Focus then leaves the
    // quantity field before the line is re-appended, the same order appendLine follows.
    child<TRealGrid>(*s, "rgdOD020DT")->setRow(0);
    child<QLineEdit>(*s, "edtQTY")->setFocus();
    child<QLineEdit>(*s, "edtQTY")->setText("3");
    edit(*s, "edtREMARK")->setFocus();
    child<QPushButton>(*s, "btnLineAppend")->click();
    QTest::keyClick(s.get(), Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(s->StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    QCOMPARE(scalar("SELECT APPR_GUBUN FROM OD020MS WHERE MOVE_NO = :N", {{"N", no}}).toString(), QString("2"));
    QCOMPARE(scalar("SELECT APPR_GUBUN FROM OD010MS WHERE DELI_NO = :N", {{"N", deliNo}}).toString(), QString("2"));
    QCOMPARE(docLines(deliNo, true), QStringList{m_items[0] + ":3"});
    // The re-post moves 3 instead of 4: 10 - 3 = 7 in "110", and "410" shows "3/0".
    QCOMPARE(ledger("110", m_items[0], m_today), QString("0/7"));
    QCOMPARE(ledger("410", m_items[0], m_today), QString("3/0"));
    QCOMPARE(ledgerDifferences(), QStringList());

    // Cancelled again, it is deleted with its issue.
    transfers::setConfirmation(db::dbsDB(), no, "1", "P1001", m_today);
    QCOMPARE(db::procedures::postTransfer(db::dbsDB(), no, "DEL"), QString("Y"));
    QTest::keyClick(s.get(), Qt::Key_F3);
    // The recorded answer agrees to the delete question that F9 asks.
    m_messages->answers = {true};
    QTest::keyClick(s.get(), Qt::Key_F9);
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(scalar("SELECT COUNT(*) FROM OD020MS WHERE MOVE_NO = :N", {{"N", no}}).toInt(), 0);
    QCOMPARE(scalar("SELECT COUNT(*) FROM OD010MS WHERE DELI_NO = :N", {{"N", deliNo}}).toInt(), 0);
    // The issue's lines go along with its header.
    QCOMPARE(docLines(deliNo, true), QStringList());
    QCOMPARE(ledgerDifferences(), QStringList());
}

void TestODI020::quantityAboveTheFromStock_data()
{
    // Each row runs the same overdraw case on one of the two screens and expects that screen's own
    // wording.
    QTest::addColumn<bool>("withIssue");
    QTest::addColumn<QString>("message");
    QTest::newRow("transfer") << false << "출고 수량이 현재고 수량을 초과 하였습니다";
    QTest::newRow("transfer and issue") << true << "불출 수량이 현재고 수량을 초과 하였습니다";
}

// The stock offered is the From warehouse's; above it, the kind's own
// message and no line.
void TestODI020::quantityAboveTheFromStock()
{
    QFETCH(bool, withIssue);
    QFETCH(QString, message);
    // Held as the common base type, so either screen fits in the same variable.
    std::unique_ptr<TTransferEntryScreen> s;
    if (withIssue)
        s = showActive<TfrmODI030>(QSize(1280, 800));
    else
        s = showActive<TfrmODI020>(QSize(1280, 800));
    QVERIFY(s);
    QTest::keyClick(s.get(), Qt::Key_F4);
    edit(*s, "edtFROM_STRG_CODE")->setText("110");
    edit(*s, "edtTO_STRG_CODE")->setText("120");
    // 10.5 is above the 10 held in "110". The stock field shows 10, which is the From warehouse's
    // stock and not the To warehouse's.
    appendLine(*s, m_items[0], {{"edtQTY", 10.5}}, "edtREMARK");
    QCOMPARE(edit(*s, "edtStock_Qty")->text().toDouble(), 10.0);
    QCOMPARE(m_messages->infos, QStringList{message});
    // The grid stays at one row, so the refused quantity adds no further row.
    QCOMPARE(child<TRealGrid>(*s, "rgdOD020DT")->RowCount(), 1);
}

// On the transfer-and-issue screen too, choosing the From warehouse after
// the item shows that warehouse's stock of the item.
void TestODI020::fromWarehouseRefreshesTheStock()
{
    auto s = showActive<TfrmODI030>(QSize(1280, 800));
    QVERIFY(s);
    QTest::keyClick(s.get(), Qt::Key_F4);
    // Picking the item before any From warehouse is set shows 0 stock.
    pickItem(*s, m_items[0]);
    QCOMPARE(edit(*s, "edtStock_Qty")->text().toDouble(), 0.0);
    // This handler picks the row whose first column is "110" and cancels any popup that lacks one.
    popups() = [](TfrmPopupWnd& popup) {
        for (int r = 0; r < popup.RowCount(); ++r) {
            if (popup.Value(r, 0).toString() == "110") {
                popup.SetCurrentRow(r);
                popup.Pick();
                return;
            }
        }
        popup.Cancel();
    };
    QLineEdit* from = edit(*s, "edtFROM_STRG_CODE");
    from->setFocus();
    // Leaving the field opens the warehouse lookup, which the handler above answers.
    typeAndLeave(from, "110");
    // The auto-cancel handler is put back, so that later popups in this slot cannot pick "110" by
    // accident.
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    QCOMPARE(from->text(), QString("110"));
    // Once the From warehouse is chosen, the field reloads to that warehouse's 10.
    QCOMPARE(edit(*s, "edtStock_Qty")->text().toDouble(), 10.0);
}

void TestODI020::pendingTransfer(const QString& no, int num, const QString& item)
{
    // The MOVE_NUM values 901 and 902 passed in keep the two headers' keys apart on the same day
    // and route.
    db::Query(db::dbsDB(), "INSERT INTO OD020MS (MOVE_DATE, FROM_STRG_CODE, TO_STRG_CODE, MOVE_NUM, MOVE_GUBUN, MOVE_NO, APPR_GUBUN) "
                           "VALUES (:D, '110', '120', :N, '1', :NO, '3')")
        .bind("D", m_today)
        .bind("N", num)
        .bind("NO", no)
        .exec();
    db::Query(db::dbsDB(), "INSERT INTO OD020DT (MOVE_DATE, FROM_STRG_CODE, TO_STRG_CODE, MOVE_NUM, MOVE_SEQ, ITEM_CODE, QTY) "
                           "VALUES (:D, '110', '120', :N, 1, :I, 2)")
        .bind("D", m_today)
        .bind("N", num)
        .bind("I", item)
        .exec();
}

// The second ticked transfer cannot be posted (its item left the master):
// the first is not confirmed either, the list shows both as they are.
void TestODI020::refusedSecondTransferLeavesBothUnconfirmed()
{
    // Both transfers have the same key apart from MOVE_NUM. The second names an item code that no
    // fresh item uses.
    pendingTransfer("MOX1", 901, m_items[0]);
    pendingTransfer("MOX2", 902, "ZZZZZZZZ");
    auto s = showActive<TfrmODI021>(QSize(1280, 800));
    QVERIFY(s);
    // The search takes "MOX" and the check expects both pending rows, so it matches them by that
    // prefix.
    edit(*s, "edtMOVE_NO_S")->setText("MOX");
    QTest::keyClick(s.get(), Qt::Key_F3);
    TRealGrid* list = child<TRealGrid>(*s, "rgdOD020MS");
    QCOMPARE(list->RowCount(), 2);
    list->setChecked(0, 0, true);
    list->setChecked(0, 1, true);
    s->bbtAppr->click();
    // A single info message reports the refusal of the whole batch.
    QCOMPARE(m_messages->infos.size(), 1);
    // Both headers keep APPR_GUBUN '3', so the first transfer's confirmation was undone along with
    // the second's failure.
    QCOMPARE(scalar("SELECT COUNT(*) FROM OD020MS WHERE MOVE_NO LIKE 'MOX%' AND APPR_GUBUN = '3'").toInt(), 2);
    QCOMPARE(list->RowCount(), 2);
    QCOMPARE(list->Cells("APPR_GUBUN_NM", 0), QString("미 확 정"));
    // The tick is cleared after the refusal, so pressing again does not resend the same pair.
    QVERIFY(!list->Checked(0, 0));
    QCOMPARE(ledger("110", m_items[0], m_today), QString("0/10"));
    QCOMPARE(ledgerDifferences(), QStringList());

    // Alone, the first is confirmed and moves its stock.
    list->setChecked(0, 0, true);
    s->bbtAppr->click();
    QCOMPARE(m_messages->infos.size(), 1);
    QCOMPARE(list->Cells("APPR_GUBUN_NM", 0), QString("확    정"));
    // Only the first transfer's 2 reaches "120".
    QCOMPARE(ledger("120", m_items[0], m_today), QString("0/2"));
    QCOMPARE(ledgerDifferences(), QStringList());
}

// A pending transfer confirmed by another user after this clerk listed it
// is not deleted here; on the confirmation screen, a transfer another user
// confirms at the same moment is left alone by this press. Either way the
// stock moves once.
void TestODI020::transferChangedElsewhere()
{
    pendingTransfer("MOX1", 901, m_items[0]);
    pendingTransfer("MOX2", 902, m_items[0]);
    // Runs as another user, "P1002": it marks the transfer confirmed ("2") and posts it with
    // "INS". If the posting does not answer "Y" it throws, so a failed setup cannot pass as a
    // refusal.
    const auto confirm = [this](db::Database& db, const QString& no) {
        transfers::setConfirmation(db, no, "2", "P1002", m_today);
        if (db::procedures::postTransfer(db, no, "INS") != "Y")
            throw std::runtime_error("not posted");
    };
    {
        auto s = showActive<TfrmODI020>(QSize(1280, 800));
        QVERIFY(s);
        // MOX1 is listed while it is still pending. The other user then confirms it, so this
        // screen's row is now stale.
        QTest::keyClick(s.get(), Qt::Key_F3);
        QVERIFY(s->List()->Locate("MOVE_NO", "MOX1"));
        anotherUser(m_client->database(), [&](db::Database& db) { confirm(db, "MOX1"); });
        m_messages->answers = {true};
        // F9 tries to delete MOX1. The delete is refused with a mismatch message, and the row
        // keeps the other user's APPR_GUBUN "2".
        QTest::keyClick(s.get(), Qt::Key_F9);
        QCOMPARE(m_messages->infos, QStringList{"[이동번호 : MOX1] 현재내용과 다릅니다. 확인하시고 처리하십시오."});
        QCOMPARE(scalar("SELECT APPR_GUBUN FROM OD020MS WHERE MOVE_NO = 'MOX1'").toString(), QString("2"));
    }
    // Clears the recorded messages, so the second half's checks see only its own messages.
    m_messages->clear();
    auto c = showActive<TfrmODI021>(QSize(1280, 800));
    QVERIFY(c);
    edit(*c, "edtMOVE_NO_S")->setText("MOX2");
    QTest::keyClick(c.get(), Qt::Key_F3);
    TRealGrid* list = child<TRealGrid>(*c, "rgdOD020MS");
    QCOMPARE(list->RowCount(), 1);
    list->setChecked(0, 0, true);
    {
        // The other user's confirmation of MOX2 runs inside a transaction that is still open when
        // this clerk presses. finish() then lets it complete, and both failure checks require that
        // the other side itself succeeded.
        OpenTransaction other(m_client->database(), [&](db::Database& db) { confirm(db, "MOX2"); });
        QCOMPARE(other.failure, QString());
        c->bbtAppr->click();
        other.finish();
        QCOMPARE(other.failure, QString());
    }
    QCOMPARE(m_messages->infos, QStringList{"[출고번호 : MOX2] 현재내용과 다릅니다. 확인하시고 처리하십시오."});
    QCOMPARE(m_messages->errors, QStringList());
    // Each transfer of 2 was posted exactly once, by the other user: 10 - 2 - 2 = 6 in "110" and 4
    // in "120". Any double posting would change both figures.
    QCOMPARE(ledger("110", m_items[0], m_today), QString("0/6"));
    QCOMPARE(ledger("120", m_items[0], m_today), QString("0/4"));
    QCOMPARE(ledgerDifferences(), QStringList());
}

// Two clerks number transfers of the same day, From and To at once.
void TestODI020::twoClerksSaveAtOnce()
{
    // The case only runs on PostgreSQL.
    if (db::dbsDB().dialect().isSQLite())
        QSKIP("SQLite queues write transactions; the row lock is PostgreSQL's");
    // A fixed day is used, apart from today's data, so the first number drawn for that day and
    // route is expected to be 1.
    const QString date = "2026-05-04";
    const auto insert = [&date](db::Database& db, int num, const QString& no) {
        db::Query(db, "INSERT INTO OD020MS (MOVE_DATE, FROM_STRG_CODE, TO_STRG_CODE, MOVE_NUM, MOVE_GUBUN, MOVE_NO, APPR_GUBUN) "
                      "VALUES (:D, '110', '120', :N, '1', :NO, '3')")
            .bind("D", date)
            .bind("N", num)
            .bind("NO", no)
            .exec();
    };
    // Each clerk draws the next number and inserts a header under it inside saveAtOnce.
    // secondWaited shows that the second clerk blocked on the first, and then drew 2 because the
    // first's row was visible to it.
    const ClerkTurns turns = saveAtOnce(m_client->database(), [&](db::Database& db, int clerk) {
        const int num = transfers::nextNumber(db, date, "110", "120");
        insert(db, num, QString("MOX%1").arg(clerk));
        return num;
    });
    QVERIFY(turns.secondWaited);
    QCOMPARE(turns.failure, QString());
    QCOMPARE(turns.first, 1);
    QCOMPARE(turns.second, 2);
}

// Creates the application object and runs every private slot. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestODI020)
#include "tst_odi020.moc"
