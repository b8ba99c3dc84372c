/*
 * Checks the master schema, each test on a fresh TestDatabase. The class and warehouse views must
 * list inserted rows in tree order with their indented text and name path, and nine master tables
 * must refuse a repeated key. Rows go in through insert(), which turns a column-to-value hash into
 * a parameterised INSERT. Views are read back through treeRows(), which flattens each row to one
 * string so a single list compare checks the whole view.
 */
#include "TestDatabase.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QtTest>

using namespace testsupport;

namespace {

// Builds INSERT INTO table (A, B) VALUES (:A, :B) from the hash keys and binds the values by those
// names. The keys are sorted so the SQL text does not depend on QVariantHash's iteration order.
// They go into the statement unquoted, so they must be plain column names.
void insert(db::Database& d, const QString& table, const QVariantHash& row)
{
    QStringList cols = row.keys();
    cols.sort();
    QStringList params;
    for (const QString& c : cols)
        params << ":" + c;
    db::Query(d, QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(", "), params.join(", ")))
        .bindAll(row)
        .exec();
}

// One view row as "ROWCNT|node text|path", node text with its tabs shown as '>'.
QStringList treeRows(db::Database& d, const QString& view, const QString& tree, const QString& path)
{
    // SELECT * yields rows in the view's own order; tabs become '>' so a level-3 node reads as
    // '>>10101 : ...' in the expected lists.
    db::Query q(d, "SELECT * FROM " + view);
    q.exec();
    QStringList out;
    while (q.next())
        out << QString("%1|%2|%3").arg(q.text("ROWCNT"), q.text(tree).replace('\t', '>'), q.text(path));
    return out;
}

} // namespace

class TestSchemaMaster : public QObject {
    Q_OBJECT

private slots:
    void classTreeInTreeOrder();
    void warehouseTreeInTreeOrder();
    void duplicateKeyIsRefused_data();
    void duplicateKeyIsRefused();
};

void TestSchemaMaster::classTreeInTreeOrder()
{
    TestDatabase t;
    // Inserted out of order. Middle class 102 sorts before 101 by its DIVIDE_NO;
    // 10102 has no DIVIDE_NO and sorts by its code; X01's parent does not exist,
    // so it stands at the top.
    const QList<QVariantList> classes = {
        {"LL101", "채소류", "LL1", 3, "LL101"}, {"10102", "위생용품", "101", 3, QString()},
        {"L", "식음료", QString(), 1, "L"},     {"101", "객실소모품", "1", 2, "101"},
        {"X01", "미분류", "X", 2, "X01"},       {"LL1", "농산물", "L", 2, "LL1"},
        {"10101", "어메니티", "101", 3, "10101"}, {"102", "주방소모품", "1", 2, "100"},
        {"1", "소모품", QString(), 1, "1"},
    };
    for (const auto& c : classes)
        insert(t.db(), "OX030MS",
               {{"DIVIDE_CODE", c[0]}, {"DIVIDE_NAME", c[1]}, {"PARENT_CODE", c[2]}, {"DIVIDE_LEVEL", c[3]},
                {"DIVIDE_NO", c[4]}});

    // Under 1, 102 sorts by its DIVIDE_NO 100 ahead of 101 with 101. Under 101, 10101 sorts by
    // 10101, and 10102, lacking a DIVIDE_NO, by its code 10102. The top classes 1 and L follow
    // their own DIVIDE_NO. X01, shown at the top with DIVIDE_NO X01, sorts after L.
    const QStringList expected = {
        "0|1 : 소모품|소모품",
        "1|>102 : 주방소모품|소모품 > 주방소모품",
        "2|>101 : 객실소모품|소모품 > 객실소모품",
        "3|>>10101 : 어메니티|소모품 > 객실소모품 > 어메니티",
        "4|>>10102 : 위생용품|소모품 > 객실소모품 > 위생용품",
        "5|L : 식음료|식음료",
        "6|>LL1 : 농산물|식음료 > 농산물",
        "7|>>LL101 : 채소류|식음료 > 농산물 > 채소류",
        "8|X01 : 미분류|미분류",
    };
    QCOMPARE(treeRows(t.db(), "OX030MS_VIEW", "DIVIDE_TREE", "DIVIDE_PATH"), expected);

    // The columns the screens read besides the tree ones.
    db::Query q(t.db(), "SELECT DIVIDE_CODE, DIVIDE_NAME, PARENT_CODE, DIVIDE_NO, DIVIDE_LEVEL FROM OX030MS_VIEW "
                        "WHERE DIVIDE_CODE = :C");
    // 10102 shows its missing DIVIDE_NO is passed through as NULL, not filled with the code used
    // for sorting, and that the level arrives as a number.
    q.bind("C", "10102").exec();
    QVERIFY(q.next());
    QCOMPARE(q.text("PARENT_CODE"), QString("101"));
    QVERIFY(q.isNull("DIVIDE_NO"));
    QCOMPARE(q.number("DIVIDE_LEVEL"), 3.0);
}

void TestSchemaMaster::warehouseTreeInTreeOrder()
{
    TestDatabase t;
    // 121 lies two levels below 100; C01 and C02 name each other as parent
    // and never reach the top, so they are left out (and must not hang the view).
    const QList<QStringList> warehouses = {
        {"121", "양식 냉장고", "120", "02"}, {"200", "영업장", "", "03"},  {"110", "식자재 창고", "100", "01"},
        {"C01", "순환 1", "C02", "01"},      {"100", "본관 창고", "", "01"}, {"120", "양식 주방", "100", "02"},
        {"C02", "순환 2", "C01", "01"},      {"210", "커피숍", "200", "03"},
    };
    for (const auto& w : warehouses)
        insert(t.db(), "OX060MS",
               {{"STRG_CODE", w[0]}, {"STRG_NAME", w[1]}, {"PARENT_CODE", w[2]}, {"BUSI_GUBUN", w[3]},
                {"DEPT_CODE", "1200"}, {"UPJANG_CODE", "2010"}, {"USE_YN", "Y"}});

    // Six of the eight rows appear: the C01/C02 cycle is absent, and ROWCNT still runs 0 to 5
    // without a gap.
    const QStringList expected = {
        "0|100 : 본관 창고|본관 창고",
        "1|>110 : 식자재 창고|본관 창고 > 식자재 창고",
        "2|>120 : 양식 주방|본관 창고 > 양식 주방",
        "3|>>121 : 양식 냉장고|본관 창고 > 양식 주방 > 양식 냉장고",
        "4|200 : 영업장|영업장",
        "5|>210 : 커피숍|영업장 > 커피숍",
    };
    QCOMPARE(treeRows(t.db(), "OX060MS_VIEW", "STRG_TREE", "STRG_PATH"), expected);

    // Every column of the table comes through.
    db::Query q(t.db(), "SELECT * FROM OX060MS_VIEW WHERE STRG_CODE = :C");
    q.bind("C", "121").exec();
    QVERIFY(q.next());
    // U_EMP_NO, U_DATE and U_IP were never inserted but must still be columns of the view.
    for (const char* col : {"STRG_NAME", "DEPT_CODE", "PARENT_CODE", "BUSI_GUBUN", "UPJANG_CODE", "USE_YN",
                               "U_EMP_NO", "U_DATE", "U_IP"})
        QVERIFY2(q.fieldNames().contains(QString(col)), col);
    // BUSI_GUBUN comes back as 02 with its leading zero.
    QCOMPARE(q.text("BUSI_GUBUN"), QString("02"));
}

void TestSchemaMaster::duplicateKeyIsRefused_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantHash>("row");
    QTest::addColumn<QVariantHash>("sibling"); // differs in one key column: accepted

    // Each table gets a row and a sibling that differs in one key column, with only the columns
    // the test needs. The approver pair differs in APPR_NUM 1 and 2, the common code pair in HEAD,
    // and the program exception pair in PROGRAM_ID.
    QTest::newRow("item") << "OX010MS" << QVariantHash{{"ITEM_CODE", "10101001"}, {"ITEM_NAME", "샴푸"}}
                          << QVariantHash{{"ITEM_CODE", "10101002"}, {"ITEM_NAME", "샴푸"}};
    QTest::newRow("class") << "OX030MS" << QVariantHash{{"DIVIDE_CODE", "101"}}
                           << QVariantHash{{"DIVIDE_CODE", "10101"}};
    QTest::newRow("warehouse") << "OX060MS" << QVariantHash{{"STRG_CODE", "100"}}
                               << QVariantHash{{"STRG_CODE", "110"}};
    QTest::newRow("approver") << "OX070MS" << QVariantHash{{"STRG_CODE", "100"}, {"APPR_NUM", 1}, {"EMP_NO", "P0001"}}
                              << QVariantHash{{"STRG_CODE", "100"}, {"APPR_NUM", 2}, {"EMP_NO", "P0001"}};
    QTest::newRow("price per day") << "OX020MS"
                                   << QVariantHash{{"ADD_DATE", "2024-03-02"}, {"ITEM_CODE", "10101001"}, {"C_CODE", "A"}}
                                   << QVariantHash{{"ADD_DATE", "2024-03-03"}, {"ITEM_CODE", "10101001"}, {"C_CODE", "A"}};
    QTest::newRow("other account") << "OX040MS" << QVariantHash{{"STRG_CODE", "100"}, {"ITEM_CODE", "10101001"}}
                                   << QVariantHash{{"STRG_CODE", "110"}, {"ITEM_CODE", "10101001"}};
    QTest::newRow("proper stock") << "OX050MS" << QVariantHash{{"STRG_CODE", "100"}, {"ITEM_CODE", "10101001"}}
                                  << QVariantHash{{"STRG_CODE", "100"}, {"ITEM_CODE", "10101002"}};
    QTest::newRow("common code") << "ZX010MS" << QVariantHash{{"HEAD", "Z0025"}, {"DETAIL", "EA"}}
                                 << QVariantHash{{"HEAD", "Z0001"}, {"DETAIL", "EA"}};
    QTest::newRow("program exception") << "ZA150MS"
                                       << QVariantHash{{"EMP_NO", "P0001"}, {"PROJECT_ID", "PURCHASING"},
                                                       {"PROGRAM_ID", "OXI010"}, {"ADD_YN", "Y"}}
                                       << QVariantHash{{"EMP_NO", "P0001"}, {"PROJECT_ID", "PURCHASING"},
                                                       {"PROGRAM_ID", "OXI020"}, {"ADD_YN", "N"}};
}

// Inserts row and sibling, then row again. The repeat must fail as a unique violation, and the
// count of 2 shows the refused insert left no row while the sibling was kept.
void TestSchemaMaster::duplicateKeyIsRefused()
{
    QFETCH(QString, table);
    QFETCH(QVariantHash, row);
    QFETCH(QVariantHash, sibling);
    TestDatabase t;
    insert(t.db(), table, row);
    insert(t.db(), table, sibling);
    try {
        insert(t.db(), table, row);
        QFAIL("the duplicate key must be refused");
    } catch (const db::DbError& e) {
        QVERIFY2(t.db().dialect().isUniqueViolation(e), qPrintable(e.driverText()));
    }
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM " + table).toInt(), 2);
}

QTEST_GUILESS_MAIN(TestSchemaMaster)
#include "tst_schema_master.moc"
