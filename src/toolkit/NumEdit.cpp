/*
 * Provides a right-aligned numeric line edit. It shows plain digits while focused and editable,
 * and formatted text (grouped, fixed decimals) otherwise. NumValidator limits what can be typed.
 * Value() and isEmpty() parse the text with its commas removed. m_reformatting keeps the text's
 * own rewrites from re-entering onTextChanged. valueChanged fires only when the parsed value or
 * its emptiness actually changes.
 */
#include "toolkit/NumEdit.h"

#include "toolkit/NumberFormat.h"

#include <QFocusEvent>
#include <QValidator>

namespace {

// Plain number typing: optional "-", digits, at most one "." followed by at
// most `decimals` digits. Commas may stand among the integer digits (the
// formatted text, pasted numbers). The input is never rewritten here: a
// validator that changes the text makes QLineEdit replace what setText set.
class NumValidator : public QValidator {
public:
    NumValidator(int decimals, bool negative, QObject* parent)
        : QValidator(parent), m_decimals(decimals), m_negative(negative) {}

    // "-" alone and "" are Acceptable, so typing can pass through them. With 2 decimals,
    // "-1,234.5" passes, while "1,2.3,4" fails at the comma after the point.
    State validate(QString& input, int&) const override
    {
        int i = 0;
        if (i < input.size() && input.at(i) == QLatin1Char('-')) {
            if (!m_negative)
                return Invalid;
            ++i;
        }
        int fraction = -1;
        for (; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c == QLatin1Char('.')) {
                if (m_decimals == 0 || fraction >= 0)
                    return Invalid;
                fraction = 0;
            } else if (c == QLatin1Char(',')) {
                if (fraction >= 0)
                    return Invalid;
            } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                // With 2 decimals, "1.23" passes and "1.234" fails when the third fraction digit
                // takes the count to 3.
                if (fraction >= 0 && ++fraction > m_decimals)
                    return Invalid;
            } else {
                return Invalid;
            }
        }
        return Acceptable;
    }

private:
    int m_decimals;
    bool m_negative;
};

} // namespace

TwNumEdit::TwNumEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    updateValidator();
    connect(this, &QLineEdit::textChanged, this, &TwNumEdit::onTextChanged);
}

// The value as plain text without grouping, such as "1,234.5" becoming "1234.5".
QString TwNumEdit::Text() const
{
    QString t = text().trimmed();
    t.remove(QLatin1Char(','));
    return t;
}

bool TwNumEdit::isEmpty() const
{
    return !NumberFormat::parse(Text()).has_value();
}

double TwNumEdit::Value() const
{
    return NumberFormat::parse(Text()).value_or(0.0);
}

// Plain text is used while the user is editing, so the edit does not suddenly show grouping
// commas.
void TwNumEdit::setValue(double value)
{
    const double rounded = NumberFormat::round(value, m_decimals);
    if (hasFocus() && !isReadOnly())
        setText(NumberFormat::plainText(rounded));
    else
        setText(NumberFormat::format(rounded, NumberFormat::patternFor(m_decimals)));
}

void TwNumEdit::setDecimals(int decimals)
{
    decimals = qMax(0, decimals);
    if (decimals == m_decimals)
        return;
    // Emptiness is captured first because Value() returns 0 for an empty field. Without it, an
    // empty field would come back showing 0.
    const bool empty = isEmpty();
    const double v = Value();
    m_decimals = decimals;
    updateValidator();
    if (empty)
        clear();
    else
        setValue(v);
}

void TwNumEdit::setAllowNegative(bool allow)
{
    m_allowNegative = allow;
    updateValidator();
}

void TwNumEdit::updateValidator()
{
    setValidator(new NumValidator(m_decimals, m_allowNegative, this));
}

void TwNumEdit::showFormatted()
{
    if (isEmpty())
        return;
    // The flag makes the nested textChanged return at once, so a reformat neither recurses nor
    // emits.
    m_reformatting = true;
    QLineEdit::setText(NumberFormat::format(Value(), NumberFormat::patternFor(m_decimals)));
    m_reformatting = false;
}

void TwNumEdit::showPlain()
{
    if (isEmpty())
        return;
    m_reformatting = true;
    QLineEdit::setText(NumberFormat::plainText(Value()));
    m_reformatting = false;
}

void TwNumEdit::focusInEvent(QFocusEvent* event)
{
    if (!isReadOnly())
        showPlain();
    QLineEdit::focusInEvent(event); // selects all on a Tab focus, after the text is in place
}

void TwNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showFormatted();
}

void TwNumEdit::onTextChanged()
{
    if (m_reformatting)
        return;
    // Text set from code while the field is not being edited is shown formatted at once.
    if (!hasFocus() || isReadOnly())
        showFormatted();
    const bool empty = isEmpty();
    const double v = Value();
    // Switching "1234" to "1,234" changes neither the value nor the emptiness, so nothing is
    // emitted.
    if (empty == m_lastEmpty && v == m_lastValue)
        return;
    m_lastEmpty = empty;
    m_lastValue = v;
    emit valueChanged(v);
}
