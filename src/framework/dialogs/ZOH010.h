#pragma once

#include "framework/support/EntryControls.h"
#include "framework/dialogs/ZZH010.h"

class QKeyEvent;
class TRealDBGrid;
class TRealGrid;

// The lookup and selection dialogs of the documents (order lookup, request
// lookup and the like): the search dialog with the entry screens' focus
// colours and keys. Edits, date edits, check boxes, radio buttons and combo
// boxes, also those created after the base, turn yellow on entry and back
// on exit (read-only edits the button-face colour); Enter and Down move to
// the next field, Up to the previous one (not in combo boxes), and Enter
// never beeps. Numeric edits and grids keep their own behaviour, and Enter
// outside the hooked fields confirms the dialog. Code and name fields bound
// to their lookups (lookupfields) open them with F1 and check them on exit,
// as on the entry screens.
class TfrmZOH010 : public TfrmZZH010 {
    Q_OBJECT

public:
    explicit TfrmZOH010(const QString& formName, QWidget* parent = nullptr);

    // The server's date "yyyy-mm-dd".
    QString GetSystemDate();

    // The spreadsheet export of the entry screens, with the dialog's caption
    // in row 0 and "Temp" as the proposed file name.
    bool ExportGrid(TRealDBGrid* grid, const QString& title);
    bool ExportGrid(TRealGrid* grid, const QString& title);

protected:
    // The focus colours and keys; overrides call the base first. The key
    // handlers answer true when they used the key.
    virtual void glOnEnterEvent(QWidget* sender);
    virtual void glOnExitEvent(QWidget* sender);
    virtual bool glOnKeyDown(QWidget* sender, QKeyEvent* event);
    virtual bool glOnKeyPress(QWidget* sender, QKeyEvent* event);
};
