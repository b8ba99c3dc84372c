#pragma once

#include <QFrame>
#include <QWidget>

#include <functional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QAction;

// The status bar of a screen: program ID, message, user and role panels.
class TScreenStatusBar : public QFrame {
    Q_OBJECT

public:
    explicit TScreenStatusBar(QWidget* parent = nullptr);
    QLabel* panel(int index) const { return m_panels[index]; }
    // Panels 0, 2 and 3 take their text width + 20 (3: 0 when empty);
    // panel 1 the rest.
    void layoutPanels();

private:
    QLabel* m_panels[4];
};

// The base of every docked screen: the working area panMain, the button bar
// with the close button, the status bar, and the close protocol.
//
// A screen's objectName is "frm" + its program ID ("frmOXI010"); the status
// bar shows the ID from the fourth character on.
class TfrmZZI000 : public QWidget {
    Q_OBJECT

public:
    explicit TfrmZZI000(const QString& formName, QWidget* parent = nullptr);

    QString ProgramId() const { return objectName().mid(3); }

    // Puts the text into the message panel (only when it differs).
    void SetStatusMsg(const QString& text);
    QString StatusMsg() const;

    // The role text of the role file ("사업장 - 본사"), empty without one.
    static QString RoleText(const QString& iniPath);

    // A docked screen lives in a tab of the main window; an undocked one is
    // a window of its own.
    bool IsDocked() const { return !isWindow(); }

    QFrame* panMain;
    QFrame* panButtons;
    QFrame* bvlButtons;
    QHBoxLayout* buttonLayout; // buttons are inserted before bbtClose
    QPushButton* bbtClose;
    TScreenStatusBar* stbMessage;

public slots:
    void bbtCloseClick();

protected:
    // Every handler starts here: clears the message and aborts silently
    // when the button is hidden or disabled.
    void BeginButton(QPushButton* button);

    // Creates a button in the bar (before bbtClose) with caption and name.
    QPushButton* AddBarButton(const QString& name, const QString& caption, int width = 80);
    // Puts the bar's buttons into the tab order as they stand, left to
    // right; the bar keeps it after every button added.
    void ChainBarButtons();
    // A hidden short-cut item calling `handler`, as the screen's pop-up
    // menu items did.
    QAction* AddHotkey(const QString& name, const QString& caption, const QKeySequence& key,
                       std::function<void()> handler);
    // Runs a button handler: silent aborts end quietly, failures go to the
    // error box.
    void Run(const std::function<void()>& handler);

    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab go round the screen's own controls in its own order;
    // a docked screen never hands the keyboard to the main window.
    bool focusNextPrevChild(bool next) override;

    // Hook for the close protocol: closes the screen's open queries.
    virtual void FormCloseQuery() {}

private:
    QAction* m_closeKey = nullptr;
};
