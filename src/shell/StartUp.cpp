#include "shell/StartUp.h"

#include "common/Fonts.h"
#include "common/Messages.h"
#include "shell/O0Main.h"
#include "shell/SingleInstance.h"
#include "shell/ZZC010.h"
#include "shell/ZZD000.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>

QString ProjectIdOf(const QString& executablePath)
{
    return QFileInfo(executablePath).completeBaseName().toUpper();
}

std::unique_ptr<TfrmO0Main> StartClient(TfrmZZD000& dataModule, const QString& exeDir, const QStringList& args,
                                        const QString& projectId)
{
    if (!dataModule.DataModuleCreate(exeDir, args))
        return nullptr;
    auto main = std::make_unique<TfrmO0Main>(projectId, args.value(1));
    if (!main->FormCreate())
        return nullptr;
    return main;
}

int RunClient(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("purchasing"));
    QApplication::setApplicationVersion(QStringLiteral(PURCHASING_VERSION));

    SingleInstance guard;
    if (!guard.acquire()) {
        guard.notifyRunning();
        return 0;
    }

    InstallFontSubstitutions();
    const QString exeDir = QApplication::applicationDirPath();

    auto splash = std::make_unique<TfrmZZC010>(exeDir);
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    TfrmZZD000 dataModule;
    std::unique_ptr<TfrmO0Main> main =
        StartClient(dataModule, exeDir, QApplication::arguments().mid(1), ProjectIdOf(QApplication::applicationFilePath()));
    splash.reset();
    if (!main)
        return 1;

    QObject::connect(&guard, &SingleInstance::raiseRequested, main.get(), [w = main.get()] {
        if (w->isMinimized())
            w->showMaximized();
        w->raise();
        w->activateWindow();
    });
    // Without a window manager "maximised" means nothing; take the screen.
    if (QScreen* screen = main->screen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    const int rc = QApplication::exec();
    main.reset();
    return rc;
}
