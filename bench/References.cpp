/*
 * Builds hand-written SQL that computes the same figures as the engine's day and month closings,
 * so the closings can be timed against it. monthFigures and kEffect are shared fragments: the
 * first collects each item's month quantities and receipt amounts, the second turns a ledger row's
 * COL_NAME into its signed effect on stock. dayAggregate and monthAggregate only read, and they
 * return a sum so every result row is consumed. monthReference rewrites the month's cost rows and
 * the affected ledger rows inside the caller's transaction. Rounding and statistics refresh come
 * from the connection's db::Dialect.
 */
#include "References.h"

#include "database/Database.h"
#include "database/Dialect.h"
#include "database/Query.h"

#include <QDate>

namespace bench {

namespace {

// Receipts, carried-over and moved-in quantities count as plus; issues, returns and moved-out
// quantities count as minus; any other column counts as zero.
const char* const kEffect = "CASE COL_NAME WHEN 'OVER_QTY' THEN QTY WHEN 'CURR_PUT_QTY' THEN QTY "
                            "WHEN 'MOVE_PUT_QTY' THEN QTY WHEN 'CURR_DELI_QTY' THEN -QTY "
                            "WHEN 'CURR_RETU_QTY' THEN -QTY WHEN 'MOVE_DELI_QTY' THEN -QTY ELSE 0 END";

// Per item: OVER_QTY, OVER_AMT, PUT_QTY, STOC_QTY and the receipts' AMT of
// the month, one pass over each table, grouped once (a join of two grouped
// subqueries can be planned as a loop over one of them on PostgreSQL).
QString monthFigures()
{
    // Zero columns pad each UNION ALL branch to the same shape, so a single GROUP BY sums the
    // ledger figures and the receipt amounts per item.
    return QStringLiteral("SELECT ITEM_CODE, SUM(OVER_QTY) AS OVER_QTY, SUM(OVER_AMT) AS OVER_AMT, "
                          "SUM(PUT_QTY) AS PUT_QTY, SUM(STOC_QTY) AS STOC_QTY, SUM(AMT) AS AMT FROM ("
                          "SELECT ITEM_CODE, OVER_QTY, OVER_AMT, CURR_PUT_QTY AS PUT_QTY, STOC_QTY, 0 AS AMT "
                          "FROM OZ010MS WHERE STOC_YYMM = :YYMM "
                          "UNION ALL "
                          "SELECT ITEM_CODE, 0, 0, 0, 0, AMT FROM OZ090MS WHERE STOC_YYMM = :YYMM "
                          "AND COL_NAME = 'CURR_PUT_QTY') X GROUP BY ITEM_CODE");
}

// "202412" gives "202501"; addMonths carries the year over.
QString nextMonth(const QString& yymm)
{
    return QDate(yymm.left(4).toInt(), yymm.mid(4, 2).toInt(), 1).addMonths(1).toString(QStringLiteral("yyyyMM"));
}

} // namespace

// "2024-05-16" gives "202405"; the input must be in ISO form.
QString monthOf(const QString& day)
{
    return day.left(4) + day.mid(5, 2);
}

double dayAggregate(db::Database& con, const QString& day)
{
    const QString effect = QLatin1String(kEffect);
    // End-of-day stock is the month's stock less the effect of every row posted after the day.
    // With STOC_QTY 50 and a receipt of 10 later in the month, END_QTY is 40.
    db::Query q(con, QStringLiteral("SELECT ITEM_CODE, SUM(END_QTY) AS END_QTY, SUM(DAY_NET) AS DAY_NET, "
                                    "SUM(IN_QTY) AS IN_QTY, SUM(IN_AMT) AS IN_AMT FROM ("
                                    "SELECT ITEM_CODE, STOC_QTY AS END_QTY, 0 AS DAY_NET, 0 AS IN_QTY, 0 AS IN_AMT "
                                    "FROM OZ010MS WHERE STOC_YYMM = :YYMM "
                                    "UNION ALL "
                                    "SELECT ITEM_CODE, CASE WHEN POST_DATE > :DAY THEN -(%1) ELSE 0 END, "
                                    "CASE WHEN POST_DATE = :DAY THEN %1 ELSE 0 END, "
                                    "CASE WHEN POST_DATE = :DAY AND COL_NAME IN ('CURR_PUT_QTY', 'OVER_QTY') THEN QTY ELSE 0 END, "
                                    "CASE WHEN POST_DATE = :DAY AND COL_NAME IN ('CURR_PUT_QTY', 'OVER_QTY') THEN AMT ELSE 0 END "
                                    "FROM OZ090MS WHERE STOC_YYMM = :YYMM AND POST_DATE >= :DAY"
                                    ") X GROUP BY ITEM_CODE")
                         .arg(effect));
    q.bind(QStringLiteral("YYMM"), monthOf(day)).bind(QStringLiteral("DAY"), day).exec();
    // Only END_QTY is summed, but every row is fetched, so the whole statement is executed and
    // read.
    double sum = 0;
    while (q.next())
        sum += q.number(QStringLiteral("END_QTY"));
    return sum;
}

double monthAggregate(db::Database& con, const QString& yymm)
{
    db::Query q(con, monthFigures());
    q.bind(QStringLiteral("YYMM"), yymm).exec();
    double sum = 0;
    while (q.next())
        sum += q.number(QStringLiteral("STOC_QTY"));
    return sum;
}

long monthReference(db::Database& con, const QString& yymm)
{
    const db::Dialect& d = con.dialect();
    // The average: (carried and opening amount + receipts' amount) over
    // (carried and opening quantity + receipts), else the item's latest
    // earlier month cost.
    const QString cost = QStringLiteral("CASE WHEN M.OVER_QTY + M.PUT_QTY > 0 THEN %1 ELSE COALESCE(P.COST, 0) END")
                             .arg(d.roundExpr(QStringLiteral("(M.OVER_AMT + M.AMT) * 1.0 / (M.OVER_QTY + M.PUT_QTY)"), 5));
    const QString previous = QStringLiteral("SELECT A.ITEM_CODE, A.COST FROM OZ040MS A JOIN ("
                                            "SELECT ITEM_CODE, MAX(YYMM) AS LAST_YYMM FROM OZ040MS WHERE YYMM < :YYMM "
                                            "GROUP BY ITEM_CODE) L ON A.ITEM_CODE = L.ITEM_CODE AND A.YYMM = L.LAST_YYMM");
    // Deleting the month's cost rows first lets the insert run again for a month that was already
    // closed.
    db::Query(con, QStringLiteral("DELETE FROM OZ040MS WHERE YYMM = :YYMM")).bind(QStringLiteral("YYMM"), yymm).exec();
    // An item's amount is its quantity times its cost, rounded to a whole number, and zero when
    // the quantity is zero.
    db::Query(con, QStringLiteral("INSERT INTO OZ040MS (YYMM, ITEM_CODE, QTY, COST, AMT) "
                                  "SELECT :YYMM, ITEM_CODE, STOC_QTY, COST, CASE WHEN STOC_QTY = 0 THEN 0 ELSE %1 END "
                                  "FROM (SELECT M.ITEM_CODE, M.STOC_QTY, %2 AS COST FROM (%3) M "
                                  "LEFT JOIN (%4) P ON P.ITEM_CODE = M.ITEM_CODE) X")
                       .arg(d.roundExpr(QStringLiteral("STOC_QTY * COST"), 0), cost, monthFigures(), previous))
        .bind(QStringLiteral("YYMM"), yymm)
        .exec();
    // As the closing does: the updates below are planned with the costs
    // just written, not with figures from before them.
    const QString refresh = d.refreshStatisticsStatement(QStringLiteral("OZ040MS"));
    if (!refresh.isEmpty())
        con.exec(refresh);
    const auto newAmount = [&](const QString& row) {
        return QStringLiteral("CASE WHEN %1.STOC_QTY = 0 THEN 0 ELSE %2 END")
            .arg(row, d.roundExpr(row + QStringLiteral(".STOC_QTY * A.COST"), 0));
    };
    // This must run before the STOC_AMT update below. It adds to next month's OVER_AMT the
    // difference between the new amount and the row's old STOC_AMT; after that update, the
    // difference would be zero.
    db::Query(con, QStringLiteral("UPDATE OZ010MS SET OVER_AMT = %1 FROM ("
                                  "SELECT P.STRG_CODE, P.ITEM_CODE, %2 - COALESCE(P.STOC_AMT, 0) AS CHANGE "
                                  "FROM OZ010MS P JOIN OZ040MS A ON A.YYMM = P.STOC_YYMM AND A.ITEM_CODE = P.ITEM_CODE "
                                  "WHERE P.STOC_YYMM = :YYMM) C "
                                  "WHERE OZ010MS.STOC_YYMM = :NEXT AND OZ010MS.STRG_CODE = C.STRG_CODE "
                                  "AND OZ010MS.ITEM_CODE = C.ITEM_CODE AND C.CHANGE <> 0")
                       .arg(d.roundExpr(QStringLiteral("OZ010MS.OVER_AMT + C.CHANGE"), 2), newAmount(QStringLiteral("P"))))
        .bind(QStringLiteral("YYMM"), yymm)
        .bind(QStringLiteral("NEXT"), nextMonth(yymm))
        .exec();
    // Rows whose cost and amount already match are excluded by the WHERE, so unchanged rows are
    // not rewritten.
    db::Query(con, QStringLiteral("UPDATE OZ010MS SET STOC_COST = A.COST, STOC_AMT = %1 FROM OZ040MS A "
                                  "WHERE OZ010MS.STOC_YYMM = :YYMM AND A.YYMM = OZ010MS.STOC_YYMM "
                                  "AND A.ITEM_CODE = OZ010MS.ITEM_CODE AND (OZ010MS.STOC_COST IS NULL "
                                  "OR OZ010MS.STOC_COST <> A.COST OR OZ010MS.STOC_AMT IS NULL OR OZ010MS.STOC_AMT <> %1)")
                       .arg(newAmount(QStringLiteral("OZ010MS"))))
        .bind(QStringLiteral("YYMM"), yymm)
        .exec();
    // Sets the month's closing flag, and inserts its row if there is none.
    db::Query(con, QStringLiteral("INSERT INTO OZ030MS (CLOS_YYMM, ORDE_CLOSE) VALUES (:CLOS_YYMM, 'Y') "
                                  "ON CONFLICT (CLOS_YYMM) DO UPDATE SET ORDE_CLOSE = 'Y'"))
        .bind(QStringLiteral("CLOS_YYMM"), yymm)
        .exec();
    return db::scalar(con, QStringLiteral("SELECT COUNT(*) FROM OZ040MS WHERE YYMM = :YYMM"), {{QStringLiteral("YYMM"), yymm}})
        .toLongLong();
}

} // namespace bench
