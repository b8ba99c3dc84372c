#include "TestDatabase.h"

#include "common/DatabaseErrors.h"
#include "database/BulkStatement.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/Schema.h"
#include "database/SqliteLocks.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace testsupport;

class TestDatabaseSession : public QObject {
    Q_OBJECT

private slots:
    void engineFromName_data();
    void engineFromName();
    void parameterNames_data();
    void parameterNames();
    void roundScale_data();
    void roundScale();

    void bindsEveryNamedValue();
    void refusesUnboundParameter();
    void bindsByPosition();
    void emptyTextIsStoredAsNull();
    void fieldNamesAreUpperCase();
    void transactionStartsOnlyOnce();
    void guardRollsBackUnlessCommitted();
    void serverClockIsText();

    void keptStatementsGiveFreshResults();
    void keptStatementsSurviveErrorsAndRollback();
    void schemaChangeDropsKeptStatements();
    void reopenedConnectionPreparesAgain();
    void bulkStatementBindsAndReads();
    void bulkStatementErrorsAndClosedConnection();
    void bulkRowsStoreWhatSingleBindsStore();

    void sqliteFileMustExist();
    void sqliteRefusesForeignFile();
    void sqliteFileProblemsAreNamed();
    void readingConnectionRefusesWrites();
    void secondConnectionKeepsTheFirstOnesLocks();
    void writesRefusedOnceTheLocksAreLost_data();
    void writesRefusedOnceTheLocksAreLost();
    void refusesUnknownSchemaVersion();
    void postgresWrongPasswordIsAnError();
    void postgresRoleWithoutPrivileges();
    void driverErrorsAreClassified_data();
    void driverErrorsAreClassified();
    void postgresErrorsCarryTheirState();
    void lockTimeoutReachesTheSession();
};

void TestDatabaseSession::engineFromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("sqlite");
    QTest::newRow("path") << "/var/lib/purchasing/resort" << true;
    QTest::newRow("relative path") << "data/resort" << true;
    QTest::newRow(".db suffix") << "resort.db" << true;
    QTest::newRow("service") << "resort" << false;
    QTest::newRow("database") << "purchasing_main" << false;
}

void TestDatabaseSession::engineFromName()
{
    QFETCH(QString, name);
    QFETCH(bool, sqlite);
    QCOMPARE(db::engineForDatabaseName(name) == db::Engine::SQLite, sqlite);
}

void TestDatabaseSession::parameterNames_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("plain") << "SELECT * FROM T WHERE A = :A AND B LIKE :b || '%'" << QStringList{"A", "B"};
    QTest::newRow("repeated") << "WHERE A = :X OR B = :X" << QStringList{"X", "X"};
    QTest::newRow("inside quotes") << "SELECT ':NOT', 'it''s :NO' FROM T WHERE C = :YES" << QStringList{"YES"};
    QTest::newRow("cast") << "SELECT :V::integer" << QStringList{"V"};
    QTest::newRow("comment") << "SELECT 1 -- :NOT\n FROM T WHERE D = :D" << QStringList{"D"};
    QTest::newRow("time literal") << "SELECT '12:30:00' FROM T" << QStringList{};
}

void TestDatabaseSession::parameterNames()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QCOMPARE(db::Query::parameterNames(sql), names);
}

void TestDatabaseSession::roundScale_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("expected");
    QTest::newRow("binary residue") << 0.1 + 0.2 << 1 << 0.3;
    QTest::newRow("half up") << 1.005 << 2 << 1.01;
    QTest::newRow("half away negative") << -2.5 << 0 << -3.0;
    QTest::newRow("four decimals") << 123.456789 << 4 << 123.4568;
    QTest::newRow("negative zero") << -0.0001 << 2 << 0.0;
    QTest::newRow("whole won") << 2249.5 << 0 << 2250.0;
}

void TestDatabaseSession::roundScale()
{
    QFETCH(double, value);
    QFETCH(int, scale);
    QFETCH(double, expected);
    const double r = db::roundScale(value, scale);
    QCOMPARE(r, expected);
    QVERIFY(!std::signbit(r) || r != 0.0);
}

void TestDatabaseSession::bindsEveryNamedValue()
{
    TestDatabase t(TestDatabase::Content::Empty);
    t.db().exec("CREATE TABLE T1 (A VARCHAR(40), B NUMERIC(10,2))");
    db::Query ins(t.db(), "INSERT INTO T1 (A, B) VALUES (:A, :B)");
    ins.bind("A", "x'; DROP TABLE T1; --").bind(":b", 12.5).exec();
    db::Query sel(t.db(), "SELECT A, B FROM T1 WHERE A = :A OR A LIKE :A || '%'");
    sel.bind("A", "x'; DROP TABLE T1; --").exec();
    QVERIFY(sel.next());
    QCOMPARE(sel.text("A"), QString("x'; DROP TABLE T1; --"));
    QCOMPARE(sel.number("B"), 12.5);
    QVERIFY(!sel.next());
}

void TestDatabaseSession::refusesUnboundParameter()
{
    TestDatabase t(TestDatabase::Content::Empty);
    t.db().exec("CREATE TABLE T1 (A VARCHAR(10))");
    db::Query q(t.db(), "SELECT A FROM T1 WHERE A = :A AND A = :OTHER");
    q.bind("A", "1");
    QVERIFY_THROWS_EXCEPTION(db::DbError, q.exec());
}

// Generated statements bind their values in order of appearance; a count
// that does not match is refused before anything runs, and a later binding
// by name replaces the positional one.
void TestDatabaseSession::bindsByPosition()
{
    TestDatabase t(TestDatabase::Content::Empty);
    t.db().exec("CREATE TABLE T1 (A VARCHAR(10), B NUMERIC(10,2))");
    db::Query ins(t.db(), "INSERT INTO T1 (A, B) VALUES (:A, :B), (:A, :C)");
    ins.bindPositions({"x", 1.5, "", 2.5}).exec();
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM T1 WHERE A IS NULL AND B = 2.5").toInt(), 1);
    ins.bindPositions({"y", 1});
    QVERIFY_THROWS_EXCEPTION(db::DbError, ins.exec());
    ins.bind("A", "z").bind("B", 3).bind("C", 4);
    ins.exec();
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM T1 WHERE A = 'z'").toInt(), 2);
}

void TestDatabaseSession::emptyTextIsStoredAsNull()
{
    TestDatabase t(TestDatabase::Content::Empty);
    t.db().exec("CREATE TABLE T1 (A VARCHAR(10), B VARCHAR(10))");
    db::Query(t.db(), "INSERT INTO T1 (A, B) VALUES (:A, :B)").bind("A", "").bind("B", "b").exec();
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM T1 WHERE A IS NULL").toInt(), 1);
    db::Query q(t.db(), "SELECT A, B FROM T1");
    q.exec();
    QVERIFY(q.next());
    QVERIFY(q.isNull("A"));
    QCOMPARE(q.text("A"), QString());
    QCOMPARE(q.number("A"), 0.0);
}

void TestDatabaseSession::fieldNamesAreUpperCase()
{
    TestDatabase t(TestDatabase::Content::Empty);
    t.db().exec("CREATE TABLE T1 (ITEM_CODE VARCHAR(8), ITEM_NAME VARCHAR(10))");
    db::Query q(t.db(), "SELECT ITEM_CODE, ITEM_NAME AS ITEM_NAME_NM FROM T1");
    q.exec();
    QCOMPARE(q.fieldNames(), (QStringList{"ITEM_CODE", "ITEM_NAME_NM"}));
}

void TestDatabaseSession::transactionStartsOnlyOnce()
{
    TestDatabase t(TestDatabase::Content::Empty);
    t.db().exec("CREATE TABLE T1 (A VARCHAR(10))");
    QVERIFY(t.db().startTransaction());
    QVERIFY(!t.db().startTransaction());
    QVERIFY(t.db().inTransaction());
    db::Query(t.db(), "INSERT INTO T1 (A) VALUES (:A)").bind("A", "1").exec();
    t.db().commit();
    QVERIFY(!t.db().inTransaction());
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM T1").toInt(), 1);
}

void TestDatabaseSession::guardRollsBackUnlessCommitted()
{
    TestDatabase t(TestDatabase::Content::Empty);
    t.db().exec("CREATE TABLE T1 (A VARCHAR(10) PRIMARY KEY)");
    try {
        db::TransactionGuard tx(t.db());
        db::Query(t.db(), "INSERT INTO T1 (A) VALUES (:A)").bind("A", "1").exec();
        db::Query(t.db(), "INSERT INTO T1 (A) VALUES (:A)").bind("A", "1").exec();
        tx.commit();
        QFAIL("the duplicate key must fail");
    } catch (const db::DbError& e) {
        QVERIFY(t.db().dialect().isUniqueViolation(e));
    }
    QVERIFY(!t.db().inTransaction());
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM T1").toInt(), 0);

    // An inner guard leaves the outer transaction alone.
    QVERIFY(t.db().startTransaction());
    db::Query(t.db(), "INSERT INTO T1 (A) VALUES (:A)").bind("A", "2").exec();
    {
        db::TransactionGuard inner(t.db());
        QVERIFY(!inner.started());
    }
    QVERIFY(t.db().inTransaction());
    t.db().commit();
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM T1").toInt(), 1);
}

void TestDatabaseSession::serverClockIsText()
{
    TestDatabase t(TestDatabase::Content::Empty);
    const QString now = t.db().serverNow();
    QVERIFY2(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$").match(now).hasMatch(), qPrintable(now));
    QCOMPARE(t.db().serverToday(), now.left(10));
    QCOMPARE(QDate::fromString(t.db().serverToday(), "yyyy-MM-dd"), QDate::currentDate());
}

namespace {

// A table T1 (K, A) with rows 1 "a", 2 "b", 3 "c".
void threeRows(db::Database& d)
{
    d.exec("CREATE TABLE T1 (K INTEGER NOT NULL PRIMARY KEY, A VARCHAR(10))");
    for (int k = 1; k <= 3; ++k)
        db::Query(d, "INSERT INTO T1 (K, A) VALUES (:K, :A)").bind("K", k).bind("A", QString(QChar('a' + k - 1))).exec();
}

QString textOf(db::Database& d, int k)
{
    return db::scalar(d, "SELECT A FROM T1 WHERE K = :K", {{"K", k}}).toString();
}

} // namespace

// Statements are prepared once per connection and handed from one Query to
// the next; each use must still see its own values and current data.
void TestDatabaseSession::keptStatementsGiveFreshResults()
{
    TestDatabase t(TestDatabase::Content::Empty);
    threeRows(t.db());
    const qint64 hitsBefore = t.db().statementCache()->hits();
    QCOMPARE(textOf(t.db(), 1), QString("a"));
    QCOMPARE(textOf(t.db(), 3), QString("c"));
    db::Query(t.db(), "UPDATE T1 SET A = :A WHERE K = :K").bind("A", "z").bind("K", 3).exec();
    QCOMPARE(textOf(t.db(), 3), QString("z"));
    QCOMPARE(textOf(t.db(), 4), QString());
    QVERIFY(t.db().statementCache()->hits() > hitsBefore);

    // One object run again with new values.
    db::Query again(t.db(), "SELECT A FROM T1 WHERE K >= :K ORDER BY K");
    again.bind("K", 2).exec();
    QVERIFY(again.next());
    QCOMPARE(again.text("A"), QString("b"));
    again.bind("K", 1).exec();
    QVERIFY(again.next());
    QCOMPARE(again.text("A"), QString("a"));

    // Two objects of the same text alive at once each hold a statement of
    // their own. Their cursors interleave on SQLite; PostgreSQL's driver
    // reads one result at a time on a connection, so there each result is
    // read before the other runs.
    {
        const auto all = [](db::Query& q) {
            QStringList out;
            while (q.next())
                out << q.text("A");
            return out;
        };
        db::Query first(t.db(), "SELECT A FROM T1 WHERE K >= :K ORDER BY K");
        db::Query second(t.db(), "SELECT A FROM T1 WHERE K >= :K ORDER BY K");
        first.bind("K", 1).exec();
        if (usingPostgres()) {
            QCOMPARE(all(first), (QStringList{"a", "b", "z"}));
            second.bind("K", 2).exec();
            QCOMPARE(all(second), (QStringList{"b", "z"}));
            first.bind("K", 3).exec();
            QCOMPARE(all(first), QStringList{"z"});
        } else {
            QVERIFY(first.next());
            second.bind("K", 2).exec();
            QStringList seen;
            while (second.next()) {
                seen << second.text("A");
                QVERIFY(first.next());
                seen << first.text("A");
            }
            QCOMPARE(seen, (QStringList{"b", "b", "z", "z"}));
            QVERIFY(!first.next());
        }
    }
    // A result left half read does not leak into the next use of its statement.
    {
        db::Query half(t.db(), "SELECT A FROM T1 WHERE K >= :K ORDER BY K");
        half.bind("K", 1).exec();
        QVERIFY(half.next());
    }
    db::Query left(t.db(), "SELECT A FROM T1 WHERE K >= :K ORDER BY K");
    left.bind("K", 3).exec();
    QVERIFY(left.next());
    QCOMPARE(left.text("A"), QString("z"));
    QVERIFY(!left.next());
}

void TestDatabaseSession::keptStatementsSurviveErrorsAndRollback()
{
    TestDatabase t(TestDatabase::Content::Empty);
    threeRows(t.db());
    // A failed execution is not kept in a broken state.
    const QString insert = "INSERT INTO T1 (K, A) VALUES (:K, :A)";
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::Query(t.db(), insert).bind("K", 1).bind("A", "dup").exec());
    db::Query(t.db(), insert).bind("K", 4).bind("A", "d").exec();
    QCOMPARE(textOf(t.db(), 4), QString("d"));

    // Statements first prepared inside transactions that are rolled back,
    // one of them after an error, still run afterwards.
    t.db().startTransaction();
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM T1 WHERE A <> :A", {{"A", "x"}}).toInt(), 4);
    db::Query(t.db(), "DELETE FROM T1 WHERE K = :K").bind("K", 4).exec();
    t.db().rollback();
    t.db().startTransaction();
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::Query(t.db(), insert).bind("K", 2).bind("A", "dup").exec());
    t.db().rollback();
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM T1 WHERE A <> :A", {{"A", "d"}}).toInt(), 3);
    db::Query(t.db(), "DELETE FROM T1 WHERE K = :K").bind("K", 4).exec();
    db::Query(t.db(), insert).bind("K", 5).bind("A", "e").exec();
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM T1").toInt(), 4);
}

void TestDatabaseSession::schemaChangeDropsKeptStatements()
{
    TestDatabase t(TestDatabase::Content::Empty);
    threeRows(t.db());
    const auto columns = [&] {
        db::Query q(t.db(), "SELECT * FROM T1 WHERE K = :K");
        q.bind("K", 1).exec();
        return q.fieldNames();
    };
    QCOMPARE(columns(), (QStringList{"K", "A"}));
    t.db().exec("ALTER TABLE T1 ADD COLUMN B VARCHAR(10)");
    QCOMPARE(columns(), (QStringList{"K", "A", "B"}));
}

void TestDatabaseSession::reopenedConnectionPreparesAgain()
{
    TestDatabase t(TestDatabase::Content::Empty);
    threeRows(t.db());
    // Statements kept on a connection go with it: the same connection
    // opened again prepares them afresh.
    auto other = t.openAnother("reopened");
    QCOMPARE(textOf(*other, 2), QString("b"));
    other->close();
    QVERIFY(!other->statementCache());
    other->open(t.name(), t.user(), t.password(), db::Database::SchemaCheck::Skip);
    QCOMPARE(textOf(*other, 1), QString("a"));
    QCOMPARE(textOf(*other, 2), QString("b"));
}

// Multi-row statements bound by position: every occurrence of a repeated
// name takes its own value, text (Korean too), numbers and NULLs make the
// round trip, and a kept statement run again sees only its new values.
void TestDatabaseSession::bulkStatementBindsAndReads()
{
    TestDatabase t(TestDatabase::Content::Empty);
    t.db().exec("CREATE TABLE T1 (K INTEGER NOT NULL PRIMARY KEY, A VARCHAR(40), B NUMERIC(18,5))");
    const QString insert = "INSERT INTO T1 (K, A, B) VALUES (:K, :A, :B), (:K, :A, :B)";
    db::BulkStatement(t.db(), insert).exec({1, QString::fromUtf8("쌀 20kg"), 1.25, 2, "", 1234567.12345});
    db::BulkStatement(t.db(), insert).exec({3, "x'; DROP TABLE T1; --", QVariant(), 4, "d", 7});
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::BulkStatement(t.db(), insert).exec({5, "e", 1}));

    const QString select = "SELECT K, A, B FROM T1 WHERE K >= :K ORDER BY K";
    {
        db::BulkStatement q(t.db(), select);
        q.exec({1});
        QVERIFY(q.next());
        QCOMPARE(q.number(0), 1.0);
        QCOMPARE(q.text(1), QString::fromUtf8("쌀 20kg"));
        QCOMPARE(q.number(2), 1.25);
        QVERIFY(q.next());
        QVERIFY(q.isNull(1));
        QCOMPARE(q.text(1), QString());
        QCOMPARE(q.number(2), 1234567.12345);
        QVERIFY(q.next());
        QCOMPARE(q.text(1), QString("x'; DROP TABLE T1; --"));
        QVERIFY(q.isNull(2));
        QCOMPARE(q.number(2), 0.0);
        // Run again before the end: only the new result.
        q.exec({4});
        QVERIFY(q.next());
        QCOMPARE(q.text(1), QString("d"));
        QVERIFY(!q.next());
        QVERIFY(!q.next());
    }
    {
        // Left half read, then taken up by another object of the same text.
        db::BulkStatement half(t.db(), select);
        half.exec({2});
        QVERIFY(half.next());
    }
    db::BulkStatement again(t.db(), select);
    again.exec({3});
    QVERIFY(again.next());
    QCOMPARE(again.number(0), 3.0);
    // Hundreds of other texts run meanwhile (kept statements are let go
    // past a limit); the one in use reads on. PostgreSQL's driver reads one
    // result at a time on a connection, so there it is read first.
    if (usingPostgres()) {
        QVERIFY(again.next());
        QCOMPARE(again.number(0), 4.0);
        QVERIFY(!again.next());
    }
    for (int n = 0; n < 300; ++n) {
        db::BulkStatement other(t.db(), QString("SELECT K + %1 FROM T1 WHERE K = :K").arg(n));
        other.exec({1});
        QVERIFY(other.next());
        QCOMPARE(other.number(0), 1.0 + n);
    }
    if (!usingPostgres()) {
        QVERIFY(again.next());
        QCOMPARE(again.number(0), 4.0);
        QVERIFY(!again.next());
    }
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM T1").toInt(), 4);
}

// A failing statement reports the engine's error (a duplicate key is
// recognized as one), leaves nothing behind and runs again afterwards; a
// statement that outlives its connection refuses to run instead of
// touching a closed handle.
void TestDatabaseSession::bulkStatementErrorsAndClosedConnection()
{
    TestDatabase t(TestDatabase::Content::Empty);
    threeRows(t.db());
    const QString insert = "INSERT INTO T1 (K, A) VALUES (:K, :A), (:K, :A)";
    t.db().startTransaction();
    db::BulkStatement ins(t.db(), insert);
    try {
        ins.exec({4, "d", 2, "dup"});
        QFAIL("duplicate key accepted");
    } catch (const db::DbError& e) {
        QVERIFY2(t.db().dialect().isUniqueViolation(e), qPrintable(e.code() + " " + e.driverText()));
    }
    t.db().rollback();
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM T1").toInt(), 3);
    ins.exec({4, "d", 5, "e"});
    QCOMPARE(textOf(t.db(), 5), QString("e"));

    auto other = t.openAnother("bulk");
    db::BulkStatement left(*other, "SELECT A FROM T1 WHERE K >= :K ORDER BY K");
    left.exec({1});
    QVERIFY(left.next());
    QCOMPARE(left.text(0), QString("a"));
    other->close();
    QVERIFY_THROWS_EXCEPTION(db::DbError, left.next());
    QVERIFY_THROWS_EXCEPTION(db::DbError, left.exec({2}));
}

// Rows sent as a rows table store exactly what one statement a row with
// its values bound one by one stores (numbers to the column's scale, text
// with quotes, braces and backslashes, empty text as NULL), and read back
// in their order beside a parameter of their own.
void TestDatabaseSession::bulkRowsStoreWhatSingleBindsStore()
{
    TestDatabase t(TestDatabase::Content::Empty);
    for (const char* table : {"T1", "T2"})
        t.db().exec(QString("CREATE TABLE %1 (K VARCHAR(4) NOT NULL PRIMARY KEY, A VARCHAR(40), B NUMERIC(18,5))")
                        .arg(table));
    const std::vector<QVariantList> rows{
        {"k1", QString::fromUtf8("쌀 20kg"), 0.1},
        {"k2", "a\"b\\c{d},e'f", 1234567.12345},
        {"k3", "", 0.1 + 0.2},
        {"k4", QVariant(), 1e-5},
        {"k5", "NULL", QVariant()},
        {"k6", " x ", 123456789012.5},
        {"k7", "z", 3},
    };
    for (const QVariantList& r : rows)
        db::Query(t.db(), "INSERT INTO T2 (K, A, B) VALUES (:K, :A, :B)")
            .bind("K", r[0]).bind("A", r[1]).bind("B", r[2]).exec();
    const QList<db::BulkType> types{db::BulkType::Text, db::BulkType::Text, db::BulkType::Number};
    // Two statements: the first three rows, then the rest.
    for (const auto& [first, count] : {std::pair<size_t, int>{0, 3}, {3, 4}})
        db::BulkStatement(t.db(), "INSERT INTO T1 (K, A, B) " + db::BulkStatement::rowsSource(t.db(), count, types))
            .exec(rows, first, count);
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM T1 JOIN T2 ON T1.K = T2.K "
                                "AND (T1.A = T2.A OR (T1.A IS NULL AND T2.A IS NULL)) "
                                "AND (T1.B = T2.B OR (T1.B IS NULL AND T2.B IS NULL))")
                 .toInt(),
             7);
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM T1 WHERE A IS NULL").toInt(), 2);

    // Keys looked up in the order given, a parameter of their own before them.
    const std::vector<QVariantList> keys{{"k7"}, {"nope"}, {"k2"}, {"k1"}};
    db::BulkStatement q(t.db(), "SELECT V.column1, T1.A FROM T1 JOIN "
                                    + db::BulkStatement::rowsTable(t.db(), 4, {db::BulkType::Text}, "V", true)
                                    + " ON T1.K = V.column1 WHERE T1.B > :MIN ORDER BY V.column2");
    q.exec(keys, 0, 4, {0.5});
    QStringList found;
    while (q.next())
        found << q.text(0);
    QCOMPARE(found, QStringList({"k7", "k2"}));
    // Rows narrower than the table, or too few other values, are refused.
    QVERIFY_THROWS_EXCEPTION(db::DbError, q.exec(std::vector<QVariantList>{{}}, 0, 1, {0.5}));
    QVERIFY_THROWS_EXCEPTION(db::DbError, q.exec(keys, 0, 4));
}

void TestDatabaseSession::sqliteFileMustExist()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.db");
    db::Database con("missing");
    try {
        con.open(path, "u", "u");
        QFAIL("opening a missing file must fail");
    } catch (const db::DbError& e) {
        QVERIFY(e.driverText().contains(path));
    }
    QVERIFY(!con.isOpen());
    QVERIFY(!QFile::exists(path));
}

void TestDatabaseSession::sqliteRefusesForeignFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.db");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("these are not the droids\n");
    }
    db::Database con("foreign");
    QVERIFY_THROWS_EXCEPTION(db::DbError, con.open(path, "u", "u"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("these are not the droids\n"));
    QVERIFY(!QFile::exists(path + "-wal"));
}

// What is wrong with a SQLite file is said, not taken for a file that is
// not a database: a folder, a file this user may not write (which is still
// read, read-only, and left without journal files beside it), and a folder
// this user may not write.
void TestDatabaseSession::sqliteFileProblemsAreNamed()
{
    if (usingPostgres())
        QSKIP("SQLite files only");
    auto refusal = [](const QString& path, bool reading) -> QString {
        db::Database con("problem");
        try {
            if (reading)
                con.openForReading(path, "u", "u");
            else
                con.open(path, "u", "u");
        } catch (const db::DbError& e) {
            return e.driverText();
        }
        return QString();
    };
    QTemporaryDir folder;
    QCOMPARE(refusal(folder.path(), false), "데이터베이스 파일이 아니라 폴더입니다: " + folder.path());
    QCOMPARE(refusal(folder.path(), true), "데이터베이스 파일이 아니라 폴더입니다: " + folder.path());

    if (::geteuid() == 0)
        QSKIP("running as root, whom file permissions do not stop: read-only files and folders are not shown");
    TestDatabase t;
    db::Query(t.db(), "INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME) VALUES ('T', '1', 'x')").exec();
    t.db().close();
    const QString path = t.name();
    const QString dir = t.tempPath();
    auto leftBeside = [&] {
        return QDir(dir).entryList({"test.db-*"}, QDir::Files | QDir::Hidden);
    };
    auto readsIt = [&] {
        db::Database con("reader");
        con.openForReading(path, "u", "u");
        return db::scalar(con, "SELECT COUNT(*) FROM ZX010MS WHERE HEAD = 'T'").toInt();
    };
    QCOMPARE(leftBeside(), QStringList());
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    QCOMPARE(refusal(path, false), "데이터베이스 파일이 읽기 전용입니다(쓰기 권한이 없습니다): " + path);
    QCOMPARE(readsIt(), 1);
    QCOMPARE(leftBeside(), QStringList());

    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString folderRefusal = refusal(path, false);
    QCOMPARE(readsIt(), 1);
    QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QCOMPARE(folderRefusal, "데이터베이스 파일이 있는 폴더에 쓰기 권한이 없습니다: " + dir);
    QCOMPARE(leftBeside(), QStringList());
}

// A connection opened for reading (SQLite: the read-only open flag) refuses
// to write, and the user is told that the database cannot be written.
void TestDatabaseSession::readingConnectionRefusesWrites()
{
    TestDatabase t;
    db::Database reader("reader");
    reader.openForReading(t.name(), t.user(), t.password());
    try {
        reader.exec("INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME) VALUES ('T', '1', 'x')");
        QFAIL("a reading connection must not write");
    } catch (const db::DbError& e) {
        QCOMPARE(reader.dialect().failureOf(e), db::Failure::ReadOnly);
        const QString text = DatabaseErrorText(e, reader.dialect());
        QVERIFY2(text.startsWith("데이터베이스에 쓸 수 없습니다(읽기 전용)."), qPrintable(text));
        QVERIFY2(text.endsWith("\r\r" + e.driverText()), qPrintable(text));
    }
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM ZX010MS WHERE HEAD = 'T'").toInt(), 0);
}

// Opening another connection in the process must not open the file by any
// other handle: closing that would drop the first connection's locks, and
// the next program to read the database would take the live journal away
// from under it.
void TestDatabaseSession::secondConnectionKeepsTheFirstOnesLocks()
{
    if (usingPostgres())
        QSKIP("SQLite only");
    TestDatabase t;
    t.db().exec("CREATE TABLE T_LOCKS (A INTEGER)");
    t.db().exec("INSERT INTO T_LOCKS VALUES (1)");
    db::Database second("second");
    second.open(t.name(), t.user(), t.password());
    QCOMPARE(readInAnotherProcess(t.name(), "SELECT COUNT(*) FROM T_LOCKS"), QString("1"));
    t.db().exec("INSERT INTO T_LOCKS VALUES (2)");
    QCOMPARE(readInAnotherProcess(t.name(), "SELECT COUNT(*) FROM T_LOCKS"), QString("2"));
}

void TestDatabaseSession::writesRefusedOnceTheLocksAreLost_data()
{
    QTest::addColumn<QString>("touched");
    QTest::newRow("-shm file") << "-shm";
    QTest::newRow("database file") << "";
}

// Closing any other handle of the database's files in the process takes
// SQLite's locks away. Another program that then opens and closes the
// database deletes the journal the connection writes into: the connection
// must refuse to write from then on, and the file stays as it was.
void TestDatabaseSession::writesRefusedOnceTheLocksAreLost()
{
    if (usingPostgres())
        QSKIP("SQLite only");
    QFETCH(QString, touched);
    TestDatabase t;
    const QString count = "SELECT COUNT(*) FROM T_LOCKS";
    auto insert = [&](int value) {
        db::TransactionGuard tx(t.db());
        db::Query(t.db(), "INSERT INTO T_LOCKS VALUES (:A)").bind("A", value).exec();
        tx.commit();
    };
    t.db().exec("CREATE TABLE T_LOCKS (A INTEGER)");
    insert(1);
    QCOMPARE(db::sqliteLocksOf(t.db().handle()), db::SqliteLocks::Held);
    QCOMPARE(lockHoldersInAnotherProcess(t.name()), heldByThisProcess());

    {
        QFile file(t.name() + touched);
        QVERIFY(file.open(QIODevice::ReadOnly));
    }
    QCOMPARE(db::sqliteLocksOf(t.db().handle()), db::SqliteLocks::Lost);
    QVERIFY(lockHoldersInAnotherProcess(t.name()) != heldByThisProcess());
    QCOMPARE(readInAnotherProcess(t.name(), count), QString("1"));

    try {
        insert(2);
        QFAIL("written without the locks");
    } catch (const db::DbError& e) {
        QCOMPARE(e.driverText(), db::sqliteLocksLostText());
        QCOMPARE(DatabaseErrorText(e, t.db().dialect()), db::sqliteLocksLostText());
    }
    QVERIFY(!t.db().inTransaction());
    QCOMPARE(readInAnotherProcess(t.name(), "PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(readInAnotherProcess(t.name(), count), QString("1"));

    // Opened anew, as the message asks, the client holds its locks and
    // writes again.
    t.db().open(t.name(), t.user(), t.password(), db::Database::SchemaCheck::Skip);
    QCOMPARE(lockHoldersInAnotherProcess(t.name()), heldByThisProcess());
    insert(3);
    QCOMPARE(readInAnotherProcess(t.name(), "SELECT GROUP_CONCAT(A) FROM T_LOCKS"), QString("1,3"));
    QCOMPARE(lockHoldersInAnotherProcess(t.name()), heldByThisProcess());
}

void TestDatabaseSession::refusesUnknownSchemaVersion()
{
    TestDatabase t(TestDatabase::Content::Empty);
    // An empty database and one of another application are refused.
    db::Database con("probe");
    QVERIFY_THROWS_EXCEPTION(db::DbError, con.open(t.name(), t.user(), t.password()));
    t.db().exec("CREATE TABLE OTHER_APP (A VARCHAR(1))");
    QVERIFY_THROWS_EXCEPTION(db::DbError, con.open(t.name(), t.user(), t.password()));

    // A version from a newer build is refused; the known one opens.
    t.db().exec("DROP TABLE OTHER_APP");
    db::schema::upgrade(t.db());
    con.open(t.name(), t.user(), t.password());
    QVERIFY(con.isOpen());
    con.close();
    db::Query(t.db(), "INSERT INTO SCHEMA_VERSION (VERSION, APPLIED_AT) VALUES (:V, '2099-01-01 00:00:00')")
        .bind("V", db::schema::currentVersion() + 1)
        .exec();
    try {
        con.open(t.name(), t.user(), t.password());
        QFAIL("a newer schema must be refused");
    } catch (const db::DbError& e) {
        QVERIFY2(e.driverText().contains(QString::number(db::schema::currentVersion() + 1)), qPrintable(e.driverText()));
    }
    QVERIFY(!con.isOpen());
}

void TestDatabaseSession::postgresWrongPasswordIsAnError()
{
    if (!usingPostgres())
        QSKIP("PostgreSQL only");
    TestDatabase t(TestDatabase::Content::Schema);
    t.db().exec("CREATE ROLE purch_wrongpw LOGIN PASSWORD 'right'");
    db::Database con("wrongpw");
    try {
        con.open(t.name(), "purch_wrongpw", "wrong");
        QFAIL("a wrong password must fail");
    } catch (const db::DbError& e) {
        // Said in plain words, then the server's, without the driver's own.
        QCOMPARE(con.dialect().failureOf(e), db::Failure::ConnectionFailed);
        const QString text = DatabaseErrorText(e, con.dialect());
        QVERIFY2(text.startsWith("데이터베이스에 연결할 수 없습니다.\r"), qPrintable(text));
        QVERIFY2(text.contains("purch_wrongpw") && !text.contains("QPSQL"), qPrintable(text));
    }
    t.db().exec("DROP ROLE purch_wrongpw");
}

// A login without rights on the purchasing database is told so, at the
// schema check and at any statement, not that the database is another's.
void TestDatabaseSession::postgresRoleWithoutPrivileges()
{
    if (!usingPostgres())
        QSKIP("PostgreSQL only");
    TestDatabase t;
    t.db().exec("DROP ROLE IF EXISTS purch_norights");
    t.db().exec("CREATE ROLE purch_norights LOGIN PASSWORD 'norights'");
    auto refusal = [&](const QString& schemaChange) {
        if (!schemaChange.isEmpty())
            t.db().exec(schemaChange);
        db::Database con("norights");
        try {
            con.open(t.name(), "purch_norights", "norights");
        } catch (const db::DbError& e) {
            return std::make_pair(con.dialect().failureOf(e), DatabaseErrorText(e, con.dialect()));
        }
        return std::make_pair(db::Failure::Other, QString("opened"));
    };
    const auto tables = refusal({});
    const auto schema = refusal("REVOKE ALL ON SCHEMA public FROM PUBLIC");
    t.db().exec("GRANT USAGE ON SCHEMA public TO PUBLIC");
    t.db().exec("DROP OWNED BY purch_norights");
    t.db().exec("DROP ROLE purch_norights");
    for (const auto& [failure, text] : {tables, schema}) {
        QCOMPARE(failure, db::Failure::NoPrivilege);
        QVERIFY2(text.startsWith("데이터베이스 사용자에게 이 작업에 필요한 권한이 없습니다."), qPrintable(text));
        QVERIFY2(!text.contains("구매 자재 데이터베이스가 아닙니다") && !text.contains("QPSQL") && !text.contains("(42501)"),
                 qPrintable(text));
    }
    QVERIFY2(schema.second.contains("USAGE"), qPrintable(schema.second));
}

void TestDatabaseSession::driverErrorsAreClassified_data()
{
    QTest::addColumn<bool>("sqlite");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message"); // the start of what the user reads
    const QString retry = "다른 사용자가 같은 자료를 처리하고 있어";
    QTest::newRow("pg lock timeout") << false << "55P03" << "canceling statement due to lock timeout"
                                     << int(db::Failure::LockTimeout) << retry;
    QTest::newRow("pg deadlock") << false << "40P01" << "deadlock detected" << int(db::Failure::Deadlock)
                                 << "다른 사용자의 작업과 서로 맞물려";
    QTest::newRow("pg serialization") << false << "40001" << "could not serialize access"
                                      << int(db::Failure::Serialization) << "다른 사용자가 같은 자료를 동시에";
    QTest::newRow("pg overflow") << false << "22003" << "Unable to free statement: numeric field overflow"
                                 << int(db::Failure::NumericOverflow) << "입력한 값이 너무 커서";
    const QString registered = "이미 등록된 자료 입니다. 확인 하시고 등록 하십시오.";
    QTest::newRow("pg unique") << false << "23505" << "duplicate key" << int(db::Failure::UniqueViolation)
                               << registered;
    QTest::newRow("sqlite busy") << true << "5" << "database is locked" << int(db::Failure::LockTimeout) << retry;
    QTest::newRow("sqlite busy snapshot") << true << "517" << "database is locked" << int(db::Failure::LockTimeout)
                                          << retry;
    QTest::newRow("sqlite locked") << true << "6" << "database table is locked" << int(db::Failure::LockTimeout)
                                   << retry;
    QTest::newRow("sqlite text only") << true << "" << "database is locked Unable to fetch row"
                                      << int(db::Failure::LockTimeout) << retry;
    QTest::newRow("sqlite unique") << true << "2067" << "UNIQUE constraint failed: T.A" << int(db::Failure::UniqueViolation)
                                   << registered;
    QTest::newRow("sqlite primary key") << true << "1555" << "UNIQUE constraint failed: T.A"
                                        << int(db::Failure::UniqueViolation) << registered;
    QTest::newRow("sqlite primary code only") << true << "19" << "UNIQUE constraint failed: T.A Unable to fetch row"
                                              << int(db::Failure::UniqueViolation) << registered;
    QTest::newRow("sqlite not null") << true << "1299" << "NOT NULL constraint failed: T.A" << int(db::Failure::Other)
                                     << "NOT NULL constraint failed";
    const QString tooLong = "입력한 내용이 너무 길어서 저장할 수 없습니다.";
    const QString noRights = "데이터베이스 사용자에게 이 작업에 필요한 권한이 없습니다.";
    const QString readOnly = "데이터베이스에 쓸 수 없습니다(읽기 전용).";
    const QString noConnection = "데이터베이스에 연결할 수 없습니다.";
    QTest::newRow("pg too long") << false << "22001" << "value too long for type character varying(20)"
                                 << int(db::Failure::ValueTooLong) << tooLong;
    QTest::newRow("pg privilege") << false << "42501" << "permission denied for table oz010ms"
                                  << int(db::Failure::NoPrivilege) << noRights;
    QTest::newRow("pg read-only") << false << "25006" << "cannot execute INSERT in a read-only transaction"
                                  << int(db::Failure::ReadOnly) << readOnly;
    QTest::newRow("pg no connection") << false << "08001" << "connection refused" << int(db::Failure::ConnectionFailed)
                                      << noConnection;
    QTest::newRow("pg connection lost") << false << "08006" << "server closed the connection"
                                        << int(db::Failure::ConnectionFailed) << noConnection;
    QTest::newRow("sqlite too big") << true << "18" << "string or blob too big" << int(db::Failure::ValueTooLong)
                                    << tooLong;
    QTest::newRow("sqlite read-only") << true << "8" << "attempt to write a readonly database"
                                      << int(db::Failure::ReadOnly) << readOnly;
    QTest::newRow("sqlite read-only moved") << true << "1032" << "attempt to write a readonly database"
                                            << int(db::Failure::ReadOnly) << readOnly;
    QTest::newRow("sqlite cannot open") << true << "14" << "unable to open database file"
                                        << int(db::Failure::ConnectionFailed) << noConnection;
    // A state of one engine means nothing on the other.
    QTest::newRow("pg state on sqlite") << true << "55P03" << "x" << int(db::Failure::Other) << "x";
    QTest::newRow("sqlite code on pg") << false << "5" << "y" << int(db::Failure::Other) << "y";
}

void TestDatabaseSession::driverErrorsAreClassified()
{
    QFETCH(bool, sqlite);
    QFETCH(QString, code);
    QFETCH(QString, text);
    QFETCH(int, failure);
    QFETCH(QString, message);
    const db::Dialect dialect(sqlite ? db::Engine::SQLite : db::Engine::PostgreSQL);
    const db::DbError e(text, code);
    QCOMPARE(int(dialect.failureOf(e)), failure);
    QCOMPARE(dialect.isBusy(e), failure == int(db::Failure::LockTimeout) || failure == int(db::Failure::Deadlock)
                                    || failure == int(db::Failure::Serialization));
    QCOMPARE(dialect.isUniqueViolation(e), failure == int(db::Failure::UniqueViolation));
    const QString shown = DatabaseErrorText(e, dialect);
    QVERIFY2(shown.startsWith(message), qPrintable(shown));
    if (failure != int(db::Failure::Other))
        QVERIFY(shown.contains("시도하십시오") || shown.contains("입력하십시오") || shown.contains("등록 하십시오")
                || shown.contains("요청하십시오") || shown.contains("확인하십시오"));
    // Where the plain words alone do not say it all, the database's follow.
    const QList<int> withDetail = {int(db::Failure::ValueTooLong), int(db::Failure::NoPrivilege),
                                   int(db::Failure::ReadOnly), int(db::Failure::ConnectionFailed)};
    if (withDetail.contains(failure))
        QVERIFY2(shown.endsWith("\r\r" + text), qPrintable(shown));
}

// The errors the server really raises carry the states classified above.
void TestDatabaseSession::postgresErrorsCarryTheirState()
{
    if (!usingPostgres())
        QSKIP("PostgreSQL only");
    TestDatabase t;
    db::Database& d = t.db();
    d.exec("CREATE TABLE T_FIG (ID INTEGER PRIMARY KEY, QTY NUMERIC(5,2))");
    d.exec("INSERT INTO T_FIG VALUES (1, 1)");
    auto failureOf = [&](db::Database& con, const QString& sql, const QVariantHash& params = {}) {
        try {
            db::Query(con, sql).bindAll(params).exec();
        } catch (const db::DbError& e) {
            return con.dialect().failureOf(e);
        }
        return db::Failure::Other;
    };
    // A value too large for NUMERIC(5,2), in and out of a transaction.
    QCOMPARE(failureOf(d, "UPDATE T_FIG SET QTY = :Q WHERE ID = 1", {{"Q", 123456.0}}), db::Failure::NumericOverflow);
    // A text too long for its column, in the server's words only: the
    // driver's "(22001) QPSQL: Unable to create query" is left off.
    d.exec("CREATE TABLE T_NOTE (ID INTEGER PRIMARY KEY, NOTE VARCHAR(20))");
    try {
        db::Query(d, "INSERT INTO T_NOTE VALUES (1, :N)").bind("N", QString(10000, 'x')).exec();
        QFAIL("a text too long must fail");
    } catch (const db::DbError& e) {
        QCOMPARE(d.dialect().failureOf(e), db::Failure::ValueTooLong);
        QCOMPARE(e.driverText(), QString("value too long for type character varying(20)"));
    }
    {
        db::TransactionGuard tx(d);
        QCOMPARE(failureOf(d, "INSERT INTO T_FIG VALUES (2, :Q)", {{"Q", 1e30}}), db::Failure::NumericOverflow);
    }

    auto other = t.openAnother("other");
    // A row another connection locks, with a lock timeout on this one.
    d.setLockTimeout(200);
    {
        db::TransactionGuard hold(*other);
        other->exec("SELECT QTY FROM T_FIG WHERE ID = 1 FOR UPDATE");
        db::TransactionGuard tx(d);
        QCOMPARE(failureOf(d, "UPDATE T_FIG SET QTY = 2 WHERE ID = 1"), db::Failure::LockTimeout);
    }
    // A row changed by another after this snapshot was taken.
    {
        db::TransactionGuard tx(d);
        d.exec("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
        QCOMPARE(db::scalar(d, "SELECT QTY FROM T_FIG WHERE ID = 1").toDouble(), 1.0);
        other->exec("UPDATE T_FIG SET QTY = 3 WHERE ID = 1");
        QCOMPARE(failureOf(d, "UPDATE T_FIG SET QTY = 4 WHERE ID = 1"), db::Failure::Serialization);
    }
    QCOMPARE(db::scalar(d, "SELECT QTY FROM T_FIG WHERE ID = 1").toDouble(), 3.0);
}

// The lock timeout is set on the server session at open and when changed.
void TestDatabaseSession::lockTimeoutReachesTheSession()
{
    TestDatabase t;
    auto shown = [&](db::Database& con) {
        return usingPostgres() ? db::scalar(con, "SELECT current_setting('lock_timeout')").toString()
                               : db::scalar(con, "PRAGMA busy_timeout").toString() + "ms";
    };
    auto con = t.openAnother("timeout");
    QCOMPARE(con->lockTimeout(), db::Database::kDefaultLockTimeoutMs);
    QCOMPARE(shown(*con), usingPostgres() ? QString("10s") : QString("10000ms"));
    con->setLockTimeout(1500);
    QCOMPARE(shown(*con), QString("1500ms"));
    con->close();
    con->open(t.name(), t.user(), t.password());
    QCOMPARE(shown(*con), QString("1500ms"));
}

QTEST_GUILESS_MAIN(TestDatabaseSession)
#include "tst_database.moc"
