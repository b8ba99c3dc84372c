/*
 * Seeds a purchasing database with four orders and one purchase request, then drives the order
 * search screen TfrmOBS010 and the order form reports TfrmOBP010 and TfrmOBP015 through Qt Test.
 * initTestCase writes the shared rows once and every later test reads them. Tests that add orders
 * of their own do so inside a TransactionGuard, so the seeded set stays as it was for the rest.
 * Report checks work on prepared pages: printed() pulls named texts and checkPaperForm() checks
 * their layout, and one test saves a PDF and reads its text back. cleanup() closes all visible
 * windows between tests, so window counts start from zero.
 */
#include "RecordingMessages.h"
#include "ScreenTest.h"

#include "common/Fonts.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "framework/reports/ReportViewer.h"
#include "orders/OBP010.h"
#include "orders/OBP015.h"
#include "orders/OBS010.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"
#include "toolkit/ReportPreview.h"
#include "toolkit/ReportRender.h"

#include <QApplication>
#include <QDate>
#include <QFontMetricsF>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// Fixed print time handed to every PrepareOrder call, so the prepared pages do not depend on the
// clock.
const QDateTime kPrintTime(QDate(2026, 5, 14), QTime(9, 30, 5));

struct OrderLine {
    int seq;
    QString item;
    double amt;
};

// One order with its lines (inserted in the order given), through the
// table descriptors.
void insertOrder(const QString& date, const QString& vendor, int num, const QString& status, const QString& purcNo,
                 const QList<OrderLine>& lines, const QVariantHash& extra = {})
{
    db::Database& db = db::dbsDB();
    // The order number is "OF" plus num zero-padded to four digits; for example, 1 gives OF0001
    // and 50 gives OF0050. The search tests match on these numbers.
    const QString no = QString("OF%1").arg(num, 4, 10, QChar('0'));
    QVariantHash header{{"ORDE_DATE", date}, {"C_CODE", vendor},   {"ORDE_NUM", num},
                        {"ORDE_NO", no},     {"PURC_NO", purcNo},  {"APPR_GUBUN", status}};
    // Extra fields are inserted after the defaults, so a key in extra replaces the default header
    // value.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        header.insert(it.key(), it.value());
    db::insertRow(db, db::table("OB010MS"), header);
    for (const OrderLine& l : lines)
        db::insertRow(db, db::table("OB010DT"),
                      {{"ORDE_DATE", date}, {"C_CODE", vendor}, {"ORDE_NUM", num}, {"ORDE_SEQ", l.seq},
                       {"ORDE_NO", no}, {"ITEM_CODE", l.item}, {"QTY", 1}, {"COST_AMT", l.amt}, {"AMT", l.amt},
                       {"TAX_GUBUN", l.seq == 1 ? "1" : "2"}});
}

// Key fields of one order header, as Open expects them.
QVariantHash keyOf(const QString& date, const QString& vendor, int num)
{
    return {{"ORDE_DATE", date}, {"C_CODE", vendor}, {"ORDE_NUM", num}};
}

// Returns the text of every primitive named name on one page, in the page's item order. Non-text
// primitives with the same name are skipped.
QStringList printed(const TReportPage& page, const QString& name)
{
    QStringList out;
    for (const TReportPrimitive* p : page.FindAll(name))
        if (p->kind == TReportPrimitive::Text)
            out << p->text;
    return out;
}

// Returns the value of field for every record of d as a string, so a whole column can be compared
// against a QStringList.
QStringList column(const TClientDataSet& d, const QString& field)
{
    QStringList out;
    for (int r = 0; r < d.RecordCount(); ++r)
        out << d.ValueAt(r, field).toString();
    return out;
}

// A page looks like a paper form: every text fits its cell and no two
// texts lie over each other.
void checkPaperForm(const TReportPage& page)
{
    // Blank texts are left out, so empty cells may sit anywhere.
    QList<const TReportPrimitive*> texts;
    for (const TReportPrimitive& p : page.items)
        if (p.kind == TReportPrimitive::Text && !p.text.trimmed().isEmpty())
            texts << &p;
    // Widths are measured with the font each primitive is drawn in. Each line of a multi-line text
    // must fit, with half a unit of slack for rounding.
    for (const TReportPrimitive* p : texts) {
        const QFontMetricsF fm(p->font);
        for (const QString& line : p->text.split('\n'))
            QVERIFY2(fm.horizontalAdvance(line) <= p->rect.width() + 0.5,
                     qPrintable(QString("'%1' (%2) is wider than its cell").arg(line, p->name)));
    }
    // Each pair is checked once. An overlap of at most one unit in width or height counts as
    // touching edges, not as one text lying over another.
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j) {
            const QRectF both = texts[i]->rect.intersected(texts[j]->rect);
            QVERIFY2(both.width() <= 1 || both.height() <= 1,
                     qPrintable(QString("'%1' lies over '%2'").arg(texts[i]->text, texts[j]->text)));
        }
}

void savePage(const TPreparedReport& report, const QString& file)
{
    // An image is written only when PURCHASING_SCREENSHOTS names a folder; otherwise nothing is
    // rendered.
    const QString dir = qEnvironmentVariable("PURCHASING_SCREENSHOTS");
    if (!dir.isEmpty())
        QVERIFY(RenderReportPageImage(report, 0, 110).save(dir + '/' + file));
}

QString squeeze(QString s)
{
    // Drops all whitespace, so spaced captions such as "발   주   서" match however pdftotext spaces
    // them.
    return s.remove(QRegularExpression("\\s"));
}

// Returns the visible top-level windows of type W. Closed or hidden windows do not count, which
// the preview checks rely on.
template <class W>
QList<W*> windowsOf()
{
    QList<W*> out;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(top); w && w->isVisible())
            out << w;
    return out;
}

} // namespace

class TestOBS010 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void searchListsConfirmedOrders_data();
    void searchListsConfirmedOrders();
    void linesFollowTheChosenOrder();
    void orderFigures_data();
    void orderFigures();
    void orderFormReadsBackFromPdf();
    void longOrderRunsOverPages();
    void previewAndContractFormFromScreen();

private:
    // Client kept for the whole run and released in cleanupTestCase.
    std::unique_ptr<DemoClient> m_client;
    // Seeded values that the tests read back: the server date, the date 40 days before it, the two
    // vendors, vendor 1's name, and the store and department names of the purchase request.
    QString m_today, m_earlier, m_vendor1, m_vendor2, m_vendorName, m_strgName, m_deptName;
    QStringList m_items, m_itemNames;
};

// Orders (OF0001..OF0004):
//   OF0001 today, vendor 1, confirmed, from a request: lines 1000.5 and
//          2000.5, written line 2 first
//   OF0002 today, vendor 2, confirmed, no request: one line 500
//   OF0003 today, vendor 1, not confirmed: 9999
//   OF0004 40 days ago, vendor 2, confirmed: 70
void TestOBS010::initTestCase()
{
    InstallFontSubstitutions();
    m_client = std::make_unique<DemoClient>();
    db::Database& db = db::dbsDB();
    // All dates come from the server, because the search screen starts its period on the server's
    // date.
    m_today = db.serverToday();
    m_earlier = QDate::fromString(m_today, "yyyy-MM-dd").addDays(-40).toString("yyyy-MM-dd");

    // Takes the first two items that have a purchase unit, in code order.
    db::Query q(db, "SELECT ITEM_CODE, ITEM_NAME FROM OX010MS WHERE GUMAE_UNIT IS NOT NULL ORDER BY ITEM_CODE LIMIT 2");
    q.exec();
    while (q.next()) {
        m_items << q.text("ITEM_CODE");
        m_itemNames << q.text("ITEM_NAME");
    }
    // Lowest and highest vendor codes that have a name. The check below requires the two to
    // differ.
    m_vendor1 = scalar("SELECT MIN(C_CODE) FROM VA050MS WHERE C_NAME IS NOT NULL").toString();
    m_vendor2 = scalar("SELECT MAX(C_CODE) FROM VA050MS WHERE C_NAME IS NOT NULL").toString();
    m_vendorName = scalar("SELECT C_NAME FROM VA050MS WHERE C_CODE = :C", {{"C", m_vendor1}}).toString();
    // Vendor 1's phone and fax are set so that the PDF test can find them on the form.
    db::Query(db, "UPDATE VA050MS SET REP_PHONE = '02-555-0101', FAX_NO = '02-555-0102' WHERE C_CODE = :C")
        .bind("C", m_vendor1)
        .exec();
    // Picks a store whose department exists in QA160MS, so the form can print both the store name
    // and the department name.
    const QString strg = scalar("SELECT STRG_CODE FROM OX060MS WHERE DEPT_CODE IN (SELECT AFF_DEPT_CODE FROM QA160MS) "
                                "ORDER BY STRG_CODE LIMIT 1").toString();
    const QString dept = scalar("SELECT DEPT_CODE FROM OX060MS WHERE STRG_CODE = :S", {{"S", strg}}).toString();
    m_strgName = scalar("SELECT STRG_NAME FROM OX060MS WHERE STRG_CODE = :S", {{"S", strg}}).toString();
    m_deptName = scalar("SELECT AFF_DEPT_NAME FROM QA160MS WHERE AFF_DEPT_CODE = :D", {{"D", dept}}).toString();
    QVERIFY(m_items.size() == 2 && m_vendor1 != m_vendor2 && !m_strgName.isEmpty() && !m_deptName.isEmpty());

    // Purchase request RQ-OF0001, which OF0001 names in PURC_NO. The requester's name and phone
    // show on OF0001's form as "name / phone".
    db::insertRow(db, db::table("OA010MS"),
                  {{"PURC_DATE", m_today}, {"STRG_CODE", strg}, {"PURC_NUM", 901}, {"PURC_NO", "RQ-OF0001"},
                   {"CHAR_NAME", "홍길동"}, {"CHAR_TEL", "010-1234-5678"}, {"APPR_GUBUN", "2"}, {"DEPT_CODE", dept}});
    insertOrder(m_today, m_vendor1, 1, "2", "RQ-OF0001",
                {{2, m_items[1], 2000.5}, {1, m_items[0], 1000.5}},
                {{"ORDE_CHAR", "김발주"}, {"ORDE_TEL", "02-111-2222"}, {"INSP_CHAR", "이검수"},
                 {"INSP_TEL", "02-333-4444"}, {"DOCUMENT", "세금계산서"}, {"GIVE_TERM", "발주 후 7일"},
                 {"PAYM_TERM", "월말 현금"}, {"DELI_TERM", "현장 인도"}, {"REPA_TERM", "1년 무상"},
                 {"REMARK", "연회 행사용"}, {"ORDE_AMT", 3001}});
    insertOrder(m_today, m_vendor2, 2, "2", {}, {{1, m_items[0], 500}});
    // Status "3" is not confirmed, so no list and no form may show this order or its 9999.
    insertOrder(m_today, m_vendor1, 3, "3", {}, {{1, m_items[0], 9999}});
    // Dated 40 days back, so only the searches that move the start date back find it.
    insertOrder(m_earlier, m_vendor2, 4, "2", {}, {{1, m_items[1], 70}});
}

void TestOBS010::cleanupTestCase()
{
    m_client.reset();
}

void TestOBS010::cleanup()
{
    // Closes every visible window and then flushes deferred deletes, so the next test starts with
    // no preview or viewer left over.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isWindow() && top->isVisible())
            top->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestOBS010::searchListsConfirmedOrders_data()
{
    QTest::addColumn<bool>("wholeYear");
    QTest::addColumn<bool>("byVendor");
    QTest::addColumn<QString>("ordeNo");
    QTest::addColumn<QStringList>("listed");
    // With the default period of today to today, OF0003 drops out as unconfirmed and OF0004 drops
    // out as 40 days old.
    QTest::newRow("today") << false << false << "" << QStringList{"OF0001", "OF0002"};
    QTest::newRow("longer period") << true << false << "" << QStringList{"OF0001", "OF0002", "OF0004"};
    // A number prefix narrows the longer period to one order.
    QTest::newRow("number prefix") << true << false << "OF0002" << QStringList{"OF0002"};
    // Vendor 1 has OF0001 and OF0003, and only OF0001 is confirmed.
    QTest::newRow("vendor") << true << true << "" << QStringList{"OF0001"};
    // Searching by the number of an unconfirmed order lists nothing, so both print buttons are
    // disabled.
    QTest::newRow("unconfirmed number") << true << false << "OF0003" << QStringList{};
}

// The period starts on the server's date; only confirmed orders are listed,
// by order number, narrowed by vendor and number prefix.
void TestOBS010::searchListsConfirmedOrders()
{
    QFETCH(bool, wholeYear);
    QFETCH(bool, byVendor);
    QFETCH(QString, ordeNo);
    QFETCH(QStringList, listed);
    auto w = showActive<TfrmOBS010>(QSize(1280, 760));
    QVERIFY(w);
    QCOMPARE(w->SearchValues().value("ORDE_DATE_S").toString(), m_today);
    QCOMPARE(w->SearchValues().value("ORDE_DATE_E").toString(), m_today);
    // Moving the start back 40 days reaches OF0004.
    if (wholeYear)
        edit(*w, "medORDE_DATE_S")->setText(m_earlier);
    if (byVendor) {
        QLineEdit* name = edit(*w, "edtC_CODE_NM_S");
        name->setFocus();
        // The lookup that Return opens gets its first row picked by the queued answer. Any
        // leftover answers are dropped afterwards.
        answerModals({pickRow(0)});
        typeKeys(name, m_vendorName);
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(edit(*w, "edtC_CODE_S")->text(), m_vendor1);
        forgetModalAnswers();
    }
    edit(*w, "edtORDE_NO_S")->setText(ordeNo);
    QTest::keyClick(w.get(), Qt::Key_F3);
    QCOMPARE(column(*w->ListData(), "ORDE_NO"), listed);
    QCOMPARE(w->RecordCount, listed.size());
    // Both print buttons are enabled only when the search listed something.
    QCOMPARE(w->bbtPrint_All->isEnabled(), !listed.isEmpty());
    QCOMPARE(w->bbtPreview->isEnabled(), !listed.isEmpty());
}

// The lines of the chosen order by line number, with their tax kind; they
// follow the list's current row.
void TestOBS010::linesFollowTheChosenOrder()
{
    auto w = showActive<TfrmOBS010>(QSize(1280, 760));
    QVERIFY(w);
    // Default search. The list's first row is OF0001, so its lines are shown.
    QTest::keyClick(w.get(), Qt::Key_F3);
    TClientDataSet* lines = w->DetailData();
    QCOMPARE(column(*lines, "ITEM_NAME"), m_itemNames);
    QCOMPARE(column(*lines, "AMT"), (QStringList{"1000.5", "2000.5"}));
    QCOMPARE(column(*lines, "TAX_GUBUN_NM"), (QStringList{"1: 과  세", "2: 비과세"}));
    // Record numbers start at 1 here, so 2 is OF0002, and the detail set refills with its one
    // line.
    w->ListData()->SetRecNo(2);
    QCOMPARE(column(*lines, "AMT"), QStringList{"500"});
    QVERIFY(w->DetailGrid()->columns().at(0).title == "품목코드");
}

void TestOBS010::orderFigures_data()
{
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<QStringList>("figures"); // supply, VAT, total
    // 1000.5 + 2000.5 = 3001 is the supply. The VAT of 300.1 shows as 300, and the total of 3301.1
    // shows as 3,301.
    QTest::newRow("halves") << QList<double>{1000.5, 2000.5} << QStringList{"3,001", "300", "3,301"};
    // 5.5 rounds to a supply of 6 and the VAT of 0.55 rounds to 1, but the total of 6.05 rounds to
    // 6. The printed total is therefore less than supply plus VAT.
    QTest::newRow("total below supply + VAT") << QList<double>{5.5} << QStringList{"6", "1", "6"};
    // 14 gives a VAT of 1.4, printed as 1, and a total of 15.4, printed as 15.
    QTest::newRow("VAT rounded down") << QList<double>{14} << QStringList{"14", "1", "15"};
    // 0.7 + 0.35 + 0.45 added as binary floats is 1.4999...
    QTest::newRow("exact line sum") << QList<double>{0.7, 0.35, 0.45} << QStringList{"2", "0", "2"};
    // An order with no lines still prints zero in all three figures.
    QTest::newRow("no lines") << QList<double>{} << QStringList{"0", "0", "0"};
}

// Supply, VAT and total are each rounded on their own from the exact sum
// of the lines.
void TestOBS010::orderFigures()
{
    QFETCH(QList<double>, amounts);
    QFETCH(QStringList, figures);
    db::TransactionGuard tx(db::dbsDB()); // rolled back at the end
    QList<OrderLine> lines;
    for (double a : amounts)
        lines << OrderLine{int(lines.size()) + 1, m_items[0], a};
    // Order 50 (OF0050) exists only inside this test's transaction.
    insertOrder(m_today, m_vendor2, 50, "2", {}, lines);

    TfrmOBP010 rpt;
    QVERIFY(rpt.Open(db::dbsDB(), keyOf(m_today, m_vendor2, 50)));
    // Each data row has at most three lines, so page 0 holds them all.
    const TReportPage page = rpt.PrepareOrder(kPrintTime)->pages[0];
    QCOMPARE((QStringList{printed(page, "qrlSUPPLY_AMT").value(0), printed(page, "qrlVAT_AMT").value(0),
                          printed(page, "qrlTOTAL_AMT").value(0)}),
             figures);
    // One amount cell per line, and none on the empty order.
    QCOMPARE(printed(page, "qrdAMT").size(), amounts.size());
}

// The form of OF0001 laid out, saved as PDF and read back; an order not
// confirmed gives the empty form.
void TestOBS010::orderFormReadsBackFromPdf()
{
    TfrmOBP010 rpt;
    QVERIFY(rpt.Open(db::dbsDB(), keyOf(m_today, m_vendor1, 1)));
    auto prepared = rpt.PrepareOrder(kPrintTime);
    QCOMPARE(prepared->PageCount(), 1);
    // The page number and the page total are separate texts, joined here.
    QCOMPARE(prepared->pages[0].Find("qrsPageNumber")->text + " / " + prepared->pages[0].Find("qrlPageTotal")->text,
             QString("1 / 1"));
    const TReportPage& page = prepared->pages[0];
    // Line numbers and item names follow line order, not insert order.
    QCOMPARE(printed(page, "qrdNo"), (QStringList{"1", "2"}));
    QCOMPARE(printed(page, "qrdITEM_NAME"), m_itemNames);
    // The purchase sign-off caption is laid out with one character per line.
    QCOMPARE(printed(page, "qrlSignPurchase"), QStringList{"구\n매"});
    // pdftotext splits a caption around a bigger text beside it.
    QVERIFY(page.Texts().contains("업    체 :"));
    checkPaperForm(page);
    // Saved only when the screenshot folder is set.
    savePage(*prepared, "obp010.png");

    QTemporaryDir dir;
    const QString pdf = dir.filePath("OBP010.pdf");
    QVERIFY(SaveReportPdf(*prepared, pdf));
    const QString text = pdfText(pdf);
    // pdfText returns a null string when pdftotext cannot be run, and the rest of the check is
    // then skipped.
    if (text.isNull())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString all = squeeze(text);
    // "1,001" and "2,001" are the line amounts 1000.5 and 2000.5 rounded. "3,001", "300" and
    // "3,301" are the figures traced in orderFigures.
    const QStringList expected{
        "발   주   서", "No. OF0001", "발주일자 :", m_today, m_vendorName, "02-555-0101",
        "02-555-0102", "상    호 :", "등록번호 :", "(단위:원)", "품        명", "금   액", m_itemNames[0],
        "1,001", "2,001", "공급가", "3,001", "부가세", "300", "합 계", "3,301", "의 뢰 부 서", m_deptName,
        "입 고 창 고", m_strgName, "홍길동 / 010-1234-5678", "김발주 / 02-111-2222", "이검수 / 02-333-4444",
        "세금계산서", "발주 후 7일", "월말 현금", "현장 인도", "1년 무상", "연회 행사용",
        "※ 입고전 검수담당자에게 사전 연락 바랍니다.", "담  당", "팀  장", "본 부 장", "OBP010"};
    for (const QString& e : expected)
        QVERIFY2(all.contains(squeeze(e)), qPrintable(e + " not in:\n" + text));
    // OF0003's amount must not show up on OF0001's form.
    QVERIFY(!all.contains("9,999"));

    TfrmOBP010 pending;
    // Open returns false for the unconfirmed OF0003, yet PrepareOrder still lays out a form with
    // no lines and a total of 0.
    QVERIFY(!pending.Open(db::dbsDB(), keyOf(m_today, m_vendor1, 3)));
    const TReportPage empty = pending.PrepareOrder(kPrintTime)->pages[0];
    QVERIFY(printed(empty, "qrdITEM_NAME").isEmpty());
    QCOMPARE(printed(empty, "qrlTOTAL_AMT"), QStringList{"0"});
}

// Lines past the first page go on; the figures and sign-off boxes come
// once, after the last line, and every page counts the pages.
void TestOBS010::longOrderRunsOverPages()
{
    // Order 51 is rolled back when tx goes out of scope.
    db::TransactionGuard tx(db::dbsDB()); // rolled back at the end
    QList<OrderLine> lines;
    // Items alternate between the two seeded items, each line at 100.25.
    for (int i = 1; i <= 45; ++i)
        lines << OrderLine{i, m_items[i % 2], 100.25};
    insertOrder(m_today, m_vendor2, 51, "2", {}, lines);
    TfrmOBP010 rpt;
    QVERIFY(rpt.Open(db::dbsDB(), keyOf(m_today, m_vendor2, 51)));
    auto prepared = rpt.PrepareOrder(kPrintTime);
    const int pages = prepared->PageCount();
    // 45 lines need more than one page.
    QVERIFY(pages >= 2);
    QStringList numbers, supply, signOff;
    for (int p = 0; p < pages; ++p) {
        const TReportPage& page = prepared->pages[p];
        numbers += printed(page, "qrdNo");
        supply += printed(page, "qrlSUPPLY_AMT");
        signOff += printed(page, "qrlSignPurchase");
        // Each page shows its own number against the total; for example, "2 / 3" on the second of
        // three pages.
        QCOMPARE(page.Find("qrsPageNumber")->text + " / " + page.Find("qrlPageTotal")->text,
                 QString("%1 / %2").arg(p + 1).arg(pages));
        checkPaperForm(page);
    }
    QCOMPARE(numbers.size(), 45);
    QCOMPARE(numbers.last(), QString("45"));
    QCOMPARE(supply, QStringList{"4,511"}); // 45 x 100.25 = 4,511.25
    // The sign-off boxes appear once, after the last line.
    QCOMPARE(signOff.size(), 1);
    // The total is 4511.25 plus 10 percent, which is 4962.375, printed as 4,962 on the last page.
    QVERIFY(printed(prepared->pages[pages - 1], "qrlTOTAL_AMT") == QStringList{"4,962"}); // 4,962.375
}

// The screen previews the chosen order's form; "계약발주서" opens the
// contract form of the same order in a viewer window of its own. An order
// whose confirmation was withdrawn since the search shows nothing.
void TestOBS010::previewAndContractFormFromScreen()
{
    // Records message boxes so the test can check that none reported an error.
    RecordingMessages messages;
    auto w = showActive<TfrmOBS010>(QSize(1280, 760));
    QVERIFY(w);
    QTest::keyClick(w.get(), Qt::Key_F3);
    // Today's confirmed orders, OF0001 and OF0002.
    QCOMPARE(w->RecordCount, 2);

    // Preview uses the current row, OF0001, whose total is 3,301.
    w->bbtPreviewClick();
    QVERIFY(w->LastForm());
    QCOMPARE(printed(w->LastForm()->pages[0], "qrlTOTAL_AMT"), QStringList{"3,301"});
    const auto previews = windowsOf<TReportPreviewWindow>();
    QCOMPARE(previews.size(), 1);
    QVERIFY2(previews[0]->windowTitle().endsWith("OBP010  발주서"), qPrintable(previews[0]->windowTitle()));

    // Print_All opens the contract form viewer.
    w->bbtPrint_All->click();
    const auto viewers = windowsOf<TfrmOBP015>();
    QCOMPARE(viewers.size(), 1);
    TfrmOBP015* contract = viewers[0];
    QVERIFY(QTest::qWaitForWindowExposed(contract));
    QCOMPARE(contract->windowTitle(), QString("계약관련발주서"));
    // The argument text is "/rp " followed by date, vendor and order number, each in brackets with
    // no spaces between them.
    QCOMPARE(contract->ArgumentText(), "/rp [" + m_today + "][" + m_vendor1 + "][OF0001]");
    // An empty viewer message means the report loaded.
    QCOMPARE(contract->Rdviewer401->Message(), QString());
    QVERIFY(contract->Rdviewer401->Address().endsWith("/report/구매자재관리/Cont_Order.mrd"));
    const QStringList texts = contract->Rdviewer401->Preview()->Report()->pages[0].Texts();
    QVERIFY(texts.contains("계 약 발 주 서"));
    QVERIFY(texts.contains("3,301"));
    // No message box remained open.
    QVERIFY(!QApplication::activeModalWidget());

    // Confirmation withdrawn after the search: no form.
    db::TransactionGuard tx(db::dbsDB());
    // Withdraws OF0002's confirmation inside the transaction only, after the list was already
    // filled.
    db::Query(db::dbsDB(), "UPDATE OB010MS SET APPR_GUBUN = '1' WHERE ORDE_NO = 'OF0002'").exec();
    // OF0002 is now the current row. The preview must make no new form, open no second window and
    // report no error.
    w->ListData()->SetRecNo(2);
    const auto before = w->LastForm();
    w->bbtPreviewClick();
    QCOMPARE(w->LastForm(), before);
    QCOMPARE(windowsOf<TReportPreviewWindow>().size(), 1);
    QCOMPARE(messages.errors, QStringList());

    // The definition is looked up with a name cased differently from the viewer's address, and it
    // must still be found.
    const TReportDefinition definition = FindReportDefinition("cont_order.MRD");
    QVERIFY(definition);
    // Runs the definition directly for OF0002 while it is unconfirmed, giving no lines and a total
    // of 0.
    auto unknown = definition(ParseReportArguments("/rp [" + m_today + "][" + m_vendor2 + "][OF0002]"));
    QVERIFY(printed(unknown->pages[0], "qrdITEM_NAME").isEmpty());
    QCOMPARE(printed(unknown->pages[0], "qrlTOTAL_AMT"), QStringList{"0"});
}

QTEST_MAIN(TestOBS010)
#include "tst_obs010.moc"
