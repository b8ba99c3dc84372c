/*
 * Extends the base screen with a search strip, Save and Cancel buttons, and F3, F2 and F8 hotkeys.
 * All of them go through Run into the virtual DoSearch, DoSave and DoCancel. SetSearchMode decides
 * which controls are usable. In search mode, controls outside the working area and the button bar
 * are enabled; in edit mode it is the reverse. A search switches to edit mode, and Cancel switches
 * back to search mode. Helpers place navigation buttons at the bar's left edge and extra buttons
 * before Save.
 */
#include "framework/screens/ZZI010.h"

#include "framework/support/EntryControls.h"
#include "framework/support/SearchStrip.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TfrmZZI010::TfrmZZI010(const QString& formName, QWidget* parent)
    : TfrmZZI000(formName, parent)
{
    const SearchStrip strip = AddSearchStrip(this);
    panSearch = strip.panel;
    searchLayout = strip.layout;
    bbtSearch = strip.button;

    // Each button is inserted before bbtClose, so the bar reads Save, Cancel, Close.
    bbtSave = AddBarButton(QStringLiteral("bbtSave"), QStringLiteral("저장(F2)"));
    bbtCancel = AddBarButton(QStringLiteral("bbtCancel"), QStringLiteral("취소(F8)"));

    connect(bbtSearch, &QPushButton::clicked, this, &TfrmZZI010::bbtSearchClick);
    connect(bbtSave, &QPushButton::clicked, this, &TfrmZZI010::bbtSaveClick);
    connect(bbtCancel, &QPushButton::clicked, this, &TfrmZZI010::bbtCancelClick);
    AddHotkey(QStringLiteral("popHotkeySearch"), QStringLiteral("조회"), Qt::Key_F3, [this] { bbtSearchClick(); });
    AddHotkey(QStringLiteral("popHotkeySave"), QStringLiteral("저장"), Qt::Key_F2, [this] { bbtSaveClick(); });
    AddHotkey(QStringLiteral("popHotkeyCancel"), QStringLiteral("취소"), Qt::Key_F8, [this] { bbtCancelClick(); });

    // The screen is not visible yet, so no focus change is queued by this call.
    SetSearchMode(true);
}

// Each slot wraps the virtual body in Run, so a click and its hotkey behave the same.
void TfrmZZI010::bbtSearchClick() { Run([this] { DoSearch(); }); }
void TfrmZZI010::bbtSaveClick() { Run([this] { DoSave(); }); }
void TfrmZZI010::bbtCancelClick() { Run([this] { DoCancel(); }); }

void TfrmZZI010::DoSearch()
{
    // BeginButton aborts before the mode changes when bbtSearch is hidden or disabled.
    BeginButton(bbtSearch);
    SetSearchMode(false);
    panMain->setFocus();
}

void TfrmZZI010::DoSave()
{
    // The base Save does nothing but the button check; descendants add the work.
    BeginButton(bbtSave);
}

void TfrmZZI010::DoCancel()
{
    BeginButton(bbtCancel);
    SetSearchMode(true);
}

void TfrmZZI010::SetSearchMode(bool search)
{
    m_searchMode = search;
    // findChildren searches recursively, so bar buttons and everything inside the panels are
    // included.
    const QList<QWidget*> all = findChildren<QWidget*>();
    for (QWidget* w : all) {
        // Only controls are switched; plain containers stay enabled so that
        // their contents follow the mode one by one.
        const bool control = (w->focusPolicy() != Qt::NoFocus) || qobject_cast<QAbstractButton*>(w);
        if (!control)
            continue;
        // A control is inside when it is a direct child of the button bar, or when panMain is
        // among its first six ancestors. Controls nested deeper are treated as outside.
        bool inside = w->parentWidget() == panButtons;
        QWidget* p = w->parentWidget();
        for (int level = 0; p && level < 6 && !inside; ++level, p = p->parentWidget())
            inside = p == panMain;
        // Inside controls are enabled only in edit mode; all other controls only in search mode.
        w->setEnabled(inside ? !search : search);
    }
    // In search mode the loop disables bbtClose with the rest of the bar, so it is turned back on
    // here. The two containers are forced enabled because a disabled parent would disable all of
    // its contents.
    bbtClose->setEnabled(true);
    panMain->setEnabled(true);
    panButtons->setEnabled(true);
    if (search && isVisible()) {
        // The first control of the search panel takes the focus.
        QTimer::singleShot(0, this, [this] {
            if (QWidget* first = entrycontrols::firstTabStop(this, panSearch))
                first->setFocus(Qt::TabFocusReason);
        });
    }
}

namespace {

// The edge buttons (first, last) show "|◀" or "▶|" as text only; the inner ones show just the
// arrow.
QToolButton* navButton(QWidget* parent, const QString& name, const QString& hint, Qt::ArrowType arrow, bool edge)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setFixedSize(25, 25);
    b->setArrowType(arrow);
    if (edge)
        b->setText(arrow == Qt::LeftArrow ? QStringLiteral("|◀") : QStringLiteral("▶|"));
    b->setToolButtonStyle(edge ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    return b;
}

} // namespace

std::array<QToolButton*, 4> TfrmZZI010::AddNavigationButtons()
{
    const std::array<QToolButton*, 4> buttons{
        navButton(panButtons, QStringLiteral("sbtFirst"), QStringLiteral("처음 자료"), Qt::LeftArrow, true),
        navButton(panButtons, QStringLiteral("sbtPrior"), QStringLiteral("앞 자료"), Qt::LeftArrow, false),
        navButton(panButtons, QStringLiteral("sbtNext"), QStringLiteral("다음 자료"), Qt::RightArrow, false),
        navButton(panButtons, QStringLiteral("sbtLast"), QStringLiteral("마지막 자료"), Qt::RightArrow, true)};
    int at = 0;
    // Inserting at positions 0 to 3 puts them left of the stretch, in the order first, prior,
    // next, last.
    for (QToolButton* b : buttons)
        buttonLayout->insertWidget(at++, b);
    ChainBarButtons();
    return buttons;
}

QPushButton* TfrmZZI010::AddBarButtonBeforeSave(const QString& name, const QString& caption)
{
    // AddBarButton has already placed the button before Close. It is then moved in front of Save
    // and chained again, so Add and then Delete give Add, Delete, Save, Cancel, Close.
    QPushButton* b = AddBarButton(name, caption);
    buttonLayout->removeWidget(b);
    buttonLayout->insertWidget(buttonLayout->indexOf(bbtSave), b);
    ChainBarButtons();
    return b;
}
