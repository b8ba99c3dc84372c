/*
 * Declares eleven reference tables for the db::Table registry, all with the audit flag false, so
 * none of them carries U_EMP_NO, U_DATE or U_IP.
 */
#include "database/tables/Tables.h"

// Reference data the client reads and the demo loader writes: common codes, vendors, employees, departments, accounts, sites, menus and rights.

namespace db::tables {

// Almost every column is Text, which Table::stored() passes through as given without looking at
// the declared width. Only MIS_DISPLAY_SEQ and the two DISPLAY_SEQ columns are Int, so their
// values are parsed and rounded to whole numbers.
QList<Table> referenceTables()
{
    // Several keys are composite: ZX010MS keys on HEAD plus DETAIL, and ZA150MS on EMP_NO,
    // PROJECT_ID and PROGRAM_ID. updateRow() therefore needs an OLD_ value for each part before it
    // runs.
    return {
        Table(QStringLiteral("ZX010MS"), {
            Text("HEAD", 5).asKey(),
            Text("DETAIL", 30).asKey(),
            Text("DETAIL_NAME", 50),
            Text("ITEM1", 1),
            Text("ITEM2", 1),
        }, false),
        Table(QStringLiteral("VA050MS"), {
            Text("C_CODE", 10).asKey(),
            Text("C_NAME", 50),
            Text("C_NUM", 12),
            Text("BOSS_NAME", 30),
            Text("USE_YN", 1),
            Text("REP_PHONE", 20),
            Text("FAX_NO", 20),
            Text("LOCAL_INIT", 10),
        }, false),
        Table(QStringLiteral("QA010MS"), {
            Text("EMP_NO", 8).asKey(),
            Text("EMP_K_NAME", 30),
        }, false),
        Table(QStringLiteral("QA160MS"), {
            Text("AFF_DEPT_CODE", 4).asKey(),
            Text("AFF_DEPT_NAME", 50),
            Text("USE_YN", 1),
            Text("DEPT_AFF_YN", 1),
            Text("DEPT_TYPE", 2),
        }, false),
        Table(QStringLiteral("VA020MS"), {
            Text("ACCT_CODE", 7).asKey(),
            Text("ACCT_NAME", 50),
        }, false),
        Table(QStringLiteral("JA010MS"), {
            Text("UPJANG_CODE", 4).asKey(),
            Text("UPJANG_NAME", 50),
            Text("MIS_UPJANG_GUBUN1", 2),
            Text("MIS_UPJANG_GUBUN2", 2),
            Int("MIS_DISPLAY_SEQ"),
        }, false),
        Table(QStringLiteral("ZA040MS"), {
            Text("PROJECT_ID", 20).asKey(),
            Text("MENU_ID", 10).asKey(),
            Text("MENU_NAME", 50),
            Int("DISPLAY_SEQ"),
        }, false),
        Table(QStringLiteral("ZA050MS"), {
            Text("PROJECT_ID", 20).asKey(),
            Text("MENU_ID", 10).asKey(),
            Text("PROGRAM_ID", 6).asKey(),
            Text("PROGRAM_NAME", 50),
            Int("DISPLAY_SEQ"),
        }, false),
        Table(QStringLiteral("ZA130MS"), {
            Text("EMP_NO", 8).asKey(),
            Text("PROJECT_ID", 20).asKey(),
            Text("PROJECT_LEVEL", 10),
        }, false),
        Table(QStringLiteral("ZA140MS"), {
            Text("PROJECT_ID", 20).asKey(),
            Text("PROJECT_LEVEL", 10).asKey(),
            Text("PROGRAM_ID", 6).asKey(),
        }, false),
        Table(QStringLiteral("ZA150MS"), {
            Text("EMP_NO", 8).asKey(),
            Text("PROJECT_ID", 20).asKey(),
            Text("PROGRAM_ID", 6).asKey(),
            Text("ADD_YN", 1),
        }, false),
    };
}

} // namespace db::tables
