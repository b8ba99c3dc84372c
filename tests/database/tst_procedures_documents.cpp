// Documents the postings refuse: values that are not finite numbers, do not
// fit their column or carry a sign their kind never stores, codes missing
// from the master data, dates outside the posting window. Each posting
// procedure refuses with a text naming the document, the line and the
// value, and writes nothing; the document check lists the same row.

#include "tst_procedures_fixture.h"

#include "database/DbError.h"
#include "database/procedures/DocumentCheck.h"

#include <QDate>
#include <functional>
#include <limits>

using namespace testsupport;
using namespace fixture;

namespace {

const QString A = "A0000001";
const QString B = "B0000002";

// Every row of every table, for before/after comparisons.
QStringList dump(db::Database& d)
{
    const QString tables = usingPostgres()
        ? "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() ORDER BY 1"
        : "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY 1";
    db::Query q(d, tables);
    q.exec();
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    QStringList rows;
    for (const QString& table : names)
        for (const QString& row : snapshot(d, table))
            rows << table + ": " + row;
    return rows;
}

struct Document {
    std::function<void(db::Database&)> write;
    std::function<QString(db::Database&)> post;
};

// One good document of each kind posting procedure, dated March 2024.
const QHash<QString, Document>& documents()
{
    static const QHash<QString, Document> all = {
        {"PR_O_DATE_STOCK_PUT_UPDATE",
         {[](db::Database& d) { receipt(d, "IN1", "310", "2024-03-05", {{A, 3, 30}, {B, 2, 20}}); },
          [](db::Database& d) { return put(d, "IN1"); }}},
        {"PR_O_DATE_STOCK_DELI_UPDATE",
         {[](db::Database& d) { issue(d, "DE1", "310", "2024-03-10", "1", {{A, 1}, {B, 2}}, "2", "2024-03-11"); },
          [](db::Database& d) { return deli(d, "DE1"); }}},
        {"PR_O_STOCK_DELI_UPDATE",
         {[](db::Database& d) { issue(d, "DE1", "310", "2024-03-10", "3", {{A, -1}, {B, -2}}, QString()); },
          [](db::Database& d) { return call(d, "PR_O_STOCK_DELI_UPDATE", {{"I_DELI_NO", "DE1"}, {"I_FLAG", "INS"}}); }}},
        {"PR_O_DATE_STOCK_MOVE_UPDATE",
         {[](db::Database& d) { transfer(d, "MO1", "310", "320", "2024-03-10", "1", {{A, 1}, {B, 1}}); },
          [](db::Database& d) { return move(d, "MO1"); }}},
        {"PR_O_DATE_STOCK_RETU_UPDATE",
         {[](db::Database& d) { vendorReturn(d, "2024-03-12", "V001", 1, "310", {{A, 1}, {B, 1}}); },
          [](db::Database& d) {
              return call(d, "PR_O_DATE_STOCK_RETU_UPDATE",
                          {{"I_RETU_DATE", "2024-03-12"}, {"I_C_CODE", "V001"}, {"I_RETU_NUM", "1"}, {"I_FLAG", "INS"}});
          }}},
        {"PR_O_DATE_STOCK_SIL_UPDATE",
         {[](db::Database& d) {
              opening(d, "2024-03-01", "310", A, 10, 100);
              counted(d, "2024-03-01", "310", B, 7, 10);
          },
          [](db::Database& d) { return sil(d, "2024-03-01", "310"); }}},
        {"PR_O_DATE_STOCK_SIL_BATCH",
         {[](db::Database& d) {
              opening(d, "2024-03-01", "310", A, 10, 100);
              opening(d, "2024-03-01", "320", B, 5, 10);
          },
          [](db::Database& d) {
              return call(d, "PR_O_DATE_STOCK_SIL_BATCH", {{"I_SILS_DATE", "2024-03-01"}, {"I_FLAG", "INS"}});
          }}},
    };
    return all;
}

QString monthLabel(const QDate& d)
{
    return d.toString("yyyy-MM");
}

} // namespace

class TestProcedureDocuments : public QObject {
    Q_OBJECT

private slots:
    void badValuesAreRefused_data();
    void badValuesAreRefused();
    void storedNegativesStillPost();
};

void TestProcedureDocuments::badValuesAreRefused_data()
{
    QTest::addColumn<QString>("proc");
    QTest::addColumn<QString>("change"); // applied to the good document; :V is `value`
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("answer");

    const double inf = std::numeric_limits<double>::infinity();
    const QString put = "PR_O_DATE_STOCK_PUT_UPDATE";
    const QString putQty = "UPDATE OC010DT SET PUT_QTY = :V WHERE INSP_SEQ = 2";
    const QString in1 = "[입고번호 : IN1] ";
    QTest::newRow("receipt: text") << put << putQty << QVariant("abc")
                                   << in1 + "순번 2 입고수량 값이 올바른 숫자가 아닙니다: 'abc'";
    QTest::newRow("receipt: 1e30") << put << putQty << QVariant(1e30)
                                   << in1 + "순번 2 입고수량 값이 너무 큽니다(정수부 13자리까지): '1e+30'";
    QTest::newRow("receipt: 1e400") << put << putQty << QVariant(inf)
                                    << in1 + "순번 2 입고수량 값이 올바른 숫자가 아닙니다: 'Infinity'";
    QTest::newRow("receipt: 'inf'") << put << putQty << QVariant("inf")
                                    << in1 + "순번 2 입고수량 값이 올바른 숫자가 아닙니다: 'inf'";
    QTest::newRow("receipt: 'NaN'") << put << putQty << QVariant("NaN")
                                    << in1 + "순번 2 입고수량 값이 올바른 숫자가 아닙니다: 'NaN'";
    QTest::newRow("receipt: negative") << put << putQty << QVariant(-1)
                                       << in1 + "순번 2 입고수량 값은 음수일 수 없습니다: '-1'";
    QTest::newRow("receipt: amount") << put << "UPDATE OC010DT SET AMT = :V WHERE INSP_NO = 'IN1' AND INSP_SEQ = 1" << QVariant("12,000")
                                     << in1 + "순번 1 입고금액 값이 올바른 숫자가 아닙니다: '12,000'";
    QTest::newRow("receipt: unknown item") << put << "DELETE FROM OX010MS WHERE ITEM_CODE = '" + B + "'" << QVariant()
                                           << in1 + "순번 2 품목코드가 품목 마스터에 없습니다: '" + B + "'";
    QTest::newRow("receipt: unknown warehouse") << put << "UPDATE OC010MS SET STRG_CODE = :V WHERE INSP_NO = 'IN1'" << QVariant("999")
                                                << in1 + "창고코드가 창고 마스터에 없습니다: '999'";
    // The ledger starts in March 2024 (receipt IN0); the window reaches 120
    // months before it and 12 months past the server's month.
    QTest::newRow("receipt: year 1") << put << "UPDATE OC010MS SET PUT_DATE = :V WHERE INSP_NO = 'IN1'" << QVariant("0001-01-01")
                                     << in1 + "0001-01-01 : 2014-03 이전의 월에는 재고를 반영할 수 없습니다.";
    QTest::newRow("receipt: far future")
        << put << "UPDATE OC010MS SET PUT_DATE = :V WHERE INSP_NO = 'IN1'" << QVariant("2999-01-05")
        << in1 + "2999-01-05 : " + monthLabel(QDate::currentDate().addMonths(12)) + " 이후의 월에는 재고를 반영할 수 없습니다.";

    const QString deliQty = "UPDATE OD010DT SET QTY = :V WHERE DELI_SEQ = 2";
    const QString de1 = "[출고번호 : DE1] ";
    QTest::newRow("issue: NaN") << "PR_O_DATE_STOCK_DELI_UPDATE" << deliQty << QVariant("NaN")
                                << de1 + "순번 2 출고수량 값이 올바른 숫자가 아닙니다: 'NaN'";
    QTest::newRow("issue: negative") << "PR_O_DATE_STOCK_DELI_UPDATE" << deliQty << QVariant(-2.5)
                                     << de1 + "순번 2 출고수량 값은 음수일 수 없습니다: '-2.5'";
    QTest::newRow("issue: confirmed in year 1")
        << "PR_O_DATE_STOCK_DELI_UPDATE" << "UPDATE OD010MS SET APPR_DATE = :V" << QVariant("0001-01-01")
        << de1 + "0001-01-01 : 2014-03 이전의 월에는 재고를 반영할 수 없습니다.";
    QTest::newRow("return-in: text") << "PR_O_STOCK_DELI_UPDATE" << deliQty << QVariant("-2x")
                                     << de1 + "순번 2 반입수량 값이 올바른 숫자가 아닙니다: '-2x'";
    QTest::newRow("return-in: -1e30") << "PR_O_STOCK_DELI_UPDATE" << deliQty << QVariant(-1e30)
                                      << de1 + "순번 2 반입수량 값이 너무 큽니다(정수부 13자리까지): '-1e+30'";

    const QString mo1 = "[이동번호 : MO1] ";
    QTest::newRow("transfer: NaN") << "PR_O_DATE_STOCK_MOVE_UPDATE" << "UPDATE OD020DT SET QTY = :V WHERE MOVE_SEQ = 1"
                                   << QVariant("NaN") << mo1 + "순번 1 이동수량 값이 올바른 숫자가 아닙니다: 'NaN'";
    QTest::newRow("transfer: unknown receiving warehouse")
        << "PR_O_DATE_STOCK_MOVE_UPDATE" << "DELETE FROM OX060MS WHERE STRG_CODE = '320'" << QVariant()
        << mo1 + "창고코드가 창고 마스터에 없습니다: '320'";

    QTest::newRow("vendor return: negative")
        << "PR_O_DATE_STOCK_RETU_UPDATE" << "UPDATE OD030DT SET QTY = :V WHERE RETU_SEQ = 2" << QVariant(-1)
        << "[반품 : 2024-03-12 V001 1] 순번 2 반품수량 값은 음수일 수 없습니다: '-1'";
    QTest::newRow("vendor return: unknown item")
        << "PR_O_DATE_STOCK_RETU_UPDATE" << "DELETE FROM OX010MS WHERE ITEM_CODE = '" + A + "'" << QVariant()
        << "[반품 : 2024-03-12 V001 1] 순번 1 품목코드가 품목 마스터에 없습니다: '" + A + "'";

    QTest::newRow("stock-taking: adjustment text")
        << "PR_O_DATE_STOCK_SIL_UPDATE" << "UPDATE OZ020MS SET SILS_COST = :V WHERE SILS_GUBUN = '2'" << QVariant("abc")
        << "[재고실사 : 2024-03-01 310] 품목 " + B + " 조정수량 값이 올바른 숫자가 아닙니다: 'abc'";
    QTest::newRow("stock-taking: negative opening")
        << "PR_O_DATE_STOCK_SIL_UPDATE" << "UPDATE OZ020MS SET SILS_QTY = :V WHERE SILS_GUBUN = '1'" << QVariant(-5)
        << "[기초재고 : 2024-03-01 310] 품목 " + A + " 기초수량 값은 음수일 수 없습니다: '-5'";
    QTest::newRow("opening stock: amount 1e30")
        << "PR_O_DATE_STOCK_SIL_BATCH" << "UPDATE OZ020MS SET SILS_AMT = :V WHERE STRG_CODE = '320'" << QVariant(1e30)
        << "[기초재고 : 2024-03-01 320] 품목 " + B + " 기초금액 값이 너무 큽니다(정수부 14자리까지): '1e+30'";
}

void TestProcedureDocuments::badValuesAreRefused()
{
    QFETCH(QString, proc);
    QFETCH(QString, change);
    QFETCH(QVariant, value);
    QFETCH(QString, answer);
    TestDatabase t;
    db::Database& d = t.db();
    // Stock already posted: the ledger starts in March 2024.
    receipt(d, "IN0", "310", "2024-03-01", {{"C0000003", 50, 500}});
    QCOMPARE(put(d, "IN0"), QString("Y"));

    const Document& doc = documents()[proc];
    doc.write(d);
    try {
        db::Query q(d, change);
        if (change.contains(":V"))
            q.bind("V", value);
        q.exec();
    } catch (const db::DbError& e) {
        QSKIP(qPrintable("the column cannot hold the value on " + engineName() + ": " + e.driverText()));
    }

    const QStringList before = dump(d);
    QCOMPARE(doc.post(d), answer);
    QCOMPARE(dump(d), before);
    // Inside the caller's transaction too, nothing is left for it to commit.
    QVERIFY(d.startTransaction());
    QCOMPARE(doc.post(d), answer);
    d.commit();
    QCOMPARE(dump(d), before);

    QCOMPARE(db::procedures::checkDocuments(d), QStringList{answer});
}

// What the kinds do store stays postable: returns of issued goods and
// stock-taking adjustments are negative, a missing value reads as 0.
void TestProcedureDocuments::storedNegativesStillPost()
{
    TestDatabase t;
    db::Database& d = t.db();
    for (const char* proc : {"PR_O_STOCK_DELI_UPDATE", "PR_O_DATE_STOCK_SIL_UPDATE"}) {
        documents()[proc].write(d);
        QCOMPARE(documents()[proc].post(d), QString("Y"));
    }
    receipt(d, "IN1", "310", "2024-03-05", {{A, 3, 30}});
    exec(d, "UPDATE OC010DT SET AMT = NULL WHERE INSP_NO = 'IN1'");
    QCOMPARE(put(d, "IN1"), QString("Y"));
    QCOMPARE(ledger(d, "202403", "310", B), "CURR_DELI_QTY=1 STOC_ACTU_QTY=3 STOC_QTY=-1");
    QCOMPARE(db::procedures::checkDocuments(d), QStringList());
    QCOMPARE(differences(d), QStringList());
}

QTEST_GUILESS_MAIN(TestProcedureDocuments)
#include "tst_procedures_documents.moc"
