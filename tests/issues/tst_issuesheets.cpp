/*
 * Builds issue, transfer and return sheets straight from rows inserted into the document tables,
 * then checks the printed fields and, where pdftotext is available, the PDF's text. Each test
 * seeds its own header and detail rows on two fresh items, along with unit costs for chosen days.
 * It then calls the report module's prepare() with a document key and a fixed print time, and
 * reads named primitives off the first page. The PDF part goes through SaveReportPdf and pdfText.
 * That text is compared only after blanks are stripped, so line breaks and spacing in the layout
 * cannot make a check fail.
 */
#include "IssueFixture.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "database/Database.h"
#include "database/Query.h"
#include "issues/ODP010.h"
#include "issues/ODP020.h"
#include "issues/ODP040.h"
#include "toolkit/ReportPaginator.h"
#include "toolkit/ReportRender.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;
using namespace issuefixture;

namespace {

// A fixed print time keeps the stamped time on every sheet the same from run to run.
const QDateTime kPrintTime(QDate(2026, 5, 20), QTime(9, 30));

// Removes spaces, newlines and form feeds, so expected strings are written without any blanks. The
// label "[ 합    계 ]", for example, can only be found as its fragments "[합" and "계]".
QString squeeze(QString s)
{
    return s.remove(' ').remove('\n').remove('\f');
}

// Gathers the text of every primitive with this name on the page, in the order FindAll returns
// them; the tests compare that order against the detail lines' sequence. A name that is absent
// gives an empty list.
QStringList printed(const TReportPage& page, const QString& name)
{
    QStringList out;
    for (const TReportPrimitive* p : page.FindAll(name))
        out << p->text;
    return out;
}

} // namespace

class TestIssueSheets : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void issueSheetPricesAtTheConfirmationDay();
    void transferSheetTitles_data();
    void transferSheetTitles();
    void returnStatementSumsItsColumns();

private:
    // The PDF's text squeezed of blanks; empty (skipped) without pdftotext.
    QString pdf(const TPreparedReport& report);

    // Each test gets a fresh client and two fresh items, so no costs, lines or stock from another
    // test can reach its sums.
    std::unique_ptr<DemoClient> m_client;
    QStringList m_items;
    QString m_strgName;
};

void TestIssueSheets::init()
{
    m_client = std::make_unique<DemoClient>();
    m_items = freshItems(2);
    // This is the name of warehouse '110', read from the master so the expected "[code] name"
    // labels do not hard-code it.
    m_strgName = scalar("SELECT STRG_NAME FROM OX060MS WHERE STRG_CODE = '110'").toString();
}

void TestIssueSheets::cleanup()
{
    m_client.reset();
}

// The temporary directory and the PDF in it are removed when this returns, which is why the text
// is extracted before returning.
QString TestIssueSheets::pdf(const TPreparedReport& report)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("sheet.pdf");
    if (!SaveReportPdf(report, file))
        return QString();
    const QString text = pdfText(file);
    return text.isNull() ? QString() : squeeze(text);
}

// The lines take the unit cost of the confirmation date, not of the issue
// date; an item without a cost that day prints 0; the total is the sum of
// the printed amounts.
void TestIssueSheets::issueSheetPricesAtTheConfirmationDay()
{
    // The header is confirmed (APPR_GUBUN '2') on an APPR_DATE two days after its DELI_DATE, so
    // the sheet's costs reveal which of the two days it priced at.
    db::dbsDB().exec("INSERT INTO OD010MS (DELI_DATE, STRG_CODE, DELI_NUM, DELI_NO, DELI_GUBUN, APPR_GUBUN, APPR_DATE) "
                     "VALUES ('2026-05-04', '110', 1, 'DEX1', '1', '2', '2026-05-06')");
    db::Query q(db::dbsDB(), "INSERT INTO OD010DT (DELI_DATE, STRG_CODE, DELI_NUM, DELI_SEQ, ITEM_CODE, QTY) "
                             "VALUES ('2026-05-04', '110', 1, :S, :I, :Q)");
    q.bind("S", 1).bind("I", m_items[0]).bind("Q", 4.5).exec();
    q.bind("S", 2).bind("I", m_items[1]).bind("Q", 3).exec();
    // The first item has a cost on both days, and the one on the confirmation day (1234.5) must
    // win over 999. The second item has a cost only on the issue date, so it must print 0. For
    // example, 4.5 × 1234.5 = 5555.25, which prints as "5,555".
    unitCost(m_items[0], "2026-05-04", 999);
    unitCost(m_items[0], "2026-05-06", 1234.5);
    unitCost(m_items[1], "2026-05-04", 50);

    // An issue number with no header yields no sheet at all, not an empty one.
    QVERIFY(!odp010::prepare(db::dbsDB(), "DENONE", kPrintTime));
    const auto sheet = odp010::prepare(db::dbsDB(), "DEX1", kPrintTime);
    QVERIFY(sheet);
    QCOMPARE(sheet->PageCount(), 1);
    const TReportPage& page = sheet->pages[0];
    // Costs print rounded to whole units with thousands separators, so 1234.5 shows as "1,235".
    // The total "5,555" equals 5555.25 + 0, rounded.
    QCOMPARE(printed(page, "qrdCOST"), (QStringList{"1,235", "0"}));
    QCOMPARE(printed(page, "qrdAMT"), (QStringList{"5,555", "0"}));
    QCOMPARE(printed(page, "qrtAMT"), QStringList{"5,555"});
    QCOMPARE(printed(page, "qrlSummary"), QStringList{"[ 합    계 ]"});
    QCOMPARE(printed(page, "qrlDeli_no"), QStringList{"DEX1"});
    QCOMPARE(printed(page, "qrlStrg_Code"), QStringList{"[110] " + m_strgName});

    // pdf() returns an empty string when no text could be had, and the rest of the test is then
    // skipped rather than failed.
    const QString text = pdf(*sheet);
    if (text.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    for (const QString& e : {QString("출고의뢰서"), QString("No.DEX1"), QString("출고일자:2026-05-04"), QString("출고창고:"),
                             QString("담당"), QString("팀장"), QString("부서장"), QString("[합"), QString("계]"), QString("금액"),
                             QString("ODP010")})
        QVERIFY2(text.contains(e), qPrintable(e + " not in " + text));
    // "5,555" appears twice, once as the line amount and once as the total, because the second
    // line's amount is 0.
    QCOMPARE(text.count("5,555"), 2);
}

void TestIssueSheets::transferSheetTitles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    // The kind is written into MOVE_GUBUN, and each kind maps to its own sheet title.
    QTest::newRow("transfer") << "1" << "이동출고의뢰서";
    QTest::newRow("transfer and issue") << "2" << "이동불출의뢰서";
}

// Both kinds print on the same sheet under their own title, priced at the
// transfer date's cost, the route "from ... 에서 to".
void TestIssueSheets::transferSheetTitles()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    // APPR_DATE lies five days after MOVE_DATE, and the second item has a cost on that later day
    // too. This shows that the transfer sheet, unlike the issue sheet, prices at MOVE_DATE.
    db::Query(db::dbsDB(), "INSERT INTO OD020MS (MOVE_DATE, FROM_STRG_CODE, TO_STRG_CODE, MOVE_NUM, MOVE_GUBUN, MOVE_NO, "
                           "APPR_GUBUN, APPR_DATE) VALUES ('2026-05-04', '110', '120', 1, :K, 'MOX1', '2', '2026-05-09')")
        .bind("K", kind)
        .exec();
    db::Query q(db::dbsDB(), "INSERT INTO OD020DT (MOVE_DATE, FROM_STRG_CODE, TO_STRG_CODE, MOVE_NUM, MOVE_SEQ, ITEM_CODE, QTY) "
                             "VALUES ('2026-05-04', '110', '120', 1, :S, :I, :Q)");
    q.bind("S", 1).bind("I", m_items[0]).bind("Q", 2.5).exec();
    q.bind("S", 2).bind("I", m_items[1]).bind("Q", 1).exec();
    // 2.5 × 101 = 252.5, which prints as "253". 1 × 1000.4 prints as "1,000", ignoring the 7777
    // set for APPR_DATE. The total "1,253" is the same whether taken from the printed or the raw
    // amounts (1252.9).
    unitCost(m_items[0], "2026-05-04", 101);
    unitCost(m_items[1], "2026-05-04", 1000.4);
    unitCost(m_items[1], "2026-05-09", 7777);

    const auto sheet = odp020::prepare(db::dbsDB(), "MOX1", kPrintTime);
    QVERIFY(sheet);
    const TReportPage& page = sheet->pages[0];
    QCOMPARE(printed(page, "qrlTitle"), QStringList{title});
    QCOMPARE(printed(page, "qrdAMT"), (QStringList{"253", "1,000"}));
    QCOMPARE(printed(page, "qrtAMT"), QStringList{"1,253"});
    const QString to = scalar("SELECT STRG_NAME FROM OX060MS WHERE STRG_CODE = '120'").toString();
    QCOMPARE(printed(page, "qrlStrg_Code"), QStringList{"[110] " + m_strgName + " 에서 [120] " + to});

    const QString text = pdf(*sheet);
    if (text.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    for (const QString& e : {title, QString("No.MOX1"), QString("출고일자:2026-05-04"), QString("이동창고:"), QString("From"),
                             QString("To"), QString("부서장"), QString("ODP020")})
        QVERIFY2(text.contains(e), qPrintable(e + " not in " + text));
    // Here the total differs from both line amounts, so it appears in the text exactly once.
    QCOMPARE(text.count("1,253"), 1);
}

// The statement's amount, VAT and total columns and their sums; the
// standard printed is the line's own.
void TestIssueSheets::returnStatementSumsItsColumns()
{
    // Any existing vendor will do; the lowest code is taken so the choice is repeatable.
    const QString vendor = scalar("SELECT MIN(C_CODE) FROM VA050MS").toString();
    db::Query(db::dbsDB(), "INSERT INTO OD030MS (RETU_DATE, C_CODE, RETU_NUM, STRG_CODE, RETU_REAS, PLAN_DATE) "
                           "VALUES ('2026-05-04', :C, 7, '110', '불량', '2026-05-11')")
        .bind("C", vendor)
        .exec();
    db::Query q(db::dbsDB(), "INSERT INTO OD030DT (RETU_DATE, C_CODE, RETU_NUM, RETU_SEQ, ITEM_CODE, ITEM_STANDARD, QTY, "
                             "COST_AMT, AMT, TAX_AMT, RETU_GUBUN) VALUES ('2026-05-04', :C, 7, :S, :I, :STD, :Q, :P, :A, :T, :K)");
    // The detail rows carry their own price, amount and tax, so the statement prints stored values
    // rather than costs looked up by date.
    const auto line = [&](int seq, const QString& item, const QString& standard, double qty, double price, double amt, double tax,
                          const QString& kind) {
        q.bind("C", vendor).bind("S", seq).bind("I", item).bind("STD", standard).bind("Q", qty).bind("P", price);
        q.bind("A", amt).bind("T", tax).bind("K", kind).exec();
    };
    // The first line has a packaging standard and the second an empty one. The sheet must print
    // each line's own ITEM_STANDARD, blank included. RETU_GUBUN "2" and "1" print as different
    // labels.
    line(1, m_items[0], "5kg 박스", 2, 1500.5, 3001, 300, "2");
    line(2, m_items[1], "", 1, 999, 999, 99.5, "1");

    // The key matches date and vendor but not RETU_NUM (8 instead of 7), so prepare must find
    // nothing.
    QVERIFY(!odp040::prepare(db::dbsDB(), {{"RETU_DATE", "2026-05-04"}, {"C_CODE", vendor}, {"RETU_NUM", 8}}, kPrintTime));
    const auto sheet = odp040::prepare(db::dbsDB(), {{"RETU_DATE", "2026-05-04"}, {"C_CODE", vendor}, {"RETU_NUM", 7}}, kPrintTime);
    QVERIFY(sheet);
    const TReportPage& page = sheet->pages[0];
    QCOMPARE(printed(page, "qrdITEM_STANDARD"), (QStringList{"5kg 박스", ""}));
    QCOMPARE(printed(page, "qrdRETU_GUBUN_NM"), (QStringList{"반품", "교환"}));
    QCOMPARE(printed(page, "qrdAMT"), (QStringList{"3,001", "999"}));
    // The line total is amount plus tax: 3001 + 300 = 3301, and 999 + 99.5 = 1098.5, which prints
    // as "1,099". The column sums are 4000 for amount, 399.5 (printed "400") for tax and 4400 for
    // the total.
    QCOMPARE(printed(page, "qrdTOT_AMT"), (QStringList{"3,301", "1,099"}));
    QCOMPARE(printed(page, "qrtAMT"), QStringList{"4,000"});
    QCOMPARE(printed(page, "qrtTAX_AMT"), QStringList{"400"});
    QCOMPARE(printed(page, "qrtTOT_AMT"), QStringList{"4,400"});
    QCOMPARE(printed(page, "qrlPlan_Date"), QStringList{"2026-05-11"});

    const QString text = pdf(*sheet);
    if (text.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    for (const QString& e : {QString("반품명세서"), QString("반품일자:2026-05-04"), QString("거래처:"), QString("반품창고:[110]"),
                             QString("입고예정:2026-05-11"), QString("부가세"), QString("4,400"), QString("ODP040")})
        QVERIFY2(text.contains(e), qPrintable(e + " not in " + text));
}

QTEST_MAIN(TestIssueSheets)
#include "tst_issuesheets.moc"
