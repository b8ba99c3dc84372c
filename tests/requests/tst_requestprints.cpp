/*
 * Checks the purchase request form and the two resolution reports against one request seeded in
 * the demo database. Each report is laid out, its drawn texts are read back by element name, and
 * prices, totals and sign-off blocks are compared with the seeded lines. initTestCase must run
 * first: it takes a storage, department, three items and a vendor from existing master data and
 * writes the request that every later test reads, and only the rounding test adds rows of its own.
 * checkPaperForm holds each page to texts that fit their cells without overlapping, and cleanup
 * closes leftover windows so the next test starts its window counts from none.
 */
#include "RecordingMessages.h"
#include "ScreenTest.h"

#include "common/Fonts.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "framework/reports/ReportViewer.h"
#include "requests/OAP010.h"
#include "requests/OAP030.h"
#include "requests/OAP040.h"
#include "requests/RequestPrints.h"
#include "requests/sql/RequestPrint.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/ReportPreview.h"
#include "toolkit/ReportRender.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// Request number shared by the seeded rows and every lookup; the preview, print and resolution
// calls find the request only through it.
const QString kPurcNo = "PT9905000001";
const QString kDate = "2026-05-14";
const QString kVendorA = "한빛상사";
// Fixed print time passed to PrepareRequest, so the laid-out page does not depend on the clock.
const QDateTime kPrintTime(QDate(2026, 5, 14), QTime(9, 30, 5));

// One detail row of a request. qty and esti are QVariant so a test can store a null price. A cost
// of 0 leaves the resolution reports on the rounded estimate, and aEstiName fills A_ESTI_NAME, the
// vendor shown when cCode is empty.
struct Line {
    QString item;
    QVariant qty;
    QVariant esti;
    QVariant cost = 0;
    QString cCode;
    QString aEstiName;
    QString remark;
};

// One request with its lines, written through the table descriptors.
void insertRequest(const QString& purcNo, int purcNum, const QString& strg, const QString& dept,
                   const QList<Line>& lines)
{
    db::Database& db = db::dbsDB();
    // The header row is written first; each detail row repeats its PURC_DATE, STRG_CODE and
    // PURC_NUM.
    db::insertRow(db, db::table("OA010MS"),
                  {{"PURC_DATE", kDate}, {"STRG_CODE", strg}, {"PURC_NUM", purcNum}, {"PURC_NO", purcNo},
                   {"PLAN_DATE", "2026-05-20"}, {"CHAR_NAME", "홍길동"}, {"CHAR_TEL", "010-1234-5678"},
                   {"REMARK", "5월 주방 소모품"}, {"APPR_GUBUN", "3"}, {"DEPT_CODE", dept},
                   {"DELI_DATE", "발주 후 7일"}, {"DELI_CONDITION", "현장 인도"}, {"PAY_CONDITION", "월말 현금"}});
    // PURC_SEQ numbers the lines from 1 in list order, and the tests expect them printed in that
    // order.
    int seq = 0;
    for (const Line& l : lines) {
        ++seq;
        db::insertRow(db, db::table("OA010DT"),
                      {{"PURC_DATE", kDate}, {"STRG_CODE", strg}, {"PURC_NUM", purcNum}, {"PURC_SEQ", seq},
                       {"PURC_NO", purcNo}, {"ITEM_CODE", l.item}, {"QTY", l.qty}, {"NEED_QTY", 10},
                       {"STOCK_QTY", 4}, {"C_CODE", l.cCode}, {"COST_AMT", l.cost}, {"ESTI_AMT", l.esti},
                       {"REMARK", l.remark}, {"EMER_CHK", "N"}, {"ORDER_SET_YN", "N"},
                       {"A_ESTI_NAME", l.aEstiName}});
    }
}

QString squeeze(QString s)
{
    // Removes every whitespace character, so two texts compare equal however the form or the PDF
    // extractor spaced them.
    return s.remove(QRegularExpression("\\s"));
}

// Texts drawn for one element name on a page.
QStringList printed(const TReportPage& page, const QString& name)
{
    QStringList out;
    // Keeps only Text primitives among those FindAll returns, so a detail field yields one string
    // per printed row.
    for (const TReportPrimitive* p : page.FindAll(name))
        if (p->kind == TReportPrimitive::Text)
            out << p->text;
    return out;
}

// A page looks like a paper form: every text fits its cell and no two
// texts lie over each other.
void checkPaperForm(const TReportPage& page)
{
    QList<const TReportPrimitive*> texts;
    // Blank texts are skipped: they draw nothing, so they can neither overflow nor cover another
    // text.
    for (const TReportPrimitive& p : page.items)
        if (p.kind == TReportPrimitive::Text && !p.text.trimmed().isEmpty())
            texts << &p;
    for (const TReportPrimitive* p : texts) {
        const QFontMetricsF fm(p->font);
        // Each line of a multi-line text must fit the cell width, with half a unit of slack for
        // rounding in the font metrics.
        for (const QString& line : p->text.split('\n'))
            QVERIFY2(fm.horizontalAdvance(line) <= p->rect.width() + 0.5,
                     qPrintable(QString("'%1' (%2) is wider than its cell").arg(line, p->name)));
        // One font line per text line: a vertical sign-off label with three newlines needs 4 ×
        // fm.height() within the cell height plus 1.
        const qreal height = fm.height() * p->text.count('\n') + fm.height();
        QVERIFY2(height <= p->rect.height() + 1, qPrintable(QString("'%1' is taller than its cell").arg(p->text)));
    }
    // Each pair is compared once. An overlap thinner than 1 in either direction counts as touching
    // edges, not as one text over another.
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j) {
            const QRectF both = texts[i]->rect.intersected(texts[j]->rect);
            QVERIFY2(both.width() <= 1 || both.height() <= 1,
                     qPrintable(QString("'%1' lies over '%2'").arg(texts[i]->text, texts[j]->text)));
        }
}

void savePage(const TPreparedReport& report, const QString& file)
{
    // Pictures are written only when PURCHASING_SCREENSHOTS names a folder; otherwise nothing is
    // saved.
    const QString dir = qEnvironmentVariable("PURCHASING_SCREENSHOTS");
    if (!dir.isEmpty())
        QVERIFY(RenderReportPageImage(report, 0, 110).save(dir + '/' + file));
}

// Returns the visible top-level widgets of type W. Hidden or closed windows are left out, so later
// checks can count the previews that are open.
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

class TestRequestPrints : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void requestFormReadsBackFromPdf();
    void linePricesAreRoundedToWholeWon_data();
    void linePricesAreRoundedToWholeWon();
    void previewAndPrint();
    void resolutionReports_data();
    void resolutionReports();
    void viewerWindows();

private:
    // Owns the demo client for the whole run; cleanupTestCase releases it.
    std::unique_ptr<DemoClient> m_client;
    QString m_strg, m_deptName;
    QStringList m_items, m_itemNames;
    QString m_vendor, m_vendorName;
};

void TestRequestPrints::initTestCase()
{
    InstallFontSubstitutions();
    m_client = std::make_unique<DemoClient>();
    // The storage must belong to a department that has a name in QA160MS, because the form prints
    // that name. ORDER BY with LIMIT 1 makes the same choice on every run.
    m_strg = scalar("SELECT STRG_CODE FROM OX060MS WHERE DEPT_CODE IN (SELECT AFF_DEPT_CODE FROM QA160MS) "
                    "ORDER BY STRG_CODE LIMIT 1").toString();
    const QString dept = scalar("SELECT DEPT_CODE FROM OX060MS WHERE STRG_CODE = :S", {{"S", m_strg}}).toString();
    m_deptName = scalar("SELECT AFF_DEPT_NAME FROM QA160MS WHERE AFF_DEPT_CODE = :D", {{"D", dept}}).toString();
    // Only items with a GUMAE_UNIT are taken; exactly three are needed, one for each seeded line.
    db::Query q(db::dbsDB(), "SELECT ITEM_CODE, ITEM_NAME FROM OX010MS WHERE GUMAE_UNIT IS NOT NULL "
                             "ORDER BY ITEM_CODE LIMIT 3");
    q.exec();
    while (q.next()) {
        m_items << q.text("ITEM_CODE");
        m_itemNames << q.text("ITEM_NAME");
    }
    m_vendor = scalar("SELECT C_CODE FROM VA050MS WHERE C_NAME IS NOT NULL ORDER BY C_CODE LIMIT 1").toString();
    m_vendorName = scalar("SELECT C_NAME FROM VA050MS WHERE C_CODE = :C", {{"C", m_vendor}}).toString();
    // Without this seed data every later expectation would fail for the wrong reason, so the run
    // stops here.
    QVERIFY(!m_strg.isEmpty() && !m_deptName.isEmpty() && m_items.size() == 3 && !m_vendorName.isEmpty());

    // Proper stock for the first item only: the others print 0.
    db::Query(db::dbsDB(), "DELETE FROM OX050MS WHERE STRG_CODE = :S").bind("S", m_strg).exec();
    // Deleting first leaves this storage with a single stock row, so LIMI_STOCK reads 40 for the
    // first line whatever the demo data held.
    db::insertRow(db::dbsDB(), db::table("OX050MS"), {{"STRG_CODE", m_strg}, {"ITEM_CODE", m_items[0]}, {"LIMI_STOCK", 40}});

    // 1234.5 x 3 prints 1,235 x 3 = 3,705; 1000.4 x 2.5 prints 2,500 (the
    // resolution takes the confirmed 950: 2,375); 99.5 x 10 prints 1,000.
    insertRequest(kPurcNo, 1, m_strg, dept,
                  {{m_items[0], 3, 1234.5, 0, {}, {}, "주방 소모품 보충"},
                   {m_items[1], 2.5, 1000.4, 950, m_vendor, {}, "연회 행사"},
                   {m_items[2], 10, 99.5, 0, {}, kVendorA, "재고 부족"}});
}

void TestRequestPrints::cleanupTestCase()
{
    m_client.reset();
}

void TestRequestPrints::cleanup()
{
    // Closes every window a test left open, such as previews and viewers, then runs deferred
    // deletes so they are gone before the next test counts windows.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isWindow() && top->isVisible())
            top->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The request form laid out, saved as PDF and read back: the title, the
// header, both sign-off blocks, the three lines and the total of rounded
// prices; the proper stock of the warehouse, 0 where there is none.
void TestRequestPrints::requestFormReadsBackFromPdf()
{
    TfrmOAP010 rpt;
    // Open loads the header and lines for the number; all three seeded lines must come back.
    QVERIFY(rpt.Open(db::dbsDB(), kPurcNo));
    QCOMPARE(rpt.cdsQuery->RecordCount(), 3);
    QCOMPARE(rpt.cdsQuery->ValueAt(0, "LIMI_STOCK").toDouble(), 40.0);
    QCOMPARE(rpt.cdsQuery->ValueAt(1, "LIMI_STOCK").toDouble(), 0.0);
    // 7,205 is the sum of the rounded line amounts, 3,705 + 2,500 + 1,000. The unrounded products
    // would give 3,703.5 + 2,501 + 995 = 7,199.5.
    QCOMPARE(rpt.TotalAmount(), 7205.0);

    auto prepared = rpt.PrepareRequest(kPrintTime);
    QCOMPARE(prepared->PageCount(), 1);
    const TReportPage& page = prepared->pages[0];
    // Each amount is the rounded price times the quantity: 1,235 × 3, 1,000 × 2.5 and 100 × 10.
    QCOMPARE(printed(page, "qrdAMT"), (QStringList{"3,705", "2,500", "1,000"}));
    QCOMPARE(printed(page, "qrdESTI_AMT"), (QStringList{"1,235", "1,000", "100"}));
    QCOMPARE(printed(page, "qrdNo"), (QStringList{"1", "2", "3"}));
    QCOMPARE(printed(page, "qrlS_AMT"), QStringList{"7,205"});
    QCOMPARE(printed(page, "qrlSignRequest"), QStringList{"신\n청\n부\n서"});
    QCOMPARE(printed(page, "qrlSignPurchase"), QStringList{"구\n매\n부\n서"});
    // The page number and the page total are separate elements; together they must read as one of
    // one.
    QCOMPARE(page.Find("qrsPageNumber")->text + " / " + page.Find("qrlPageTotal")->text, QString("1 / 1"));
    checkPaperForm(page);
    savePage(*prepared, "oap010.png");

    // The PDF goes to a temporary folder that is removed when dir leaves scope.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("OAP010.pdf");
    QVERIFY(SaveReportPdf(*prepared, pdf));
    const QString text = pdfText(pdf);
    // A null text means no extractor was available, as the skip message says, so the PDF half of
    // the test is skipped rather than failed.
    if (text.isNull())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // Both the extracted text and each expected string are squeezed, because the extractor's
    // spacing need not match the spacing on the form.
    const QString all = squeeze(text);
    const QStringList expected{"구 매 의 뢰 서", "No. " + kPurcNo, "(단위:원)", "의뢰일자", kDate, "입고예정",
                               "2026-05-20", "의뢰부서", m_deptName, "현업담당", "홍길동 / 010-1234-5678",
                               "5월 주방 소모품", "품        명", "구매사유", m_itemNames[0], m_itemNames[2],
                               "주방 소모품 보충", "3,705", "2,500", "합                   계", "OAP010"};
    for (const QString& e : expected)
        QVERIFY2(all.contains(squeeze(e)), qPrintable(e + " not in:\n" + text));
    QCOMPARE(all.count("담당"), 3); // two boxes and "현업담당"
    QCOMPARE(all.count("팀장"), 2);
    QCOMPARE(all.count("본부장"), 2);
    QCOMPARE(all.count("7,205"), 2); // beside the header and under the lines
    // Guards against amounts built from unrounded prices: 1234.5 × 3 = 3,703.5, and the raw total
    // is 7,199.5.
    QVERIFY(!all.contains("7,199") && !all.contains("3,703"));
}

void TestRequestPrints::linePricesAreRoundedToWholeWon_data()
{
    // esti is a QVariant so the last row can pass a null price.
    QTest::addColumn<QVariant>("esti");
    QTest::addColumn<double>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<double>("amount");
    QTest::newRow("half goes up") << QVariant(1234.5) << 3.0 << "1,235" << 3705.0;
    QTest::newRow("small half") << QVariant(2.5) << 1.0 << "3" << 3.0;
    // 1000.49999 stays below the half and rounds down to 1,000, so 2 × 1,000 = 2,000.
    QTest::newRow("just under half") << QVariant(1000.49999) << 2.0 << "1,000" << 2000.0;
    // The price is rounded first (99.5 to 100) and only then multiplied: 100 × 0.5 = 50.
    QTest::newRow("fractional quantity") << QVariant(99.5) << 0.5 << "100" << 50.0;
    // A null price prints as an empty cell and counts as 0 in the total.
    QTest::newRow("no price") << QVariant() << 4.0 << "" << 0.0;
}

void TestRequestPrints::linePricesAreRoundedToWholeWon()
{
    QFETCH(QVariant, esti);
    QFETCH(double, qty);
    QFETCH(QString, price);
    QFETCH(double, amount);
    const QString purcNo = "PT9905ROUND";
    db::TransactionGuard tx(db::dbsDB()); // rolled back at the end
    // PURC_NUM 100 and an empty department keep this request apart from the one initTestCase
    // wrote.
    insertRequest(purcNo, 100, m_strg, {}, {{m_items[0], qty, esti, 0, {}, {}, {}}});

    TfrmOAP010 rpt;
    QVERIFY(rpt.Open(db::dbsDB(), purcNo));
    QCOMPARE(rpt.TotalAmount(), amount);
    // The form's total and requestprint::totalAmount must agree for every data row.
    QCOMPARE(requestprint::totalAmount(db::dbsDB(), purcNo), amount);
    const TReportPage page = rpt.PrepareRequest(kPrintTime)->pages[0];
    QCOMPARE(printed(page, "qrdESTI_AMT"), QStringList{price});
    // The expected total text uses the same #,##0 pattern, so 3705 becomes 3,705 and 0 becomes 0.
    QCOMPARE(printed(page, "qrlS_AMT"), QStringList{NumberFormat::format(amount, "#,##0")});
}

// Preview shows the form in a window of its own; printing goes through
// the print dialog; an unknown number shows and prints nothing.
void TestRequestPrints::previewAndPrint()
{
    // previewRequest returns true once a preview is shown, and exactly one preview window must
    // then be visible.
    QVERIFY(requestprints::previewRequest(kPurcNo));
    const auto previews = windowsOf<TReportPreviewWindow>();
    QCOMPARE(previews.size(), 1);
    QVERIFY2(previews[0]->windowTitle().endsWith("OAP010  구매의뢰서"), qPrintable(previews[0]->windowTitle()));
    // The window holds the laid-out report, so its first page can be searched for the first line's
    // amount.
    QVERIFY(previews[0]->Preview()->Report()->pages[0].Texts().contains("3,705"));

    QVERIFY(!requestprints::previewRequest("PT9905NONE"));
    QVERIFY(!requestprints::previewRequest(""));
    // An unknown or empty number must not open a second window.
    QCOMPARE(windowsOf<TReportPreviewWindow>().size(), 1);
    QVERIFY(!requestprints::printRequest("PT9905NONE")); // no print dialog either

    QString dialogClass;
    // The handler is given before printRequest because the print dialog is modal. It records the
    // dialog's class and presses Escape, which cancels printing.
    answerModals({[&](QWidget* modal) {
        dialogClass = modal->metaObject()->className();
        QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
    }});
    QVERIFY(!requestprints::printRequest(kPurcNo)); // cancelled
    QVERIFY2(dialogClass.contains("PrintDialog"), qPrintable(dialogClass));
}

void TestRequestPrints::resolutionReports_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("programId");
    QTest::newRow("Acts.mrd") << "Acts.mrd" << "결   의   서" << "OAP031";
    // This row asks with a different case of the name and extension, so the lookup must ignore
    // case.
    QTest::newRow("Cont_Acts.mrd") << "cont_acts.MRD" << "공사 및 수선 결의서" << "OAP041";
}

// The definitions take "/rp [PURC_NO]": the request's lines at the confirmed
// price where there is one, the vendor (else vendor A of the quotations),
// the total and the sign-off blocks. An unknown or missing number gives the
// empty form.
void TestRequestPrints::resolutionReports()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, programId);
    // Registering twice must still leave one working definition for each file.
    requestprints::registerReports();
    requestprints::registerReports();
    const TReportDefinition definition = FindReportDefinition(file);
    QVERIFY(definition);

    // ParseReportArguments turns the /rp text into the list the definition takes; further down,
    // the same definition is called with a list directly.
    auto prepared = definition(ParseReportArguments("/rp [" + kPurcNo + "]"));
    QVERIFY(prepared);
    const TReportPage& page = prepared->pages[0];
    QCOMPARE(printed(page, "qrlTitle"), QStringList{title});
    QCOMPARE(printed(page, "qrlCondition"), QStringList{"No. " + kPurcNo});
    QCOMPARE(printed(page, "qrdITEM_NAME"), m_itemNames);
    QCOMPARE(printed(page, "qrdPRICE"), (QStringList{"1,235", "950", "100"}));
    QCOMPARE(printed(page, "qrdAMT"), (QStringList{"3,705", "2,375", "1,000"}));
    QCOMPARE(printed(page, "qrdVENDOR_NAME"), (QStringList{"", m_vendorName, kVendorA}));
    QCOMPARE(printed(page, "qrlS_AMT"), QStringList{"7,080"});
    QCOMPARE(printed(page, "qrlS_AMT_HEAD"), QStringList{"7,080 원"});
    QCOMPARE(printed(page, "qrlPAY_CONDITION"), QStringList{"월말 현금"});
    QCOMPARE(printed(page, "qrlQUOTES"), QStringList{"A: " + kVendorA});
    QCOMPARE(printed(page, "qrlSignRequest"), QStringList{"신\n청\n부\n서"});
    QCOMPARE(printed(page, "qrlSignPurchaseBox3"), QStringList{"본부장"});
    QCOMPARE(printed(page, "qrlProgramID"), QStringList{programId});
    checkPaperForm(page);
    savePage(*prepared, programId.toLower() + ".png");

    // Both an unknown number and no argument at all must still give a page, with no lines and a
    // total of 0.
    for (const QStringList& args : {QStringList{"PT9905NONE"}, QStringList{}}) {
        auto empty = definition(args);
        QVERIFY(empty);
        QVERIFY(printed(empty->pages[0], "qrdITEM_NAME").isEmpty());
        QCOMPARE(printed(empty->pages[0], "qrlS_AMT"), QStringList{"0"});
    }
}

// The two viewer windows: new, shown, not modal, with their file and the
// argument text they build; the resolution's is a tool window on the
// search base with its own buttons hidden.
void TestRequestPrints::viewerWindows()
{
    // The cast yields null if openResolution returns a window of another type, and the next check
    // then fails.
    auto* acts = qobject_cast<TfrmOAP030*>(requestprints::openResolution(kPurcNo));
    QVERIFY(acts);
    QVERIFY(QTest::qWaitForWindowExposed(acts));
    QCOMPARE(acts->windowType(), Qt::Tool);
    // The window builds the /rp argument text from the number, but hands the viewer only the bare
    // number together with the file name.
    QCOMPARE(acts->ArgumentText(), "/rp [" + kPurcNo + "]");
    QCOMPARE(acts->Rdviewer401->FileName(), QString("Acts.mrd"));
    QCOMPARE(acts->Rdviewer401->Arguments(), QStringList{kPurcNo});
    QVERIFY(acts->Rdviewer401->Address().endsWith("/report/구매자재관리/Acts.mrd"));
    QCOMPARE(acts->Rdviewer401->Message(), QString());
    QVERIFY(acts->Rdviewer401->Preview()->Report()->pages[0].Texts().contains("결   의   서"));
    // The static casts give the initializer list a single element type. Each of these widgets must
    // be hidden in this window.
    for (QWidget* hidden : {static_cast<QWidget*>(acts->panSearch), static_cast<QWidget*>(acts->bbtSearch),
                            static_cast<QWidget*>(acts->bbtPrint), static_cast<QWidget*>(acts->bbtPreview)})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    // No modal widget may be active: the viewer must not block the window that opened it.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(savePicture(*acts, "oap030.png"));

    auto* works = qobject_cast<TfrmOAP040*>(requestprints::openWorksResolution(kPurcNo));
    QVERIFY(works);
    QVERIFY(QTest::qWaitForWindowExposed(works));
    // Opening the works resolution must neither close nor replace the first viewer.
    QVERIFY(acts->isVisible()); // a second window beside the first
    QCOMPARE(works->FileName(), QString("Cont_Acts.mrd"));
    QCOMPARE(works->ArgumentText(), "/rp [" + kPurcNo + "]");
    QCOMPARE(works->Rdviewer401->Message(), QString());
    QVERIFY(works->Rdviewer401->Preview()->Report()->pages[0].Texts().contains("공사 및 수선 결의서"));
    QVERIFY(savePicture(*works, "oap040.png"));
}

QTEST_MAIN(TestRequestPrints)
#include "tst_requestprints.moc"
