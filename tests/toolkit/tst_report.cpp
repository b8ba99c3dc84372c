/*
 * Qt Test cases for the report toolkit. Each test builds a TReport from bands, fields and groups,
 * feeds it records from an in-memory source or a TClientDataSet, and lays it out with
 * TReportPaginator::Prepare. The checks then look up the placed primitives by name on each
 * prepared page, or inspect rendered page images, a saved PDF file or the preview widget. The
 * helpers in the anonymous namespace give most tests the same page geometry and detail band, so
 * their expected coordinates and per-page counts all follow from the 840-unit body.
 */
#include "toolkit/ClientDataSet.h"
#include "toolkit/ReportPaginator.h"
#include "toolkit/ReportPreview.h"
#include "toolkit/ReportRender.h"
#include "toolkit/ReportSource.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Records held in memory, read through the record source interface only.
class FakeSource : public TReportSource {
public:
    FakeSource(QStringList fields, QList<QVariantList> rows) : m_fields(std::move(fields)), m_rows(std::move(rows)) {}
    QStringList FieldNames() const override { return m_fields; }
    // Rewinds to row 0 and reports whether any row exists, so an empty source yields no records.
    bool First() override
    {
        m_row = 0;
        return m_row < m_rows.size();
    }
    // Moves past the last row and then keeps returning false; Value reads as an invalid QVariant
    // once the row is out of range.
    bool Next() override { return ++m_row < m_rows.size(); }
    QVariant Value(const QString& field) const override
    {
        // The requested name is upper-cased before lookup, so the field list must be given in
        // upper case. Lower-case requests such as "item_name" still find "ITEM_NAME", and unknown
        // names give an invalid QVariant.
        const int col = m_fields.indexOf(field.toUpper());
        return m_row < m_rows.size() && col >= 0 ? m_rows.at(m_row).value(col) : QVariant();
    }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    // Current row index, shared by First, Next and Value.
    int m_row = 0;
};

// n records NAME "r1".."rn" with QTY 1..n.
FakeSource numbered(int n)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows.append({QStringLiteral("r%1").arg(i), i});
    return FakeSource({"NAME", "QTY"}, rows);
}

// A 7.5 x 10 inch page without margins: 720 x 960 units. Page header 60 and
// page footer 60 leave 840 units for the body, from y 60 to y 900. The
// footer reads "n / N".
void setUpPage(TReport& r)
{
    // At 96 units an inch, 7.5 x 10 inches is 720 x 960 units. The empty margins make the page and
    // the content area coincide.
    r.pageSize = QPageSize(QSizeF(7.5, 10), QPageSize::Inch);
    r.marginsMm = QMarginsF();
    r.AddBand(TReportBandKind::PageHeader, 60)->AddLabel({0, 0, 720, 20}, "header").setName("head");
    TReportBand* foot = r.AddBand(TReportBandKind::PageFooter, 60);
    // The footer starts at y 900, so its elements placed 10 units down sit at y 910 on every page.
    foot->AddSystem({300, 10, 40, 20}, TSystemField::PageNumber).setName("pageNo");
    foot->AddLabel({340, 10, 20, 20}, "/").setName("slash");
    foot->AddSystem({360, 10, 40, 20}, TSystemField::PageCount).setName("pageTotal");
}

TReportBand* addDetail(TReport& r, qreal height)
{
    TReportBand* d = r.AddBand(TReportBandKind::Detail, height);
    d->AddField({0, 0, 200, 20}, "NAME").setName("detail");
    return d;
}

QString pageOf(const TReportPage& page)
{
    // Joins the three footer texts into "n / N", as shown on the page.
    return page.Find("pageNo")->text + " " + page.Find("slash")->text + " " + page.Find("pageTotal")->text;
}

// The texts of the named body elements, page by page, "|"-joined.
QStringList bodyTexts(const TPreparedReport& rep, const QStringList& names)
{
    QStringList pages;
    for (const TReportPage& page : rep.pages) {
        QStringList texts;
        // Only text primitives count, so shapes and other kinds with a matching name are skipped.
        for (const TReportPrimitive& p : page.items)
            if (p.kind == TReportPrimitive::Text && names.contains(p.name))
                texts << p.text;
        pages << texts.join('|');
    }
    return pages;
}

} // namespace

// Each slot builds its own report and source, so no state carries over between tests.
class TestReport : public QObject {
    Q_OBJECT

private slots:
    void pageNumbersTotalsAndFooterPlace();
    void detailPlacement_data();
    void detailPlacement();
    void nestedGroupsBreakWhereKeysChange();
    void groupPaging_data();
    void groupPaging();
    void summaryOnLastPage_data();
    void summaryOnLastPage();
    void fieldTexts_data();
    void fieldTexts();
    void dataSetSource();
    void renderScale_data();
    void renderScale();
    void lineBreaksStartNewLines();
    void pdfFile();
    void preview();
};

void TestReport::pageNumbersTotalsAndFooterPlace()
{
    TReport r;
    setUpPage(r);
    // Three 280-unit records fill the 840-unit body exactly, so 7 records split 3, 3, 1.
    addDetail(r, 280); // three records a page
    // A Sum field in the page footer totals QTY over that page's records only: 1+2+3 = 6, 4+5+6 =
    // 15, then 7.
    r.Bands(TReportBandKind::PageFooter).front()->AddField({500, 10, 100, 20}, "QTY").setAggregate(TAggregate::Sum).setName("pageSum");
    FakeSource src = numbered(7);
    auto rep = TReportPaginator::Prepare(r, &src);

    QCOMPARE(rep->PageCount(), 3);
    // Page totals count the records printed on their page.
    QCOMPARE(rep->pages[0].Find("pageSum")->text, QString("6"));
    QCOMPARE(rep->pages[1].Find("pageSum")->text, QString("15"));
    QCOMPARE(rep->pages[2].Find("pageSum")->text, QString("7"));
    QCOMPARE(pageOf(rep->pages[0]), QString("1 / 3"));
    QCOMPARE(pageOf(rep->pages[1]), QString("2 / 3"));
    // The total count N is known on every page, including the earlier ones, so it is filled in
    // after all pages are laid out.
    QCOMPARE(pageOf(rep->pages[2]), QString("3 / 3"));
    // The footer stands at the foot of every page, also of the short last one.
    for (const TReportPage& page : rep->pages)
        QCOMPARE(page.Find("pageNo")->rect.top(), 910.0);
}

void TestReport::detailPlacement_data()
{
    QTest::addColumn<qreal>("height");
    QTest::addColumn<int>("records");
    QTest::addColumn<QList<int>>("perPage");

    // 3 x 280 = 840 fills the body exactly.
    QTest::newRow("three a page") << 280.0 << 7 << QList<int>{3, 3, 1};
    // Two records take 600 units, and a third would end at 60 + 900 = 960, past the footer at 900.
    QTest::newRow("third does not fit") << 300.0 << 3 << QList<int>{2, 1};
    // Two records of 420 end exactly at 900. A record ending on the footer line still fits on the
    // page.
    QTest::newRow("exact fit stays") << 420.0 << 3 << QList<int>{2, 1};
    // A band taller than the body is still placed, one per page, rather than dropped or looping.
    QTest::newRow("taller than a page") << 1000.0 << 2 << QList<int>{1, 1};
    // With no records, one page is still produced, holding no detail bands.
    QTest::newRow("no records") << 100.0 << 0 << QList<int>{0};
}

void TestReport::detailPlacement()
{
    QFETCH(qreal, height);
    QFETCH(int, records);
    QFETCH(QList<int>, perPage);

    TReport r;
    setUpPage(r);
    addDetail(r, height);
    FakeSource src = numbered(records);
    auto rep = TReportPaginator::Prepare(r, &src);

    QList<int> counts;
    for (const TReportPage& page : rep->pages) {
        const auto details = page.FindAll("detail");
        counts << int(details.size());
        if (details.isEmpty())
            continue;
        // Each page's records start right under the page header and, when
        // they can, end above the footer.
        QCOMPARE(details.first()->rect.top(), 60.0);
        // The bottom check applies only to bands that fit in the 840-unit body. Taller bands
        // overrun the footer by necessity.
        if (height <= 840)
            QVERIFY(details.last()->rect.top() + height <= 900.0);
    }
    QCOMPARE(counts, perPage);
}

void TestReport::nestedGroupsBreakWhereKeysChange()
{
    TReport r;
    setUpPage(r);
    // A field with setText prints that text as a prefix before the field value, so this header
    // reads "R X".
    auto& region = r.AddGroup("grpRegion", "REGION", 20, 20);
    region.header->AddField({0, 0, 100, 20}, "REGION").setText("R ").setName("t");
    region.footer->AddField({0, 0, 100, 20}, "REGION").setText("r ").setName("t");
    region.footer->AddField({100, 0, 100, 20}, "QTY").setAggregate(TAggregate::Sum).setName("t");
    // Groups added later nest inside earlier ones, so KIND breaks within each REGION.
    auto& kind = r.AddGroup("grpKind", "KIND", 20, 20);
    kind.header->AddField({0, 0, 100, 20}, "KIND").setText("G ").setName("t");
    kind.footer->AddField({0, 0, 100, 20}, "KIND").setText("g ").setName("t");
    kind.footer->AddField({100, 0, 100, 20}, "QTY").setAggregate(TAggregate::Sum).setName("t");
    kind.footer->AddField({200, 0, 100, 20}, "QTY").setAggregate(TAggregate::Count).setName("t");
    r.AddBand(TReportBandKind::Detail, 20)->AddField({0, 0, 100, 20}, "NAME").setName("t");
    TReportBand* sum = r.AddBand(TReportBandKind::Summary, 20);
    // The summary sums all eight QTY values: 10+20+5+7+1+1000+1000+3 = 2046, formatted as "2,046".
    sum->AddField({0, 0, 100, 20}, "QTY", "#,##0").setAggregate(TAggregate::Sum).setText("total ").setName("t");

    // Keys compare by value: 1 and 1.0 are the same kind. Where the region
    // changes the kind starts again, although its key stays "B"; where both
    // change, both groups end.
    FakeSource src({"REGION", "KIND", "NAME", "QTY"}, {{"X", "A", "a1", 10},
                                                      {"X", "A", "a2", 20},
                                                      {"X", "B", "b1", 5},
                                                      {"Y", "B", "b2", 7},
                                                      {"Y", "B", "b3", 1},
                                                      {"Y", 1, "n1", 1000},
                                                      {"Y", 1.0, "n2", 1000},
                                                      {"Z", "C", "c1", 3}});
    auto rep = TReportPaginator::Prepare(r, &src);

    // All the bands, 20 units each, fit in the 840-unit body, so every text lands on page 1 in
    // print order.
    QCOMPARE(rep->PageCount(), 1);
    // Kind footers show the sum then the count, and region footers show the sum: X is 30+5 = 35,
    // and Y is 8+2000 = 2008.
    const QStringList expected{"R X", "G A", "a1", "a2", "g A", "30", "2",
                               "G B", "b1", "g B", "5", "1",
                               "r X", "35",
                               "R Y", "G B", "b2", "b3", "g B", "8", "2",
                               "G 1", "n1", "n2", "g 1", "2000", "2",
                               "r Y", "2008",
                               "R Z", "G C", "c1", "g C", "3", "1",
                               "r Z", "3",
                               "total 2,046"};
    QCOMPARE(bodyTexts(*rep, {"t"}).first().split('|'), expected);
}

void TestReport::groupPaging_data()
{
    QTest::addColumn<int>("inA");
    QTest::addColumn<bool>("reprint");
    QTest::addColumn<bool>("forceNewPage");
    // Expected body texts per page. In the first row, H A plus three records use 640 units, and H
    // B with b would need 240 more than the 200 left. The header therefore moves to the next page
    // with its first record instead of being left alone at the foot.
    QTest::addColumn<QStringList>("pages");

    // Header 40, details 200: a page holds a header and four records.
    QTest::newRow("header kept with its first record")
        << 3 << false << false << QStringList{"H A|a|a|a", "H B|b"};
    // H A and four records fill 840 exactly, so the fifth A record opens page 2, and the header is
    // printed again above it.
    QTest::newRow("group running on, header again")
        << 5 << true << false << QStringList{"H A|a|a|a|a", "H A|a|H B|b"};
    // The same overflow without reprinting: page 2 starts directly with the running record.
    QTest::newRow("group running on, no header")
        << 5 << false << false << QStringList{"H A|a|a|a|a", "a|H B|b"};
    // The first group has room on page 1, yet the B group still starts a new page.
    QTest::newRow("each group on a new page")
        << 1 << false << true << QStringList{"H A|a", "H B|b"};
}

void TestReport::groupPaging()
{
    QFETCH(int, inA);
    QFETCH(bool, reprint);
    QFETCH(bool, forceNewPage);
    QFETCH(QStringList, pages);

    TReport r;
    setUpPage(r);
    auto& g = r.AddGroup("grp", "KIND", 40);
    g.header->AddField({0, 0, 100, 20}, "KIND").setText("H ").setName("t");
    g.reprintHeaderOnNewPage = reprint;
    g.forceNewPage = forceNewPage;
    r.AddBand(TReportBandKind::Detail, 200)->AddField({0, 0, 100, 20}, "NAME").setName("t");

    // inA records of kind A, then a single B record that always closes the list.
    QList<QVariantList> rows;
    for (int i = 0; i < inA; ++i)
        rows.append(QVariantList{"A", "a"});
    rows.append(QVariantList{"B", "b"});
    FakeSource src({"KIND", "NAME"}, rows);
    auto rep = TReportPaginator::Prepare(r, &src);
    QCOMPARE(bodyTexts(*rep, {"t"}), pages);
}

void TestReport::summaryOnLastPage_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("total");

    // 2 x 280 + 50 = 610 fits. With 3 records the body is full at 840, so the summary alone takes
    // page 2. With 7 records, 3 + 3 + 1 leaves room on page 3. With no records, the total shows
    // "0" on the single page.
    QTest::newRow("room left") << 2 << 1 << "3";
    QTest::newRow("page full: summary on a new page") << 3 << 2 << "6";
    QTest::newRow("over pages") << 7 << 3 << "28";
    QTest::newRow("no records") << 0 << 1 << "0";
}

void TestReport::summaryOnLastPage()
{
    QFETCH(int, records);
    QFETCH(int, pages);
    QFETCH(QString, total);

    TReport r;
    setUpPage(r);
    addDetail(r, 280);
    TReportBand* s = r.AddBand(TReportBandKind::Summary, 50);
    s->AddField({0, 0, 100, 20}, "QTY").setAggregate(TAggregate::Sum).setName("total");
    FakeSource src = numbered(records);
    auto rep = TReportPaginator::Prepare(r, &src);

    QCOMPARE(rep->PageCount(), pages);
    // The summary appears only on the last page, never on earlier ones.
    for (int i = 0; i < pages - 1; ++i)
        QVERIFY(!rep->pages[i].Find("total"));
    const TReportPrimitive* t = rep->pages.last().Find("total");
    QVERIFY(t);
    QCOMPARE(t->text, total);
    // The summary band still ends above the footer at 900.
    QVERIFY(t->rect.bottom() <= 900);
    QCOMPARE(pageOf(rep->pages.last()), QStringLiteral("%1 / %1").arg(pages));
}

void TestReport::fieldTexts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    // 1234.4 rounds to a whole number under "#,##0" and gains a thousands separator.
    QTest::newRow("number") << QVariant(1234.4) << "#,##0" << "1,234";
    // Text that parses as a number is formatted like a number.
    QTest::newRow("numeric text") << QVariant("1234.56") << "#,##0.0" << "1,234.6";
    // Text that does not parse is printed unchanged despite the format.
    QTest::newRow("other text") << QVariant("10 EA") << "#,##0" << "10 EA";
    QTest::newRow("null") << QVariant() << "#,##0" << "";
    // Without a format, the double 0.1 + 0.2 prints as "0.3" and not with its binary rounding
    // digits.
    QTest::newRow("no format, no residue") << QVariant(0.1 + 0.2) << "" << "0.3";
    QTest::newRow("Korean") << QVariant("쌀(20kg)") << "" << "쌀(20kg)";
}

void TestReport::fieldTexts()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    TReport r;
    TReportBand* d = r.AddBand(TReportBandKind::Detail, 20);
    d->AddField({0, 0, 100, 20}, "V", format).setName("v");
    // An expression gets the whole record and formats its result exactly as a field with the same
    // format would, so both texts must agree apart from the "= " prefix.
    d->AddExpression({0, 0, 100, 20}, [](const TReportRecord& rec) { return rec.Value("V"); }, format)
        .setText("= ")
        .setName("x");
    FakeSource src({"V"}, QList<QVariantList>{QVariantList{value}});
    auto rep = TReportPaginator::Prepare(r, &src);
    QCOMPARE(rep->pages[0].Find("v")->text, expected);
    QCOMPARE(rep->pages[0].Find("x")->text, "= " + expected);
}

void TestReport::dataSetSource()
{
    TClientDataSet cds;
    // The third QTY is null and must print as an empty text.
    cds.Load({"ITEM_NAME", "QTY"}, {{"쌀", 1.5}, {"밀가루", 2}, {"설탕", QVariant()}});
    // The dataset's cursor is moved off the first record before printing, to show that the report
    // does not leave it elsewhere.
    cds.SetRecNo(2);
    QSignalSpy scrolls(&cds, &TClientDataSet::afterScroll);

    TReport r;
    TReportBand* d = r.AddBand(TReportBandKind::Detail, 20);
    d->AddField({0, 0, 100, 20}, "item_name").setName("name");
    d->AddField({100, 0, 100, 20}, "QTY", "#,##0.0").setName("qty");
    d->AddSystem({200, 0, 40, 20}, TSystemField::RecordNumber).setName("no");
    // TDataSetReportSource reads the dataset through the record source interface for the
    // paginator.
    TDataSetReportSource src(cds);
    auto rep = TReportPaginator::Prepare(r, &src);

    // RecordNumber counts printed records from 1, independent of the dataset's own position.
    QCOMPARE(bodyTexts(*rep, {"name", "qty", "no"}).first(), QString("쌀|1.5|1|밀가루|2.0|2|설탕||3"));
    // After printing, the cursor is back on record 2, and no afterScroll signal was emitted while
    // the source walked the records.
    QCOMPARE(cds.RecNo(), 2);
    QCOMPARE(scrolls.count(), 0);
}

void TestReport::renderScale_data()
{
    QTest::addColumn<qreal>("dpi");
    QTest::newRow("screen") << 96.0;
    QTest::newRow("double") << 192.0;
    QTest::newRow("print") << 300.0;
}

void TestReport::renderScale()
{
    QFETCH(qreal, dpi);

    TReport r;
    r.pageSize = QPageSize(QSizeF(7.5, 10), QPageSize::Inch);
    // 25.4 mm is one inch, which is 96 units, so content starts at (96, 96).
    r.marginsMm = QMarginsF(25.4, 25.4, 0, 0); // content from (96, 96)
    TReportBand* b = r.AddBand(TReportBandKind::Title, 400);
    // A filled black square with no pen covers page units 196 to 246 on both axes, so its centre
    // is 221.
    b->AddShape({100, 100, 50, 50}, TShape::Rectangle, Qt::NoPen, Qt::black);
    QFont big;
    big.setPointSizeF(72); // one inch
    b->AddLabel({0, 200, 600, 150}, "H", Qt::AlignLeft | Qt::AlignTop).setFont(big);
    auto rep = TReportPaginator::Prepare(r, nullptr);
    const QImage img = RenderReportPageImage(*rep, 0, dpi);

    // The image scales page units by dpi / 96, so every probe point is scaled by k.
    const qreal k = dpi / 96;
    QCOMPARE(img.size(), QSize(qRound(720 * k), qRound(960 * k)));
    QCOMPARE(img.pixelColor(qRound(221 * k), qRound(221 * k)), QColor(Qt::black));
    // x 190 is left of the square and y 254 is below it. Both must stay white, so the fill does
    // not spill at any scale.
    QCOMPARE(img.pixelColor(qRound(190 * k), qRound(221 * k)), QColor(Qt::white));
    QCOMPARE(img.pixelColor(qRound(221 * k), qRound(254 * k)), QColor(Qt::white));

    // The capital's ink is about 0.7 of the point size at any resolution.
    int top = -1;
    int bottom = -1;
    // Scans the label's box, page y 296 to 446, row by row for any dark pixel.
    for (int y = qRound(296 * k); y < qRound(446 * k); ++y) {
        for (int x = qRound(96 * k); x < qRound(300 * k); ++x) {
            if (qGray(img.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                // One dark pixel marks the row as inked, so the scan moves on to the next row.
                break;
            }
        }
    }
    // The inked height in pixels divided by dpi gives inches, which makes the check independent of
    // resolution.
    const qreal inkInInches = (bottom - top + 1) / dpi;
    QVERIFY2(inkInInches > 0.6 && inkInInches < 0.8, qPrintable(QString::number(inkInInches)));
}

// "가\n나\n다" stands one syllable a line, as the vertical labels of the
// sign-off boxes are written.
void TestReport::lineBreaksStartNewLines()
{
    TReport r;
    TReportBand* b = r.AddBand(TReportBandKind::Title, 300);
    QFont f;
    // 15 pt at 96 dpi is 20 units.
    f.setPointSizeF(15); // 20 units a line
    b->AddLabel({0, 0, 60, 200}, "가\n나\n다", Qt::AlignCenter).setFont(f);
    auto rep = TReportPaginator::Prepare(r, nullptr);
    const QImage img = RenderReportPageImage(*rep, 0, 96);

    // Pixel coordinates equal units here because the image is rendered at 96 dpi.
    const QRectF content = r.ContentRect();
    int top = -1, bottom = -1, left = img.width(), right = -1;
    for (int y = int(content.top()); y < int(content.top()) + 200; ++y)
        for (int x = int(content.left()); x < int(content.left()) + 60; ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                top = top < 0 ? y : top;
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    QVERIFY(top >= 0);
    // One line would be about 20 units of ink, so more than 45 means the "\n" breaks produced
    // three stacked lines.
    QVERIFY2(bottom - top > 45, qPrintable(QString::number(bottom - top))); // three lines, not one
    // Stacked lines keep the ink about one syllable wide, instead of the text running across the
    // 60-unit label.
    QVERIFY2(right - left < 30, qPrintable(QString::number(right - left)));  // one syllable wide
}

void TestReport::pdfFile()
{
    TReport r;
    setUpPage(r);
    addDetail(r, 280);
    FakeSource src = numbered(7);
    auto rep = TReportPaginator::Prepare(r, &src);

    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    QString error;
    // SaveReportPdf returns true on success and fills the error string otherwise.
    QVERIFY(SaveReportPdf(*rep, path, &error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // The PDF page tree counts 3 pages, the same as the prepared report.
    QVERIFY(pdf.contains("/Count 3"));

    // Writing into a missing directory makes QPainter::begin fail and print this warning, which
    // the test expects rather than treats as a failure.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    // The failing save returns false, and its error message names the target file.
    QVERIFY(!SaveReportPdf(*rep, dir.filePath("missing/dir/report.pdf"), &error));
    QVERIFY(error.contains("report.pdf"));
}

void TestReport::preview()
{
    TReport r;
    r.documentName = "OBP010";
    setUpPage(r);
    addDetail(r, 280);
    FakeSource src = numbered(7);

    TReportPreview w;
    w.resize(800, 600);
    w.show();
    // SetReport is called after show, so the page label and buttons must refresh on a report set
    // later.
    w.SetReport(TReportPaginator::Prepare(r, &src));
    auto* page = w.findChild<QLabel*>("lblPage");
    auto* next = w.findChild<QToolButton*>("btnNext");
    auto* prior = w.findChild<QToolButton*>("btnPrior");
    QCOMPARE(page->text(), QString("1 / 3"));
    // Page 1 is shown first, so the previous-page button is disabled.
    QVERIFY(!prior->isEnabled());
    next->click();
    next->click();
    // PageIndex is zero-based: two clicks from index 0 reach the third page.
    QCOMPARE(w.PageIndex(), 2);
    QCOMPARE(page->text(), QString("3 / 3"));
    QVERIFY(!next->isEnabled());
    // An index past the last page leaves the preview on the last page.
    w.SetPageIndex(99);
    QCOMPARE(w.PageIndex(), 2);

    QTemporaryDir dir;
    QString proposed;
    QString answer = dir.filePath("orders"); // no extension: ".pdf" is added
    // The dialog hook replaces the file dialog. It receives the proposed path and returns the
    // chosen one, and an empty answer means cancel.
    SetReportPdfFileDialog([&](QWidget*, const QString& p) {
        proposed = p;
        return answer;
    });
    w.findChild<QToolButton*>("btnSavePdf")->click();
    // The proposed file name comes from documentName plus ".pdf".
    QVERIFY(proposed.endsWith("/OBP010.pdf"));
    QVERIFY(QFile::exists(dir.filePath("orders.pdf")));

    // An empty answer makes SaveAsPdf return false without writing.
    answer.clear(); // cancelled
    QVERIFY(!w.SaveAsPdf());
    SetReportPdfFileDialog({});

    // A zoom of 2.0 shows as "200%" in the zoom combo box.
    w.SetZoom(2.0);
    QCOMPARE(w.findChild<QComboBox*>("cboZoom")->currentText(), QString("200%"));
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
