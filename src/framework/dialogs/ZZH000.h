#pragma once

#include <QDialog>
#include <QFrame>

#include <functional>

class QAction;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;

// The base of the modal dialogs: the working area panMain above a button
// bar with OK and Close. OK (the button, F10 or Enter) ends the dialog with
// QDialog::Accepted, Close (the button, F12 or Esc) with QDialog::Rejected;
// while a button is hidden or disabled its keys do nothing.
//
//   TfrmOBI011 dlg(this);
//   if (dlg.exec() == QDialog::Accepted) ...
//
// A descendant checks its input before the base ends the dialog; a silent
// abort (or any failure) keeps the dialog open:
//
//   void DoOK() override
//   {
//       BeginButton(bbtOK);
//       if (nothingChosen()) { ShowInfoMsg("..."); Abort(); }
//       TfrmZZH000::DoOK();
//   }
class TfrmZZH000 : public QDialog {
    Q_OBJECT

public:
    explicit TfrmZZH000(const QString& formName, QWidget* parent = nullptr);

    QFrame* panMain;
    QFrame* panButtons;
    QHBoxLayout* buttonLayout; // buttons are inserted before bbtOK
    QPushButton* bbtOK;        // the default button; not a tab stop
    QPushButton* bbtClose;

    // Focus colours a descendant may bind to its fields: the tool-tip
    // colour on entry and white on exit; read-only edits grey instead; combo
    // boxes take the colour whatever their state; other controls unchanged.
    void edtEnter(QWidget* sender);
    void edtExit(QWidget* sender);

public slots:
    void bbtOKClick();
    void bbtCloseClick();

protected:
    // The bodies of the handlers, run inside Run().
    virtual void DoOK();
    virtual void DoClose();

    // Aborts silently when the button is hidden or disabled.
    void BeginButton(QPushButton* button);
    // The dialog ends with this result once the running handler completes.
    void SetModalResult(int result);
    // Runs a handler: silent aborts end quietly, failures go to the error
    // box; a result set meanwhile ends the dialog when the handler completed.
    void Run(const std::function<void()>& handler);

    // A button in the bar, before bbtOK.
    QPushButton* AddBarButton(const QString& name, const QString& caption, int width = 80);
    // A hidden short-cut item calling `handler`.
    QAction* AddHotkey(const QString& name, const QString& caption, const QKeySequence& key,
                       std::function<void()> handler);

    // Enter confirms, Esc closes, each through its button's handler. A
    // focused button other than OK takes Enter itself.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintField(QWidget* sender, bool entering);
    int m_pendingResult = -1;
};
