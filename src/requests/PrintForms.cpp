/*
 * Builds framed caption and value cells, sign-off blocks, and the line table with its total row,
 * all from band labels, fields and system elements. Captions share one grey fill and a bold
 * 9-point font, while value and detail cells use the plain font with padding. addLineTable returns
 * where each column landed, and addTotalRow takes that list so its cells line up under the table.
 */
#include "requests/PrintForms.h"

#include "framework/reports/ZZP010.h"

namespace printforms {

namespace {

// Grey shared by the caption cells and the vertical label of each sign-off block.
const QColor kCaptionFill(232, 232, 232);
constexpr qreal kHeaderHeight = 26;
constexpr qreal kRowHeight = 22;

} // namespace

TReportElement& captionCell(TReportBand* band, const QRectF& rect, const QString& text)
{
    return band->AddLabel(rect, text, Qt::AlignCenter)
        .setFont(TfrmZZP010::ReportFont(9, true))
        .setBackground(kCaptionFill)
        .setFrame(frAll);
}

TReportElement& valueCell(TReportBand* band, const QRectF& rect, const QString& name, Qt::Alignment alignment)
{
    return band->AddLabel(rect, QString(), alignment)
        .setName(name)
        .setFont(TfrmZZP010::ReportFont(9))
        .setPadding(kPadding)
        .setFrame(frAll);
}

qreal addSignOffBlock(TReportBand* band, const QPointF& topLeft, qreal height, qreal boxWidth, const QString& name,
                      const QString& label, const QStringList& captions)
{
    // One character a line, blanks left out: "신청부서" -> "신\n청\n부\n서".
    QStringList letters;
    // Blanks are dropped, so a label with or without spaces prints the same column of characters.
    for (const QChar c : label)
        if (!c.isSpace())
            letters << QString(c);
    band->AddLabel({topLeft.x(), topLeft.y(), kSignLabelWidth, height}, letters.join(QLatin1Char('\n')),
                   Qt::AlignCenter)
        .setName(name)
        .setFont(TfrmZZP010::ReportFont(9, true))
        .setBackground(kCaptionFill)
        .setFrame(frAll);
    // Box i starts after the label at boxWidth*i. Its caption takes the top kSignCaptionHeight and
    // the empty signature area takes the rest: a height of 88 leaves 68.
    for (int i = 0; i < captions.size(); ++i) {
        const qreal x = topLeft.x() + kSignLabelWidth + boxWidth * i;
        captionCell(band, {x, topLeft.y(), boxWidth, kSignCaptionHeight}, captions.at(i))
            .setName(name + QStringLiteral("Box") + QString::number(i + 1));
        band->AddLabel({x, topLeft.y() + kSignCaptionHeight, boxWidth, height - kSignCaptionHeight}, QString())
            .setFrame(frAll);
    }
    // The result equals signOffBlockWidth, so a caller can place a neighbouring block with either
    // one.
    return signOffBlockWidth(boxWidth, int(captions.size()));
}

QList<Placed> addLineTable(TfrmZZP010& rpt, const QList<decl::PrintColumn>& columns)
{
    const qreal w = rpt.qrpReport.ContentWidth();
    // Every column is scaled by w / declared. With declared widths summing to 964 on a content
    // width of 1000, a 190 column prints about 197 wide.
    qreal declared = 0;
    for (const decl::PrintColumn& c : columns)
        declared += c.width;
    QList<Placed> placed;
    qreal x = 0;
    for (const decl::PrintColumn& c : columns) {
        const qreal width = c.width * w / declared;
        placed.append({c, x, width});
        x += width;
    }

    TReportBand* head = rpt.AddColumnHeader(kHeaderHeight);
    TReportBand* detail = rpt.AddDetail(kRowHeight);
    for (const Placed& p : placed) {
        // The running-number column has no field, so it is named "No". Header cells become "qrh" +
        // name and detail cells "qrd" + name.
        const QString name = p.column.rowNumber ? QStringLiteral("No") : p.column.field;
        captionCell(head, {p.x, 0, p.width, kHeaderHeight}, p.column.title).setName(QStringLiteral("qrh") + name);
        const QRectF cell(p.x, 0, p.width, kRowHeight);
        // The running number is the system record number; every other column binds to its field
        // with its format.
        TReportElement& e = p.column.rowNumber
            ? detail->AddSystem(cell, TSystemField::RecordNumber, QString(), p.column.alignment)
            : detail->AddField(cell, p.column.field, p.column.format, p.column.alignment);
        e.setName(QStringLiteral("qrd") + name).setFont(TfrmZZP010::ReportFont(9)).setPadding(kPadding);
        // Detail cells have no top edge: the header's frame or the row above draws that line.
        e.setFrame(frLeft | frRight | frBottom);
    }
    return placed;
}

TReportElement* addTotalRow(TfrmZZP010& rpt, const QList<Placed>& columns, const QString& text,
                            const QString& totalField)
{
    // The summary band is two units taller than a detail row.
    TReportBand* band = rpt.qrpReport.AddBand(TReportBandKind::Summary, kRowHeight + 2, QStringLiteral("qrbSummary"));
    qreal textRight = 0;
    TReportElement* total = nullptr;
    // Columns before totalField only widen the caption, the total column gets the qrlS_AMT cell,
    // and later columns get empty framed cells. When no column matches, total stays null and the
    // caption spans every column.
    for (const Placed& p : columns) {
        const QRectF cell(p.x, 0, p.width, kRowHeight + 2);
        if (p.column.field == totalField) {
            total = &valueCell(band, cell, QStringLiteral("qrlS_AMT"), Qt::AlignRight | Qt::AlignVCenter);
            total->setBold();
        } else if (total) {
            band->AddLabel(cell, QString()).setFrame(frAll);
        } else {
            textRight = p.x + p.width;
        }
    }
    // Added after the loop because its width is known only once the total column has been found.
    captionCell(band, {0, 0, textRight, kRowHeight + 2}, text).setName(QStringLiteral("qrlSummary"));
    return total;
}

} // namespace printforms
