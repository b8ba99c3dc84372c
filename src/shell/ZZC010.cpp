#include "shell/ZZC010.h"

#include "common/Messages.h"
#include "shell/InstalledFont.h"
#include "shell/SplashPictures.h"

#include <QByteArray>
#include <QList>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include <algorithm>

QRegion regionFromMask(const QImage& mask, int windowHeight)
{
    QRegion region;
    if (mask.isNull())
        return region;

    // One bit per pixel, most significant bit first, rows of whole 16-bit
    // words. A set bit is white; the buffer starts all white, so columns
    // added by the widening stay white.
    const QImage mono = mask.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    const int height = mono.height();
    const int width = (mono.width() + 15) / 16 * 16;
    QByteArray bits(qsizetype(width) * height / 8, char(0xFF));
    // Which of the two colours of the 1-bit picture is black.
    bool indexBlack[2] = {false, false};
    for (int i = 0; i < 2 && i < mono.colorCount(); ++i)
        indexBlack[i] = qGray(mono.color(i)) < 128;
    for (int y = 0; y < height; ++y) {
        const uchar* line = mono.constScanLine(y);
        for (int x = 0; x < mono.width(); ++x) {
            if (indexBlack[(line[x >> 3] >> (7 - (x & 7))) & 1]) {
                const qsizetype i = qsizetype(y) * width + x;
                bits[i / 8] = char(bits[i / 8] & ~(0x80 >> (i % 8)));
            }
        }
    }
    const auto black = [&](int x, int y) {
        if (x < 0 || x >= width || y < 0 || y >= height || y >= windowHeight)
            return false;
        const qsizetype i = qsizetype(y) * width + x;
        return (bits[i / 8] & (0x80 >> (i % 8))) == 0;
    };

    // Rows with the same runs as the row above extend its rectangles
    // downwards instead of adding one-pixel-high ones.
    QList<QRect> open;
    QList<QRect> row;
    for (int y = 0; y <= height; ++y) {
        row.clear();
        int start = -1;
        for (int x = 0; y < height && x < width; ++x) {
            if (black(x, y)) {
                if (start < 0)
                    start = x;
            } else if (start >= 0) {
                row += QRect(start, y, x - start, 1);
                start = -1;
            }
        }
        // A run reaching the end of the row is not closed and not added.
        const bool same = row.size() == open.size() &&
                          std::equal(row.begin(), row.end(), open.begin(), [](const QRect& a, const QRect& b) {
                              return a.left() == b.left() && a.width() == b.width();
                          });
        if (same) {
            for (QRect& r : open)
                r.setBottom(y);
            continue;
        }
        for (const QRect& r : open)
            region += r;
        open = row;
    }
    return region;
}

QString splashVersionText(const QString& version)
{
    const QString trimmed = version.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QStringList parts = trimmed.split(QLatin1Char('.'));
    QStringList four;
    for (int i = 0; i < 4; ++i)
        four << QString::number(parts.value(i).toInt());
    return four.join(QLatin1Char('.'));
}

namespace {

QLabel* makeLabel(QWidget* parent, const QString& name, const QRect& box, const QFont& font,
                  const QColor& colour, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(box);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

TfrmZZC010::TfrmZZC010(const QString& dir, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmZZC010"));
    setFixedSize(ClientWidth, ClientHeight);

    SplashPictures pictures = ReadSplashPictures(QDir(dir).filePath(QStringLiteral("MainImg.dat")));
    m_picture = std::move(pictures.picture);
    m_mask = std::move(pictures.mask);
    m_shape = regionFromMask(m_mask, height());
    if (!m_shape.isEmpty())
        setMask(m_shape);

    const QFont title = InstalledFont(QStringLiteral("바탕"), 24);
    const QFont small = InstalledFont(QStringLiteral("MS Sans Serif"), 11);
    const QFont smallBold = InstalledFont(QStringLiteral("MS Sans Serif"), 11, true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    // The shadow is created first so that the name is drawn over it.
    lblProjectShadow = makeLabel(this, QStringLiteral("lblProjectShadow"), QRect(243, 154, 213, 24),
                                 title, QColor(0x80, 0x80, 0x00), right);
    lblProjectName = makeLabel(this, QStringLiteral("lblProjectName"), QRect(242, 153, 213, 24), title,
                               QColor(0xFF, 0xFF, 0x00), right);
    lblVersion = makeLabel(this, QStringLiteral("lblVersion"), QRect(340, 180, 115, 11), smallBold,
                           QColor(0xFF, 0xFF, 0xFF), right);
    // The footer's box reaches the window's edges: its text is drawn from the
    // top left corner, so it needs no measuring before the first paint.
    lblFooter = makeLabel(this, QStringLiteral("lblFooter"), QRect(179, 262, ClientWidth - 179, ClientHeight - 262), small,
                          QColor(0x00, 0x00, 0x80), Qt::AlignLeft | Qt::AlignTop);

    lblProjectShadow->setText(applicationTitle());
    lblProjectName->setText(applicationTitle());
    lblVersion->setText(splashVersionText(QCoreApplication::applicationVersion()));
    lblFooter->setText(QStringLiteral("리조트 통합 시스템을 준비하고 있습니다..."));

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmZZC010::setVisible(bool visible)
{
    QWidget::setVisible(visible && !m_shape.isEmpty());
}

void TfrmZZC010::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}
