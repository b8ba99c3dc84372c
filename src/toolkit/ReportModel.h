#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class TReportRecord;

// The banded report: a page, bands stacked down the page, elements on the
// bands. TReportPaginator (ReportPaginator.h) lays a report and its records
// out into pages; ReportRender.h draws those pages.
//
// Units. Page size and margins are in millimetres. Everything on a band
// (band heights, element rectangles, pen widths) is in report units of
// 1/96 inch: the screen pixels the layouts were designed in, so that a
// 330 x 33 box is as large as it always was. Font sizes are in points.
//
//   TReport rpt;                                   // A4 portrait, margins 10/15 mm
//   auto* head = rpt.AddBand(TReportBandKind::ColumnHeader, 24);
//   head->AddLabel({0, 4, 120, 16}, "품 목 명");
//   auto& grp = rpt.AddGroup("grpVendor", "CUST_CODE", 22, 22);
//   grp.header->AddField({0, 2, 200, 18}, "CUST_NAME");
//   grp.footer->AddField({500, 2, 100, 18}, "AMT", "#,##0").setAggregate(TAggregate::Sum);
//   auto* det = rpt.AddBand(TReportBandKind::Detail, 20);
//   det->AddField({0, 2, 120, 16}, "ITEM_NAME");
//   det->AddField({500, 2, 100, 16}, "AMT", "#,##0", Qt::AlignRight | Qt::AlignVCenter);
//   auto* foot = rpt.AddBand(TReportBandKind::PageFooter, 30);
//   foot->AddSystem({300, 8, 80, 16}, TSystemField::PageNumber, "Page ");

namespace report {
constexpr qreal UnitsPerInch = 96.0;
constexpr qreal UnitsPerMm = UnitsPerInch / 25.4;
constexpr qreal PointsToUnits = UnitsPerInch / 72.0;
inline constexpr qreal mm(qreal millimetres) { return millimetres * UnitsPerMm; }
} // namespace report

// Bands in the order they stand on a page. Page header and footer repeat on
// every page; the title prints once at the top of the first page; column
// headers under the page header of every page; group headers and footers
// around the records of a group; details once per record; the summary once
// after the last record.
enum class TReportBandKind { PageHeader, Title, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

// Values the paginator knows rather than the data.
enum class TSystemField {
    PageNumber,   // 1, 2, ...
    PageCount,    // the total, known once the whole report is laid out
    DateTime,     // print time, "yyyy-MM-dd hh:mm:ss" unless a format is given
    Date,         // "yyyy-MM-dd"
    Time,         // "hh:mm:ss"
    RecordNumber  // the running number of the current record, from 1
};

// A field's value accumulated over the records since its band last printed:
// in a group footer over the group, in the summary over the report, in the
// page footer over the page.
enum class TAggregate { None, Sum, Count, Min, Max, Average };

enum class TShape { Rectangle, RoundRect, Ellipse, HorzLine, VertLine };

// Sides of the frame drawn around a text element (combine with |).
enum TFrameSide { frNone = 0, frLeft = 1, frTop = 2, frRight = 4, frBottom = 8, frAll = 15 };

using TRecordFunction = std::function<QVariant(const TReportRecord&)>;

struct TReportElement {
    enum Kind { Label, Field, System, Line, Shape, Image };

    Kind kind = Label;
    QString name;          // qrlTitle, qrlPageTotal, ...; copied onto what it draws
    QRectF rect;           // inside its band, from the band's top left
    bool visible = true;

    // Text (Label, Field, System). For fields and system values the text is
    // printed in front of the value.
    QString text;
    QString field;               // Field: the data field
    TRecordFunction expression;  // Field: a computed value instead of `field`
    QString format;              // Field: NumberFormat pattern; System: QDateTime format
    TAggregate aggregate = TAggregate::None;
    TSystemField system = TSystemField::PageNumber;
    QFont font;
    QColor color = Qt::black;
    QColor background;           // invalid: transparent
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    qreal padding = 0;           // inset of the text inside rect, all sides
    int frame = frNone;          // TFrameSide flags
    QPen framePen{Qt::black, 1};

    // Line (from line.p1() to line.p2()) and Shape (inside rect).
    QLineF line;
    TShape shape = TShape::Rectangle;
    QPen pen{Qt::black, 1};
    QBrush brush;                // shape fill
    qreal radius = 6;            // RoundRect corners

    // Image, scaled into rect.
    QImage image;
    bool keepAspect = true;

    TReportElement& setName(const QString& value) { name = value; return *this; }
    TReportElement& setText(const QString& value) { text = value; return *this; }
    TReportElement& setFont(const QFont& value) { font = value; return *this; }
    TReportElement& setPointSize(qreal points) { font.setPointSizeF(points); return *this; }
    TReportElement& setBold(bool bold = true) { font.setBold(bold); return *this; }
    TReportElement& setAlignment(Qt::Alignment value) { alignment = value; return *this; }
    TReportElement& setFormat(const QString& value) { format = value; return *this; }
    TReportElement& setColor(const QColor& value) { color = value; return *this; }
    TReportElement& setBackground(const QColor& value) { background = value; return *this; }
    TReportElement& setWordWrap(bool value = true) { wordWrap = value; return *this; }
    TReportElement& setPadding(qreal value) { padding = value; return *this; }
    TReportElement& setFrame(int sides, const QPen& p = QPen(Qt::black, 1)) { frame = sides; framePen = p; return *this; }
    TReportElement& setAggregate(TAggregate value) { aggregate = value; return *this; }
    TReportElement& setExpression(TRecordFunction value) { expression = std::move(value); return *this; }
    TReportElement& setVisible(bool value) { visible = value; return *this; }
};

class TReportBand {
public:
    TReportBand(TReportBandKind kind, qreal height, const QString& name, const QFont& font);
    TReportBand(const TReportBand&) = delete;
    TReportBand& operator=(const TReportBand&) = delete;

    TReportBandKind kind;
    qreal height;
    QString name;
    bool enabled = true;
    // Summary: starts on a page of its own. (Groups have their own flag.)
    bool forceNewPage = false;
    // Asked for each record (for footers and the summary: the last record
    // printed); false leaves the band out.
    std::function<bool(const TReportRecord&)> printIf;
    // The font new text elements start with (the report's font).
    QFont defaultFont;

    // References stay valid while the band lives (elements are never moved).
    TReportElement& AddLabel(const QRectF& rect, const QString& text,
                             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    TReportElement& AddField(const QRectF& rect, const QString& field, const QString& format = {},
                             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    TReportElement& AddExpression(const QRectF& rect, TRecordFunction expression, const QString& format = {},
                                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    TReportElement& AddSystem(const QRectF& rect, TSystemField field, const QString& prefix = {},
                              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    TReportElement& AddLine(const QPointF& from, const QPointF& to, const QPen& pen = QPen(Qt::black, 1));
    TReportElement& AddShape(const QRectF& rect, TShape shape, const QPen& pen = QPen(Qt::black, 1),
                             const QBrush& brush = Qt::NoBrush);
    TReportElement& AddImage(const QRectF& rect, const QImage& image, bool keepAspect = true);

    // nullptr when no element has that name.
    TReportElement* Element(const QString& name);
    const std::deque<TReportElement>& Elements() const { return m_elements; }

private:
    TReportElement& add(TReportElement::Kind kind, const QRectF& rect);
    std::deque<TReportElement> m_elements;
};

// A level of grouping: a header printed when the key changes (and before the
// first record), a footer after the last record of each group. Groups nest
// in the order they were added, the first being the outermost.
struct TReportGroup {
    QString name;
    TRecordFunction key;
    TReportBand* header = nullptr;
    TReportBand* footer = nullptr;
    // Each group after the first starts on a new page.
    bool forceNewPage = false;
    // A group running on over a page break prints its header again at the
    // top of the new page.
    bool reprintHeaderOnNewPage = false;
};

class TReport {
public:
    TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    // ---- page
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{15, 10, 15, 10}; // left, top, right, bottom
    // With false the page header is left out on the first page / the page
    // footer on the last page.
    bool printHeaderOnFirstPage = true;
    bool printFooterOnLastPage = true;
    // The document's name: PDF title, preview caption, proposed file name.
    QString documentName;
    // The font new bands give their text elements.
    QFont font;

    // Page and printable area in report units (margins taken off).
    QSizeF PageSizeUnits() const;
    QRectF ContentRect() const;
    qreal ContentWidth() const { return ContentRect().width(); }

    // ---- bands
    // Any kind but GroupHeader / GroupFooter (those come with AddGroup).
    // Several bands of one kind print in the order they were added.
    TReportBand* AddBand(TReportBandKind kind, qreal height, const QString& name = {});
    TReportGroup& AddGroup(const QString& name, TRecordFunction key, qreal headerHeight, qreal footerHeight = 0);
    // Grouped by the value of one field.
    TReportGroup& AddGroup(const QString& name, const QString& keyField, qreal headerHeight, qreal footerHeight = 0);

    // The bands of one kind that are not part of a group, in order.
    std::vector<TReportBand*> Bands(TReportBandKind kind) const;
    const std::deque<TReportGroup>& Groups() const { return m_groups; }
    // By band name / element name over all bands; nullptr when none.
    TReportBand* Band(const QString& name) const;
    TReportElement* Element(const QString& name) const;

private:
    TReportBand* newBand(TReportBandKind kind, qreal height, const QString& name);
    std::vector<std::unique_ptr<TReportBand>> m_bands; // every band, group bands included
    std::deque<TReportGroup> m_groups;
};
