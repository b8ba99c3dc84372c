#pragma once

#include <QLineEdit>

// The numeric edit (`TwNumEdit`): right-aligned, digits only (one "." when
// Decimals > 0, a leading "-" when negatives are allowed). While it has the
// focus it shows the plain number ("1234.5"); otherwise the number with
// thousands separators and exactly Decimals places ("1,234.5"), through
// NumberFormat. An empty field is a valid state: Value() 0, isEmpty() true.
//
//   auto* edtQTY = new TwNumEdit(panel);
//   edtQTY->setObjectName("edtQTY");
//   edtQTY->setDecimals(1);          // "#,##0.0"
//   edtQTY->setValue(1);             // shows "1.0"
//   connect(edtQTY, &TwNumEdit::valueChanged, this, [](double v) { ... });
//   double qty = edtQTY->Value();
//
// setValue rounds to Decimals (half away from zero). QLineEdit::setText and
// clear() also work: the text is reformatted when the field is not focused.
class TwNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double value READ Value WRITE setValue NOTIFY valueChanged USER true)

public:
    explicit TwNumEdit(QWidget* parent = nullptr);

    double Value() const;
    void setValue(double value);
    bool isEmpty() const;

    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    bool AllowNegative() const { return m_allowNegative; }
    void setAllowNegative(bool allow);

    // The number as plain text without separators ("1234.5"), "" when empty.
    QString Text() const;

signals:
    // The value changed, by typing or by code (an emptied field reports 0).
    void valueChanged(double value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showFormatted();
    void showPlain();
    void onTextChanged();
    void updateValidator();

    int m_decimals = 0;
    bool m_allowNegative = false;
    bool m_reformatting = false;
    bool m_lastEmpty = true;
    double m_lastValue = 0;
};
