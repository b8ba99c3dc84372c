/*
 * Turns a decl::Layout into a report form. place() spreads the declared column widths across the
 * page, and MakeLayout adds bands top to bottom: sign-off and conditions, column header, detail
 * (one band or a shaded odd/even pair), an optional group footer, and the summary. Sum totals do
 * not come from the engine. An ExactTotals built once over the data holds them, and the expression
 * elements share it through a shared_ptr that outlives MakeLayout. Count totals use the engine's
 * own aggregate. The layout's extend hook runs last, over the finished bands.
 */
#include "framework/reports/ReportBands.h"

#include "framework/reports/ZZP010.h"
#include "framework/reports/ZZP020.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/ReportSource.h"

#include <QHash>

#include <cmath>

namespace decl {

PrintColumn PrintCol(const QString& field, const QString& title, qreal width, const QString& format)
{
    PrintColumn c;
    c.field = field;
    c.title = title;
    c.width = width;
    c.format = format;
    // A formatted column is taken as numeric, so it is right-aligned; later right() or center()
    // calls can still change this.
    if (!format.isEmpty())
        c.right();
    return c;
}

PrintColumn RowNumberCol(const QString& title, qreal width)
{
    // The field is empty; addDetailFields prints the record number for it, and Placed::name()
    // names its elements "No".
    PrintColumn c = PrintCol({}, title, width);
    c.rowNumber = true;
    c.center();
    return c;
}

} // namespace decl

namespace {

constexpr qreal kHeaderHeight = 24;
constexpr qreal kRowHeight = 20;
constexpr qreal kTotalHeight = 24;
const QColor kHeaderFill(230, 230, 230);
const QColor kShade(0xE0, 0xE0, 0xE0);

// Exact sums of the summed columns: per run of equal group values (keyed
// by the number of the run's last row, which is the record a group footer
// prints with) and over all rows. Counts are in units of 1/10000.
class ExactTotals {
public:
    ExactTotals(const TClientDataSet& data, const QStringList& fields, const QString& groupField)
    {
        const int n = data.RecordCount();
        QHash<QString, qint64> run;
        for (int row = 0; row < n; ++row) {
            for (const QString& f : fields) {
                const qint64 units = std::llround(data.ValueAt(row, f).toDouble() * 10000.0);
                run[f] += units;
                m_grand[f] += units;
            }
            // With no group field every row ends its own run. With group values A, A, B the runs
            // end at rows 1 and 2, stored under keys 2 and 3, which are the 1-based numbers of
            // their last records.
            const bool runEnds = groupField.isEmpty() || row + 1 == n
                || !SameFieldValue(data.ValueAt(row, groupField), data.ValueAt(row + 1, groupField));
            if (runEnds) {
                m_groups.insert(row + 1, run);
                run.clear();
            }
        }
    }
    double group(const QString& field, int lastRecNo) const
    {
        // A record number that ends no run, or a field that was not summed, gives 0.
        return double(m_groups.value(lastRecNo).value(field)) / 10000.0;
    }
    double grand(const QString& field) const { return double(m_grand.value(field)) / 10000.0; }

private:
    QHash<QString, qint64> m_grand;
    QHash<int, QHash<QString, qint64>> m_groups;
};

struct Placed {
    decl::PrintColumn column;
    QRectF cell; // x and width on the band
    QString name() const { return column.rowNumber ? QStringLiteral("No") : column.field; }
};

QList<Placed> place(const QList<decl::PrintColumn>& columns, qreal width)
{
    qreal declared = 0;
    for (const decl::PrintColumn& c : columns)
        declared += c.width;
    // Declared widths are relative. For example, 140, 200 and 90 on an 860-wide page scale by 2 to
    // 280, 400 and 180 at x 0, 280 and 680. An all-zero declaration keeps widths unscaled.
    const qreal scale = declared > 0 ? width / declared : 1;
    QList<Placed> out;
    qreal x = 0;
    for (const decl::PrintColumn& c : columns) {
        out.append({c, QRectF(x, 0, c.width * scale, 0)});
        x += c.width * scale;
    }
    return out;
}

void addDetailFields(TReportBand* band, const QList<Placed>& cols, qreal w, const QColor& fill)
{
    // The fill is drawn first so that the fields painted after it sit on top.
    if (fill.isValid())
        band->AddShape({0, 0, w, kRowHeight}, TShape::Rectangle, QPen(fill, 0), fill);
    for (const Placed& p : cols) {
        // Each cell is inset by 2 on every side, so text stays clear of the column edges and the
        // row's bottom line.
        const QRectF r(p.cell.x() + 2, 2, p.cell.width() - 4, kRowHeight - 4);
        TReportElement& e = p.column.rowNumber ? band->AddSystem(r, TSystemField::RecordNumber, {}, p.column.alignment)
                                               : band->AddField(r, p.column.field, p.column.format, p.column.alignment);
        e.setName(QStringLiteral("qrd") + p.name());
    }
    band->AddLine({0, kRowHeight}, {w, kRowHeight}, QPen(QColor(170, 170, 170), 0.5));
}

// A subtotal or total line: the text left of the first total column, the
// totals under their columns.
void addTotals(TReportBand* band, const QList<Placed>& cols, qreal w, const QString& text, const QString& textName,
               const QString& prefix, const std::function<QVariant(const Placed&, const TReportRecord&)>& sumOf)
{
    // The text label reaches to the first column with a total, or across the whole band when no
    // column has one.
    qreal textWidth = w;
    for (const Placed& p : cols) {
        if (p.column.total != decl::PrintTotal::None) {
            textWidth = p.cell.x();
            break;
        }
    }
    band->AddLine({0, 1}, {w, 1});
    // The label is at least 60 wide, even when the first total column starts near the left edge.
    band->AddLabel({4, 3, qMax<qreal>(textWidth - 8, 60), kTotalHeight - 6}, text, Qt::AlignCenter)
        .setName(textName)
        .setBold();
    for (const Placed& p : cols) {
        const QRectF r(p.cell.x() + 2, 3, p.cell.width() - 4, kTotalHeight - 6);
        const QString name = prefix + p.name();
        if (p.column.total == decl::PrintTotal::Count) {
            band->AddField(r, p.column.field, QStringLiteral("#,##0"), Qt::AlignRight | Qt::AlignVCenter)
                .setAggregate(TAggregate::Count)
                .setName(name)
                .setBold();
        } else if (p.column.total == decl::PrintTotal::Sum) {
            // p is captured by value, so each expression keeps its own column after the loop ends.
            band->AddExpression(r, [p, sumOf](const TReportRecord& rec) { return sumOf(p, rec); }, p.column.format,
                                Qt::AlignRight | Qt::AlignVCenter)
                .setName(name)
                .setBold();
        }
    }
}

constexpr qreal kConditionLine = 16;

// The sign-off boxes at the right (when any) and the condition lines at
// the left of one band.
void addSignOff(TfrmZZP010& rpt, const QStringList& captions, const QString& heading, const QStringList& conditions,
                qreal w)
{
    constexpr qreal box = 64;
    constexpr qreal side = 20;
    constexpr qreal top = 18;
    const qreal headingHeight = heading.isEmpty() ? 0 : top;
    // The boxes are 58 tall plus 18 for a heading. Either way each box leaves 40 for the signature
    // under its 18-high caption.
    const qreal height = captions.isEmpty() ? 0 : 58 + headingHeight;
    const qreal bandHeight = qMax(height, conditions.size() * kConditionLine) + 6;
    TReportBand* band = rpt.qrpReport.AddBand(TReportBandKind::Title, bandHeight, QStringLiteral("qrbSignOff"));
    // The boxes are right-aligned. For example, 3 captions on a 760-wide band give left = 760 - 20
    // - 192 = 548, and the condition labels get 536 of width, never less than 120.
    const qreal left = w - side - box * captions.size();
    for (int i = 0; i < conditions.size(); ++i)
        band->AddLabel({4, i * kConditionLine, qMax<qreal>(left - 12, 120), kConditionLine}, conditions.at(i))
            .setName(QStringLiteral("qrlCondition%1").arg(i + 1));
    if (captions.isEmpty())
        return;
    band->AddLabel({left, 0, side, height}, QStringLiteral("결\n\n재"), Qt::AlignCenter)
        .setFrame(frAll)
        .setName(QStringLiteral("qrlSignOff"));
    if (!heading.isEmpty())
        band->AddLabel({left + side, 0, box * captions.size(), top}, heading, Qt::AlignCenter)
            .setFrame(frAll)
            .setName(QStringLiteral("qrlSignOffHeading"));
    for (int i = 0; i < captions.size(); ++i) {
        const qreal x = left + side + box * i;
        band->AddLabel({x, headingHeight, box, top}, captions.at(i), Qt::AlignCenter).setFrame(frAll);
        band->AddLabel({x, headingHeight + top, box, height - top - headingHeight}, QString()).setFrame(frAll);
    }
}

} // namespace

std::unique_ptr<TfrmZZP010> MakeLayout(const decl::Layout& layout, const TClientDataSet& data,
                                       const QVariantHash& values)
{
    // Both forms are used through the TfrmZZP010 interface. The landscape form differs only in the
    // type constructed.
    std::unique_ptr<TfrmZZP010> rpt = layout.landscape ? std::make_unique<TfrmZZP020>(layout.formName)
                                                       : std::make_unique<TfrmZZP010>(layout.formName);
    rpt->qrlTitle->text = layout.title;
    const qreal w = rpt->qrpReport.ContentWidth();
    const QList<Placed> cols = place(layout.columns, w);

    const QStringList conditions = layout.conditionLines ? layout.conditionLines(values) : QStringList();
    if (!layout.signOff.isEmpty() || !conditions.isEmpty())
        addSignOff(*rpt, layout.signOff, layout.signOffHeading, conditions, w);

    TReportBand* head = rpt->AddColumnHeader(kHeaderHeight);
    for (const Placed& p : cols) {
        head->AddLabel({p.cell.x(), 2, p.cell.width(), kHeaderHeight - 4}, p.column.title, Qt::AlignCenter)
            .setName(QStringLiteral("qrh") + p.name())
            .setBackground(kHeaderFill)
            .setFrame(frAll)
            .setBold();
    }

    if (layout.shaded) {
        TReportBand* odd = rpt->AddDetail(kRowHeight, QStringLiteral("qrbDetailShaded"));
        // RecNo counts from 1, so the first row is odd and takes the grey band. Exactly one of the
        // two bands prints for each record.
        odd->printIf = [](const TReportRecord& r) { return r.RecNo() % 2 == 1; };
        addDetailFields(odd, cols, w, kShade);
        TReportBand* even = rpt->AddDetail(kRowHeight);
        even->printIf = [](const TReportRecord& r) { return r.RecNo() % 2 == 0; };
        addDetailFields(even, cols, w, QColor());
    } else {
        addDetailFields(rpt->AddDetail(kRowHeight), cols, w, QColor());
    }

    QStringList summed;
    for (const decl::PrintColumn& c : layout.columns)
        if (c.total == decl::PrintTotal::Sum)
            summed << c.field;
    // The totals are counted here from the data passed in. Rows the data set gets after MakeLayout
    // are not in them.
    auto totals = std::make_shared<const ExactTotals>(data, summed, layout.groupField);

    if (!layout.groupField.isEmpty()) {
        TReportGroup& g = rpt->qrpReport.AddGroup(QStringLiteral("qrbGroup"), layout.groupField, 0, kTotalHeight);
        // Only the group footer is used; the header band stays but does not print.
        g.header->enabled = false;
        if (!layout.groupSubtotals) {
            // Without subtotals the footer shrinks to 4 and holds only a rule under each run.
            g.footer->height = 4;
            g.footer->AddLine({0, 1}, {w, 1});
        } else {
            addTotals(g.footer, cols, w, layout.groupFooterText, QStringLiteral("qrlGroupFooter"),
                      QStringLiteral("qrg"), [totals](const Placed& p, const TReportRecord& rec) {
                          // The footer prints with the run's last record, whose RecNo is the key
                          // ExactTotals stored the run under.
                          return QVariant(totals->group(p.column.field, rec.RecNo()));
                      });
        }
    }
    TReportBand* summary = rpt->qrpReport.AddBand(TReportBandKind::Summary, kTotalHeight, QStringLiteral("qrbSummary"));
    addTotals(summary, cols, w, layout.summaryText, QStringLiteral("qrlSummary"), QStringLiteral("qrt"),
              [totals](const Placed& p, const TReportRecord&) { return QVariant(totals->grand(p.column.field)); });

    // extend runs after every declared band exists, so it can find them by their names and add to
    // them.
    if (layout.extend)
        layout.extend(*rpt);
    return rpt;
}
