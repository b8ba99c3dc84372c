/*
 * Assembles the one statement behind the order status screens from a member's Selection and the
 * search values, then runs it. statement chooses the current or archive tables by OLD_YN, filters
 * by warehouse or vendor prefix according to the grouping, optionally widens the warehouse filter
 * to its subtree, restricts item types, and returns the SQL while filling the parameters it binds.
 */
#include "orders/sql/OrderStatus.h"

#include "common/DataSetQuery.h"
#include "common/Reference.h"
#include "common/ScreenSql.h"

namespace orderstatus {

namespace {

QString text(const QVariantHash& search, const char* name)
{
    return search.value(QString::fromLatin1(name)).toString().trimmed();
}

bool ticked(const QVariantHash& search, const char* name)
{
    // Only "Y" after trimming ticks a box; "y" or "1" does not.
    return text(search, name) == QLatin1String("Y");
}

QString statement(const Selection& selection, const QVariantHash& search, QVariantHash& params)
{
    const bool byWarehouse = selection.grouping == Grouping::Warehouse;
    const bool archive = ticked(search, "OLD_YN");
    // Lines and headers switch to the archive pair together, so a search never mixes current and
    // archived tables.
    const QString lines = archive ? QStringLiteral("BK_OB010DT") : QStringLiteral("OB010DT");
    const QString headers = archive ? QStringLiteral("BK_OB010MS") : QStringLiteral("OB010MS");

    params = {{QStringLiteral("ORDE_DATE_S"), text(search, "ORDE_DATE_S")},
              {QStringLiteral("ORDE_DATE_E"), text(search, "ORDE_DATE_E")}};
    QString with;
    QString filter;
    if (byWarehouse) {
        params.insert(QStringLiteral("STRG_CODE"), text(search, "STRG_CODE"));
        filter = PrefixMatch(QStringLiteral("D.STRG_CODE"), QStringLiteral("STRG_CODE"));
        if (ticked(search, "STAT_YN")) {
            // With STAT_YN ticked, a subtree expression over OX060MS is prefixed to the SELECT,
            // and warehouses found through PARENT_CODE from the chosen code are accepted besides
            // the prefix match.
            with = SubtreeCte(QStringLiteral("OX060MS"), QStringLiteral("STRG_CODE"), QStringLiteral("PARENT_CODE"),
                              QStringLiteral("PARENT_CODE = :STRG_CODE"));
            filter = QStringLiteral("(") + filter + QStringLiteral(" OR D.STRG_CODE IN (SELECT STRG_CODE FROM SUB))");
        }
    } else {
        params.insert(QStringLiteral("C_CODE"), text(search, "C_CODE"));
        filter = PrefixMatch(QStringLiteral("C.C_CODE"), QStringLiteral("C_CODE"));
    }
    // Item types are written into the SQL as quoted literals rather than bound: {"A","B"} adds "
    // AND B.ITEM_TYPE IN ('A','B')"; an empty list adds nothing.
    if (!selection.itemTypes.isEmpty())
        filter += QStringLiteral(" AND B.ITEM_TYPE IN ('") + selection.itemTypes.join(QStringLiteral("','"))
            + QStringLiteral("')");

    // The item join is inner, so lines of items missing from OX010MS are left out; headers join
    // lines by ORDE_NO alone. Grouped by warehouse, the request join is a left one and a null
    // warehouse sorts as ''; grouped by vendor, it is inner, so orders without a request drop out.
    return with
        + QStringLiteral("SELECT C.ORDE_DATE, C.C_CODE, ")
        + reference::decodeVendor(QStringLiteral("C_CODE"), {}, QStringLiteral("C"))
        + QStringLiteral(", C.ORDE_NUM, A.ORDE_SEQ, A.ORDE_NO, A.PURC_NO, A.PURC_SEQ, A.ITEM_CODE, B.ITEM_NAME, "
                         "B.ITEM_STANDARD1, "
                         "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.GUMAE_UNIT) GUMAE_UNIT_NM, "
                         "A.QTY, A.COST_AMT, A.AMT, A.TAX_AMT, A.SUM_AMT, A.TAX_GUBUN, A.REMARK, D.STRG_CODE, ")
        + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), QStringLiteral("STRG_CODE_NM"), QStringLiteral("D"))
        + QStringLiteral(", A.PUT_END, A.PUT_QTY, A.ORDE_CANCEL FROM ") + lines
        + QStringLiteral(" A JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE JOIN ") + headers
        + QStringLiteral(" C ON C.ORDE_NO = A.ORDE_NO ")
        + (byWarehouse ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN"))
        + QStringLiteral(" OA010MS D ON D.PURC_NO = C.PURC_NO "
                         "WHERE C.ORDE_DATE BETWEEN :ORDE_DATE_S AND :ORDE_DATE_E AND C.APPR_GUBUN = '2' AND ")
        + filter
        + (byWarehouse ? QStringLiteral(" ORDER BY COALESCE(D.STRG_CODE, ''), C.ORDE_NO, A.ORDE_SEQ")
                       : QStringLiteral(" ORDER BY C.C_CODE, C.ORDE_NO, A.ORDE_SEQ"));
}

} // namespace

void openLines(TClientDataSet& cds, db::Database& db, const Selection& selection, const QVariantHash& search)
{
    // statement overwrites params with exactly the values its SQL binds.
    QVariantHash params;
    const QString sql = statement(selection, search, params);
    OpenDataSet(cds, db, sql, params);
}

} // namespace orderstatus
