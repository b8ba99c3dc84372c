/*
 * Reads and changes closing state with plain statements and stored procedures. The queries return
 * rows through lineitems::rows. Each closing calls a procedure and turns its O_CHK answer into ""
 * or the refusal text through refusal. Each reopening runs one UPDATE of a single flag column
 * through setFlag. closeDay chains two procedures and stops at the first refusal.
 */
#include "inventory/sql/Closings.h"

#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/ClosedDayCheck.h"
#include "database/procedures/Procedures.h"
#include "framework/support/LineItems.h"

#include <QDate>

namespace closings {

namespace {

// These item columns are appended after A.ITEM_CODE and expect OX010MS joined as B. The unit's
// display name is looked up by B.SOOBUL_UNIT.
const QString kItemJoin = QStringLiteral(
    "B.ITEM_NAME, B.ITEM_STANDARD1, "
    "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.SOOBUL_UNIT) SOOBUL_UNIT_NM ");

// Callers only need to test the result for emptiness: a successful answer becomes "", and any
// other answer is passed on unchanged.
QString refusal(const QString& answer)
{
    return db::procedures::succeeded(answer) ? QString() : answer;
}

// Binds one named parameter and runs the statement. A key with no matching row changes nothing,
// and no row count is checked.
void setFlag(db::Database& db, const QString& sql, const QString& param, const QString& value)
{
    db::Query(db, sql).bind(param, value).exec();
}

} // namespace

// CLOS_YYMM is bound as the prefix text that PrefixMatch compares against.
QList<QVariantHash> months(db::Database& db, const QString& yymm)
{
    return lineitems::rows(db,
                           QStringLiteral("SELECT CLOS_YYMM, COMP_CLOSE, ORDE_CLOSE FROM OZ030MS WHERE ")
                               + PrefixMatch(QStringLiteral("CLOS_YYMM")) + QStringLiteral(" ORDER BY CLOS_YYMM DESC"),
                           {{QStringLiteral("CLOS_YYMM"), yymm}});
}

QList<QVariantHash> days(db::Database& db, const QString& yymm)
{
    // The month text is checked in two ways: it must be six characters, and "yymm01" must parse as
    // a real first day. For example, a leap-year February gives LAST_DAY 29 and MONTH "yyyy-02".
    const QDate first = QDate::fromString(yymm + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    if (yymm.size() != 6 || !first.isValid())
        return {};
    // The server counts the days up to the month's last.
    const QString sql = QStringLiteral(
        "WITH RECURSIVE N (DAY_NO) AS (SELECT 1 UNION ALL SELECT DAY_NO + 1 FROM N WHERE DAY_NO < :LAST_DAY), "
        "D (CLOS_DATE) AS (SELECT CAST(:MONTH AS VARCHAR(7)) || '-' || CASE WHEN DAY_NO < 10 THEN '0' ELSE '' END || CAST(DAY_NO AS VARCHAR(2)) "
        "FROM N) "
        "SELECT D.CLOS_DATE, Z.CLOS_CHK FROM D LEFT JOIN OZ060MS Z ON Z.CLOS_DATE = D.CLOS_DATE ORDER BY D.CLOS_DATE");
    // Day numbers below ten get a leading zero (7 becomes "-07"), so CLOS_DATE matches the
    // "yyyy-mm-dd" keys of OZ060MS. The LEFT JOIN keeps days that have no flag row.
    return lineitems::rows(db, sql,
                           {{QStringLiteral("LAST_DAY"), first.daysInMonth()},
                            {QStringLiteral("MONTH"), first.toString(QStringLiteral("yyyy-MM"))}});
}

// A LEFT JOIN to the item master keeps cost rows whose item is missing there, with a null name.
QList<QVariantHash> monthItems(db::Database& db, const QString& yymm)
{
    return lineitems::rows(db,
                           QStringLiteral("SELECT A.ITEM_CODE, ") + kItemJoin
                               + QStringLiteral(", A.QTY, A.COST, A.AMT FROM OZ040MS A "
                                                "LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                                                "WHERE A.YYMM = :YYMM ORDER BY B.ITEM_NAME, A.ITEM_CODE"),
                           {{QStringLiteral("YYMM"), yymm}});
}

QList<QVariantHash> dayItems(db::Database& db, const QString& day)
{
    return lineitems::rows(db,
                           QStringLiteral("SELECT A.ITEM_CODE, ") + kItemJoin
                               + QStringLiteral(", A.STOCK_QTY, A.STOCK_COST, A.STOCK_AMT FROM OZ050MS A "
                                                "LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                                                "WHERE A.STOCK_DATE = :STOCK_DATE ORDER BY B.ITEM_NAME, A.ITEM_CODE"),
                           {{QStringLiteral("STOCK_DATE"), day}});
}

// The month and the closing employee go to PR_O_STOCK_TOTAL_AVERAGE.
QString closePurchasing(db::Database& db, const QString& yymm, const QString& empNo)
{
    return refusal(db::procedures::call(db, QStringLiteral("PR_O_STOCK_TOTAL_AVERAGE"),
                                        {{QStringLiteral("I_YYMM"), yymm}, {QStringLiteral("I_EMP_NO"), empNo}})
                       .value(QStringLiteral("O_CHK")));
}

QString closeComputing(db::Database& db, const QString& yymm)
{
    return refusal(db::procedures::call(db, QStringLiteral("PR_O_STOCK_END"), {{QStringLiteral("I_YYMM"), yymm}})
                       .value(QStringLiteral("O_CHK")));
}

QString closeDay(db::Database& db, const QString& day)
{
    // "yyyy-mm-dd" becomes "yyyymmdd", and its first six characters give the "yyyymm" that the
    // reset procedure takes.
    const QString yymm = QString(day).remove(QLatin1Char('-')).left(6);
    const QString reset = refusal(db::procedures::call(db, QStringLiteral("PR_O_OZ010MS_RESET"),
                                                       {{QStringLiteral("I_DATE"), yymm}})
                                      .value(QStringLiteral("O_CHK")));
    // When the reset refuses, PR_O_DAY_END is never called and the reset's text is returned.
    if (!reset.isEmpty())
        return reset;
    return refusal(
        db::procedures::call(db, QStringLiteral("PR_O_DAY_END"), {{QStringLiteral("I_DATE"), day}}).value(QStringLiteral("O_CHK")));
}

void reopenPurchasing(db::Database& db, const QString& yymm)
{
    // Only ORDE_CLOSE changes; COMP_CLOSE and every computed table keep their values.
    setFlag(db, QStringLiteral("UPDATE OZ030MS SET ORDE_CLOSE = 'N' WHERE CLOS_YYMM = :CLOS_YYMM"),
            QStringLiteral("CLOS_YYMM"), yymm);
}

void reopenComputing(db::Database& db, const QString& yymm)
{
    // Only COMP_CLOSE changes; ORDE_CLOSE keeps its value.
    setFlag(db, QStringLiteral("UPDATE OZ030MS SET COMP_CLOSE = 'N' WHERE CLOS_YYMM = :CLOS_YYMM"),
            QStringLiteral("CLOS_YYMM"), yymm);
}

void reopenDay(db::Database& db, const QString& day)
{
    setFlag(db, QStringLiteral("UPDATE OZ060MS SET CLOS_CHK = 'N' WHERE CLOS_DATE = :CLOS_DATE"),
            QStringLiteral("CLOS_DATE"), day);
}

QStringList staleDays(db::Database& db, const QString& yymm)
{
    QStringList out;
    // Only the day text of each entry is kept, in the order that staleClosedDays returns them.
    for (const db::procedures::StaleDay& d : db::procedures::staleClosedDays(db, yymm))
        out << d.day;
    return out;
}

} // namespace closings
