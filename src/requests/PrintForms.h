#pragma once

// Pieces of the paper forms of the request prints: framed cells (a grey
// caption beside its value), the sign-off blocks with their vertical label,
// and the ruled table of lines with its total row.

#include "framework/reports/ReportBands.h"
#include "toolkit/ReportModel.h"

#include <QList>
#include <QString>
#include <QStringList>

class TfrmZZP010;

namespace printforms {

constexpr qreal kCellHeight = 22;
constexpr qreal kPadding = 3;

// A caption cell: grey, bold, centred, framed.
TReportElement& captionCell(TReportBand* band, const QRectF& rect, const QString& text);
// A framed value cell named `name`; its text is set before the report is
// prepared.
TReportElement& valueCell(TReportBand* band, const QRectF& rect, const QString& name,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// A sign-off block: a narrow cell with `label` written downwards, one
// character a line, then one box per caption (the caption over an empty
// space for the signature). Elements are named `name` (the label),
// `name` + "Box1".. (captions). Answers the block's width.
constexpr qreal kSignLabelWidth = 24;
constexpr qreal kSignCaptionHeight = 20;
qreal addSignOffBlock(TReportBand* band, const QPointF& topLeft, qreal height, qreal boxWidth, const QString& name,
                      const QString& label, const QStringList& captions);
inline qreal signOffBlockWidth(qreal boxWidth, int boxes) { return kSignLabelWidth + boxWidth * boxes; }

// The table of lines: the column header band and the detail band, every
// cell framed; the columns are stretched over the page's width. Detail
// fields are named "qrd" + field ("qrdNo" for the running number). Answers
// the columns' left edges and widths, for the total row.
struct Placed {
    decl::PrintColumn column;
    qreal x = 0;
    qreal width = 0;
};
QList<Placed> addLineTable(TfrmZZP010& rpt, const QList<decl::PrintColumn>& columns);

// The total row under the table (summary band qrbSummary): `text` over the
// columns before `totalField`, the label qrlS_AMT under it (its text set
// before preparing), empty cells after.
TReportElement* addTotalRow(TfrmZZP010& rpt, const QList<Placed>& columns, const QString& text,
                            const QString& totalField);

} // namespace printforms
