/*
 * Shared keyboard and focus behaviour for entry screens. The helpers classify widgets (entry
 * controls, grids, read-only editors), paint a focused field light yellow, and build a form's tab
 * stops ordered by the layout part holding them, with stops marked by markTabLast moved to the end
 * of their part; focusNext and moveFocusKey step through that list. KeyFilter installs itself on
 * every widget of the form, including ones added later, passes focus changes through
 * FocusFollower, which reports each entry and leave of an entry control once, and passes key
 * presses in entry controls and grids to the screen's key handler.
 */
#include "framework/support/EntryControls.h"

#include "toolkit/NumEdit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>
#include <climits>

namespace entrycontrols {

namespace {

const QColor kEnterColour(0xff, 0xff, 0xc0); // the yellow of a focused field
const char* const kTabLast = "tabStopLast";

bool isTabStop(QWidget* form, QWidget* w, bool shown)
{
    // A stop must take Tab focus, be enabled and have no focus proxy; while the form is hidden,
    // visibility is judged relative to the form, so stops can be computed before it is shown.
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && !w->focusProxy()
        && (shown ? w->isVisible() : w->isVisibleTo(form));
}

// The position of the form's part holding `w` in the form's layout.
int partRank(QWidget* form, QWidget* w)
{
    // Climbs to the form's direct child; a part missing from the form's layout, or a form without
    // a layout, ranks INT_MAX and sorts after every laid-out part.
    while (w->parentWidget() && w->parentWidget() != form)
        w = w->parentWidget();
    const int at = form->layout() ? form->layout()->indexOf(w) : -1;
    return at < 0 ? INT_MAX : at;
}

} // namespace

bool isEntryControl(QWidget* w, Kinds kinds)
{
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        if (kinds == Kinds::WithoutNumeric && qobject_cast<TwNumEdit*>(w))
            return false;
        // A line edit within three parent levels of a combo box, spin box or item view is that
        // control's own editor, not an entry control of its own.
        QWidget* p = le->parentWidget();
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
    // An item view whose parent is a combo box is not treated as a grid.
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
    // Combo boxes turn yellow on entry and back to the form's base colour on leave; read-only
    // editors always take the form's button colour, so they never turn yellow; any other widget
    // keeps its palette.
    if (qobject_cast<QComboBox*>(w))
        colour = entering ? kEnterColour : form->palette().color(QPalette::Base);
    else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)
             || qobject_cast<QAbstractSpinBox*>(w))
        colour = isReadOnly(w) ? form->palette().color(QPalette::Button)
                               : (entering ? kEnterColour : form->palette().color(QPalette::Base));
    else
        return;
    pal.setColor(QPalette::Base, colour);
    // A combo box that cannot be typed into draws its face in the button
    // colour, not the base colour.
    if (qobject_cast<QComboBox*>(w))
        pal.setColor(QPalette::Button, colour);
    w->setPalette(pal);
}

bool moveFocusKey(QWidget* form, QWidget* sender, QKeyEvent* event)
{
    // In a combo box Up and Down are left to the box to change its entry; elsewhere they move to
    // the next or previous stop, as Enter moves to the next.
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

QList<QWidget*> tabStops(QWidget* form)
{
    struct Stop {
        QWidget* w;
        int part;
        bool last;
    };
    QList<Stop> stops;
    const bool shown = form->isVisible();
    QWidget* const window = form->window();
    QWidget* w = form;
    // Walks the focus chain once round from the form; the guard bounds the loop should the chain
    // never return to the form.
    for (int guard = 0; guard < 100000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == form)
            break;
        // Only the form's own descendants in the form's window count, so popups and other windows
        // are left out.
        if (w->window() == window && form->isAncestorOf(w) && isTabStop(form, w, shown))
            stops.append({w, partRank(form, w), w->property(kTabLast).toBool()});
    }
    // stable_sort keeps focus-chain order within a part; for example A in part 1, B marked last in
    // part 0 and C in part 0, met in that order, come out as C, B, A.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
        return a.part != b.part ? a.part < b.part : (!a.last && b.last);
    });
    QList<QWidget*> result;
    result.reserve(stops.size());
    for (const Stop& s : stops)
        result.append(s.w);
    return result;
}

QWidget* firstTabStop(QWidget* form, QWidget* part)
{
    for (QWidget* w : tabStops(form))
        if (!part || part->isAncestorOf(w))
            return w;
    return nullptr;
}

void markTabLast(QWidget* w)
{
    w->setProperty(kTabLast, true);
}

bool focusNext(QWidget* form, QWidget* from, bool forward)
{
    const QList<QWidget*> stops = tabStops(form);
    if (stops.isEmpty())
        return false;
    const int n = int(stops.size());
    // A focus inside a compound control, such as the line edit of an editable combo box, is
    // matched to the stop that contains it.
    int at = from ? int(stops.indexOf(from)) : -1;
    for (int i = 0; at < 0 && from && i < n; ++i)
        if (stops[i]->isAncestorOf(from)) // the editor inside a compound control
            at = i;
    // A start inside the form that is not a stop is followed along the focus chain to the nearest
    // stop in the chosen direction.
    if (at < 0 && from && from != form && form->isAncestorOf(from)) {
        // A control that is no tab stop (any more): the next stop after it.
        QWidget* w = from;
        for (int guard = 0; guard < 100000; ++guard) {
            w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
            if (!w || w == from)
                break;
            if (const int i = int(stops.indexOf(w)); i >= 0) {
                stops[i]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
    }
    // The index wraps: with 5 stops, forward from 4 gives 0 and backward from 0 gives (0 + 4) % 5
    // = 4; an unknown start goes to the first or the last stop.
    const int next = at < 0 ? (forward ? 0 : n - 1) : (at + (forward ? 1 : n - 1)) % n;
    stops[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// m_entered is the single control currently reported as entered, so every reported entry is paired
// with exactly one reported leave.
void FocusFollower::focusEvent(QWidget* w, QFocusEvent* event, const Handler& handler)
{
    if (event->type() == QEvent::FocusOut) {
        // A box, lookup window or menu only borrows the keyboard.
        const Qt::FocusReason reason = event->reason();
        if (w != m_entered || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return;
        m_entered = nullptr;
        handler(w, false);
        return;
    }
    if (w == m_entered)
        return; // back from a box, lookup window or menu
    // A focus-in arriving while another control is still entered, as when its focus-out was
    // skipped for a popup, first reports the leave of that control.
    if (QWidget* left = m_entered) {
        m_entered = nullptr;
        handler(left, false);
    }
    // Leaving the other control may have moved the focus on, or (its lookup
    // window having closed) entered this one already.
    if (!m_entered && w->hasFocus() && isEntryControl(w, m_kinds)) {
        m_entered = w;
        handler(w, true);
    }
}

} // namespace entrycontrols

#include <QChildEvent>

namespace entrycontrols {

KeyFilter::KeyFilter(QWidget* form, Kinds kinds, Handlers handlers)
    : QObject(form), m_form(form), m_kinds(kinds), m_handlers(std::move(handlers)), m_follower(kinds)
{
    hookTree(form);
}

void KeyFilter::hookTree(QWidget* root)
{
    // Installing twice would deliver every event twice.
    root->removeEventFilter(this);
    root->installEventFilter(this);
    // Every existing descendant is hooked as well; children created later are caught through
    // ChildAdded.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // Events of widgets in other windows, such as lookup windows and dialogs, pass through
    // untouched.
    if (w->window() != m_form->window())
        return false;
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // A new child that is a window of its own is not hooked; a child inside the form is hooked
        // together with all its descendants.
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            hookTree(static_cast<QWidget*>(child));
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (m_handlers.focus)
            m_follower.focusEvent(w, static_cast<QFocusEvent*>(event), m_handlers.focus);
        break;
    case QEvent::KeyPress: {
        if (!m_handlers.key)
            break;
        const bool grid = isGrid(w);
        // Grids reach the key handler although they are not entry controls; the key is consumed
        // only when the handler answers true.
        if ((grid || isEntryControl(w, m_kinds)) && m_handlers.key(w, static_cast<QKeyEvent*>(event), grid))
            return true;
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace entrycontrols
