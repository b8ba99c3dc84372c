/*
 * Tests the OXI060 screen, which maintains the warehouse table OX060MS as a tree (trvGubun) built
 * from OX060MS_VIEW, beside a searchable list and an input panel, driven with the same function
 * keys as the other screen tests. Test warehouses get codes beginning with X; after every test
 * kCleanup removes them from each table a test writes to and resets USE_YN of 110, so each test
 * starts from the same demo data. init() counts every lookup popup in m_popups and cancels it, and
 * tests that must pick a row install their own handler through popups(). Data-driven tests cover
 * the save checks, parent cycles, refused deletes and search prefixes.
 */
#include "RecordingMessages.h"
#include "DockedMain.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "common/PopupBtn.h"
#include "common/PopupWnd.h"
#include "Popups.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/Query.h"
#include "master/OXI060.h"
#include "shell/O0Main.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace testsupport;

namespace {

// Test warehouses have codes beginning with "X"; the demo's stay as loaded.
const char* const kCleanup[] = {
    "DELETE FROM OX060MS WHERE STRG_CODE LIKE 'X%'", "DELETE FROM OX070MS WHERE STRG_CODE LIKE 'X%'",
    "DELETE FROM OX050MS WHERE STRG_CODE LIKE 'X%'", "DELETE FROM OZ010MS WHERE STRG_CODE LIKE 'X%'",
    "DELETE FROM OZ020MS WHERE STRG_CODE LIKE 'X%'", "DELETE FROM OA010MS WHERE STRG_CODE LIKE 'X%'",
    "DELETE FROM OD020MS WHERE TO_STRG_CODE LIKE 'X%'", "UPDATE OX060MS SET USE_YN = 'Y' WHERE STRG_CODE = '110'",
};

// Runs SQL with no result check; used for setup rows and for the cleanup statements.
void exec(const QString& sql)
{
    db::dbsDB().exec(sql);
}

// Inserts straight into the table, bypassing the screen's checks, with class 01 and in use; a
// parent need not exist, which is how X13 is placed under the missing X14. An empty name becomes
// one built from the code.
void addWarehouse(const QString& code, const QString& parent, const QString& name = QString())
{
    db::Query(db::dbsDB(), "INSERT INTO OX060MS (STRG_CODE, STRG_NAME, PARENT_CODE, BUSI_GUBUN, USE_YN) "
                           "VALUES (:C, :N, :P, '01', 'Y')")
        .bind("C", code)
        .bind("N", name.isEmpty() ? QStringLiteral("시험 창고 ") + code : name)
        .bind("P", parent)
        .exec();
}

// The tree widget found by its object name on the given screen.
QTreeWidget* tree(const QWidget& screen)
{
    return child<QTreeWidget>(screen, "trvGubun");
}

// One field from every row of the dataset, in dataset order, so a whole list can be compared in
// one QCOMPARE.
QStringList column(TClientDataSet& cds, const QString& field)
{
    QStringList out;
    for (int r = 0; r < cds.RecordCount(); ++r)
        out << cds.ValueAt(r, field).toString();
    return out;
}

} // namespace

class TestOXI060 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void validationsInOrder_data();
    void validationsInOrder();
    void addUnderChosenNodeAndEdit();
    void nameFieldsResolveTheirCodes();
    void parentCannotCloseACycle_data();
    void parentCannotCloseACycle();
    void refusedDeletes_data();
    void refusedDeletes();
    void treeFollowsTheView();
    void searchByPrefixes_data();
    void searchByPrefixes();
    void dockedScreenPicture();

private:
    TfrmOXI060& w() { return *m_w; }

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOXI060> m_w;
    int m_popups = 0;
};

void TestOXI060::initTestCase()
{
    m_client = std::make_unique<DemoClient>("P1001", "이정훈", "10.1.2.3");
}

void TestOXI060::cleanupTestCase()
{
    m_client.reset();
}

void TestOXI060::init()
{
    m_messages = std::make_unique<RecordingMessages>();
    // A lookup window that opens is counted and cancelled.
    m_popups = 0;
    popups() = [this](TfrmPopupWnd& popup) {
        ++m_popups;
        popup.Cancel();
    };
    m_w = showActive<TfrmOXI060>();
    QVERIFY(m_w);
}

void TestOXI060::cleanup()
{
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    // Each statement runs after every test function, so X warehouses and their references never
    // reach the next test.
    for (const char* sql : kCleanup)
        exec(sql);
}

void TestOXI060::validationsInOrder_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("busi");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // Rows follow the order of the checks: code length, then class, then parent. "code before
    // class" has both wrong and gets the length message, showing the code is checked first; " X1"
    // is three characters but the blank does not count.
    const QString length = "창고코드[길이:3]를 정확히 입력하세요";
    const QString busi = "창고구분을 정확히 입력하세요";
    QTest::newRow("two characters") << "X1" << "01" << "" << length << "dbeSTRG_CODE";
    QTest::newRow("blanks do not count") << " X1" << "01" << "" << length << "dbeSTRG_CODE";
    QTest::newRow("code before class") << "X" << "" << "" << length << "dbeSTRG_CODE";
    QTest::newRow("no class") << "X01" << "" << "" << busi << "dbeBUSI_GUBUN";
    QTest::newRow("class outside the group") << "X01" << "7Z" << "" << busi << "dbeBUSI_GUBUN";
    // A warehouse named as its own parent is refused with the cycle message, not the
    // unknown-parent one.
    QTest::newRow("own parent") << "X01" << "01" << "X01" << "상위코드에 자기 자신이나 하위 창고는 지정할 수 없습니다"
                                << "dbePARENT_CODE";
    // X99 exists nowhere, so this fails the existence check rather than the cycle check.
    QTest::newRow("unknown parent") << "X01" << "01" << "X99" << "상위코드를 정확히 입력하세요" << "dbePARENT_CODE";
}

void TestOXI060::validationsInOrder()
{
    QFETCH(QString, code);
    QFETCH(QString, busi);
    QFETCH(QString, parent);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    QTest::keyClick(&w(), Qt::Key_F4);
    edit(w(), "dbeSTRG_CODE")->setText(code);
    edit(w(), "dbeSTRG_NAME")->setText("검증 창고");
    edit(w(), "dbeBUSI_GUBUN")->setText(busi);
    edit(w(), "dbePARENT_CODE")->setText(parent);
    QTest::keyClick(&w(), Qt::Key_F2);

    QCOMPARE(m_messages->infos, QStringList{message});
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // After any refusal the screen stays in insert with every typed value, shows no completion
    // status, and no X warehouse reaches the table.
    QCOMPARE(w().EditState, int(TfrmZOI010::esInsert));
    QCOMPARE(edit(w(), "dbeSTRG_CODE")->text(), code);
    QCOMPARE(edit(w(), "dbeSTRG_NAME")->text(), QString("검증 창고"));
    QCOMPARE(edit(w(), "dbePARENT_CODE")->text(), parent);
    QVERIFY(!w().StatusMsg().contains("완료"));
    QCOMPARE(scalar("SELECT COUNT(*) FROM OX060MS WHERE STRG_CODE LIKE 'X%'").toInt(), 0);
}

void TestOXI060::addUnderChosenNodeAndEdit()
{
    TfrmOXI060& s = w();
    // Choosing node 100 lists it and all below it, six warehouses, before the insert starts.
    tree(s)->setCurrentItem(treeNode(tree(s), "100"));
    QCOMPARE(column(*s.List(), "STRG_CODE"), (QStringList{"100", "110", "111", "112", "120", "130"}));
    QCOMPARE(s.panRecordCnt->text(), QString("RecordCount : 6"));

    QTest::keyClick(&s, Qt::Key_F4);
    // F4 takes the chosen node as the parent and starts on the class field, skipping the code.
    QCOMPARE(edit(s, "dbePARENT_CODE")->text(), QString("100"));
    QCOMPARE(QApplication::focusWidget(), edit(s, "dbeBUSI_GUBUN"));
    typeAndLeave(edit(s, "dbeBUSI_GUBUN"), "01");
    QCOMPARE(edit(s, "dbeBUSI_GUBUN_NM")->text(), QString("자재창고"));
    typeAndLeave(edit(s, "dbeSTRG_CODE"), "X40");
    typeAndLeave(edit(s, "dbeSTRG_NAME"), "와인 셀러");
    // The department is typed by part of its name; leaving the field fills code 1200 and completes
    // the name.
    typeAndLeave(edit(s, "dbeDEPT_CODE_NM"), "자재");
    QCOMPARE(edit(s, "dbeDEPT_CODE")->text(), QString("1200"));
    QCOMPARE(edit(s, "dbeDEPT_CODE_NM")->text(), QString("자재팀"));
    // A ticked box is saved as USE_YN = N, as the row read back shows: the box is the inverse of
    // the column.
    child<QCheckBox>(s, "chkUSE_YN")->setChecked(true);
    QTest::keyClick(&s, Qt::Key_F2);

    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(s.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    db::Query q(db::dbsDB(), "SELECT * FROM OX060MS WHERE STRG_CODE = 'X40'");
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.text("STRG_NAME"), QString("와인 셀러"));
    QCOMPARE(q.text("PARENT_CODE"), QString("100"));
    QCOMPARE(q.text("DEPT_CODE"), QString("1200"));
    QCOMPARE(q.text("BUSI_GUBUN"), QString("01"));
    // No site was chosen, so UPJANG_CODE stays empty.
    QCOMPARE(q.text("UPJANG_CODE"), QString());
    QCOMPARE(q.text("USE_YN"), QString("N"));
    QCOMPARE(q.text("U_EMP_NO"), QString("P1001"));
    QCOMPARE(q.text("U_IP"), QString("10.1.2.3"));
    // U_DATE read as text has 19 characters, a date with the time to the second.
    QCOMPARE(q.text("U_DATE").size(), 19);
    // The list shows the new warehouse with its place; the tree has it
    // under the chosen node, which stays chosen.
    QCOMPARE(s.RecordCount, 7);
    QCOMPARE(s.List()->AsString("STRG_CODE"), QString("X40"));
    // The path joins the parent's name and the warehouse's own name with " > ".
    QCOMPARE(s.List()->AsString("STRG_PATH"), QString("본관 중앙창고 > 와인 셀러"));
    QTreeWidgetItem* added = treeNode(tree(s), "X40");
    QVERIFY(added);
    QCOMPARE(added->text(0), QString("X40 : 와인 셀러"));
    QCOMPARE(added->parent(), treeNode(tree(s), "100"));
    // The chosen node stays 100 instead of moving to the new X40.
    QCOMPARE(s.SelectedTreeCode(), QString("100"));
    QVERIFY(child<QCheckBox>(s, "chkUSE_YN")->isChecked());

    // Edit: the code stays, everything else may change.
    QTest::keyClick(&s, Qt::Key_F5);
    QVERIFY(edit(s, "dbeSTRG_CODE")->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), edit(s, "dbeBUSI_GUBUN"));
    edit(s, "dbeSTRG_NAME")->setText("와인 저장고");
    // Clearing the box saves USE_YN = Y, the reverse of the insert above.
    child<QCheckBox>(s, "chkUSE_YN")->setChecked(false);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(s.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    QVERIFY(!edit(s, "dbeSTRG_CODE")->isReadOnly());
    // Name and use flag changed, parent unchanged at 100.
    QCOMPARE(scalar("SELECT STRG_NAME || '/' || USE_YN || '/' || PARENT_CODE FROM OX060MS WHERE STRG_CODE = 'X40'").toString(),
             QString("와인 저장고/Y/100"));
    QCOMPARE(treeNode(tree(s), "X40")->text(0), QString("X40 : 와인 저장고"));

    // Moving in the list shows "사용중지" from USE_YN.
    QVERIFY(s.List()->Locate("STRG_CODE", "100"));
    // 100 is in use, so the box is clear; after 110 is set to N in the table and searched again,
    // 110 shows ticked.
    QVERIFY(!child<QCheckBox>(s, "chkUSE_YN")->isChecked());
    exec("UPDATE OX060MS SET USE_YN = 'N' WHERE STRG_CODE = '110'");
    QTest::keyClick(&s, Qt::Key_F3);
    QVERIFY(s.List()->Locate("STRG_CODE", "110"));
    QVERIFY(child<QCheckBox>(s, "chkUSE_YN")->isChecked());
}

// Department and site are chosen by name; the code beside the name follows.
void TestOXI060::nameFieldsResolveTheirCodes()
{
    TfrmOXI060& s = w();
    QTest::keyClick(&s, Qt::Key_F4);
    // One department matches the typed prefix, so code and full name are filled with no popup
    // opened.
    typeAndLeave(edit(s, "dbeDEPT_CODE_NM"), "조리");
    QCOMPARE(edit(s, "dbeDEPT_CODE")->text(), QString("2000"));
    QCOMPARE(edit(s, "dbeDEPT_CODE_NM")->text(), QString("조리팀"));
    QCOMPARE(m_popups, 0);

    // Entering the name starts a new choice; a name picked with the button
    // keeps its code when the field is left.
    edit(s, "dbeDEPT_CODE_NM")->setFocus();
    QCOMPARE(edit(s, "dbeDEPT_CODE")->text(), QString());
    // This handler selects the row whose second column holds the wanted name and picks it, which
    // writes the code 4100 into the field.
    popups() = [this](TfrmPopupWnd& popup) {
        ++m_popups;
        for (int r = 0; r < popup.RowCount(); ++r)
            if (popup.Value(r, 1).toString() == "시설팀 전기파트")
                popup.SetCurrentRow(r);
        popup.Pick();
    };
    child<TPopupBtn>(s, "pbtnDEPT_CODE")->click();
    QCOMPARE(m_popups, 1);
    QCOMPARE(edit(s, "dbeDEPT_CODE")->text(), QString("4100"));
    // Return in the name field does not search again: the picked code stays and no popup opens, as
    // m_popups still at 1 shows.
    QTest::keyClick(edit(s, "dbeDEPT_CODE_NM"), Qt::Key_Return);
    QCOMPARE(edit(s, "dbeDEPT_CODE")->text(), QString("4100"));
    QCOMPARE(edit(s, "dbeDEPT_CODE_NM")->text(), QString("시설팀 전기파트"));
    QCOMPARE(m_popups, 1);

    // Departments of other types are not offered: nothing matches, the
    // empty list is shown and the code stays empty.
    popups() = [this](TfrmPopupWnd& popup) {
        ++m_popups;
        QCOMPARE(popup.RowCount(), 0);
        popup.Cancel();
    };
    typeAndLeave(edit(s, "dbeDEPT_CODE_NM"), "경영");
    // The empty popup was shown once more, two in all.
    QCOMPARE(m_popups, 2);
    QCOMPARE(edit(s, "dbeDEPT_CODE")->text(), QString());

    // The site works the same, and F1 opens each name field's lookup.
    typeAndLeave(edit(s, "dbeUPJANG_CODE_NM"), "연회");
    QCOMPARE(edit(s, "dbeUPJANG_CODE")->text(), QString("2060"));
    QCOMPARE(edit(s, "dbeUPJANG_CODE_NM")->text(), QString("연회장 그랜드볼룸"));
    popups() = [this](TfrmPopupWnd& popup) {
        ++m_popups;
        QVERIFY(popup.RowCount() > 0);
        // Column 1 visible and column 2 hidden.
        QVERIFY(popup.IsColumnVisible(1) && !popup.IsColumnVisible(2)); // site code and name only
        popup.Cancel();
    };
    edit(s, "dbeUPJANG_CODE_NM")->setFocus();
    QTest::keyClick(edit(s, "dbeUPJANG_CODE_NM"), Qt::Key_F1);
    edit(s, "dbeDEPT_CODE_NM")->setFocus();
    QTest::keyClick(edit(s, "dbeDEPT_CODE_NM"), Qt::Key_F1);
    // F1 in each name field opens its lookup, two more popups, four in all.
    QCOMPARE(m_popups, 4);
}

void TestOXI060::parentCannotCloseACycle_data()
{
    QTest::addColumn<QString>("edit");   // the warehouse edited; empty: a new one
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<bool>("refused");

    QTest::newRow("own parent") << "X10" << "X10" << "X10" << true;
    // X12 is the child of X11, itself the child of X10, so X12 as parent of X10 would close a
    // loop.
    QTest::newRow("child of its grandchild") << "X10" << "X10" << "X12" << true;
    // X13 waits under a parent X14 that does not exist yet: X14 cannot be
    // made its child.
    QTest::newRow("new under its own orphan") << "" << "X14" << "X13" << true;
    // 100 is not below X12, so this move is allowed.
    QTest::newRow("moved to another branch") << "X12" << "X12" << "100" << false;
    // An empty parent moves X11 to the top, and its child X12 moves with it.
    QTest::newRow("moved to the top") << "X11" << "X11" << "" << false;
}

void TestOXI060::parentCannotCloseACycle()
{
    QFETCH(QString, edit);
    QFETCH(QString, code);
    QFETCH(QString, parent);
    QFETCH(bool, refused);

    // X10 > X11 > X12 form one chain; X13 hangs under X14, which has no row.
    addWarehouse("X10", "");
    addWarehouse("X11", "X10");
    addWarehouse("X12", "X11");
    addWarehouse("X13", "X14");
    TfrmOXI060& s = w();
    // testsupport:: is needed because the fetched QString named edit hides the helper inside this
    // function.
    testsupport::edit(s, "edtStrg_code")->setText("X");
    QTest::keyClick(&s, Qt::Key_F3);
    // The filter X lists exactly the four warehouses set up above.
    QCOMPARE(s.RecordCount, 4);
    if (edit.isEmpty()) {
        QTest::keyClick(&s, Qt::Key_F4);
        testsupport::edit(s, "dbeSTRG_CODE")->setText(code);
        testsupport::edit(s, "dbeBUSI_GUBUN")->setText("01");
    } else {
        QVERIFY(s.List()->Locate("STRG_CODE", edit));
        QTest::keyClick(&s, Qt::Key_F5);
    }
    // COALESCE reads a null parent as "-", the value the moved-to-the-top case expects afterwards.
    const QString parentSql = "SELECT COALESCE(PARENT_CODE, '-') FROM OX060MS WHERE STRG_CODE = :C";
    const QString before = db::scalar(db::dbsDB(), parentSql, {{"C", code}}).toString();
    testsupport::edit(s, "dbePARENT_CODE")->setText(parent);
    QTest::keyClick(&s, Qt::Key_F2);

    const QString after = db::scalar(db::dbsDB(), parentSql, {{"C", code}}).toString();
    // A refusal keeps focus on the parent field, the screen editing and the stored parent
    // unchanged.
    if (refused) {
        QCOMPARE(m_messages->infos, QStringList{"상위코드에 자기 자신이나 하위 창고는 지정할 수 없습니다"});
        QCOMPARE(QApplication::focusWidget(), testsupport::edit(s, "dbePARENT_CODE"));
        QVERIFY(s.Editing());
        QCOMPARE(after, before);
    } else {
        QCOMPARE(m_messages->infos, QStringList());
        QVERIFY(!s.Editing());
        QCOMPARE(after, parent.isEmpty() ? QString("-") : parent);
        // Every warehouse is still in the tree.
        QCOMPARE(scalar("SELECT COUNT(*) FROM OX060MS_VIEW").toInt(), scalar("SELECT COUNT(*) FROM OX060MS").toInt());
    }
}

void TestOXI060::refusedDeletes_data()
{
    QTest::addColumn<QString>("uses");     // what refers to warehouse X50
    QTest::addColumn<QString>("message");  // empty: the delete is asked for
    QTest::addColumn<bool>("answer");

    // Purchase requests and transfers both get this one message.
    const QString documents = "전표(구매의뢰, 입고, 출고, 이동, 반품)가 있는 창고는 삭제할 수 없습니다";
    // Each row inserts one record that refers to X50; the matching check refuses the delete before
    // any question is asked.
    QTest::newRow("child warehouse")
        << "INSERT INTO OX060MS (STRG_CODE, PARENT_CODE, BUSI_GUBUN) VALUES ('X51', 'X50', '01')"
        << "하위 창고가 있는 창고는 삭제할 수 없습니다" << true;
    QTest::newRow("stock ledger")
        << "INSERT INTO OZ010MS (STOC_YYMM, STRG_CODE, ITEM_CODE, STOC_QTY) VALUES ('202401', 'X50', '10101001', 0)"
        << "재고 수불 자료가 있는 창고는 삭제할 수 없습니다" << true;
    QTest::newRow("opening stock")
        << "INSERT INTO OZ020MS (SILS_DATE, STRG_CODE, ITEM_CODE, SILS_GUBUN) VALUES ('2024-01-01', 'X50', '10101001', '1')"
        << "재고 수불 자료가 있는 창고는 삭제할 수 없습니다" << true;
    QTest::newRow("purchase request")
        << "INSERT INTO OA010MS (PURC_DATE, STRG_CODE, PURC_NUM) VALUES ('2024-01-05', 'X50', 1)" << documents << true;
    QTest::newRow("transfer into it")
        << "INSERT INTO OD020MS (MOVE_DATE, FROM_STRG_CODE, TO_STRG_CODE, MOVE_NUM) VALUES ('2024-01-05', '110', 'X50', 1)"
        << documents << true;
    QTest::newRow("approver") << "INSERT INTO OX070MS (STRG_CODE, APPR_NUM, EMP_NO) VALUES ('X50', 1, 'P1001')"
                              << "승인권자가 등록된 창고는 삭제할 수 없습니다" << true;
    QTest::newRow("proper stock") << "INSERT INTO OX050MS (STRG_CODE, ITEM_CODE) VALUES ('X50', '10101001')"
                                  << "적정재고나 타계정이 등록된 창고는 삭제할 수 없습니다" << true;
    // With nothing referring to X50 the question is asked, and the recorded answer decides.
    QTest::newRow("nothing, answered no") << "" << "" << false;
    QTest::newRow("nothing, answered yes") << "" << "" << true;
}

void TestOXI060::refusedDeletes()
{
    QFETCH(QString, uses);
    QFETCH(QString, message);
    QFETCH(bool, answer);

    addWarehouse("X50", "");
    if (!uses.isEmpty())
        exec(uses);
    TfrmOXI060& s = w();
    // Redraw first so that the tree holds X50, inserted behind the screen.
    child<QPushButton>(s, "btnRedraw")->click();
    edit(s, "edtStrg_code")->setText("X50");
    QTest::keyClick(&s, Qt::Key_F3);
    QCOMPARE(s.RecordCount, 1);
    // The recorder gives this answer to the delete question.
    m_messages->answers = {answer};
    QTest::keyClick(&s, Qt::Key_F9);

    // Deleted only when no check refused and the answer was yes.
    const bool deleted = message.isEmpty() && answer;
    QCOMPARE(scalar("SELECT COUNT(*) FROM OX060MS WHERE STRG_CODE = 'X50'").toInt(), deleted ? 0 : 1);
    QCOMPARE(s.RecordCount, deleted ? 0 : 1);
    // The tree loses the node exactly when the row is deleted.
    QCOMPARE(treeNode(tree(s), "X50") == nullptr, deleted);
    if (message.isEmpty()) {
        QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
        QCOMPARE(m_messages->infos, QStringList());
    } else {
        // Refused before the question.
        QCOMPARE(m_messages->infos, QStringList{message});
        QCOMPARE(m_messages->questions, QStringList());
    }
    // The status shows completion only after a real delete; a refusal or a no leaves it empty.
    QCOMPARE(s.StatusMsg(), deleted ? QString("삭제가 완료 되었습니다") : QString());
}

void TestOXI060::treeFollowsTheView()
{
    TfrmOXI060& s = w();
    // Node i of the tree is row i of the view, indented by its level.
    QStringList order;
    // ROWCNT gives the view's display order.
    db::Query q(db::dbsDB(), "SELECT STRG_CODE FROM OX060MS_VIEW ORDER BY ROWCNT");
    q.exec();
    while (q.next())
        order << q.text("STRG_CODE");
    QStringList nodes;
    for (QTreeWidgetItemIterator it(tree(s)); *it; ++it)
        nodes << (*it)->data(0, Qt::UserRole).toString();
    QCOMPARE(nodes, order);
    // The demo has seven warehouses at the top level.
    QCOMPARE(tree(s)->topLevelItemCount(), 7);
    QCOMPARE(tree(s)->topLevelItem(0)->text(0), QString("100 : 본관 중앙창고"));
    QCOMPARE(treeNode(tree(s), "111")->parent()->text(0), QString("110 : 식자재 창고"));

    auto expanded = [&] {
        int n = 0;
        for (QTreeWidgetItemIterator it(tree(s)); *it; ++it)
            n += (*it)->childCount() > 0 && (*it)->isExpanded();
        return n;
    };
    child<QPushButton>(s, "btnCloseAll")->click();
    QCOMPARE(expanded(), 0);
    child<QPushButton>(s, "btnOpenAll")->click();
    QCOMPARE(expanded(), 8); // 100, 110, 200, 300, 400, 500, 600, 900

    // Choosing a node lists it and what lies below it; choosing it again
    // after a search lists it again.
    QTreeWidgetItem* node = treeNode(tree(s), "110");
    const QRect at = tree(s)->visualItemRect(node);
    // A real mouse click at the node's centre, not setCurrentItem, so the screen reacts as it
    // would to a user.
    QTest::mouseClick(tree(s)->viewport(), Qt::LeftButton, {}, at.center());
    QCOMPARE(column(*s.List(), "STRG_CODE"), (QStringList{"110", "111", "112"}));
    QVERIFY(s.bbtEdit->isEnabled());
    // F3 with empty filters lists all 30 demo warehouses; clicking the same node again must relist
    // its three even though the current item has not changed.
    QTest::keyClick(&s, Qt::Key_F3);
    QCOMPARE(s.RecordCount, 30);
    QTest::mouseClick(tree(s)->viewport(), Qt::LeftButton, {}, at.center());
    QCOMPARE(s.RecordCount, 3);

    // "다시그리기" shows what others added and keeps the chosen node.
    addWarehouse("X60", "112", "냉동 보조실");
    child<QPushButton>(s, "btnRedraw")->click();
    QCOMPARE(treeNode(tree(s), "X60")->parent(), treeNode(tree(s), "112"));
    QCOMPARE(treeNode(tree(s), "X60")->text(0), QString("X60 : 냉동 보조실"));
    // The redraw keeps 110 chosen.
    QCOMPARE(s.SelectedTreeCode(), QString("110"));
}

void TestOXI060::searchByPrefixes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("listed");

    // Code and name are prefixes and both apply: code 1 with the longer name prefix leaves only
    // 111 and 112.
    QTest::newRow("code prefix") << "11" << "" << QStringList{"110", "111", "112"};
    QTest::newRow("name prefix") << "" << "식자재" << QStringList{"110", "111", "112"};
    QTest::newRow("both") << "1" << "식자재 냉" << QStringList{"111", "112"};
    // X70 has no name and is still found by its code.
    QTest::newRow("nameless warehouse") << "X" << "" << QStringList{"X70"};
    QTest::newRow("nothing") << "7" << "" << QStringList{};
}

void TestOXI060::searchByPrefixes()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QStringList, listed);

    // Inserted before the search; cleanup removes it with the other X rows.
    exec("INSERT INTO OX060MS (STRG_CODE, BUSI_GUBUN) VALUES ('X70', '01')");
    TfrmOXI060& s = w();
    edit(s, "edtStrg_code")->setText(code);
    edit(s, "edtStrg_name")->setText(name);
    QTest::keyClick(&s, Qt::Key_F3);
    QCOMPARE(column(*s.List(), "STRG_CODE"), listed);
    QCOMPARE(s.panRecordCnt->text(), "RecordCount : " + QString::number(listed.size()));
    // Edit is enabled only when something is listed.
    QCOMPARE(s.bbtEdit->isEnabled(), !listed.isEmpty());
}

// Opens the screen from the program table in the main window, lists the
// demo warehouses and, when PURCHASING_SCREENSHOTS names a folder, saves a
// picture there.
void TestOXI060::dockedScreenPicture()
{
    m_w.reset();
    DockedMain docked;
    auto* s = docked.open<TfrmOXI060>("창고코드 등록", "OXI060");
    QVERIFY(s);
    // 111 is chosen before F3; the search still lists all 30, and 111 is located among them.
    tree(*s)->setCurrentItem(treeNode(tree(*s), "111"));
    QTest::keyClick(s, Qt::Key_F3);
    QCOMPARE(s->RecordCount, 30);
    QVERIFY(s->List()->Locate("STRG_CODE", "111"));
    // Captions fit their columns.
    for (int c = 0; c < s->ListGrid()->model()->columnCount(); ++c) {
        if (s->ListGrid()->isColumnHidden(c))
            continue;
        const QString title = s->ListGrid()->model()->headerData(c, Qt::Horizontal).toString();
        // The title's width plus 8 pixels of margin must fit the column; a failure prints the
        // title.
        QVERIFY2(s->ListGrid()->fontMetrics().horizontalAdvance(title) + 8 <= s->ListGrid()->columnWidth(c),
                 qPrintable(title));
    }
    QVERIFY(savePicture(docked.main, "oxi060.png"));
    // The input panel while a warehouse is edited.
    QTest::keyClick(s, Qt::Key_F5);
    QVERIFY(s->panInput->isEnabled());
    QVERIFY(savePicture(docked.main, "oxi060-edit.png"));
    // F8 leaves the edit before DockedMain goes out of scope.
    QTest::keyClick(s, Qt::Key_F8);
}

QTEST_MAIN(TestOXI060)
#include "tst_oxi060.moc"
