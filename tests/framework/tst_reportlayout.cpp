/*
 * Tests the printed list layout and the report viewer. OrderList adds a shaded column header and
 * one detail line per order item to a base layout, fillOrders supplies rows with predictable
 * numbers, and Prepare turns both into pages whose items are found by name. One test writes a PDF
 * and reads its text back with pdftotext, skipping when that tool is absent. Others check page
 * geometry, the parsing of "/rp [..]" argument text, the report address built from an ini file in
 * gExeDir, and how the viewer handles unknown, registered and failing report definitions.
 */
#include "common/Fonts.h"
#include "common/Session.h"
#include "framework/support/Errors.h"
#include "framework/reports/ReportViewer.h"
#include "framework/reports/ZZP010.h"
#include "framework/reports/ZZP020.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/ReportPreview.h"
#include "toolkit/ReportRender.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An order list the way the print screens build theirs: column titles and
// one line per order item under the layout's title band.
template <typename Base>
class OrderList : public Base {
public:
    // Base is the portrait or the landscape layout, and the tests expect the form name "frmOBP010"
    // to show as the printed program ID "OBP010". Members of Base need this-> because it is a
    // dependent base of the template.
    OrderList() : Base("frmOBP010")
    {
        this->qrlTitle->text = "발 주 현 황";
        // Columns are placed from the content width w: quantity starts 200 units from the right
        // edge and amount 100 units from it. Each header label is 96 wide, leaving 4 units between
        // them and at the right edge.
        const qreal w = this->qrpReport.ContentWidth();
        TReportBand* head = this->AddColumnHeader(24);
        const QFont bold = TfrmZZP010::ReportFont(9, true);
        head->AddShape({0, 2, w, 20}, TShape::Rectangle, QPen(Qt::black, 1), QColor(230, 230, 230));
        head->AddLabel({4, 2, 200, 20}, "품 목 명").setFont(bold);
        head->AddLabel({w - 200, 2, 96, 20}, "수  량", Qt::AlignCenter).setFont(bold);
        head->AddLabel({w - 100, 2, 96, 20}, "금  액", Qt::AlignCenter).setFont(bold);
        TReportBand* det = this->AddDetail(20);
        det->AddField({4, 2, 300, 16}, "ITEM_NAME");
        // Quantity prints one decimal and amount none, both with thousands separators. A thin grey
        // line at y 20, the band height, closes each detail row.
        det->AddField({w - 200, 2, 92, 16}, "QTY", "#,##0.0", Qt::AlignRight | Qt::AlignVCenter);
        det->AddField({w - 100, 2, 96, 16}, "AMT", "#,##0", Qt::AlignRight | Qt::AlignVCenter);
        det->AddLine({0, 20}, {w, 20}, QPen(QColor(170, 170, 170), 0.5));
    }
};

const QString kCondition = "◆발주기간 : 2026-05-01 ~ 2026-05-31     ◆거래처명 : 전체";
// A fixed print time lets the printed date line be compared exactly.
const QDateTime kPrintTime(QDate(2026, 5, 14), QTime(9, 30, 5));

// Row i gets item name i mod 10, quantity 2.5·(i+1) and amount 1234000 + 1000·i. Row 60 (i = 59)
// therefore has quantity 150.0 and amount 1,293,000, which the PDF test looks for on page 2.
void fillOrders(TClientDataSet& cds, int rows)
{
    static const QStringList items{"쌀(20kg)", "밀가루 중력분", "백설탕 15kg", "식용유 18L", "계란(특란) 30구",
                                   "한우 등심 1++", "양파(국내산)", "대파", "깐마늘", "고춧가루(태양초)"};
    QList<QVector<QVariant>> data;
    for (int i = 0; i < rows; ++i)
        data.append({items.at(i % items.size()), 2.5 * (i + 1), 1234000.0 + i * 1000});
    cds.Load({"ITEM_NAME", "QTY", "AMT"}, data);
}

// The text pdftotext reads from a PDF, blanks collapsed; null when the tool
// is missing.
QString pdfText(const QString& pdf)
{
    // A null QString tells the caller to skip. A failure instead returns non-null text, so the
    // test goes on and fails while showing the tool's error.
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty())
        return {};
    QProcess p;
    // "-" sends the text to standard output, where pages are separated by form feeds.
    p.start(tool, {"-enc", "UTF-8", pdf, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "pdftotext failed: " + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestReportLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfHoldsTitleConditionAndRows();
    void layoutGeometry_data();
    void layoutGeometry();
    void argumentText_data();
    void argumentText();
    void reportAddress();
    void viewerUnknownFile();
    void viewerShowsDefinition();
    void viewerDefinitionFails();

private:
    QTemporaryDir m_exeDir;
};

void TestReportLayout::initTestCase()
{
    // Font substitutions are set once, before any report is laid out. gExeDir points at a
    // temporary folder, so ini files are looked up there.
    InstallFontSubstitutions();
    gExeDir = WithTrailingSeparator(m_exeDir.path());
}

void TestReportLayout::pdfHoldsTitleConditionAndRows()
{
    OrderList<TfrmZZP010> rpt;
    TClientDataSet cds;
    fillOrders(cds, 60);
    auto prepared = rpt.Prepare(cds, kCondition, kPrintTime);

    // Sixty rows do not fit on one page, so the total is 2 and each page carries its own number.
    QCOMPARE(rpt.PageTotal(), 2);
    QCOMPARE(prepared->pages[0].Find("qrsPageNumber")->text, QString("1"));
    QCOMPARE(prepared->pages[0].Find("qrlPageTotal")->text, QString("2"));
    QCOMPARE(prepared->pages[1].Find("qrsPageNumber")->text, QString("2"));
    QVERIFY(!prepared->pages[1].Find("qrlTitle")); // the title band prints on the first page only

    if (qEnvironmentVariableIsSet("REPORT_PNG"))
        RenderReportPageImage(*prepared, 0, 110).save(qEnvironmentVariable("REPORT_PNG"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("OBP010.pdf");
    QVERIFY(SaveReportPdf(*prepared, pdf));
    const QString text = pdfText(pdf);
    if (text.isNull())
        QSKIP("pdftotext (poppler-utils) is not installed: the PDF was written but not read back");
    // pdftotext judges word gaps by their width, and a blank between two
    // Hangul syllables is narrower than it expects: compare without blanks.
    // Blanks must not come back as control characters.
    for (const QChar c : text)
        QVERIFY2(c >= ' ' || c == '\n' || c == '\f', qPrintable(QString("control character U+%1").arg(c.unicode(), 4, 16, QChar('0'))));
    // Whitespace is removed from both the page text and each expected string before comparing.
    const auto squeeze = [](QString s) { return s.remove(QRegularExpression("\\s")); };
    // value() returns an empty string for a missing page, so a short PDF fails the checks instead
    // of crashing.
    const QStringList pages = text.split('\f');
    const QString first = squeeze(pages.value(0));
    const QString second = squeeze(pages.value(1));
    // The first page must show the title, the condition, sample names, a formatted amount and
    // quantity, the print time, the program ID and the fixed heading lines.
    for (const QString& expected : {QString("발 주 현 황"), kCondition, QString("쌀(20kg)"), QString("한우 등심 1++"),
                                    QString("1,234,000"), QString("2.5"), QString("Date : 2026-05-14 09:30:05"),
                                    QString("OBP010"), QString("벨드리조트 주식회사"), QString("VELD RESORT")})
        QVERIFY2(first.contains(squeeze(expected)), qPrintable(expected + " not in:\n" + pages.value(0)));
    QVERIFY2(second.contains("1,293,000") && second.contains("150.0"), qPrintable(pages.value(1))); // the 60th row
    QVERIFY(!second.contains(squeeze("발 주 현 황")));
}

void TestReportLayout::layoutGeometry_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("TfrmZZP010") << false;
    QTest::newRow("TfrmZZP020") << true;
}

void TestReportLayout::layoutGeometry()
{
    QFETCH(bool, landscape);
    // Both layouts are used through TfrmZZP010, so the assignment from OrderList<TfrmZZP020> needs
    // TfrmZZP020 to derive from it.
    std::unique_ptr<TfrmZZP010> rpt;
    if (landscape)
        rpt = std::make_unique<OrderList<TfrmZZP020>>();
    else
        rpt = std::make_unique<OrderList<TfrmZZP010>>();
    TClientDataSet cds;
    fillOrders(cds, 3);
    auto prepared = rpt->Prepare(cds, kCondition, kPrintTime);
    const TReportPage& page = prepared->pages[0];

    // A4 in the orientation of the layout, margins 15 mm left and right.
    const QSizeF a4 = QSizeF(210, 297) * report::UnitsPerMm;
    QCOMPARE(prepared->pageSize, landscape ? a4.transposed() : a4);
    const qreal left = report::mm(15);
    const qreal width = prepared->pageSize.width() - 2 * left;

    const QRectF box = page.Find("qrsTitleBox")->rect;
    const QRectF shadow = page.Find("qrsTitleShadow")->rect;
    // The title box is a fixed 330 by 33, centred in the content width, 4 units below the 10 mm
    // top margin. Its shadow is the same rectangle moved 4 right and 4 down.
    QCOMPARE(box.size(), QSizeF(330, 33));
    QCOMPARE(box.center().x(), left + width / 2);
    QCOMPARE(box.top(), report::mm(10) + 4);
    QCOMPARE(shadow, box.translated(4, 4));
    // The shadow lies under the box, and the title over both.
    const auto indexOf = [&](const QString& name) { return page.Find(name) - page.items.constData(); };
    QVERIFY(indexOf("qrsTitleShadow") < indexOf("qrsTitleBox"));
    QVERIFY(indexOf("qrsTitleBox") < indexOf("qrlTitle"));
    QCOMPARE(page.Find("qrlTitle")->text, QString("발 주 현 황"));
    QCOMPARE(page.Find("qrlTitle")->font.pointSizeF(), 14.0);
    QCOMPARE(page.Find("qrlCondition")->text, kCondition);
    QCOMPARE(page.Find("qrlCondition")->font.pointSizeF(), 10.0);
    QCOMPARE(page.Find("qrlProgramID")->text, QString("OBP010"));
    QCOMPARE(page.Find("qrsDateTime")->text, QString("Date : 2026-05-14 09:30:05"));
    QVERIFY(page.Find("qriLogo") && !page.Find("qriLogo")->image.isNull());
    // The footer ends on the bottom margin.
    QCOMPARE(page.Find("qrsFooterLine")->line.y1() - 4 + 44, prepared->pageSize.height() - report::mm(10));
}

void TestReportLayout::argumentText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("values");

    // Values are the bracketed parts after "/rp": blanks between brackets are ignored and blanks
    // inside are kept. Empty brackets give empty values, text without brackets gives none, and an
    // unclosed last bracket still yields its value.
    QTest::newRow("blank after /rp") << "/rp [a][b]" << QStringList{"a", "b"};
    QTest::newRow("no blank") << "/rp[20260501][20260531][V001][]" << QStringList{"20260501", "20260531", "V001", ""};
    QTest::newRow("blanks between") << "/rp  [2026-05-01] [2026-05-31] [L001]"
                                    << QStringList{"2026-05-01", "2026-05-31", "L001"};
    QTest::newRow("empty values") << "/rp [][]" << QStringList{"", ""};
    QTest::newRow("Korean, blanks kept") << "/rp [비빔밥 정식]" << QStringList{"비빔밥 정식"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("only /rp") << "/rp " << QStringList{};
    QTest::newRow("unclosed") << "/rp [a][b" << QStringList{"a", "b"};
    // Shell-like characters come back unchanged as plain values.
    QTest::newRow("text is never run") << "/rp [a;rm -rf /][$(x)]" << QStringList{"a;rm -rf /", "$(x)"};
}

void TestReportLayout::argumentText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, values);
    QCOMPARE(ParseReportArguments(text), values);
}

void TestReportLayout::reportAddress()
{
    // The ini file is named after the test executable and looked up in gExeDir. It is removed
    // first, so the default base address is used.
    const QString ini = gExeDir + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".ini";
    QFile::remove(ini);
    QCOMPARE(ReportAddress("danga.mrd"), QString("http://localhost/report/구매자재관리/danga.mrd"));

    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A BASE_URL ending in "/" is joined to the report path without a doubled slash.
    f.write("[REPORT]\nBASE_URL=http://report.veld.example:8080/\n");
    f.close();
    QCOMPARE(ReportAddress("Cont_Order.mrd"), QString("http://report.veld.example:8080/report/구매자재관리/Cont_Order.mrd"));
    // The file is removed again, so later tests see the default.
    QFile::remove(ini);
}

void TestReportLayout::viewerUnknownFile()
{
    // No definition is registered for this file name. The viewer therefore shows a not-found
    // message naming the file, still shows the address and has no pages.
    TfrmReportViewer w("frmOXP030", "계약단가", "danga_old.mrd");
    w.SetArgumentText("/rp [A001][V001][20260501][20260531]");
    w.show();

    QCOMPARE(w.windowTitle(), QString("계약단가"));
    const QString message = w.Rdviewer401->Message();
    QVERIFY(message.startsWith("보고서 파일을 찾을 수 없습니다."));
    QVERIFY(message.contains("danga_old.mrd"));
    QVERIFY(w.findChild<QLabel*>("lblMessage")->isVisible());
    QCOMPARE(w.findChild<QLabel*>("stbAddress")->text(), QString("http://localhost/report/구매자재관리/danga_old.mrd"));
    QCOMPARE(w.Rdviewer401->Preview()->PageCount(), 0);
}

void TestReportLayout::viewerShowsDefinition()
{
    QStringList received;
    // The definition receives the bracketed values in order and builds a one-row list from them.
    // It has run by the time show() returns, as the check right after it requires.
    RegisterReportDefinition("Demo.mrd", [&](const QStringList& args) {
        received = args;
        OrderList<TfrmZZP010> rpt;
        TClientDataSet cds;
        cds.Load({"ITEM_NAME", "QTY", "AMT"}, {{args.value(1), 1, 1000}});
        return rpt.Prepare(cds, "◆발주일자 : " + args.value(0));
    });

    // The definition is registered as "Demo.mrd" and opened as "demo.MRD", so names are matched
    // without regard to case, as the removal under "demo.mrd" also shows.
    TfrmReportViewer w("frmOCP080", "집계자료(식자재)", "demo.MRD");
    w.SetArgumentText("/rp [2026-05-14][깐마늘]");
    w.show();

    QCOMPARE(received, QStringList({"2026-05-14", "깐마늘"}));
    QVERIFY(w.Rdviewer401->Message().isEmpty());
    TReportPreview* preview = w.Rdviewer401->Preview();
    QVERIFY(preview->isVisible());
    // The preview opens at 90 % zoom.
    QCOMPARE(preview->Zoom(), 0.9);
    QCOMPARE(preview->PageCount(), 1);
    const QStringList texts = preview->Report()->pages[0].Texts();
    QVERIFY(texts.contains("◆발주일자 : 2026-05-14"));
    QVERIFY(texts.contains("깐마늘"));

    // Registering an empty function removes the definition.
    RegisterReportDefinition("demo.mrd", {});
    QVERIFY(!FindReportDefinition("Demo.mrd"));
}

void TestReportLayout::viewerDefinitionFails()
{
    // An empty first value makes the definition throw EUserExcept.
    RegisterReportDefinition("fails.mrd", [](const QStringList& args) -> std::shared_ptr<const TPreparedReport> {
        if (args.value(0).isEmpty())
            throw EUserExcept("거래처 코드가 없습니다.");
        return nullptr;
    });
    TReportViewer viewer;
    // Open reports failure, and the message joins a fixed prefix with the exception's text.
    QVERIFY(!viewer.Open("fails.mrd", "/rp []"));
    QVERIFY(viewer.Message().startsWith("보고서를 만들 수 없습니다."));
    QVERIFY(viewer.Message().contains("거래처 코드가 없습니다."));
    // Removed so the name is free for other tests.
    RegisterReportDefinition("fails.mrd", {});
}

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
