/*
 * Loads the demo data set once into a fresh test database and checks what it contains.
 * initTestCase creates the shared m_db and loads it, and cleanupTestCase releases it; every slot
 * reads that shared database. Only secondLoadIsRefused tries to write to it, and it expects the
 * attempt to be refused. The checks cover several things: every listed program is reachable
 * through a displayed menu and granted at the administrator's level, and no row points at a
 * missing code. Every kind of stock document and closing also appears in quantity, and the ledger
 * recomputed from documents matches the posted one. The data-driven slots each supply SQL that
 * must yield 0 or reach a lower bound.
 */
#include "TestDatabase.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/DemoData.h"
#include "database/demo/Demo.h"
#include "database/Query.h"
#include "database/procedures/LedgerCheck.h"

#include <QtTest>

using namespace testsupport;

namespace {

// Every table the demo loader fills; counts() reports them in this order, so two snapshots compare
// position by position and the number of empty tables can be counted.
const QStringList kTables = {"ZX010MS", "VA050MS", "QA010MS", "QA160MS", "VA020MS", "JA010MS",
                             "ZA040MS", "ZA050MS", "ZA130MS", "ZA140MS", "ZA150MS", "OX030MS",
                             "OX010MS", "OX060MS", "OX070MS", "OX020MS", "OX040MS", "OX050MS"};

// Builds one "TABLE=n" string per table, e.g. "OX010MS=250"; the fixed order of kTables makes two
// results comparable with QCOMPARE.
QStringList counts(db::Database& d)
{
    QStringList out;
    for (const QString& t : kTables)
        out << t + "=" + db::scalar(d, "SELECT COUNT(*) FROM " + t).toString();
    return out;
}

// Returns the first column of every row as text, in the order the query yields them, so callers
// that compare against a fixed list must ORDER BY.
QStringList column(db::Database& d, const QString& sql)
{
    db::Query q(d, sql);
    q.exec();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class TestDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void menusHoldEveryProgram();
    void rowsReferToExistingCodes_data();
    void rowsReferToExistingCodes();
    void documentsOfEveryKind_data();
    void documentsOfEveryKind();
    void stockLedgerAgreesWithDocuments();
    void secondLoadIsRefused();
    void columnsComeFromTheDescriptors();

private:
    // Shared by every slot: created in initTestCase, released in cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
};

void TestDemo::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // The single load every slot depends on; secondLoadIsRefused relies on this load having
    // already happened.
    db::loadDemoData(m_db->db());
    // The loader must not leave a transaction open, or every later query would run inside it.
    QVERIFY(!m_db->db().inTransaction());
    // A floor of 200 rows in OX010MS shows the load actually wrote data rather than returning
    // early.
    QVERIFY(db::scalar(m_db->db(), "SELECT COUNT(*) FROM OX010MS").toInt() >= 200);
}

void TestDemo::cleanupTestCase()
{
    m_db.reset();
}

void TestDemo::menusHoldEveryProgram()
{
    const QStringList programs = {
        "OAI010", "OAI020", "OAI030", "OBI010", "OBI020", "OBS010", "OBS020", "OBS030", "OBS040", "OBS060", "OBS070",
        "OBS090", "OBS100", "OCI010", "OCI020", "OCI030", "OCS010", "OCS020", "OCS030", "OCS040", "OCS050", "OCS060",
        "OCS070", "ODI010", "ODI011", "ODI020", "ODI021", "ODI030", "ODI031", "ODI040", "ODI050", "OEB010", "OEB020",
        "OEB030", "OEI010", "OES020", "OES030", "OES040", "OES050", "OES060", "OES070", "OES080", "OES090", "OES100",
        "OFI010", "OFI020", "OFI030", "OGI010", "OGI020", "OGI030", "OGI040", "OGS040", "OGS042", "OHI010", "OHS010",
        "OHS020", "OHS030", "OPI010", "OPI020", "OPI030", "OPI040", "OPS050", "OPS060", "OXI010", "OXI020", "OXI030",
        "OXI040", "OXI050", "OXI060", "OXI070", "OXI080"};
    // Guards the hard-coded list itself, so dropping or adding a name fails here instead of as a
    // long list mismatch below.
    QCOMPARE(programs.size(), 71);
    // Every program sits in a visible menu, and the administrator's level grants it.
    QCOMPARE(column(m_db->db(), "SELECT DISTINCT P.PROGRAM_ID FROM ZA050MS P JOIN ZA040MS M "
                                "ON M.PROJECT_ID = P.PROJECT_ID AND M.MENU_ID = P.MENU_ID "
                                "WHERE P.PROJECT_ID = 'PURCHASING' AND M.DISPLAY_SEQ > 0 AND P.DISPLAY_SEQ > 0 "
                                "ORDER BY P.PROGRAM_ID"),
             programs);
    // The level comes from ZA130MS for P0001, and ZA140MS must grant exactly the 71 programs at
    // that level; there is no DISTINCT here, so a duplicate grant also fails.
    QCOMPARE(column(m_db->db(), "SELECT PROGRAM_ID FROM ZA140MS WHERE PROJECT_ID = 'PURCHASING' AND PROJECT_LEVEL = "
                                "(SELECT PROJECT_LEVEL FROM ZA130MS WHERE EMP_NO = 'P0001' AND PROJECT_ID = 'PURCHASING') "
                                "ORDER BY PROGRAM_ID"),
             programs);
}

// Each statement counts demo rows that point at something that is not there.
void TestDemo::rowsReferToExistingCodes_data()
{
    QTest::addColumn<QString>("sql");
    // %1 is a code group and %2 a column of the outer row, so the subquery is correlated; DETAIL =
    // ' ' is the group's header row and never counts as a valid code.
    const QString code = "NOT EXISTS (SELECT 1 FROM ZX010MS Z WHERE Z.HEAD = '%1' AND Z.DETAIL = %2 AND Z.DETAIL <> ' ')";
    QTest::newRow("item units") << "SELECT COUNT(*) FROM OX010MS A WHERE " + code.arg("Z0025", "A.GUMAE_UNIT") + " OR " +
                                       code.arg("Z0025", "A.SOOBUL_UNIT");
    QTest::newRow("item origin and type") << "SELECT COUNT(*) FROM OX010MS A WHERE " + code.arg("Z0001", "A.ORG_NATION") +
                                                 " OR " + code.arg("O0001", "A.ITEM_TYPE");
    // Item codes are 8 long and start with their 5-character DIVIDE_CODE, which must be a level-3
    // class.
    QTest::newRow("item code from minor class")
        << "SELECT COUNT(*) FROM OX010MS A WHERE LENGTH(A.ITEM_CODE) <> 8 OR SUBSTR(A.ITEM_CODE, 1, 5) <> A.DIVIDE_CODE "
           "OR NOT EXISTS (SELECT 1 FROM OX030MS C WHERE C.DIVIDE_CODE = A.DIVIDE_CODE AND C.DIVIDE_LEVEL = 3)";
    QTest::newRow("item vendor and account")
        << "SELECT COUNT(*) FROM OX010MS A WHERE NOT EXISTS (SELECT 1 FROM VA050MS V WHERE V.C_CODE = A.C_CODE) "
           "OR NOT EXISTS (SELECT 1 FROM VA020MS C WHERE C.ACCT_CODE = A.ACCT_CODE)";
    // Class codes grow by two per level: 2 * level - 1 gives lengths 1, 3 and 5 for levels 1, 2
    // and 3, and each code starts with its parent's code.
    QTest::newRow("class code lengths")
        << "SELECT COUNT(*) FROM OX030MS WHERE LENGTH(DIVIDE_CODE) <> 2 * DIVIDE_LEVEL - 1 "
           "OR (PARENT_CODE IS NOT NULL AND SUBSTR(DIVIDE_CODE, 1, LENGTH(PARENT_CODE)) <> PARENT_CODE)";
    QTest::newRow("warehouse class, department, site")
        << "SELECT COUNT(*) FROM OX060MS A WHERE " + code.arg("O0002", "A.BUSI_GUBUN") +
               " OR NOT EXISTS (SELECT 1 FROM QA160MS D WHERE D.AFF_DEPT_CODE = A.DEPT_CODE AND D.DEPT_TYPE IN ('2', '3'))"
               " OR (A.UPJANG_CODE IS NOT NULL AND NOT EXISTS (SELECT 1 FROM JA010MS S WHERE S.UPJANG_CODE = A.UPJANG_CODE))";
    // Any row of OX060MS that OX060MS_VIEW does not return makes this difference non-zero.
    QTest::newRow("warehouse tree complete")
        << "SELECT (SELECT COUNT(*) FROM OX060MS) - (SELECT COUNT(*) FROM OX060MS_VIEW)";
    // UNION ALL keeps every reference, so each dangling employee number is counted once per row
    // that uses it.
    QTest::newRow("approvers and permitted employees")
        << "SELECT COUNT(*) FROM (SELECT EMP_NO FROM OX070MS UNION ALL SELECT EMP_NO FROM ZA130MS "
           "UNION ALL SELECT EMP_NO FROM ZA150MS) E WHERE NOT EXISTS (SELECT 1 FROM QA010MS Q WHERE Q.EMP_NO = E.EMP_NO)";
    QTest::newRow("granted programs in menus")
        << "SELECT COUNT(*) FROM (SELECT PROGRAM_ID FROM ZA140MS UNION ALL SELECT PROGRAM_ID FROM ZA150MS) G "
           "WHERE NOT EXISTS (SELECT 1 FROM ZA050MS P WHERE P.PROGRAM_ID = G.PROGRAM_ID)";
    QTest::newRow("prices, stock, accounts of items in use")
        << "SELECT COUNT(*) FROM (SELECT ITEM_CODE FROM OX020MS UNION ALL SELECT ITEM_CODE FROM OX040MS "
           "UNION ALL SELECT ITEM_CODE FROM OX050MS) R WHERE NOT EXISTS "
           "(SELECT 1 FROM OX010MS I WHERE I.ITEM_CODE = R.ITEM_CODE AND I.USE_YN = 'Y')";
    // Counts groups, not rows: a group with ten details and no ' ' header row adds 1.
    QTest::newRow("code groups without header row")
        << "SELECT COUNT(DISTINCT HEAD) FROM ZX010MS A WHERE NOT EXISTS "
           "(SELECT 1 FROM ZX010MS H WHERE H.HEAD = A.HEAD AND H.DETAIL = ' ')";
    QTest::newRow("audit values") << "SELECT COUNT(*) FROM OX010MS WHERE U_EMP_NO IS NULL OR U_IP <> '127.0.0.1' "
                                     "OR LENGTH(U_DATE) <> 19";
}

void TestDemo::rowsReferToExistingCodes()
{
    QFETCH(QString, sql);
    // Every statement above is written to yield 0 on consistent data.
    QCOMPARE(db::scalar(m_db->db(), sql).toInt(), 0);
}

// Each statement counts demo rows of one kind of stock document or closing.
void TestDemo::documentsOfEveryKind_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("atLeast");
    // One statement per DELI_GUBUN value; '1' rows are further limited to APPR_GUBUN '2'.
    const QString issues = "SELECT COUNT(*) FROM OD010MS WHERE DELI_GUBUN = '%1'";
    QTest::newRow("confirmed receipts") << "SELECT COUNT(*) FROM OC010MS WHERE PUT_DATE IS NOT NULL" << 20;
    QTest::newRow("normal issues") << issues.arg("1") + " AND APPR_GUBUN = '2'" << 20;
    QTest::newRow("issues of transfers") << issues.arg("2") << 1;
    QTest::newRow("returns of issued goods") << issues.arg("3") << 1;
    QTest::newRow("disposals") << issues.arg("4") << 1;
    QTest::newRow("losses") << issues.arg("5") << 1;
    QTest::newRow("transfers") << "SELECT COUNT(*) FROM OD020MS WHERE APPR_GUBUN = '2'" << 20;
    QTest::newRow("returns to vendors") << "SELECT COUNT(*) FROM OD030MS" << 1;
    QTest::newRow("stock-taking") << "SELECT COUNT(*) FROM OZ020MS WHERE SILS_GUBUN = '2'" << 10;
    QTest::newRow("opening stock") << "SELECT COUNT(*) FROM OZ020MS WHERE SILS_GUBUN = '1'" << 100;
    QTest::newRow("remarks") << "SELECT COUNT(*) FROM OD010DT WHERE REMARK IS NOT NULL" << 20;
    QTest::newRow("one month purchasing-closed") << "SELECT COUNT(*) FROM OZ030MS WHERE ORDE_CLOSE = 'Y'" << 1;
    QTest::newRow("its days and some more closed") << "SELECT COUNT(*) FROM OZ060MS WHERE CLOS_CHK = 'Y'" << 35;
    QTest::newRow("daily costs of closed days")
        << "SELECT COUNT(DISTINCT STOCK_DATE) FROM OZ050MS WHERE STOCK_DATE IN "
           "(SELECT CLOS_DATE FROM OZ060MS WHERE CLOS_CHK = 'Y')" << 35;
    QTest::newRow("average costs of the closed month")
        << "SELECT COUNT(*) FROM OZ040MS WHERE YYMM IN (SELECT CLOS_YYMM FROM OZ030MS WHERE ORDE_CLOSE = 'Y')" << 100;
    // Turned into a lower bound so it fits this table: 1 - 0 = 1 passes, while a single negative
    // row gives 0 < 1.
    QTest::newRow("no negative stock") << "SELECT 1 - COUNT(*) FROM OZ010MS WHERE STOC_QTY < 0" << 1;
}

void TestDemo::documentsOfEveryKind()
{
    QFETCH(QString, sql);
    QFETCH(int, atLeast);
    const int n = db::scalar(m_db->db(), sql).toInt();
    // The message shows both numbers, e.g. "12 < 20".
    QVERIFY2(n >= atLeast, qPrintable(QString("%1 < %2").arg(n).arg(atLeast)));
}

// What "purchasing-db check" reports: the ledger recomputed from the
// documents alone matches what the procedures posted.
void TestDemo::stockLedgerAgreesWithDocuments()
{
    const db::procedures::LedgerCheckResult r = db::procedures::checkLedger(m_db->db());
    QStringList differences;
    for (const auto& d : r.differences)
        differences << d.text();
    // Comparing texts rather than a count prints every difference when the ledger disagrees.
    QCOMPARE(differences, QStringList());
    // Guards against a check that passes because it examined almost nothing.
    QVERIFY(r.rowsChecked > 500);
}

void TestDemo::secondLoadIsRefused()
{
    const QStringList before = counts(m_db->db());
    try {
        db::loadDemoData(m_db->db());
        // Reached only if the second load returns normally.
        QFAIL("a second load must be refused");
    } catch (const db::DbError& e) {
        // The refusal must come from the loader with its own message, matched by a fragment; the
        // full driver text is printed on failure.
        QVERIFY2(e.driverText().contains("데모 데이터"), qPrintable(e.driverText()));
    }
    // The refused load must leave no transaction open and must change no table count.
    QVERIFY(!m_db->db().inTransaction());
    QCOMPARE(counts(m_db->db()), before);

    // Data of any kind blocks it too, before anything is written.
    TestDatabase other;
    // One warehouse row in an otherwise empty database must be enough to block a load.
    db::Query(other.db(), "INSERT INTO OX060MS (STRG_CODE, STRG_NAME) VALUES (:C, :N)").bind("C", "100").bind("N", "창고").exec();
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::loadDemoData(other.db()));
    const QStringList afterRefusal = counts(other.db());
    // Only OX060MS may be non-empty, so 17 of 18 strings contain "=0"; that substring can only
    // follow the '=' when the count is 0, since "=10" does not contain it.
    QCOMPARE(afterRefusal.filter("=0").size(), kTables.size() - 1);
}

// The loader writes only columns the table descriptors know, with the
// audit columns exactly where the table has them.
void TestDemo::columnsComeFromTheDescriptors()
{
    // The loader appends U_EMP_NO, U_DATE and U_IP after the given columns for a table that has
    // them, and adds nothing for VA020MS.
    QCOMPARE(db::demo::writtenColumns("OX070MS", {"STRG_CODE", "APPR_NUM"}),
             (QStringList{"STRG_CODE", "APPR_NUM", "U_EMP_NO", "U_DATE", "U_IP"}));
    QCOMPARE(db::demo::writtenColumns("VA020MS", {"ACCT_CODE", "ACCT_NAME"}), (QStringList{"ACCT_CODE", "ACCT_NAME"}));
    // An unknown column, a caller-supplied audit column and an unknown table each throw rather
    // than being silently dropped.
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::demo::writtenColumns("OX070MS", {"STRG_CODE", "APPR_NO"}));
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::demo::writtenColumns("OX070MS", {"STRG_CODE", "U_DATE"}));
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::demo::writtenColumns("NO_TABLE", {"A"}));
}

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
