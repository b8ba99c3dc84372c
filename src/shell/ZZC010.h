#pragma once

#include <QImage>
#include <QRegion>
#include <QString>
#include <QWidget>

class QLabel;

// The window's shape from a 1-bit mask: black pixels are shown, white ones
// are cut away. The mask is read as if widened to a multiple of 16 pixels
// (the added columns white); rows at or below `windowHeight` count as white.
// Each row contributes its runs of black pixels that end in a white one; a
// run still open at the end of a row is dropped.
QRegion regionFromMask(const QImage& mask, int windowHeight);

// "%d.%d.%d.%d" from a dotted version ("0.1.0" gives "0.1.0.0"); empty when
// there is no version.
QString splashVersionText(const QString& version);

// The splash window shown while the client starts: the picture SPLASH with
// the application title and version over it, shaped by the mask SMASK. Both
// pictures are read from MainImg.dat in `dir` (see SplashPictures.h); without
// it the shape is empty and the window never becomes visible.
class TfrmZZC010 : public QWidget {
    Q_OBJECT

public:
    static constexpr int ClientWidth = 537;
    static constexpr int ClientHeight = 284;

    explicit TfrmZZC010(const QString& dir, QWidget* parent = nullptr);

    const QImage& picture() const { return m_picture; }
    const QRegion& shape() const { return m_shape; }

    QLabel* lblProjectName;
    QLabel* lblProjectShadow;
    QLabel* lblVersion;
    QLabel* lblFooter;

    // An empty shape keeps the window hidden.
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    QImage m_mask;
    QRegion m_shape;
};
