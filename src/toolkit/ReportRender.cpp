#include "toolkit/ReportRender.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace {

// The glyph a font draws a blank with, when no character below the blank
// shares it; -1 otherwise. A PDF names each glyph's character by the first
// character found for it, so a shared blank glyph (as in some Korean fonts)
// would come back from the PDF as a control character.
qint64 cleanBlankGlyph(const QRawFont& font)
{
    const QList<quint32> blank = font.glyphIndexesForString(QStringLiteral(" "));
    if (blank.isEmpty() || blank.first() == 0)
        return -1;
    QString controls;
    for (ushort c = 0; c < 0x20; ++c)
        controls += QChar(c);
    for (quint32 g : font.glyphIndexesForString(controls))
        if (g == blank.first())
            return -1;
    return blank.first();
}

// A font with a clean blank glyph at the given size, to draw the blanks of
// fonts without one; invalid when the system has none.
QRawFont blankFont(qreal pixelSize)
{
    static const QString family = [] {
        for (const QString& f : {QStringLiteral("NanumBarunGothic"), QStringLiteral("NanumMyeongjo"),
                                 QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                 QStringLiteral("Noto Sans")}) {
            QFont font(f);
            font.setStyleStrategy(QFont::NoFontMerging);
            const QRawFont raw = QRawFont::fromFont(font);
            if (raw.isValid() && raw.familyName() == f && cleanBlankGlyph(raw) >= 0)
                return f;
        }
        return QString();
    }();
    if (family.isEmpty())
        return {};
    static QHash<qreal, QRawFont> sizes;
    auto it = sizes.find(pixelSize);
    if (it == sizes.end()) {
        QRawFont raw = QRawFont::fromFont(QFont(family));
        raw.setPixelSize(pixelSize);
        it = sizes.insert(pixelSize, raw);
    }
    return *it;
}

// Lays the text out in its rectangle (alignment, word wrap) and draws its
// glyphs; blanks whose glyph is shared are drawn with another font's blank
// so that the PDF's text reads back with blanks.
void drawText(QPainter& painter, const TReportPrimitive& p, const QFont& font)
{
    QTextOption option(p.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(p.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    // A line break in the text starts a new line (the layout takes only
    // the Unicode line separator as one).
    QString text = p.text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font, painter.device());
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font, painter.device()).leading();
    qreal height = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(p.rect.width());
        if (height > 0)
            height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();

    qreal dy = 0;
    if (p.alignment & Qt::AlignVCenter)
        dy = (p.rect.height() - height) / 2;
    else if (p.alignment & Qt::AlignBottom)
        dy = p.rect.height() - height;
    const QPointF origin = p.rect.topLeft() + QPointF(0, dy);
    // Only text that does not fit is cut at its rectangle.
    const bool clip = widest > p.rect.width() + 0.5 || height > p.rect.height() + 0.5;
    if (clip) {
        painter.save();
        painter.setClipRect(p.rect, Qt::IntersectClip);
    }
    for (QGlyphRun run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> shared = raw.glyphIndexesForString(QStringLiteral(" "));
        if (shared.isEmpty() || cleanBlankGlyph(raw) >= 0 || !run.glyphIndexes().contains(shared.first())) {
            painter.drawGlyphRun(origin, run);
            continue;
        }
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QList<quint32> kept;
        QList<QPointF> keptAt;
        QList<QPointF> blanksAt;
        for (int i = 0; i < glyphs.size(); ++i) {
            if (glyphs.at(i) == shared.first()) {
                blanksAt.append(positions.at(i));
            } else {
                kept.append(glyphs.at(i));
                keptAt.append(positions.at(i));
            }
        }
        if (!kept.isEmpty()) {
            run.setGlyphIndexes(kept);
            run.setPositions(keptAt);
            painter.drawGlyphRun(origin, run);
        }
        const QRawFont other = blankFont(raw.pixelSize());
        const qint64 blank = other.isValid() ? cleanBlankGlyph(other) : -1;
        if (blank >= 0) {
            QGlyphRun blanks;
            blanks.setRawFont(other);
            blanks.setGlyphIndexes(QList<quint32>(blanksAt.size(), quint32(blank)));
            blanks.setPositions(blanksAt);
            painter.drawGlyphRun(origin, blanks);
        }
    }
    if (clip)
        painter.restore();
}

} // namespace

void RenderReportPage(QPainter& painter, const TReportPage& page, qreal scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(scale, scale);
    // The painter turns points into pixels at the device's resolution and then
    // applies the scale: give the font the size that comes out right.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    const qreal fontFactor = report::UnitsPerInch / (dpi > 0 ? dpi : 96);

    for (const TReportPrimitive& p : page.items) {
        switch (p.kind) {
        case TReportPrimitive::Text: {
            if (p.text.isEmpty())
                break;
            QFont f = p.font;
            // A size given in pixels counts as report units.
            const qreal points = f.pointSizeF() > 0   ? f.pointSizeF()
                                 : f.pixelSize() > 0 ? f.pixelSize() / report::PointsToUnits
                                                     : 9.0;
            f.setPointSizeF(points * fontFactor);
            painter.setPen(p.color.isValid() ? p.color : QColor(Qt::black));
            drawText(painter, p, f);
            break;
        }
        case TReportPrimitive::Line:
            painter.setPen(p.pen);
            painter.drawLine(p.line);
            break;
        case TReportPrimitive::Rect:
        case TReportPrimitive::RoundRect:
        case TReportPrimitive::Ellipse:
            painter.setPen(p.pen);
            painter.setBrush(p.brush);
            if (p.kind == TReportPrimitive::Rect)
                painter.drawRect(p.rect);
            else if (p.kind == TReportPrimitive::RoundRect)
                painter.drawRoundedRect(p.rect, p.radius, p.radius);
            else
                painter.drawEllipse(p.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case TReportPrimitive::Image: {
            QRectF target = p.rect;
            if (p.keepAspect && !p.image.isNull()) {
                const QSizeF fitted = QSizeF(p.image.size()).scaled(p.rect.size(), Qt::KeepAspectRatio);
                target = QRectF(QPointF(), fitted);
                target.moveCenter(p.rect.center());
            }
            painter.drawImage(target, p.image);
            break;
        }
        }
    }
    painter.restore();
}

namespace {

QPageLayout paperLayout(const TPreparedReport& report)
{
    // Everything is drawn from the paper's edge: the margins are in the pages.
    QPageLayout layout = report.pageLayout;
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    return layout;
}

} // namespace

bool SaveReportPdf(const TPreparedReport& report, const QString& fileName, QString* errorText, int firstPage,
                   int lastPage)
{
    const int count = report.PageCount();
    firstPage = std::max(1, firstPage);
    lastPage = lastPage <= 0 ? count : std::min(lastPage, count);
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setPageLayout(paperLayout(report));
    writer.setTitle(report.documentName);
    writer.setCreator(QStringLiteral("purchasing"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (errorText)
            *errorText = QStringLiteral("PDF 파일을 만들 수 없습니다.\n") + QFileInfo(fileName).absoluteFilePath();
        return false;
    }
    const qreal scale = writer.resolution() / report::UnitsPerInch;
    for (int n = firstPage; n <= lastPage; ++n) {
        if (n > firstPage)
            writer.newPage();
        RenderReportPage(painter, report.pages.at(n - 1), scale);
    }
    painter.end();
    return true;
}

std::pair<int, int> PrinterPages(const TPreparedReport& report, const QPrinter& printer)
{
    int from = 1;
    int to = report.PageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    return {from, to};
}

bool PrintReport(const TPreparedReport& report, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(paperLayout(report));
    printer.setDocName(report.documentName);
    const auto [from, to] = PrinterPages(report, printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const qreal scale = printer.resolution() / report::UnitsPerInch;
    for (int n = from; n <= to; ++n) {
        if (n > from)
            printer.newPage();
        RenderReportPage(painter, report.pages.at(n - 1), scale);
    }
    painter.end();
    return true;
}

QImage RenderReportPageImage(const TPreparedReport& report, int pageIndex, qreal dpi)
{
    if (pageIndex < 0 || pageIndex >= report.pages.size())
        return {};
    const qreal scale = dpi / report::UnitsPerInch;
    QImage image((report.pageSize * scale).toSize(), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderReportPage(painter, report.pages.at(pageIndex), scale);
    painter.end();
    return image;
}
