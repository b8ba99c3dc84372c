/*
 * Drives the item code registration screen TfrmOXI010 against the demo database by keys, mouse
 * clicks and direct field setting, and checks the rows it leaves in OX010MS. One DemoClient serves
 * the whole run and supplies the employee number and address each save records. init and cleanup
 * give every test a new window and a new RecordingMessages, with no leftover modal answers or
 * popup hook. Most tests search or filter first and then act on the list's current record, which
 * the input panel and the receipts history follow. Tests that change demo rows mostly put them
 * back at their end, so later tests see the same data.
 */
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "common/PopupWnd.h"
#include "Popups.h"
#include "database/Database.h"
#include "database/Query.h"
#include "framework/reports/GridExport.h"
#include "master/OXI010.h"
#include "shell/O0Main.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"
#include "toolkit/NumEdit.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace testsupport;

namespace {

// Counts items whose code starts with the prefix. Item codes begin with their class code, so
// passing a class code counts that class's items.
int itemCount(const QString& prefix = {})
{
    return scalar("SELECT COUNT(*) FROM OX010MS WHERE ITEM_CODE LIKE :P || '%'", {{"P", prefix}}).toInt();
}

// One item as stored, column by column.
QVariantHash itemRow(const QString& code)
{
    db::Query q(db::dbsDB(), "SELECT * FROM OX010MS WHERE ITEM_CODE = :ITEM_CODE");
    q.bind("ITEM_CODE", code).exec();
    // An item that does not exist gives an empty hash, so every value read from it is invalid.
    QVariantHash row;
    if (q.next())
        for (const QString& f : q.fieldNames())
            row.insert(f, q.value(f));
    return row;
}

// Selects by the code held as item data, not by the shown text; a check fails when no entry holds
// that code.
void choose(QComboBox* box, const QString& code)
{
    const int at = box->findData(code);
    QVERIFY2(at >= 0, qPrintable(code));
    box->setCurrentIndex(at);
}

} // namespace

class TestOXI010 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void itemCodesFollowTheClassMaximum();
    void editKeepsCodeClassAndConsignment();
    void saveRefusals_data();
    void saveRefusals();
    void fullClassRefusesNewItem();
    void numbersCorrectedOnLeaving_data();
    void numbersCorrectedOnLeaving();
    void classFilterCascade();
    void classLookupStandsInForTheCode();
    void itemCodeIsNeverTyped();
    void historyShowsLastFiveReceipts();
    void excelExportsTheItemList();
    void unknownUnitIsNeverSaved();
    void openedScreenTakesTypingAtOnce();
    void dockedScreenPicture();

    void saveKeepsTheSavedItemListed();
    void listShowsWhatIsStored();
    void saveSurvivesTheFileDialogInTheDatabaseFolder();

private:
    void addItem(const QString& name);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOXI010> m_w;
};

// The client lasts across all tests; its employee number and address are what U_EMP_NO and U_IP
// record.
void TestOXI010::initTestCase()
{
    m_client = std::make_unique<DemoClient>("P1001", "김자재", "10.1.2.3");
}

void TestOXI010::cleanupTestCase()
{
    m_client.reset();
}

void TestOXI010::init()
{
    m_messages = std::make_unique<RecordingMessages>();
    m_w = showActive<TfrmOXI010>(QSize(1280, 760));
    QVERIFY(m_w);
}

void TestOXI010::cleanup()
{
    // Modal answers a test queued but did not use must not answer a box in the next test.
    forgetModalAnswers();
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
}

// F4, the fields a new item needs, F2.
void TestOXI010::addItem(const QString& name)
{
    // No class code is typed: the item gets the minor class the filter combos preselect, so
    // callers must choose all three combos first.
    TfrmOXI010& w = *m_w;
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(QApplication::focusWidget(), edit(w, "edtDIVIDE_CODE"));
    edit(w, "edtITEM_NAME")->setText(name);
    edit(w, "edtGUMAE_UNIT")->setText("BX");
    edit(w, "edtSOOBUL_UNIT")->setText("EA");
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    QCOMPARE(w.List()->AsString("ITEM_NAME"), name); // the new item is current
}

void TestOXI010::itemCodesFollowTheClassMaximum()
{
    TfrmOXI010& w = *m_w;
    // With the class emptied, numbering starts again at its first number.
    db::dbsDB().exec("DELETE FROM OX010MS WHERE DIVIDE_CODE = '10101'");
    choose(child<QComboBox>(w, "ComboBox1"), "1");
    choose(child<QComboBox>(w, "ComboBox2"), "101");
    choose(child<QComboBox>(w, "ComboBox3"), "10101");

    addItem("샴푸 50ml");
    // The code is the five-character class followed by a three-digit number: 10101 then 001.
    QCOMPARE(w.List()->AsString("ITEM_CODE"), QString("10101001"));
    addItem("린스 50ml");
    QCOMPARE(w.List()->AsString("ITEM_CODE"), QString("10101002"));
    QCOMPARE(w.RecordCount, 2); // the list keeps the class filter

    QVERIFY(w.List()->Locate("ITEM_CODE", "10101001"));
    QTest::keyClick(&w, Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    // The delete leaves 10101002 as the highest code in the class.
    QCOMPARE(w.RecordCount, 1);
    // The highest number decides, not the gap.
    addItem("바디워시 50ml");
    // The highest number 002 plus one gives 003; the freed 001 is not reused.
    QCOMPARE(w.List()->AsString("ITEM_CODE"), QString("10101003"));
    QCOMPARE(itemCount("10101"), 2);

    // What every new item carries.
    const QVariantHash row = itemRow("10101003");
    // The defaults a new item gets for fields addItem does not fill, plus the user and address
    // taken from the DemoClient.
    const QVariantHash expected = {
        {"ITEM_NAME", "바디워시 50ml"}, {"DIVIDE_CODE", "10101"}, {"GUMAE_UNIT", "BX"}, {"SOOBUL_UNIT", "EA"},
        {"SUTAK_YN", "N"},             {"TAX_GUBUN", "1"},      {"SOOBUL_YN", "Y"},   {"SOMO_JAEGO_YN", "N"},
        {"ABC_GUBUN", "B"},            {"FIXED_PRU_GUBUN", "1"}, {"USE_YN", "Y"},     {"PROD_ITEM", "0"},
        {"U_EMP_NO", "P1001"},         {"U_IP", "10.1.2.3"},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(row.value(it.key()).toString(), it.value().toString());
    QCOMPARE(row.value("COST_AMT").toDouble(), 0.0);
    QCOMPARE(row.value("LIMIT_STOCK").toDouble(), 0.0);
    QCOMPARE(row.value("CHANGE_QTY").toDouble(), 1.0);
    QCOMPARE(row.value("LEAD_TIME").toDouble(), 0.0);
    QVERIFY(!row.value("U_DATE").toString().isEmpty());
}

void TestOXI010::editKeepsCodeClassAndConsignment()
{
    TfrmOXI010& w = *m_w;
    // Values a save might overwrite are set first, so the test can see which ones an edit keeps
    // and which it resets.
    db::dbsDB().exec("UPDATE OX010MS SET COST_AMT = 1500, LIMIT_STOCK = 30, SUTAK_YN = 'Y' WHERE ITEM_CODE = '10201002'");
    const QVariantHash before = itemRow("10201002");
    edit(w, "edtItem_code")->setText("10201002");
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(w.RecordCount, 1);

    QTest::keyClick(&w, Qt::Key_F5);
    // In edit state the class cannot change: its field is read-only, its lookup button is
    // disabled, and the focus starts on the name.
    QVERIFY(edit(w, "edtDIVIDE_CODE")->isReadOnly());
    QVERIFY(!child<TPopupBtn>(w, "pbtnDIVIDE_CODE")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), edit(w, "edtITEM_NAME"));
    edit(w, "edtITEM_NAME")->setText("식기세척기 린스(저자극)");
    child<TwNumEdit>(w, "edtCHANGE_QTY")->setText("2.5");
    // The record was in use. Clicking the box stores USE_YN as N, so a ticked box means not in
    // use.
    child<QCheckBox>(w, "chkUSE_YN")->click();
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    // After the save the class field and its button are usable again; isEnabledTo checks the
    // button against the input panel.
    QVERIFY(!edit(w, "edtDIVIDE_CODE")->isReadOnly() && child<TPopupBtn>(w, "pbtnDIVIDE_CODE")->isEnabledTo(w.panInput));

    // Only what was edited changed, and the two values every save forces.
    QVariantHash after = itemRow("10201002");
    QCOMPARE(after.value("ITEM_NAME").toString(), QString("식기세척기 린스(저자극)"));
    QCOMPARE(after.value("USE_YN").toString(), QString("N"));
    QCOMPARE(after.value("CHANGE_QTY").toDouble(), 2.5);
    QCOMPARE(after.value("COST_AMT").toDouble(), 0.0);
    QCOMPARE(after.value("LIMIT_STOCK").toDouble(), 0.0);
    // Every other column, SUTAK_YN and DIVIDE_CODE among them, must equal its value from before
    // the edit.
    for (const char* changed : {"ITEM_NAME", "USE_YN", "CHANGE_QTY", "COST_AMT", "LIMIT_STOCK", "U_DATE", "U_EMP_NO", "U_IP"})
        after.remove(changed);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        QVERIFY2(it.value() == before.value(it.key()), qPrintable(it.key()));
    // The list grid shows the new USE_YN without a new search.
    QCOMPARE(w.ListGrid()->cellText(0, w.ListGrid()->columnOfField("USE_YN")), QString("N"));

    // The record shows the box ticked again; unticking puts the item back in use.
    QTest::keyClick(&w, Qt::Key_F5);
    QVERIFY(child<QCheckBox>(w, "chkUSE_YN")->isChecked());
    child<QCheckBox>(w, "chkUSE_YN")->click();
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(itemRow("10201002").value("USE_YN").toString(), QString("Y"));
}

void TestOXI010::saveRefusals_data()
{
    QTest::addColumn<QString>("divide");
    QTest::addColumn<QString>("purchaseUnit");
    QTest::addColumn<QString>("stockUnit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString exactClass = "유형분류를 정확히 입력하세요";
    // The class is checked before the units, and the purchase unit before the stock unit. Each row
    // fills the fields ahead of the one it leaves wrong.
    QTest::newRow("no class") << "" << "" << "" << "" << exactClass << "edtDIVIDE_CODE";
    // A three-character middle class is refused even with every other field filled, and 10109 is
    // refused as unknown.
    QTest::newRow("middle class") << "101" << "BX" << "EA" << "비누" << exactClass << "edtDIVIDE_CODE";
    QTest::newRow("middle class, nothing else") << "101" << "" << "" << "" << exactClass << "edtDIVIDE_CODE";
    QTest::newRow("unknown minor class") << "10109" << "BX" << "EA" << "비누" << exactClass << "edtDIVIDE_CODE";
    QTest::newRow("no purchase unit") << "10101" << "" << "" << "비누" << "구매단위는 반드시 입력하세요" << "edtGUMAE_UNIT";
    QTest::newRow("no stock unit") << "10101" << "BX" << "" << "비누" << "수불단위는 반드시 입력하세요" << "edtSOOBUL_UNIT";
    QTest::newRow("no name") << "10101" << "BX" << "EA" << "" << "품목명은 반드시 입력하세요" << "edtITEM_NAME";
}

void TestOXI010::saveRefusals()
{
    QFETCH(QString, divide);
    QFETCH(QString, purchaseUnit);
    QFETCH(QString, stockUnit);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TfrmOXI010& w = *m_w;
    const int items = itemCount();
    QTest::keyClick(&w, Qt::Key_F4);
    edit(w, "edtDIVIDE_CODE")->setText(divide);
    edit(w, "edtGUMAE_UNIT")->setText(purchaseUnit);
    edit(w, "edtSOOBUL_UNIT")->setText(stockUnit);
    edit(w, "edtITEM_NAME")->setText(name);
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList{message});
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // The refusal keeps the insert open, so the user can correct the field the focus went to.
    QCOMPARE(w.EditState, int(TfrmZOI010::esInsert));
    QCOMPARE(itemCount(), items);
}

void TestOXI010::fullClassRefusesNewItem()
{
    TfrmOXI010& w = *m_w;
    // Taking number 999 leaves class 10102 no next number, because 999 plus one needs four digits.
    db::dbsDB().exec("INSERT INTO OX010MS (ITEM_CODE, ITEM_NAME, DIVIDE_CODE) VALUES ('10102999', '마지막 번호', '10102')");
    const int items = itemCount("10102");
    QTest::keyClick(&w, Qt::Key_F4);
    edit(w, "edtDIVIDE_CODE")->setText("10102");
    edit(w, "edtITEM_NAME")->setText("행주");
    edit(w, "edtGUMAE_UNIT")->setText("PK");
    edit(w, "edtSOOBUL_UNIT")->setText("EA");
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(m_messages->infos,
             QStringList{"유형분류 10102에는 더 이상 품목을 등록할 수 없습니다. 한 유형분류의 품목코드는 999번까지입니다."});
    QVERIFY(m_messages->errors.isEmpty());
    QCOMPARE(w.EditState, int(TfrmZOI010::esInsert));
    // The refusal leaves no transaction open.
    QVERIFY(!db::dbsDB().inTransaction());
    QCOMPARE(itemCount("10102"), items);
    db::dbsDB().exec("DELETE FROM OX010MS WHERE ITEM_CODE = '10102999'");
}

void TestOXI010::numbersCorrectedOnLeaving_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<double>("value");
    // CHANGE_QTY may not go below 1 and LEAD_TIME not below 0. A smaller value is reported and
    // replaced by the minimum, an empty field takes the minimum without a message, and 7 is kept.
    QTest::newRow("conversion 0") << "edtCHANGE_QTY" << "0" << "입력 값은 1 보다 작을 수 없습니다." << 1.0;
    QTest::newRow("conversion empty") << "edtCHANGE_QTY" << "" << "" << 1.0;
    QTest::newRow("conversion 0.5") << "edtCHANGE_QTY" << "0.5" << "입력 값은 1 보다 작을 수 없습니다." << 1.0;
    QTest::newRow("lead time -3") << "edtLEAD_TIME" << "-3" << "입력 값은 0 보다 작을 수 없습니다." << 0.0;
    QTest::newRow("lead time empty") << "edtLEAD_TIME" << "" << "" << 0.0;
    QTest::newRow("lead time 7") << "edtLEAD_TIME" << "7" << "" << 7.0;
}

void TestOXI010::numbersCorrectedOnLeaving()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(double, value);
    TfrmOXI010& w = *m_w;
    // This local edit hides testsupport::edit, so the second half names that helper in full.
    auto* edit = w.findChild<TwNumEdit*>(field);
    QTest::keyClick(&w, Qt::Key_F4);
    edit->setFocus();
    edit->setText(typed);
    // Return leaves the field, and the correction happens on leaving.
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != edit);
    QCOMPARE(m_messages->errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(edit->Value(), value);
    // field.mid(3) drops the "edt" prefix, so "edtCHANGE_QTY" reads the CHANGE_QTY column of the
    // list record.
    QCOMPARE(w.List()->AsFloat(field.mid(3)), value);

    // F2 while still in the field corrects it the same way and stops.
    m_messages->clear();
    edit->setFocus();
    edit->setText(typed);
    // The required fields are filled so that an accepted number lets the save go through.
    testsupport::edit(w, "edtDIVIDE_CODE")->setText("10101");
    testsupport::edit(w, "edtITEM_NAME")->setText("시험");
    testsupport::edit(w, "edtGUMAE_UNIT")->setText("EA");
    testsupport::edit(w, "edtSOOBUL_UNIT")->setText("EA");
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(m_messages->errors, error.isEmpty() ? QStringList() : QStringList{error});
    // An error stops the save in insert state; without one the item is saved and the screen
    // returns to browsing.
    QCOMPARE(w.EditState, int(error.isEmpty() ? TfrmZOI010::esBrowse : TfrmZOI010::esInsert));
    // Only a saved item has a stored row to compare the number with.
    if (error.isEmpty())
        QCOMPARE(itemRow(w.List()->AsString("ITEM_CODE")).value(field.mid(3)).toDouble(), value);
}

void TestOXI010::classFilterCascade()
{
    TfrmOXI010& w = *m_w;
    // The major combo holds the "all" entry plus one entry per level-1 class; the middle combo
    // holds only the "all" entry until a major is chosen.
    const int majors = scalar("SELECT COUNT(*) FROM OX030MS WHERE DIVIDE_LEVEL = 1").toInt();
    QCOMPARE(child<QComboBox>(w, "ComboBox1")->count(), 1 + majors);
    QCOMPARE(child<QComboBox>(w, "ComboBox1")->itemText(0), QString("전체"));
    QCOMPARE(child<QComboBox>(w, "ComboBox1")->itemText(1), QString("1 : 소모품"));
    QCOMPARE(child<QComboBox>(w, "ComboBox2")->count(), 1);

    // Codes longer than one character: the code before " : " filters.
    choose(child<QComboBox>(w, "ComboBox1"), "L");
    QVERIFY(child<QComboBox>(w, "ComboBox2")->findText("LL1 : 농산물") > 0);
    choose(child<QComboBox>(w, "ComboBox2"), "LL1");
    // The minor combo is filled from the chosen middle class, each entry shown as code, " : " and
    // name.
    QCOMPARE(child<QComboBox>(w, "ComboBox3")->itemText(1).left(8), QString("LL101 : "));
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(w.RecordCount > 0);
    // F3 lists exactly the items whose code starts with LL1.
    QCOMPARE(w.RecordCount, itemCount("LL1"));
    for (int r = 0; r < w.List()->RecordCount(); ++r)
        QVERIFY(w.List()->ValueAt(r, "ITEM_CODE").toString().startsWith("LL1"));

    // Another major class resets both lower boxes; the major alone filters.
    choose(child<QComboBox>(w, "ComboBox1"), "1");
    QCOMPARE(child<QComboBox>(w, "ComboBox2")->currentText(), QString("전체"));
    QCOMPARE(child<QComboBox>(w, "ComboBox3")->count(), 1);
    QTest::keyClick(&w, Qt::Key_F3);
    // With only the major chosen, the search takes every item whose code starts with 1.
    QCOMPARE(w.RecordCount, itemCount("1"));

    // A new item starts in the minor class of the filter.
    choose(child<QComboBox>(w, "ComboBox2"), "102");
    choose(child<QComboBox>(w, "ComboBox3"), "10202");
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(edit(w, "edtDIVIDE_CODE")->text(), QString("10202"));
    QCOMPARE(edit(w, "edtDIVIDE_CODE_NM")->text(), QString("일회용품/포장재"));
    // New-item defaults: fixed purchase type 1, the stock box ticked, and the in-use box unticked.
    QVERIFY(child<QRadioButton>(w, "rdoFIXED_PRU_GUBUN1")->isChecked() && child<QCheckBox>(w, "chkSOOBUL_YN")->isChecked() && !child<QCheckBox>(w, "chkUSE_YN")->isChecked());
    QCOMPARE(child<TwNumEdit>(w, "edtCHANGE_QTY")->Value(), 1.0);
    QTest::keyClick(&w, Qt::Key_F8);
    // F8 cancels the new item, and the list is left with as many records as the screen counts.
    QCOMPARE(w.StatusMsg(), QString("작업이 취소 되었습니다."));
    QCOMPARE(w.List()->RecordCount(), w.RecordCount);
}

void TestOXI010::classLookupStandsInForTheCode()
{
    TfrmOXI010& w = *m_w;
    int shown = 0;
    // Counts lookup popups and cancels each one, so a popup that opens cannot block the test.
    popups() = [&](TfrmPopupWnd& popup) {
        ++shown;
        popup.Cancel();
    };
    QTest::keyClick(&w, Qt::Key_F4);
    edit(w, "edtDIVIDE_CODE")->setText("10202");
    // Return on a full minor-class code fills its name without a popup and puts the class code
    // into the item code field.
    QTest::keyClick(edit(w, "edtDIVIDE_CODE"), Qt::Key_Return);
    QCOMPARE(edit(w, "edtDIVIDE_CODE_NM")->text(), QString("일회용품/포장재"));
    QCOMPARE(edit(w, "edtITEM_CODE")->text(), QString("10202"));
    // Middle classes are not offered: "102" alone is no unique minor class.
    edit(w, "edtDIVIDE_CODE")->setFocus();
    edit(w, "edtDIVIDE_CODE")->setText("102");
    QTest::keyClick(edit(w, "edtDIVIDE_CODE"), Qt::Key_Return);
    // Only the code that matches no single minor class opened a popup, so shown is 1.
    QCOMPARE(shown, 1);
    // Emptied: class, name and the stand-in code go.
    edit(w, "edtDIVIDE_CODE")->setFocus();
    edit(w, "edtDIVIDE_CODE")->clear();
    QTest::keyClick(edit(w, "edtDIVIDE_CODE"), Qt::Key_Return);
    QVERIFY(edit(w, "edtDIVIDE_CODE_NM")->text().isEmpty() && edit(w, "edtITEM_CODE")->text().isEmpty());
    // A unit typed and left is filled with its name.
    edit(w, "edtGUMAE_UNIT")->setFocus();
    edit(w, "edtGUMAE_UNIT")->setText("K");
    // K is completed to KG in the field, in its name field and in the list record.
    QTest::keyClick(edit(w, "edtGUMAE_UNIT"), Qt::Key_Return);
    QCOMPARE(edit(w, "edtGUMAE_UNIT")->text(), QString("KG"));
    QCOMPARE(edit(w, "edtGUMAE_UNIT_NM")->text(), QString("KG"));
    QCOMPARE(w.List()->AsString("GUMAE_UNIT"), QString("KG"));
}

// The item code is drawn by the save: no state of the screen lets it be
// typed, and an edit never writes it.
void TestOXI010::itemCodeIsNeverTyped()
{
    TfrmOXI010& w = *m_w;
    QLineEdit* code = edit(w, "edtITEM_CODE");
    QTest::keyClick(&w, Qt::Key_F4);
    // The field is already read-only on a new item.
    QVERIFY(code->isReadOnly());
    // F8 abandons the new item before searching for an existing one.
    QTest::keyClick(&w, Qt::Key_F8);
    edit(w, "edtItem_code")->setText("10201002");
    QTest::keyClick(&w, Qt::Key_F3);
    QTest::keyClick(&w, Qt::Key_F5);
    QVERIFY(code->isReadOnly());
    // setText writes into a read-only field, which no keyboard can; the save must still keep the
    // stored code.
    code->setText("10201999");
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    QVERIFY(code->isReadOnly());
    QCOMPARE(itemCount("10201002"), 1);
    QCOMPARE(itemCount("10201999"), 0);
}

void TestOXI010::historyShowsLastFiveReceipts()
{
    TfrmOXI010& w = *m_w;
    // Both items start with no receipts, so the counts below are exact.
    db::dbsDB().exec("DELETE FROM OC010DT WHERE ITEM_CODE IN ('10201001', '10201003')");
    // Six receipts on days 1 to 6: odd days from V00012, even days from V00018, each amount 10000
    // plus 250 times the day.
    for (int i = 1; i <= 6; ++i)
        db::Query(db::dbsDB(), "INSERT INTO OC010DT (INSP_DATE, C_CODE, INSP_NUM, INSP_SEQ, INSP_NO, ITEM_CODE, COST_AMT)"
                               " VALUES (:D, :C, 1, 1, :NO, '10201003', :AMT)")
            .bind("D", QString("2024-03-%1").arg(i, 2, 10, QLatin1Char('0')))
            .bind("C", i % 2 ? "V00012" : "V00018")
            .bind("NO", QString("IN202403%1").arg(i, 4, 10, QLatin1Char('0')))
            .bind("AMT", 10000 + 250 * i)
            .exec();
    // A prefix search that lists both 10201001 and 10201003.
    edit(w, "edtItem_code")->setText("1020100");
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(w.List()->Locate("ITEM_CODE", "10201003"));
    // Only the five newest of the six are shown, newest first: day 6 at the top, day 2 at the
    // bottom, and day 1 dropped.
    QCOMPARE(child<TClientDataSet>(w, "cdsHistory")->RecordCount(), 5);
    QCOMPARE(child<TRealDBGrid>(w, "rdgHistory")->cellText(0, 0), QString("2024-03-06"));
    QCOMPARE(child<TRealDBGrid>(w, "rdgHistory")->cellText(4, 0), QString("2024-03-02"));
    // Day 6 is even, so its vendor is V00018, shown by name from VA050MS.
    QCOMPARE(child<TRealDBGrid>(w, "rdgHistory")->cellText(0, 2),
             scalar("SELECT C_NAME FROM VA050MS WHERE C_CODE = 'V00018'").toString());
    // 10000 + 250 × 6 = 11500, shown with a thousands separator.
    QCOMPARE(child<TRealDBGrid>(w, "rdgHistory")->cellText(0, 3), QString("11,500"));
    QVERIFY(child<TRealDBGrid>(w, "rdgHistory")->isColumnHidden(1));
    QVERIFY(w.List()->Locate("ITEM_CODE", "10201001"));
    // Moving to another item reloads the history for that item.
    QCOMPARE(child<TClientDataSet>(w, "cdsHistory")->RecordCount(), 0);
}

void TestOXI010::excelExportsTheItemList()
{
    TfrmOXI010& w = *m_w;
    edit(w, "edtItem_code")->setText("10302");
    QTest::keyClick(&w, Qt::Key_F3);
    QTemporaryDir dir;
    // The recorder answers the save dialog with this path, which has no extension; the file
    // appears with .xls added.
    m_messages->savePaths = {dir.filePath("items")};
    m_messages->defaultAnswer = false; // do not open it
    w.bbtExcel->click();
    // The proposed file name is the program's id.
    QCOMPARE(m_messages->proposedNames, QStringList{"OXI010"});
    QFile file(dir.filePath("items.xls"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray sheet = file.readAll();
    QBuffer buffer;
    // Encode gives each text in the form the sheet stores it, so a plain byte search can find the
    // title and the current item's name.
    TBiffWriter encoder(buffer);
    QVERIFY(sheet.contains(encoder.Encode("품목코드등록 - 품목 리스트")));
    QVERIFY(sheet.contains(encoder.Encode(w.List()->AsString("ITEM_NAME"))));
}

// "B" typed as purchase unit and F2 with the stock unit still empty: the
// save leaves the unit field first, its lookup offers BG, BT and BX; then
// the refusal's box moves the focus to the stock unit, whose colours follow.
// Only known units are saved.
void TestOXI010::unknownUnitIsNeverSaved()
{
    TfrmOXI010& w = *m_w;
    // Real message boxes are shown, so the queued modal answers below must close them.
    m_messages->realBoxes = true;
    const int before = itemCount("10302");
    typeKey(&w, Qt::Key_F4);
    QCOMPARE(QApplication::focusWidget(), edit(w, "edtDIVIDE_CODE"));
    typeText(&w, "10302");
    // Clicking the name field leaves the class field, which fills in the class name.
    QTest::mouseClick(edit(w, "edtITEM_NAME"), Qt::LeftButton);
    QCOMPARE(edit(w, "edtDIVIDE_CODE_NM")->text(), scalar("SELECT DIVIDE_NAME FROM OX030MS WHERE DIVIDE_CODE = '10302'").toString());
    typeText(&w, "시험 봉투");
    QTest::mouseClick(edit(w, "edtGUMAE_UNIT"), Qt::LeftButton);
    typeText(&w, "B");
    QStringList offered;
    // Queued for the two modals F2 brings. The first is the unit lookup, whose offered rows are
    // recorded and whose first row is taken; the second is the refusal box, closed with Return.
    answerModals({pickRow(0, &offered), pressKey(Qt::Key_Return)});
    typeKey(&w, Qt::Key_F2);
    QTRY_COMPARE(pendingModalAnswers(), 0);
    QCOMPARE(offered, (QStringList{"BG", "BT", "BX"}));
    QCOMPARE(m_messages->infos, QStringList{"수불단위는 반드시 입력하세요"});
    QTRY_VERIFY(w.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), edit(w, "edtSOOBUL_UNIT"));
    // The focused field is painted with this light yellow base; the field that was left keeps
    // another colour.
    const QColor yellow(0xff, 0xff, 0xc0);
    QTRY_COMPARE(edit(w, "edtSOOBUL_UNIT")->palette().color(QPalette::Base), yellow);
    QVERIFY(edit(w, "edtGUMAE_UNIT")->palette().color(QPalette::Base) != yellow);
    // The first offered row, BG, replaced the typed B.
    QCOMPARE(edit(w, "edtGUMAE_UNIT")->text(), QString("BG"));
    QCOMPARE(itemCount("10302"), before);

    // The focus is on the stock unit, so the typed text goes there.
    typeText(&w, "EA");
    typeKey(&w, Qt::Key_F2);
    QCOMPARE(w.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    QCOMPARE(itemCount("10302"), before + 1);
    QCOMPARE(scalar("SELECT COUNT(*) FROM OX010MS WHERE GUMAE_UNIT = 'B' OR SOOBUL_UNIT = 'B'").toInt(), 0);
    QCOMPARE(scalar("SELECT GUMAE_UNIT || '/' || SOOBUL_UNIT FROM OX010MS WHERE ITEM_NAME = '시험 봉투'").toString(),
             QString("BG/EA"));
}

// Opened from the menu, the screen has the keyboard in its first search
// field: what the user types at once searches.
void TestOXI010::openedScreenTakesTypingAtOnce()
{
    // The test's own window is dropped, so the only OXI010 is the one the main window opens.
    m_w.reset();
    TfrmO0Main main("PURCHASING", "purch");
    main.setLauncherServerName("none-for-this-test");
    main.resize(1280, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // Opens the screen by its program name and id, as the menu would.
    QVERIFY(main.OpenProgram("품목코드등록", "OXI010"));
    auto* w = main.findChild<TfrmOXI010*>();
    QVERIFY(w);
    QCOMPARE(QApplication::focusWidget(), edit(*w, "edtItem_code"));
    // Typing goes to the main window, and the focused search field inside the screen takes it.
    typeText(&main, "1020100");
    typeKey(&main, Qt::Key_F3);
    QCOMPARE(w->RecordCount, itemCount("1020100"));
    QVERIFY(w->RecordCount > 0);
    // The screen opened as a single tab.
    QCOMPARE(main.tabCount(), 1);
}

// Opens the screen from the program table, docked, with the demo data, and
// when PURCHASING_SCREENSHOTS names a folder saves a picture there.
void TestOXI010::dockedScreenPicture()
{
    m_w.reset();
    TfrmO0Main main("PURCHASING", "purch");
    main.setLauncherServerName("none-for-this-test");
    main.resize(1280, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(main.OpenProgram("품목코드등록", "OXI010"));
    auto* w = main.findChild<TfrmOXI010*>();
    QVERIFY(w);
    // Filters on major class 1 and searches with the button, so the picture shows a full list.
    choose(child<QComboBox>(*w, "ComboBox1"), "1");
    w->bbtSearch->click();
    QCOMPARE(w->RecordCount, itemCount("1"));
    QVERIFY(w->List()->Locate("ITEM_CODE", "10101002"));
    // The history holds at most five receipts, or fewer if the item has fewer.
    QCOMPARE(child<TClientDataSet>(*w, "cdsHistory")->RecordCount(),
             qMin(5, scalar("SELECT COUNT(*) FROM OC010DT WHERE ITEM_CODE = '10101002'").toInt()));
    QVERIFY(w->bbtExcel->isVisible());
    QVERIFY(savePicture(main, "oxi010.png"));
}

// A save does not search again: with search conditions the saved item does
// not meet, it stays listed and current, and the panel shows the code the
// new item got.
void TestOXI010::saveKeepsTheSavedItemListed()
{
    TfrmOXI010& w = *m_w;
    // Any lookup popup fails the test: every code typed here is complete and must resolve on
    // leaving the field.
    popups() = [](TfrmPopupWnd& popup) {
        popup.Cancel();
        QFAIL("no lookup popup expected");
    };
    edit(w, "edtItem_name")->setFocus();
    // A name search whose results the new item will not match.
    typeKeys(edit(w, "edtItem_name"), "각티");
    QTest::keyClick(&w, Qt::Key_F3);
    const int listed = w.RecordCount;
    QVERIFY(listed > 0);

    QTest::keyClick(&w, Qt::Key_F4);
    typeAndLeave(edit(w, "edtDIVIDE_CODE"), "10302");
    QCOMPARE(QApplication::focusWidget(), edit(w, "edtITEM_NAME"));
    typeKeys(edit(w, "edtITEM_NAME"), "행주 (면)");
    typeAndLeave(edit(w, "edtGUMAE_UNIT"), "BX");
    typeAndLeave(edit(w, "edtSOOBUL_UNIT"), "EA");
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    const QString code = scalar("SELECT ITEM_CODE FROM OX010MS WHERE ITEM_NAME = '행주 (면)'").toString();
    QVERIFY(code.startsWith("10302"));
    // One more row than the search found, although the new item's name does not match that search.
    QCOMPARE(w.RecordCount, listed + 1);
    QCOMPARE(w.List()->RecordCount(), listed + 1);
    QCOMPARE(w.List()->AsString("ITEM_CODE"), code);
    QCOMPARE(edit(w, "edtITEM_CODE")->text(), code);
    const int row = w.ListGrid()->currentIndex().row();
    // The grid's highlighted row is the list's current record; RecNo counts from 1, grid rows from
    // 0.
    QCOMPARE(row, w.List()->RecNo() - 1);
    QCOMPARE(w.ListGrid()->cellText(row, w.ListGrid()->columnOfField("ITEM_CODE")), code);
    // The new row carries the class path from OX030MS_VIEW and the same unit name the panel shows.
    QCOMPARE(w.ListGrid()->cellText(row, w.ListGrid()->columnOfField("DIVIDE_PATH")),
             scalar("SELECT DIVIDE_PATH FROM OX030MS_VIEW WHERE DIVIDE_CODE = '10302'").toString());
    QCOMPARE(w.ListGrid()->cellText(row, w.ListGrid()->columnOfField("GUMAE_UNIT_NM")), edit(w, "edtGUMAE_UNIT_NM")->text());
    QVERIFY(!edit(w, "edtGUMAE_UNIT_NM")->text().isEmpty());

    // An edit that takes an item out of the search conditions keeps it too.
    QVERIFY(w.List()->Locate("ITEM_NAME", w.List()->ValueAt(0, "ITEM_NAME")));
    const QString edited = w.List()->AsString("ITEM_CODE");
    const QString oldName = w.List()->AsString("ITEM_NAME");
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(QApplication::focusWidget(), edit(w, "edtITEM_NAME"));
    edit(w, "edtITEM_NAME")->selectAll();
    typeKeys(edit(w, "edtITEM_NAME"), "린스 (시험)");
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    // The count is unchanged, the edited item stays current under its new name, and the new item
    // is still in the list.
    QCOMPARE(w.RecordCount, listed + 1);
    QCOMPARE(w.List()->AsString("ITEM_CODE"), edited);
    QCOMPARE(w.List()->AsString("ITEM_NAME"), QString("린스 (시험)"));
    QVERIFY(w.List()->Locate("ITEM_CODE", code));

    // The rename is undone and the new item deleted, so later tests see the demo data as before.
    db::Query(db::dbsDB(), "UPDATE OX010MS SET ITEM_NAME = :N WHERE ITEM_CODE = :C").bind("N", oldName).bind("C", edited).exec();
    db::Query(db::dbsDB(), "DELETE FROM OX010MS WHERE ITEM_CODE = :C").bind("C", code).exec();
}

// The purchase type column shows the stored code; the receipts history
// lists receipts of known vendors only.
void TestOXI010::listShowsWhatIsStored()
{
    TfrmOXI010& w = *m_w;
    // Type 2 on 10201003 and two receipts for it, one from V00012 and one from V99999.
    db::dbsDB().exec("UPDATE OX010MS SET FIXED_PRU_GUBUN = '2' WHERE ITEM_CODE = '10201003'");
    db::dbsDB().exec("DELETE FROM OC010DT WHERE ITEM_CODE = '10201003'");
    for (const auto& [no, vendor] : {std::pair{"IN2024030001", "V00012"}, std::pair{"IN2024030002", "V99999"}})
        db::Query(db::dbsDB(), "INSERT INTO OC010DT (INSP_DATE, C_CODE, INSP_NUM, INSP_SEQ, INSP_NO, ITEM_CODE, COST_AMT)"
                               " VALUES ('2024-03-01', :C, 1, 1, :NO, '10201003', 100)")
            .bind("C", vendor)
            .bind("NO", no)
            .exec();
    edit(w, "edtItem_code")->setText("1020100");
    QTest::keyClick(&w, Qt::Key_F3);
    const int column = w.ListGrid()->columnOfField("FIXED_PRU_GUBUN");
    QVERIFY(w.List()->Locate("ITEM_CODE", "10201003"));
    // The column shows the stored code 2, and the panel's radio button matches it.
    QCOMPARE(w.ListGrid()->cellText(w.List()->RecNo() - 1, column), QString("2"));
    QVERIFY(child<QRadioButton>(w, "rdoFIXED_PRU_GUBUN2")->isChecked());
    // Only the V00012 receipt is listed.
    QCOMPARE(child<TClientDataSet>(w, "cdsHistory")->RecordCount(), 1);
    QCOMPARE(child<TClientDataSet>(w, "cdsHistory")->AsString("C_CODE"), QString("V00012"));
    QVERIFY(w.List()->Locate("ITEM_CODE", "10201001"));
    QCOMPARE(w.ListGrid()->cellText(w.List()->RecNo() - 1, column), w.List()->AsString("FIXED_PRU_GUBUN"));
    // Type 1 is written back afterwards.
    db::dbsDB().exec("UPDATE OX010MS SET FIXED_PRU_GUBUN = '1' WHERE ITEM_CODE = '10201003'");
}

// The save dialog may be taken to the database's own folder. Listing it must
// not touch the database's files: the client's locks on them are held per
// process, closing any other handle of them drops the locks, and the next
// program that reads the database then takes the client's journal away, so
// that every later save is lost.
void TestOXI010::saveSurvivesTheFileDialogInTheDatabaseFolder()
{
    if (usingPostgres())
        QSKIP("a server database has no files beside the client");
    TfrmOXI010& w = *m_w;
    const QString file = m_client->database().name();
    const QString folder = QFileInfo(file).canonicalPath();
    // Both side files must exist beside the database before the dialog is used.
    QVERIFY(QFile::exists(file + "-wal") && QFile::exists(file + "-shm"));
    edit(w, "edtItem_code")->setText("10201002");
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(w.RecordCount, 1);

    // "엑셀": the user takes the dialog to the database's folder, looks, and
    // cancels.
    QString startedIn;
    bool listed = false;
    // The Excel button blocks in the dialog's own event loop, so a timer that fires every 20 ms
    // finds the modal dialog and drives it from inside that loop.
    QTimer driver;
    driver.setInterval(20);
    connect(&driver, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped at once, so the dialog is driven only one time.
        driver.stop();
        startedIn = dialog->directory().canonicalPath();
        auto* model = dialog->findChild<QFileSystemModel*>();
        bool loaded = false;
        // directoryLoaded tells when the model has listed the database's folder. Without a model,
        // loaded stays false and listed stays false.
        if (model)
            connect(model, &QFileSystemModel::directoryLoaded, dialog, [&](const QString& path) {
                loaded = loaded || QFileInfo(path).canonicalFilePath() == folder;
            });
        dialog->setDirectory(folder);
        // Waits up to 10 s for the listing.
        listed = QTest::qWaitFor([&] { return loaded; }, 10000);
        // Shown for a while, as a user would look at it.
        dialog->grab();
        QTest::qWait(300);
        dialog->grab();
        // Rejecting the dialog cancels the save.
        dialog->reject();
    });
    driver.start();
    // Only this click uses the real save dialog; the recorder answers all others.
    m_messages->realSaveDialog = true;
    w.bbtExcel->click();
    m_messages->realSaveDialog = false;
    QVERIFY(listed);
    QVERIFY(!startedIn.isEmpty() && startedIn != folder); // it does not start there
    QCOMPARE(w.StatusMsg(), QString("저장할 파일 이름을 지정하지 않았습니다."));
    w.activateWindow(); // the window manager's part once the dialog is gone
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // The locks are still the client's, as another program sees them; it
    // reads the database and ends; then the client saves.
    QCOMPARE(lockHoldersInAnotherProcess(file), heldByThisProcess());
    QCOMPARE(readInAnotherProcess(file, "SELECT COUNT(*) FROM OX010MS WHERE ITEM_CODE = '10201002'"), QString("1"));
    const QString oldName = scalar("SELECT ITEM_NAME FROM OX010MS WHERE ITEM_CODE = '10201002'").toString();
    QTest::keyClick(&w, Qt::Key_F5);
    edit(w, "edtITEM_NAME")->selectAll();
    typeKeys(edit(w, "edtITEM_NAME"), "식기세척기 린스 (대용량)");
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));

    // Others see the save, and it outlives the client's connection.
    const QString read = "SELECT ITEM_NAME FROM OX010MS WHERE ITEM_CODE = '10201002'";
    QCOMPARE(readInAnotherProcess(file, read), QString("식기세척기 린스 (대용량)"));
    // With the client's connection closed, another process still reads the new name.
    db::dbsDB().close();
    QCOMPARE(readInAnotherProcess(file, read), QString("식기세척기 린스 (대용량)"));
    // Reopened with the same file and credentials, so the name can be restored and later tests
    // have a database.
    db::dbsDB().open(file, m_client->database().user(), m_client->database().password());
    db::Query(db::dbsDB(), "UPDATE OX010MS SET ITEM_NAME = :N WHERE ITEM_CODE = '10201002'").bind("N", oldName).exec();
}

QTEST_MAIN(TestOXI010)
#include "tst_oxi010.moc"
