// The yardstick of the start-up benchmark: a bare Qt Widgets window that
// takes the screen as the client's main window does, and marks its first
// paint the same way.

#include "shell/FirstPaint.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    if (QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    MarkFirstPaint(&window);
    window.showMaximized();
    return QApplication::exec();
}
