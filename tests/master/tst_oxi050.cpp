/*
 * Exercises the OXI050 screen, which keeps each warehouse's items and quantities in OX050MS. It
 * shows them in a line grid (rgdOX050MS) whose last row is an empty entry row, with an item strip
 * that appends lines and a picker grid (rgdItem) that can take over ticked items or list a month
 * of the stock ledger. init() builds a DemoClient, message recorder and window for each test
 * function and cleanup() drops them in reverse order. search, addLine and lineItems work the
 * screen as a user would, while properStock and item read the tables directly, so each test
 * compares the grid with what was saved.
 */
#include "RecordingMessages.h"
#include "DockedMain.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "Popups.h"
#include "common/PopupBtn.h"
#include "common/PopupWnd.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/Query.h"
#include "master/OXI050.h"
#include "shell/O0Main.h"
#include "toolkit/NumEdit.h"
#include "toolkit/RealGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace testsupport;

namespace {

// The proper stock of a warehouse as "item=qty", by item.
QStringList properStock(const QString& strg)
{
    // Ordered by item so lists compare directly; tests that append an item sort their expected
    // list to match this order.
    db::Query q(db::dbsDB(), "SELECT ITEM_CODE, LIMI_STOCK FROM OX050MS WHERE STRG_CODE = :S ORDER BY ITEM_CODE");
    q.bind("S", strg).exec();
    QStringList out;
    while (q.next())
        out << q.text("ITEM_CODE") + "=" + QString::number(q.number("LIMI_STOCK"));
    return out;
}

QString item(const QString& where)
{
    // The condition is pasted into the SQL text, so it must be a complete WHERE body; MIN picks
    // the lowest matching item code.
    return scalar("SELECT MIN(ITEM_CODE) FROM OX010MS WHERE " + where).toString();
}

// Stock items the warehouse has no line for yet.
const char* kNewStock = "SOOBUL_YN = 'Y' AND ITEM_CODE NOT IN (SELECT ITEM_CODE FROM OX050MS WHERE STRG_CODE = '110')";

} // namespace

class TestOXI050 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchShowsLinesAndEntryRow();
    void stockPageListsTheLedgerMonth();
    void takeOverSkipsUntickedNonStockAndPresent();
    void addingAfterSaveKeepsEverySavedLine();
    void searchWarehouseIsLockedWhileEditing();
    void insertOverAWarehouseWithLinesIsRefused();
    void deleteRemovesTheWarehouseList();
    void dockedScreenPicture();

private:
    TfrmOXI050& w() { return *m_w; }
    // Found by name on each call, so it always reaches the grid of the current window.
    TRealGrid* lines() { return child<TRealGrid>(w(), "rgdOX050MS"); }
    void search(const QString& strg);
    void addLine(const QString& itemCode, double qty);
    QStringList lineItems();

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOXI050> m_w;
};

void TestOXI050::init()
{
    m_client = std::make_unique<DemoClient>("P0001", QString(), "10.1.2.4");
    m_messages = std::make_unique<RecordingMessages>();
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    m_w = showActive<TfrmOXI050>();
    QVERIFY(m_w);
}

void TestOXI050::cleanup()
{
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    m_client.reset();
}

void TestOXI050::search(const QString& strg)
{
    // The search field is set without leaving it, then F3 lists that warehouse.
    edit(w(), "edtSTRG_CODE_S")->setText(strg);
    QTest::keyClick(&w(), Qt::Key_F3);
}

// Puts an item into the strip as its lookup would, and adds it.
void TestOXI050::addLine(const QString& itemCode, double qty)
{
    // The name is filled in here from OX010MS since setText, unlike typeAndLeave, does not leave
    // the field.
    edit(w(), "edtITEM_CODE")->setText(itemCode);
    edit(w(), "edtITEM_NAME")->setText(scalar("SELECT ITEM_NAME FROM OX010MS WHERE ITEM_CODE = :I", {{"I", itemCode}}).toString());
    child<TwNumEdit>(w(), "edtQTY")->setValue(qty);
    child<QPushButton>(w(), "btnLineAppend")->click();
}

QStringList TestOXI050::lineItems()
{
    QStringList out;
    // The entry row is a grid row too, so when present it adds an empty code at the end of the
    // list.
    for (int r = 0; r < lines()->RowCount(); ++r)
        out << lines()->Cells("ITEM_CODE", r);
    return out;
}

void TestOXI050::searchShowsLinesAndEntryRow()
{
    TfrmOXI050& s = w();
    // A new window already has one row: the entry row, with nothing listed.
    QCOMPARE(lines()->RowCount(), 1);
    QTest::keyClick(&s, Qt::Key_F3);
    // F3 with no warehouse chosen lists nothing and asks for one.
    QCOMPARE(m_messages->infos, QStringList{"창고를 선택하고 조회하세요."});

    // Leaving the warehouse field resolves it, also while browsing.
    typeAndLeave(edit(s, "edtSTRG_CODE_S"), "110");
    const QString name = scalar("SELECT STRG_NAME FROM OX060MS WHERE STRG_CODE = '110'").toString();
    QCOMPARE(edit(s, "edtSTRG_CODE_NM_S")->text(), name);
    QTest::keyClick(&s, Qt::Key_F3);
    const int saved = properStock("110").size();
    QVERIFY(saved > 0);
    // Saved lines plus the entry row; both RecordCount and the footer count include that extra
    // row.
    QCOMPARE(lines()->RowCount(), saved + 1);
    QCOMPARE(s.RecordCount, saved + 1);
    // The entry row is last, at index saved, and holds no item.
    QCOMPARE(lines()->Cells("ITEM_CODE", saved), QString());
    // Rows read from the table carry LOADED = 1.
    QCOMPARE(lines()->Cells("LOADED", 0), QString("1"));
    QCOMPARE(lines()->FooterText(lines()->ColumnIndex("ITEM_NAME")), QString::number(saved + 1));
    QCOMPARE(lines()->Cells("STRG_CODE_NM", 0), name);
}

// The stock page lists the items of the warehouse's ledger in the month,
// whatever their quantity; a month that does not exist is refused.
void TestOXI050::stockPageListsTheLedgerMonth()
{
    TfrmOXI050& s = w();
    auto* month = child<QLineEdit>(s, "medYYMM");
    // The month field starts at the first seven characters of the system date, so that date must
    // begin with year and month.
    QCOMPARE(month->property("text").toString(), s.GetSystemDate().left(7));
    // The latest month on record for 110, so the ledger is known to hold rows for it.
    const QString yymm = scalar("SELECT MAX(STOC_YYMM) FROM OZ010MS WHERE STRG_CODE = '110'").toString();
    const int items = scalar("SELECT COUNT(*) FROM OZ010MS WHERE STRG_CODE = '110' AND STOC_YYMM = :M", {{"M", yymm}}).toInt();
    QVERIFY(items > 0);
    search("110");
    month->setText(yymm);
    child<QPushButton>(s, "bbtStock")->click();
    QCOMPARE(child<TRealGrid>(s, "rgdItem")->RowCount(), items);

    // Month 13 does not exist; invoking editingFinished directly runs the check that leaving the
    // field would.
    month->setText("202613");
    QMetaObject::invokeMethod(month, "editingFinished");
    QCOMPARE(m_messages->infos, QStringList{"년월을 정확히 입력하여 주십시오."});
    // The bad month is cleared, not kept.
    QCOMPARE(month->property("text").toString(), QString());
}

// Only ticked stock items that are not lines yet are taken over, each with 0.
void TestOXI050::takeOverSkipsUntickedNonStockAndPresent()
{
    TfrmOXI050& s = w();
    // present already has a line; wanted and unticked are stock items with no line, the lowest and
    // highest such codes; nonStock is not a stock item. The guard below needs all four to exist
    // and unticked to differ from wanted.
    const QString present = scalar("SELECT MIN(ITEM_CODE) FROM OX050MS WHERE STRG_CODE = '110'").toString();
    const QString wanted = item(kNewStock);
    const QString unticked = scalar(QString("SELECT MAX(ITEM_CODE) FROM OX010MS WHERE ") + kNewStock).toString();
    const QString nonStock = item("SOOBUL_YN = 'N'");
    QVERIFY(!present.isEmpty() && !wanted.isEmpty() && !nonStock.isEmpty() && unticked != wanted);

    search("110");
    const QStringList before = properStock("110");
    QTest::keyClick(&s, Qt::Key_F5);
    QVERIFY(child<QPushButton>(s, "BitBtn2")->isEnabledTo(&s));
    child<QPushButton>(s, "bbtItemSelect")->click();
    TRealGrid* picker = child<TRealGrid>(s, "rgdItem");
    QVERIFY(picker->RowCount() > 3);
    for (int r = 0; r < picker->RowCount(); ++r) {
        const QString code = picker->Cells("ITEM_CODE", r);
        // Only these three codes are ticked, so unticked is never chosen.
        if (code == present || code == wanted || code == nonStock)
            picker->setChecked(0, r, true);
    }
    child<QPushButton>(s, "BitBtn2")->click();
    child<QPushButton>(s, "BitBtn2")->click(); // twice: still once
    QStringList items = lineItems();
    // wanted appears once despite two clicks, present keeps its single existing line, and neither
    // the non-stock item nor the unticked one is taken.
    QCOMPARE(items.count(wanted), 1);
    QCOMPARE(items.count(present), 1);
    QVERIFY(!items.contains(nonStock));
    QVERIFY(!items.contains(unticked));
    QCOMPARE(items.last(), QString()); // the entry row stays last
    QCOMPARE(lines()->Cells("STRG_CODE", items.indexOf(wanted)), QString("110"));

    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(s.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    QStringList expected = before;
    // The taken-over item is saved with quantity 0; sorting puts the expected list in
    // properStock's item order.
    expected << wanted + "=0";
    expected.sort();
    QCOMPARE(properStock("110"), expected);
}

// Edit starts on an entry row: an item added after a save is a new line,
// never written over the last saved one.
void TestOXI050::addingAfterSaveKeepsEverySavedLine()
{
    TfrmOXI050& s = w();
    const QString first = item(kNewStock);
    // The highest new stock item, distinct from first as long as two such items exist.
    const QString second = scalar(QString("SELECT MAX(ITEM_CODE) FROM OX010MS WHERE ") + kNewStock).toString();
    search("110");
    const int saved = properStock("110").size();
    QTest::keyClick(&s, Qt::Key_F5);
    addLine(first, 7);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(properStock("110").size(), saved + 1);
    QCOMPARE(lines()->RowCount(), saved + 1); // no entry row after a save

    QTest::keyClick(&s, Qt::Key_F5);
    // F5 puts the cursor on the last row, the new entry row, so the next append cannot replace the
    // line saved before.
    QCOMPARE(lines()->Row(), lines()->RowCount() - 1);
    addLine(second, 3);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    const QStringList now = properStock("110");
    QCOMPARE(now.size(), saved + 2);
    QVERIFY(now.contains(first + "=7"));
    QVERIFY(now.contains(second + "=3"));

    // An item that is a line already is overwritten, not doubled; an item
    // code shorter than eight characters is refused.
    QTest::keyClick(&s, Qt::Key_F5);
    // first is already a line, so its quantity becomes 9 and no second row is added.
    addLine(first, 9);
    QCOMPARE(lineItems().count(first), 1);
    // LL1 is typed with no name; append reports the missing item code and adds nothing, as the
    // final count shows.
    edit(s, "edtITEM_CODE")->setText("LL1");
    child<QPushButton>(s, "btnLineAppend")->click();
    QCOMPARE(m_messages->infos.last(), QString("품목코드는 반드시 입력하세요"));
    QTest::keyClick(&s, Qt::Key_F2);
    // Only the new quantity reaches the table; the count stays at saved + 2.
    QVERIFY(properStock("110").contains(first + "=9"));
    QCOMPARE(properStock("110").size(), saved + 2);
}

// Changing the search warehouse while editing touches no other warehouse.
void TestOXI050::searchWarehouseIsLockedWhileEditing()
{
    TfrmOXI050& s = w();
    const QStringList other = properStock("120");
    QVERIFY(!other.isEmpty());
    search("110");
    const QStringList before = properStock("110");
    QTest::keyClick(&s, Qt::Key_F5);
    QVERIFY(edit(s, "edtSTRG_CODE_S")->isReadOnly());
    QVERIFY(!child<TPopupBtn>(s, "pbtnSTRG_CODE_S")->isEnabled());
    // setText writes past read-only, so the field shows 120 during the save; the save must still
    // use 110, the warehouse listed.
    edit(s, "edtSTRG_CODE_S")->setText("120");
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(properStock("120"), other);
    QCOMPARE(properStock("110"), before);
    QVERIFY(!edit(s, "edtSTRG_CODE_S")->isReadOnly());

    // Delete takes the warehouse shown, not the one typed since.
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(properStock("120"), other);
    // After that save F9 removes every line of 110 and leaves 120 as it was.
    QCOMPARE(properStock("110"), QStringList());
}

void TestOXI050::insertOverAWarehouseWithLinesIsRefused()
{
    TfrmOXI050& s = w();
    const QStringList before = properStock("110");
    edit(s, "edtSTRG_CODE_S")->setText("110");
    // F4 copies the search warehouse into the input field.
    QTest::keyClick(&s, Qt::Key_F4);
    QCOMPARE(edit(s, "edtSTRG_CODE")->text(), QString("110"));
    addLine(item(kNewStock), 5);
    QTest::keyClick(&s, Qt::Key_F2);
    // 110 already has lines, so the insert is refused, nothing is written and the screen stays in
    // editing.
    QCOMPARE(m_messages->infos, QStringList{"이미 등록된 자료 입니다. 확인 하시고 등록 하십시오."});
    QCOMPARE(properStock("110"), before);
    QVERIFY(s.Editing());
    QCOMPARE(lineItems().count(item(kNewStock)), 1); // what was typed stays

    // An empty list is refused too.
    QTest::keyClick(&s, Qt::Key_F8);
    QTest::keyClick(&s, Qt::Key_F4);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos.last(), QString("품목을 입력하세요"));
}

void TestOXI050::deleteRemovesTheWarehouseList()
{
    TfrmOXI050& s = w();
    const QStringList other = properStock("110");
    search("120");
    // More than one line, so the delete must clear a whole list and not a single row.
    QVERIFY(s.RecordCount > 1);
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(properStock("120"), QStringList());
    QCOMPARE(properStock("110"), other);
    // After the delete only the entry row remains.
    QCOMPARE(lines()->RowCount(), 1);
}

// Opens the screen from the program table in the main window and lists a
// warehouse; with PURCHASING_SCREENSHOTS, pictures of the list and of an edit
// with the picker filled.
void TestOXI050::dockedScreenPicture()
{
    m_w.reset();
    DockedMain docked;
    auto* s = docked.open<TfrmOXI050>("창고별 적정재고 등록", "OXI050");
    QVERIFY(s);
    edit(*s, "edtSTRG_CODE_S")->setText("110");
    QTest::keyClick(s, Qt::Key_F3);
    QVERIFY(s->RecordCount > 1);
    QVERIFY(savePicture(docked.main, "oxi050.png"));
    QTest::keyClick(s, Qt::Key_F5);
    child<QPushButton>(*s, "bbtItemSelect")->click();
    QVERIFY(savePicture(docked.main, "oxi050-edit.png"));
    QTest::keyClick(s, Qt::Key_F8);
}

QTEST_MAIN(TestOXI050)
#include "tst_oxi050.moc"
