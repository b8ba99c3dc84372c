#pragma once

// The focus colours and keys that the entry screens and the lookup dialogs
// share: which controls take part, how they are painted on entry and exit,
// and how Enter and the arrow keys move between them.

class QKeyEvent;
class QWidget;

namespace entrycontrols {

enum class Kinds {
    All,             // edits, date and numeric edits, combo, check and radio boxes, spin boxes
    WithoutNumeric   // the same without numeric edits (the dialogs)
};

// A control that gets the focus colours and the Enter and arrow keys. The
// editors inside combo boxes, spin boxes and grids belong to their owner.
bool isEntryControl(QWidget* w, Kinds kinds = Kinds::All);
// A grid (an item view that is not a combo box's list).
bool isGrid(QWidget* w);
bool isReadOnly(QWidget* w);

// Paints a control on entry (yellow) or exit (the form's base colour): a
// read-only edit, memo or spin box in the form's button-face colour instead,
// a combo box always in the given colour, anything else not at all.
void paintFocus(QWidget* form, QWidget* w, bool entering);

// Enter and Down move to the next tab stop of the form, Up to the previous
// one; in a combo box the arrows stay the box's. True when the key was used.
bool moveFocusKey(QWidget* form, QWidget* sender, QKeyEvent* event);
// The Enter character is swallowed (no beep, no line break).
bool swallowsEnter(QKeyEvent* event);

// Moves the focus from `from` to the next (or previous) enabled, visible
// tab stop inside `form`.
void focusNext(QWidget* form, QWidget* from, bool forward = true);

} // namespace entrycontrols
