/*
 * Exercises the SQL-building helpers against a fresh, empty test database: NextNumber's next-key
 * lookup, PrefixMatch's WHERE fragment, AuditValues' session-derived columns, and SubtreeCte's
 * walk down a parent/child table. Each test creates its own tables, so the tests share no rows.
 * The only shared state is the session globals gEmpNo and gLocalIP, which auditValues sets. The
 * last test checks that table and column names that are not plain identifiers raise db::DbError.
 */
#include "TestDatabase.h"

#include "common/ScreenSql.h"
#include "common/Session.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QtTest>

using namespace testsupport;

class TestScreenSql : public QObject {
    Q_OBJECT

private slots:
    void prefixMatchAndNumbers();
    void auditValues();
    void subtreeTakesEverythingBelow();
    void refusesNonIdentifiers();
};

void TestScreenSql::prefixMatchAndNumbers()
{
    TestDatabase t(TestDatabase::Content::Empty);
    t.db().exec("CREATE TABLE T1 (D VARCHAR(10) NOT NULL, S VARCHAR(3) NOT NULL, N INTEGER NOT NULL, "
                "PRIMARY KEY (D, S, N))");
    // On an empty table the expected result is 1. The later checks show the result is one more
    // than the largest N among the rows that match every given column, or 1 when no row matches.
    QCOMPARE(NextNumber(t.db(), "T1", "N", {{"D", "2026-12-12"}, {"S", "A01"}}), 1);
    for (const auto& [d, s, n] : {std::tuple{"2026-12-12", "A01", 1}, {"2026-12-12", "A01", 2}, {"2026-12-12", "B01", 7}})
        db::Query(t.db(), "INSERT INTO T1 (D, S, N) VALUES (:D, :S, :N)").bind("D", d).bind("S", s).bind("N", n).exec();
    // Traced: rows with D 2026-12-12 and S A01 hold N 1 and 2, giving 3. A date with no rows gives
    // 1. An empty filter takes all three rows, whose largest N is 7, giving 8.
    QCOMPARE(NextNumber(t.db(), "T1", "N", {{"D", "2026-12-12"}, {"S", "A01"}}), 3);
    QCOMPARE(NextNumber(t.db(), "T1", "N", {{"D", "2026-12-13"}, {"S", "A01"}}), 1);
    QCOMPARE(NextNumber(t.db(), "T1", "N", {}), 8);

    // The second argument names the bound parameter, :S here. An empty prefix matches all three
    // rows, "A" matches the two A01 rows, and the full value "B01" matches only its own row.
    const QString sql = "SELECT COUNT(*) FROM T1 WHERE " + PrefixMatch("S", "S");
    QCOMPARE(db::scalar(t.db(), sql, {{"S", ""}}).toInt(), 3);
    QCOMPARE(db::scalar(t.db(), sql, {{"S", "A"}}).toInt(), 2);
    QCOMPARE(db::scalar(t.db(), sql, {{"S", "B01"}}).toInt(), 1);

    // Behind an alias, and an empty prefix takes the rows without a value too.
    t.db().exec("CREATE TABLE T2 (C VARCHAR(3) NOT NULL PRIMARY KEY, NAME VARCHAR(10))");
    t.db().exec("INSERT INTO T2 (C, NAME) VALUES ('A01', 'Apple')");
    t.db().exec("INSERT INTO T2 (C) VALUES ('A02')");
    // With one argument the parameter is named after the column without its alias, hence the NAME
    // key below. "ap" matching nothing shows that the comparison keeps letter case.
    const QString named = "SELECT COUNT(*) FROM T2 X WHERE " + PrefixMatch("X.NAME");
    QCOMPARE(db::scalar(t.db(), named, {{"NAME", ""}}).toInt(), 2);
    QCOMPARE(db::scalar(t.db(), named, {{"NAME", "Ap"}}).toInt(), 1);
    QCOMPARE(db::scalar(t.db(), named, {{"NAME", "ap"}}).toInt(), 0);
}

void TestScreenSql::auditValues()
{
    TestDatabase t(TestDatabase::Content::Empty);
    // AuditValues reads these session globals, so they are set first. U_DATE is compared only on
    // its first ten characters, the server's date, because the time part would differ.
    gEmpNo = "P0001";
    gLocalIP = "10.0.0.7";
    const QVariantHash a = AuditValues(t.db());
    QCOMPARE(a.value("U_EMP_NO").toString(), QString("P0001"));
    QCOMPARE(a.value("U_IP").toString(), QString("10.0.0.7"));
    QCOMPARE(a.value("U_DATE").toString().left(10), t.db().serverToday());
}

void TestScreenSql::subtreeTakesEverythingBelow()
{
    TestDatabase t(TestDatabase::Content::Empty);
    t.db().exec("CREATE TABLE T3 (C VARCHAR(5) NOT NULL PRIMARY KEY, P VARCHAR(5))");
    // A and B are trees; X and Y point at each other.
    for (const auto& [c, p] : {std::pair{"A", ""}, {"A1", "A"}, {"A11", "A1"}, {"A12", "A1"}, {"A2", "A"}, {"B", ""},
                               {"B1", "B"}, {"X", "Y"}, {"Y", "X"}})
        db::Query(t.db(), "INSERT INTO T3 (C, P) VALUES (:C, :P)").bind("C", c).bind("P", p).exec();
    // Runs the CTE built by SubtreeCte, which is read as SUB. The start condition picks the root
    // rows, and params fills its placeholders. Codes come back sorted by C, so the comparisons do
    // not depend on the order of the walk.
    auto below = [&](const QString& start, const QVariantHash& params) {
        QStringList codes;
        db::Query q(t.db(), SubtreeCte("T3", "C", "P", start) + "SELECT C FROM SUB ORDER BY C");
        q.bindAll(params).exec();
        while (q.next())
            codes << q.value(0).toString();
        return codes;
    };
    QCOMPARE(below("C = :C", {{"C", "A"}}), (QStringList{"A", "A1", "A11", "A12", "A2"}));
    QCOMPARE(below("C = :C", {{"C", "A1"}}), (QStringList{"A1", "A11", "A12"}));
    QCOMPARE(below("C = :C", {{"C", "A12"}}), QStringList{"A12"});
    // An unknown start code yields no rows at all. The next row shows that a condition matching
    // two roots returns both subtrees together.
    QCOMPARE(below("C = :C", {{"C", "Q"}}), QStringList());
    QCOMPARE(below("C IN (:C1, :C2)", {{"C1", "A2"}, {"C2", "B"}}), (QStringList{"A2", "B", "B1"}));
    // The X/Y cycle returns each code once, so the walk ends instead of repeating.
    QCOMPARE(below("C = :C", {{"C", "X"}}), (QStringList{"X", "Y"}));
    // A space in the table name, or a parenthesis and comment in the parent column, is refused
    // with DbError.
    QVERIFY_THROWS_EXCEPTION(db::DbError, SubtreeCte("T3 C", "C", "P", "C = :C"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, SubtreeCte("T3", "C", "P) --", "C = :C"));
}

void TestScreenSql::refusesNonIdentifiers()
{
    TestDatabase t(TestDatabase::Content::Empty);
    QVERIFY_THROWS_EXCEPTION(db::DbError, PrefixMatch("S; DROP TABLE T1", "S"));
    // PrefixMatch takes at most one dot, with an identifier on each side and no space. Each of
    // these shapes is refused.
    for (const char* column : {"A.B.C", "A.", ".S", "A. S"})
        QVERIFY_THROWS_EXCEPTION(db::DbError, PrefixMatch(column));
    QVERIFY_THROWS_EXCEPTION(db::DbError, NextNumber(t.db(), "T1 --", "N", {}));
}

QTEST_GUILESS_MAIN(TestScreenSql)
#include "tst_screensql.moc"
