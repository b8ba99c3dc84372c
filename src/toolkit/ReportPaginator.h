#pragma once

#include "toolkit/ReportModel.h"

#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QStringList>

#include <memory>

class TReportSource;

// One thing drawn on a page, in report units from the paper's top left.
struct TReportPrimitive {
    enum Kind { Text, Line, Rect, RoundRect, Ellipse, Image };

    Kind kind = Text;
    QString name;       // the element it came from ("" when unnamed)
    QRectF rect;        // Text, Rect, RoundRect, Ellipse, Image
    QLineF line;        // Line
    QString text;
    QFont font;
    QColor color;
    Qt::Alignment alignment;
    bool wordWrap = false;
    QPen pen;           // Line and shapes
    QBrush brush;       // shapes
    qreal radius = 0;   // RoundRect
    QImage image;
    bool keepAspect = true;
};

struct TReportPage {
    QList<TReportPrimitive> items;

    // The first primitive drawn for a named element; nullptr when none.
    const TReportPrimitive* Find(const QString& name) const;
    // Every primitive drawn for a named element, in drawing order.
    QList<const TReportPrimitive*> FindAll(const QString& name) const;
    // The texts of the page in drawing order.
    QStringList Texts() const;
};

// A report laid out: what the preview, the printer and the PDF file draw.
// Self-contained (no reference to the report or its data), so a preview may
// outlive the layout that made it.
struct TPreparedReport {
    QString documentName;
    QPageLayout pageLayout;   // paper, orientation, margins
    QSizeF pageSize;          // report units
    QDateTime printTime;
    QList<TReportPage> pages; // never empty

    int PageCount() const { return int(pages.size()); }
};

// Lays out a report over its records, page by page, in one pass. Page
// counts ("n / N") are written into the pages once the last page is known.
//
// Per page: the page header (unless left out on the first page), the title
// on the first page, the column headers, the headers of groups running on
// when they reprint; then records; then the page footer at the foot of the
// page. Per record: the headers of the groups whose key changed (kept on
// the page together with the record's detail), the detail bands, and after
// the record the footers of the groups that end with it (innermost first).
// After the last record the summary. A band that does not fit above the
// page footer moves to a new page; a band taller than an empty page is
// placed anyway and runs over.
class TReportPaginator {
public:
    // `data` may be null: then no detail or group band prints.
    static std::shared_ptr<TPreparedReport> Prepare(const TReport& report, TReportSource* data,
                                                    const QDateTime& printTime = QDateTime::currentDateTime());
};

// The text a data field shows for a value: the display format (NumberFormat)
// for numbers and numeric text, anything else as it is; NULL as "".
QString ReportFormatValue(const QVariant& value, const QString& format);
