#pragma once

#include <QString>

class QWidget;

// The window messages between the main window, its docked screens and the
// launcher. Inside the process they are direct calls; the numbers are kept
// because the launcher and the screens' code know them by these names.
constexpr int WM_ZZ_RESIZE = 1124;       // main window -> docked screen: new size
constexpr int WM_ZZ_CLOSED = 1314;       // docked screen -> main window: remove my tab
constexpr int WM_ZZ_OPENPROGRAM = 1324;  // any code -> main window: open a program
constexpr int WM_ZZ_CLIENTEXIT = 1924;   // main window -> launcher: the client is closing

// The main window as seen from the screens and any other code of the process.
class ProgramHost {
public:
    virtual ~ProgramHost() = default;

    // Same as choosing the program in the menu; true when a new tab was made.
    virtual bool OpenProgram(const QString& caption, const QString& programId) = 0;

    // A docked screen has closed itself: remove its tab (the screen is
    // destroyed after its own close handling has returned).
    virtual void ScreenClosed(QWidget* screen) = 0;

    // The host of this process, or nullptr before the main window exists.
    static ProgramHost* instance();
    static void setInstance(ProgramHost* host);
};

// WM_ZZ_OPENPROGRAM: asks the main window to open a program; false when
// there is no main window or no new tab was made.
bool RequestOpenProgram(const QString& caption, const QString& programId);
