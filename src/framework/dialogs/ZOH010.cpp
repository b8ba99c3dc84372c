/*
 * Gives the lookup dialogs the entry screens' focus colours and keys through a KeyFilter built in
 * the constructor, whose callbacks call the virtual glOn handlers. The handlers paint through
 * entrycontrols, enter and leave bound fields through lookupfields, and move the focus. The
 * remaining methods fetch the server's date and hand grid export to gridexport.
 */
#include "framework/dialogs/ZOH010.h"

#include "database/Database.h"
#include "framework/support/EntryControls.h"
#include "framework/support/Errors.h"
#include "framework/support/LookupFields.h"
#include "framework/reports/GridExport.h"

#include <QChildEvent>
#include <QFocusEvent>
#include <QKeyEvent>

TfrmZOH010::TfrmZOH010(const QString& formName, QWidget* parent)
    : TfrmZZH010(formName, parent)
{
    // The entry screens' filter: controls created later, and whole
    // sub-trees added at once, are hooked as they arrive. Grids keep
    // their own keys.
    new entrycontrols::KeyFilter(
        this, entrycontrols::Kinds::WithoutNumeric,
        {[this](QWidget* w, bool entering) { RunAction([&] { entering ? glOnEnterEvent(w) : glOnExitEvent(w); }); },
         [this](QWidget* w, QKeyEvent* key, bool grid) {
             bool used = false;
             // Grids get false so they keep their keys. The || skips glOnKeyPress once glOnKeyDown
             // has used the key, and a handler that fails leaves used false.
             if (!grid)
                 RunAction([&] { used = glOnKeyDown(w, key) || glOnKeyPress(w, key); });
             return used;
         }});
}

void TfrmZOH010::glOnEnterEvent(QWidget* sender)
{
    entrycontrols::paintFocus(this, sender, true);
    lookupfields::enter(sender, true);
}

void TfrmZOH010::glOnExitEvent(QWidget* sender)
{
    entrycontrols::paintFocus(this, sender, false);
    lookupfields::leave(sender, true);
}

bool TfrmZOH010::glOnKeyDown(QWidget* sender, QKeyEvent* event)
{
    // When F1 finds no bound lookup it falls through to moveFocusKey, which answers false for it.
    if (event->key() == Qt::Key_F1 && lookupfields::openLookup(sender))
        return true;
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
