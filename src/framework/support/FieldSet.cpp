/*
 * Turns a screen's decl::Field table into widgets, places them, binds them to a TDataMapper and
 * reads them back. build must run first: makeControl creates each field's label, control, lookup
 * button, partner display and note, and keeps them in m_fields in declaration order and by
 * objectName in m_byName. layoutForm (a label grid) or layoutStrip (a horizontal row) then places
 * them, and the declaration order also sets the tab order. The other methods walk m_fields to
 * bind, read, clear, lock and check the controls.
 */
#include "framework/support/FieldSet.h"

#include "common/PopupBtn.h"
#include "database/tables/Table.h"
#include "framework/support/ScreenFields.h"
#include "toolkit/DataMapper.h"
#include "toolkit/DateEdit.h"
#include "toolkit/NumEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace decl {

namespace {

// Sets only the settings every kind shares; the rest keep Field's defaults, such as the "Y"/"N"
// check values and the two lookup widths.
Field make(Kind kind, const QString& component, const QString& caption, const QString& column, int width)
{
    Field f;
    f.kind = kind;
    f.component = component;
    f.caption = caption;
    f.column = column;
    f.width = width;
    return f;
}

} // namespace

Field Text(const QString& c, const QString& cap, const QString& col, int w) { return make(Kind::Text, c, cap, col, w); }
Field Memo(const QString& c, const QString& cap, const QString& col, int w) { return make(Kind::Memo, c, cap, col, w); }
Field Code(const QString& c, const QString& cap, const QString& col, int w) { return make(Kind::Code, c, cap, col, w); }
Field Name(const QString& c, const QString& cap, const QString& col, int w) { return make(Kind::Name, c, cap, col, w); }
Field Number(const QString& c, const QString& cap, const QString& col, int w) { return make(Kind::Number, c, cap, col, w); }
Field Date(const QString& c, const QString& cap, const QString& col, int w) { return make(Kind::Date, c, cap, col, w); }
Field Month(const QString& c, const QString& cap, const QString& col, int w) { return make(Kind::Month, c, cap, col, w); }
Field Check(const QString& c, const QString& cap, const QString& col) { return make(Kind::Check, c, cap, col, 0); }
Field Display(const QString& c, const QString& cap, const QString& col, int w) { return make(Kind::Display, c, cap, col, w); }

Field Radio(const QString& column, const QString& caption, const QList<Choice>& buttons)
{
    // A radio field has no control of its own, so it takes the first button's name as its
    // component; an empty list leaves it empty.
    Field f = make(Kind::Radio, buttons.isEmpty() ? QString() : buttons.first().component, caption, column, 0);
    f.choices = buttons;
    return f;
}

Field Combo(const QString& c, const QString& cap, const QString& col, const QList<Choice>& entries, int w)
{
    Field f = make(Kind::Combo, c, cap, col, w);
    f.choices = entries;
    return f;
}

} // namespace decl

using decl::Kind;

namespace {

// An explicit labelName wins. A radio field is named from its column, since its buttons each have
// their own component: column "FIXED_PRU_GUBUN" has no lower-case prefix and gives
// "lblFIXED_PRU_GUBUN".
QString labelNameOf(const decl::Field& f)
{
    if (!f.labelName.isEmpty())
        return f.labelName;
    const QString& c = f.kind == Kind::Radio ? f.column : f.component;
    // "dbeSTRG_CODE" -> "lblSTRG_CODE"; a component without a lower-case
    // prefix keeps its whole name.
    int i = 0;
    while (i < c.size() && c.at(i).isLower())
        ++i;
    return QStringLiteral("lbl") + c.mid(i);
}

// True copies the widget's own Button colour into Base (the read-only look); false puts back the
// Base of a default QPalette, not whatever Base the widget had before.
void paintBase(QWidget* w, bool buttonFace)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, buttonFace ? pal.color(QPalette::Button) : QPalette().color(QPalette::Base));
    w->setPalette(pal);
}

} // namespace

// Appends, so a second call adds the fields again; the order of m_fields is the declaration order
// that layout, tab order, values() and firstMissing() all follow.
void TFieldSet::build(QWidget* parent, const QList<decl::Field>& fields, const db::Table* table)
{
    for (const decl::Field& d : fields) {
        TBuiltField f;
        f.decl = d;
        makeControl(parent, f, table);
        m_fields << f;
    }
}

void TFieldSet::makeControl(QWidget* parent, TBuiltField& f, const db::Table* table)
{
    const decl::Field& d = f.decl;
    int maxLength = d.maxLength;
    // The table's size is used only for text columns and only when no length was declared: length
    // 0 with a text column of size 10 gives 10, while a numeric column leaves 0.
    if (maxLength == 0 && table && !d.column.isEmpty()) {
        if (const db::Column* c = table->column(d.column); c && c->kind == db::ColumnKind::Text)
            maxLength = c->size;
    }
    // A check box carries its caption as its own text, so it gets no separate label.
    if (!d.caption.isEmpty() && d.kind != Kind::Check)
        f.label = NewLabel(parent, labelNameOf(d), d.caption);
    switch (d.kind) {
    case Kind::Text:
    case Kind::Code:
    case Kind::Name:
        // Code and Name are line edits too; the QLineEdit casts below for upper case and the
        // lookup rely on this.
        f.control = NewEdit(parent, d.component, maxLength, d.width);
        if (d.upper) {
            // Typed in upper case, as the codes and names are stored.
            auto* edit = static_cast<QLineEdit*>(f.control);
            // Runs on textEdited only, so values set from code or by the mapper are left as they
            // are. setText does not emit textEdited again. The cursor is put back because setText
            // moves it to the end: typing "b" after "a" gives "AB" with the cursor still at 2.
            QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
                const QString upper = text.toUpper();
                if (upper == text)
                    return;
                const int at = edit->cursorPosition();
                edit->setText(upper);
                edit->setCursorPosition(at);
            });
        }
        break;
    case Kind::Display:
        f.control = NewDisplay(parent, d.component, d.width);
        break;
    case Kind::Memo: {
        auto* memo = new QPlainTextEdit(parent);
        memo->setObjectName(d.component);
        // Without this, Tab would insert a tab character into the memo instead of moving on.
        memo->setTabChangesFocus(true);
        if (d.width > 0)
            memo->setFixedWidth(d.width);
        f.control = memo;
        break;
    }
    case Kind::Number: {
        auto* num = new TwNumEdit(parent);
        num->setObjectName(d.component);
        num->setDecimals(d.decimals);
        num->setAllowNegative(d.negative);
        if (d.width > 0)
            num->setFixedWidth(d.width);
        f.control = num;
        break;
    }
    case Kind::Date:
    case Kind::Month: {
        auto* date = new TDateEdit(parent);
        date->setObjectName(d.component);
        // Date and Month share one editor type; month mode is what value() later reads as Digits()
        // instead of Text().
        date->setMonthMode(d.kind == Kind::Month);
        if (d.width > 0)
            date->setFixedWidth(d.width);
        f.control = date;
        break;
    }
    case Kind::Check: {
        auto* box = new QCheckBox(d.caption, parent);
        box->setObjectName(d.component);
        f.control = box;
        break;
    }
    case Kind::Radio: {
        for (const decl::Choice& c : d.choices) {
            auto* r = new QRadioButton(c.text, parent);
            r->setObjectName(c.component);
            f.radios << r;
        }
        // The first button stands for the field; it is null when there are no choices, so later
        // code checks f.control before use.
        f.control = f.radios.isEmpty() ? nullptr : f.radios.first();
        break;
    }
    case Kind::Combo: {
        auto* box = new QComboBox(parent);
        box->setObjectName(d.component);
        for (const decl::Choice& c : d.choices)
            box->addItem(c.text, c.code);
        if (d.width > 0)
            box->setFixedWidth(d.width);
        f.control = box;
        break;
    }
    }
    // Every Code and Name field gets a popup button, even without a lookup. A partner display is
    // made only when one is named. The fillOnPick arguments are swapped between the two kinds
    // because a Code's edit holds the code and its partner the name, while a Name field is the
    // reverse.
    if (d.kind == Kind::Code || d.kind == Kind::Name) {
        f.button = new TPopupBtn(parent);
        f.button->setObjectName(d.button);
        if (!d.partner.isEmpty())
            f.partner = NewDisplay(parent, d.partner, d.partnerWidth);
        if (d.lookupOf) {
            auto* edit = static_cast<QLineEdit*>(f.control);
            f.button->setLookup(d.lookupOf(), edit, d.lookupWidths);
            if (d.kind == Kind::Code)
                f.button->fillOnPick(edit, f.partner);
            else if (f.partner)
                f.button->fillOnPick(f.partner, edit);
        }
    }
    if (!d.noteName.isEmpty())
        f.note = NewLabel(parent, d.noteName, QString());
    // Hidden fields are still built, registered and bound, so their values travel with the record;
    // they are only never shown.
    if (d.hidden) {
        for (QWidget* w : {static_cast<QWidget*>(f.label), f.control, static_cast<QWidget*>(f.button),
                           static_cast<QWidget*>(f.partner), static_cast<QWidget*>(f.note)}) {
            if (w)
                w->hide();
        }
        for (QAbstractButton* r : std::as_const(f.radios))
            r->hide();
    }
    // Labels and popup buttons are not registered, so control() cannot find them; a repeated
    // objectName replaces the earlier entry.
    for (QWidget* w : {f.control, static_cast<QWidget*>(f.partner), static_cast<QWidget*>(f.note)}) {
        if (w)
            m_byName.insert(w->objectName(), w);
    }
    for (QAbstractButton* r : std::as_const(f.radios))
        m_byName.insert(r->objectName(), r);
}

// Installs a grid on parent: labels go in column 0 (at least labelWidth wide), and each row's
// controls go in a horizontal box in column 1.
void TFieldSet::layoutForm(QWidget* parent, int labelWidth)
{
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(10, 12, 10, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0, labelWidth);
    // Starts at -1 so the first visible field opens row 0.
    int row = -1;
    QHBoxLayout* line = nullptr;
    bool stretch = false; // the row ends in a stretch (no field takes the rest)
    // A row gets a trailing stretch only when nothing on it fills the rest, which keeps
    // fixed-width controls packed to the left.
    auto closeRow = [&] {
        if (line && stretch)
            line->addStretch(1);
    };
    for (const TBuiltField& f : m_fields) {
        if (f.decl.hidden)
            continue;
        // A beside() field still opens a new row when no row exists yet. On a shared row its label
        // goes inline after 8 pixels instead of into column 0.
        if (!f.decl.sameRow || !line) {
            closeRow();
            ++row;
            line = new QHBoxLayout;
            line->setSpacing(2);
            grid->addLayout(line, row, 1);
            stretch = true;
            if (f.label)
                grid->addWidget(f.label, row, 0);
        } else {
            line->addSpacing(8);
            if (f.label)
                line->addWidget(f.label);
        }
        QList<QWidget*> parts;
        if (f.decl.kind == Kind::Radio) {
            for (QAbstractButton* r : f.radios)
                parts << r;
        } else {
            parts << f.control;
        }
        if (f.button)
            parts << f.button;
        if (f.partner)
            parts << f.partner;
        for (QWidget* w : parts)
            line->addWidget(w);
        if (f.note) {
            // The rest of the row: its text comes later and may grow.
            line->addSpacing(6);
            line->addWidget(f.note, 1);
            stretch = false;
        }
        // A field without a fixed width (or a partner without one) takes
        // the rest of its row.
        const bool fills = (f.decl.width == 0 || (f.partner && f.decl.partnerWidth == 0))
            && f.decl.kind != Kind::Check && f.decl.kind != Kind::Radio;
        if (fills)
            stretch = false;
        // Captions marked "* " (the fields a record cannot be without) in navy.
        if (f.label && f.decl.caption.startsWith(QLatin1Char('*'))) {
            QPalette pal = f.label->palette();
            pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
            f.label->setPalette(pal);
        }
    }
    closeRow();
    // A stretching empty row below the last one keeps the rows at the top; with no visible fields
    // this is row 0.
    grid->setRowStretch(row + 1, 1);
    // The tab order is the order of the declaration.
    QWidget* previous = nullptr;
    for (const TBuiltField& f : m_fields) {
        QList<QWidget*> stops;
        if (f.decl.kind == Kind::Radio) {
            for (QAbstractButton* r : f.radios)
                stops << r;
        } else if (f.control) {
            stops << f.control;
        }
        for (QWidget* w : stops) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
}

// Inserts into an existing layout from index at and returns the index after the last item, so the
// caller can add more behind. Example: at 2, a label and an edit fill 2 and 3 and it returns 4; a
// following field that is not beside() first inserts a gap spacing at 4.
int TFieldSet::layoutStrip(QHBoxLayout* layout, int at, int gap)
{
    bool first = true;
    for (const TBuiltField& f : m_fields) {
        if (f.decl.hidden)
            continue;
        if (!first && !f.decl.sameRow)
            layout->insertSpacing(at++, gap);
        first = false;
        if (f.label)
            layout->insertWidget(at++, f.label);
        if (f.decl.kind == Kind::Radio) {
            for (QAbstractButton* r : f.radios)
                layout->insertWidget(at++, r);
        } else {
            layout->insertWidget(at++, f.control);
        }
        if (f.button)
            layout->insertWidget(at++, f.button);
        if (f.partner)
            layout->insertWidget(at++, f.partner);
        if (f.note)
            layout->insertWidget(at++, f.note);
    }
    return at;
}

// Unbound fields are skipped, but their partner is still bound when it has a column. Radio button
// i pairs with choice i, which holds because build made one button per choice. Combos are bound by
// item data, so the code is stored rather than the text.
void TFieldSet::bind(TDataMapper* map) const
{
    for (const TBuiltField& f : m_fields) {
        const decl::Field& d = f.decl;
        if (!d.column.isEmpty()) {
            switch (d.kind) {
            case Kind::Check:
                map->bindCheckBox(static_cast<QCheckBox*>(f.control), d.column, d.checked, d.unchecked);
                break;
            case Kind::Radio: {
                QList<QPair<QAbstractButton*, QVariant>> buttons;
                for (int i = 0; i < f.radios.size(); ++i)
                    buttons << qMakePair(f.radios.at(i), d.choices.at(i).code);
                map->bindRadioGroup(d.column, buttons);
                break;
            }
            case Kind::Combo:
                map->bindComboBox(static_cast<QComboBox*>(f.control), d.column, TDataMapper::ItemData);
                break;
            default:
                map->bind(f.control, d.column);
                break;
            }
        }
        if (f.partner && !d.partnerColumn.isEmpty())
            map->bind(f.partner, d.partnerColumn);
    }
}

// An empty numeric edit gives a null QVariant rather than 0, and a radio field with no checked
// button gives null, so firstMissing sees both as missing. Text, Code, Name and Display are read
// as trimmed line edit text.
QVariant TFieldSet::value(const TBuiltField& f) const
{
    const decl::Field& d = f.decl;
    switch (d.kind) {
    case Kind::Number: {
        auto* num = static_cast<TwNumEdit*>(f.control);
        return num->isEmpty() ? QVariant() : QVariant(num->Value());
    }
    case Kind::Date:
    case Kind::Month: {
        auto* date = static_cast<TDateEdit*>(f.control);
        return d.kind == Kind::Month ? date->Digits() : date->Text();
    }
    case Kind::Check:
        return static_cast<QCheckBox*>(f.control)->isChecked() ? d.checked : d.unchecked;
    case Kind::Radio:
        for (int i = 0; i < f.radios.size(); ++i) {
            if (f.radios.at(i)->isChecked())
                return d.choices.at(i).code;
        }
        return QVariant();
    case Kind::Combo:
        return static_cast<QComboBox*>(f.control)->currentData();
    case Kind::Memo:
        return static_cast<QPlainTextEdit*>(f.control)->toPlainText().trimmed();
    default:
        return static_cast<QLineEdit*>(f.control)->text().trimmed();
    }
}

// Keyed by column, hidden fields included; if two fields share a column, the later one wins.
QVariantHash TFieldSet::values() const
{
    QVariantHash out;
    for (const TBuiltField& f : m_fields) {
        if (!f.decl.column.isEmpty())
            out.insert(f.decl.column, value(f));
        if (f.partner && !f.decl.partnerColumn.isEmpty())
            out.insert(f.decl.partnerColumn, f.partner->text().trimmed());
    }
    return out;
}

// Radio buttons keep their state, a combo goes back to its first entry and a check box to
// unchecked. Declared initial values are not applied here.
void TFieldSet::clear() const
{
    for (const TBuiltField& f : m_fields) {
        switch (f.decl.kind) {
        case Kind::Number:
            static_cast<TwNumEdit*>(f.control)->clear();
            break;
        case Kind::Date:
        case Kind::Month:
            static_cast<TDateEdit*>(f.control)->clear();
            break;
        case Kind::Check:
            static_cast<QCheckBox*>(f.control)->setChecked(false);
            break;
        case Kind::Radio:
            break;
        case Kind::Combo:
            static_cast<QComboBox*>(f.control)->setCurrentIndex(0);
            break;
        case Kind::Memo:
            static_cast<QPlainTextEdit*>(f.control)->clear();
            break;
        default:
            static_cast<QLineEdit*>(f.control)->clear();
            break;
        }
        if (f.partner)
            f.partner->clear();
    }
}

// Only fields marked fixedOnEdit change. Line edits become read-only and take the button-face
// colour; other controls, radio buttons and lookup buttons are disabled, and false undoes both.
void TFieldSet::setFixed(bool fixed) const
{
    for (const TBuiltField& f : m_fields) {
        // A display is never typed into: fixed or not, it only keeps its
        // column out of an edit's write.
        if (!f.decl.fixedWhenEditing || f.decl.kind == Kind::Display)
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(f.control)) {
            edit->setReadOnly(fixed);
            paintBase(edit, fixed);
        } else if (f.control) {
            f.control->setEnabled(!fixed);
        }
        for (QAbstractButton* r : f.radios)
            r->setEnabled(!fixed);
        if (f.button)
            f.button->setEnabled(!fixed);
    }
}

// Returns the first required field, in declaration order, that is null, blank or (if exact) not
// its full length. Example: exactLength(4) with "12" gives length 2, which is not 4, so the field
// is returned. A date or month whose text is only dashes counts as empty. A check box is never
// null, so it fails only if its stored value is blank.
const TBuiltField* TFieldSet::firstMissing() const
{
    for (const TBuiltField& f : m_fields) {
        if (f.decl.requiredMessage.isEmpty())
            continue;
        const QVariant v = value(f);
        QString text = v.toString();
        if (f.decl.kind == Kind::Date || f.decl.kind == Kind::Month)
            text.remove(QLatin1Char('-'));
        if (v.isNull() || text.trimmed().isEmpty())
            return &f;
        if (f.decl.exact && text.trimmed().size() != f.decl.maxLength)
            return &f;
    }
    return nullptr;
}

// Returns the first field with that column or nullptr; partner columns are not searched.
const TBuiltField* TFieldSet::byColumn(const QString& column) const
{
    for (const TBuiltField& f : m_fields) {
        if (f.decl.column == column)
            return &f;
    }
    return nullptr;
}

// Looks the name up in m_byName; an unknown name gives nullptr.
QWidget* TFieldSet::control(const QString& component) const
{
    return m_byName.value(component).data();
}
