/*
 * Starts the client process. RunClient creates the application and, when PURCHASING_UNATTENDED is
 * set, sends messages to standard error. If the single-instance guard cannot be acquired, it
 * notifies the running client and ends with ExitNormal. Otherwise runClient shows the splash, has
 * StartClient build the data module's connection and the main window, drops the splash, and runs
 * the event loop. After it returns, the connection and the message service are reset while the
 * application object still exists.
 */
#include "shell/StartUp.h"

#include "common/Fonts.h"
#include "common/Messages.h"
#include "common/Session.h"
#include "shell/FirstPaint.h"
#include "shell/O0Main.h"
#include "shell/SingleInstance.h"
#include "shell/ZZC010.h"
#include "shell/ZZD000.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>

#include <cstdio>

namespace {

// With PURCHASING_UNATTENDED set (scripts, tests, measurements) nobody sits
// at the screen: each message is written to standard error instead of a
// box, questions are answered No and file dialogs cancelled.
class UnattendedMessages : public MessageService {
public:
    void information(const QString& text) override { write("information", text); }
    void error(const QString& text) override { write("error", text); }
    bool question(const QString& text) override
    {
        write("question", text);
        return false;
    }
    QString saveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    bool openDocument(const QString&) override { return false; }

private:
    // Takes the text by value so the line breaks can be replaced in place, keeping each message on
    // one line of standard error.
    static void write(const char* kind, QString text)
    {
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "%s: %s\n", kind, text.toUtf8().constData());
        std::fflush(stderr);
    }
};

int runClient(SingleInstance& guard)
{
    InstallFontSubstitutions();
    const QString exeDir = QApplication::applicationDirPath();

    // The splash is shown, repainted and given one pass of events so it is on screen before the
    // slower connection work in StartClient.
    auto splash = std::make_unique<TfrmZZC010>(exeDir);
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    TfrmZZD000 dataModule;
    std::unique_ptr<TfrmO0Main> main =
        StartClient(dataModule, exeDir, QApplication::arguments().mid(1), ProjectIdOf(QApplication::applicationFilePath()));
    // The splash goes away before the result is checked, so it closes both when the start is
    // refused and when it succeeds.
    splash.reset();
    if (!main)
        return ExitRefused;

    // A second start signals the guard; the running window is restored if minimised and brought to
    // the front.
    QObject::connect(&guard, &SingleInstance::raiseRequested, main.get(), [w = main.get()] {
        if (w->isMinimized())
            w->showMaximized();
        w->raise();
        w->activateWindow();
    });
    // Without a window manager "maximised" means nothing; take the screen.
    if (QScreen* screen = main->screen())
        main->setGeometry(screen->availableGeometry());
    MarkFirstPaint(main.get());
    main->showMaximized();
    const int rc = QApplication::exec();
    // The main window is destroyed here, before RunClient disconnects and before the application
    // object goes.
    main.reset();
    return rc;
}

} // namespace

QString ProjectIdOf(const QString& executablePath)
{
    // Only the last suffix is dropped: "/opt/app/pu010.exe" gives "PU010", and "a.b.exe" gives
    // "A.B".
    return QFileInfo(executablePath).completeBaseName().toUpper();
}

std::unique_ptr<TfrmO0Main> StartClient(TfrmZZD000& dataModule, const QString& exeDir, const QStringList& args,
                                        const QString& projectId)
{
    // A false answer has already shown the user its message, so nullptr is enough to end the
    // start.
    if (!dataModule.DataModuleCreate(exeDir, args))
        return nullptr;
    // args.value(1) yields an empty string instead of failing when there are fewer than two
    // arguments.
    auto main = std::make_unique<TfrmO0Main>(projectId, args.value(1));
    // On failure the unique_ptr destroys the half-built window as it leaves.
    if (!main->FormCreate())
        return nullptr;
    return main;
}

int RunClient(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("purchasing"));
    QApplication::setApplicationVersion(QStringLiteral(PURCHASING_VERSION));

    // Lives on RunClient's stack so it outlasts runClient; it is unregistered before it is
    // destroyed.
    UnattendedMessages unattended;
    if (qEnvironmentVariableIsSet("PURCHASING_UNATTENDED"))
        setMessageService(&unattended);

    SingleInstance guard;
    if (!guard.acquire()) {
        guard.notifyRunning();
        return ExitNormal;
    }
    const int rc = runClient(guard);
    // The connection closes while Qt's SQL drivers are still there: after
    // the application object they are gone.
    Disconnect();
    setMessageService(nullptr);
    return rc;
}
