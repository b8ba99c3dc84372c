// Month reset, day closing with daily costs, month closing with average
// costs, computing closing.

#include "tst_procedures_fixture.h"

using namespace testsupport;
using namespace fixture;

namespace {

const QString A = "A0000001";
const QString B = "B0000002";
const QString C = "C0000003";

QString closeDay(db::Database& d, const QString& day)
{
    const QString reset = call(d, "PR_O_OZ010MS_RESET", {{"I_DATE", QString(day).remove('-').left(6)}});
    if (reset != "Y")
        return reset;
    return call(d, "PR_O_DAY_END", {{"I_DATE", day}});
}

QString closeMonth(db::Database& d, const QString& yymm)
{
    return call(d, "PR_O_STOCK_TOTAL_AVERAGE", {{"I_YYMM", yymm}, {"I_EMP_NO", "E0000001"}});
}

// "qty cost amount" of an item's day cost row, "-" without one.
QString dayCost(db::Database& d, const QString& day, const QString& item)
{
    db::Query q(d, "SELECT STOCK_QTY, STOCK_COST, STOCK_AMT FROM OZ050MS WHERE STOCK_DATE = :D AND ITEM_CODE = :I");
    q.bind("D", day).bind("I", item).exec();
    if (!q.next())
        return "-";
    return num(q.number("STOCK_QTY")) + " " + num(q.number("STOCK_COST")) + " " + num(q.number("STOCK_AMT"));
}

QString monthCost(db::Database& d, const QString& yymm, const QString& item)
{
    db::Query q(d, "SELECT QTY, COST, AMT FROM OZ040MS WHERE YYMM = :M AND ITEM_CODE = :I");
    q.bind("M", yymm).bind("I", item).exec();
    if (!q.next())
        return "-";
    return num(q.number("QTY")) + " " + num(q.number("COST")) + " " + num(q.number("AMT"));
}

// Every row of a closed day, in item order.
QStringList dayRows(db::Database& d, const QString& day)
{
    db::Query q(d, "SELECT ITEM_CODE, STOCK_QTY, STOCK_COST, STOCK_AMT FROM OZ050MS WHERE STOCK_DATE = :D ORDER BY ITEM_CODE");
    q.bind("D", day).exec();
    QStringList rows;
    while (q.next())
        rows << q.text("ITEM_CODE") + " " + num(q.number("STOCK_QTY")) + " " + num(q.number("STOCK_COST")) + " "
                + num(q.number("STOCK_AMT"));
    return rows;
}

// A day closed as the engine closes it, then closed once more working back
// from the month's end (its closing cancelled and the month's sound closed
// day forgotten, so that nothing can be carried on).
struct TwoWays {
    QString carriedFrom; // the sound closed day the first closing could carry on from
    QStringList engine, workedBack;
};

TwoWays closeTwoWays(db::Database& d, const QString& day)
{
    const QString yymm = QString(day).remove('-').left(6);
    TwoWays r;
    const QString closed = db::scalar(d, "SELECT MAX(CLOS_DATE) FROM OZ060MS WHERE CLOS_CHK = 'Y' AND CLOS_DATE < :D "
                                         "AND CLOS_DATE >= :F", {{"D", day}, {"F", day.left(8) + "01"}}).toString();
    const QVariant sound = db::scalar(d, "SELECT SOUND_DAY FROM OZ095MS WHERE STOC_YYMM = :M", {{"M", yymm}});
    if (!closed.isEmpty() && !sound.isNull() && closed == sound.toString())
        r.carriedFrom = closed;
    if (closeDay(d, day) != "Y")
        return r;
    r.engine = dayRows(d, day);
    exec(d, "UPDATE OZ060MS SET CLOS_CHK = 'N' WHERE CLOS_DATE = :D", {{"D", day}});
    exec(d, "DELETE FROM OZ095MS WHERE STOC_YYMM = :M", {{"M", yymm}});
    if (closeDay(d, day) == "Y")
        r.workedBack = dayRows(d, day);
    return r;
}

QString flag(db::Database& d, const QString& sql, const QString& key)
{
    return db::scalar(d, sql, {{"K", key}}).toString();
}

} // namespace

class TestProcedureClosings : public QObject {
    Q_OBJECT

private slots:
    void workedExample();
    void dayCostWithoutPositiveDivisor();
    void dayCostStartsFromLastReceiptPrice();
    void dayCostStepsBackOverDaysWithoutARow();
    void dayClosingCountsStockAtEndOfDay();
    void closedDayIsRefusedUntilCancelled();
    void monthAverageKeepsPreviousCost();
    void monthAmountsRoundAndCarryForward();
    void computingClosingNeedsPurchasingClosing();
    void resetCompletesAndRepairsMonth();
    void openingStockCarriesItsValue();
    void dayCostStartsFromCarriedValue();
    void monthWithOpenPredecessorIsRefused();
    void staleClosedDayIsListedUntilClosedAgain();
    void carriedDayStockEqualsWorkingBack();
};

// Opening 10 at 100, a receipt of 10 for 2,000, an issue of 5: the day
// costs move 100 -> 150 -> 150, the month's average cost is 150 for 15
// pieces worth 2,250, and the next month opens with that value.
void TestProcedureClosings::workedExample()
{
    TestDatabase t;
    db::Database& d = t.db();
    opening(d, "2024-03-01", "310", A, 10, 100);
    receipt(d, "IN1", "320", "2024-03-02", {{A, 10, 2000}});
    issue(d, "DE1", "310", "2024-03-03", "1", {{A, 5}}, "2", "2024-03-03");
    QCOMPARE(call(d, "PR_O_DATE_STOCK_SIL_BATCH", {{"I_SILS_DATE", "2024-03-01"}, {"I_FLAG", "INS"}}), QString("Y"));
    QCOMPARE(put(d, "IN1"), QString("Y"));
    QCOMPARE(deli(d, "DE1"), QString("Y"));

    QCOMPARE(closeDay(d, "2024-03-01"), QString("Y"));
    QCOMPARE(closeDay(d, "2024-03-02"), QString("Y"));
    QCOMPARE(closeDay(d, "2024-03-03"), QString("Y"));
    QCOMPARE(dayCost(d, "2024-03-01", A), "10 100 1000");
    QCOMPARE(dayCost(d, "2024-03-02", A), "20 150 3000");
    QCOMPARE(dayCost(d, "2024-03-03", A), "15 150 2250");
    QCOMPARE(flag(d, "SELECT CLOS_CHK FROM OZ060MS WHERE CLOS_DATE = :K", "2024-03-02"), "Y");

    QCOMPARE(closeMonth(d, "202403"), QString("Y"));
    QCOMPARE(monthCost(d, "202403", A), "15 150 2250");
    QCOMPARE(ledger(d, "202403", "310", A), "OVER_QTY=10 OVER_AMT=1000 CURR_DELI_QTY=5 STOC_QTY=5 STOC_COST=150 STOC_AMT=750");
    QCOMPARE(ledger(d, "202403", "320", A), "CURR_PUT_QTY=10 STOC_QTY=10 STOC_COST=150 STOC_AMT=1500");
    QCOMPARE(flag(d, "SELECT ORDE_CLOSE FROM OZ030MS WHERE CLOS_YYMM = :K", "202403"), "Y");

    QCOMPARE(db::procedures::rollForward(d, "202404"), QStringList({"202404"}));
    QCOMPARE(ledger(d, "202404", "320", A), "OVER_QTY=10 OVER_AMT=1500 STOC_QTY=10 STOC_COST=150 STOC_AMT=1500");
    QCOMPARE(differences(d), QStringList());

    // The closed month and days now refuse postings.
    receipt(d, "IN2", "320", "2024-03-20", {{A, 1, 1}});
    QCOMPARE(put(d, "IN2"), QString("2024-03 해당 월이 구매마감 되었습니다."));
    QCOMPARE(deli(d, "DE1", "DEL"), QString("2024-03-03 해당 일자는 마감 완료 되었습니다."));
    QCOMPARE(closeMonth(d, "202403"), QString("2024-03 해당 월이 구매마감 되었습니다."));
}

// Without a positive divisor the earlier cost stays; the amount follows
// the (negative) quantity.
void TestProcedureClosings::dayCostWithoutPositiveDivisor()
{
    TestDatabase t;
    db::Database& d = t.db();
    receipt(d, "IN1", "310", "2024-03-01", {{A, 10, 1500}});
    issue(d, "DE1", "310", "2024-03-02", "4", {{A, 10}}, QString());
    issue(d, "DE2", "310", "2024-03-03", "4", {{A, 5}}, QString());
    receipt(d, "IN2", "310", "2024-03-04", {{A, 2, 400}});
    QCOMPARE(put(d, "IN1"), QString("Y"));
    QCOMPARE(deli(d, "DE1"), QString("Y"));
    QCOMPARE(deli(d, "DE2"), QString("Y"));
    QCOMPARE(put(d, "IN2"), QString("Y"));
    for (const char* day : {"2024-03-01", "2024-03-02", "2024-03-03", "2024-03-04", "2024-03-05"})
        QCOMPARE(closeDay(d, day), QString("Y"));
    QCOMPARE(dayCost(d, "2024-03-01", A), "10 150 1500");
    QCOMPARE(dayCost(d, "2024-03-02", A), "0 150 0");
    QCOMPARE(dayCost(d, "2024-03-03", A), "-5 150 -750");
    QCOMPARE(dayCost(d, "2024-03-04", A), "-3 150 -450");
    QCOMPARE(dayCost(d, "2024-03-05", A), "-3 150 -450"); // stock, no movement
}

// An item whose earlier days were never closed starts from its last
// receipt price; items without stock or movement get no row.
void TestProcedureClosings::dayCostStartsFromLastReceiptPrice()
{
    TestDatabase t;
    db::Database& d = t.db();
    receipt(d, "IN1", "310", "2024-03-01", {{A, 8, 1000}, {B, 4, 40}});
    issue(d, "DE1", "310", "2024-03-01", "4", {{B, 4}}, QString());
    issue(d, "DE2", "310", "2024-03-04", "4", {{A, 2}}, QString());
    QCOMPARE(put(d, "IN1"), QString("Y"));
    QCOMPARE(deli(d, "DE1"), QString("Y"));
    QCOMPARE(deli(d, "DE2"), QString("Y"));
    QCOMPARE(closeDay(d, "2024-03-04"), QString("Y"));
    QCOMPARE(dayCost(d, "2024-03-04", A), "6 125 750");
    QCOMPARE(dayCost(d, "2024-03-04", B), "-");
}

// An item without a row on the latest closed day (no stock, no movement)
// takes its cost from the last day it had one, not from a receipt price.
void TestProcedureClosings::dayCostStepsBackOverDaysWithoutARow()
{
    TestDatabase t;
    db::Database& d = t.db();
    receipt(d, "IN0", "310", "2024-03-01", {{B, 5, 1500}});
    receipt(d, "IN1", "310", "2024-03-02", {{A, 10, 500}, {B, 5, 500}});
    issue(d, "DE1", "310", "2024-03-02", "4", {{B, 10}}, QString());
    issue(d, "DE2", "310", "2024-03-03", "4", {{A, 1}}, QString());
    issue(d, "DE3", "310", "2024-03-04", "4", {{A, 1}, {B, 2}}, QString());
    for (const char* no : {"IN0", "IN1"})
        QCOMPARE(put(d, no), QString("Y"));
    for (const char* no : {"DE1", "DE2", "DE3"})
        QCOMPARE(deli(d, no), QString("Y"));
    for (const char* day : {"2024-03-02", "2024-03-03", "2024-03-04"})
        QCOMPARE(closeDay(d, day), QString("Y"));
    QCOMPARE(dayCost(d, "2024-03-02", B), "0 200 0"); // (5 x 300 + 500) / 10
    QCOMPARE(dayCost(d, "2024-03-03", B), "-");
    QCOMPARE(dayCost(d, "2024-03-03", A), "9 50 450");
    QCOMPARE(dayCost(d, "2024-03-04", B), "-2 200 -400");
    QCOMPARE(dayCost(d, "2024-03-04", A), "8 50 400");
}

// The day's stock is the stock at its end over all warehouses: later
// postings of the month do not count, earlier months carry in.
void TestProcedureClosings::dayClosingCountsStockAtEndOfDay()
{
    TestDatabase t;
    db::Database& d = t.db();
    receipt(d, "IN0", "310", "2024-02-10", {{A, 4, 400}});
    receipt(d, "IN1", "310", "2024-03-05", {{A, 6, 600}});
    transfer(d, "MO1", "310", "320", "2024-03-06", "1", {{A, 3}});
    issue(d, "DE1", "320", "2024-03-20", "4", {{A, 1}}, QString());
    for (const char* no : {"IN0", "IN1"})
        QCOMPARE(put(d, no), QString("Y"));
    QCOMPARE(move(d, "MO1"), QString("Y"));
    QCOMPARE(deli(d, "DE1"), QString("Y"));
    QCOMPARE(closeDay(d, "2024-03-04"), QString("Y"));
    QCOMPARE(closeDay(d, "2024-03-10"), QString("Y"));
    QCOMPARE(dayCost(d, "2024-03-04", A), "4 100 400");
    QCOMPARE(dayCost(d, "2024-03-10", A), "10 100 1000");
}

// A closed day refuses a second closing; once cancelled it is closed again
// from the stock as it is then, its rows replaced.
void TestProcedureClosings::closedDayIsRefusedUntilCancelled()
{
    TestDatabase t;
    db::Database& d = t.db();
    receipt(d, "IN1", "310", "2024-03-05", {{A, 6, 600}});
    receipt(d, "IN2", "310", "2024-03-05", {{B, 1, 10}});
    QCOMPARE(put(d, "IN1"), QString("Y"));
    QCOMPARE(closeDay(d, "2024-03-05"), QString("Y"));
    QCOMPARE(call(d, "PR_O_DAY_END", {{"I_DATE", "2024-03-05"}}), QString("2024-03-05 해당 일자는 마감 완료 되었습니다."));
    QCOMPARE(call(d, "PR_O_DAY_END", {{"I_DATE", "2024-3-5"}}), QString("I_DATE 값이 올바르지 않습니다: '2024-3-5'"));

    exec(d, "UPDATE OZ060MS SET CLOS_CHK = 'N' WHERE CLOS_DATE = '2024-03-05'");
    QCOMPARE(put(d, "IN2"), QString("Y"));
    QCOMPARE(closeDay(d, "2024-03-05"), QString("Y"));
    QCOMPARE(dayCost(d, "2024-03-05", A), "6 100 600");
    QCOMPARE(dayCost(d, "2024-03-05", B), "1 10 10");
    QCOMPARE(db::scalar(d, "SELECT COUNT(*) FROM OZ050MS").toInt(), 2);
}

// A month without opening stock or receipts keeps the previous month's
// average cost.
void TestProcedureClosings::monthAverageKeepsPreviousCost()
{
    TestDatabase t;
    db::Database& d = t.db();
    receipt(d, "IN1", "310", "2024-02-05", {{A, 4, 300}});
    issue(d, "DE1", "310", "2024-02-06", "4", {{A, 4}}, QString());
    issue(d, "DE2", "310", "2024-03-06", "4", {{A, 2}}, QString());
    receipt(d, "IN2", "310", "2024-02-07", {{B, 2, 90}});
    issue(d, "DE3", "310", "2024-02-08", "4", {{B, 2}}, QString());
    issue(d, "DE4", "310", "2024-05-06", "4", {{A, 1}, {B, 1}}, QString());
    for (const char* doc : {"IN1", "IN2"})
        QCOMPARE(put(d, doc), QString("Y"));
    for (const char* doc : {"DE1", "DE2", "DE3", "DE4"})
        QCOMPARE(deli(d, doc), QString("Y"));
    QCOMPARE(closeMonth(d, "202402"), QString("Y"));
    QCOMPARE(monthCost(d, "202402", A), "0 75 0");
    QCOMPARE(monthCost(d, "202402", B), "0 45 0");
    QCOMPARE(closeMonth(d, "202403"), QString("Y"));
    QCOMPARE(monthCost(d, "202403", A), "-2 75 -150");
    QCOMPARE(ledger(d, "202403", "310", A), "CURR_DELI_QTY=2 TAGE_DELI_QTY=2 STOC_QTY=-2 STOC_COST=75 STOC_AMT=-150");
    QCOMPARE(differences(d), QStringList());

    // B, costed in February only, and A both take their own latest month
    // in May: B's is February, across months without a row for it.
    QCOMPARE(closeMonth(d, "202404"), QString("Y"));
    QCOMPARE(closeMonth(d, "202405"), QString("Y"));
    QCOMPARE(monthCost(d, "202405", A), "-3 75 -225");
    QCOMPARE(monthCost(d, "202405", B), "-1 45 -45");
    QCOMPARE(differences(d), QStringList());
}

// 0.29 pieces at 50 are worth 14.5, which binary arithmetic makes
// 14.499999999999998: the month's amount must still round up to 15, and a
// next month that already exists opens with it.
void TestProcedureClosings::monthAmountsRoundAndCarryForward()
{
    TestDatabase t;
    db::Database& d = t.db();
    receipt(d, "IN1", "310", "2024-03-05", {{A, 1, 50}});
    issue(d, "DE1", "310", "2024-03-06", "4", {{A, 0.71}}, QString());
    issue(d, "DE2", "310", "2024-04-02", "4", {{A, 0.01}}, QString());
    QCOMPARE(put(d, "IN1"), QString("Y"));
    QCOMPARE(deli(d, "DE1"), QString("Y"));
    QCOMPARE(deli(d, "DE2"), QString("Y"));
    QCOMPARE(closeMonth(d, "202403"), QString("Y"));
    QCOMPARE(monthCost(d, "202403", A), "0.29 50 15");
    QCOMPARE(ledger(d, "202403", "310", A),
             "CURR_PUT_QTY=1 CURR_DELI_QTY=0.71 TAGE_DELI_QTY=0.71 STOC_QTY=0.29 STOC_COST=50 STOC_AMT=15");
    QCOMPARE(db::scalar(d, "SELECT OVER_AMT FROM OZ010MS WHERE STOC_YYMM = '202404' AND STRG_CODE = '310'").toDouble(),
             15.0);
    QCOMPARE(differences(d), QStringList());
}

void TestProcedureClosings::computingClosingNeedsPurchasingClosing()
{
    TestDatabase t;
    db::Database& d = t.db();
    QCOMPARE(call(d, "PR_O_STOCK_END", {{"I_YYMM", "202403"}}), QString("2024-03 해당 월은 구매마감이 되지 않았습니다."));
    QCOMPARE(closeMonth(d, "202403"), QString("Y"));
    QCOMPARE(call(d, "PR_O_STOCK_END", {{"I_YYMM", "202403"}}), QString("Y"));
    QCOMPARE(flag(d, "SELECT ORDE_CLOSE || COMP_CLOSE FROM OZ030MS WHERE CLOS_YYMM = :K", "202403"), "YY");
    QCOMPARE(call(d, "PR_O_STOCK_END", {{"I_YYMM", "2024-03"}}), QString("I_YYMM 값이 올바르지 않습니다: '2024-03'"));
}

// The reset rolls the ledger into the month, repairs a carry-over that went
// wrong and carries the repair on; run again it changes nothing. A month it
// has found sound is not looked at again until the ledger, changed outside
// the engine, has its months taken off OZ094MS.
void TestProcedureClosings::resetCompletesAndRepairsMonth()
{
    TestDatabase t;
    db::Database& d = t.db();
    const auto changedByHand = [&](const QString& sql, const QVariantHash& params) {
        exec(d, sql, params);
        exec(d, "DELETE FROM OZ094MS");
    };
    receipt(d, "IN1", "310", "2024-01-10", {{A, 10, 100}});
    QCOMPARE(put(d, "IN1"), QString("Y"));
    QCOMPARE(call(d, "PR_O_OZ010MS_RESET", {{"I_DATE", "202403"}}), QString("Y"));
    QCOMPARE(ledger(d, "202403", "310", A), "OVER_QTY=10 STOC_QTY=10");
    const QStringList complete = snapshot(d);
    QCOMPARE(call(d, "PR_O_OZ010MS_RESET", {{"I_DATE", "202403"}}), QString("Y"));
    QCOMPARE(snapshot(d), complete);

    // A carry-over damaged by hand, and a row missing altogether.
    receipt(d, "IN2", "320", "2024-01-10", {{B, 3, 30}});
    QCOMPARE(put(d, "IN2"), QString("Y"));
    exec(d, "UPDATE OZ010MS SET OVER_QTY = 7, STOC_QTY = 7 WHERE STOC_YYMM = '202402' AND ITEM_CODE = :A", {{"A", A}});
    exec(d, "DELETE FROM OZ010MS WHERE STOC_YYMM = '202402' AND ITEM_CODE = :B", {{"B", B}});
    QCOMPARE(differences(d).size(), 4);
    QCOMPARE(call(d, "PR_O_OZ010MS_RESET", {{"I_DATE", "202402"}}), QString("Y"));
    QCOMPARE(differences(d), QStringList());
    QCOMPARE(ledger(d, "202402", "320", B), "OVER_QTY=3 STOC_QTY=3");

    // February is marked sound now: damage the reset is not told of stays.
    exec(d, "UPDATE OZ010MS SET OVER_AMT = 1 WHERE STOC_YYMM = '202402' AND ITEM_CODE = :B", {{"B", B}});
    QCOMPARE(call(d, "PR_O_OZ010MS_RESET", {{"I_DATE", "202402"}}), QString("Y"));
    QCOMPARE(ledger(d, "202402", "320", B), "OVER_QTY=3 OVER_AMT=1 STOC_QTY=3");

    // Amounts alone: a carried amount, then a stock amount that does not
    // follow from quantity and cost.
    for (const char* damage : {"OVER_AMT = 1", "STOC_AMT = 5"}) {
        changedByHand(QString("UPDATE OZ010MS SET %1 WHERE STOC_YYMM = '202402' AND ITEM_CODE = :B").arg(damage), {{"B", B}});
        QCOMPARE(call(d, "PR_O_OZ010MS_RESET", {{"I_DATE", "202402"}}), QString("Y"));
        QCOMPARE(ledger(d, "202402", "320", B), "OVER_QTY=3 STOC_QTY=3");
    }

    // A repair that would change a purchasing-closed month is refused.
    changedByHand("UPDATE OZ010MS SET OVER_QTY = 7, STOC_QTY = 7 WHERE STOC_YYMM IN ('202402', '202403') AND ITEM_CODE = :A",
                  {{"A", A}});
    exec(d, "INSERT INTO OZ030MS (CLOS_YYMM, ORDE_CLOSE) VALUES ('202403', 'Y')");
    const QStringList damaged = snapshot(d);
    QCOMPARE(call(d, "PR_O_OZ010MS_RESET", {{"I_DATE", "202402"}}), QString("2024-03 해당 월이 구매마감 되었습니다."));
    QCOMPARE(call(d, "PR_O_OZ010MS_RESET", {{"I_DATE", "202403"}}), QString("Y")); // March agrees with February
    QCOMPARE(snapshot(d), damaged);
}

// Opening 10 at 100 on the 1st, a receipt of 10 for 2,000 on the 5th and an
// issue of 5 on the 20th, with no day closed before: the opening stock is
// worth its value, whichever day is closed first.
void TestProcedureClosings::openingStockCarriesItsValue()
{
    TestDatabase t;
    db::Database& d = t.db();
    opening(d, "2024-03-01", "310", A, 10, 100);
    receipt(d, "IN1", "320", "2024-03-05", {{A, 10, 2000}});
    issue(d, "DE1", "310", "2024-03-20", "4", {{A, 5}}, QString());
    QCOMPARE(call(d, "PR_O_DATE_STOCK_SIL_BATCH", {{"I_SILS_DATE", "2024-03-01"}, {"I_FLAG", "INS"}}), QString("Y"));
    QCOMPARE(put(d, "IN1"), QString("Y"));
    QCOMPARE(deli(d, "DE1"), QString("Y"));

    QCOMPARE(closeDay(d, "2024-03-05"), QString("Y"));
    QCOMPARE(dayCost(d, "2024-03-05", A), "20 150 3000");
    QCOMPARE(closeDay(d, "2024-03-20"), QString("Y"));
    QCOMPARE(dayCost(d, "2024-03-20", A), "15 150 2250");
    QCOMPARE(closeDay(d, "2024-03-01"), QString("Y"));
    QCOMPARE(dayCost(d, "2024-03-01", A), "10 100 1000");
    QCOMPARE(dayCost(d, "2024-03-05", A), "20 150 3000");
    QCOMPARE(dayCost(d, "2024-03-20", A), "15 150 2250");
    QCOMPARE(differences(d), QStringList());
}

// February's receipts of 2 at 100 and 2 at 300 average 200: March's first
// closed day starts from that carried value, not from the last receipt's
// price, and so does March's average.
void TestProcedureClosings::dayCostStartsFromCarriedValue()
{
    TestDatabase t;
    db::Database& d = t.db();
    receipt(d, "IN1", "310", "2024-02-05", {{A, 2, 200}});
    receipt(d, "IN2", "320", "2024-02-10", {{A, 2, 600}});
    receipt(d, "IN3", "310", "2024-03-10", {{A, 4, 1200}});
    for (const char* no : {"IN1", "IN2", "IN3"})
        QCOMPARE(put(d, no), QString("Y"));
    QCOMPARE(closeMonth(d, "202402"), QString("Y"));
    QCOMPARE(monthCost(d, "202402", A), "4 200 800");
    QCOMPARE(closeDay(d, "2024-03-10"), QString("Y"));
    QCOMPARE(dayCost(d, "2024-03-10", A), "8 250 2000");
    QCOMPARE(closeMonth(d, "202403"), QString("Y"));
    QCOMPARE(monthCost(d, "202403", A), "8 250 2000");
    QCOMPARE(differences(d), QStringList());
}

// Months close in order: March waits for February, which has ledger rows,
// and the refusal changes nothing.
void TestProcedureClosings::monthWithOpenPredecessorIsRefused()
{
    TestDatabase t;
    db::Database& d = t.db();
    receipt(d, "IN1", "310", "2024-02-05", {{A, 2, 200}});
    receipt(d, "IN2", "310", "2024-03-05", {{A, 2, 600}});
    QCOMPARE(put(d, "IN1"), QString("Y"));
    QCOMPARE(put(d, "IN2"), QString("Y"));
    const QStringList before = snapshot(d) + snapshot(d, "OZ040MS") + snapshot(d, "OZ030MS");
    QCOMPARE(closeMonth(d, "202403"), QString("2024-03 전월(2024-02)이 구매마감 되지 않았습니다. 전월부터 마감하십시오."));
    QCOMPARE(snapshot(d) + snapshot(d, "OZ040MS") + snapshot(d, "OZ030MS"), before);
    QCOMPARE(closeMonth(d, "202402"), QString("Y"));
    QCOMPARE(closeMonth(d, "202403"), QString("Y"));
    QCOMPARE(monthCost(d, "202403", A), "4 200 800");
}

// A receipt dated before a closed day of its month, posted after that day
// was closed, leaves the day's stock behind; closing the day again mends it.
void TestProcedureClosings::staleClosedDayIsListedUntilClosedAgain()
{
    TestDatabase t;
    db::Database& d = t.db();
    receipt(d, "IN1", "310", "2024-03-05", {{A, 10, 1000}, {B, 1, 10}});
    receipt(d, "IN2", "320", "2024-03-03", {{A, 4, 400}});
    QCOMPARE(put(d, "IN1"), QString("Y"));
    QCOMPARE(closeDay(d, "2024-03-05"), QString("Y"));
    QCOMPARE(closeDay(d, "2024-03-06"), QString("Y"));
    QVERIFY(db::procedures::staleClosedDays(d).isEmpty());

    QCOMPARE(put(d, "IN2"), QString("Y"));
    QStringList stale;
    for (const auto& s : db::procedures::staleClosedDays(d))
        stale << s.text();
    QCOMPARE(stale, QStringList({"2024-03-05: closed day out of date (close it again): " + A + " stored 10, ledger 14",
                                 "2024-03-06: closed day out of date (close it again): " + A + " stored 10, ledger 14"}));

    for (const char* day : {"2024-03-05", "2024-03-06"}) {
        exec(d, "UPDATE OZ060MS SET CLOS_CHK = 'N' WHERE CLOS_DATE = :D", {{"D", day}});
        QCOMPARE(closeDay(d, day), QString("Y"));
    }
    QVERIFY(db::procedures::staleClosedDays(d).isEmpty());
    QCOMPARE(dayCost(d, "2024-03-06", A), "14 100 1400");
    QCOMPARE(differences(d), QStringList());
}

// The day closing carries the stock on from the month's latest closed day
// when that day still holds the stock at its end, and works back from the
// month's end otherwise: both give the same rows, whether the days close in
// order or not, and a posting dated on or before a closed day (in its month
// or an earlier one) stops the carrying until that day is closed anew.
void TestProcedureClosings::carriedDayStockEqualsWorkingBack()
{
    TestDatabase t;
    db::Database& d = t.db();
    receipt(d, "IN0", "310", "2024-02-10", {{A, 10, 1000}});
    opening(d, "2024-03-01", "320", B, 5, 250);
    receipt(d, "IN1", "320", "2024-03-02", {{A, 4, 600}, {C, 3, 30}});
    issue(d, "DE1", "310", "2024-03-03", "4", {{A, 2}}, QString());
    transfer(d, "MO1", "320", "310", "2024-03-03", "1", {{B, 2}});
    receipt(d, "IN2", "310", "2024-03-05", {{C, 2, 40}});
    issue(d, "DE2", "310", "2024-03-05", "4", {{C, 1}}, QString());
    counted(d, "2024-03-06", "310", C, 0, 1);
    issue(d, "DE3", "320", "2024-03-08", "4", {{A, 3}}, QString());
    receipt(d, "IN3", "320", "2024-03-10", {{B, 1, 20}});
    QCOMPARE(call(d, "PR_O_DATE_STOCK_SIL_BATCH", {{"I_SILS_DATE", "2024-03-01"}, {"I_FLAG", "INS"}}), QString("Y"));
    for (const char* no : {"IN0", "IN1", "IN2", "IN3"})
        QCOMPARE(put(d, no), QString("Y"));
    for (const char* no : {"DE1", "DE2", "DE3"})
        QCOMPARE(deli(d, no), QString("Y"));
    QCOMPARE(move(d, "MO1"), QString("Y"));
    QCOMPARE(sil(d, "2024-03-06", "310"), QString("Y"));

    struct Step {
        QString day, carriedFrom;
    };
    const auto closeAll = [&](const QList<Step>& steps) {
        for (const Step& s : steps) {
            const TwoWays r = closeTwoWays(d, s.day);
            QVERIFY2(!r.engine.isEmpty(), qPrintable(s.day));
            QCOMPARE(r.carriedFrom, s.carriedFrom);
            QCOMPARE(r.engine, r.workedBack);
        }
    };
    // In order, then out of order: the 10th carries on from the 6th; the
    // 8th cannot (the latest day closed is the 10th), the 9th can; the 11th
    // cannot (the 9th is not the latest day closed).
    closeAll({{"2024-03-01", ""}, {"2024-03-02", "2024-03-01"}, {"2024-03-03", "2024-03-02"},
              {"2024-03-04", "2024-03-03"}, {"2024-03-05", "2024-03-04"}, {"2024-03-06", "2024-03-05"},
              {"2024-03-10", "2024-03-06"}, {"2024-03-08", ""}, {"2024-03-09", "2024-03-08"}, {"2024-03-11", ""}});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(dayCost(d, "2024-03-03", B), "5 250 1250");
    QCOMPARE(dayCost(d, "2024-03-06", C), "3 14 42");
    QCOMPARE(dayCost(d, "2024-03-11", A), "9 114.28571 1029");

    // A receipt dated the 7th, posted now: the 8th to the 11th are stale,
    // and the 12th works back from the month's end.
    receipt(d, "IN4", "310", "2024-03-07", {{A, 3, 900}});
    QCOMPARE(put(d, "IN4"), QString("Y"));
    QCOMPARE(differences(d).size(), 4);
    closeAll({{"2024-03-12", ""}});
    QCOMPARE(dayCost(d, "2024-03-12", A), "12 114.28571 1371");
    // A posting dated after the sound day leaves it sound; one dated in the
    // month before does not.
    issue(d, "DE4", "310", "2024-03-13", "4", {{A, 1}}, QString());
    QCOMPARE(deli(d, "DE4"), QString("Y"));
    closeAll({{"2024-03-13", "2024-03-12"}});
    receipt(d, "IN5", "320", "2024-02-20", {{C, 1, 10}});
    QCOMPARE(put(d, "IN5"), QString("Y"));
    closeAll({{"2024-03-14", ""}, {"2024-03-15", "2024-03-14"}});
    QCOMPARE(dayCost(d, "2024-03-15", A), "11 114.28571 1257");
    QCOMPARE(dayCost(d, "2024-03-15", C), "4 14 56");

    // Closed anew in order, the stale days are sound again (every day before
    // the 14th went stale with the receipt of February).
    QCOMPARE(differences(d).size(), 12);
    QList<Step> again;
    QString previous;
    for (int day = 1; day <= 13; ++day) {
        if (day == 7)
            continue;
        const QString date = QString("2024-03-%1").arg(day, 2, 10, QChar('0'));
        exec(d, "UPDATE OZ060MS SET CLOS_CHK = 'N' WHERE CLOS_DATE = :D", {{"D", date}});
        again.append({date, previous});
        previous = date;
    }
    closeAll(again);
    QCOMPARE(differences(d), QStringList());
}

QTEST_GUILESS_MAIN(TestProcedureClosings)
#include "tst_procedures_closings.moc"
