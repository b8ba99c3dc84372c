// The entry cycle of a declared screen, against a real table of the schema:
// required fields in order, the generated insert and update with the audit
// columns, fixed key fields, a duplicate key refused on its field with
// nothing written, and the delete.

#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "common/DataSetQuery.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"
#include "framework/screens/EntryScreen.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/NumEdit.h"

#include <QtTest>

using namespace testsupport;

namespace {

// Serves as the declaration's list callback. It filters OX050MS on STRG_CODE through PrefixMatch,
// with the search value bound as STRG_CODE. It sorts by STRG_CODE then ITEM_CODE, the same order
// stocks() uses, so the list position can be compared with the rows read back.
void openStocks(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    OpenDataSet(cds, db,
                "SELECT A.* FROM OX050MS A WHERE " + PrefixMatch("A.STRG_CODE") + " ORDER BY A.STRG_CODE, A.ITEM_CODE",
                {{"STRG_CODE", search.value("STRG_CODE")}});
}

// The two key fields are declared warehouse first, then item, and both are fixedOnEdit and
// required. requiredInDeclaredOrder relies on that order: only the first empty field in it is
// reported. scale(2) on LIMI_STOCK lets values such as 12.25 be typed and saved.
TEntryDecl stockDecl()
{
    using namespace decl;
    TEntryDecl d;
    d.caption = "적정재고";
    d.table = "OX050MS";
    d.dataSet = "cdsOX050MS";
    d.grid = "rdgOX050MS";
    d.search = {Text("edtStrg_code", "창고코드", "STRG_CODE", 50)};
    d.columns = {{"STRG_CODE", "창고", 50}, {"ITEM_CODE", "품목", 80}, TDBGridColumn("LIMI_STOCK", "적정재고", 90)};
    d.input = {
        Text("dbeSTRG_CODE", "창고코드", "STRG_CODE", 44).fixedOnEdit().required("창고코드는 반드시 입력하세요"),
        Text("dbeITEM_CODE", "품목코드", "ITEM_CODE", 80).fixedOnEdit().required("품목코드는 반드시 입력하세요"),
        Number("dbeLIMI_STOCK", "적정재고", "LIMI_STOCK", 90).scale(2),
    };
    d.list = openStocks;
    return d;
}

class TfrmTST050 : public TEntryScreen {
public:
    // Start() runs in the constructor, after the base has received the declaration, so the screen
    // is fully built before showActive shows it.
    TfrmTST050() : TEntryScreen("frmTST050", stockDecl()) { Start(); }
};

// Reads the table directly, not through the screen, and only the rows with STRG_CODE starting with
// T, which are the ones init clears. Each row is written as code/item/quantity/U_EMP_NO.
// QString::number drops trailing zeros, so 7.0 reads "7" and 3.5 reads "3.5".
QStringList stocks()
{
    db::Query q(db::dbsDB(), "SELECT STRG_CODE, ITEM_CODE, LIMI_STOCK, U_EMP_NO FROM OX050MS "
                             "WHERE STRG_CODE LIKE 'T%' ORDER BY STRG_CODE, ITEM_CODE");
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text("STRG_CODE") + "/" + q.text("ITEM_CODE") + "/" + QString::number(q.number("LIMI_STOCK")) + "/"
                + q.text("U_EMP_NO");
    return out;
}

} // namespace

class TestEntryDecl : public QObject {
    Q_OBJECT

private slots:
    // The client is created once, for the whole run, as P0001, and every row written is expected
    // to carry P0001 in its U_EMP_NO audit column.
    void initTestCase() { m_client = std::make_unique<DemoClient>("P0001"); }
    void cleanupTestCase() { m_client.reset(); }
    void init();
    void cleanup()
    {
        m_w.reset();
        m_messages.reset();
    }

    void requiredInDeclaredOrder_data();
    void requiredInDeclaredOrder();
    void insertEditDelete();
    void duplicateKeyRefusedOnItsField();

private:
    void add(const QString& strg, const QString& item, const QString& qty);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmTST050> m_w;
};

void TestEntryDecl::init()
{
    // Only the T-prefixed rows are removed, so each test starts with none of its own rows while
    // other rows stay.
    db::dbsDB().exec("DELETE FROM OX050MS WHERE STRG_CODE LIKE 'T%'");
    m_messages = std::make_unique<RecordingMessages>();
    m_w = showActive<TfrmTST050>();
    QVERIFY(m_w);
}

// Presses F4 for a new record, fills the three inputs and presses F2. It checks nothing itself:
// each caller inspects the messages, the focus and the table afterwards.
void TestEntryDecl::add(const QString& strg, const QString& item, const QString& qty)
{
    TfrmTST050& w = *m_w;
    QTest::keyClick(&w, Qt::Key_F4);
    edit(w, "dbeSTRG_CODE")->setText(strg);
    edit(w, "dbeITEM_CODE")->setText(item);
    edit(w, "dbeLIMI_STOCK")->setText(qty);
    QTest::keyClick(&w, Qt::Key_F2);
}

void TestEntryDecl::requiredInDeclaredOrder_data()
{
    QTest::addColumn<QString>("strg");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("both empty") << "" << "" << "창고코드는 반드시 입력하세요" << "dbeSTRG_CODE";
    // The single space must count as empty: the warehouse message is still expected even though
    // the item is filled.
    QTest::newRow("no warehouse") << " " << "I1" << "창고코드는 반드시 입력하세요" << "dbeSTRG_CODE";
    QTest::newRow("no item") << "T01" << "" << "품목코드는 반드시 입력하세요" << "dbeITEM_CODE";
}

void TestEntryDecl::requiredInDeclaredOrder()
{
    QFETCH(QString, strg);
    QFETCH(QString, item);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // Whatever field is refused, the test expects exactly one info message, the focus on that
    // field, the insert state kept, the typed quantity of 5 kept and no row written.
    add(strg, item, "5");
    QCOMPARE(m_messages->infos, QStringList{message});
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(m_w->EditState, int(TfrmZOI010::esInsert));
    QCOMPARE(child<TwNumEdit>(*m_w, "dbeLIMI_STOCK")->Value(), 5.0);
    QCOMPARE(stocks(), QStringList());
}

void TestEntryDecl::insertEditDelete()
{
    TfrmTST050& w = *m_w;
    // The search value is set before saving, so the list that is read after each save contains
    // both T01 rows and RecordCount can reach 2.
    edit(w, "edtStrg_code")->setText("T");
    add("T01", "I2", "3.5");
    add("T01", "I1", "7");
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(w.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    // I1 comes first although it was saved second, because stocks() orders by ITEM_CODE.
    QCOMPARE(stocks(), (QStringList{"T01/I1/7/P0001", "T01/I2/3.5/P0001"}));
    // The list is read again and stays on the record saved last.
    QCOMPARE(w.RecordCount, 2);
    QCOMPARE(w.List()->AsString("ITEM_CODE"), QString("I1"));

    // Editing fixes the key fields; only the other columns are written.
    QTest::keyClick(&w, Qt::Key_F5);
    QVERIFY(edit(w, "dbeSTRG_CODE")->isReadOnly());
    QVERIFY(edit(w, "dbeITEM_CODE")->isReadOnly());
    edit(w, "dbeLIMI_STOCK")->setText("12.25");
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    QCOMPARE(stocks(), (QStringList{"T01/I1/12.25/P0001", "T01/I2/3.5/P0001"}));
    QVERIFY(!edit(w, "dbeSTRG_CODE")->isReadOnly());

    // Delete takes the current record by its key, and the list follows.
    QTest::keyClick(&w, Qt::Key_F9);
    // The confirmation is asked exactly once, and the answer lets the delete run.
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(stocks(), QStringList{"T01/I2/3.5/P0001"});
    QCOMPARE(w.RecordCount, 1);
}

void TestEntryDecl::duplicateKeyRefusedOnItsField()
{
    TfrmTST050& w = *m_w;
    // The second add repeats the key T01/I1 with the quantity 9. The test expects it to be refused
    // as an info, not an error box. The focus goes to the first key field, the insert state and
    // the typed 9 stay, and the stored row keeps 7.
    add("T01", "I1", "7");
    add("T01", "I1", "9");
    QCOMPARE(m_messages->infos, QStringList{"이미 등록된 자료 입니다. 확인 하시고 등록 하십시오."});
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("dbeSTRG_CODE"));
    QCOMPARE(w.EditState, int(TfrmZOI010::esInsert));
    QCOMPARE(child<TwNumEdit>(w, "dbeLIMI_STOCK")->Value(), 9.0);
    QCOMPARE(stocks(), QStringList{"T01/I1/7/P0001"});
    // Another key saves from the same state.
    edit(w, "dbeITEM_CODE")->setText("I3");
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(stocks(), (QStringList{"T01/I1/7/P0001", "T01/I3/9/P0001"}));
}

QTEST_MAIN(TestEntryDecl)
#include "tst_entrydecl.moc"
