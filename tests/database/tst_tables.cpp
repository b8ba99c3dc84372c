/*
 * Checks the db::Table descriptors against the live catalog, and checks the row helpers insertRow,
 * updateRow, deleteRows and duplicateKeyOf. One TestDatabase is created in initTestCase and shared
 * by every test function, so each writing test first calls clearRows to empty the three tables it
 * uses. Descriptor and catalog columns are both rendered by describe() into one text per column,
 * and the two lists are compared position by position.
 */
#include "TestDatabase.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Dialect.h"
#include "database/Query.h"
#include "database/Schema.h"
#include "database/tables/Table.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace testsupport;

namespace {

// Tables of the schema that nothing writes through a descriptor: the
// schema's own version record.
const QStringList kInternal = {"SCHEMA_VERSION"};

// Renders a column as name, type, then KEY and NOT NULL flags; a key text column of size 20 prints
// as NAME VARCHAR(20) KEY NOT NULL. Any kind other than Text and Integer prints as
// NUMERIC(size,scale). Both sides go through this, so equal strings mean equal kind, size, scale,
// key and required flags.
QString describe(const db::Column& c)
{
    QString kind = c.kind == db::ColumnKind::Text ? QStringLiteral("VARCHAR(%1)").arg(c.size)
                 : c.kind == db::ColumnKind::Integer ? QStringLiteral("INTEGER")
                                                     : QStringLiteral("NUMERIC(%1,%2)").arg(c.size).arg(c.scale);
    if (c.key)
        kind += QStringLiteral(" KEY");
    if (c.notNull)
        kind += QStringLiteral(" NOT NULL");
    return c.name + QLatin1Char(' ') + kind;
}

QStringList catalogShape(db::Database& d, const QString& table)
{
    QStringList out;
    for (db::schema::CatalogColumn c : db::schema::catalogColumns(d, table)) {
        // A negative size marks a catalog type the schema code did not map; the raw type is
        // printed so the diff names it.
        if (c.size < 0) {
            out << c.name + QStringLiteral(" unknown type ") + c.type;
            continue;
        }
        // A key column is required whether or not its declaration says so
        // (PostgreSQL makes it NOT NULL; SQLite keeps what was written, and
        // a key column written without NOT NULL shows up here).
        out << describe(c);
    }
    return out;
}

QStringList descriptorShape(const db::Table& t)
{
    QStringList out;
    for (db::Column c : t.columns()) {
        // A key column counts as required on the descriptor side even if its notNull flag is
        // unset, so the descriptor always expects NOT NULL on keys.
        c.notNull = c.notNull || c.key;
        out << describe(c);
    }
    return out;
}

QVariant stored(db::Database& d, const QString& sql, const QVariantHash& params = {})
{
    return db::scalar(d, sql, params);
}

} // namespace

class TestTables : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyTableHasADescriptor();
    void descriptorMatchesSchema_data();
    void descriptorMatchesSchema();

    void insertRoundsToTheColumnsScale_data();
    void insertRoundsToTheColumnsScale();
    void notANumberIsRefused_data();
    void notANumberIsRefused();
    void updateFindsTheRowByItsOldKey();
    void updateNeedsTheWholeKey();
    void deleteNeedsACondition();

    void duplicateKeyNamesItsColumns_data();
    void duplicateKeyNamesItsColumns();

private:
    void clearRows();

    // Lives from initTestCase to cleanupTestCase; rows written by one test stay for the next
    // unless cleared.
    std::unique_ptr<TestDatabase> m_db;
};

void TestTables::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
}

void TestTables::cleanupTestCase()
{
    m_db.reset();
}

void TestTables::clearRows()
{
    // Uses plain DELETE statements, since deleteRows refuses a call without a condition.
    for (const char* t : {"OX010MS", "OX070MS", "OA010MS"})
        m_db->db().exec(QStringLiteral("DELETE FROM ") + t);
}

// ---- Descriptors against the live schema -----------------------------------------------

void TestTables::everyTableHasADescriptor()
{
    QStringList described;
    // Descriptor names are upper-cased before matching the catalog names; SCHEMA_VERSION is exempt
    // through kInternal.
    for (const db::Table* t : db::allTables())
        described << t->name().toUpper();
    QStringList missing;
    for (const QString& t : db::schema::catalogTables(m_db->db())) {
        if (!kInternal.contains(t) && !described.contains(t))
            missing << t;
    }
    QVERIFY2(missing.isEmpty(), qPrintable("tables without a descriptor: " + missing.join(", ")));
    // A name listed twice in allTables makes the set smaller than the list.
    QCOMPARE(described.size(), QSet<QString>(described.begin(), described.end()).size());
}

void TestTables::descriptorMatchesSchema_data()
{
    QTest::addColumn<QString>("table");
    // One data row per descriptor, named after its table, so a mismatch reports which table
    // failed.
    for (const db::Table* t : db::allTables())
        QTest::newRow(qPrintable(t->name())) << t->name();
}

// Same columns in the same order, each of the same kind, size and scale;
// the key columns are the primary key; required columns are NOT NULL.
void TestTables::descriptorMatchesSchema()
{
    QFETCH(QString, table);
    const QStringList live = catalogShape(m_db->db(), table);
    // An empty list means the catalog returned no columns for this name.
    QVERIFY2(!live.isEmpty(), qPrintable(table + " is not in the schema"));
    const QStringList described = descriptorShape(db::table(table));
    if (live != described) {
        QStringList diff;
        // Compares by position up to the longer list. value(i) yields an empty string past the
        // end, so a missing or extra column is shown against a blank.
        for (qsizetype i = 0; i < std::max(live.size(), described.size()); ++i) {
            const QString a = live.value(i), b = described.value(i);
            if (a != b)
                diff << QStringLiteral("  schema: %1\n  descr.: %2").arg(a, b);
        }
        QFAIL(qPrintable(table + " differs:\n" + diff.join('\n')));
    }
}

// ---- Writes -------------------------------------------------------------------------------

void TestTables::insertRoundsToTheColumnsScale_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected"); // as text, or NULL

    const QVariant null;
    // Worked cases: 1.234565 at scale 5 gives 1.23457. 0.1 + 0.2 is 0.30000000000000004 as a
    // double and must store 0.3. 2.5 and -2.5 at scale 0 give 3 and -3, so halves round away from
    // zero. Text is trimmed before parsing, and empty or blank text becomes NULL.
    QTest::newRow("scale 5, half up") << "COST_AMT" << QVariant(1.234565) << QVariant("1.23457");
    QTest::newRow("scale 5, binary residue") << "COST_AMT" << QVariant(0.1 + 0.2) << QVariant("0.3");
    QTest::newRow("scale 5, negative half") << "LIMIT_STOCK" << QVariant(-1.234565) << QVariant("-1.23457");
    QTest::newRow("scale 0, half away from zero") << "LEAD_TIME" << QVariant(2.5) << QVariant("3");
    QTest::newRow("scale 0, negative half") << "LEAD_TIME" << QVariant(-2.5) << QVariant("-3");
    QTest::newRow("text number") << "COST_AMT" << QVariant(" 12.3456789 ") << QVariant("12.34568");
    QTest::newRow("text number, negative") << "LEAD_TIME" << QVariant("-0.5") << QVariant("-1");
    QTest::newRow("integer value") << "COST_AMT" << QVariant(qint64(1234567)) << QVariant("1234567");
    QTest::newRow("empty text is NULL") << "COST_AMT" << QVariant("") << null;
    QTest::newRow("blank text is NULL") << "LEAD_TIME" << QVariant("  ") << null;
    QTest::newRow("NULL stays NULL") << "CHANGE_QTY" << null << null;
    QTest::newRow("text column unchanged") << "ITEM_NAME" << QVariant(" 양파 1.234565 ") << QVariant(" 양파 1.234565 ");
    QTest::newRow("integer column, half") << "APPR_NUM" << QVariant(2.5) << QVariant("3");
    QTest::newRow("integer column, text") << "APPR_NUM" << QVariant("7") << QVariant("7");
}

void TestTables::insertRoundsToTheColumnsScale()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    clearRows();
    db::Database& d = m_db->db();
    QString sql;
    // APPR_NUM is the integer column of OX070MS; every other column here belongs to OX010MS.
    if (column == "APPR_NUM") {
        db::insertRow(d, db::table("OX070MS"), {{"STRG_CODE", "A01"}, {"APPR_NUM", value}, {"EMP_NO", "P0001"}});
        sql = "SELECT APPR_NUM FROM OX070MS";
    } else {
        // NOT_A_COLUMN is passed on purpose: insertRow must skip a name the table lacks, or this
        // call would throw and fail the test.
        db::insertRow(d, db::table("OX010MS"), {{"ITEM_CODE", "A0101001"}, {column, value}, {"NOT_A_COLUMN", 1}});
        sql = "SELECT " + column + " FROM OX010MS";
    }
    const QVariant got = stored(d, sql);
    // Expected NULL is checked first. Text is compared as is, spaces included, and numbers as
    // doubles parsed from the expected text.
    if (expected.isNull()) {
        QVERIFY2(got.isNull(), qPrintable(got.toString()));
        return;
    }
    if (column == "ITEM_NAME") {
        QCOMPARE(got.toString(), expected.toString());
        return;
    }
    // The stored number is the expected decimal, without residue.
    QCOMPARE(got.toDouble(), expected.toString().toDouble());
}

void TestTables::notANumberIsRefused_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    // Each value must be refused: comma forms such as 1,5 and 1,500, a number followed by letters,
    // a NaN double, the text inf, and a word for the integer column.
    QTest::newRow("decimal comma") << "COST_AMT" << QVariant("1,5");
    QTest::newRow("grouped digits") << "COST_AMT" << QVariant("1,500");
    QTest::newRow("letters") << "LEAD_TIME" << QVariant("12개");
    QTest::newRow("not a number") << "LIMIT_STOCK" << QVariant(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("infinity as text") << "COST_AMT" << QVariant("inf");
    QTest::newRow("integer column") << "APPR_NUM" << QVariant("two");
}

// Text that is no number never reaches a number column (SQLite would keep
// it as text): the write is refused with the column's name and the value,
// and nothing is written.
void TestTables::notANumberIsRefused()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    clearRows();
    db::Database& d = m_db->db();
    // APPR_NUM rows go into OX070MS with a STRG_CODE; the others go into OX010MS with an
    // ITEM_CODE.
    const bool approver = column == "APPR_NUM";
    const db::Table& t = db::table(approver ? "OX070MS" : "OX010MS");
    QVariantHash row = approver ? QVariantHash{{"STRG_CODE", "A01"}} : QVariantHash{{"ITEM_CODE", "A0101001"}};
    row.insert(column, value);
    try {
        db::insertRow(d, t, row);
        QFAIL("a value that is no number must be refused");
    } catch (const db::DbError& e) {
        // The message must contain the column name and a fixed Korean word; the value itself is
        // not checked here.
        QVERIFY2(e.driverText().contains(column) && e.driverText().contains("숫자"), qPrintable(e.driverText()));
    }
    // A count of 0 shows the refusal came before anything was written.
    QCOMPARE(stored(d, "SELECT COUNT(*) FROM " + t.name()).toInt(), 0);

    // The same for an update.
    if (!approver) {
        db::insertRow(d, t, {{"ITEM_CODE", "A0101001"}, {column, 1}});
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::updateRow(d, t, {{column, value}}, {{"ITEM_CODE", "A0101001"}}));
        QCOMPARE(stored(d, "SELECT " + column + " FROM OX010MS").toDouble(), 1.0);
    }
}

void TestTables::updateFindsTheRowByItsOldKey()
{
    clearRows();
    db::Database& d = m_db->db();
    const db::Table& t = db::table("OX070MS");
    db::insertRow(d, t, {{"STRG_CODE", "A01"}, {"APPR_NUM", 1}, {"EMP_NO", "P0001"}});
    db::insertRow(d, t, {{"STRG_CODE", "A01"}, {"APPR_NUM", 2}, {"EMP_NO", "P0002"}});

    // The key itself changes: the row is found by the key it had.
    QCOMPARE(db::updateRow(d, t, {{"APPR_NUM", 3}, {"EMP_NO", "P0003"}}, {{"STRG_CODE", "A01"}, {"APPR_NUM", "1"}}), 1);
    // The call above returned 1. The old key, given as the text "1" against the integer APPR_NUM,
    // found the row, and APPR_NUM moved to 3 with the new EMP_NO, while row 2 is untouched.
    QCOMPARE(stored(d, "SELECT EMP_NO FROM OX070MS WHERE APPR_NUM = 3").toString(), QString("P0003"));
    QCOMPARE(stored(d, "SELECT COUNT(*) FROM OX070MS WHERE APPR_NUM = 1").toInt(), 0);
    QCOMPARE(stored(d, "SELECT EMP_NO FROM OX070MS WHERE APPR_NUM = 2").toString(), QString("P0002"));

    // A key that matches nothing changes nothing.
    QCOMPARE(db::updateRow(d, t, {{"EMP_NO", "P0009"}}, {{"STRG_CODE", "A01"}, {"APPR_NUM", 1}}), 0);
    // A change made only of names the table lacks sets nothing and returns 0 rather than throwing.
    QCOMPARE(db::updateRow(d, t, {{"NOT_A_COLUMN", "x"}}, {{"STRG_CODE", "A01"}, {"APPR_NUM", 2}}), 0);
}

void TestTables::updateNeedsTheWholeKey()
{
    clearRows();
    db::Database& d = m_db->db();
    const db::Table& t = db::table("OX070MS");
    db::insertRow(d, t, {{"STRG_CODE", "A01"}, {"APPR_NUM", 1}, {"EMP_NO", "P0001"}});
    db::insertRow(d, t, {{"STRG_CODE", "A01"}, {"APPR_NUM", 2}, {"EMP_NO", "P0002"}});
    // STRG_CODE alone is only part of the key used for OX070MS. The update must throw even though
    // it would match both rows, and the count below confirms neither row took P0009.
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::updateRow(d, t, {{"EMP_NO", "P0009"}}, {{"STRG_CODE", "A01"}}));
    QCOMPARE(stored(d, "SELECT COUNT(*) FROM OX070MS WHERE EMP_NO = 'P0009'").toInt(), 0);
}

void TestTables::deleteNeedsACondition()
{
    clearRows();
    db::Database& d = m_db->db();
    const db::Table& t = db::table("OX070MS");
    // Three rows with APPR_NUM 1 to 3; EMP_NO is P0001 for the first two and P0002 for the third.
    for (int n = 1; n <= 3; ++n)
        db::insertRow(d, t, {{"STRG_CODE", "A01"}, {"APPR_NUM", n}, {"EMP_NO", n == 3 ? "P0002" : "P0001"}});
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::deleteRows(d, t, {}));
    // Names the table lacks are no condition either.
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::deleteRows(d, t, {{"NOT_A_COLUMN", "A01"}}));
    QCOMPARE(stored(d, "SELECT COUNT(*) FROM OX070MS").toInt(), 3);
    // Unlike updateRow, deleteRows accepts a condition on any columns, here one key and one
    // non-key column, and returns 2 for the rows it removed.
    QCOMPARE(db::deleteRows(d, t, {{"STRG_CODE", "A01"}, {"EMP_NO", "P0001"}}), 2);
    QCOMPARE(stored(d, "SELECT COUNT(*) FROM OX070MS").toInt(), 1);
}

// ---- Unique keys ---------------------------------------------------------------------------

void TestTables::duplicateKeyNamesItsColumns_data()
{
    QTest::addColumn<QVariantHash>("second");
    QTest::addColumn<QStringList>("columns");
    // This row repeats the first row's PURC_DATE, STRG_CODE and PURC_NUM with a new PURC_NO, so
    // the primary key columns are expected. The next row has a new PURC_NUM but repeats PURC_NO,
    // so only that column is expected.
    QTest::newRow("primary key") << QVariantHash{{"PURC_DATE", "2024-05-02"}, {"STRG_CODE", "100"}, {"PURC_NUM", 1},
                                                 {"PURC_NO", "R202405020002"}}
                                 << QStringList{"PURC_DATE", "STRG_CODE", "PURC_NUM"};
    QTest::newRow("unique number") << QVariantHash{{"PURC_DATE", "2024-05-02"}, {"STRG_CODE", "100"}, {"PURC_NUM", 2},
                                                   {"PURC_NO", "R202405020001"}}
                                   << QStringList{"PURC_NO"};
}

void TestTables::duplicateKeyNamesItsColumns()
{
    QFETCH(QVariantHash, second);
    QFETCH(QStringList, columns);
    clearRows();
    db::Database& d = m_db->db();
    const db::Table& t = db::table("OA010MS");
    db::insertRow(d, t, {{"PURC_DATE", "2024-05-02"}, {"STRG_CODE", "100"}, {"PURC_NUM", 1}, {"PURC_NO", "R202405020001"}});
    try {
        db::insertRow(d, t, second);
        QFAIL("the second row must be refused");
    } catch (const db::DbError& e) {
        QCOMPARE(d.dialect().failureOf(e), db::Failure::UniqueViolation);
        // duplicateKeyOf maps the driver error back to the table and the columns of the violated
        // key.
        const std::optional<db::DuplicateKey> dup = db::duplicateKeyOf(d, t, e);
        QVERIFY2(dup.has_value(), qPrintable(e.driverText()));
        QCOMPARE(dup->table, QString("OA010MS"));
        QCOMPARE(dup->columns, columns);
    }
    QCOMPARE(stored(d, "SELECT COUNT(*) FROM OA010MS").toInt(), 1);

    // Other failures are no duplicate key.
    try {
        // Raw SQL without the key columns fails some other way. failureOf must not call it a
        // unique violation, and duplicateKeyOf must return nothing.
        d.exec("INSERT INTO OA010MS (PURC_DATE) VALUES ('2024-05-03')");
        QFAIL("a row without its key must be refused");
    } catch (const db::DbError& e) {
        QVERIFY(d.dialect().failureOf(e) != db::Failure::UniqueViolation);
        QVERIFY(!db::duplicateKeyOf(d, t, e).has_value());
    }
}

QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
