/*
 * Tests the approver screen TfrmOXI070 against the demo database by pressing its function keys and
 * reading OX070MS back through approvers(). One DemoClient serves the whole run. init gives every
 * test a fresh message recorder, a popup hook that records each popup's row count and cancels it,
 * and a shown screen. cleanup destroys them and puts warehouses 230 and 220 back to their demo
 * approvers, so each test starts from the same rows. addApprover is the insert sequence: F4, both
 * codes typed and left, then F2, which must end without any message and with the insert status.
 */
#include "RecordingMessages.h"
#include "DockedMain.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "common/PopupBtn.h"
#include "common/PopupWnd.h"
#include "Popups.h"
#include "database/Database.h"
#include "database/Query.h"
#include "master/OXI070.h"
#include "shell/O0Main.h"
#include "common/Session.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"

#include <QLineEdit>
#include <QtTest>

using namespace testsupport;

namespace {

// Approvers of a warehouse as "number:employee", in number order.
QStringList approvers(const QString& strg)
{
    // Ordering by APPR_NUM makes the list comparable as a whole, and the int cast keeps the number
    // free of decimals in the text.
    db::Query q(db::dbsDB(), "SELECT APPR_NUM, EMP_NO FROM OX070MS WHERE STRG_CODE = :S ORDER BY APPR_NUM");
    q.bind("S", strg).exec();
    QStringList out;
    while (q.next())
        out << QString::number(int(q.number("APPR_NUM"))) + ":" + q.text("EMP_NO");
    return out;
}

} // namespace

class TestOXI070 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void numbersFollowTheHighest();
    void deleteTakesEveryNumberOfTheEmployee();
    void validationsInOrder_data();
    void validationsInOrder();
    void editChangesTheEmployeeOnly();
    void warehouseLookupOffersClientWarehouses();
    void dockedScreenPicture();

private:
    // Dereferences without a check, so it is valid only between init and cleanup, and not after
    // dockedScreenPicture resets m_w.
    TfrmOXI070& w() { return *m_w; }
    void addApprover(const QString& strg, const QString& emp);

    // Created once in initTestCase; its user and address are what the save writes into U_EMP_NO
    // and U_IP.
    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOXI070> m_w;
    // Row count of every popup the screen opened since init, in opening order.
    QList<int> m_popupRows;
};

void TestOXI070::initTestCase()
{
    m_client = std::make_unique<DemoClient>("P0001", QString(), "10.1.2.4");
}

void TestOXI070::cleanupTestCase()
{
    m_client.reset();
}

void TestOXI070::init()
{
    m_messages = std::make_unique<RecordingMessages>();
    m_popupRows.clear();
    // Cancelling at once keeps a modal popup from blocking the test, and the recorded count shows
    // what the lookup offered.
    popups() = [this](TfrmPopupWnd& popup) {
        m_popupRows << popup.RowCount();
        popup.Cancel();
    };
    m_w = showActive<TfrmOXI070>();
    // Stops the test before w() could dereference a null screen.
    QVERIFY(m_w);
}

void TestOXI070::cleanup()
{
    // The screen goes before the recorder and the popup hook, so it never outlives them.
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    // Warehouse 230 has no approvers in the demo; 220's first is P2002.
    db::dbsDB().exec("DELETE FROM OX070MS WHERE STRG_CODE = '230'");
    db::dbsDB().exec("UPDATE OX070MS SET EMP_NO = 'P2002' WHERE STRG_CODE = '220' AND APPR_NUM = 1");
}

// Adds an approver through the screen, both codes resolved by leaving them.
void TestOXI070::addApprover(const QString& strg, const QString& emp)
{
    QTest::keyClick(&w(), Qt::Key_F4);
    // F4 starts a new entry and must put the focus on the warehouse code.
    QCOMPARE(QApplication::focusWidget(), edit(w(), "dbeSTRG_CODE"));
    // Leaving each field resolves the code and fills its name before the next one is typed.
    typeAndLeave(edit(w(), "dbeSTRG_CODE"), strg);
    typeAndLeave(edit(w(), "dbeEMP_NO"), emp);
    QTest::keyClick(&w(), Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(w().StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
}

void TestOXI070::numbersFollowTheHighest()
{
    TfrmOXI070& s = w();
    // The search filter is set to 230 so the list shows that warehouse after each save.
    edit(s, "edtStrg_code")->setText("230");
    addApprover("230", "P2001");
    // On an empty warehouse numbering starts at 1, and each later approver gets the highest number
    // plus one.
    QCOMPARE(approvers("230"), QStringList{"1:P2001"});
    addApprover("230", "P2002");
    QCOMPARE(approvers("230"), (QStringList{"1:P2001", "2:P2002"}));
    // The list shows the new approver with its names.
    QCOMPARE(s.RecordCount, 2);
    // After the save the list's current row is the new approver, with the warehouse and employee
    // names joined in.
    QCOMPARE(s.List()->AsInteger("APPR_NUM"), 2);
    QCOMPARE(s.List()->AsString("STRG_CODE_NM"), QString("중식당 주방"));
    QCOMPARE(s.List()->AsString("EMP_NO_NM"), QString("오현석"));
    QCOMPARE(db::scalar(db::dbsDB(), "SELECT U_EMP_NO || '/' || U_IP FROM OX070MS WHERE STRG_CODE = '230' AND APPR_NUM = 2")
                 .toString(),
             QString("P0001/10.1.2.4"));

    // After number 1 goes, the highest decides: the next one is 3.
    QVERIFY(s.List()->Locate("APPR_NUM", 1));
    // The row is gone afterwards, so the recorded question was answered yes.
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(approvers("230"), QStringList{"2:P2002"});
    addApprover("230", "P0001");
    // The freed number 1 is not reused: the highest existing number is 2, so the new one is 3.
    QCOMPARE(approvers("230"), (QStringList{"2:P2002", "3:P0001"}));
    QCOMPARE(s.List()->AsInteger("APPR_NUM"), 3);
}

void TestOXI070::deleteTakesEveryNumberOfTheEmployee()
{
    // Seeds 230 directly with P2001 at numbers 1 and 3 and P2002 at 2; F3 then queries them.
    for (const auto& [num, emp] : {std::pair{1, "P2001"}, {2, "P2002"}, {3, "P2001"}})
        db::Query(db::dbsDB(), "INSERT INTO OX070MS (STRG_CODE, APPR_NUM, EMP_NO) VALUES ('230', :N, :E)")
            .bind("N", num)
            .bind("E", emp)
            .exec();
    TfrmOXI070& s = w();
    edit(s, "edtStrg_code")->setText("230");
    QTest::keyClick(&s, Qt::Key_F3);
    QCOMPARE(s.RecordCount, 3);
    QVERIFY(s.List()->Locate("APPR_NUM", 3));
    // Deleting number 3 also removes number 1, which has the same employee, and leaves only
    // 2:P2002.
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(approvers("230"), QStringList{"2:P2002"});
    // The list shows what is left, not just one row less.
    QCOMPARE(s.RecordCount, 1);
    QCOMPARE(s.List()->AsString("EMP_NO"), QString("P2002"));
    QCOMPARE(s.StatusMsg(), QString("삭제가 완료 되었습니다"));
}

void TestOXI070::validationsInOrder_data()
{
    // Each row gives the two inputs, the one info message expected and the name of the widget that
    // must get the focus. The warehouse is checked first: with no warehouse the employee is never
    // judged. An existing code of another class fails like an unknown one.
    QTest::addColumn<QString>("strg");
    QTest::addColumn<QString>("emp");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    const QString noStrg = "창고코드는 반드시 입력하세요";
    const QString badStrg = "창고코드를 정확히 입력하세요";
    QTest::newRow("nothing") << "" << "" << noStrg << "dbeSTRG_CODE";
    QTest::newRow("no warehouse") << "" << "P2001" << noStrg << "dbeSTRG_CODE";
    QTest::newRow("no employee") << "230" << "" << "사원번호는 반드시 입력하세요" << "dbeEMP_NO";
    QTest::newRow("unknown warehouse") << "9Z9" << "P2001" << badStrg << "dbeSTRG_CODE";
    QTest::newRow("warehouse of another class") << "600" << "P2001" << badStrg << "dbeSTRG_CODE";
    QTest::newRow("unknown employee") << "230" << "Q999" << "사원번호를 정확히 입력하세요" << "dbeEMP_NO";
}

void TestOXI070::validationsInOrder()
{
    QFETCH(QString, strg);
    QFETCH(QString, emp);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    TfrmOXI070& s = w();
    QTest::keyClick(&s, Qt::Key_F4);
    // setText leaves no field, so nothing is resolved before F2 and the save's own validation has
    // to catch each case.
    edit(s, "dbeSTRG_CODE")->setText(strg);
    edit(s, "dbeEMP_NO")->setText(emp);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList{message});
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // A refused save stays in insert mode with the typed employee kept, shows no completion status
    // and writes nothing.
    QCOMPARE(s.EditState, int(TfrmZOI010::esInsert));
    QCOMPARE(edit(s, "dbeEMP_NO")->text(), emp);
    QVERIFY(!s.StatusMsg().contains("완료"));
    QCOMPARE(approvers("230"), QStringList());
}

void TestOXI070::editChangesTheEmployeeOnly()
{
    TfrmOXI070& s = w();
    edit(s, "edtStrg_code")->setText("220");
    QTest::keyClick(&s, Qt::Key_F3);
    // Demo state of 220 before the edit.
    QCOMPARE(approvers("220"), (QStringList{"1:P2002", "2:P2001"}));
    QTest::keyClick(&s, Qt::Key_F5);
    // F5 edits the current row with the warehouse locked: its field is read-only and its lookup
    // button disabled, so only the employee can change.
    QVERIFY(edit(s, "dbeSTRG_CODE")->isReadOnly());
    QVERIFY(!child<TPopupBtn>(s, "pbtnSTRG_CODE")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), edit(s, "dbeSTRG_CODE"));
    typeAndLeave(edit(s, "dbeEMP_NO"), "P4002");
    // Leaving the employee field fills in that employee's name.
    QCOMPARE(edit(s, "dbeEMP_NO_NM")->text(), QString("조은비"));
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(s.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    QCOMPARE(approvers("220"), (QStringList{"1:P4002", "2:P2001"}));
    QVERIFY(!edit(s, "dbeSTRG_CODE")->isReadOnly());
    // isEnabledTo measures against panInput, so it checks the button's own state whether or not
    // the panel is enabled.
    QVERIFY(child<TPopupBtn>(s, "pbtnSTRG_CODE")->isEnabledTo(s.panInput));
    QCOMPARE(s.List()->AsString("EMP_NO_NM"), QString("조은비"));

    // Cancel puts back what was shown and frees the warehouse field.
    QTest::keyClick(&s, Qt::Key_F5);
    // A second edit is typed and then cancelled with F8: the fields return to the saved employee
    // and the table keeps it.
    typeAndLeave(edit(s, "dbeEMP_NO"), "P3001");
    QTest::keyClick(&s, Qt::Key_F8);
    QCOMPARE(s.StatusMsg(), QString("작업이 취소 되었습니다."));
    QCOMPARE(edit(s, "dbeEMP_NO")->text(), QString("P4002"));
    QCOMPARE(edit(s, "dbeEMP_NO_NM")->text(), QString("조은비"));
    QVERIFY(!edit(s, "dbeSTRG_CODE")->isReadOnly());
    QCOMPARE(approvers("220"), (QStringList{"1:P4002", "2:P2001"}));
}

// Warehouses of classes this client does not work with are not offered.
void TestOXI070::warehouseLookupOffersClientWarehouses()
{
    TfrmOXI070& s = w();
    QTest::keyClick(&s, Qt::Key_F4);
    // Each prefix opens a lookup popup with no rows, because no warehouse this client may use
    // matches it.
    for (const char* prefix : {"6", "9"})
        typeAndLeave(edit(s, "dbeSTRG_CODE"), prefix);
    QCOMPARE(m_popupRows, (QList<int>{0, 0}));
    // No third popup is recorded: the only match, 450, is filled in directly with its name.
    typeAndLeave(edit(s, "dbeSTRG_CODE"), "45");
    QCOMPARE(edit(s, "dbeSTRG_CODE")->text(), QString("450"));
    QCOMPARE(edit(s, "dbeSTRG_CODE_NM")->text(), QString("룸서비스"));
    QCOMPARE(m_popupRows.size(), 2);
}

// Opens the screen from the program table in the main window, lists one
// warehouse's approvers and, when PURCHASING_SCREENSHOTS names a folder,
// saves pictures of the list and of an edit there.
void TestOXI070::dockedScreenPicture()
{
    // Only the docked screen should be open, and cleanup's reset of the now empty pointer does
    // nothing.
    m_w.reset();
    DockedMain docked;
    // The screen is opened by its menu caption and program code, and s is owned by the docked
    // window.
    auto* s = docked.open<TfrmOXI070>("승인권자 등록", "OXI070");
    QVERIFY(s);
    edit(*s, "edtStrg_code")->setText("2");
    QTest::keyClick(s, Qt::Key_F3);
    QVERIFY(s->RecordCount > 0);
    QVERIFY(savePicture(docked.main, "oxi070.png"));
    QTest::keyClick(s, Qt::Key_F5);
    QVERIFY(s->panInput->isEnabled());
    QVERIFY(savePicture(docked.main, "oxi070-edit.png"));
    // Cancels the edit so nothing is saved before docked closes.
    QTest::keyClick(s, Qt::Key_F8);
}

QTEST_MAIN(TestOXI070)
#include "tst_oxi070.moc"
