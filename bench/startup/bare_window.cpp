// The yardstick of the start-up benchmark: a bare Qt Widgets window that
// takes the screen as the client's main window does (and is at least as
// large, so that both fill as many pixels on a small screen), draws one line of
// Korean text in the client's default font (so that both programs pay for
// starting the font system and laying out their first text), and marks its
// first paint the same way.

#include "shell/FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(12);
    QApplication::setFont(font);

    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setMinimumSize(1024, 746);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("리조트 통합 시스템을 준비하고 있습니다..."), &window));
    if (QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    MarkFirstPaint(&window);
    window.showMaximized();
    return QApplication::exec();
}
