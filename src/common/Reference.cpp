/*
 * Builds the suite's lookup, decode and menu statements as text, and runs the few checks that need
 * the database. Each lookup function returns a Lookup whose sql and linkSql share one base
 * statement; linkSql adds a prefix LIKE on one named parameter before the same ORDER BY. Every
 * name placed into statement text passes checked() first, which throws db::DbError on anything but
 * letters, digits and underscores, so no quote can close a literal. The decode functions produce
 * scalar sub-queries for a caller's select list, and permittedMenus runs menuSql once and
 * menuProgramsSql once per menu.
 */
#include "common/Reference.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QRegularExpression>

namespace reference {

namespace {

// Code groups and column names are program constants; they are embedded in
// statements, so anything that is not a plain identifier is refused.
const QString& checked(const QString& name)
{
    // The pattern is anchored at both ends, so the whole name must match; an empty name fails too,
    // since + needs one character. The name is returned unchanged so the check can sit inside an
    // arg() call.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plain.match(name).hasMatch())
        throw db::DbError(QStringLiteral("잘못된 이름입니다: %1").arg(name));
    return name;
}

// An empty alias is derived from the column, so column C_CODE gives C_CODE_NM; the result, derived
// or given, is checked as well.
QString aliasOr(const QString& alias, const QString& column)
{
    return checked(alias.isEmpty() ? column + QStringLiteral("_NM") : alias);
}

} // namespace

Lookup commonCode(const QString& group, const QStringList& titles)
{
    // The group sits inside quotes in the text, and checked() has already refused any quote;
    // DETAIL <> ' ' leaves out rows whose code is a single blank.
    const QString base = QStringLiteral("SELECT DETAIL, DETAIL_NAME FROM ZX010MS WHERE HEAD = '%1' "
                                        "AND DETAIL <> ' ' AND ITEM1 = 'Y'")
                             .arg(checked(group));
    // The linked statement narrows by prefix: the text bound to :DETAIL matches every code that
    // starts with it, and both statements keep ORDER BY DETAIL.
    return {base + QStringLiteral(" ORDER BY DETAIL"),
            base + QStringLiteral(" AND DETAIL LIKE :DETAIL || '%' ORDER BY DETAIL"), titles};
}

// These five fixed groups all go through commonCode, so they share its ITEM1 filter, its prefix
// search and its ordering.
Lookup unitCode() { return commonCode(QStringLiteral("Z0025"), {QStringLiteral("단위코드"), QStringLiteral("단 위 명")}); }
Lookup countryCode() { return commonCode(QStringLiteral("Z0001"), {QStringLiteral("국가코드"), QStringLiteral("국 가 명")}); }
Lookup itemTypeCode() { return commonCode(QStringLiteral("O0001"), {QStringLiteral("유형코드"), QStringLiteral("유 형 명")}); }
Lookup warehouseClassCode() { return commonCode(QStringLiteral("O0002"), {QStringLiteral("구분코드"), QStringLiteral("구 분 명")}); }
Lookup inspectionStatusCode() { return commonCode(QStringLiteral("O0003"), {QStringLiteral("구분코드"), QStringLiteral("구 분 명")}); }

Lookup minorItemClass()
{
    // Only level 3 rows are offered, the same level that isMinorItemClass tests.
    const QString base = QStringLiteral("SELECT DIVIDE_CODE, DIVIDE_NAME FROM OX030MS WHERE DIVIDE_LEVEL = 3");
    return {base + QStringLiteral(" ORDER BY DIVIDE_CODE"),
            base + QStringLiteral(" AND DIVIDE_CODE LIKE :DIVIDE_CODE || '%' ORDER BY DIVIDE_CODE"),
            {QStringLiteral("분류코드"), QStringLiteral("분 류 명")}};
}

bool isMinorItemClass(db::Database& db, const QString& code)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM OX030MS WHERE DIVIDE_CODE = :DIVIDE_CODE AND DIVIDE_LEVEL = 3");
    // COUNT(*) always returns one row, so the answer is true when at least one level 3 row has the
    // code, and false for an unknown code or a code of another level.
    return db::scalar(db, sql, {{QStringLiteral("DIVIDE_CODE"), code}}).toInt() > 0;
}

QString clientWarehouseCondition(const QString& column)
{
    // The sub-query repeats the filter text of warehouse(), and the two must stay in step so that
    // lists and lookups offer the same warehouses. A qualified column such as A.STRG_CODE throws,
    // because the dot fails checked().
    return checked(column)
        + QStringLiteral(" IN (SELECT STRG_CODE FROM OX060MS WHERE BUSI_GUBUN IN "
                         "(SELECT DETAIL FROM ZX010MS WHERE HEAD = 'O0002' AND DETAIL <> ' ' AND ITEM2 = 'Y'))");
}

Lookup warehouse()
{
    // Keeps warehouses whose BUSI_GUBUN is a code of group O0002 with ITEM2 = 'Y'.
    // warehouseClassCode filters the same group on ITEM1 instead.
    const QString base = QStringLiteral(
        "SELECT STRG_CODE, STRG_NAME FROM OX060MS WHERE BUSI_GUBUN IN "
        "(SELECT DETAIL FROM ZX010MS WHERE HEAD = 'O0002' AND DETAIL <> ' ' AND ITEM2 = 'Y')");
    return {base + QStringLiteral(" ORDER BY STRG_CODE"),
            base + QStringLiteral(" AND STRG_CODE LIKE :STRG_CODE || '%' ORDER BY STRG_CODE"),
            {QStringLiteral("창고코드"), QStringLiteral("창 고 명")}};
}

Lookup vendorByCode()
{
    // Covers the whole vendor table with no USE_YN filter; the narrowed statement matches the
    // start of C_CODE.
    return {QStringLiteral("SELECT C_CODE, C_NAME FROM VA050MS ORDER BY C_CODE"),
            QStringLiteral("SELECT C_CODE, C_NAME FROM VA050MS WHERE C_CODE LIKE :C_CODE || '%' ORDER BY C_CODE"),
            {QStringLiteral("거래처코드"), QStringLiteral("거래처명")}};
}

Lookup vendorByName(VendorScope scope)
{
    const QString cols = QStringLiteral("SELECT C_CODE, C_NAME, C_NUM, BOSS_NAME FROM VA050MS");
    const QStringList titles{QStringLiteral("거래처코드"), QStringLiteral("거래처명"), QStringLiteral("사업자번호"),
                             QStringLiteral("대표자")};
    // InUse adds USE_YN = 'Y' to both statements. All has no base WHERE, so its linked statement
    // opens one for the C_NAME prefix.
    if (scope == VendorScope::InUse)
        return {cols + QStringLiteral(" WHERE USE_YN = 'Y' ORDER BY C_NAME"),
                cols + QStringLiteral(" WHERE USE_YN = 'Y' AND C_NAME LIKE :C_NAME || '%' ORDER BY C_NAME"), titles};
    return {cols + QStringLiteral(" ORDER BY C_NAME"),
            cols + QStringLiteral(" WHERE C_NAME LIKE :C_NAME || '%' ORDER BY C_NAME"), titles};
}

Lookup employeeByNumber()
{
    return {QStringLiteral("SELECT EMP_NO, EMP_K_NAME FROM QA010MS ORDER BY EMP_NO"),
            QStringLiteral("SELECT EMP_NO, EMP_K_NAME FROM QA010MS WHERE EMP_NO LIKE :EMP_NO || '%' ORDER BY EMP_NO"),
            {QStringLiteral("사원번호"), QStringLiteral("사 원 명")}};
}

Lookup employeeByName()
{
    // Narrowed by the start of EMP_K_NAME through :EMP_K_NAME, but still ordered by EMP_NO, as
    // employeeByNumber is.
    return {QStringLiteral("SELECT EMP_NO, EMP_K_NAME FROM QA010MS ORDER BY EMP_NO"),
            QStringLiteral("SELECT EMP_NO, EMP_K_NAME FROM QA010MS WHERE EMP_K_NAME LIKE :EMP_K_NAME || '%' ORDER BY EMP_NO"),
            {QStringLiteral("사원번호"), QStringLiteral("사 원 명")}};
}

Lookup department(DepartmentScope scope)
{
    // Every scope keeps departments in use, and Requests adds nothing more. For example,
    // WorkOrders gives SELECT AFF_DEPT_CODE, AFF_DEPT_NAME FROM QA160MS WHERE USE_YN = 'Y' AND
    // DEPT_AFF_YN <> 'Y' ORDER BY AFF_DEPT_NAME.
    QString where = QStringLiteral(" WHERE USE_YN = 'Y'");
    if (scope == DepartmentScope::WorkOrders)
        where += QStringLiteral(" AND DEPT_AFF_YN <> 'Y'");
    else if (scope == DepartmentScope::Warehouses)
        where += QStringLiteral(" AND DEPT_TYPE IN ('2', '3')");
    const QString base = QStringLiteral("SELECT AFF_DEPT_CODE, AFF_DEPT_NAME FROM QA160MS") + where;
    // The linked parameter is :DEPT_NAME, not the column's own name, so the typed text must be
    // bound as DEPT_NAME.
    return {base + QStringLiteral(" ORDER BY AFF_DEPT_NAME"),
            base + QStringLiteral(" AND AFF_DEPT_NAME LIKE :DEPT_NAME || '%' ORDER BY AFF_DEPT_NAME"),
            {QStringLiteral("부서코드"), QStringLiteral("부서명")}};
}

Lookup account()
{
    return {QStringLiteral("SELECT ACCT_CODE, ACCT_NAME FROM VA020MS ORDER BY ACCT_CODE"),
            QStringLiteral("SELECT ACCT_CODE, ACCT_NAME FROM VA020MS WHERE ACCT_CODE LIKE :ACCT_CODE || '%' ORDER BY ACCT_CODE"),
            {QStringLiteral("계정코드"), QStringLiteral("계정과목")}};
}

Lookup businessSite()
{
    // SELECT * gives the columns of JA010MS in the table's own order, while only two titles are
    // supplied; rows are ordered by MIS_UPJANG_GUBUN2, then MIS_DISPLAY_SEQ.
    const QString base = QStringLiteral("SELECT * FROM JA010MS WHERE MIS_UPJANG_GUBUN1 = '20'");
    return {base + QStringLiteral(" ORDER BY MIS_UPJANG_GUBUN2, MIS_DISPLAY_SEQ"),
            base + QStringLiteral(" AND UPJANG_NAME LIKE :UPJANG_NAME || '%' ORDER BY MIS_UPJANG_GUBUN2, MIS_DISPLAY_SEQ"),
            {QStringLiteral("영업장코드"), QStringLiteral("영업장명")}};
}

namespace {

// "(SELECT <name> FROM <table> WHERE <key> = <alias>.<column>) <as>"
QString decode(const QString& select, const QString& column, const QString& alias, const QString& table)
{
    // The select text ends with the key column, so this completes its WHERE with " =
    // <table>.<column>" and closes the sub-query. For example, decodeVendor() gives (SELECT C_NAME
    // FROM VA050MS WHERE C_CODE = A.C_CODE) C_CODE_NM, and a code without a match yields NULL for
    // that row.
    return QStringLiteral("(%1 = %2.%3) %4").arg(select, checked(table), checked(column), aliasOr(alias, column));
}

} // namespace

QString decodeCommonCode(const QString& group, const QString& column, const QString& alias, const QString& table)
{
    // The group is checked and then quoted into the text. For example, decodeCommonCode("Z0001",
    // "NATION") gives (SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0001' AND DETAIL = A.NATION)
    // NATION_NM.
    return decode(QStringLiteral("SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = '%1' AND DETAIL").arg(checked(group)),
                  column, alias, table);
}

QString decodeVendor(const QString& column, const QString& alias, const QString& table)
{
    return decode(QStringLiteral("SELECT C_NAME FROM VA050MS WHERE C_CODE"), column, alias, table);
}

QString decodeEmployee(const QString& column, const QString& alias, const QString& table)
{
    // Unlike the other decodes, this one has no default column or alias, so the caller names both;
    // an empty alias still gives <column>_NM.
    return decode(QStringLiteral("SELECT EMP_K_NAME FROM QA010MS WHERE EMP_NO"), column, alias, table);
}

QString decodeDepartment(const QString& column, const QString& alias, const QString& table)
{
    return decode(QStringLiteral("SELECT AFF_DEPT_NAME FROM QA160MS WHERE AFF_DEPT_CODE"), column, alias, table);
}

QString decodeAccount(const QString& column, const QString& alias, const QString& table)
{
    return decode(QStringLiteral("SELECT ACCT_NAME FROM VA020MS WHERE ACCT_CODE"), column, alias, table);
}

QString decodeWarehouse(const QString& column, const QString& alias, const QString& table)
{
    return decode(QStringLiteral("SELECT STRG_NAME FROM OX060MS WHERE STRG_CODE"), column, alias, table);
}

QString decodeBusinessSite(const QString& column, const QString& alias, const QString& table)
{
    return decode(QStringLiteral("SELECT UPJANG_NAME FROM JA010MS WHERE UPJANG_CODE"), column, alias, table);
}

bool isRegisteredEmployee(db::Database& db, const QString& empNo)
{
    // Any returned row counts as registered; the selected value itself is never read.
    db::Query q(db, QStringLiteral("SELECT EMP_NO FROM QA010MS WHERE EMP_NO = :EMP_NO"));
    q.bind(QStringLiteral("EMP_NO"), empNo).exec();
    return q.next();
}

QString databaseLabel(db::Database& db, const QString& databaseUser)
{
    db::Query q(db, QStringLiteral("SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z9999' AND DETAIL = :P0"));
    // The user name is upper-cased before binding, so user1 and USER1 find the same row; when
    // several rows match, the first row's DETAIL_NAME is used.
    q.bind(QStringLiteral("P0"), databaseUser.toUpper()).exec();
    return q.next() ? q.text(QStringLiteral("DETAIL_NAME")) : QString();
}

QString menuSql()
{
    // DISPLAY_SEQ > 0 hides menus whose sequence is zero or negative, and :P0 is the project.
    return QStringLiteral("SELECT MENU_ID, MENU_NAME FROM ZA040MS WHERE PROJECT_ID = :P0 AND DISPLAY_SEQ > 0 "
                          "ORDER BY DISPLAY_SEQ");
}

// UNION ALL and EXCEPT have equal precedence and run left to right, so the withdrawals are
// subtracted from the union of both grant sets; EXCEPT also drops duplicates. Without a ZA130MS
// row the level comparison is against NULL, matches nothing, and only the personal grants count.
QString menuProgramsSql()
{
    // The level's programs and the employee's own grants, less the
    // employee's withdrawals: a withdrawal wins over both grants.
    return QStringLiteral(
        "SELECT MENU_ID, PROGRAM_ID, PROGRAM_NAME FROM ZA050MS "
        "WHERE PROJECT_ID = :P0 AND MENU_ID = :P1 AND PROGRAM_ID IN ("
        "SELECT PROGRAM_ID FROM ZA140MS WHERE PROJECT_ID = :P0 AND PROJECT_LEVEL = "
        "(SELECT PROJECT_LEVEL FROM ZA130MS WHERE EMP_NO = :P2 AND PROJECT_ID = :P0) "
        "UNION ALL "
        "SELECT PROGRAM_ID FROM ZA150MS WHERE EMP_NO = :P2 AND PROJECT_ID = :P0 AND ADD_YN = 'Y' "
        "EXCEPT "
        "SELECT PROGRAM_ID FROM ZA150MS WHERE EMP_NO = :P2 AND PROJECT_ID = :P0 AND ADD_YN = 'N') "
        "AND DISPLAY_SEQ > 0 ORDER BY DISPLAY_SEQ");
}

QList<Menu> permittedMenus(db::Database& db, const QString& projectId, const QString& empNo)
{
    // All menus are read first, and then each menu's programs are read by its own query, one round
    // trip per menu.
    QList<Menu> menus;
    db::Query m(db, menuSql());
    m.bind(QStringLiteral("P0"), projectId).exec();
    while (m.next())
        menus.append({m.text(QStringLiteral("MENU_ID")), m.text(QStringLiteral("MENU_NAME")), {}});
    for (Menu& menu : menus) {
        // A fresh Query is made per menu; :P0 and :P2 appear several times in the statement and
        // are each bound once by name.
        db::Query p(db, menuProgramsSql());
        p.bind(QStringLiteral("P0"), projectId).bind(QStringLiteral("P1"), menu.menuId).bind(QStringLiteral("P2"), empNo);
        p.exec();
        while (p.next())
            menu.programs.append({p.text(QStringLiteral("PROGRAM_ID")), p.text(QStringLiteral("PROGRAM_NAME"))});
    }
    // Menus are dropped after loading, so a menu whose programs are all ungranted or withdrawn
    // disappears while the remaining menus keep their display order.
    menus.removeIf([](const Menu& menu) { return menu.programs.isEmpty(); });
    return menus;
}

} // namespace reference
