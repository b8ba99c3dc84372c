/*
 * Sets up stock for the issue tests by writing tables directly, or posting through stored
 * procedures, and reads the ledger back. The helpers do not depend on one another. openingStock is
 * the only one that fails the running test, through QVERIFY2, when its posting does not succeed.
 */
#include "IssueFixture.h"

#include "ScreenTest.h"

#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"

#include <QDate>
#include <QtTest>

namespace issuefixture {

QStringList freshItems(int count)
{
    QStringList codes;
    // Selects items in use and kept in stock that have no OZ010MS row in any warehouse, in code
    // order. Fewer than count come back if too few exist.
    db::Query q(db::dbsDB(), "SELECT ITEM_CODE FROM OX010MS WHERE SOOBUL_YN = 'Y' AND USE_YN = 'Y' AND ITEM_CODE NOT IN "
                             "(SELECT ITEM_CODE FROM OZ010MS) ORDER BY ITEM_CODE");
    q.exec();
    while (q.next() && codes.size() < count)
        codes << q.value(0).toString();
    return codes;
}

void openingStock(const QString& strg, const QString& item, double qty, const QString& date)
{
    db::Query(db::dbsDB(), "INSERT INTO OZ020MS (SILS_DATE, STRG_CODE, ITEM_CODE, SILS_GUBUN, SILS_QTY, SILS_COST, SILS_AMT) "
                           "VALUES (:D, :S, :I, '1', :Q, 10, :A)")
        .bind("D", date)
        .bind("S", strg)
        .bind("I", item)
        .bind("Q", qty)
        .bind("A", qty * 10)
        .exec();
    const QString answer = db::procedures::postOpeningStock(db::dbsDB(), date, "INS");
    // The procedure's answer is printed if the check fails.
    QVERIFY2(db::procedures::succeeded(answer), qPrintable(answer));
}

void unitCost(const QString& item, const QString& date, double cost)
{
    // Deleting before inserting keeps one OZ050MS row per day and item, with quantity and amount
    // zero.
    db::Query(db::dbsDB(), "DELETE FROM OZ050MS WHERE STOCK_DATE = :D AND ITEM_CODE = :I").bind("D", date).bind("I", item).exec();
    db::Query(db::dbsDB(), "INSERT INTO OZ050MS (STOCK_DATE, ITEM_CODE, STOCK_QTY, STOCK_COST, STOCK_AMT) "
                           "VALUES (:D, :I, 0, :C, 0)")
        .bind("D", date)
        .bind("I", item)
        .bind("C", cost)
        .exec();
}

void closeDay(const QString& date, bool closed)
{
    // The same delete-then-insert keeps a single flag row per day, "Y" or "N".
    db::Query(db::dbsDB(), "DELETE FROM OZ060MS WHERE CLOS_DATE = :D").bind("D", date).exec();
    db::Query(db::dbsDB(), "INSERT INTO OZ060MS (CLOS_DATE, CLOS_CHK) VALUES (:D, :C)")
        .bind("D", date)
        .bind("C", closed ? "Y" : "N")
        .exec();
}

QString ledger(const QString& strg, const QString& item, const QString& date)
{
    db::Query q(db::dbsDB(), "SELECT CURR_DELI_QTY, STOC_QTY FROM OZ010MS WHERE STOC_YYMM = :M AND STRG_CODE = :S "
                             "AND ITEM_CODE = :I");
    // Takes the month key from the date: "2024-03-15" gives "202403".
    q.bind("M", QString(date).remove('-').left(6)).bind("S", strg).bind("I", item).exec();
    if (!q.next())
        return "-";
    // QString::number drops trailing zeros, so 2.5 and 10 give "2.5/10".
    return QString::number(q.number("CURR_DELI_QTY")) + "/" + QString::number(q.number("STOC_QTY"));
}

QString nextMonth(const QString& date)
{
    const QDate d = QDate::fromString(date, Qt::ISODate);
    // Sets the day to 1 before adding a month, so "2024-01-31" gives "2024-02-01". An unparsable
    // date gives an empty string.
    return QDate(d.year(), d.month(), 1).addMonths(1).toString(Qt::ISODate);
}

} // namespace issuefixture
