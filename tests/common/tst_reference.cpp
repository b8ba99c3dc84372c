/*
 * Tests the reference helpers. permittedMenus builds the menus an employee may open from menu,
 * program, level-grant and per-employee exception tables. Lookup definitions (sql, linkSql,
 * titles) are run directly to see which rows they offer, decode helpers yield select-list
 * expressions that give empty text for missing codes, and names that are not identifiers throw
 * DbError. One TestDatabase, created and filled in initTestCase and deleted in cleanupTestCase, is
 * shared by all tests; lookupsOfferOnlyWhatTheyShould also adds OX030MS rows.
 */
#include "RecordingMessages.h"
#include "TestDatabase.h"

#include "common/Reference.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QtTest>

using namespace testsupport;

namespace {

void exec(db::Database& d, const QString& sql, const QVariantHash& params)
{
    db::Query(d, sql).bindAll(params).exec();
}

// Menus: M1 and M2 visible, M3 hidden, M4 visible but holding one program.
// Level L1 grants OXI010, OXI060 (hidden entry), OAI010, OEB010 (hidden menu), ODI010.
void loadMenus(db::Database& d)
{
    const QString p = "PURCHASING";
    // M3 has DISPLAY_SEQ 0 and never shows; OXI060 below has DISPLAY_SEQ 0 too, and is the hidden
    // entry.
    const QList<QVariantList> menus = {{"M1", "기준정보", 1}, {"M2", "구매", 2}, {"M3", "숨김", 0}, {"M4", "출고", 3}};
    for (const auto& m : menus)
        exec(d, "INSERT INTO ZA040MS (PROJECT_ID, MENU_ID, MENU_NAME, DISPLAY_SEQ) VALUES (:P, :M, :N, :S)",
             {{"P", p}, {"M", m[0]}, {"N", m[1]}, {"S", m[2]}});
    // OXI020 is inserted before OXI010 but has the higher DISPLAY_SEQ, and the expected
    // M1[OXI010,OXI020] shows that entries are ordered by sequence, not by insertion order.
    const QList<QVariantList> programs = {{"M1", "OXI020", "품목분류코드 등록", 2}, {"M1", "OXI010", "품목코드등록(&A)", 1},
                                          {"M1", "OXI060", "창고코드 등록", 0},     {"M2", "OAI010", "구매의뢰 등록", 1},
                                          {"M2", "OAI020", "구매의뢰 승인", 2},     {"M3", "OEB010", "구매마감", 1},
                                          {"M4", "ODI010", "출고 의뢰 등록", 1}};
    for (const auto& r : programs)
        exec(d, "INSERT INTO ZA050MS (PROJECT_ID, MENU_ID, PROGRAM_ID, PROGRAM_NAME, DISPLAY_SEQ) VALUES (:P, :M, :G, :N, :S)",
             {{"P", p}, {"M", r[0]}, {"G", r[1]}, {"N", r[2]}, {"S", r[3]}});
    for (const char* g : {"OXI010", "OXI060", "OAI010", "OEB010", "ODI010"})
        exec(d, "INSERT INTO ZA140MS (PROJECT_ID, PROJECT_LEVEL, PROGRAM_ID) VALUES (:P, 'L1', :G)", {{"P", p}, {"G", QString(g)}});
    // Only E1 holds level L1; E2 relies on exceptions alone.
    exec(d, "INSERT INTO ZA130MS (EMP_NO, PROJECT_ID, PROJECT_LEVEL) VALUES ('E1', :P, 'L1')", {{"P", p}});
    // ADD_YN 'Y' adds a program and 'N' withdraws it.
    const QList<QVariantList> exceptions = {{"E1", "OAI010", "Y"}, {"E1", "OXI020", "Y"}, {"E1", "ODI010", "N"},
                                            {"E2", "OAI020", "Y"}, {"E2", "OXI010", "N"}};
    for (const auto& x : exceptions)
        exec(d, "INSERT INTO ZA150MS (EMP_NO, PROJECT_ID, PROGRAM_ID, ADD_YN) VALUES (:E, :P, :G, :A)",
             {{"E", x[0]}, {"P", p}, {"G", x[1]}, {"A", x[2]}});
}

// Renders menus as "MENU[prog,prog]" separated by spaces, or as an empty string when there are
// none.
QString render(const QList<reference::Menu>& menus)
{
    QStringList parts;
    for (const auto& m : menus) {
        QStringList ids;
        for (const auto& p : m.programs)
            ids << p.programId;
        parts << m.menuId + "[" + ids.join(",") + "]";
    }
    return parts.join(" ");
}

// Returns the first column of every row as text.
QStringList column(db::Database& d, const QString& sql, const QVariantHash& params = {})
{
    db::Query q(d, sql);
    q.bindAll(params).exec();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class TestReference : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void menuPermission_data();
    void menuPermission();
    void lookupsOfferOnlyWhatTheyShould();
    void decodesOfMissingCodesAreEmpty();
    void databaseLabelIgnoresUserCase();
    void refusesNamesThatAreNotIdentifiers();

private:
    // Owned here and deleted in cleanupTestCase.
    TestDatabase* m_t = nullptr;
};

void TestReference::initTestCase()
{
    m_t = new TestDatabase;
    loadMenus(m_t->db());
    db::Database& d = m_t->db();
    // O0001 detail "2" has ITEM1 'N'; the Z9999 row keyed by the project id is what databaseLabel
    // reads.
    const QList<QVariantList> codes = {{"O0001", " ", "유형", "Y", ""}, {"O0001", "1", "식자재", "Y", ""},
                                       {"O0001", "2", "폐기유형", "N", ""}, {"O0002", "10", "식음창고", "Y", "Y"},
                                       {"O0002", "20", "타부문창고", "Y", "N"}, {"Z9999", "PURCHASING", "리조트 데모", "Y", ""}};
    for (const auto& c : codes)
        exec(d, "INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME, ITEM1, ITEM2) VALUES (:H, :D, :N, :I1, :I2)",
             {{"H", c[0]}, {"D", c[1]}, {"N", c[2]}, {"I1", c[3]}, {"I2", c[4]}});
    // A01 is of class 10 and B01 of class 20.
    exec(d, "INSERT INTO OX060MS (STRG_CODE, STRG_NAME, BUSI_GUBUN) VALUES ('A01', '식자재 창고', '10')", {});
    exec(d, "INSERT INTO OX060MS (STRG_CODE, STRG_NAME, BUSI_GUBUN) VALUES ('B01', '골프 창고', '20')", {});
    exec(d, "INSERT INTO VA050MS (C_CODE, C_NAME, USE_YN) VALUES ('V001', '가나상사', 'Y')", {});
    exec(d, "INSERT INTO VA050MS (C_CODE, C_NAME, USE_YN) VALUES ('V002', '가다유통', 'N')", {});
}

void TestReference::cleanupTestCase()
{
    delete m_t;
}

void TestReference::menuPermission_data()
{
    QTest::addColumn<QString>("empNo");
    QTest::addColumn<QString>("expected");
    // E1: level grants plus OXI020; OAI010 granted twice shows once; the
    // withdrawn ODI010 empties menu M4, which then does not appear; hidden
    // menus and entries never show.
    QTest::newRow("level and exceptions") << "E1" << "M1[OXI010,OXI020] M2[OAI010]";
    // E2 has no level: only its own grants, and its withdrawal of a program
    // it was never granted changes nothing.
    QTest::newRow("no level") << "E2" << "M2[OAI020]";
    // An employee with no level and no exceptions gets no menus.
    QTest::newRow("unknown employee") << "E9" << "";
}

void TestReference::menuPermission()
{
    QFETCH(QString, empNo);
    QFETCH(QString, expected);
    QCOMPARE(render(reference::permittedMenus(m_t->db(), "PURCHASING", empNo)), expected);
}

void TestReference::lookupsOfferOnlyWhatTheyShould()
{
    db::Database& d = m_t->db();
    // Only detail "1" is offered: neither the head row " " nor detail "2", which has ITEM1 'N'.
    QCOMPARE(column(d, reference::itemTypeCode().sql), QStringList{"1"});
    // Even the exact code "2" finds nothing through the link statement.
    QCOMPARE(column(d, reference::itemTypeCode().linkSql, {{"DETAIL", "2"}}), QStringList{});
    // B01, of class 20, is neither listed nor found by the link statement for prefix "B".
    QCOMPARE(column(d, reference::warehouse().sql), QStringList{"A01"});
    QCOMPARE(column(d, reference::warehouse().linkSql, {{"STRG_CODE", "B"}}), QStringList{});
    // The bare condition gives the same result as the warehouse lookup when appended after WHERE.
    QCOMPARE(column(d, "SELECT STRG_CODE FROM OX060MS WHERE " + reference::clientWarehouseCondition()), QStringList{"A01"});
    // Both vendor names start with the prefix, but InUse drops V002, which has USE_YN 'N'.
    QCOMPARE(column(d, reference::vendorByName(reference::VendorScope::InUse).linkSql, {{"C_NAME", "가"}}),
             QStringList{"V001"});
    QCOMPARE(column(d, reference::vendorByName(reference::VendorScope::All).linkSql, {{"C_NAME", "가"}}),
             (QStringList{"V001", "V002"}));
    QCOMPARE(reference::unitCode().titles, (QStringList{"단위코드", "단 위 명"}));

    // Items go into minor classes only.
    for (const auto& [code, level] : {std::pair{"1", 1}, {"101", 2}, {"10101", 3}, {"10102", 3}})
        exec(d, "INSERT INTO OX030MS (DIVIDE_CODE, DIVIDE_NAME, DIVIDE_LEVEL) VALUES (:C, :N, :L)",
             {{"C", code}, {"N", code}, {"L", level}});
    QCOMPARE(column(d, reference::minorItemClass().sql), (QStringList{"10101", "10102"}));
    // Classes 1 and 101 match the prefix too, but only the minor classes are offered.
    QCOMPARE(column(d, reference::minorItemClass().linkSql, {{"DIVIDE_CODE", "1"}}), (QStringList{"10101", "10102"}));
    QVERIFY(reference::isMinorItemClass(d, "10102"));
    QVERIFY(!reference::isMinorItemClass(d, "101"));
}

void TestReference::decodesOfMissingCodesAreEmpty()
{
    db::Database& d = m_t->db();
    // decodeCommonCode names its result after the column with "_NM" appended, while decodeVendor
    // takes the alias as given; STRG_NAME holds no vendor code, so that decode finds nothing.
    db::Query q(d, "SELECT " + reference::decodeCommonCode("O0002", "BUSI_GUBUN") + ", "
                       + reference::decodeVendor("STRG_NAME", "VENDOR_NM")
                       + " FROM OX060MS A WHERE STRG_CODE = :S");
    q.bind("S", "A01").exec();
    QVERIFY(q.next());
    QCOMPARE(q.text("BUSI_GUBUN_NM"), QString("식음창고"));
    // A missing vendor gives empty text rather than an error.
    QCOMPARE(q.text("VENDOR_NM"), QString());

    // Any warehouse's name, also of a class this client does not work with.
    const QString names = "SELECT " + reference::decodeWarehouse() + ", " + reference::decodeWarehouse("PARENT_CODE")
        + " FROM OX060MS A WHERE STRG_CODE = 'B01'";
    db::Query w(d, names);
    w.exec();
    QVERIFY(w.next());
    QCOMPARE(w.text("STRG_CODE_NM"), QString("골프 창고"));
    QCOMPARE(w.text("PARENT_CODE_NM"), QString());
}

void TestReference::databaseLabelIgnoresUserCase()
{
    // Lower-case "purchasing" still finds the Z9999 row whose DETAIL is "PURCHASING".
    QCOMPARE(reference::databaseLabel(m_t->db(), "purchasing"), QString("리조트 데모"));
    QCOMPARE(reference::databaseLabel(m_t->db(), "other"), QString());
}

void TestReference::refusesNamesThatAreNotIdentifiers()
{
    // A quoted head code and a code carrying a statement separator are refused before any SQL is
    // built.
    QVERIFY_THROWS_EXCEPTION(db::DbError, reference::decodeCommonCode("O0001' OR '1'='1", "ITEM_TYPE"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, reference::commonCode("Z0025; DROP", {}));
}

// No widgets are built, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestReference)
#include "tst_reference.moc"
