#include "common/Utility.h"

QString DigitsOnly(const QString& text) { return text; }
QString ToDashDate(const QString& text) { return text; }
QString ToPlainDate(const QString& text) { return text; }
QString WeekdayName(const QString&) { return {}; }
qint64 SafeStrToInt64(const QString&) { return 0; }
QString RemoveSubstr(const QString&, const QString& text) { return text; }
QString AddThousandsSep(const QString& text) { return text; }
QString RemoveCommas(const QString& text) { return text; }
bool IsDigitKey(QChar) { return false; }
QString MonthEndDate(const QString& dateText) { return dateText; }
QString GetLocalIP() { return {}; }
