/*
 * Decides which widgets take part in the shared focus handling, paints them on entry and exit, and
 * moves the focus between them. isEntryControl and isGrid sort the widgets a caller meets, and
 * paintFocus uses isReadOnly to pick a colour. moveFocusKey turns Enter and the arrows into
 * focusNext calls, which walk Qt's focus chain; nothing is kept between calls but the entering
 * colour.
 */
#include "framework/EntryControls.h"

#include "toolkit/NumEdit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace entrycontrols {

namespace {

const QColor kEnterColour(0xff, 0xff, 0xc0); // the yellow of a focused field

} // namespace

bool isEntryControl(QWidget* w, Kinds kinds)
{
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        // In WithoutNumeric mode a numeric edit is dropped before the ancestor check, since it is
        // itself a line edit.
        if (kinds == Kinds::WithoutNumeric && qobject_cast<TwNumEdit*>(w))
            return false;
        QWidget* p = le->parentWidget();
        // Only the parent and the two levels above it are checked, so the inner editor of a combo
        // box, spin box or item view is left to its owner; an editor nested deeper would count on
        // its own.
        for (int i = 0; p && i < 3; ++i, p = p->parentWidget())
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p))
                return false;
        return true;
    }
    return qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)
        || qobject_cast<QAbstractSpinBox*>(w);
}

bool isGrid(QWidget* w)
{
    return qobject_cast<QAbstractItemView*>(w) != nullptr && !qobject_cast<QComboBox*>(w->parentWidget());
}

bool isReadOnly(QWidget* w)
{
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le->isReadOnly();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        return pe->isReadOnly();
    if (auto* te = qobject_cast<QTextEdit*>(w))
        return te->isReadOnly();
    if (auto* sb = qobject_cast<QAbstractSpinBox*>(w))
        return sb->isReadOnly();
    return false;
}

void paintFocus(QWidget* form, QWidget* w, bool entering)
{
    QPalette pal = w->palette();
    QColor colour;
    // A combo box is never painted as read-only, while a read-only edit, memo or spin box takes
    // the form's Button colour. Only the Base role of the widget's own palette changes.
    if (qobject_cast<QComboBox*>(w))
        colour = entering ? kEnterColour : form->palette().color(QPalette::Base);
    else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)
             || qobject_cast<QAbstractSpinBox*>(w))
        colour = isReadOnly(w) ? form->palette().color(QPalette::Button)
                               : (entering ? kEnterColour : form->palette().color(QPalette::Base));
    else
        return;
    pal.setColor(QPalette::Base, colour);
    w->setPalette(pal);
}

bool moveFocusKey(QWidget* form, QWidget* sender, QKeyEvent* event)
{
    // Enter moves on even from a combo box, but Down and Up answer false there so the box keeps
    // them for its list.
    const bool combo = qobject_cast<QComboBox*>(sender) != nullptr;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNext(form, sender, true);
        return true;
    case Qt::Key_Down:
        if (combo)
            return false;
        focusNext(form, sender, true);
        return true;
    case Qt::Key_Up:
        if (combo)
            return false;
        focusNext(form, sender, false);
        return true;
    default:
        return false;
    }
}

bool swallowsEnter(QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

void focusNext(QWidget* form, QWidget* from, bool forward)
{
    QWidget* w = from;
    // The walk stops on a null, on coming back to the start, or after 2000 steps, so a chain with
    // no eligible widget leaves the focus where it was; widgets outside the form, without tab
    // focus, disabled, hidden or with a focus proxy are passed over.
    for (int guard = 0; guard < 2000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        if (form->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()
            && !w->focusProxy()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace entrycontrols
