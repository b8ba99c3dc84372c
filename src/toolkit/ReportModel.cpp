/*
 * Builds the banded report model. TReport owns every band through unique pointers, including the
 * header and footer bands that AddGroup creates, and hands out raw pointers that stay valid while
 * the report lives. Each band creates its elements through add, which seeds the element's font
 * from the band's defaultFont. That font is copied from the report's font when the band is
 * created, so changing TReport::font later does not reach bands already added. Name lookups scan
 * in creation order and return the first match. Page geometry converts millimetres to report
 * units.
 */
#include "toolkit/ReportModel.h"

#include "toolkit/ReportSource.h"

#include <stdexcept>

// --- TReportBand --------------------------------------------------------------

TReportBand::TReportBand(TReportBandKind kind_, qreal height_, const QString& name_, const QFont& font)
    : kind(kind_), height(height_), name(name_), defaultFont(font)
{
}

TReportElement& TReportBand::add(TReportElement::Kind kind_, const QRectF& rect)
{
    // Appending to a deque leaves earlier elements in place, which keeps the references returned
    // by the Add methods valid after later additions.
    TReportElement& e = m_elements.emplace_back();
    e.kind = kind_;
    e.rect = rect;
    e.font = defaultFont;
    return e;
}

TReportElement& TReportBand::AddLabel(const QRectF& rect, const QString& text, Qt::Alignment alignment)
{
    TReportElement& e = add(TReportElement::Label, rect);
    e.text = text;
    e.alignment = alignment;
    return e;
}

TReportElement& TReportBand::AddField(const QRectF& rect, const QString& field, const QString& format,
                                      Qt::Alignment alignment)
{
    TReportElement& e = add(TReportElement::Field, rect);
    e.field = field;
    e.format = format;
    e.alignment = alignment;
    return e;
}

TReportElement& TReportBand::AddExpression(const QRectF& rect, TRecordFunction expression, const QString& format,
                                           Qt::Alignment alignment)
{
    // An expression element takes kind Field with an empty field name; its value comes from the
    // function rather than from a data field.
    TReportElement& e = add(TReportElement::Field, rect);
    e.expression = std::move(expression);
    e.format = format;
    e.alignment = alignment;
    return e;
}

TReportElement& TReportBand::AddSystem(const QRectF& rect, TSystemField field, const QString& prefix,
                                       Qt::Alignment alignment)
{
    TReportElement& e = add(TReportElement::System, rect);
    e.system = field;
    e.text = prefix;
    e.alignment = alignment;
    return e;
}

TReportElement& TReportBand::AddLine(const QPointF& from, const QPointF& to, const QPen& pen)
{
    // The rect is the line's bounding box, normalized so that reversed endpoints still give a
    // non-negative size. For example, (100,10) to (0,10) gives the rect (0,10,100,0), while line
    // keeps the original direction.
    TReportElement& e = add(TReportElement::Line, QRectF(from, to).normalized());
    e.line = QLineF(from, to);
    e.pen = pen;
    return e;
}

TReportElement& TReportBand::AddShape(const QRectF& rect, TShape shape, const QPen& pen, const QBrush& brush)
{
    TReportElement& e = add(TReportElement::Shape, rect);
    e.shape = shape;
    e.pen = pen;
    e.brush = brush;
    return e;
}

TReportElement& TReportBand::AddImage(const QRectF& rect, const QImage& image, bool keepAspect)
{
    TReportElement& e = add(TReportElement::Image, rect);
    e.image = image;
    e.keepAspect = keepAspect;
    return e;
}

TReportElement* TReportBand::Element(const QString& name_)
{
    for (TReportElement& e : m_elements)
        if (e.name == name_)
            return &e;
    return nullptr;
}

// --- TReport ------------------------------------------------------------------

TReport::TReport()
{
    // Every band created afterwards copies this 9-point font as its defaultFont.
    font.setPointSizeF(9);
}

QSizeF TReport::PageSizeUnits() const
{
    // A4 gives 210 x 297 mm. Landscape swaps this to 297 x 210, and multiplying by 96/25.4 gives
    // about 1122.5 x 793.7 units.
    QSizeF mm = pageSize.size(QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape)
        mm.transpose();
    return mm * report::UnitsPerMm;
}

QRectF TReport::ContentRect() const
{
    const QSizeF page = PageSizeUnits();
    const QMarginsF m = marginsMm * report::UnitsPerMm;
    // With A4 portrait and the default margins of 15/10/15/10 mm, this gives about (56.7, 37.8,
    // 680.3, 1046.9).
    return QRectF(m.left(), m.top(), page.width() - m.left() - m.right(), page.height() - m.top() - m.bottom());
}

TReportBand* TReport::newBand(TReportBandKind kind, qreal height, const QString& name)
{
    // Holding bands through unique_ptr keeps each band's address fixed as the vector grows, so
    // returned pointers stay valid.
    m_bands.push_back(std::make_unique<TReportBand>(kind, height, name, font));
    return m_bands.back().get();
}

TReportBand* TReport::AddBand(TReportBandKind kind, qreal height, const QString& name)
{
    if (kind == TReportBandKind::GroupHeader || kind == TReportBandKind::GroupFooter)
        throw std::invalid_argument("group bands are added with AddGroup");
    return newBand(kind, height, name);
}

TReportGroup& TReport::AddGroup(const QString& name, TRecordFunction key, qreal headerHeight, qreal footerHeight)
{
    // The groups live in a deque, so the returned reference survives later AddGroup calls.
    TReportGroup& g = m_groups.emplace_back();
    g.name = name;
    g.key = std::move(key);
    // A group named "grpVendor" gets the bands "grpVendorHeader" and "grpVendorFooter", which
    // Band() can then find by name.
    g.header = newBand(TReportBandKind::GroupHeader, headerHeight, name + QStringLiteral("Header"));
    g.footer = newBand(TReportBandKind::GroupFooter, footerHeight, name + QStringLiteral("Footer"));
    return g;
}

TReportGroup& TReport::AddGroup(const QString& name, const QString& keyField, qreal headerHeight, qreal footerHeight)
{
    // keyField is captured by value, so the key function remains usable after the caller's string
    // is gone.
    return AddGroup(
        name, [keyField](const TReportRecord& r) { return r.Value(keyField); }, headerHeight, footerHeight);
}

std::vector<TReportBand*> TReport::Bands(TReportBandKind kind) const
{
    std::vector<TReportBand*> out;
    for (const auto& b : m_bands)
        if (b->kind == kind && kind != TReportBandKind::GroupHeader && kind != TReportBandKind::GroupFooter)
            out.push_back(b.get());
    return out;
}

TReportBand* TReport::Band(const QString& name) const
{
    for (const auto& b : m_bands)
        if (b->name == name)
            return b.get();
    return nullptr;
}

TReportElement* TReport::Element(const QString& name) const
{
    // Bands are searched in creation order, so an element name used on two bands finds the one on
    // the band added first.
    for (const auto& b : m_bands)
        if (TReportElement* e = b->Element(name))
            return e;
    return nullptr;
}
