/*
 * Writes master, order and receipt rows the way the entry screens would, for the receiving tests.
 * Every write goes through db::insertRow on a db::table descriptor, and every document belongs to
 * vendor(), the lowest vendor code in use. receipt derives stock quantity, amounts, VAT and the
 * outlet mark from each line and the warehouse. approvedOrder writes an optional request and an
 * approved order with nothing received yet. orderLineState reads back what later receipts did to
 * an order's lines.
 */
#include "ReceivingFixture.h"

#include "ScreenTest.h"

#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"

#include <cmath>

using testsupport::scalar;

namespace receivingtest {

// Re-queried on every call. receipt and approvedOrder call it once per row, so all rows name the
// same vendor as long as VA050MS is unchanged.
QString vendor()
{
    return scalar("SELECT MIN(C_CODE) FROM VA050MS WHERE USE_YN = 'Y'").toString();
}

// The lowest level-3 class whose code starts with "LL". It is an empty string when none exists.
QString foodClass()
{
    return scalar("SELECT MIN(DIVIDE_CODE) FROM OX030MS WHERE DIVIDE_LEVEL = 3 AND DIVIDE_CODE LIKE 'LL%'").toString();
}

QString otherClass()
{
    return scalar("SELECT MIN(DIVIDE_CODE) FROM OX030MS WHERE DIVIDE_LEVEL = 3 AND DIVIDE_CODE NOT LIKE 'LL%'").toString();
}

// The purchase and stock units are both the lowest Z0025 code. Every new item is taxable ('1'),
// stock-managed and in use.
void newItem(const QString& code, const QString& divideCode, double changeQty)
{
    const QString unit = scalar("SELECT MIN(DETAIL) FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL <> ' '").toString();
    db::insertRow(db::dbsDB(), db::table("OX010MS"),
                  {{"ITEM_CODE", code}, {"ITEM_NAME", "검수" + code}, {"ITEM_STANDARD1", "STD" + code}, {"GUMAE_UNIT", unit},
                   {"SOOBUL_UNIT", unit}, {"CHANGE_QTY", changeQty}, {"SOOBUL_YN", "Y"}, {"TAX_GUBUN", "1"},
                   {"DIVIDE_CODE", divideCode}, {"USE_YN", "Y"}});
}

void receipt(const QString& inspNo, const QString& date, int num, const QString& strg, const QList<Line>& lines)
{
    db::Database& db = db::dbsDB();
    // The outlet mark is "Y" only when the warehouse's BUSI_GUBUN is "03". An unknown warehouse
    // gives "N".
    const QString outlet =
        scalar("SELECT BUSI_GUBUN FROM OX060MS WHERE STRG_CODE = :S", {{"S", strg}}).toString() == "03" ? "Y" : "N";
    double total = 0;
    double tax = 0;
    int seq = 0;
    QList<QVariantHash> rows;
    for (const Line& l : lines) {
        // The stock quantity is qty x CHANGE_QTY, e.g. 10.5 x 2 = 21.
        const double change = scalar("SELECT CHANGE_QTY FROM OX010MS WHERE ITEM_CODE = :I", {{"I", l.item}}).toDouble();
        const double amount = l.qty * l.cost;
        // VAT is the tenth of the amount with the fraction cut off, e.g. 10531.5 / 10 gives 1053.
        const double vat = std::trunc(amount / 10);
        total += amount;
        tax += vat;
        // Detail rows are collected first so the header can carry the totals, and the header is
        // inserted before its lines. ORDE_SEQ is NULL whenever ordeNo is empty, whatever ordeSeq
        // holds.
        rows.append({{"INSP_DATE", date}, {"C_CODE", vendor()}, {"INSP_NUM", num}, {"INSP_SEQ", ++seq}, {"INSP_NO", inspNo},
                     {"ITEM_CODE", l.item}, {"ORDE_QTY", l.qty}, {"NORM_QTY", l.qty}, {"BAD_QTY", 0}, {"PUT_QTY", l.qty * change},
                     {"COST_AMT", l.cost}, {"AMT", amount}, {"TAX_AMT", vat}, {"TAX_GUBUN", "1"},
                     {"ORDE_NO", l.ordeNo.isEmpty() ? QVariant() : QVariant(l.ordeNo)},
                     {"ORDE_SEQ", l.ordeNo.isEmpty() ? QVariant() : QVariant(l.ordeSeq)}, {"U_EMP_NO", "P1001"},
                     {"U_DATE", date + " 09:00:00"}, {"U_IP", "10.1.2.3"}});
    }
    db::insertRow(db, db::table("OC010MS"),
                  {{"INSP_DATE", date}, {"C_CODE", vendor()}, {"INSP_NUM", num}, {"INSP_NO", inspNo}, {"STRG_CODE", strg},
                   {"INSP_EMP_NO", "P1001"}, {"PUT_AMT", total}, {"TAX_AMT", tax}, {"SUM_AMT", total + tax},
                   {"STRG_GUBUN", outlet}});
    for (const QVariantHash& r : rows)
        db::insertRow(db, db::table("OC010DT"), r);
}

// The request number is "PU" plus ordeNo from its third character, e.g. "OR99120001" gives
// "PU99120001". The request reuses num as PURC_NUM. ORDE_AMT is the sum of qty x cost.
void approvedOrder(const QString& ordeNo, const QString& date, int num, const QString& requestStrg, const QList<Line>& lines)
{
    db::Database& db = db::dbsDB();
    QString purcNo;
    if (!requestStrg.isEmpty()) {
        purcNo = "PU" + ordeNo.mid(2);
        db::insertRow(db, db::table("OA010MS"),
                      {{"PURC_DATE", date}, {"STRG_CODE", requestStrg}, {"PURC_NUM", num}, {"PURC_NO", purcNo}, {"APPR_GUBUN", "2"}});
    }
    double total = 0;
    for (const Line& l : lines)
        total += l.qty * l.cost;
    db::insertRow(db, db::table("OB010MS"),
                  {{"ORDE_DATE", date}, {"C_CODE", vendor()}, {"ORDE_NUM", num}, {"ORDE_NO", ordeNo}, {"APPR_GUBUN", "2"},
                   {"ORDE_AMT", total}, {"PURC_NO", purcNo.isEmpty() ? QVariant() : QVariant(purcNo)}});
    int seq = 0;
    for (const Line& l : lines)
        db::insertRow(db, db::table("OB010DT"),
                      {{"ORDE_DATE", date}, {"C_CODE", vendor()}, {"ORDE_NUM", num}, {"ORDE_SEQ", ++seq}, {"ORDE_NO", ordeNo},
                       {"ITEM_CODE", l.item}, {"QTY", l.qty}, {"COST_AMT", l.cost}, {"AMT", l.qty * l.cost}, {"PUT_QTY", 0},
                       {"PUT_END", "N"}, {"ORDE_CANCEL", "N"}});
}

// Received quantities go through QString::number, so 10 prints as "10" and 2.5 as "2.5". An order
// without lines gives an empty list.
QStringList orderLineState(const QString& ordeNo)
{
    QStringList out;
    db::Query q(db::dbsDB(), "SELECT PUT_QTY, PUT_END FROM OB010DT WHERE ORDE_NO = :N ORDER BY ORDE_SEQ");
    q.bind("N", ordeNo).exec();
    while (q.next())
        out << QString::number(q.number("PUT_QTY")) + "/" + q.text("PUT_END");
    return out;
}

} // namespace receivingtest
