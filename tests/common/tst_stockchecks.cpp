/*
 * Tests the stock checks. Quantities come from the OZ010MS monthly ledger and unit costs from
 * OZ030MS-independent daily OZ050MS rows; month and day close states come from OZ030MS and
 * OZ060MS. The stock:: SQL fragments embed the same reads in a larger query. Each test opens a
 * TestDatabase whose tables already exist and inserts only the rows it needs. One test also opens
 * the shared connection from db::dbsDB() to cover the overloads without a database argument. Days
 * are passed as yyyy-MM-dd text and months as yyyyMM, and malformed values are expected to raise
 * db::DbError.
 */
#include "TestDatabase.h"

#include "common/StockChecks.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QtTest>

using namespace testsupport;

namespace {

// Runs one statement through db::Query, so a failing insert throws and fails the test.
void exec(db::Database& d, const QString& sql)
{
    db::Query(d, sql).exec();
}

} // namespace

class TestStockChecks : public QObject {
    Q_OBJECT

private slots:
    void stockOfTheMonth();
    void monthClose_data();
    void monthClose();
    void dayClose_data();
    void dayClose();
    void badDateIsADatabaseError();
    void readIdioms();
    void idiomsAsSubQueries();
};

void TestStockChecks::stockOfTheMonth()
{
    TestDatabase t;
    exec(t.db(), "INSERT INTO OZ010MS (STOC_YYMM, STRG_CODE, ITEM_CODE, STOC_QTY) VALUES "
                 "('202403', '310', 'A0000001', 12.5), ('202404', '310', 'A0000001', 7), "
                 "('202403', '320', 'A0000001', NULL)");
    // The date's month picks the row: 2024-03-31 reads 202403 (12.5) and 2024-04-01 reads 202404
    // (7).
    QCOMPARE(GetStockQty(t.db(), "310", "A0000001", "2024-03-31"), 12.5);
    QCOMPARE(GetStockQty(t.db(), "310", "A0000001", "2024-04-01"), 7.0);
    QCOMPARE(GetStockQty(t.db(), "310", "A0000001", "2024-02-29"), 0.0); // before its first month
    QCOMPARE(GetStockQty(t.db(), "320", "A0000001", "2024-03-01"), 0.0); // NULL quantity
    QCOMPARE(GetStockQty(t.db(), "310", "B0000001", "2024-03-01"), 0.0);
    // A month nothing has been posted in yet starts with the stock carried
    // from the latest month before it (the ledger has not rolled into it).
    QCOMPARE(GetStockQty(t.db(), "310", "A0000001", "2024-06-01"), 7.0);

    // The shared connection by default.
    db::dbsDB().open(t.name(), t.user(), t.password());
    // These overloads take no database and use the shared connection. It is opened first and
    // closed afterwards, so later tests start without it.
    QCOMPARE(GetStockQty("310", "A0000001", "2024-03-15"), 12.5);
    QString message;
    // No OZ060MS row exists for that day, so the day-close state is 0.
    QCOMPARE(CheckDayClose("2024-03-15", message), 0);
    db::dbsDB().close();
}

void TestStockChecks::monthClose_data()
{
    QTest::addColumn<QString>("row"); // ORDE_CLOSE, COMP_CLOSE; empty: no row
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message");

    // State 1 means ORDE_CLOSE is 'Y', 2 means only COMP_CLOSE is 'Y', and 3 means both are. NULL
    // and 'N' both count as open. The message names the month in yyyy-MM form.
    QTest::newRow("no row") << "" << 0 << "2024-03 해당 월 마감체크";
    QTest::newRow("purchasing null, computing Y") << "NULL, 'Y'" << 0 << "2024-03 해당 월 마감체크";
    QTest::newRow("both N") << "'N', 'N'" << 0 << "2024-03 해당 월 마감체크";
    QTest::newRow("purchasing") << "'Y', NULL" << 1 << "2024-03 해당 월이 구매마감 되었습니다.";
    QTest::newRow("purchasing, computing N") << "'Y', 'N'" << 1 << "2024-03 해당 월이 구매마감 되었습니다.";
    QTest::newRow("computing only") << "'N', 'Y'" << 2 << "2024-03 해당 월이 전산마감 되었습니다.";
    QTest::newRow("both") << "'Y', 'Y'" << 3 << "2024-03 해당 월이 구매 및 전산마감 되었습니다.";
}

void TestStockChecks::monthClose()
{
    QFETCH(QString, row);
    QFETCH(int, state);
    QFETCH(QString, message);
    TestDatabase t;
    if (!row.isEmpty())
        exec(t.db(), "INSERT INTO OZ030MS (CLOS_YYMM, ORDE_CLOSE, COMP_CLOSE) VALUES ('202403', " + row + ")");
    // A fully closed previous month is always present, so the result must come from the requested
    // month's row only.
    exec(t.db(), "INSERT INTO OZ030MS (CLOS_YYMM, ORDE_CLOSE, COMP_CLOSE) VALUES ('202402', 'Y', 'Y')");
    // The text starts as a sentinel, proving CheckMonthClose overwrites it even when the month is
    // open.
    QString text = "unchanged";
    QCOMPARE(CheckMonthClose(t.db(), "2024-03-01", text), state);
    QCOMPARE(text, message);
}

void TestStockChecks::dayClose_data()
{
    QTest::addColumn<QString>("flag"); // empty: no row
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message");

    // Only CLOS_CHK 'Y' counts as closed; NULL and 'N' give state 0. The message carries the full
    // date.
    QTest::newRow("no row") << "" << 0 << "2024-03-05 해당 일자 마감체크";
    QTest::newRow("null") << "NULL" << 0 << "2024-03-05 해당 일자 마감체크";
    QTest::newRow("cancelled") << "'N'" << 0 << "2024-03-05 해당 일자 마감체크";
    QTest::newRow("closed") << "'Y'" << 1 << "2024-03-05 해당 일자는 마감 완료 되었습니다.";
}

void TestStockChecks::dayClose()
{
    QFETCH(QString, flag);
    QFETCH(int, state);
    QFETCH(QString, message);
    TestDatabase t;
    if (!flag.isEmpty())
        exec(t.db(), "INSERT INTO OZ060MS (CLOS_DATE, CLOS_CHK) VALUES ('2024-03-05', " + flag + ")");
    // A closed previous day is always present and must not affect the answer for 2024-03-05.
    exec(t.db(), "INSERT INTO OZ060MS (CLOS_DATE, CLOS_CHK) VALUES ('2024-03-04', 'Y')");
    QString text;
    QCOMPARE(CheckDayClose(t.db(), "2024-03-05", text), state);
    QCOMPARE(text, message);
}

void TestStockChecks::badDateIsADatabaseError()
{
    TestDatabase t;
    QString text;
    // Each call gets a malformed value: month 13, slashes instead of dashes, an empty date, 30
    // February, and month 13 in yyyyMM form.
    QVERIFY_THROWS_EXCEPTION(db::DbError, GetStockQty(t.db(), "310", "A0000001", "2024-13-01"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, CheckMonthClose(t.db(), "2024/03/01", text));
    QVERIFY_THROWS_EXCEPTION(db::DbError, CheckDayClose(t.db(), "", text));
    QVERIFY_THROWS_EXCEPTION(db::DbError, stock::unitCostOnDay(t.db(), "A0000001", "2024-02-30"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, stock::unitCostOfMonth(t.db(), "A0000001", "202413"));
}

void TestStockChecks::readIdioms()
{
    TestDatabase t;
    exec(t.db(), "INSERT INTO OZ010MS (STOC_YYMM, STRG_CODE, ITEM_CODE, CURR_DELI_QTY, STOC_QTY) VALUES "
                 "('202402', '310', 'A0000001', 1, 12), ('202404', '310', 'A0000001', 2.5, 7), "
                 "('202405', '320', 'A0000001', 0, 99)");
    exec(t.db(), "INSERT INTO OZ050MS (STOCK_DATE, ITEM_CODE, STOCK_COST) VALUES "
                 "('2024-03-01', 'A0000001', 100), ('2024-03-30', 'A0000001', 120.5), "
                 "('2024-03-31', 'B0000001', 7), ('2024-04-01', 'A0000001', 130)");

    // Current stock: the latest month of that warehouse and item.
    QCOMPARE(stock::currentQty(t.db(), "310", "A0000001"), 7.0);
    // A warehouse with no ledger rows gives 0.
    QCOMPARE(stock::currentQty(t.db(), "330", "A0000001"), 0.0);

    // Reads CURR_DELI_QTY of the date's month: 202404 holds 2.5, and 202403 has no row, so 0.
    QCOMPARE(stock::monthIssueQty(t.db(), "310", "A0000001", "2024-04-20"), 2.5);
    QCOMPARE(stock::monthIssueQty(t.db(), "310", "A0000001", "2024-03-20"), 0.0);

    // The cost comes from the exact day only. The 2024-03-30 row is not carried forward to the
    // 31st.
    QCOMPARE(stock::unitCostOnDay(t.db(), "A0000001", "2024-03-30"), 120.5);
    QCOMPARE(stock::unitCostOnDay(t.db(), "A0000001", "2024-03-31"), 0.0); // no row that day

    // Unit cost of a month: the item's latest day in the month.
    QCOMPARE(stock::unitCostOfMonth(t.db(), "A0000001", "202403"), 120.5);
    // B0000001's only March row is on the 31st, giving 7. A0000001 has no February rows, giving 0.
    QCOMPARE(stock::unitCostOfMonth(t.db(), "B0000001", "202403"), 7.0);
    QCOMPARE(stock::unitCostOfMonth(t.db(), "A0000001", "202402"), 0.0);
}

void TestStockChecks::idiomsAsSubQueries()
{
    TestDatabase t;
    exec(t.db(), "INSERT INTO OZ010MS (STOC_YYMM, STRG_CODE, ITEM_CODE, STOC_QTY) VALUES "
                 "('202402', '310', 'A0000001', 12), ('202404', '310', 'A0000001', 7)");
    exec(t.db(), "INSERT INTO OZ050MS (STOCK_DATE, ITEM_CODE, STOCK_COST) VALUES ('2024-03-01', 'A0000001', 100)");
    exec(t.db(), "INSERT INTO OX050MS (STRG_CODE, ITEM_CODE, LIMI_STOCK) VALUES ('310', 'A0000001', 1), "
                 "('310', 'B0000001', 1)");
    // The fragments take column expressions and parameter names, so they work as correlated
    // subqueries in the select list. B0000001 has neither a ledger row nor a cost row, and both of
    // its values come out as 0.
    db::Query q(t.db(), "SELECT A.ITEM_CODE, " + stock::currentQtySql("A.STRG_CODE", "A.ITEM_CODE") + " AS STOC_QTY, "
                            + stock::unitCostOnDaySql("A.ITEM_CODE", ":DAY") + " AS COST "
                            + "FROM OX050MS A ORDER BY A.ITEM_CODE");
    // :DAY is bound once; only the cost fragment refers to it.
    q.bind("DAY", "2024-03-01").exec();
    QStringList rows;
    while (q.next())
        rows << q.text("ITEM_CODE") + " " + QString::number(q.number("STOC_QTY")) + " "
                    + QString::number(q.number("COST"));
    QCOMPARE(rows, QStringList({"A0000001 7 100", "B0000001 0 0"}));
}

QTEST_GUILESS_MAIN(TestStockChecks)
#include "tst_stockchecks.moc"
