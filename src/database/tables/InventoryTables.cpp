/*
 * Declares seven stock tables for the db::Table registry as column lists: Text with a width, Num
 * with total digits and decimals, and key columns marked by asKey(). Quantities use Num(18, 5) and
 * amounts mostly Num(19, 2). Table::stored() rounds a number to its column's scale before it is
 * bound. All but OZ020MS pass the audit flag false and so carry no U_EMP_NO, U_DATE or U_IP
 * columns.
 */
#include "database/tables/Tables.h"

// Stock: month stock, stock-taking, closings, costs.

namespace db::tables {

// OZ020MS passes no audit flag, so it takes the Table constructor's default. Its key has four
// parts, so SILS_GUBUN tells apart rows of the same day, warehouse and item.
QList<Table> inventoryTables()
{
    // SILS_AMT keeps five decimals, where the amount columns of the other tables keep two. OT010MS
    // keys on COST_DATE plus two code columns, and its FOOD_ and BEVE_ columns ending in P use
    // Num(9, 2).
    return {
        Table(QStringLiteral("OZ010MS"), {
            Text("STOC_YYMM", 6).asKey(),
            Text("STRG_CODE", 3).asKey(),
            Text("ITEM_CODE", 8).asKey(),
            Num("OVER_QTY", 18, 5),
            Num("OVER_AMT", 19, 2),
            Num("CURR_PUT_QTY", 18, 5),
            Num("CURR_DELI_QTY", 18, 5),
            Num("CURR_RETU_QTY", 18, 5),
            Num("TAGE_DELI_QTY", 18, 5),
            Num("LOSS_DELI_QTY", 18, 5),
            Num("MOVE_PUT_QTY", 18, 5),
            Num("MOVE_DELI_QTY", 18, 5),
            Num("STOC_ACTU_QTY", 18, 5),
            Num("STOC_QTY", 18, 5),
            Num("STOC_COST", 19, 5),
            Num("STOC_AMT", 19, 2),
        }, false),
        Table(QStringLiteral("OZ020MS"), {
            Text("SILS_DATE", 10).asKey(),
            Text("STRG_CODE", 3).asKey(),
            Text("ITEM_CODE", 8).asKey(),
            Text("SILS_GUBUN", 1).asKey(),
            Num("SILS_QTY", 18, 5),
            Num("SILS_COST", 19, 5),
            Num("SILS_AMT", 19, 5),
        }),
        Table(QStringLiteral("OZ030MS"), {
            Text("CLOS_YYMM", 6).asKey(),
            Text("ORDE_CLOSE", 1),
            Text("COMP_CLOSE", 1),
        }, false),
        Table(QStringLiteral("OZ040MS"), {
            Text("YYMM", 6).asKey(),
            Text("ITEM_CODE", 8).asKey(),
            Num("QTY", 18, 5),
            Num("COST", 19, 5),
            Num("AMT", 19, 2),
        }, false),
        Table(QStringLiteral("OZ050MS"), {
            Text("STOCK_DATE", 10).asKey(),
            Text("ITEM_CODE", 8).asKey(),
            Num("STOCK_QTY", 18, 5),
            Num("STOCK_COST", 19, 5),
            Num("STOCK_AMT", 19, 2),
        }, false),
        Table(QStringLiteral("OZ060MS"), {
            Text("CLOS_DATE", 10).asKey(),
            Text("CLOS_CHK", 1),
        }, false),
        Table(QStringLiteral("OT010MS"), {
            Text("COST_DATE", 10).asKey(),
            Text("GUBUN_CD1", 10).asKey(),
            Text("GUBUN_NM1", 50),
            Text("GUBUN_CD2", 10).asKey(),
            Text("GUBUN_NM2", 50),
            Num("FOOD_TW", 19, 2),
            Num("FOOD_TS", 19, 2),
            Num("FOOD_TP", 9, 2),
            Num("FOOD_MTDW", 19, 2),
            Num("FOOD_MTDS", 19, 2),
            Num("FOOD_MTDP", 9, 2),
            Num("FOOD_YMTDW", 19, 2),
            Num("FOOD_YMTDS", 19, 2),
            Num("FOOD_YMTDP", 9, 2),
            Num("BEVE_TW", 19, 2),
            Num("BEVE_TS", 19, 2),
            Num("BEVE_TP", 9, 2),
            Num("BEVE_MTDW", 19, 2),
            Num("BEVE_MTDS", 19, 2),
            Num("BEVE_MTDP", 9, 2),
            Num("BEVE_YMTDW", 19, 2),
            Num("BEVE_YMTDS", 19, 2),
            Num("BEVE_YMTDP", 9, 2),
            Text("EXPLANATION", 200),
        }, false),
    };
}

} // namespace db::tables
