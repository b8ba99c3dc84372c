/*
 * Checks two parts of the inventory schema, each on a fresh TestDatabase. The first inserts type
 * rows into OP030MS out of order and reads OP020MS_VIEW back, pinning its column list and, row by
 * row, the indented tree text, the name path, the ROWCNT counter, the parent and the level. The
 * second runs three INSERT statements per data row against a ledger table. The repeat of the first
 * must fail as a unique violation, and a row that changes one key column must then be accepted.
 */
#include "TestDatabase.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QtTest>

using namespace testsupport;

class TestSchemaInventory : public QObject {
    Q_OBJECT

private slots:
    void typeViewIsInTreeOrder();
    void ledgerKeyRefusesDuplicate_data();
    void ledgerKeyRefusesDuplicate();
};

// The type screen loads its tree from DIVIDE_TREE in the view's row order and
// finds a node's row by ROWCNT; the item screens read DIVIDE_PATH.
void TestSchemaInventory::typeViewIsInTreeOrder()
{
    TestDatabase t;
    // Inserted out of order. Siblings sort by DIVIDE_NO (the code when it is
    // empty), not by code, so B precedes A; A01's children come before A02.
    const char* rows[][5] = {
        {"A", "Alpha", nullptr, "1", "2"},
        {"A02", "A two", "A", "2", nullptr},
        {"A0101", "A one one", "A01", "3", "A0101"},
        {"B", "Beta", nullptr, "1", "1"},
        {"A01", "A one", "A", "2", "A01"},
        {"A0102", "A one two", "A01", "3", "A0102"},
        {"B01", "B one", "B", "2", "B01"},
        {"X01", "Orphan", "X", "2", "X01"},
    };
    db::Query ins(t.db(), "INSERT INTO OP030MS (DIVIDE_CODE, DIVIDE_NAME, PARENT_CODE, DIVIDE_LEVEL, DIVIDE_NO) "
                          "VALUES (:DIVIDE_CODE, :DIVIDE_NAME, :PARENT_CODE, :DIVIDE_LEVEL, :DIVIDE_NO)");
    for (const auto& r : rows) {
        // Parent and DIVIDE_NO may be nullptr in the table above; wrapping them in QString gives a
        // null QString instead of a null char pointer.
        ins.bind("DIVIDE_CODE", r[0]).bind("DIVIDE_NAME", r[1]).bind("PARENT_CODE", QString(r[2]))
            .bind("DIVIDE_LEVEL", QString(r[3]).toInt()).bind("DIVIDE_NO", QString(r[4])).exec();
    }

    db::Query q(t.db(), "SELECT * FROM OP020MS_VIEW");
    q.exec();
    // SELECT * pins both the names and the order of the view's columns, so adding, dropping or
    // reordering one fails here.
    QCOMPARE(q.fieldNames(), QStringList({"DIVIDE_CODE", "DIVIDE_NAME", "PARENT_CODE", "DIVIDE_NO",
                                          "DIVIDE_LEVEL", "DIVIDE_PATH", "DIVIDE_TREE", "ROWCNT"}));
    QStringList got;
    while (q.next()) {
        // Each row is flattened to tree|path|ROWCNT|parent|level, so one compare covers the whole
        // order and a failure prints every row.
        got << QStringList({q.text("DIVIDE_TREE"), q.text("DIVIDE_PATH"), q.text("ROWCNT"),
                            q.text("PARENT_CODE"), q.text("DIVIDE_LEVEL")})
                   .join('|');
    }
    // ROWCNT numbers the view's rows from 0. The tree text has one tab per level below the top, so
    // A0101 at level 3 has two. The PARENT_CODE of B and A reads back as empty.
    const QStringList expected = {
        "B : Beta|Beta|0||1",
        "\tB01 : B one|Beta > B one|1|B|2",
        "A : Alpha|Alpha|2||1",
        "\tA01 : A one|Alpha > A one|3|A|2",
        "\t\tA0101 : A one one|Alpha > A one > A one one|4|A01|3",
        "\t\tA0102 : A one two|Alpha > A one > A one two|5|A01|3",
        "\tA02 : A two|Alpha > A two|6|A|2",
        // A type whose parent is missing stays visible, at the top.
        "X01 : Orphan|Orphan|7|X|2",
    };
    QCOMPARE(got, expected);
}

// Each row gives a first insert, a repeat that keeps its key and changes other columns, and a
// third that changes one key column. In the materials entry line the repeat also changes
// ITEM_CODE, so only INSP_NUM and INSP_SEQ collide there; its third row moves INSP_SEQ from 1 to
// 2.
void TestSchemaInventory::ledgerKeyRefusesDuplicate_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("duplicate");
    QTest::addColumn<QString>("otherKey");

    QTest::newRow("monthly ledger")
        << "INSERT INTO OZ010MS (STOC_YYMM, STRG_CODE, ITEM_CODE, STOC_QTY) VALUES ('202403', '310', 'A0101001', 1.5)"
        << "INSERT INTO OZ010MS (STOC_YYMM, STRG_CODE, ITEM_CODE, STOC_QTY) VALUES ('202403', '310', 'A0101001', 2)"
        << "INSERT INTO OZ010MS (STOC_YYMM, STRG_CODE, ITEM_CODE, STOC_QTY) VALUES ('202403', '311', 'A0101001', 2)";
    // Opening stock and an adjustment of the same day, warehouse and item
    // live side by side; only the same kind collides.
    QTest::newRow("stock-taking")
        << "INSERT INTO OZ020MS (SILS_DATE, STRG_CODE, ITEM_CODE, SILS_GUBUN, SILS_QTY) "
           "VALUES ('2024-03-05', '310', 'A0101001', '2', 7)"
        << "INSERT INTO OZ020MS (SILS_DATE, STRG_CODE, ITEM_CODE, SILS_GUBUN, SILS_QTY) "
           "VALUES ('2024-03-05', '310', 'A0101001', '2', 8)"
        << "INSERT INTO OZ020MS (SILS_DATE, STRG_CODE, ITEM_CODE, SILS_GUBUN, SILS_QTY) "
           "VALUES ('2024-03-05', '310', 'A0101001', '1', 8)";
    QTest::newRow("daily cost")
        << "INSERT INTO OZ050MS (STOCK_DATE, ITEM_CODE, STOCK_COST) VALUES ('2024-03-05', 'A0101001', 1250.5)"
        << "INSERT INTO OZ050MS (STOCK_DATE, ITEM_CODE, STOCK_COST) VALUES ('2024-03-05', 'A0101001', 1300)"
        << "INSERT INTO OZ050MS (STOCK_DATE, ITEM_CODE, STOCK_COST) VALUES ('2024-03-06', 'A0101001', 1300)";
    QTest::newRow("materials entry line")
        << "INSERT INTO OP040MS (INSP_NUM, INSP_SEQ, ITEM_CODE, PUT_QTY) VALUES ('PR20240300001', 1, 'A0101001', 10)"
        << "INSERT INTO OP040MS (INSP_NUM, INSP_SEQ, ITEM_CODE, PUT_QTY) VALUES ('PR20240300001', 1, 'A0101002', 3)"
        << "INSERT INTO OP040MS (INSP_NUM, INSP_SEQ, ITEM_CODE, PUT_QTY) VALUES ('PR20240300001', 2, 'A0101002', 3)";
}

void TestSchemaInventory::ledgerKeyRefusesDuplicate()
{
    QFETCH(QString, first);
    QFETCH(QString, duplicate);
    QFETCH(QString, otherKey);

    TestDatabase t;
    t.db().exec(first);
    try {
        t.db().exec(duplicate);
        QFAIL("duplicate key accepted");
    } catch (const db::DbError& e) {
        // The driver text goes into the failure message, so an error of another kind shows why it
        // was raised.
        QVERIFY2(t.db().dialect().isUniqueViolation(e), qPrintable(e.driverText()));
    }
    // This runs outside the try, so the test passes only if a row differing in one key column is
    // accepted after the refusal.
    t.db().exec(otherKey);
}

QTEST_GUILESS_MAIN(TestSchemaInventory)
#include "tst_schema_inventory.moc"
