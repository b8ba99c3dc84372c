/*
 * Builds the base modal dialog, with panMain above a button bar holding OK and Close, and sends
 * every button and hotkey through Run. Run calls a Do handler, which checks its button with
 * BeginButton and records a result with SetModalResult; only a handler that completes lets done()
 * end the dialog with that result. keyPressEvent sends Enter and Esc down the same path, and
 * paintField supplies the optional focus colours.
 */
#include "framework/dialogs/ZZH000.h"

#include "framework/support/ScreenFields.h"
#include "common/Fonts.h"
#include "framework/support/EntryControls.h"
#include "framework/support/Errors.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmZZH000::TfrmZZH000(const QString& formName, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(formName);
    // A fixed-size dialog whose frame shows only the title, the system menu and the close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);
    resize(414, 149);
    setFont(FormFont());

    auto* root = NewRootLayout(this);
    panMain = NewPanel(this, QStringLiteral("panMain"));
    root->addWidget(panMain, 1);
    panButtons = NewPanel(this, QStringLiteral("panButtons"), 40);
    panButtons->setFrameShape(QFrame::StyledPanel);
    buttonLayout = new QHBoxLayout(panButtons);
    buttonLayout->setContentsMargins(6, 6, 6, 6);
    buttonLayout->setSpacing(2);
    // The stretch comes first, so the buttons sit at the right end of the bar.
    buttonLayout->addStretch(1);
    bbtOK = new QPushButton(QStringLiteral("확인(F10)"), panButtons);
    bbtOK->setObjectName(QStringLiteral("bbtOK"));
    bbtOK->setFixedSize(80, 25);
    // OK is the default button, but it is not auto-default and takes focus only by a click, so
    // tabbing never lands on it.
    bbtOK->setAutoDefault(false);
    bbtOK->setDefault(true);
    bbtOK->setFocusPolicy(Qt::ClickFocus);
    buttonLayout->addWidget(bbtOK);
    bbtClose = new QPushButton(QStringLiteral("종료(F12)"), panButtons);
    bbtClose->setObjectName(QStringLiteral("bbtClose"));
    bbtClose->setFixedSize(80, 25);
    buttonLayout->addWidget(bbtClose);
    root->addWidget(panButtons);

    connect(bbtOK, &QPushButton::clicked, this, &TfrmZZH000::bbtOKClick);
    connect(bbtClose, &QPushButton::clicked, this, &TfrmZZH000::bbtCloseClick);
    AddHotkey(QStringLiteral("popHotkeyOK"), QStringLiteral("확인"), Qt::Key_F10, [this] { bbtOKClick(); });
    AddHotkey(QStringLiteral("popHotkeyClose"), QStringLiteral("종료"), Qt::Key_F12, [this] { bbtCloseClick(); });
}

void TfrmZZH000::bbtOKClick() { Run([this] { DoOK(); }); }
void TfrmZZH000::bbtCloseClick() { Run([this] { DoClose(); }); }

void TfrmZZH000::DoOK()
{
    BeginButton(bbtOK);
    SetModalResult(QDialog::Accepted);
}

void TfrmZZH000::DoClose()
{
    BeginButton(bbtClose);
    SetModalResult(QDialog::Rejected);
}

void TfrmZZH000::BeginButton(QPushButton* button)
{
    // A null button aborts too. isHidden reflects the button's own hide state, not whether its
    // parents are shown.
    if (!button || button->isHidden() || !button->isEnabled())
        Abort();
}

void TfrmZZH000::SetModalResult(int result)
{
    m_pendingResult = result;
}

void TfrmZZH000::Run(const std::function<void()>& handler)
{
    // The outer pending result is saved and restored, so a Run nested inside a handler neither
    // sees nor overwrites it; -1 marks no result. For example, DoOK sets Accepted (1) and
    // completes, so done(1) follows; if it aborts or fails after setting 1, completed is false and
    // the dialog stays open.
    const int outer = m_pendingResult;
    m_pendingResult = -1;
    const bool completed = RunAction(handler);
    const int result = m_pendingResult;
    m_pendingResult = outer;
    if (completed && result >= 0)
        done(result);
}

QPushButton* TfrmZZH000::AddBarButton(const QString& name, const QString& caption, int width)
{
    auto* b = new QPushButton(caption, panButtons);
    b->setObjectName(name);
    b->setFixedSize(width, 25);
    // Each new button goes just before bbtOK: starting from [stretch, OK, Close], adding A and
    // then B gives [stretch, A, B, OK, Close].
    buttonLayout->insertWidget(buttonLayout->indexOf(bbtOK), b);
    return b;
}

QAction* TfrmZZH000::AddHotkey(const QString& name, const QString& caption, const QKeySequence& key,
                               std::function<void()> handler)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setShortcut(key);
    // WindowShortcut makes the key work wherever the focus is inside this dialog's window.
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return a;
}

void TfrmZZH000::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is dropped so the keypad's Enter counts as well. With any other
    // modifier, both keys go on to QDialog.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        // Handling these keys here rather than in QDialog routes Esc and Enter through the
        // buttons' handlers and therefore through BeginButton.
        case Qt::Key_Escape:
            event->accept();
            bbtCloseClick();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            bbtOKClick();
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

void TfrmZZH000::paintField(QWidget* sender, bool entering)
{
    const QColor colour = entering ? palette().color(QPalette::ToolTipBase) : QColor(Qt::white);
    QColor paint;
    if (qobject_cast<QComboBox*>(sender))
        paint = colour;
    else if (qobject_cast<QLineEdit*>(sender) || qobject_cast<QPlainTextEdit*>(sender)
             || qobject_cast<QTextEdit*>(sender) || qobject_cast<QAbstractSpinBox*>(sender))
        paint = entrycontrols::isReadOnly(sender) ? QColor(128, 128, 128) : colour;
    else
        return;
    QPalette pal = sender->palette();
    pal.setColor(QPalette::Base, paint);
    sender->setPalette(pal);
}

void TfrmZZH000::edtEnter(QWidget* sender)
{
    paintField(sender, true);
}

void TfrmZZH000::edtExit(QWidget* sender)
{
    paintField(sender, false);
}
