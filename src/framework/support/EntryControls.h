#pragma once

// The focus colours and keys that the entry screens and the lookup dialogs
// share: which controls take part, how they are painted on entry and exit,
// and how Enter and the arrow keys move between them.

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QFocusEvent;
class QKeyEvent;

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

// The controls that Tab, Enter and the arrows go through, in the form's own
// order: the parts of the form from top to bottom (the order of its layout:
// search strip, master, working area, button bar), and inside each part the
// order the controls were created in or given with setTabOrder; a control
// marked with markTabLast() comes after the others of its part. Enabled,
// visible tab stops of the form's own window only (never a dialog it owns).
QList<QWidget*> tabStops(QWidget* form);
// The first tab stop of `form` inside `part` (nullptr: anywhere), or nullptr.
QWidget* firstTabStop(QWidget* form, QWidget* part = nullptr);
// A control that closes its part of the tab order, as the search button
// at the right end of the search strip.
void markTabLast(QWidget* w);

// Moves the focus from `from` to the next (or previous) tab stop of `form`,
// round from the last to the first. False when `form` has none.
bool focusNext(QWidget* form, QWidget* from, bool forward = true);

// Which control of a form counts as entered, from the focus events of the
// form's own window: `handler` runs with entering false for the control
// left and true for the control entered. A control stays entered while a
// message box, lookup window or menu has the keyboard; when the form's
// window gets the keyboard back on another control (a refusal moved the
// focus meanwhile), the first is left and the other entered then.
class FocusFollower {
public:
    using Handler = std::function<void(QWidget* w, bool entering)>;

    // Controls of `kinds` are entered; any other control only ends the
    // entered one.
    explicit FocusFollower(Kinds kinds = Kinds::All) : m_kinds(kinds) {}

    // Feeds one FocusIn or FocusOut event of a control of the form's window.
    void focusEvent(QWidget* w, QFocusEvent* event, const Handler& handler);
    QWidget* entered() const { return m_entered; }

private:
    Kinds m_kinds;
    QPointer<QWidget> m_entered;
};

} // namespace entrycontrols

#include <QObject>

namespace entrycontrols {

// The focus colours and keys of a form, hooked on every control of its
// window: those there when it starts, those created later, and whole
// sub-trees added at once (a tab page built before it is added). Controls
// of other windows (dialogs the form owns) are left alone.
//
// `focus` runs for the control left (false) and entered (true), as
// FocusFollower reports them; `key` for a key pressed in an entry control
// of `kinds` or in a grid (`grid` true) and answers whether it used it.
class KeyFilter : public QObject {
public:
    struct Handlers {
        std::function<void(QWidget* w, bool entering)> focus;
        std::function<bool(QWidget* w, QKeyEvent* event, bool grid)> key;
    };

    KeyFilter(QWidget* form, Kinds kinds, Handlers handlers);
    QWidget* entered() const { return m_follower.entered(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hookTree(QWidget* root);

    QWidget* m_form;
    Kinds m_kinds;
    Handlers m_handlers;
    FocusFollower m_follower;
};

} // namespace entrycontrols
