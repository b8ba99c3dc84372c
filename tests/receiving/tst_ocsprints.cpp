/*
 * Checks the prints of the receiving statement screen TfrmOCS030 against a receipt fixture
 * inserted before every test. Each test opens the screen for vendor v1, searches with F3, then
 * previews or prints. It reads the prepared report back by primitive name, optionally saves the
 * first page as a picture, and reads back the PDF text when a reader is available. cleanup deletes
 * the preview and viewer windows a test leaves behind, so the next test's LastReport and
 * LastViewer start fresh. viewerReports also runs a built-in report definition directly with the
 * argument text the viewer windows receive.
 */
#include "ReceiptFixture.h"

#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "framework/reports/ReportViewer.h"
#include "framework/support/ClassFilter.h"
#include "receiving/OCP090.h"
#include "receiving/OCS030.h"
#include "toolkit/ReportPreview.h"
#include "toolkit/ReportRender.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// Gathers the text of each Text primitive with this name, page by page in the order FindAll
// returns them. A comparison with a one-element list such as {"1,700"} therefore also asserts that
// the field was printed exactly once.
QStringList printed(const TPreparedReport& rpt, const QString& name)
{
    QStringList out;
    for (const TReportPage& page : rpt.pages)
        for (const TReportPrimitive* p : page.FindAll(name))
            if (p->kind == TReportPrimitive::Text)
                out << p->text;
    return out;
}

// The first page as a picture in the folder PURCHASING_SCREENSHOTS names.
void savePage(const TPreparedReport& rpt, const QString& file)
{
    // With the variable unset nothing is rendered or saved, and the test asserts nothing here;
    // only page 0 is rendered.
    const QString dir = qEnvironmentVariable("PURCHASING_SCREENSHOTS");
    if (!dir.isEmpty())
        QVERIFY(RenderReportPageImage(rpt, 0, 110).save(QDir(dir).filePath(file)));
}

// The text of the report as a PDF reads back, without blanks (the reader
// spaces letters its own way); null without pdftotext.
QString pdfOf(const TPreparedReport& rpt)
{
    // The temporary directory and the PDF in it are removed on return, after the text has been
    // read.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    // A failed save returns a non-null marker, so the callers' contains checks run and report the
    // failure instead of being skipped.
    if (!SaveReportPdf(rpt, pdf))
        return QStringLiteral("(no pdf)");
    const QString text = pdfText(pdf);
    // Null text passes through so callers can skip the PDF checks; otherwise all whitespace goes,
    // which is why "구 매 부 서" is searched as "구매부서".
    return text.isNull() ? text : QString(text).remove(QRegularExpression("\\s"));
}

} // namespace

class TestReceivingPrints : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lineStatement();
    void summaryStatement();
    void summaryStatementNeedsAVendor();
    void viewerReports();

private:
    std::unique_ptr<TfrmOCS030> openStatement();

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    ReceiptFixture m_f;
};

// Runs before every test slot, so each test gets its own message recorder and a newly inserted
// fixture.
void TestReceivingPrints::init()
{
    m_client = std::make_unique<DemoClient>();
    m_messages = std::make_unique<RecordingMessages>();
    m_f = insertReceiptFixture();
}

void TestReceivingPrints::cleanup()
{
    // Preview and viewer windows are top-level and not owned by the screen's unique_ptr, so they
    // are deleted here rather than carried into the next test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TReportPreviewWindow*>(w) || qobject_cast<TfrmReportViewer*>(w))
            delete w;
    m_messages.reset();
    m_client.reset();
}

std::unique_ptr<TfrmOCS030> TestReceivingPrints::openStatement()
{
    // showActive may return null; the callers' QVERIFY(w) then fails the test before any print is
    // tried.
    auto w = showActive<TfrmOCS030>(QSize(1280, 760));
    if (w) {
        edit(*w, "edtC_CODE_S")->setText(m_f.v1);
        edit(*w, "edtC_CODE_NM_S")->setText(m_f.v1Name);
        QTest::keyClick(w.get(), Qt::Key_F3); // printing waits for a list
    }
    return w;
}

// V1's lines of the day with their conditions and exact totals
// (1000 + 300.25 + 400).
void TestReceivingPrints::lineStatement()
{
    auto w = openStatement();
    QVERIFY(w);
    w->bbtPrintClick(); // both buttons preview
    auto rpt = w->LastReport();
    QVERIFY(rpt);
    QCOMPARE(printed(*rpt, "qrdINSP_DATE").size(), 3);
    // The three lines sum to 1700.25, printed in whole won as "1,700".
    QCOMPARE(printed(*rpt, "qrtAMT"), QStringList{"1,700"});
    QCOMPARE(printed(*rpt, "qrtTAX_AMT"), QStringList{"170"});
    QCOMPARE(printed(*rpt, "qrlCondition1"), QStringList{"◆기    간 : " + m_f.today + " ~ " + m_f.today});
    QCOMPARE(printed(*rpt, "qrlCondition2"), QStringList{"◆거 래 처 : " + m_f.v1Name});
    QCOMPARE(printed(*rpt, "qrlCondition4"), QStringList{"◆품목유형 : [전체] [전체] [전체]"});
    QCOMPARE(printed(*rpt, "qrlSignOffHeading"), QStringList{"구 매 부 서"});
    savePage(*rpt, "ocp030.png");

    // A null string means no PDF text reader is present, and the PDF checks are left out.
    const QString text = pdfOf(*rpt);
    if (!text.isNull()) {
        // The item name has its blanks removed to match the whitespace-free text pdfOf returns.
        for (const QString& s : {QString("입고명세서"), QString(m_f.i1Name).remove(' '), QString("1,700"),
                                 QString("구매부서"), QString("◆품목유형:[전체][전체][전체]")})
            QVERIFY2(text.contains(s), qPrintable(s));
    }
}

// One row per receipt (the first line's item + " 외종"), V1's return of
// goods as a negative row, the exchange left out; class and item fields
// have no effect.
void TestReceivingPrints::summaryStatement()
{
    auto w = openStatement();
    QVERIFY(w);
    w->findChild<QRadioButton*>("rgReport_gb2")->setChecked(true);
    edit(*w, "edtITEM_CODE")->setText(m_f.i2);
    QComboBox* major = w->ClassFilter()->ComboBox1;
    // The major class is chosen by its data value; with the item field it sets a filter that the
    // summary print must ignore.
    major->setCurrentIndex(major->findData(m_f.i2Major));
    w->bbtPreviewClick();
    auto rpt = w->LastReport();
    QVERIFY(rpt);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(printed(*rpt, "qrdINSP_NO"), (QStringList{"RT0001", "RT0003", "반    품"}));
    QCOMPARE(printed(*rpt, "qrdITEM_NAME").first(), m_f.i1Name + " 외종");
    // 1,300 + 400 − 100 gives the 1,600 total below; adding the 160 tax gives 1,760.
    QCOMPARE(printed(*rpt, "qrdPUT_AMT"), (QStringList{"1,300", "400", "-100"}));
    QCOMPARE(printed(*rpt, "qrtPUT_AMT"), QStringList{"1,600"});
    QCOMPARE(printed(*rpt, "qrtTAX_AMT"), QStringList{"160"});
    QCOMPARE(printed(*rpt, "qrtSUM_AMT"), QStringList{"1,760"});
    // The return row is numbered too, so the numbers run 1 to 3.
    QCOMPARE(printed(*rpt, "qrdNo"), (QStringList{"1", "2", "3"}));
    savePage(*rpt, "ocp060.png");

    const QString text = pdfOf(*rpt);
    if (!text.isNull()) {
        for (const QString& s : {QString("입고명세서(합계)"), QString("-110"), QString("1,760")})
            QVERIFY2(text.contains(s), qPrintable(s));
    }
}

void TestReceivingPrints::summaryStatementNeedsAVendor()
{
    auto w = showActive<TfrmOCS030>(QSize(1280, 760));
    QVERIFY(w);
    // A list is searched first, so the refusal below comes from the missing vendor and not from an
    // empty list.
    QTest::keyClick(w.get(), Qt::Key_F3);
    w->findChild<QRadioButton*>("rgReport_gb2")->setChecked(true);
    w->bbtPreviewClick();
    QCOMPARE(m_messages->infos, QStringList{"거래처는 반드시 선택하세요"});
    QVERIFY(!w->LastReport());
    // After the refusal, focus is placed on the vendor name field.
    QCOMPARE(QApplication::focusWidget(), w->findChild<QWidget*>("edtC_CODE_NM_S"));
}

// The buttons open a new viewer window each with the argument text of the
// search; the built-in reports read it back: food ingredients only (I1),
// by warehouse and vendor or by item, and the receiving statement totals.
void TestReceivingPrints::viewerReports()
{
    auto w = openStatement();
    QVERIFY(w);
    const QString day = QString(m_f.today).remove('-');
    // Example: with today 2026-05-04 the text is "/rp [20260504][20260504][" + v1 + "][][]".
    const QString args = "/rp [" + day + "][" + day + "][" + m_f.v1 + "][][]";

    w->bbtPrint_All->click();
    TfrmReportViewer* all = w->LastViewer();
    QVERIFY(all);
    QCOMPARE(all->windowTitle(), QString("집계자료(식자재)"));
    QCOMPARE(all->FileName(), QString("store_list.mrd"));
    QCOMPARE(all->ArgumentText(), args);
    // An empty message goes with a report having been produced, which is read back on the next
    // lines.
    QCOMPARE(all->Rdviewer401->Message(), QString());
    auto rpt = all->Rdviewer401->Preview()->Report();
    QVERIFY(rpt);
    QCOMPARE(printed(*rpt, "qrdC_CODE_NM"), QStringList{m_f.v1Name});
    QCOMPARE(printed(*rpt, "qrtAMT"), QStringList{"1,300"});

    w->bbtPrint_ITEM->click();
    TfrmReportViewer* items = w->LastViewer();
    // A second click must yield a different window, not reuse the first viewer.
    QVERIFY(items && items != all);
    QCOMPARE(items->windowTitle(), QString("품목별집계자료(식자재)"));
    QCOMPARE(items->Rdviewer401->Message(), QString());
    rpt = items->Rdviewer401->Preview()->Report();
    QVERIFY(rpt);
    QCOMPARE(printed(*rpt, "qrdITEM_NAME"), QStringList{m_f.i1Name});
    QCOMPARE(printed(*rpt, "qrdPUT_QTY"), QStringList{"13"});

    // The statement totals are run directly through the definition registered under OCP090's file
    // name, with no window; the result must match the summary print's 1,760.
    const TReportDefinition totals = FindReportDefinition(TfrmOCP090::ReportFileName());
    QVERIFY(totals);
    rpt = totals(ParseReportArguments(args));
    QVERIFY(rpt);
    QCOMPARE(printed(*rpt, "qrtSUM_AMT"), QStringList{"1,760"});
}

QTEST_MAIN(TestReceivingPrints)
#include "tst_ocsprints.moc"
