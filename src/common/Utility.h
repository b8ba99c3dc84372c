#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <stdexcept>

// The conversion error of the toolkit: raised for a text that should have
// been a date or a number and is not.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

QString DigitsOnly(const QString& text);
QString ToDashDate(const QString& text);
QString ToPlainDate(const QString& text);
QString WeekdayName(const QString& text);
qint64 SafeStrToInt64(const QString& text);
QString RemoveSubstr(const QString& sub, const QString& text);
QString AddThousandsSep(const QString& text);
QString RemoveCommas(const QString& text);
bool IsDigitKey(QChar key);
// Throws EConvertError for a text that is not a date.
QString MonthEndDate(const QString& dateText);

// The workstation's IPv4 address in dotted form, or empty.
QString GetLocalIP();
