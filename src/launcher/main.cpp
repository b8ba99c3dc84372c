/*
 * Sets up the application and its font substitutions, then shows the launcher window for the
 * executable's folder and runs the event loop.
 */
#include "launcher/LauncherWindow.h"

#include "common/Fonts.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veld"));
    InstallFontSubstitutions();

    Tfrm_0Main window(QApplication::applicationDirPath());
    window.adjustSize();
    // Centres on the size adjustSize just gave.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
