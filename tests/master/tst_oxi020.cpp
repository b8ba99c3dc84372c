/*
 * Drives the OXI020 class-code screen through keys and widgets against the demo database. It
 * checks the three-level class tree, the list a node or a search fills, insert and edit with the
 * limits each level puts on code and parent, the refusals before a save, and deletes. init gives
 * each test a freshly shown screen and a new message recorder, so recorded messages never carry
 * over from one test to the next. Rows a test writes to OX030MS are put back with direct SQL at
 * the end of that test, where the test does so. As used here, F3 searches, F4 starts a new class,
 * F5 edits, F2 saves, F8 cancels and F9 deletes.
 */
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "database/Database.h"
#include "database/Query.h"
#include "master/OXI020.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace testsupport;

namespace {

// Finds the screen's class tree by its object name; every tree check and node selection goes
// through it.
QTreeWidget* tree(const QWidget& w)
{
    return child<QTreeWidget>(w, "trvGubun");
}

// Reads DIVIDE_CODE row by row through ValueAt, so the result follows list order and a QCOMPARE
// checks order as well as content; an empty dataset gives an empty list.
QStringList listedCodes(TClientDataSet* cds)
{
    QStringList codes;
    for (int r = 0; r < cds->RecordCount(); ++r)
        codes << cds->ValueAt(r, "DIVIDE_CODE").toString();
    return codes;
}

} // namespace

class TestOXI020 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void treeListsNodeWithDescendants();
    void newClassUnderNodeTakesItsCodeAsSortOrder();
    void saveRefusals_data();
    void saveRefusals();
    void editRenamesInListAndTree();
    void deletes_data();
    void deletes();
    void dockedScreenPicture();

    void levelLimitsCodeAndParent_data();
    void levelLimitsCodeAndParent();
    void cancelShowsTheRecordInFull();

private:
    // Lives for the whole run: the session every screen works under, whose employee number P1001
    // is checked as U_EMP_NO of a saved row.
    std::unique_ptr<DemoClient> m_client;
    // Recreated by init for each test, so its infos and questions hold only that test's dialogs.
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOXI020> m_w;
};

void TestOXI020::initTestCase()
{
    // Created once, before any screen is opened, so each screen and save in the run has a session.
    m_client = std::make_unique<DemoClient>("P1001", "김자재", "10.1.2.3");
}

void TestOXI020::cleanupTestCase()
{
    m_client.reset();
}

void TestOXI020::init()
{
    m_messages = std::make_unique<RecordingMessages>();
    // Shows and activates a new screen at a fixed size; QVERIFY stops the test at once if it could
    // not be opened.
    m_w = showActive<TfrmOXI020>(QSize(1260, 720));
    QVERIFY(m_w);
}

void TestOXI020::cleanup()
{
    // The screen is destroyed before the recorder, the reverse of the order init created them in.
    m_w.reset();
    m_messages.reset();
}

void TestOXI020::treeListsNodeWithDescendants()
{
    TfrmOXI020& w = *m_w;
    // On opening, nothing is listed until a node is chosen or a search runs.
    QCOMPARE(w.RecordCount, 0);
    // The expected count comes from the level-1 rows of the table, so the check follows the demo
    // data instead of a fixed number.
    QCOMPARE(tree(w)->topLevelItemCount(), scalar("SELECT COUNT(*) FROM OX030MS WHERE DIVIDE_LEVEL = 1").toInt());
    QCOMPARE(tree(w)->topLevelItem(0)->text(0), QString("1 : 소모품"));
    // treeNode finds an item by code, the same value each item keeps in Qt::UserRole, as the
    // parent check below reads it.
    QTreeWidgetItem* middle = treeNode(tree(w), "101");
    QVERIFY(middle);
    QCOMPARE(middle->parent()->data(0, Qt::UserRole).toString(), QString("1"));
    // In the demo data middle class 101 has two minors, with 10101 first by sort order.
    QCOMPARE(middle->childCount(), 2);
    QCOMPARE(middle->child(0)->text(0), QString("10101 : 어메니티"));

    // Collapse-all must also close the top-level node; expand-all must open both levels again.
    child<QPushButton>(w, "btnCollapseAll")->click();
    QVERIFY(!middle->parent()->isExpanded());
    child<QPushButton>(w, "btnExpandAll")->click();
    QVERIFY(middle->isExpanded() && middle->parent()->isExpanded());

    // A middle class lists itself and its minor classes; a major everything below.
    tree(w)->setCurrentItem(middle);
    // The middle node lists its own row first, then its minors.
    QCOMPARE(listedCodes(w.List()), (QStringList{"101", "10101", "10102"}));
    QCOMPARE(w.RecordCount, 3);
    QVERIFY(w.bbtEdit->isEnabled());
    QCOMPARE(child<QComboBox>(w, "cboGubun")->currentText(), QString("중분류")); // the level of the current row
    tree(w)->setCurrentItem(middle->parent());
    // A major node lists every class whose code starts with its own, so the count is taken by
    // prefix from the table.
    QCOMPARE(w.RecordCount, scalar("SELECT COUNT(*) FROM OX030MS WHERE DIVIDE_CODE LIKE '1%'").toInt());
    QCOMPARE(child<QComboBox>(w, "cboGubun")->currentText(), QString("대분류"));

    // The search lists by prefix of code and name.
    edit(w, "edtDivide_name")->setText("객실");
    // The search replaces the node's listing; the expected rows belong to two different majors, so
    // the previously chosen node does not limit it.
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(listedCodes(w.List()), (QStringList{"101", "201", "20102"}));
}

void TestOXI020::newClassUnderNodeTakesItsCodeAsSortOrder()
{
    TfrmOXI020& w = *m_w;
    tree(w)->setCurrentItem(treeNode(tree(w), "101"));
    // F4 from a node starts an insert: focus goes to the level combo, code and parent are both
    // prefilled with the node's code, and no level is chosen yet.
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(w, "cboGubun"));
    QCOMPARE(edit(w, "edtPARENT_CODE")->text(), QString("101"));
    QCOMPARE(edit(w, "edtDIVIDE_CODE")->text(), QString("101"));
    QCOMPARE(child<QComboBox>(w, "cboGubun")->currentIndex(), -1);
    // Index 2 is the minor level; the length label shows five X's, the code length a minor needs.
    child<QComboBox>(w, "cboGubun")->setCurrentIndex(2);
    QCOMPARE(child<QLabel>(w, "lblLength")->text(), QString("길이 : XXXXX (5)"));
    edit(w, "edtDIVIDE_CODE")->setText("10199");
    edit(w, "edtDIVIDE_NAME")->setText("객실 기념품");
    // F2 straight from the code field: the sort order still takes the code.
    QTest::keyClick(&w, Qt::Key_F2);
    // The status line reports a successful insert.
    QCOMPARE(w.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    db::Query q(db::dbsDB(), "SELECT * FROM OX030MS WHERE DIVIDE_CODE = '10199'");
    q.exec();
    QVERIFY(q.next());
    // DIVIDE_NO equals the code although the sort-order field was never typed into.
    QCOMPARE(q.text("DIVIDE_NO"), QString("10199"));
    QCOMPARE(q.text("PARENT_CODE"), QString("101"));
    QCOMPARE(q.value("DIVIDE_LEVEL").toInt(), 3);
    QCOMPARE(q.text("DIVIDE_NAME"), QString("객실 기념품"));
    // The saving user comes from the session set up in initTestCase.
    QCOMPARE(q.text("U_EMP_NO"), QString("P1001"));
    // Listed under the node it was made in, current, and in the redrawn tree.
    QCOMPARE(listedCodes(w.List()), (QStringList{"101", "10101", "10102", "10199"}));
    // The new row becomes the current record of the list.
    QCOMPARE(w.List()->AsString("DIVIDE_CODE"), QString("10199"));
    QTreeWidgetItem* added = treeNode(tree(w), "10199");
    QVERIFY(added);
    QCOMPARE(added->text(0), QString("10199 : 객실 기념품"));
    QCOMPARE(added->parent()->data(0, Qt::UserRole).toString(), QString("101"));

    // Leaving the code field copies the code into an empty sort order.
    QTest::keyClick(&w, Qt::Key_F4);
    // A second insert, this time leaving the code field with Return instead of saving from it.
    child<QComboBox>(w, "cboGubun")->setCurrentIndex(2);
    edit(w, "edtDIVIDE_CODE")->setFocus();
    edit(w, "edtDIVIDE_CODE")->setText("10198");
    QTest::keyClick(edit(w, "edtDIVIDE_CODE"), Qt::Key_Return);
    QCOMPARE(edit(w, "edtDIVIDE_NO")->text(), QString("10198"));
    // F8 cancels, so 10198 is never written and does not show in the list.
    QTest::keyClick(&w, Qt::Key_F8);
    QVERIFY(!listedCodes(w.List()).contains("10198"));
    // Removes 10199 so that reruns and counts in other tests see only the demo rows.
    db::dbsDB().exec("DELETE FROM OX030MS WHERE DIVIDE_CODE = '10199'");
}

// Each row is one way F2 refuses a new class, with the single message expected and the field that
// must take focus. Worked cases: a minor needs five characters, so 1019 is refused with "XXXXX
// (5)" shown; a middle needs three, so 10197 is refused with "XXX (3)"; 10197's parent must be its
// first three characters 101, so 102 and an empty parent are both refused naming 101.
void TestOXI020::saveRefusals_data()
{
    QTest::addColumn<int>("level"); // index in cboGubun, -1 none
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no level") << -1 << "10197" << "" << "101" << "분류항목을 선택하십시오" << "cboGubun";
    QTest::newRow("no code") << 2 << "" << "" << "101" << "유형코드는 반드시 입력하세요" << "edtDIVIDE_CODE";
    QTest::newRow("no name") << 2 << "10197" << "" << "101" << "유형명은 반드시 입력하세요" << "edtDIVIDE_NAME";
    QTest::newRow("minor of 4") << 2 << "1019" << "가" << "101" << "유형코드를 정확히 입력하세요 (길이 : XXXXX (5))"
                                << "edtDIVIDE_CODE";
    QTest::newRow("middle of 5") << 1 << "10197" << "가" << "1" << "유형코드를 정확히 입력하세요 (길이 : XXX (3))"
                                 << "edtDIVIDE_CODE";
    QTest::newRow("other parent") << 2 << "10197" << "가" << "102" << "상위유형을 정확히 입력하세요 (101)"
                                  << "edtPARENT_CODE";
    QTest::newRow("no parent") << 2 << "10197" << "가" << "" << "상위유형을 정확히 입력하세요 (101)" << "edtPARENT_CODE";
    // M01 starts with M, yet saving it under M is still refused.
    QTest::newRow("parent missing") << 1 << "M01" << "가" << "M" << "상위유형을 정확히 입력하세요 (M)"
                                    << "edtPARENT_CODE";
    QTest::newRow("major with parent") << 0 << "M" << "가" << "1" << "대분류에는 상위유형을 입력하지 않습니다"
                                       << "edtPARENT_CODE";
    QTest::newRow("existing code") << 2 << "10101" << "가" << "101" << "이미 등록된 유형코드입니다" << "edtDIVIDE_CODE";
}

void TestOXI020::saveRefusals()
{
    QFETCH(int, level);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TfrmOXI020& w = *m_w;
    // Row count before the attempt, compared at the end to prove nothing was written.
    const int classes = scalar("SELECT COUNT(*) FROM OX030MS").toInt();
    QTest::keyClick(&w, Qt::Key_F4);
    child<QComboBox>(w, "cboGubun")->setCurrentIndex(level);
    edit(w, "edtDIVIDE_CODE")->setText(code);
    edit(w, "edtDIVIDE_NAME")->setText(name);
    edit(w, "edtPARENT_CODE")->setText(parent);
    QTest::keyClick(&w, Qt::Key_F2);
    // Exactly one information message was shown, the expected one.
    QCOMPARE(m_messages->infos, QStringList{message});
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // The screen stays in insert state, keeping the typed values for correction.
    QCOMPARE(w.EditState, int(TfrmZOI010::esInsert));
    QCOMPARE(scalar("SELECT COUNT(*) FROM OX030MS").toInt(), classes);
}

void TestOXI020::editRenamesInListAndTree()
{
    TfrmOXI020& w = *m_w;
    // Searching by full code narrows the list to that single class.
    edit(w, "edtDivide_code")->setText("10102");
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(w.RecordCount, 1);
    // F5 locks the code, the record's key, and puts focus on the name.
    QTest::keyClick(&w, Qt::Key_F5);
    QVERIFY(edit(w, "edtDIVIDE_CODE")->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), edit(w, "edtDIVIDE_NAME"));
    edit(w, "edtDIVIDE_NAME")->setText("위생/청소 용품");
    // 10100 sorts before sibling 10101, so after the save 10102 becomes the first child of 101.
    edit(w, "edtDIVIDE_NO")->setText("10100");
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    QCOMPARE(scalar("SELECT DIVIDE_NAME FROM OX030MS WHERE DIVIDE_CODE = '10102'").toString(), QString("위생/청소 용품"));
    // Column 2 of the list grid shows the class name, updated without a new search.
    QCOMPARE(w.ListGrid()->cellText(0, 2), QString("위생/청소 용품"));
    // The sort order moves the class before its sibling in the tree.
    QTreeWidgetItem* middle = treeNode(tree(w), "101");
    // The redrawn tree shows the new name and the new position.
    QCOMPARE(middle->child(0)->text(0), QString("10102 : 위생/청소 용품"));
    // The code lock is lifted once the edit is saved.
    QVERIFY(!edit(w, "edtDIVIDE_CODE")->isReadOnly());
    // Puts the sort order back so the tree order under 101 returns to the demo's.
    db::dbsDB().exec("UPDATE OX030MS SET DIVIDE_NO = '10102' WHERE DIVIDE_CODE = '10102'");
}

void TestOXI020::deletes_data()
{
    QTest::addColumn<QString>("code");
    // An empty refusal means the row is expected to be deleted.
    QTest::addColumn<QString>("refusal"); // empty: deleted
    QTest::newRow("middle with minors") << "101"
                                        << "하위 유형이 2개 있어 삭제할 수 없습니다. 하위 유형을 먼저 삭제하십시오.";
    // The count of 12 items comes from the demo data for 10101.
    QTest::newRow("minor with items") << "10101" << "이 유형에 등록된 품목이 12개 있어 삭제할 수 없습니다.";
    QTest::newRow("empty minor") << "10396" << "";
}

void TestOXI020::deletes()
{
    QFETCH(QString, code);
    QFETCH(QString, refusal);
    TfrmOXI020& w = *m_w;
    // Recreates the empty minor 10396 before each row, so the deletable case exists even after an
    // earlier row or run removed it; deleting first keeps only one copy.
    db::dbsDB().exec("DELETE FROM OX030MS WHERE DIVIDE_CODE = '10396'");
    db::dbsDB().exec("INSERT INTO OX030MS (DIVIDE_CODE, DIVIDE_NAME, PARENT_CODE, DIVIDE_LEVEL, DIVIDE_NO)"
                     " VALUES ('10396', '빈 유형', '103', 3, '10396')");
    // Redraws the tree so the inserted node is present before the search.
    w.DrawTree();
    edit(w, "edtDivide_code")->setText(code);
    QTest::keyClick(&w, Qt::Key_F3);
    // The searched code must be the current record, since F9 deletes the current one.
    QCOMPARE(w.List()->AsString("DIVIDE_CODE"), code);
    const int listed = w.RecordCount;
    QTest::keyClick(&w, Qt::Key_F9);
    const bool gone = scalar("SELECT COUNT(*) FROM OX030MS WHERE DIVIDE_CODE = :C", {{"C", code}}).toInt() == 0;
    if (refusal.isEmpty()) {
        // A permitted delete asks exactly one confirmation question.
        QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
        QVERIFY(gone);
        QCOMPARE(w.RecordCount, listed - 1);
        QCOMPARE(w.StatusMsg(), QString("삭제가 완료 되었습니다"));
        // The node also leaves the redrawn tree.
        QVERIFY(!treeNode(tree(w), code));
    } else {
        QCOMPARE(m_messages->infos, QStringList{refusal});
        // A refused delete shows only the information message and asks nothing.
        QVERIFY(m_messages->questions.isEmpty());
        QVERIFY(!gone);
        QCOMPARE(w.RecordCount, listed);
        QCOMPARE(w.StatusMsg(), QString());
    }
}

void TestOXI020::dockedScreenPicture()
{
    TfrmOXI020& w = *m_w;
    tree(w)->setCurrentItem(treeNode(tree(w), "L"));
    QVERIFY(w.RecordCount > 10);
    w.List()->SetRecNo(3); // the major class's grey row shows unselected
    QVERIFY(savePicture(w, "oxi020.png"));
}

void TestOXI020::levelLimitsCodeAndParent_data()
{
    QTest::addColumn<int>("downs");       // Down keys in the level combo
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("code");    // what the code field keeps of the node's "101"
    QTest::addColumn<int>("codeLength");
    QTest::addColumn<QString>("parent");  // and the parent field
    QTest::addColumn<int>("parentLength");
    QTest::addColumn<QString>("typed");   // typed over the code
    QTest::addColumn<QString>("saved");   // what the field takes of it
    QTest::newRow("대분류") << 1 << 1 << "1" << 1 << "" << 0 << "Q9" << "Q";
    QTest::newRow("중분류") << 2 << 2 << "101" << 3 << "1" << 1 << "1999" << "199";
    QTest::newRow("소분류") << 3 << 3 << "101" << 5 << "101" << 3 << "1019788" << "10197";
}

// Leaving the level combo limits the code and the parent to the level's
// lengths; typing goes no further.
void TestOXI020::levelLimitsCodeAndParent()
{
    // Example, the 중분류 row: two Down keys from no choice reach index 1, so code "101" is cut to
    // its first 3 characters, the parent becomes "1" with length 1, and typed "1999" keeps "199".
    QFETCH(int, downs);
    QFETCH(int, level);
    QFETCH(QString, code);
    QFETCH(int, codeLength);
    QFETCH(QString, parent);
    QFETCH(int, parentLength);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    TfrmOXI020& w = *m_w;
    tree(w)->setCurrentItem(treeNode(tree(w), "101"));
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(w, "cboGubun"));
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(child<QComboBox>(w, "cboGubun"), Qt::Key_Down);
    // Return leaves the combo, which applies the limits and moves focus to the code field.
    QTest::keyClick(child<QComboBox>(w, "cboGubun"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit(w, "edtDIVIDE_CODE"));
    QCOMPARE(edit(w, "edtDIVIDE_CODE")->maxLength(), codeLength);
    QCOMPARE(edit(w, "edtDIVIDE_CODE")->text(), code);
    QCOMPARE(edit(w, "edtPARENT_CODE")->maxLength(), parentLength);
    QCOMPARE(edit(w, "edtPARENT_CODE")->text(), parent);

    // Ctrl+A selects the prefilled code so typing replaces it instead of appending.
    QTest::keyClick(edit(w, "edtDIVIDE_CODE"), Qt::Key_A, Qt::ControlModifier);
    typeKeys(edit(w, "edtDIVIDE_CODE"), typed);
    QCOMPARE(edit(w, "edtDIVIDE_CODE")->text(), saved);
    QTest::keyClick(edit(w, "edtDIVIDE_CODE"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit(w, "edtDIVIDE_NAME"));
    typeKeys(edit(w, "edtDIVIDE_NAME"), "시험 유형");
    QTest::keyClick(edit(w, "edtDIVIDE_NAME"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit(w, "edtPARENT_CODE"));
    // The parent is already at its maximum length (zero for a major), so the typed 9 is dropped.
    QTest::keyClick(edit(w, "edtPARENT_CODE"), Qt::Key_End);
    typeKeys(edit(w, "edtPARENT_CODE"), "9");
    QCOMPARE(edit(w, "edtPARENT_CODE")->text(), parent);

    QTest::keyClick(&w, Qt::Key_F2);
    // No information message means the save passed every check.
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(w.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    db::Query q(db::dbsDB(), "SELECT PARENT_CODE, DIVIDE_LEVEL FROM OX030MS WHERE DIVIDE_CODE = :C");
    q.bind("C", saved).exec();
    QVERIFY(q.next());
    QCOMPARE(q.text("PARENT_CODE"), parent);
    QCOMPARE(q.value("DIVIDE_LEVEL").toInt(), level);
    // Outside editing the fields take any class code again.
    QCOMPARE(edit(w, "edtDIVIDE_CODE")->maxLength(), 5);
    // After the save both fields take five characters again.
    QCOMPARE(edit(w, "edtPARENT_CODE")->maxLength(), 5);
    // Removes the saved class so every data row starts from the demo data.
    db::Query(db::dbsDB(), "DELETE FROM OX030MS WHERE DIVIDE_CODE = :C").bind("C", saved).exec();
}

// While editing, the level's limits cut the parent but never the key; a
// cancel shows the record's own values in full again.
void TestOXI020::cancelShowsTheRecordInFull()
{
    // A minor class is loaded and edited; the edit changes only the level, never the code.
    TfrmOXI020& w = *m_w;
    edit(w, "edtDivide_code")->setText("10101");
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(w.RecordCount, 1);
    QTest::keyClick(&w, Qt::Key_F5);
    child<QComboBox>(w, "cboGubun")->setFocus(Qt::MouseFocusReason);
    // One Up moves the level from minor to middle.
    QTest::keyClick(child<QComboBox>(w, "cboGubun"), Qt::Key_Up);
    QCOMPARE(child<QComboBox>(w, "cboGubun")->currentText(), QString("중분류"));
    QTest::keyClick(child<QComboBox>(w, "cboGubun"), Qt::Key_Return);
    // The parent is cut to the middle level's one character, while the code 10101 keeps all five.
    QCOMPARE(edit(w, "edtPARENT_CODE")->text(), QString("1"));
    QCOMPARE(edit(w, "edtDIVIDE_CODE")->text(), QString("10101"));
    // F8 restores the level, the parent and its five-character limit from the record.
    QTest::keyClick(&w, Qt::Key_F8);
    QCOMPARE(child<QComboBox>(w, "cboGubun")->currentText(), QString("소분류"));
    QCOMPARE(edit(w, "edtPARENT_CODE")->text(), QString("101"));
    QCOMPARE(edit(w, "edtPARENT_CODE")->maxLength(), 5);
    // Nothing was written by the cancelled edit.
    QCOMPARE(scalar("SELECT PARENT_CODE FROM OX030MS WHERE DIVIDE_CODE = '10101'").toString(), QString("101"));
}

QTEST_MAIN(TestOXI020)
#include "tst_oxi020.moc"
