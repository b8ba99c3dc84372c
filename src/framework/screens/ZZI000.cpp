/*
 * Builds the common frame of a screen: a working area, a button bar that ends in the close button,
 * and a four-panel status bar. At construction the status bar is filled with the program ID, the
 * user name and the role text. Bar buttons added later go in before the close button, and the tab
 * order is rebuilt after each one. Closing by the button or by F12 runs through Run, BeginButton
 * and close() into closeEvent. closeEvent runs the FormCloseQuery hook and, when the screen is
 * docked, reports it to the ProgramHost.
 */
#include "framework/screens/ZZI000.h"

#include "framework/support/ScreenFields.h"
#include "common/Fonts.h"
#include "common/Messages.h"
#include "common/ProgramHost.h"
#include "common/Session.h"
#include "framework/support/EntryControls.h"
#include "framework/support/Errors.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

TScreenStatusBar::TScreenStatusBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("stbMessage"));
    setFixedHeight(23);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // These are starting widths only; layoutPanels replaces them from the panel texts and the
    // bar's width.
    const int designWidths[4] = {120, 650, 120, 500};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("stbPanel%1").arg(i));
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        // Only the message panel (1) is left-aligned with a 4-pixel indent; the other panels are
        // centred.
        m_panels[i]->setAlignment(i == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        m_panels[i]->setFixedWidth(designWidths[i]);
        m_panels[i]->setIndent(i == 1 ? 4 : 0);
        // Panel 1 alone gets a stretch factor, so it is the one that takes up spare width.
        layout->addWidget(m_panels[i], i == 1 ? 1 : 0);
    }
}

void TScreenStatusBar::layoutPanels()
{
    // Widths follow the current font: a text 60 pixels wide gives an 80-pixel panel.
    const QFontMetrics fm(font());
    int used = 0;
    for (int i : {0, 2, 3}) {
        const QString t = m_panels[i]->text();
        // Only the role panel (3) collapses to zero and hides when its text is empty. Panels 0 and
        // 2 keep the 20-pixel margin even with no text.
        const int w = (i == 3 && t.isEmpty()) ? 0 : fm.horizontalAdvance(t) + 20;
        m_panels[i]->setFixedWidth(w);
        m_panels[i]->setVisible(w > 0);
        used += w;
    }
    // The message panel gets what is left, less 6 for the three 2-pixel spacings, and never less
    // than 0. For example, 1008 - (80 + 150 + 200) - 6 = 572.
    m_panels[1]->setFixedWidth(qMax(0, width() - used - 6));
}

TfrmZZI000::TfrmZZI000(const QString& formName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(formName);
    resize(1008, 670);
    setFont(FormFont());

    auto* root = NewRootLayout(this);
    panMain = NewPanel(this, QStringLiteral("panMain"));
    root->addWidget(panMain, 1);
    panButtons = NewPanel(this, QStringLiteral("panButtons"), 40);
    auto* barBox = new QVBoxLayout(panButtons);
    barBox->setContentsMargins(0, 0, 0, 0);
    barBox->setSpacing(0);
    bvlButtons = new QFrame(panButtons);
    bvlButtons->setObjectName(QStringLiteral("bvlButtons"));
    bvlButtons->setFrameShape(QFrame::HLine);
    bvlButtons->setFrameShadow(QFrame::Sunken);
    bvlButtons->setFixedHeight(3);
    barBox->addWidget(bvlButtons);
    buttonLayout = new QHBoxLayout;
    buttonLayout->setContentsMargins(6, 4, 6, 6);
    buttonLayout->setSpacing(2);
    barBox->addLayout(buttonLayout);
    // The stretch comes first, so the buttons sit at the right. Later buttons are inserted before
    // bbtClose, which places them after this stretch.
    buttonLayout->addStretch(1);
    bbtClose = new QPushButton(QStringLiteral("종료(F12)"), panButtons);
    bbtClose->setObjectName(QStringLiteral("bbtClose"));
    bbtClose->setFixedSize(80, 25);
    // With autoDefault off, the button never becomes the default button that Return would press.
    bbtClose->setAutoDefault(false);
    buttonLayout->addWidget(bbtClose);
    connect(bbtClose, &QPushButton::clicked, this, &TfrmZZI000::bbtCloseClick);
    root->addWidget(panButtons);

    stbMessage = new TScreenStatusBar(this);
    root->addWidget(stbMessage);

    // FormCreate: program ID, user and role.
    stbMessage->panel(0)->setText(ProgramId());
    stbMessage->panel(2)->setText(QStringLiteral("사용자 : ") + gUserName);
    // The role file is the executable's base name plus ".ini", joined straight onto gExeDir, so
    // gExeDir must already end with a separator.
    const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    stbMessage->panel(3)->setText(RoleText(gExeDir + exeName + QStringLiteral(".ini")));
    // Layout runs once here, after all three texts are set; show and resize events repeat it.
    stbMessage->layoutPanels();

    // F12 belongs to the main window while the screen is docked; an
    // undocked screen closes itself with it.
    m_closeKey = new QAction(this);
    m_closeKey->setObjectName(QStringLiteral("popHotkeyClose"));
    m_closeKey->setShortcut(Qt::Key_F12);
    // With this context the shortcut fires only while the focus is inside this screen.
    m_closeKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_closeKey);
    connect(m_closeKey, &QAction::triggered, this, &TfrmZZI000::bbtCloseClick);
}

// A missing file or missing keys give type 0 and an empty name, and so an empty text. Only types 1
// to 3 produce a prefix; any other type gives an empty text even when a name is present.
QString TfrmZZI000::RoleText(const QString& iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    const int type = ini.value(QStringLiteral("Role/Type"), 0).toInt();
    const QString name = ini.value(QStringLiteral("Role/Name")).toString();
    if (name.isEmpty())
        return {};
    switch (type) {
    case 1: return QStringLiteral("사업장 - ") + name;
    case 2: return QStringLiteral("팀 - ") + name;
    case 3: return QStringLiteral("영업장 - ") + name;
    default: return {};
    }
}

void TfrmZZI000::SetStatusMsg(const QString& text)
{
    QLabel* p = stbMessage->panel(1);
    // When the text is unchanged, both the set and the forced repaint are skipped.
    if (p->text() == text)
        return;
    p->setText(text);
    // repaint() paints immediately rather than waiting for the event loop, so the message appears
    // even while a long handler is still running.
    p->repaint();
}

QString TfrmZZI000::StatusMsg() const
{
    return stbMessage->panel(1)->text();
}

// The message is cleared first, so even an aborted handler leaves the panel empty. A null button
// counts as unusable. This check stops a hotkey from running the handler of a button that is
// hidden or disabled.
void TfrmZZI000::BeginButton(QPushButton* button)
{
    SetStatusMsg(QString());
    if (!button || button->isHidden() || !button->isEnabled())
        Abort();
}

QPushButton* TfrmZZI000::AddBarButton(const QString& name, const QString& caption, int width)
{
    auto* b = new QPushButton(caption, panButtons);
    b->setObjectName(name);
    b->setFixedSize(width, 25);
    b->setAutoDefault(false);
    // With [stretch, Save, Close], a new button lands between Save and Close.
    buttonLayout->insertWidget(buttonLayout->indexOf(bbtClose), b);
    ChainBarButtons();
    return b;
}

void TfrmZZI000::ChainBarButtons()
{
    QWidget* previous = nullptr;
    // Walks the layout left to right and skips items with no widget, such as the stretch, and
    // widgets without tab focus. Each remaining widget is linked to the previous one with
    // setTabOrder.
    for (int i = 0; i < buttonLayout->count(); ++i) {
        QWidget* w = buttonLayout->itemAt(i)->widget();
        if (!w || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

QAction* TfrmZZI000::AddHotkey(const QString& name, const QString& caption, const QKeySequence& key,
                               std::function<void()> handler)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    // The handler is moved into the lambda, which the action's connection keeps for as long as the
    // action lives.
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return a;
}

void TfrmZZI000::Run(const std::function<void()>& handler)
{
    RunAction(handler);
}

void TfrmZZI000::bbtCloseClick()
{
    // Both the button and the F12 action come here. BeginButton aborts when bbtClose has been
    // hidden or disabled.
    Run([this] {
        BeginButton(bbtClose);
        // Docked or not, closing goes through the close protocol below; the
        // main window's F12 takes the same path.
        close();
    });
}

void TfrmZZI000::closeEvent(QCloseEvent* event)
{
    // The close event is accepted after the hook on every path through this method, so this
    // handler never refuses a close.
    FormCloseQuery();
    event->accept();
    // If no ProgramHost instance exists, a docked screen is not reported to anyone.
    if (IsDocked()) {
        // The main window removes the tab, and the screen with it, once
        // this handler has returned.
        if (ProgramHost* host = ProgramHost::instance())
            host->ScreenClosed(this);
    }
}

void TfrmZZI000::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The screen's own F12 works only while it is a window of its own; while it is docked, the key
    // is left to the main window.
    m_closeKey->setEnabled(isWindow());
    stbMessage->layoutPanels();
}

void TfrmZZI000::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the message panel matched to the new width.
    stbMessage->layoutPanels();
}

bool TfrmZZI000::focusNextPrevChild(bool next)
{
    // Only when the focus is on this screen or inside it does entrycontrols::focusNext get to
    // choose the next control. If it declines, Qt's default chain applies.
    QWidget* from = QApplication::focusWidget();
    if (from && (from == this || isAncestorOf(from)) && entrycontrols::focusNext(this, from, next))
        return true;
    return QWidget::focusNextPrevChild(next);
}
