/*
 * Builds the receiving report queries and opens each one into a client dataset. A shared helper
 * binds the search period under ORDE_DATE_S and ORDE_DATE_E plus the chosen prefix fields. It
 * binds them under those names even when the query filters receipt or return dates. Optional
 * item-class filtering is appended through itemclass::PrefixCondition, which may add its own
 * bindings. Two reports derive their own FIRST_DAY and LAST_DAY bounds from a month or a year.
 * Filtering and aggregation happen in SQL, and names are attached through the reference decode
 * helpers.
 */
#include "receiving/sql/ReceivingReports.h"

#include "common/DataSetQuery.h"
#include "common/Reference.h"
#include "common/ScreenSql.h"
#include "framework/support/ClassFilter.h"

#include <QStringList>

namespace receiving {

namespace {

QString text(const QVariantHash& search, const char* name)
{
    // A missing search field gives "", trimmed like every other value.
    return search.value(QString::fromLatin1(name)).toString().trimmed();
}

// The period and the given prefixes, bound under their own names.
QVariantHash bind(const QVariantHash& search, std::initializer_list<const char*> names)
{
    // The period is always bound under the order-date names, including for queries that compare
    // INSP_DATE or RETU_DATE against them.
    QVariantHash params{{QStringLiteral("ORDE_DATE_S"), text(search, "ORDE_DATE_S")},
                        {QStringLiteral("ORDE_DATE_E"), text(search, "ORDE_DATE_E")}};
    for (const char* n : names)
        params.insert(QString::fromLatin1(n), text(search, n));
    return params;
}

QString classCondition(const QString& column, const QVariantHash& search, QVariantHash& params)
{
    // The params are passed by reference so the condition can add its own bindings; the returned
    // text is appended as is, with no connector added by the callers.
    return itemclass::PrefixCondition(column, text(search, "DIVIDE_CODE"), params);
}

QString unitName(const QString& column, const QString& alias, const QString& table)
{
    // Unlike the entry screen's helper, this names the result column by alias, using common code
    // head Z0025 on the given table alias.
    return reference::decodeCommonCode(QStringLiteral("Z0025"), column, alias, table);
}

} // namespace

void openOpenOrderLines(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // Binds the period plus the C_CODE and STRG_CODE prefixes, which PrefixMatch below refers to
    // by those names.
    const QVariantHash params = bind(search, {"C_CODE", "STRG_CODE"});
    // MI_QTY is what is still to be received; for example, QTY 10 with PUT_QTY NULL gives 10.
    // Inner joins drop order lines without an item master row or a purchase request. REMARK is an
    // empty text column.
    const QString sql =
        QStringLiteral("SELECT A.ORDE_DATE, A.C_CODE, ") + reference::decodeVendor(QStringLiteral("C_CODE"), {}, QStringLiteral("A"))
        + QStringLiteral(", A.ORDE_NUM, B.ORDE_SEQ, A.ORDE_NO, D.STRG_CODE, ")
        + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), QStringLiteral("STRG_CODE_NM"), QStringLiteral("D"))
        + QStringLiteral(", B.ITEM_CODE, C.ITEM_NAME, C.ITEM_STANDARD1, B.QTY, COALESCE(B.PUT_QTY, 0) PUT_QTY, "
                         "B.QTY - COALESCE(B.PUT_QTY, 0) MI_QTY, ")
        + unitName(QStringLiteral("GUMAE_UNIT"), QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("C"))
        + QStringLiteral(", CAST(NULL AS VARCHAR(30)) REMARK FROM OB010MS A JOIN OB010DT B ON B.ORDE_DATE = A.ORDE_DATE AND B.C_CODE = A.C_CODE "
                         "AND B.ORDE_NUM = A.ORDE_NUM "
                         "JOIN OX010MS C ON C.ITEM_CODE = B.ITEM_CODE "
                         "JOIN OA010MS D ON D.PURC_NO = A.PURC_NO "
                         "WHERE A.APPR_GUBUN = '2' AND COALESCE(B.PUT_QTY, 0) < B.QTY "
                         "AND COALESCE(B.PUT_END, 'N') = 'N' AND COALESCE(B.ORDE_CANCEL, 'N') = 'N' "
                         "AND A.ORDE_DATE BETWEEN :ORDE_DATE_S AND :ORDE_DATE_E AND ")
        + PrefixMatch(QStringLiteral("D.STRG_CODE"), QStringLiteral("STRG_CODE")) + QStringLiteral(" AND ")
        + PrefixMatch(QStringLiteral("A.C_CODE"), QStringLiteral("C_CODE"))
        + QStringLiteral(" ORDER BY A.ORDE_DATE, A.C_CODE, A.ORDE_NUM, B.ORDE_SEQ");
    OpenDataSet(cds, db, sql, params);
}

void openVendorItemTotals(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    const QVariantHash params = bind(search, {"C_CODE"});
    // Received sums per order line first, so that each order line's
    // quantity is counted once however many receipts it had.
    const QString sql =
        QStringLiteral("WITH R AS (SELECT B.C_CODE, B.ORDE_NO, B.ORDE_SEQ, B.ITEM_CODE, SUM(B.ORDE_QTY) PUT_QTY, "
                       "SUM(B.NORM_QTY) NORM_QTY, SUM(B.BAD_QTY) BAD_QTY, SUM(B.AMT) AMT, SUM(B.TAX_AMT) TAX_AMT "
                       "FROM OC010DT B WHERE B.INSP_DATE BETWEEN :ORDE_DATE_S AND :ORDE_DATE_E AND ")
        + PrefixMatch(QStringLiteral("B.C_CODE"), QStringLiteral("C_CODE"))
        + QStringLiteral(" GROUP BY B.C_CODE, B.ORDE_NO, B.ORDE_SEQ, B.ITEM_CODE), "
                         "S AS (SELECT R.C_CODE, R.ITEM_CODE, SUM(O.QTY) ORDE_QTY, SUM(R.PUT_QTY) PUT_QTY, "
                         "SUM(R.NORM_QTY) NORM_QTY, SUM(R.BAD_QTY) BAD_QTY, SUM(R.AMT) AMT, SUM(R.TAX_AMT) TAX_AMT "
                         "FROM R LEFT JOIN OB010DT O ON O.ORDE_NO = R.ORDE_NO AND O.ORDE_SEQ = R.ORDE_SEQ "
                         "GROUP BY R.C_CODE, R.ITEM_CODE) "
                         "SELECT S.C_CODE, ")
        + reference::decodeVendor(QStringLiteral("C_CODE"), {}, QStringLiteral("S"))
        + QStringLiteral(", S.ITEM_CODE, C.ITEM_NAME, C.ITEM_STANDARD1, ")
        + unitName(QStringLiteral("GUMAE_UNIT"), QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("C"))
        + QStringLiteral(", S.ORDE_QTY, S.PUT_QTY, S.NORM_QTY, S.BAD_QTY, S.AMT, S.TAX_AMT "
                         "FROM S LEFT JOIN OX010MS C ON C.ITEM_CODE = S.ITEM_CODE ORDER BY S.C_CODE, S.ITEM_CODE");
    OpenDataSet(cds, db, sql, params);
}

void openStatementLines(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // Not const, because classCondition may add the item-class binding.
    QVariantHash params = bind(search, {"C_CODE", "STRG_CODE", "ITEM_CODE"});
    // ORDE_QTY is NULL for a line received without an order and the order line's quantity
    // otherwise. The line's own ORDE_QTY is shown as PUT_QTY, the quantity received.
    const QString sql =
        QStringLiteral("SELECT A.INSP_DATE, A.C_CODE, ") + reference::decodeVendor(QStringLiteral("C_CODE"), {}, QStringLiteral("A"))
        + QStringLiteral(", A.INSP_NUM, A.INSP_NO, B.INSP_SEQ, A.STRG_CODE, ")
        + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), {}, QStringLiteral("A"))
        + QStringLiteral(", B.ITEM_CODE, C.ITEM_NAME, C.ITEM_STANDARD1, "
                         "CASE WHEN O.ORDE_NO IS NULL THEN NULL ELSE COALESCE(O.QTY, 0) END ORDE_QTY, "
                         "B.ORDE_QTY PUT_QTY, B.NORM_QTY, B.BAD_QTY, ")
        + unitName(QStringLiteral("GUMAE_UNIT"), QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("C"))
        + QStringLiteral(", B.COST_AMT, B.AMT, B.TAX_AMT, B.SUM_AMT "
                         "FROM OC010MS A JOIN OC010DT B ON B.INSP_DATE = A.INSP_DATE AND B.C_CODE = A.C_CODE "
                         "AND B.INSP_NUM = A.INSP_NUM "
                         "JOIN OX010MS C ON C.ITEM_CODE = B.ITEM_CODE "
                         "LEFT JOIN OB010DT O ON O.ORDE_NO = B.ORDE_NO AND O.ORDE_SEQ = B.ORDE_SEQ "
                         "WHERE A.INSP_DATE BETWEEN :ORDE_DATE_S AND :ORDE_DATE_E AND ")
        + PrefixMatch(QStringLiteral("A.C_CODE"), QStringLiteral("C_CODE")) + QStringLiteral(" AND ")
        + PrefixMatch(QStringLiteral("B.ITEM_CODE"), QStringLiteral("ITEM_CODE")) + QStringLiteral(" AND ")
        + PrefixMatch(QStringLiteral("A.STRG_CODE"), QStringLiteral("STRG_CODE"))
        + classCondition(QStringLiteral("C.DIVIDE_CODE"), search, params)
        + QStringLiteral(" ORDER BY A.INSP_DATE, A.C_CODE, A.INSP_NUM, B.INSP_SEQ");
    OpenDataSet(cds, db, sql, params);
}

namespace {

QString statementSummarySql()
{
    // One row per receipt, named after its first line (INSP_SEQ 1) with a suffix appended, and
    // joined on INSP_NO. A UNION ALL adds returns with RETU_GUBUN '2', one row per return with
    // negated amounts and a fixed label in place of INSP_NO. Each return takes the largest item
    // code and warehouse of its lines.
    return QStringLiteral("SELECT U.INSP_DATE, U.C_CODE, ") + reference::decodeVendor(QStringLiteral("C_CODE"), {}, QStringLiteral("U"))
        + QStringLiteral(", U.INSP_NUM, U.INSP_NO, U.ITEM_CODE, C.ITEM_NAME || ' 외종' ITEM_NAME, U.STRG_CODE, ")
        + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), {}, QStringLiteral("U"))
        + QStringLiteral(", U.PUT_AMT, U.TAX_AMT, U.SUM_AMT FROM ("
                         "SELECT A.INSP_DATE, A.C_CODE, A.INSP_NUM, A.INSP_NO, B.ITEM_CODE, A.STRG_CODE, "
                         "A.PUT_AMT, A.TAX_AMT, A.SUM_AMT "
                         "FROM OC010MS A JOIN OC010DT B ON B.INSP_NO = A.INSP_NO AND B.INSP_SEQ = 1 "
                         "WHERE A.INSP_DATE BETWEEN :ORDE_DATE_S AND :ORDE_DATE_E AND ")
        + PrefixMatch(QStringLiteral("A.C_CODE"), QStringLiteral("C_CODE")) + QStringLiteral(" AND ")
        + PrefixMatch(QStringLiteral("A.STRG_CODE"), QStringLiteral("STRG_CODE"))
        + QStringLiteral(" UNION ALL "
                         "SELECT M.RETU_DATE, M.C_CODE, M.RETU_NUM, '반    품', MAX(D.ITEM_CODE), MAX(M.STRG_CODE), "
                         "-SUM(COALESCE(D.AMT, 0)), -SUM(COALESCE(D.TAX_AMT, 0)), "
                         "-SUM(COALESCE(D.AMT, 0) + COALESCE(D.TAX_AMT, 0)) "
                         "FROM OD030MS M JOIN OD030DT D ON D.RETU_DATE = M.RETU_DATE AND D.C_CODE = M.C_CODE "
                         "AND D.RETU_NUM = M.RETU_NUM "
                         "WHERE D.RETU_GUBUN = '2' AND M.RETU_DATE BETWEEN :ORDE_DATE_S AND :ORDE_DATE_E AND ")
        + PrefixMatch(QStringLiteral("M.C_CODE"), QStringLiteral("C_CODE")) + QStringLiteral(" AND ")
        + PrefixMatch(QStringLiteral("M.STRG_CODE"), QStringLiteral("STRG_CODE"))
        + QStringLiteral(" GROUP BY M.RETU_DATE, M.C_CODE, M.RETU_NUM) U "
                         "LEFT JOIN OX010MS C ON C.ITEM_CODE = U.ITEM_CODE ORDER BY U.INSP_DATE, U.INSP_NO");
}

} // namespace

void openStatementSummary(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // The summary binds the same names for both halves of the union.
    OpenDataSet(cds, db, statementSummarySql(), bind(search, {"C_CODE", "STRG_CODE"}));
}

void openVendorPurchases(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // Receipts count by confirmation date (PUT_DATE), returns by return date. Net count and amount
    // are receipts minus returns, so a vendor with returns but no confirmed receipts in the period
    // does not appear.
    const QString sql =
        QStringLiteral("WITH P AS (SELECT C_CODE, COUNT(*) CNT, SUM(COALESCE(PUT_AMT, 0)) AMT FROM OC010MS "
                       "WHERE PUT_DATE BETWEEN :ORDE_DATE_S AND :ORDE_DATE_E GROUP BY C_CODE), "
                       "R AS (SELECT C_CODE, COUNT(*) CNT, SUM(COALESCE(AMT, 0)) AMT FROM OD030DT "
                       "WHERE RETU_DATE BETWEEN :ORDE_DATE_S AND :ORDE_DATE_E GROUP BY C_CODE) "
                       "SELECT P.C_CODE, V.C_NAME C_CODE_NM, ")
        + reference::decodeCommonCode(QStringLiteral("ZV001"), QStringLiteral("LOCAL_INIT"), QStringLiteral("LOCAL_NM"),
                                      QStringLiteral("V"))
        + QStringLiteral(", P.CNT - COALESCE(R.CNT, 0) CNT, P.AMT - COALESCE(R.AMT, 0) PUT_AMT "
                         "FROM P LEFT JOIN R ON R.C_CODE = P.C_CODE LEFT JOIN VA050MS V ON V.C_CODE = P.C_CODE "
                         "ORDER BY 5 DESC, P.C_CODE");
    OpenDataSet(cds, db, sql, bind(search, {}));
}

void openWarehousePurchases(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // The month as digits, whatever separator it was typed with; the days
    // of that month as stored.
    QString month = text(search, "PUT_MONTH");
    // A month typed as "YYYY-MM" or "YYYYMM" both become "YYYYMM".
    month.remove(QLatin1Char('-'));
    const QString first = month.left(4) + QLatin1Char('-') + month.mid(4, 2) + QStringLiteral("-01");
    // Dates compare as text, so "YYYY-MM-31" lies above every real day of the month; for month 02,
    // "YYYY-02-28" sorts below "YYYY-02-31".
    const QString last = month.left(4) + QLatin1Char('-') + month.mid(4, 2) + QStringLiteral("-31");
    const QString sql =
        QStringLiteral("SELECT W.STRG_CODE, ") + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), {}, QStringLiteral("W"))
        + QStringLiteral(", W.PUT_AMT, CAST(NULL AS VARCHAR(30)) REMARK FROM (SELECT A.STRG_CODE, SUM(COALESCE(A.PUT_AMT, 0)) PUT_AMT FROM OC010MS A "
                         "WHERE A.PUT_DATE BETWEEN :FIRST_DAY AND :LAST_DAY GROUP BY A.STRG_CODE) W "
                         "ORDER BY W.PUT_AMT DESC, W.STRG_CODE");
    OpenDataSet(cds, db, sql, {{QStringLiteral("FIRST_DAY"), first}, {QStringLiteral("LAST_DAY"), last}});
}

void openItemTotals(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    QVariantHash params = bind(search, {});
    // Joins OX010MS twice: X inside for the class filter, and C outside for the names and the
    // stock unit (SOOBUL_UNIT) name.
    const QString sql =
        QStringLiteral("SELECT S.ITEM_CODE, C.ITEM_NAME, C.ITEM_STANDARD1, U.DETAIL_NAME SOOBUL_UNIT_NM, S.PUT_QTY, "
                       "S.NORM_QTY, S.BAD_QTY, S.AMT, S.TAX_AMT FROM ("
                       "SELECT B.ITEM_CODE, SUM(B.ORDE_QTY) PUT_QTY, SUM(B.NORM_QTY) NORM_QTY, SUM(B.BAD_QTY) BAD_QTY, "
                       "SUM(B.AMT) AMT, SUM(B.TAX_AMT) TAX_AMT "
                       "FROM OC010DT B JOIN OX010MS X ON X.ITEM_CODE = B.ITEM_CODE "
                       "WHERE B.INSP_DATE BETWEEN :ORDE_DATE_S AND :ORDE_DATE_E")
        + classCondition(QStringLiteral("X.DIVIDE_CODE"), search, params)
        + QStringLiteral(" GROUP BY B.ITEM_CODE) S JOIN OX010MS C ON C.ITEM_CODE = S.ITEM_CODE "
                         "LEFT JOIN ZX010MS U ON U.HEAD = 'Z0025' AND U.DETAIL = C.SOOBUL_UNIT "
                         "ORDER BY C.ITEM_NAME, S.ITEM_CODE");
    OpenDataSet(cds, db, sql, params);
}

void openMonthlyPrices(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    const QString year = text(search, "YEAR");
    // A whole calendar year as text bounds; with an empty YEAR the bounds become "-01-01" and
    // "-12-31".
    QVariantHash params{{QStringLiteral("FIRST_DAY"), year + QStringLiteral("-01-01")},
                        {QStringLiteral("LAST_DAY"), year + QStringLiteral("-12-31")}};
    QString months;
    // Builds twelve pivot columns; for m = 3 it adds ", MAX(CASE WHEN M.MM = '03' THEN M.PRICE
    // END) AMT_03", and a month with no rows stays NULL.
    for (int m = 1; m <= 12; ++m) {
        const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        months += QStringLiteral(", MAX(CASE WHEN M.MM = '%1' THEN M.PRICE END) AMT_%1").arg(mm);
    }
    // A month whose quantities cancel out has no price; the quotient is
    // taken in decimals (SQLite divides whole numbers as integers).
    const QString sql =
        QStringLiteral("WITH M AS (SELECT B.ITEM_CODE, B.C_CODE, SUBSTR(B.INSP_DATE, 6, 2) MM, "
                       "CASE WHEN SUM(B.PUT_QTY) <> 0 THEN ROUND(SUM(B.AMT) * 1.0 / SUM(B.PUT_QTY), 0) END PRICE "
                       "FROM OC010DT B JOIN OX010MS X ON X.ITEM_CODE = B.ITEM_CODE "
                       "WHERE B.INSP_DATE BETWEEN :FIRST_DAY AND :LAST_DAY AND COALESCE(B.PUT_QTY, 0) <> 0")
        + classCondition(QStringLiteral("X.DIVIDE_CODE"), search, params)
        + QStringLiteral(" GROUP BY B.ITEM_CODE, B.C_CODE, SUBSTR(B.INSP_DATE, 6, 2)) "
                         "SELECT M.ITEM_CODE, MAX(C.ITEM_NAME) ITEM_NAME, M.C_CODE, MAX(V.C_NAME) C_CODE_NM")
        + months
        + QStringLiteral(" FROM M LEFT JOIN OX010MS C ON C.ITEM_CODE = M.ITEM_CODE "
                         "LEFT JOIN VA050MS V ON V.C_CODE = M.C_CODE "
                         "GROUP BY M.ITEM_CODE, M.C_CODE ORDER BY M.ITEM_CODE, M.C_CODE");
    OpenDataSet(cds, db, sql, params);
}

namespace {

// Food-ingredient receiving lines of the period, with their headers.
QString foodLines()
{
    // The shared FROM and WHERE text ends with the three prefix matches, so callers append only
    // GROUP BY; items with ITEM_TYPE '02' only.
    return QStringLiteral("FROM OC010MS A JOIN OC010DT B ON B.INSP_DATE = A.INSP_DATE AND B.C_CODE = A.C_CODE "
                          "AND B.INSP_NUM = A.INSP_NUM JOIN OX010MS C ON C.ITEM_CODE = B.ITEM_CODE "
                          "WHERE C.ITEM_TYPE = '02' AND A.INSP_DATE BETWEEN :ORDE_DATE_S AND :ORDE_DATE_E AND ")
        + PrefixMatch(QStringLiteral("A.C_CODE"), QStringLiteral("C_CODE")) + QStringLiteral(" AND ")
        + PrefixMatch(QStringLiteral("B.ITEM_CODE"), QStringLiteral("ITEM_CODE")) + QStringLiteral(" AND ")
        + PrefixMatch(QStringLiteral("A.STRG_CODE"), QStringLiteral("STRG_CODE"));
}

} // namespace

void openFoodByWarehouse(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // One row per warehouse and vendor; CNT counts receiving lines, not receipts.
    const QString sql =
        QStringLiteral("SELECT S.STRG_CODE, ") + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), {}, QStringLiteral("S"))
        + QStringLiteral(", S.C_CODE, ") + reference::decodeVendor(QStringLiteral("C_CODE"), {}, QStringLiteral("S"))
        + QStringLiteral(", S.CNT, S.AMT, S.TAX_AMT, S.SUM_AMT FROM (SELECT A.STRG_CODE, A.C_CODE, COUNT(*) CNT, "
                         "SUM(B.AMT) AMT, SUM(B.TAX_AMT) TAX_AMT, SUM(B.SUM_AMT) SUM_AMT ")
        + foodLines() + QStringLiteral(" GROUP BY A.STRG_CODE, A.C_CODE) S ORDER BY S.STRG_CODE, S.C_CODE");
    OpenDataSet(cds, db, sql, bind(search, {"C_CODE", "ITEM_CODE", "STRG_CODE"}));
}

void openFoodByItem(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // Per item, quantity is the lines' ORDE_QTY, the received purchase-unit quantity, labelled
    // with the purchase unit name.
    const QString sql =
        QStringLiteral("SELECT S.ITEM_CODE, C.ITEM_NAME, C.ITEM_STANDARD1, ")
        + unitName(QStringLiteral("GUMAE_UNIT"), QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("C"))
        + QStringLiteral(", S.PUT_QTY, S.AMT, S.TAX_AMT, S.SUM_AMT FROM (SELECT B.ITEM_CODE, SUM(B.ORDE_QTY) PUT_QTY, "
                         "SUM(B.AMT) AMT, SUM(B.TAX_AMT) TAX_AMT, SUM(B.SUM_AMT) SUM_AMT ")
        + foodLines()
        + QStringLiteral(" GROUP BY B.ITEM_CODE) S JOIN OX010MS C ON C.ITEM_CODE = S.ITEM_CODE "
                         "ORDER BY C.ITEM_NAME, S.ITEM_CODE");
    OpenDataSet(cds, db, sql, bind(search, {"C_CODE", "ITEM_CODE", "STRG_CODE"}));
}

} // namespace receiving
