// The three-vendor quotation of a request: line prices, terms and vendors,
// and what the procedure refuses to store.

#include "tst_procedures_fixture.h"

#include "database/DbError.h"

using namespace testsupport;
using namespace fixture;

namespace {

// The request number every helper here uses: request() inserts it, lineCall() and termsCall() send
// it, and lines() and terms() read only rows under it, so a row stored under another number never
// shows in the comparisons.
const QString kNo = "PU202403000001";

// A request of three lines, items I1..I3.
void request(db::Database& d)
{
    // The header row comes first, then three detail rows with the same date, store code and
    // request number, which the procedure calls name through APURC_NO.
    exec(d, "INSERT INTO OA010MS (PURC_DATE, STRG_CODE, PURC_NUM, PURC_NO, APPR_GUBUN) "
            "VALUES ('2024-03-05', '310', 1, :NO, '3')",
         {{"NO", kNo}});
    // Sequence 1 holds item I1, 2 holds I2 and 3 holds I3, so lineCall(seq, ...) always sends the
    // item that matches its line; one refusal row breaks that pairing on purpose.
    for (int seq = 1; seq <= 3; ++seq)
        exec(d, "INSERT INTO OA010DT (PURC_DATE, STRG_CODE, PURC_NUM, PURC_SEQ, PURC_NO, ITEM_CODE, QTY, ORDER_SET_YN) "
                "VALUES ('2024-03-05', '310', 1, :SEQ, :NO, :ITEM, 1, 'N')",
             {{"SEQ", seq}, {"NO", kNo}, {"ITEM", QString("I%1").arg(seq)}});
}

// Inputs that set one line's prices. The three costs go as text so the test can send separators,
// fractions, empty strings and non-numbers. Status defaults to "1", and "3" takes that line's
// prices back.
QVariantHash lineCall(int seq, const QString& a, const QString& b, const QString& c, const QString& status = "1")
{
    return {{"APURC_NO", kNo}, {"APURC_SEQ", QString::number(seq)}, {"AITEM_CODE", QString("I%1").arg(seq)},
            {"AA_COST_AMT", a}, {"AB_COST_AMT", b}, {"AC_COST_AMT", c}, {"AU_EMP_NO", "P1001"},
            {"AU_IP", "10.0.0.1"}, {"AEDITSTATUS", status}};
}

// Inputs for the request's terms and vendors, with no line sequence, item or prices. Vendor C's
// name is sent empty and is expected back as NULL ("-").
QVariantHash termsCall()
{
    return {{"APURC_NO", kNo}, {"ADELI_DATE", "계약 후 7일"}, {"ADELI_CONDITION", "현장 인도"},
            {"APAY_CONDITION", "월말 현금"}, {"AACOMPANY_NAME", "가나상사"}, {"AACOMPANY_CODE", "V001"},
            {"ABCOMPANY_NAME", "다라상회"}, {"ACCOMPANY_NAME", ""}, {"AU_EMP_NO", "P1002"}, {"AEDITSTATUS", "1"}};
}

// Turns each line of the request into "seq/A/B/C/A name/A code/B name/C name/employee", in
// sequence order, with "-" for NULL so that an empty price is told apart from a stored zero.
QStringList lines(db::Database& d)
{
    QStringList out;
    db::Query q(d, "SELECT PURC_SEQ, A_COST_AMT, B_COST_AMT, C_COST_AMT, A_ESTI_NAME, A_ESTI_CODE, B_ESTI_NAME, "
                   "C_ESTI_NAME, U_EMP_NO FROM OA010DT WHERE PURC_NO = :NO ORDER BY PURC_SEQ");
    q.bind("NO", kNo).exec();
    // QString::number prints a stored 1200 as "1200" and 1150.5 as "1150.5", so the expected
    // strings carry no separators and no trailing zeros.
    const auto num = [&](const char* f) { return q.isNull(f) ? QString("-") : QString::number(q.number(f)); };
    const auto txt = [&](const char* f) { return q.isNull(f) ? QString("-") : q.text(f); };
    while (q.next())
        out << QStringList{txt("PURC_SEQ"), num("A_COST_AMT"), num("B_COST_AMT"), num("C_COST_AMT"), txt("A_ESTI_NAME"),
                           txt("A_ESTI_CODE"), txt("B_ESTI_NAME"), txt("C_ESTI_NAME"), txt("U_EMP_NO")}
                   .join('/');
    return out;
}

// Joins the header's delivery date, delivery condition and payment condition with "/"; the tests
// expect "//" as long as no terms call has been stored.
QString terms(db::Database& d)
{
    db::Query q(d, "SELECT DELI_DATE, DELI_CONDITION, PAY_CONDITION FROM OA010MS WHERE PURC_NO = :NO");
    q.bind("NO", kNo).exec();
    q.next();
    return q.text("DELI_DATE") + "/" + q.text("DELI_CONDITION") + "/" + q.text("PAY_CONDITION");
}

} // namespace

class TestProcedureQuotations : public QObject {
    Q_OBJECT

private slots:
    void linesAndTermsAreStored();
    void refusals_data();
    void refusals();
};

// Line calls write their own line's prices (thousands separators read,
// empty as NULL, "3" takes them back); the terms call gives the request its
// conditions and every line the vendors, without touching the prices.
void TestProcedureQuotations::linesAndTermsAreStored()
{
    TestDatabase t;
    db::Database& d = t.db();
    request(d);
    // The procedure declares 23 inputs, while lineCall() fills 9 and termsCall() fills 10, so each
    // kind of call leaves the other kind's inputs out.
    QVERIFY(db::procedures::inputNames("PR_OAI015_01").size() == 23);
    // "1,200" is read as 1200, "1150.5" keeps its fraction, and the empty C price is stored as
    // NULL; a line call returns no outputs.
    QCOMPARE(db::procedures::call(d, "PR_OAI015_01", lineCall(1, "1,200", "1150.5", "")), db::procedures::Outputs());
    db::procedures::call(d, "PR_OAI015_01", lineCall(2, "300", "310", "320"));
    db::procedures::call(d, "PR_OAI015_01", lineCall(3, "5", "6", "7"));
    db::procedures::call(d, "PR_OAI015_01", lineCall(3, "5", "6", "7", "3"));
    QCOMPARE(lines(d), (QStringList{"1/1200/1150.5/-/-/-/-/-/P1001", "2/300/310/320/-/-/-/-/P1001",
                                    "3/-/-/-/-/-/-/-/P1001"}));
    QCOMPARE(terms(d), QString("//"));

    // Every line gets vendor A's name and code and vendor B's name, and the employee changes to
    // P1002 on all three lines, while each line keeps its prices, including NULL ones.
    db::procedures::call(d, "PR_OAI015_01", termsCall());
    QCOMPARE(lines(d), (QStringList{"1/1200/1150.5/-/가나상사/V001/다라상회/-/P1002",
                                    "2/300/310/320/가나상사/V001/다라상회/-/P1002", "3/-/-/-/가나상사/V001/다라상회/-/P1002"}));
    QCOMPARE(terms(d), QString("계약 후 7일/현장 인도/월말 현금"));
}

void TestProcedureQuotations::refusals_data()
{
    QTest::addColumn<QVariantHash>("inputs");
    QVariantHash in;
    // A call with no request number at all, only a sequence and a status.
    QTest::newRow("no request number") << QVariantHash{{"APURC_SEQ", "1"}, {"AEDITSTATUS", "1"}};
    in = lineCall(1, "1", "2", "3");
    in["APURC_NO"] = "PU999";
    QTest::newRow("unknown request") << in;
    QTest::newRow("unknown line") << lineCall(9, "1", "2", "3");
    in = lineCall(1, "1", "2", "3");
    in["AITEM_CODE"] = "I2";
    QTest::newRow("line renumbered since read") << in;
    QTest::newRow("price not a number") << lineCall(1, "1", "12a", "3");
    QTest::newRow("unknown status") << lineCall(1, "1", "2", "3", "9");
    in = termsCall();
    in["AEDITSTATUS"] = "3";
    // Status "3" is accepted on a line call but must be refused when it comes with the terms.
    QTest::newRow("terms taken back") << in;
    in = termsCall();
    // A delivery date of 51 characters, which must be refused as too long.
    in["ADELI_DATE"] = QString(51, 'x');
    QTest::newRow("terms too long") << in;
}

// A refused call throws and leaves the request as it was.
void TestProcedureQuotations::refusals()
{
    QFETCH(QVariantHash, inputs);
    TestDatabase t;
    db::Database& d = t.db();
    request(d);
    db::procedures::call(d, "PR_OAI015_01", lineCall(1, "10", "20", "30"));
    const QStringList before = lines(d);
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::procedures::call(d, "PR_OAI015_01", inputs));
    QCOMPARE(lines(d), before);
    // No refused call, terms calls included, may set the header's terms.
    QCOMPARE(terms(d), QString("//"));
}

QTEST_GUILESS_MAIN(TestProcedureQuotations)
#include "tst_procedures_quotations.moc"
