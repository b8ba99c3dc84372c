/*
 * Keeps widgets in two-way step with fields of a data set's current record. Each bind call builds
 * a Binding, and add() replaces any earlier binding of that widget, listens for the widget's
 * destruction and shows the field at once. Data set signals run refresh(), which pushes every
 * field into its widgets through show() with m_showing set, so the widget signals fired then are
 * not written back. A widget change goes through widgetChanged() to store(), which writes the
 * field with m_storing set so the refresh it triggers is skipped, then re-shows only the other
 * widgets of the same field.
 */
#include "toolkit/DataMapper.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DateEdit.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QScopedValueRollback>
#include <QWidget>

TDataMapper::TDataMapper(TClientDataSet* dataSet, QObject* parent) : QObject(parent), m_ds(dataSet)
{
    Q_ASSERT(m_ds);
    connect(m_ds, &TClientDataSet::afterScroll, this, &TDataMapper::refresh);
    connect(m_ds, &TClientDataSet::dataChanged, this, &TDataMapper::refresh);
    // rowChanged gives a 0-based row while RecNo is 1-based: with RecNo 3 only a change to row 2
    // refreshes the widgets.
    connect(m_ds, &TClientDataSet::rowChanged, this, [this](int row) {
        if (row == m_ds->RecNo() - 1)
            refresh();
    });
}

void TDataMapper::bind(QWidget* widget, const QString& field, Convert toWidget, Convert toField)
{
    // The converters are kept in this Binding, but the check box and combo box branches below
    // build their own bindings with default codes, so converters passed for those widgets are not
    // used.
    Binding b;
    b.widget = widget;
    b.field = field;
    b.kind = Kind::Property;
    b.toWidget = std::move(toWidget);
    b.toField = std::move(toField);
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        bindCheckBox(box, field);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        bindComboBox(combo, field);
        return;
    }
    // Tested before the user property so a date edit is read and written through its own text and
    // digits.
    if (auto* date = qobject_cast<TDateEdit*>(widget)) {
        b.kind = Kind::DateEdit;
        connect(date, &QLineEdit::textChanged, this, &TDataMapper::onWidgetChanged);
        add(std::move(b));
        return;
    }
    const QMetaProperty user = widget->metaObject()->userProperty();
    if (!user.isValid() || !user.hasNotifySignal()) {
        qWarning("TDataMapper: %s has no user property to bind", qPrintable(widget->objectName()));
        return;
    }
    b.property = user.name();
    // The notify signal is only known at run time as a QMetaMethod, so the slot is looked up by
    // signature to use the connect overload that takes two meta methods.
    const int slot = metaObject()->indexOfSlot("onWidgetChanged()");
    QObject::connect(widget, user.notifySignal(), this, metaObject()->method(slot));
    add(std::move(b));
}

void TDataMapper::bindCheckBox(QCheckBox* box, const QString& field, const QVariant& checked, const QVariant& unchecked)
{
    Binding b;
    b.widget = box;
    b.field = field;
    b.kind = Kind::CheckBox;
    b.checked = checked;
    b.unchecked = unchecked;
    connect(box, &QCheckBox::toggled, this, &TDataMapper::onWidgetChanged);
    add(std::move(b));
}

void TDataMapper::bindComboBox(QComboBox* box, const QString& field, ComboCode code)
{
    Binding b;
    b.widget = box;
    b.field = field;
    b.kind = Kind::ComboBox;
    b.code = code;
    connect(box, &QComboBox::currentIndexChanged, this, &TDataMapper::onWidgetChanged);
    add(std::move(b));
}

void TDataMapper::bindRadioGroup(const QString& field, const QList<QPair<QAbstractButton*, QVariant>>& buttons)
{
    // The group belongs to the mapper; every button of the call is added to it, and each button
    // gets its own binding carrying its code.
    auto* group = new QButtonGroup(this);
    for (const auto& [button, code] : buttons) {
        group->addButton(button);
        Binding b;
        b.widget = button;
        b.field = field;
        b.kind = Kind::Radio;
        b.checked = code;
        b.group = group;
        connect(button, &QAbstractButton::toggled, this, &TDataMapper::onWidgetChanged);
        add(std::move(b));
    }
}

void TDataMapper::add(Binding binding)
{
    // Dropping an earlier binding first keeps one binding and one set of connections per widget,
    // which widgetChanged relies on when it stops at the first match.
    unbind(binding.widget);
    // Also drops any binding whose pointer has already gone null.
    connect(binding.widget, &QObject::destroyed, this, [this](QObject* w) {
        m_bindings.removeIf([w](const Binding& b) { return b.widget.isNull() || b.widget == w; });
    });
    m_bindings.append(std::move(binding));
    // Showing at once makes the widget match the current record from the start; show sets
    // m_showing, so this does not write back.
    show(m_bindings.last());
}

void TDataMapper::unbind(QWidget* widget)
{
    // Walks backwards so removeAt does not shift entries not yet checked; disconnect removes every
    // connection from the widget to the mapper, including the destroyed handler.
    for (int i = int(m_bindings.size()) - 1; i >= 0; --i) {
        if (m_bindings.at(i).widget == widget) {
            disconnect(widget, nullptr, this, nullptr);
            m_bindings.removeAt(i);
        }
    }
}

void TDataMapper::refresh()
{
    // Skips the refresh caused by store's own setValue, which would otherwise rewrite the widget
    // being typed into.
    if (m_storing)
        return;
    for (Binding& b : m_bindings)
        show(b);
}

void TDataMapper::submit()
{
    // In browse state nothing is written, matching store's own check.
    if (!m_ds->Editing())
        return;
    for (const Binding& b : std::as_const(m_bindings))
        store(b);
}

// --- Field -> widget ----------------------------------------------------------------

void TDataMapper::show(Binding& b)
{
    QWidget* w = b.widget;
    if (!w)
        return;
    // A field the data set lacks gives an invalid value, shown the same way as NULL.
    const int field = m_ds->FieldIndex(b.field);
    const QVariant value = field >= 0 ? m_ds->ValueAt(m_ds->RecNo() - 1, field) : QVariant();
    // Restores the earlier flag on every way out, so the signals the setters below emit are
    // ignored by widgetChanged.
    const QScopedValueRollback<bool> showing(m_showing, true);
    switch (b.kind) {
    case Kind::CheckBox:
        static_cast<QCheckBox*>(w)->setChecked(SameFieldValue(value, b.checked));
        break;
    case Kind::Radio: {
        // An exclusive group keeps its last button checked: let go for a
        // moment, so that a field without a matching code leaves all off.
        const bool exclusive = b.group && b.group->exclusive();
        if (exclusive)
            b.group->setExclusive(false);
        static_cast<QAbstractButton*>(w)->setChecked(SameFieldValue(value, b.checked));
        if (exclusive)
            b.group->setExclusive(true);
        break;
    }
    case Kind::ComboBox: {
        auto* box = static_cast<QComboBox*>(w);
        int found = -1;
        for (int i = 0; i < box->count() && found < 0; ++i) {
            // In LastChar mode an entry whose text ends in "2" has code "2"; with no match, a NULL
            // field included, found stays -1 and the combo shows no selection.
            const QVariant code = b.code == ItemData ? box->itemData(i)
                                                     : QVariant(box->itemText(i).right(1).trimmed());
            if (SameFieldValue(code, value))
                found = i;
        }
        box->setCurrentIndex(found);
        break;
    }
    case Kind::DateEdit: {
        auto* edit = static_cast<TDateEdit*>(w);
        const QString text = (b.toWidget ? b.toWidget(value) : value).toString();
        // Leaves the edit alone when it already shows the value, as text or as digits, so the
        // value it has just written is not set back into it.
        if (edit->Text() != text && edit->Digits() != text)
            edit->setText(text);
        break;
    }
    case Kind::Property: {
        const QMetaProperty prop = w->metaObject()->property(w->metaObject()->indexOfProperty(b.property));
        QVariant v = b.toWidget ? b.toWidget(value) : value;
        auto* line = qobject_cast<QLineEdit*>(w);
        // A NULL value empties a line edit instead of writing a default-constructed value into it.
        if (line && (!v.isValid() || v.isNull())) {
            if (!line->text().isEmpty())
                line->clear();
            break;
        }
        // NULL becomes the property type's default value, e.g. 0 for an int property; other values
        // are converted when the types differ, e.g. the text "12" to 12.
        if (!v.isValid() || v.isNull())
            v = QVariant(prop.metaType());
        else if (v.metaType() != prop.metaType() && v.canConvert(prop.metaType()))
            v.convert(prop.metaType());
        // Writing only on a difference avoids needless notify signals.
        if (prop.read(w) != v)
            prop.write(w, v);
        break;
    }
    }
}

// --- Widget -> field ----------------------------------------------------------------

QVariant TDataMapper::widgetValue(const Binding& b) const
{
    QWidget* w = b.widget;
    switch (b.kind) {
    case Kind::CheckBox:
        return static_cast<QCheckBox*>(w)->isChecked() ? b.checked : b.unchecked;
    case Kind::Radio:
        // A radio binding's value is its own code; store reaches this only for the checked button.
        return b.checked;
    case Kind::ComboBox: {
        auto* box = static_cast<QComboBox*>(w);
        if (box->currentIndex() < 0)
            return QVariant();
        return b.code == ItemData ? box->currentData() : QVariant(box->currentText().right(1).trimmed());
    }
    case Kind::DateEdit: {
        // A day travels as "yyyy-mm-dd", a month as "YYYYMM".
        const auto* edit = static_cast<TDateEdit*>(w);
        const QVariant v = edit->MonthMode() ? edit->Digits() : edit->Text();
        return b.toField ? b.toField(v) : v;
    }
    case Kind::Property: {
        const QVariant v = w->property(b.property.constData());
        return b.toField ? b.toField(v) : v;
    }
    }
    return QVariant();
}

void TDataMapper::store(const Binding& b)
{
    // With no record, or outside edit and insert, the change is dropped; the next shown record
    // replaces it.
    if (!b.widget || !m_ds->Editing() || m_ds->IsEmpty())
        return;
    // A radio button speaks for its group only while it is the chosen one.
    if (b.kind == Kind::Radio && !static_cast<QAbstractButton*>(b.widget.data())->isChecked())
        return;
    if (m_ds->FieldIndex(b.field) < 0) {
        qWarning("TDataMapper: %s: no field %s", qPrintable(m_ds->objectName()), qPrintable(b.field));
        return;
    }
    const QVariant v = widgetValue(b);
    // The widget being typed into keeps its text as typed: no refresh now.
    {
        const QScopedValueRollback<bool> storing(m_storing, true);
        m_ds->setValue(b.field, v);
    }
    // Because the refresh was skipped, other widgets of this field, such as the rest of a radio
    // group, are re-shown here; field names are compared case-insensitively.
    for (Binding& other : m_bindings)
        if (other.widget != b.widget && other.field.compare(b.field, Qt::CaseInsensitive) == 0)
            show(other);
}

void TDataMapper::onWidgetChanged()
{
    // sender() is the bound widget whose change signal fired, since every connection to this slot
    // comes from one.
    widgetChanged(sender());
}

void TDataMapper::widgetChanged(QObject* widget)
{
    // Changes made by show() itself are not written back.
    if (m_showing)
        return;
    for (const Binding& b : std::as_const(m_bindings))
        if (b.widget == widget) {
            store(b);
            return;
        }
}
