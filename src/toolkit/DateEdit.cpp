/*
 * Wraps a line edit in a fixed digit mask for a day (8 digits) or a month (6 digits) and reads the
 * date back from the digits the user has typed. Digits() is the base that Text(), isComplete() and
 * Date() all build on.
 */
#include "toolkit/DateEdit.h"

namespace {
const QString kDayMask = QStringLiteral("0000-00-00;_");
const QString kMonthMask = QStringLiteral("0000-00;_");
} // namespace

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent)
{
    // '0' (digit, not required) rather than '9' so that Qt keeps reporting
    // acceptable input, and editingFinished fires, while the date is partial.
    setInputMask(kDayMask);
}

void TDateEdit::setMonthMode(bool month)
{
    if (month == m_month)
        return;
    // The digits are read before the mask changes, because setInputMask reformats the displayed
    // text. Switching "20261212" to month mode keeps "202612".
    const QString digits = Digits();
    m_month = month;
    setInputMask(month ? kMonthMask : kDayMask);
    setText(digits.left(digitCount()));
}

QString TDateEdit::Digits() const
{
    QString out;
    for (QChar c : displayText())
        if (c.isDigit())
            out += c;
    return out;
}

// Separators go only after the digits that exist, so "20261" gives "2026-1".
QString TDateEdit::Text() const
{
    const QString d = Digits();
    QString out = d.left(4);
    if (d.size() > 4)
        out += QLatin1Char('-') + d.mid(4, 2);
    if (d.size() > 6)
        out += QLatin1Char('-') + d.mid(6);
    return out;
}

bool TDateEdit::isComplete() const
{
    return Digits().size() == digitCount();
}

QDate TDateEdit::Date() const
{
    if (!isComplete())
        return {};
    const QString d = Digits();
    const int year = d.left(4).toInt();
    const int month = d.mid(4, 2).toInt();
    // In month mode there are no day digits, so the date falls on the first of the month.
    const int day = m_month ? 1 : d.mid(6, 2).toInt();
    if (year < 1)
        return {};
    return QDate(year, month, day); // invalid for 2026-02-30, month 13, ...
}

bool TDateEdit::isValidDate() const
{
    return Date().isValid();
}

void TDateEdit::setDate(const QDate& date)
{
    if (!date.isValid()) {
        clear();
        return;
    }
    setText(date.toString(m_month ? QStringLiteral("yyyyMM") : QStringLiteral("yyyyMMdd")));
}
