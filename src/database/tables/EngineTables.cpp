/*
 * Declares six tables for the db::Table registry. Each marks its key columns with asKey() and
 * passes the audit flag false, so none gets the U_EMP_NO, U_DATE and U_IP columns that the Table
 * constructor can append.
 */
#include "database/tables/Tables.h"

// The stock engine's own bookkeeping.

namespace db::tables {

// Text widths match the same-named columns in the stock tables: STOC_YYMM 6, STRG_CODE 3 and
// ITEM_CODE 8, as in OZ010MS.
QList<Table> engineTables()
{
    return {
        Table(QStringLiteral("OZ090MS"), {
            Text("DOC_KIND", 4).asKey(),
            Text("DOC_KEY", 40).asKey(),
            Text("STOC_YYMM", 6).asKey(),
            Text("STRG_CODE", 3).asKey(),
            Text("ITEM_CODE", 8).asKey(),
            Text("COL_NAME", 13).asKey(),
            Text("POST_DATE", 10).required(),
            Num("QTY", 18, 5),
            Num("AMT", 19, 2),
        }, false),
        Table(QStringLiteral("OZ091MS"), {
            Text("ADMIN_GUBUN", 2).asKey(),
            Text("ADMIN_YYMM", 6).asKey(),
            Int("LAST_NO").required(),
        }, false),
        Table(QStringLiteral("OZ092MS"), {
            Text("DOC_KIND", 4).asKey(),
            Text("DOC_KEY", 40).asKey(),
        }, false),
        Table(QStringLiteral("OZ093MS"), {
            Int("LEDGER_ID").asKey(),
            Text("LAST_YYMM", 6),
            Int("POST_MONTHS_BACK"),
        }, false),
        Table(QStringLiteral("OZ094MS"), {
            Text("STOC_YYMM", 6).asKey(),
        }, false),
        Table(QStringLiteral("OZ095MS"), {
            Text("STOC_YYMM", 6).asKey(),
            Text("SOUND_DAY", 10).required(),
        }, false),
    };
}

} // namespace db::tables
