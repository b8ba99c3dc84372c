#pragma once

#include "common/ProgramHost.h"

#include <QIcon>
#include <QMainWindow>

class QAction;
class QMenu;
class QStackedWidget;
class QTabWidget;

// The suite's main window: the database-built menu bar, one tab per open
// program, the window menu, and the close protocol with the docked screens
// and the launcher.
class TfrmZZMain : public QMainWindow, public ProgramHost {
    Q_OBJECT

public:
    // `projectId` is the client's program ID in the menu tables, `dbUser`
    // the database user whose label goes into the caption.
    TfrmZZMain(const QString& projectId, const QString& dbUser, QWidget* parent = nullptr);
    ~TfrmZZMain() override;

    // Window creation: reads the program limit, builds the menu and sets the
    // caption. False when there is no database connection; the application
    // must then end without showing the window.
    bool FormCreate();

    bool OpenProgram(const QString& caption, const QString& programId) override;
    void ScreenClosed(QWidget* screen) override;

    // Closes the active tab's screen (the hidden "종료" item, F12).
    void CloseActiveTab();

    int programLimit() const { return m_limit; }
    int tabCount() const;
    QString activeProgramId() const;
    QTabWidget* tabs() const { return pgcTabs; }
    QMenu* windowMenu() const { return mmuMenuWindow; }

    static QString baseCaption() { return QStringLiteral("구매 자재 관리"); }

    // The local socket the launcher listens on (its window class name).
    void setLauncherServerName(const QString& name) { m_launcherName = name; }

protected:
    // Makes a docked screen for the program; nullptr when there is none.
    // The base has none; the client's main window has the program table.
    virtual QWidget* CreateScreen(const QString& programId);
    // Docks a new screen into the newest tab and shows it.
    QWidget* EmbedScreen(QWidget* screen);

    void closeEvent(QCloseEvent* event) override;

private:
    void readProgramLimit();
    void buildMenu();
    bool closeTab(int index);
    void removeTab(int index);
    void refreshImages();
    void focusFirstControl(QWidget* screen);

    QString m_projectId;
    QString m_dbUser;
    QString m_launcherName = QStringLiteral("Tfrm_0Main");
    int m_limit = 10;
    bool m_destroying = false; // children go after the window's own destructor
    QStackedWidget* m_central = nullptr;
    QWidget* panTabs = nullptr;
    QTabWidget* pgcTabs = nullptr;
    QMenu* mmuMenuWindow = nullptr;
    QAction* mmuMenuWindowClose = nullptr;
    QIcon m_inactive;
    QIcon m_active;
};

// Sends WM_ZZ_CLIENTEXIT to the launcher listening on "Tfrm_0Main"; does
// nothing when no launcher listens. `serverName` is for tests.
void NotifyLauncherOfExit(const QString& serverName = QStringLiteral("Tfrm_0Main"));
