/*
 * Drives the OXI040 screen, which keeps one OX040MS row per warehouse and item naming an account,
 * through Qt Test with the function keys a user would press: F3 lists, F4 starts an insert, F5 an
 * edit, F2 saves, F8 leaves an unsaved edit and F9 deletes. One DemoClient lasts the whole run and
 * supplies the employee number and address the screen writes into the audit columns. Each test
 * function gets a fresh window and message recorder, and any lookup popup is cancelled. The two
 * helpers read OX040MS and OX010MS directly, so each assertion compares what the screen shows with
 * what was stored. cleanup() puts back the two warehouses the tests write to.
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
#include "master/OXI040.h"
#include "shell/O0Main.h"
#include "toolkit/ClientDataSet.h"

#include <QLineEdit>
#include <QtTest>

using namespace testsupport;

namespace {

// Every row of a warehouse as "item:account:employee", by item.
QStringList accounts(const QString& strg)
{
    // Ordered by item so the result compares equal to a literal list; a warehouse with no rows
    // gives an empty list, which the delete and validation tests rely on.
    db::Query q(db::dbsDB(), "SELECT ITEM_CODE, ACCT_CODE, U_EMP_NO FROM OX040MS WHERE STRG_CODE = :S ORDER BY ITEM_CODE");
    q.bind("S", strg).exec();
    QStringList out;
    while (q.next())
        out << q.text("ITEM_CODE") + ":" + q.text("ACCT_CODE") + ":" + q.text("U_EMP_NO");
    return out;
}

QString itemName(const QString& code)
{
    // Reads the name from the item master instead of writing it into the test, so the name-field
    // assertions hold whatever the demo data calls the item.
    return scalar("SELECT ITEM_NAME FROM OX010MS WHERE ITEM_CODE = :C", {{"C", code}}).toString();
}

} // namespace

class TestOXI040 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void addListDeleteAndRefuseTheSameKey();
    void validationsInOrder_data();
    void validationsInOrder();
    void editChangesTheAccountOnly();
    void lookups();
    void dockedScreenPicture();

private:
    TfrmOXI040& w() { return *m_w; }

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOXI040> m_w;
};

void TestOXI040::initTestCase()
{
    m_client = std::make_unique<DemoClient>("P0001", QString(), "10.1.2.4");
}

void TestOXI040::cleanupTestCase()
{
    m_client.reset();
}

void TestOXI040::init()
{
    m_messages = std::make_unique<RecordingMessages>();
    // Any lookup window that opens is cancelled at once, so no test waits on a modal popup.
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    // A new window for each test function, so edit state never carries from one test into the
    // next.
    m_w = showActive<TfrmOXI040>();
    QVERIFY(m_w);
}

void TestOXI040::cleanup()
{
    // The window goes first, before the recorder and popup handler are dropped, and the database
    // is reset last.
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    // Warehouse 230 has no other accounts in the demo; 260 books to welfare.
    db::dbsDB().exec("DELETE FROM OX040MS WHERE STRG_CODE = '230'");
    db::dbsDB().exec("UPDATE OX040MS SET ACCT_CODE = '5150101' WHERE STRG_CODE = '260'");
}

void TestOXI040::addListDeleteAndRefuseTheSameKey()
{
    TfrmOXI040& s = w();
    // This is the search filter, not the input field; 230 starts with no rows, so F3 must list
    // nothing.
    edit(s, "edtStrg_code")->setText("230");
    QTest::keyClick(&s, Qt::Key_F3);
    QCOMPARE(s.RecordCount, 0);

    QTest::keyClick(&s, Qt::Key_F4);
    // F4 puts focus on the warehouse code, the first field of the key.
    QCOMPARE(QApplication::focusWidget(), edit(s, "dbeSTRG_CODE"));
    // typeAndLeave moves focus away after typing, which fills the name beside each code, as the
    // item name check below shows.
    typeAndLeave(edit(s, "dbeSTRG_CODE"), "230");
    typeAndLeave(edit(s, "dbeITEM_CODE"), "LL101001");
    typeAndLeave(edit(s, "dbeACCT_CODE"), "5150101");
    QCOMPARE(edit(s, "dbeITEM_CODE_NM")->text(), itemName("LL101001"));
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(s.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    // The stored row carries the session's employee number in U_EMP_NO and its address in U_IP,
    // both taken from the DemoClient.
    QCOMPARE(accounts("230"), QStringList{"LL101001:5150101:P0001"});
    QCOMPARE(scalar("SELECT U_IP FROM OX040MS WHERE STRG_CODE = '230'").toString(), QString("10.1.2.4"));
    QCOMPARE(s.RecordCount, 1);
    // After the save the current list row holds the names for warehouse, item and account, not
    // only their codes.
    QCOMPARE(s.List()->AsString("STRG_CODE_NM"), QString("중식당 주방"));
    QCOMPARE(s.List()->AsString("ITEM_CODE_NM"), itemName("LL101001"));
    QCOMPARE(s.List()->AsString("ACCT_CODE_NM"), QString("복리후생비(직원식당)"));

    // The same warehouse and item again: refused, nothing written, the
    // typed values kept.
    QTest::keyClick(&s, Qt::Key_F4);
    typeAndLeave(edit(s, "dbeSTRG_CODE"), "230");
    typeAndLeave(edit(s, "dbeITEM_CODE"), "LL101001");
    typeAndLeave(edit(s, "dbeACCT_CODE"), "5160101");
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList{"이미 등록된 자료 입니다. 확인 하시고 등록 하십시오."});
    // The screen stays in insert mode after the refusal, so the user can correct the key instead
    // of retyping every field.
    QCOMPARE(s.EditState, int(TfrmZOI010::esInsert));
    QCOMPARE(edit(s, "dbeACCT_CODE")->text(), QString("5160101"));
    QCOMPARE(accounts("230"), QStringList{"LL101001:5150101:P0001"});
    // F8 drops the refused insert so that F9 acts on the saved row still current in the list.
    QTest::keyClick(&s, Qt::Key_F8);

    QTest::keyClick(&s, Qt::Key_F9);
    // No answer is set, yet the row is gone afterwards, so the recorder's reply to the question
    // lets the delete go ahead.
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(accounts("230"), QStringList());
    QCOMPARE(s.RecordCount, 0);
}

void TestOXI040::validationsInOrder_data()
{
    // Each row leaves out different fields; the expected message and focus show the checks run
    // warehouse, item, account and stop at the first that fails, so "nothing" reports only the
    // warehouse.
    QTest::addColumn<QString>("strg");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("acct");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    const QString noStrg = "창고코드는 반드시 입력하세요";
    QTest::newRow("nothing") << "" << "" << "" << noStrg << "dbeSTRG_CODE";
    QTest::newRow("no warehouse") << "" << "LL101001" << "5150101" << noStrg << "dbeSTRG_CODE";
    QTest::newRow("no item") << "230" << "" << "5150101" << "품목코드는 반드시 입력하세요" << "dbeITEM_CODE";
    QTest::newRow("no account") << "230" << "LL101001" << "" << "계정과목은 반드시 입력하세요" << "dbeACCT_CODE";
}

void TestOXI040::validationsInOrder()
{
    QFETCH(QString, strg);
    QFETCH(QString, item);
    QFETCH(QString, acct);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    TfrmOXI040& s = w();
    QTest::keyClick(&s, Qt::Key_F4);
    // setText does not leave the field, so no lookup runs and only the checks made on save decide.
    edit(s, "dbeSTRG_CODE")->setText(strg);
    edit(s, "dbeITEM_CODE")->setText(item);
    edit(s, "dbeACCT_CODE")->setText(acct);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList{message});
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(s.EditState, int(TfrmZOI010::esInsert));
    QCOMPARE(edit(s, "dbeITEM_CODE")->text(), item);
    // Every row would have saved into 230 had it passed, so an empty list shows nothing was
    // written.
    QCOMPARE(accounts("230"), QStringList());
}

// Warehouse and item are fixed while editing: whatever their fields say,
// only the account (and the audit columns) of the edited row change.
void TestOXI040::editChangesTheAccountOnly()
{
    TfrmOXI040& s = w();
    const QStringList before = accounts("260");
    // At least two rows are needed so that a change to the first row can be told apart from a
    // change to all of them.
    QVERIFY(before.size() >= 2);
    // The item code of the first row, the part before the first colon of "item:account:employee".
    const QString first = before.first().section(':', 0, 0);
    edit(s, "edtStrg_code")->setText("260");
    QTest::keyClick(&s, Qt::Key_F3);
    QCOMPARE(s.RecordCount, before.size());
    QVERIFY(s.List()->Locate("ITEM_CODE", first));

    QTest::keyClick(&s, Qt::Key_F5);
    QCOMPARE(QApplication::focusWidget(), edit(s, "dbeSTRG_CODE"));
    for (const char* name : {"dbeSTRG_CODE", "dbeITEM_CODE"})
        QVERIFY(edit(s, name)->isReadOnly());
    for (const char* name : {"pbtnSTRG_CODE", "pbtnITEM_CODE"})
        QVERIFY(!child<TPopupBtn>(s, name)->isEnabled());
    // setText writes even into a read-only field, so this puts a different item on screen; the
    // save must still keep the row's own item.
    edit(s, "dbeITEM_CODE")->setText("LL101002");
    typeAndLeave(edit(s, "dbeACCT_CODE"), "5160101");
    QCOMPARE(edit(s, "dbeACCT_CODE_NM")->text(), QString("접대비"));
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(s.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));

    QStringList expected = before;
    // Only the first line changes, its account to 5160101 and employee to P0001; every other line
    // stays exactly as read before.
    expected[0] = first + ":5160101:P0001";
    QCOMPARE(accounts("260"), expected);
    QCOMPARE(s.List()->AsString("ITEM_CODE"), first);
    QCOMPARE(s.List()->AsString("ACCT_CODE_NM"), QString("접대비"));
    for (const char* name : {"dbeSTRG_CODE", "dbeITEM_CODE"})
        QVERIFY(!edit(s, name)->isReadOnly());
    // isEnabledTo ignores whether panInput itself is enabled, so this checks only that the button
    // was switched back on after the save.
    QVERIFY(child<TPopupBtn>(s, "pbtnITEM_CODE")->isEnabledTo(s.panInput));
}

void TestOXI040::lookups()
{
    TfrmOXI040& s = w();
    // Each lookup button's column titles, checked as they appear in the popup grid.
    const auto titles = [&](const char* button) { return child<TPopupBtn>(s, button)->ColumnTitles(); };
    QCOMPARE(titles("pbtnSTRG_CODE"), (QStringList{"창고코드", "창 고 명"}));
    QCOMPARE(titles("pbtnITEM_CODE"), (QStringList{"품목코드", "품 목 명", "인 덱 스"}));
    QCOMPARE(titles("pbtnACCT_CODE"), (QStringList{"계정코드", "계정과목"}));

    // A code typed in part is completed by the link search when one row fits.
    QTest::keyClick(&s, Qt::Key_F4);
    // 517 is only the start of a code; leaving the field searches, and with one account matching
    // it is replaced by the full code and its name is filled in.
    typeAndLeave(edit(s, "dbeACCT_CODE"), "517");
    QCOMPARE(edit(s, "dbeACCT_CODE")->text(), QString("5170101"));
    QCOMPARE(edit(s, "dbeACCT_CODE_NM")->text(), QString("세탁비"));
}

// Opens the screen from the program table in the main window, lists one
// warehouse and, when PURCHASING_SCREENSHOTS names a folder, saves pictures
// of the list and of an edit there.
void TestOXI040::dockedScreenPicture()
{
    // The standalone window is dropped first, so only the docked copy is open.
    m_w.reset();
    DockedMain docked;
    auto* s = docked.open<TfrmOXI040>("품목 타계정 등록", "OXI040");
    QVERIFY(s);
    edit(*s, "edtStrg_code")->setText("2");
    QTest::keyClick(s, Qt::Key_F3);
    QVERIFY(s->RecordCount > 0);
    QVERIFY(savePicture(docked.main, "oxi040.png"));
    QTest::keyClick(s, Qt::Key_F5);
    QVERIFY(s->panInput->isEnabled());
    QVERIFY(savePicture(docked.main, "oxi040-edit.png"));
    // F8 leaves the edit before DockedMain goes out of scope with the screen still open.
    QTest::keyClick(s, Qt::Key_F8);
}

QTEST_MAIN(TestOXI040)
#include "tst_oxi040.moc"
