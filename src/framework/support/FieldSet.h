#pragma once

// The controls of a list of field declarations: made once, laid out as a
// form (captions in a column at the left) or as a strip (caption, control,
// caption, control ...), bound to a data set, read and checked.

#include "framework/support/FieldDecl.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariantHash>

class QAbstractButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;
class TDataMapper;
class TPopupBtn;
namespace db {
class Table;
}

struct TBuiltField {
    decl::Field decl;
    QLabel* label = nullptr;
    QWidget* control = nullptr;   // the edit, box or combo (a radio group: its first button)
    TPopupBtn* button = nullptr;  // Code and Name
    QLineEdit* partner = nullptr; // the field beside a Code or Name
    QLabel* note = nullptr;       // the label after the field, if declared
    QList<QAbstractButton*> radios;
};

class TFieldSet {
public:
    // Makes the controls under `parent`. Text lengths not declared come from
    // the columns of `table` (when given).
    void build(QWidget* parent, const QList<decl::Field>& fields, const db::Table* table = nullptr);

    // A form: one row per field (a field marked beside() joins the row
    // before), captions in a column of `labelWidth` pixels; rows keep to the
    // top. Captions starting with "*" are drawn in navy.
    void layoutForm(QWidget* parent, int labelWidth);
    // A strip: caption and control after each other, from position `at` of
    // `layout`, `gap` pixels between fields. Answers the position after.
    int layoutStrip(QHBoxLayout* layout, int at, int gap = 12);

    // Binds every field with a column (and the fields beside) to the data set.
    void bind(TDataMapper* map) const;

    // The value of a field as it would be stored: texts trimmed (empty as
    // ""), numbers as doubles, check boxes and radio groups as their codes.
    QVariant value(const TBuiltField& f) const;
    // Column -> value of every bound field (and the fields beside).
    QVariantHash values() const;
    // Empties every control (numbers 0, check boxes off, combos first entry).
    void clear() const;

    // Key fields fixed while a saved record is edited: read-only, on the
    // button face, their lookup off. `fixed` false makes them editable again.
    void setFixed(bool fixed) const;

    // The first field that is required and empty (or shorter than its
    // exact length), or nullptr.
    const TBuiltField* firstMissing() const;

    const QList<TBuiltField>& fields() const { return m_fields; }
    const TBuiltField* byColumn(const QString& column) const;
    QWidget* control(const QString& component) const;

private:
    void makeControl(QWidget* parent, TBuiltField& f, const db::Table* table);

    QList<TBuiltField> m_fields;
    QHash<QString, QPointer<QWidget>> m_byName;
};
