/*
 * Declares seven master tables for the db::Table registry. None of them passes the audit flag, so
 * each takes the Table constructor's default, which decides whether U_EMP_NO, U_DATE and U_IP are
 * appended after the declared columns.
 */
#include "database/tables/Tables.h"

// Master data: items, prices, classes, warehouses, approvers.

namespace db::tables {

// Keys have one column (DIVIDE_CODE, ITEM_CODE, STRG_CODE) or two. OX070MS keys on a warehouse
// plus the Int APPR_NUM. ITEM_CODE is Text(8) and STRG_CODE Text(3) here, as in the stock tables.
QList<Table> masterTables()
{
    // LEAD_TIME is Num(5, 0), not Int, so Table::stored() rounds it to no decimals but keeps it a
    // double, where an Int column becomes a qint64. Prices such as COST_AMT keep five decimals,
    // and LIMIT_STOCK and CHANGE_QTY keep the quantity scale of five.
    return {
        Table(QStringLiteral("OX030MS"), {
            Text("DIVIDE_CODE", 5).asKey(),
            Text("DIVIDE_NAME", 50),
            Text("PARENT_CODE", 5),
            Int("DIVIDE_LEVEL"),
            Text("DIVIDE_NO", 6),
        }),
        Table(QStringLiteral("OX010MS"), {
            Text("ITEM_CODE", 8).asKey(),
            Text("ITEM_NAME", 40),
            Text("ITEM_SNAME", 20),
            Text("ITEM_INDEX", 20),
            Text("ITEM_STANDARD1", 30),
            Text("ITEM_STANDARD2", 20),
            Num("COST_AMT", 19, 5),
            Text("C_CODE", 10),
            Num("LEAD_TIME", 5, 0),
            Num("LIMIT_STOCK", 18, 5),
            Text("GUMAE_UNIT", 2),
            Text("SOOBUL_UNIT", 2),
            Num("CHANGE_QTY", 18, 5),
            Text("ORG_NATION", 2),
            Text("ACCT_CODE", 7),
            Text("SUTAK_YN", 1),
            Text("TAX_GUBUN", 1),
            Text("SOOBUL_YN", 1),
            Text("SOMO_JAEGO_YN", 1),
            Text("ABC_GUBUN", 1),
            Text("ITEM_TYPE", 2),
            Text("DIVIDE_CODE", 5),
            Text("FIXED_PRU_GUBUN", 1),
            Text("USE_YN", 1),
            Text("PROD_ITEM", 1),
        }),
        Table(QStringLiteral("OX020MS"), {
            Text("ADD_DATE", 10).asKey(),
            Text("ITEM_CODE", 8).asKey(),
            Text("C_CODE", 10),
            Text("USE_DATE", 10),
            Num("COST_AMT", 19, 5),
        }),
        Table(QStringLiteral("OX040MS"), {
            Text("STRG_CODE", 3).asKey(),
            Text("ITEM_CODE", 8).asKey(),
            Text("ACCT_CODE", 7),
        }),
        Table(QStringLiteral("OX050MS"), {
            Text("STRG_CODE", 3).asKey(),
            Text("ITEM_CODE", 8).asKey(),
            Num("LIMI_STOCK", 18, 5),
        }),
        Table(QStringLiteral("OX060MS"), {
            Text("STRG_CODE", 3).asKey(),
            Text("STRG_NAME", 40),
            Text("DEPT_CODE", 4),
            Text("PARENT_CODE", 3),
            Text("BUSI_GUBUN", 2),
            Text("UPJANG_CODE", 4),
            Text("USE_YN", 1),
        }),
        Table(QStringLiteral("OX070MS"), {
            Text("STRG_CODE", 3).asKey(),
            Int("APPR_NUM").asKey(),
            Text("EMP_NO", 8),
        }),
    };
}

} // namespace db::tables
