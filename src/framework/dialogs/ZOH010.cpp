#include "framework/dialogs/ZOH010.h"

#include "database/Database.h"
#include "framework/support/EntryControls.h"
#include "framework/support/Errors.h"
#include "framework/reports/GridExport.h"

#include <QChildEvent>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

constexpr entrycontrols::Kinds kHooked = entrycontrols::Kinds::WithoutNumeric;

} // namespace

TfrmZOH010::TfrmZOH010(const QString& formName, QWidget* parent)
    : TfrmZZH010(formName, parent)
{
    // Controls created later are hooked as they arrive (ChildAdded).
    hookTree(this);
}

void TfrmZOH010::hookTree(QWidget* root)
{
    root->removeEventFilter(this);
    root->installEventFilter(this);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
}

bool TfrmZOH010::eventFilter(QObject* watched, QEvent* event)
{
    // A dialog this one owns keeps its own keys and colours.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
        return TfrmZZH010::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            hookTree(static_cast<QWidget*>(child));
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        m_focus.focusEvent(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event),
                           [this](QWidget* w, bool entering) {
                               RunAction([&] { entering ? glOnEnterEvent(w) : glOnExitEvent(w); });
                           });
        break;
    case QEvent::KeyPress: {
        auto* w = static_cast<QWidget*>(watched);
        if (!entrycontrols::isEntryControl(w, kHooked))
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        bool used = false;
        RunAction([&] { used = glOnKeyDown(w, key) || glOnKeyPress(w, key); });
        if (used)
            return true;
        break;
    }
    default:
        break;
    }
    return TfrmZZH010::eventFilter(watched, event);
}

void TfrmZOH010::glOnEnterEvent(QWidget* sender)
{
    entrycontrols::paintFocus(this, sender, true);
}

void TfrmZOH010::glOnExitEvent(QWidget* sender)
{
    entrycontrols::paintFocus(this, sender, false);
}

bool TfrmZOH010::glOnKeyDown(QWidget* sender, QKeyEvent* event)
{
    return entrycontrols::moveFocusKey(this, sender, event);
}

bool TfrmZOH010::glOnKeyPress(QWidget*, QKeyEvent* event)
{
    return entrycontrols::swallowsEnter(event);
}

QString TfrmZOH010::GetSystemDate()
{
    return db::dbsDB().serverToday();
}

bool TfrmZOH010::ExportGrid(TRealDBGrid* grid, const QString& title)
{
    return gridexport::ExportGrid({this, windowTitle(), QStringLiteral("Temp"), {}}, grid, title);
}

bool TfrmZOH010::ExportGrid(TRealGrid* grid, const QString& title)
{
    return gridexport::ExportGrid({this, windowTitle(), QStringLiteral("Temp"), {}}, grid, title);
}
