/*
 * Lays out a report's bands over the records of a data source into self-contained pages of drawing
 * primitives, in a single pass. The Paginator reads records one at a time. For each record it
 * opens the groups whose key changed, places the detail bands, and then closes the groups that end
 * with that record. Every page break goes through ensureRoom: finishPage puts the page footers at
 * the fixed bottom, and startPage opens the next page with page headers, title, column headers and
 * reprinted group headers. Aggregate fields are fed each record and cleared after the band showing
 * them is placed, so a footer shows the totals gathered since it last printed. Page-count texts
 * are noted as deferred and filled in once the last page exists.
 */
#include "toolkit/ReportPaginator.h"

#include "toolkit/ClientDataSet.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/ReportSource.h"

#include <QHash>

#include <algorithm>

// --- pages --------------------------------------------------------------------

const TReportPrimitive* TReportPage::Find(const QString& name) const
{
    // Scans in drawing order and returns the first match. A named text element with a background
    // also adds a Rect of the same name before its Text, so this returns that Rect.
    for (const TReportPrimitive& p : items)
        if (p.name == name)
            return &p;
    return nullptr;
}

QList<const TReportPrimitive*> TReportPage::FindAll(const QString& name) const
{
    QList<const TReportPrimitive*> out;
    // The pointers point into items and only hold while the page's list is left unchanged.
    for (const TReportPrimitive& p : items)
        if (p.name == name)
            out.append(&p);
    return out;
}

QStringList TReportPage::Texts() const
{
    QStringList out;
    // Background rectangles and frame lines of text elements are not Text primitives, so they are
    // skipped.
    for (const TReportPrimitive& p : items)
        if (p.kind == TReportPrimitive::Text)
            out.append(p.text);
    return out;
}

// --- values -------------------------------------------------------------------

QString ReportFormatValue(const QVariant& value, const QString& format)
{
    // Invalid and null values both show as empty text, whatever the format.
    if (!value.isValid() || value.isNull())
        return {};
    if (format.isEmpty())
        return ReportValueText(value);
    // Numbers use the numeric formatter; any other value goes through formatText as a string.
    if (IsNumberValue(value))
        return NumberFormat::format(value.toDouble(), format);
    return NumberFormat::formatText(value.toString(), format);
}

// --- the paginator ------------------------------------------------------------

namespace {

// Slack added to the body bottom so that a band ending within a thousandth of a unit below it, for
// example from rounding in summed heights, still fits.
constexpr qreal kTolerance = 0.001;

// Running totals of one aggregate element. records counts every record fed in, numbers only those
// whose value parsed as a number; min and max mean something only when numbers is above zero.
struct Accumulator {
    double sum = 0;
    double min = 0;
    double max = 0;
    qint64 records = 0;
    qint64 numbers = 0;
};

class Paginator {
public:
    Paginator(const TReport& report, TReportSource* data, const QDateTime& printTime)
        : m_report(report), m_data(data), m_out(std::make_shared<TPreparedReport>())
    {
        m_out->documentName = report.documentName;
        m_out->pageLayout = QPageLayout(report.pageSize, report.orientation, report.marginsMm, QPageLayout::Millimeter);
        m_out->pageSize = report.PageSizeUnits();
        m_out->printTime = printTime;
        m_content = report.ContentRect();
        // Only enabled page footers reserve room; the body area ends this far above the content
        // bottom.
        for (const TReportBand* b : report.Bands(TReportBandKind::PageFooter))
            if (b->enabled)
                m_footerHeight += b->height;
        // Aggregate elements must be known before the first record is accumulated.
        collectAggregates();
    }

    std::shared_ptr<TPreparedReport> run()
    {
        // The first page opens before any record is read, so its header, title and column headers
        // print even without data.
        startPage();
        // With null data or an empty source, no detail or group band prints, only page bands and
        // summaries.
        if (m_data && m_data->First())
            records();
        for (const TReportBand* s : bands(TReportBandKind::Summary)) {
            if (!printable(s, m_lastPrinted))
                continue;
            // A forced break happens only when the page already has body content, so a summary
            // never leaves an empty page behind it.
            if (s->forceNewPage && m_pageHasBody)
                newPage();
            ensureRoom(s->height);
            placeBody(s, m_lastPrinted);
        }
        // The summaries and the last page footer use the last printed record, so they can show
        // values of the final record.
        finishPage(true);
        // The total is known only now. A deferred element with text "of " on a 3-page report
        // becomes "of 3" on every page.
        const QString total = QString::number(m_out->pages.size());
        // The stored page and item indices still hold because pages and items are only ever
        // appended.
        for (const Deferred& d : m_pageCounts)
            m_out->pages[d.page].items[d.item].text = d.prefix + total;
        return m_out;
    }

private:
    // Where a page-count text was placed (page index, index in that page's items) and the
    // element's fixed text to put before the total.
    struct Deferred {
        int page;
        int item;
        QString prefix;
    };

    // ---- records and groups

    void records()
    {
        // Groups are ordered outermost first; level lv compares only its own key.
        const auto& groups = m_report.Groups();
        const int levels = int(groups.size());
        m_keys.assign(levels, QVariant());
        int number = 0;
        // Record numbers start at 1 and count every record read, whether or not a detail band
        // prints for it.
        m_current = TReportRecord::Snapshot(*m_data, ++number);
        // Starts at 0 for the first record, so every group header opens.
        int from = 0; // the outermost group that starts with this record
        for (;;) {
            startGroups(from);

            std::vector<const TReportBand*> details;
            for (const TReportBand* d : bands(TReportBandKind::Detail))
                if (printable(d, m_current))
                    details.push_back(d);
            // Breaking before accumulate means a record moved to a new page counts toward that
            // page's footer totals, because finishPage clears them first.
            if (!details.empty())
                ensureRoom(details.front()->height);
            // Accumulated before the details are placed, so aggregate fields in the detail band
            // include this record.
            accumulate(m_current);
            // Group footers and summaries print with this record, the last one that belongs to
            // them.
            m_lastPrinted = m_current;
            for (const TReportBand* d : details) {
                ensureRoom(d->height);
                placeBody(d, m_current);
            }

            const bool more = m_data->Next();
            // The next record is taken before the footers print, because the footers need the key
            // comparison but still show m_lastPrinted.
            TReportRecord next = more ? TReportRecord::Snapshot(*m_data, ++number) : TReportRecord();
            int end = 0;
            if (more) {
                // end is the outermost level whose key differs; all deeper levels end too. With
                // keys the same at level 0 and different at level 1, end is 1. With no further
                // record, end stays 0 and every group closes.
                end = levels;
                for (int lv = 0; lv < levels; ++lv) {
                    if (!SameFieldValue(keyOf(groups[lv], next), m_keys[lv])) {
                        end = lv;
                        break;
                    }
                }
            }
            // Footers close innermost first. Lowering m_activeGroups after each one means a page
            // break among the remaining footers does not reprint headers of groups already closed.
            for (int lv = levels - 1; lv >= end; --lv) {
                const TReportBand* f = groups[lv].footer;
                if (printable(f, m_lastPrinted)) {
                    ensureRoom(f->height);
                    placeBody(f, m_lastPrinted);
                }
                m_activeGroups = lv;
            }
            if (!more)
                break;
            m_current = next;
            // The next pass opens headers from the first changed level down.
            from = end;
        }
    }

    // A group without a key function yields an invalid QVariant for every record.
    static QVariant keyOf(const TReportGroup& g, const TReportRecord& r) { return g.key ? g.key(r) : QVariant(); }

    void startGroups(int from)
    {
        const auto& groups = m_report.Groups();
        const int levels = int(groups.size());
        // Nothing opens when no key changed (from equals levels), and also when the report has no
        // groups.
        if (from >= levels)
            return;
        // Set before any break, so a new page reprints only the headers of groups carried over
        // from the previous record.
        m_activeGroups = from;
        bool force = false;
        qreal need = 0;
        for (int lv = from; lv < levels; ++lv) {
            m_keys[lv] = keyOf(groups[lv], m_current);
            // Any opening level that forces a new page gives a single break before all the new
            // headers.
            force = force || groups[lv].forceNewPage;
            if (printable(groups[lv].header, m_current))
                need += groups[lv].header->height;
        }
        if (force && m_pageHasBody)
            newPage();
        // A group header is never left alone at the foot of a page.
        for (const TReportBand* d : bands(TReportBandKind::Detail)) {
            // Only the first printable detail counts: the new headers plus one detail line must
            // fit together, so that a header never sits alone at the page foot. Headers of 5 and 6
            // with a detail of 4 need 15.
            if (printable(d, m_current)) {
                need += d->height;
                break;
            }
        }
        // When the headers and first detail do not fit, they all move to a new page together.
        ensureRoom(need);
        for (int lv = from; lv < levels; ++lv) {
            const TReportBand* h = groups[lv].header;
            if (printable(h, m_current)) {
                // Breaks again only if the headers alone overrun a page that already has body
                // content.
                ensureRoom(h->height);
                placeBody(h, m_current);
            }
            // Raised after each header, so a break after it reprints that header on the new page
            // when its group asks for reprinting.
            m_activeGroups = lv + 1;
        }
    }

    // ---- pages

    qreal bodyBottom() const { return m_content.bottom() - m_footerHeight; }

    void startPage()
    {
        m_out->pages.append(TReportPage());
        // While false, ensureRoom never breaks, so a band taller than an empty page is placed and
        // runs over.
        m_pageHasBody = false;
        m_y = m_content.top();
        const bool firstPage = m_out->pages.size() == 1;
        // Before the first record these bands see an empty m_current.
        if (!firstPage || m_report.printHeaderOnFirstPage)
            for (const TReportBand* b : bands(TReportBandKind::PageHeader))
                if (printable(b, m_current))
                    place(b, m_current);
        if (firstPage)
            for (const TReportBand* b : bands(TReportBandKind::Title))
                if (printable(b, m_current))
                    place(b, m_current);
        for (const TReportBand* b : bands(TReportBandKind::ColumnHeader))
            if (printable(b, m_current))
                place(b, m_current);
        const auto& groups = m_report.Groups();
        // Only groups whose header has printed and that continue from the previous page, bounded
        // by the group count.
        for (int lv = 0; lv < m_activeGroups && lv < int(groups.size()); ++lv)
            if (groups[lv].reprintHeaderOnNewPage && printable(groups[lv].header, m_current))
                place(groups[lv].header, m_current);
    }

    void finishPage(bool last)
    {
        // Falls back to m_current when no record has printed yet, for example after a break before
        // the first detail.
        const TReportRecord& rec = m_lastPrinted.IsEmpty() ? m_current : m_lastPrinted;
        // Footers always start at the same height, however full the page is.
        m_y = bodyBottom();
        const auto footers = bands(TReportBandKind::PageFooter);
        for (const TReportBand* b : footers) {
            // A footer left out on the last page or not printable still takes its height, so
            // footers after it keep their place.
            if (!(last && !m_report.printFooterOnLastPage) && printable(b, rec))
                place(b, rec);
            else
                m_y += b->height;
        }
        // place leaves page-footer aggregates alone; they are cleared here, whether printed or
        // not, so page totals restart on each page.
        for (const TReportBand* b : footers) // page totals start again on each page
            resetAggregates(b);
    }

    void newPage()
    {
        finishPage(false);
        startPage();
    }

    void ensureRoom(qreal height)
    {
        // A page holding only page headers, title, column headers or reprinted headers is never
        // broken.
        if (m_pageHasBody && m_y + height > bodyBottom() + kTolerance)
            newPage();
    }

    // ---- bands

    std::vector<const TReportBand*> bands(TReportBandKind kind) const
    {
        std::vector<const TReportBand*> out;
        for (const TReportBand* b : m_report.Bands(kind))
            if (b->enabled)
                out.push_back(b);
        return out;
    }

    static bool printable(const TReportBand* b, const TReportRecord& rec)
    {
        // A null band, such as a group with no header or footer, a disabled band, and a
        // zero-height band with no elements never print. A zero-height band with elements does
        // print.
        if (!b || !b->enabled || (b->height <= 0 && b->Elements().empty()))
            return false;
        // Without a printIf condition the band prints for every record.
        return !b->printIf || b->printIf(rec);
    }

    void placeBody(const TReportBand* band, const TReportRecord& rec)
    {
        place(band, rec);
        // Only body bands mark the page as started, so only they allow later page breaks.
        m_pageHasBody = true;
    }

    void place(const TReportBand* band, const TReportRecord& rec)
    {
        // Elements are positioned relative to the content left edge and the current height.
        const QPointF origin(m_content.left(), m_y);
        for (const TReportElement& e : band->Elements())
            draw(e, origin, rec);
        m_y += band->height;
        // Group footers, summaries and details restart their aggregates once shown; page footers
        // are handled in finishPage.
        if (band->kind != TReportBandKind::PageFooter)
            resetAggregates(band);
    }

    // ---- elements

    TReportPrimitive& add(TReportPrimitive::Kind kind, const TReportElement& e)
    {
        // The returned reference goes into the page's list and no longer holds after the next add,
        // so callers finish with one primitive before adding another.
        TReportPage& page = m_out->pages.last();
        page.items.append(TReportPrimitive());
        TReportPrimitive& p = page.items.last();
        p.kind = kind;
        p.name = e.name;
        return p;
    }

    void draw(const TReportElement& e, const QPointF& origin, const TReportRecord& rec)
    {
        // Invisible elements produce no primitive at all, not even a background or frame.
        if (!e.visible)
            return;
        const QRectF r = e.rect.translated(origin);
        switch (e.kind) {
        case TReportElement::Line: {
            TReportPrimitive& p = add(TReportPrimitive::Line, e);
            p.line = e.line.translated(origin);
            p.pen = e.pen;
            return;
        }
        case TReportElement::Shape:
            drawShape(e, r);
            return;
        case TReportElement::Image:
            // A null image adds nothing.
            if (!e.image.isNull()) {
                TReportPrimitive& p = add(TReportPrimitive::Image, e);
                p.rect = r;
                p.image = e.image;
                p.keepAspect = e.keepAspect;
            }
            return;
        case TReportElement::Label:
        case TReportElement::Field:
        case TReportElement::System:
            drawText(e, r, rec);
            return;
        }
    }

    void drawShape(const TReportElement& e, const QRectF& r)
    {
        switch (e.shape) {
        case TShape::HorzLine:
        case TShape::VertLine: {
            TReportPrimitive& p = add(TReportPrimitive::Line, e);
            // Horizontal and vertical shapes draw a line through the middle of the element's
            // rectangle.
            p.line = e.shape == TShape::HorzLine ? QLineF(r.left(), r.center().y(), r.right(), r.center().y())
                                                 : QLineF(r.center().x(), r.top(), r.center().x(), r.bottom());
            p.pen = e.pen;
            return;
        }
        case TShape::Rectangle:
        case TShape::RoundRect:
        case TShape::Ellipse: {
            const auto kind = e.shape == TShape::Rectangle ? TReportPrimitive::Rect
                              : e.shape == TShape::RoundRect ? TReportPrimitive::RoundRect
                                                             : TReportPrimitive::Ellipse;
            TReportPrimitive& p = add(kind, e);
            p.rect = r;
            p.pen = e.pen;
            p.brush = e.brush;
            p.radius = e.radius;
            return;
        }
        }
    }

    void drawText(const TReportElement& e, const QRectF& r, const TReportRecord& rec)
    {
        // The background is added first so the text draws over it, and it is not inset by the
        // padding.
        if (e.background.isValid()) {
            TReportPrimitive& bg = add(TReportPrimitive::Rect, e);
            bg.rect = r;
            bg.pen = Qt::NoPen;
            bg.brush = e.background;
        }
        bool deferred = false;
        const QString text = textOf(e, rec, deferred);
        TReportPrimitive& p = add(TReportPrimitive::Text, e);
        // The text is inset by the padding on all four sides; the frame lines below use the
        // unpadded rectangle.
        p.rect = r.adjusted(e.padding, e.padding, -e.padding, -e.padding);
        p.text = text;
        p.font = e.font;
        p.color = e.color;
        p.alignment = e.alignment;
        p.wordWrap = e.wordWrap;
        if (deferred)
            m_pageCounts.append({int(m_out->pages.size()) - 1, int(m_out->pages.last().items.size()) - 1, e.text});
        if (e.frame != frNone) {
            const auto side = [&](const QPointF& a, const QPointF& b) {
                TReportPrimitive& l = add(TReportPrimitive::Line, e);
                l.line = QLineF(a, b);
                l.pen = e.framePen;
            };
            if (e.frame & frTop)
                side(r.topLeft(), r.topRight());
            if (e.frame & frBottom)
                side(r.bottomLeft(), r.bottomRight());
            if (e.frame & frLeft)
                side(r.topLeft(), r.bottomLeft());
            if (e.frame & frRight)
                side(r.topRight(), r.bottomRight());
        }
    }

    QString textOf(const TReportElement& e, const TReportRecord& rec, bool& deferred) const
    {
        switch (e.kind) {
        case TReportElement::Field: {
            QVariant v;
            // An aggregate takes precedence over an expression, and an expression over a plain
            // field.
            if (e.aggregate != TAggregate::None)
                v = aggregateValue(e);
            else if (e.expression)
                v = e.expression(rec);
            else
                v = rec.Value(e.field);
            return e.text + ReportFormatValue(v, e.format);
        }
        case TReportElement::System:
            switch (e.system) {
            case TSystemField::PageNumber:
                // The page being filled is always the last one, so the page count so far is its
                // number.
                return e.text + QString::number(m_out->pages.size());
            case TSystemField::PageCount:
                deferred = true;
                // Only the fixed text for now; run appends the total after the last page.
                return e.text;
            case TSystemField::DateTime:
                return e.text + m_out->printTime.toString(e.format.isEmpty() ? QStringLiteral("yyyy-MM-dd hh:mm:ss") : e.format);
            case TSystemField::Date:
                return e.text + m_out->printTime.toString(e.format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : e.format);
            case TSystemField::Time:
                return e.text + m_out->printTime.toString(e.format.isEmpty() ? QStringLiteral("hh:mm:ss") : e.format);
            case TSystemField::RecordNumber:
                // An empty record, such as one in a page header before the first record, shows
                // only the fixed text.
                return e.text + (rec.RecNo() > 0 ? QString::number(rec.RecNo()) : QString());
            }
            return e.text;
        default:
            return e.text;
        }
    }

    // ---- aggregates

    void collectAggregates()
    {
        std::vector<const TReportBand*> all;
        // Every band is gathered, including disabled ones, along with each group's header and
        // footer.
        for (auto kind : {TReportBandKind::PageHeader, TReportBandKind::Title, TReportBandKind::ColumnHeader,
                          TReportBandKind::Detail, TReportBandKind::Summary, TReportBandKind::PageFooter})
            for (const TReportBand* b : m_report.Bands(kind))
                all.push_back(b);
        for (const TReportGroup& g : m_report.Groups()) {
            all.push_back(g.header);
            all.push_back(g.footer);
        }
        for (const TReportBand* b : all)
            for (const TReportElement& e : b->Elements())
                if (e.kind == TReportElement::Field && e.aggregate != TAggregate::None)
                    m_aggregates.push_back(&e);
    }

    // Each record feeds every aggregate element, whatever band holds it.
    void accumulate(const TReportRecord& rec)
    {
        for (const TReportElement* e : m_aggregates) {
            Accumulator& a = m_acc[e];
            ++a.records;
            const QVariant v = e->expression ? e->expression(rec) : rec.Value(e->field);
            // Parsed from the value's display text, so numeric strings count as numbers. For
            // values 2, "x" and 4 the totals are records 3, numbers 2, sum 6, min 2, max 4.
            const auto number = NumberFormat::parse(ReportValueText(v));
            if (!number)
                continue;
            a.sum += *number;
            a.min = a.numbers == 0 ? *number : std::min(a.min, *number);
            a.max = a.numbers == 0 ? *number : std::max(a.max, *number);
            ++a.numbers;
        }
    }

    QVariant aggregateValue(const TReportElement& e) const
    {
        // A missing entry, after a reset or before any record, gives a zeroed accumulator: Sum and
        // Count show 0, and Min, Max and Average show empty text.
        const Accumulator a = m_acc.value(&e);
        switch (e.aggregate) {
        case TAggregate::Sum:
            return a.sum;
        case TAggregate::Count:
            // Count counts every record, while Average divides only by the records that parsed as
            // numbers.
            return a.records;
        case TAggregate::Min:
            return a.numbers ? QVariant(a.min) : QVariant();
        case TAggregate::Max:
            return a.numbers ? QVariant(a.max) : QVariant();
        case TAggregate::Average:
            return a.numbers ? QVariant(a.sum / double(a.numbers)) : QVariant();
        case TAggregate::None:
            break;
        }
        return {};
    }

    void resetAggregates(const TReportBand* band)
    {
        for (const TReportElement& e : band->Elements())
            if (e.kind == TReportElement::Field && e.aggregate != TAggregate::None)
                m_acc.remove(&e);
    }

    const TReport& m_report;
    TReportSource* m_data;
    std::shared_ptr<TPreparedReport> m_out;
    QRectF m_content;
    qreal m_footerHeight = 0;
    // The current vertical position in report units on the page being filled.
    qreal m_y = 0;
    bool m_pageHasBody = false;
    // This value is also the number of levels whose headers startPage may reprint.
    int m_activeGroups = 0; // groups (outermost first) whose header has printed and that run on
    TReportRecord m_current;
    TReportRecord m_lastPrinted;
    // The key of the group currently open at each level, compared with the next record's keys.
    std::vector<QVariant> m_keys;
    std::vector<const TReportElement*> m_aggregates;
    // Keyed by element address, valid as long as the report's bands stay unchanged during Prepare.
    QHash<const TReportElement*, Accumulator> m_acc;
    QList<Deferred> m_pageCounts;
};

} // namespace

std::shared_ptr<TPreparedReport> TReportPaginator::Prepare(const TReport& report, TReportSource* data,
                                                           const QDateTime& printTime)
{
    // Each call uses a fresh Paginator, so no layout state carries over between reports.
    return Paginator(report, data, printTime).run();
}
