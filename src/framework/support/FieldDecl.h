#pragma once

// Field declarations: what a screen's search strip and input panel hold,
// written as a table in the screen file. The framework makes the controls
// (with their component names as objectName), their labels, lookups and
// data bindings from it.
//
//   Code("dbeSTRG_CODE", "창고코드", "STRG_CODE", 44)
//       .lookup(reference::warehouse, "pbtnSTRG_CODE")
//       .name("dbeSTRG_CODE_NM", "STRG_CODE_NM")
//       .fixedOnEdit()
//       .required("창고코드는 반드시 입력하세요"),
//   Number("edtCHANGE_QTY", "환산수량", "CHANGE_QTY", 80).scale(2),
//   Check("chkUSE_YN", "사용중지", "USE_YN").values("N", "Y"),
//   Radio("FIXED_PRU_GUBUN", "구매유형", {{"rdoFIXED_PRU_GUBUN1", "정기발주", "1"},
//                                          {"rdoFIXED_PRU_GUBUN2", "적정재고유지", "2"}}),

#include "common/Reference.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace decl {

enum class Kind {
    Text,    // a line edit
    Memo,    // several lines
    Code,    // a code with its lookup button and, beside it, its name (shown only)
    Name,    // a name typed to find its code (the code shown beside it, read-only)
    Number,  // a numeric edit with its decimals
    Date,    // "yyyy-mm-dd"
    Month,   // "YYYYMM"
    Check,   // a check box with its two stored values
    Radio,   // radio buttons choosing one code
    Combo,   // a combo box of fixed entries
    Display, // shows a value, never typed into
};

// One radio button or combo entry: its component (radio buttons only), its
// text and the code it stands for.
struct Choice {
    QString component;
    QString text;
    QVariant code;
};

using LookupFactory = std::function<reference::Lookup()>;

struct Field {
    Kind kind = Kind::Text;
    QString component; // the control's objectName
    QString caption;   // the label's text (a check box's own text); empty: no label
    QString labelName; // the label's objectName; empty: "lbl" + the component without its prefix
    QString column;    // the field of the list record it shows and writes; empty: unbound
    int width = 0;     // pixels; 0: the rest of the row
    int maxLength = 0; // characters; 0: the column's size in the screen's table (if any)
    int decimals = 0;  // Number
    bool negative = false;
    QVariant checked = QStringLiteral("Y");
    QVariant unchecked = QStringLiteral("N");
    QList<Choice> choices;
    // Code and Name: the lookup, its button's component and column widths,
    // and the field shown beside (Code: the name; Name: the code).
    LookupFactory lookupOf;
    QString button;
    QStringList lookupWidths{QStringLiteral("10"), QStringLiteral("40")};
    QString partner;       // component of the field beside
    QString partnerColumn; // its column
    int partnerWidth = 0;
    // Entry rules.
    bool fixedWhenEditing = false; // read-only (its button off) while editing a saved record
    bool hidden = false;      // kept with the record, never shown
    bool sameRow = false;     // placed on the row of the field before
    QString requiredMessage;  // the message when left empty at save
    QString noteName;         // a label after the field whose text the screen sets (a hint)
    bool exact = false;       // required: only its whole length counts as given
    QVariant initial;         // the value of a new record
    bool upper = false;       // typed in upper case

    // Chained settings.
    Field& lookup(LookupFactory factory, const QString& buttonName, const QStringList& widths = {})
    {
        lookupOf = std::move(factory);
        button = buttonName;
        if (!widths.isEmpty())
            lookupWidths = widths;
        return *this;
    }
    Field& name(const QString& nameComponent, const QString& nameColumn, int w = 0)
    {
        partner = nameComponent;
        partnerColumn = nameColumn;
        partnerWidth = w;
        return *this;
    }
    Field& code(const QString& codeComponent, const QString& codeColumn, int w = 0) { return name(codeComponent, codeColumn, w); }
    Field& fixedOnEdit() { fixedWhenEditing = true; return *this; }
    Field& required(const QString& message) { requiredMessage = message; return *this; }
    Field& length(int characters) { maxLength = characters; return *this; }
    // A code of a fixed length: with required(), a shorter one is refused
    // with the same message.
    Field& exactLength(int characters) { maxLength = characters; exact = true; return *this; }
    Field& scale(int d) { decimals = d; return *this; }
    Field& allowNegative() { negative = true; return *this; }
    Field& values(const QVariant& whenChecked, const QVariant& whenUnchecked)
    {
        checked = whenChecked;
        unchecked = whenUnchecked;
        return *this;
    }
    Field& label(const QString& labelComponent) { labelName = labelComponent; return *this; }
    Field& note(const QString& noteComponent) { noteName = noteComponent; return *this; }
    Field& keep() { hidden = true; return *this; }
    Field& beside() { sameRow = true; return *this; }
    Field& startsAs(const QVariant& value) { initial = value; return *this; }
    Field& upperCase() { upper = true; return *this; }
};

Field Text(const QString& component, const QString& caption, const QString& column, int width = 0);
Field Memo(const QString& component, const QString& caption, const QString& column, int width = 0);
Field Code(const QString& component, const QString& caption, const QString& column, int width = 0);
Field Name(const QString& component, const QString& caption, const QString& column, int width = 0);
Field Number(const QString& component, const QString& caption, const QString& column, int width = 0);
Field Date(const QString& component, const QString& caption, const QString& column, int width = 0);
Field Month(const QString& component, const QString& caption, const QString& column, int width = 0);
Field Check(const QString& component, const QString& caption, const QString& column);
Field Radio(const QString& column, const QString& caption, const QList<Choice>& buttons);
Field Combo(const QString& component, const QString& caption, const QString& column, const QList<Choice>& entries,
            int width = 0);
Field Display(const QString& component, const QString& caption, const QString& column, int width = 0);

} // namespace decl
