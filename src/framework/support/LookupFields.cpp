#include "framework/support/LookupFields.h"
#include "framework/support/FieldSet.h"

#include "common/PopupBtn.h"

#include <QLineEdit>
#include <QPointer>
#include <QVariant>

namespace lookupfields {

namespace {

void keep(QWidget* on, const char* property, QObject* what)
{
    on->setProperty(property, QVariant::fromValue(QPointer<QObject>(what)));
}

template <class T>
T* kept(const QWidget* on, const char* property)
{
    return qobject_cast<T*>(on->property(property).value<QPointer<QObject>>().data());
}

} // namespace

void bindCode(QLineEdit* code, TPopupBtn* button, QLineEdit* name)
{
    keep(code, "lookupButton", button);
    keep(code, "lookupName", name);
}

void bindName(QLineEdit* name, TPopupBtn* button, QLineEdit* code)
{
    keep(name, "lookupButton", button);
    keep(name, "lookupCode", code);
}

Binding bindingOf(QWidget* w)
{
    Binding b;
    if (!w)
        return b;
    b.button = kept<TPopupBtn>(w, "lookupButton");
    b.name = kept<QLineEdit>(w, "lookupName");
    b.code = kept<QLineEdit>(w, "lookupCode");
    return b;
}

bool openLookup(QWidget* w)
{
    const Binding b = bindingOf(w);
    if (!b.button || !b.button->isEnabled())
        return false;
    b.button->Popup();
    return true;
}

void enter(QWidget* w, bool editing)
{
    // A fixed (read-only) name keeps its code.
    const Binding b = bindingOf(w);
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (b.code && editing && edit && !edit->isReadOnly())
        b.code->clear();
}

void leave(QWidget* w, bool editing)
{
    auto* edit = qobject_cast<QLineEdit*>(w);
    const Binding b = bindingOf(w);
    if (!edit || !b.button || !editing || edit->isReadOnly())
        return;
    if (b.code) {
        // A name field: a code already picked with the button is kept. The
        // typed name is looked up even where the button is disabled (the
        // full list is not offered there, the name must still find its code).
        if (edit->text().trimmed().isEmpty()) {
            edit->clear();
            b.code->clear();
        } else if (b.code->text().isEmpty() && b.button->LinkSearch()) {
            edit->setModified(false);
        }
        return;
    }
    if (!b.button->isEnabled())
        return;
    if (edit->text().trimmed().isEmpty()) {
        edit->clear();
        if (b.name)
            b.name->clear();
    } else if (b.button->LinkSearch()) {
        // Whatever the screen wrote back, the field now holds what was found.
        edit->setModified(false);
    }
}

bool typedUnchecked(QLineEdit* edit, bool editing)
{
    const Binding b = bindingOf(edit);
    // QLineEdit's modified flag: set by typing, cleared by setText (a pick,
    // a record loaded) and by a lookup that found the code.
    return b.button && (b.code || b.button->isEnabled()) && editing && !edit->isReadOnly() && edit->isModified()
        && !edit->text().trimmed().isEmpty() && !(b.code && !b.code->text().isEmpty());
}

void bindAll(const TFieldSet& fields)
{
    for (const TBuiltField& f : fields.fields()) {
        auto* edit = qobject_cast<QLineEdit*>(f.control);
        if (!f.button || !edit)
            continue;
        if (f.decl.kind == decl::Kind::Code)
            bindCode(edit, f.button, f.partner);
        else
            bindName(edit, f.button, f.partner);
    }
}

} // namespace lookupfields
