/*
 * Tests the return screen TfrmOCI030 by pressing its keys and buttons against the test database.
 * Each test gets a fresh screen from init, which also records the demo's existing return lines in
 * g_demo and takes the first two items the OX010MS query yields. stored() subtracts the recorded
 * lines, so checks see only what the test posted. addLine enters an item through the code lookup,
 * answering its popup with a handler that picks the matching row. After each save or delete the
 * tests compare stored lines, warehouse stock and ledgerDifferences.
 */
#include "LineEntry.h"
#include "Popups.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "common/StockChecks.h"
#include "database/Database.h"
#include "database/Query.h"
#include "receiving/OCI030.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/NumEdit.h"
#include "toolkit/RealGrid.h"

#include <QPushButton>
#include <QtTest>

using namespace testsupport;

namespace {

const QString kStore = "110";

// "DELI_GUBUN DELI_NO-prefix DELI_SEQ ITEM_CODE QTY REMARK" of every return's lines.
QStringList allStored()
{
    QStringList out;
    // The LEFT JOIN keeps a header without lines as a row with empty line fields. Ordering by
    // DELI_NO, then DELI_SEQ, keeps the list stable, so it can be compared as a whole.
    db::Query q(db::dbsDB(), "SELECT H.DELI_GUBUN, H.DELI_NO, D.DELI_SEQ, D.ITEM_CODE, D.QTY, D.REMARK FROM OD010MS H "
                             "LEFT JOIN OD010DT D ON D.DELI_DATE = H.DELI_DATE AND D.STRG_CODE = H.STRG_CODE "
                             "AND D.DELI_NUM = H.DELI_NUM WHERE H.DELI_GUBUN = '3' ORDER BY H.DELI_NO, D.DELI_SEQ");
    q.exec();
    while (q.next())
        out << q.text("DELI_GUBUN") + " " + q.text("DELI_NO").left(2) + " " + q.text("DELI_SEQ") + " " + q.text("ITEM_CODE")
                + " " + QString::number(q.number("QTY")) + " " + q.text("REMARK");
    return out;
}

// Refilled by init before every test, so returns posted by an earlier test are not counted again.
QStringList g_demo; // the demo's returns

// The returns' lines the test made.
QStringList stored()
{
    QStringList made = allStored();
    // removeOne drops a single match for each demo line. If a test adds a line identical to one
    // demo line, allStored holds it twice and stored() still reports it once.
    for (const QString& line : std::as_const(g_demo))
        made.removeOne(line);
    return made;
}

} // namespace

class TestOCI030 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void returnIsPostedRepostedAndTakenBack();
    void repeatedItemIsALineOfItsOwn();
    void refusedReturnLeavesNothingSaved_data();
    void refusedReturnLeavesNothingSaved();

private:
    TfrmOCI030& w() { return *m_w; }
    TRealGrid* lines() { return child<TRealGrid>(w(), "rgdOD010DT"); }
    void addLine(const QString& code, double qty, const QString& remark);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOCI030> m_w;
    QString m_today;
    QStringList m_items;
};

void TestOCI030::init()
{
    m_client = std::make_unique<DemoClient>("P1001");
    m_messages = std::make_unique<RecordingMessages>();
    m_w = showActive<TfrmOCI030>(QSize(1280, 800));
    QVERIFY(m_w);
    m_today = w().GetSystemDate();
    // Taken before the test posts anything; otherwise its own lines would be subtracted too.
    g_demo = allStored();
    m_items.clear();
    // Ordered by code and stopped after two, so every test works on the same two items.
    db::Query q(db::dbsDB(), "SELECT ITEM_CODE FROM OX010MS WHERE USE_YN = 'Y' AND SOOBUL_YN = 'Y' ORDER BY ITEM_CODE");
    q.exec();
    while (q.next() && m_items.size() < 2)
        m_items << q.text("ITEM_CODE");
}

void TestOCI030::cleanup()
{
    m_w.reset();
    m_messages.reset();
    // Cleared before the client goes, so a handler holding an earlier code cannot answer a later
    // lookup.
    popups() = nullptr;
    m_client.reset();
}

// The item typed by its code (the lookup picks it), the quantity and the
// remark, and "추가".
void TestOCI030::addLine(const QString& code, double qty, const QString& remark)
{
    // Picks the row whose first column equals the code. If no row matches it cancels, so the item
    // name stays unfilled and the check below fails.
    popups() = [code](TfrmPopupWnd& popup) {
        for (int r = 0; r < popup.RowCount(); ++r) {
            if (popup.Value(r, 0).toString() == code) {
                popup.SetCurrentRow(r);
                popup.Pick();
                return;
            }
        }
        popup.Cancel();
    };
    QLineEdit* item = edit(w(), "edtITEM_CODE");
    item->setFocus();
    typeAndLeave(item, code);
    // Reset straight after the lookup, so other popups on the screen are not answered by this
    // handler.
    popups() = nullptr;
    QCOMPARE(edit(w(), "edtITEM_NAME")->text(), itemName(code));
    auto* number = child<TwNumEdit>(w(), "edtQTY");
    number->setFocus();
    number->setValue(qty);
    // Focus leaves the quantity field before the append, as it would when a user tabs on.
    edit(w(), "edtREMARK")->setFocus();
    edit(w(), "edtREMARK")->setText(remark);
    child<QPushButton>(w(), "btnLineAppend")->click();
}

// A return of 2.5 is stored as -2.5 and shown as 2.5; the warehouse's stock
// takes it back. Saving an edit reposts it, deleting takes it back; the
// ledger follows the documents throughout.
void TestOCI030::returnIsPostedRepostedAndTakenBack()
{
    TfrmOCI030& s = w();
    const QString a = m_items[0];
    const QString b = m_items[1];
    const double stockA = stock::currentQty(kStore, a);
    const double stockB = stock::currentQty(kStore, b);

    QTest::keyClick(&s, Qt::Key_F4);
    typeAndLeave(edit(s, "edtSTRG_CODE"), kStore);
    addLine(a, 2.5, "반납");
    addLine(b, 1, QString());
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(m_messages->infos, QStringList());
    // Quantities are stored negative (2.5 becomes -2.5), and lines are numbered 1, 2 in the order
    // typed. An empty remark leaves the trailing space.
    QCOMPARE(stored(), (QStringList{"3 DE 1 " + a + " -2.5 반납", "3 DE 2 " + b + " -1 "}));
    QCOMPARE(s.List()->Value("DELI_GUBUN_NM").toString(), QString("불출반입"));
    QCOMPARE(lines()->Number("QTY", 0), 2.5);
    QCOMPARE(stock::currentQty(kStore, a), stockA + 2.5);
    QCOMPARE(ledgerDifferences(), QStringList());

    // Read back from the list.
    QTest::keyClick(&s, Qt::Key_F3);
    QCOMPARE(s.List()->RecordCount(), 1);
    QCOMPARE(lines()->Number("QTY", 0), 2.5);

    QTest::keyClick(&s, Qt::Key_F5);
    // Stepping off the first line and back onto it puts that line in the entry fields for the edit
    // below.
    lines()->setRow(1);
    lines()->setRow(0);
    auto* qty = child<TwNumEdit>(s, "edtQTY");
    qty->setFocus();
    qty->setValue(4);
    edit(s, "edtREMARK")->setFocus();
    child<QPushButton>(s, "btnLineAppend")->click();
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->errors, QStringList());
    // The edit replaces the posted quantity rather than adding to it: stock is stockA + 4, not
    // stockA + 6.5.
    QCOMPARE(stored(), (QStringList{"3 DE 1 " + a + " -4 반납", "3 DE 2 " + b + " -1 "}));
    QCOMPARE(stock::currentQty(kStore, a), stockA + 4);
    QCOMPARE(ledgerDifferences(), QStringList());

    // Queues a yes for the question the delete asks.
    m_messages->answers = {true};
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(stored(), QStringList());
    QCOMPARE(stock::currentQty(kStore, a), stockA);
    QCOMPARE(stock::currentQty(kStore, b), stockB);
    QCOMPARE(ledgerDifferences(), QStringList());
}

// An item brought back twice is two lines, each with its quantity and
// remark.
void TestOCI030::repeatedItemIsALineOfItsOwn()
{
    TfrmOCI030& s = w();
    const QString a = m_items[0];
    const double stockA = stock::currentQty(kStore, a);
    QTest::keyClick(&s, Qt::Key_F4);
    typeAndLeave(edit(s, "edtSTRG_CODE"), kStore);
    addLine(a, 2.5, "반납");
    addLine(a, 1, "재반납");
    // Two lines plus the entry row: the repeated item is not merged into the first line.
    QCOMPARE(lines()->RowCount(), 3); // and the entry row
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(stored(), (QStringList{"3 DE 1 " + a + " -2.5 반납", "3 DE 2 " + a + " -1 재반납"}));
    // Both lines reach stock: 2.5 + 1 = 3.5.
    QCOMPARE(stock::currentQty(kStore, a), stockA + 3.5);
    QCOMPARE(ledgerDifferences(), QStringList());
}

void TestOCI030::refusedReturnLeavesNothingSaved_data()
{
    QTest::addColumn<QString>("closing");
    QTest::addColumn<bool>("byTheScreen");
    // The screen checks the day; the posting itself refuses the month.
    QTest::newRow("day closed") << "INSERT INTO OZ060MS (CLOS_DATE, CLOS_CHK) VALUES (:D, 'Y')" << true;
    QTest::newRow("month closed") << "INSERT INTO OZ030MS (CLOS_YYMM, ORDE_CLOSE, COMP_CLOSE) VALUES (:M, 'Y', 'N')" << false;
}

// A return whose posting is refused saves nothing, and the screen keeps
// what was typed.
void TestOCI030::refusedReturnLeavesNothingSaved()
{
    QFETCH(QString, closing);
    QFETCH(bool, byTheScreen);
    TfrmOCI030& s = w();
    QTest::keyClick(&s, Qt::Key_F4);
    typeAndLeave(edit(s, "edtSTRG_CODE"), kStore);
    addLine(m_items[0], 3, QString());
    // Removes any closing row for today and this month, so only the closing inserted below is in
    // force.
    db::dbsDB().exec("DELETE FROM OZ060MS WHERE CLOS_DATE = '" + m_today + "'");
    // The month key is the date without dashes, cut to six characters: yyyy-mm-dd becomes yyyymm.
    db::dbsDB().exec("DELETE FROM OZ030MS WHERE CLOS_YYMM = '" + QString(m_today).remove('-').left(6) + "'");
    db::Query q(db::dbsDB(), closing);
    if (closing.contains(":D"))
        q.bind("D", m_today);
    else
        q.bind("M", QString(m_today).remove('-').left(6));
    q.exec();
    QTest::keyClick(&s, Qt::Key_F2);
    // A closed day is reported as info by the screen's own check; a closed month comes back as an
    // error from the posting.
    const QStringList shown = byTheScreen ? m_messages->infos : m_messages->errors;
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains("마감"), qPrintable(shown.first()));
    QCOMPARE(stored(), QStringList());
    // The screen stays in insert mode with the typed line, so the user can retry without typing it
    // again.
    QCOMPARE(s.EditState, int(TfrmOCI030::esInsert));
    QCOMPARE(lines()->Cells("ITEM_CODE", 0), m_items[0]);
    QCOMPARE(ledgerDifferences(), QStringList());
}

QTEST_MAIN(TestOCI030)
#include "tst_oci030.moc"
