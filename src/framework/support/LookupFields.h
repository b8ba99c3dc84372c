#pragma once

// Code and name fields with their lookup buttons, as entry screens and
// dialogs share them: F1 in the field opens the lookup; leaving it clears
// code and name when empty and otherwise validates the code through the
// lookup. The binding is kept on the field itself, so it goes with it.

class QLineEdit;
class QWidget;
class TFieldSet;
class TPopupBtn;

namespace lookupfields {

// A code field with its lookup button (and the name shown beside it).
//   pbtnSTRG_CODE->setLookup(reference::warehouse(), edtSTRG_CODE);
//   pbtnSTRG_CODE->fillOnPick(edtSTRG_CODE, edtSTRG_NAME);
//   bindCode(edtSTRG_CODE, pbtnSTRG_CODE, edtSTRG_NAME);
void bindCode(QLineEdit* code, TPopupBtn* button, QLineEdit* name = nullptr);
// A name field that finds its code (shown read-only beside it) through the
// lookup linked to the name: entering the name empties the code, leaving it
// empty clears both, and leaving it with a name but no code runs the lookup
// by the name, also while the button is disabled.
void bindName(QLineEdit* name, TPopupBtn* button, QLineEdit* code);

// Every code and name field of a field set with its button.
void bindAll(const TFieldSet& fields);

struct Binding {
    TPopupBtn* button = nullptr;
    QLineEdit* name = nullptr; // beside a code field
    QLineEdit* code = nullptr; // beside a name field
};
Binding bindingOf(QWidget* w);

// F1 in a bound field: opens its lookup. True when it did.
bool openLookup(QWidget* w);
// Entering a bound name field while editing: a name typed anew stands for
// no code until the lookup finds one.
void enter(QWidget* w, bool editing);
// What leaving a bound field does while editing (see above). Any other
// field: nothing.
void leave(QWidget* w, bool editing);
// Typed into and not yet confirmed by its lookup.
bool typedUnchecked(QLineEdit* field, bool editing);

} // namespace lookupfields
