/*
 * Tests the dataset helpers OpenDataSet, FillTree and TreeCode against a new empty database for
 * each test. init() creates an ITEMS table with three rows, and cleanup() drops the whole
 * TestDatabase. The tests check the column names and value types a query gives, how NULL and empty
 * text read, and that reopening keeps the current record by key fields. They also check that a
 * failed open leaves the dataset unchanged, and that a tree built from tab-indented rows keeps its
 * current node by code.
 */
#include "TestDatabase.h"

#include "common/DataSetQuery.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "toolkit/ClientDataSet.h"

#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace testsupport;

namespace {

// Only qlonglong counts as whole; an int would fail.
bool isWholeNumber(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong;
}

// Ordered by code, so the positions are known: A1 is 1, A2 is 2 and B1 is 3.
const char* kAll = "SELECT CODE, SEQ FROM ITEMS ORDER BY CODE";

} // namespace

class TestDataSetQuery : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensWithNamedParametersAndNormalisedValues();
    void reopenKeepsTheCurrentRecordByKey();
    void failureLeavesTheDataSetAsItWas();
    void treeFromTabbedRowsKeepsTheCurrentNode();

private:
    // Binds the whole hash by name, then runs the statement on the test database.
    void exec(const QString& sql, const QVariantHash& params = {}) { db::Query(m_test->db(), sql).bindAll(params).exec(); }

    // Made fresh in init() and dropped in cleanup(), so no test sees another's rows.
    std::unique_ptr<TestDatabase> m_test;
};

void TestDataSetQuery::init()
{
    m_test = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
    m_test->db().exec("CREATE TABLE ITEMS (CODE VARCHAR(8) PRIMARY KEY, NAME VARCHAR(30), QTY NUMERIC(13,5), "
         "AMT NUMERIC(17,0), SEQ INTEGER)");
    // The empty name is written as a literal: bound values could not carry it.
    exec("INSERT INTO ITEMS VALUES ('A1', 'Apple', 2, 100, 1)");
    // A2 also leaves AMT NULL, so any product with AMT is NULL for that row.
    exec("INSERT INTO ITEMS VALUES ('A2', '', 1.5, NULL, 2)");
    exec("INSERT INTO ITEMS VALUES ('B1', NULL, 0.1, 3, 3)");
}

void TestDataSetQuery::cleanup()
{
    m_test.reset();
}

void TestDataSetQuery::opensWithNamedParametersAndNormalisedValues()
{
    qInfo("engine: %s", qPrintable(engineName()));
    TClientDataSet cds;
    // The parameter names differ in case from :prefix and :seq, which the open must accept. Prefix
    // "A" with seq >= 1 keeps A1 and A2, so the window count is 2.
    OpenDataSet(cds, m_test->db(),
                "select code, name, qty, amt, seq, qty * amt as total, qty * 0.1 as tenth, count(*) over () as cnt "
                "from items where code like :prefix || '%' and seq >= :seq order by code",
                {{"PREFIX", "A"}, {"seq", 1}});
    QCOMPARE(cds.FieldNames(), QStringList({"CODE", "NAME", "QTY", "AMT", "SEQ", "TOTAL", "TENTH", "CNT"}));
    QCOMPARE(cds.RecordCount(), 2);

    // Decimal columns hold doubles on every engine, also for whole values
    // (SQLite keeps NUMERIC 2 as an integer), whole numbers are qlonglong
    // (int, int8 or SQLite integer), and every number reads the same as text.
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(cds.ValueAt(r, "QTY").typeId(), int(QMetaType::Double));
        QCOMPARE(cds.ValueAt(r, "TENTH").typeId(), int(QMetaType::Double));
        QVERIFY(isWholeNumber(cds.ValueAt(r, "SEQ")));
        QVERIFY(isWholeNumber(cds.ValueAt(r, "CNT")));
    }
    QCOMPARE(cds.ValueAt(0, "AMT").typeId(), int(QMetaType::Double));
    // TOTAL for A1 is 2 × 100 = 200, which may arrive as either type but reads "200" as text.
    QVERIFY(isWholeNumber(cds.ValueAt(0, "TOTAL")) || cds.ValueAt(0, "TOTAL").typeId() == QMetaType::Double);
    QCOMPARE(cds.AsFloat("QTY"), 2.0);
    QCOMPARE(cds.AsString("QTY"), QString("2"));
    QCOMPARE(cds.AsString("TOTAL"), QString("200"));
    QCOMPARE(cds.AsInteger("CNT"), 2);

    // The empty text and the NULLs read as NULL.
    cds.Next();
    QCOMPARE(cds.AsString("CODE"), QString("A2"));
    QCOMPARE(cds.AsFloat("QTY"), 1.5);
    // 1.5 × 0.1 must read as "0.15", not as the nearest binary fraction.
    QCOMPARE(cds.AsString("TENTH"), QString("0.15"));   // no binary residue
    QVERIFY(cds.IsNull("NAME"));
    QVERIFY(cds.IsNull("AMT"));
    QVERIFY(cds.IsNull("TOTAL"));
}

void TestDataSetQuery::reopenKeepsTheCurrentRecordByKey()
{
    TClientDataSet cds;
    OpenDataSet(cds, m_test->db(), kAll);
    // B1 is record 3 before the reopen.
    QVERIFY(cds.Locate("CODE", "B1"));
    QSignalSpy resets(&cds, &TClientDataSet::dataChanged);
    QSignalSpy scrolls(&cds, &TClientDataSet::afterScroll);
    QSignalSpy inserted(&cds, &TClientDataSet::rowInserted);

    // A new record before it: the same record, one position further.
    exec("INSERT INTO ITEMS (CODE, SEQ) VALUES ('A0', 9)");
    // With A0 inserted, the order is A0, A1, A2, B1, so B1 is found again at position 4. The
    // reopen shows as one full reset and one scroll, never as an inserted row.
    OpenDataSet(cds, m_test->db(), kAll, {}, {"CODE"});
    QCOMPARE(cds.AsString("CODE"), QString("B1"));
    QCOMPARE(cds.RecNo(), 4);
    QCOMPARE(resets.size(), 1);
    QCOMPARE(scrolls.size(), 1);
    QCOMPARE(inserted.size(), 0);

    // A numeric key found by value.
    QVERIFY(cds.Locate("CODE", "A2"));
    // A2 has SEQ 2 and is found again through that number.
    OpenDataSet(cds, m_test->db(), kAll, {}, {"SEQ"});
    QCOMPARE(cds.AsString("CODE"), QString("A2"));

    // The record is gone: the same position, or the last one.
    cds.Last();
    // Last was B1. With it gone, its position 4 is past the three remaining rows, so the current
    // record falls to the last one, A2.
    exec("DELETE FROM ITEMS WHERE CODE = 'B1'");
    OpenDataSet(cds, m_test->db(), kAll, {}, {"CODE"});
    QCOMPARE(cds.AsString("CODE"), QString("A2"));

    // Without keys: the first record.
    OpenDataSet(cds, m_test->db(), kAll);
    QCOMPARE(cds.RecNo(), 1);

    // Nothing found at all: empty, and afterScroll says so.
    scrolls.clear();
    // No row matches, yet the field list is still built, and one afterScroll reports the empty
    // result.
    OpenDataSet(cds, m_test->db(), "SELECT CODE FROM ITEMS WHERE CODE = :CODE", {{"CODE", "!@#$%"}}, {"CODE"});
    QVERIFY(cds.IsEmpty());
    QCOMPARE(cds.FieldNames(), QStringList({"CODE"}));
    QCOMPARE(scrolls.size(), 1);
}

void TestDataSetQuery::failureLeavesTheDataSetAsItWas()
{
    TClientDataSet cds;
    OpenDataSet(cds, m_test->db(), kAll);
    cds.Last();
    // One query names an unknown column and the other leaves :CODE unbound. Both must leave the
    // three rows, the current record B1 and the enabled controls as they were.
    QVERIFY_THROWS_EXCEPTION(db::DbError, OpenDataSet(cds, m_test->db(), "SELECT NOPE FROM ITEMS"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, OpenDataSet(cds, m_test->db(), "SELECT CODE FROM ITEMS WHERE CODE = :CODE"));
    QCOMPARE(cds.RecordCount(), 3);
    QCOMPARE(cds.AsString("CODE"), QString("B1"));
    QVERIFY(!cds.ControlsDisabled());

    // A key field the result lacks is the caller's mistake, caught before loading.
    QVERIFY_THROWS_EXCEPTION(EDataSetError, OpenDataSet(cds, m_test->db(), "SELECT NAME FROM ITEMS", {}, {"CODE"}));
    QCOMPARE(cds.FieldNames(), QStringList({"CODE", "SEQ"}));
    QCOMPARE(cds.AsString("CODE"), QString("B1"));
    QVERIFY(!cds.ControlsDisabled());
}

void TestDataSetQuery::treeFromTabbedRowsKeepsTheCurrentNode()
{
    m_test->db().exec("CREATE TABLE NODES (N INTEGER PRIMARY KEY, CODE VARCHAR(5), TREE VARCHAR(30))");
    // A row's depth is its count of leading tabs. 10201 sits under 102, and the last row sits
    // under 2, the node before it.
    const QStringList rows{"1 : 식품", "\t101 : 육류", "\t102 : 수산", "\t\t10201 : 생선", "2 : 비품",
                           "\t\t\t201 : 깊은 행"}; // deeper than its place: under the last node
    for (int n = 0; n < rows.size(); ++n)
        exec("INSERT INTO NODES (N, CODE, TREE) VALUES (:N, :C, :T)",
             {{"N", n}, {"C", rows.at(n).trimmed().section(' ', 0, 0)}, {"T", rows.at(n)}});
    const QString sql = "SELECT CODE, TREE FROM NODES ORDER BY N";
    QTreeWidget tree;
    FillTree(&tree, m_test->db(), sql);
    QCOMPARE(tree.topLevelItemCount(), 2);
    QTreeWidgetItem* fish = tree.topLevelItem(0)->child(1)->child(0);
    QCOMPARE(fish->text(0), QString("10201 : 생선"));
    QCOMPARE(tree.topLevelItem(1)->child(0)->text(0), QString("201 : 깊은 행"));
    QVERIFY(fish->parent()->isExpanded());
    // Right after the first fill no item is current, so TreeCode gives empty text.
    QCOMPARE(TreeCode(&tree), QString());

    tree.setCurrentItem(fish);
    QSignalSpy changes(&tree, &QTreeWidget::currentItemChanged);
    // The refill finds 10201 again by code and makes it current without emitting
    // currentItemChanged.
    FillTree(&tree, m_test->db(), sql);
    QCOMPARE(TreeCode(&tree), QString("10201"));
    QCOMPARE(changes.count(), 0);
    exec("DELETE FROM NODES WHERE CODE = '10201'");
    // Once the current code is deleted, the refill leaves no item current.
    FillTree(&tree, m_test->db(), sql);
    QCOMPARE(TreeCode(&tree), QString());
}

QTEST_MAIN(TestDataSetQuery)
#include "tst_datasetquery.moc"
