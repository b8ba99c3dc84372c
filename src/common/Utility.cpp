#include "common/Utility.h"

#include <QDate>
#include <QTime>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <limits>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Two-digit (or four-digit) field of ASCII digits starting at `pos`; -1 when
// any character is not a digit.
int digitsAt(const QString& text, qsizetype pos, qsizetype count)
{
    int value = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        if (!isAsciiDigit(text.at(i)))
            return -1;
        value = value * 10 + (text.at(i).unicode() - u'0');
    }
    return value;
}

// A day in the workstation's short date format "yyyy-mm-dd", exactly ten
// characters. Anything else gives an invalid date.
QDate parseDashDate(const QString& text)
{
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return {};
    const int y = digitsAt(text, 0, 4);
    const int m = digitsAt(text, 5, 2);
    const int d = digitsAt(text, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return {};
    return QDate(y, m, d); // invalid for a day that does not exist
}

// "yyyy-mm-dd" optionally followed by a blank and "hh:mm:ss" (or "hh:mm").
QDate parseDateOrDateTime(const QString& text)
{
    const QString t = text.trimmed();
    const QDate date = parseDashDate(t.left(10));
    if (!date.isValid() || t.size() == 10)
        return date;
    if (t.at(10) != u' ')
        return {};
    const QString timePart = t.mid(11);
    if (QTime::fromString(timePart, QStringLiteral("hh:mm:ss")).isValid()
        || QTime::fromString(timePart, QStringLiteral("hh:mm")).isValid())
        return date;
    return {};
}

} // namespace

QString DigitsOnly(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isAsciiDigit(c) || (i == 0 && c == u'-'))
            out.append(c);
    }
    return out;
}

QString ToDashDate(const QString& text)
{
    const QString digits = DigitsOnly(text);
    if (digits.size() != 8)
        return text;
    const QString dashed = digits.left(4) + u'-' + digits.mid(4, 2) + u'-' + digits.mid(6, 2);
    return parseDashDate(dashed).isValid() ? dashed : text;
}

QString ToPlainDate(const QString& text)
{
    if (!parseDashDate(text).isValid())
        return text;
    return text.left(4) + text.mid(5, 2) + text.mid(8, 2);
}

QString WeekdayName(const QString& text)
{
    static const std::array<QString, 7> names = {
        QStringLiteral("일요일"), QStringLiteral("월요일"), QStringLiteral("화요일"),
        QStringLiteral("수요일"), QStringLiteral("목요일"), QStringLiteral("금요일"),
        QStringLiteral("토요일"),
    };
    if (text.size() != 8)
        return {};
    const QDate date = parseDashDate(ToDashDate(text));
    if (!date.isValid())
        return {};
    return names[static_cast<std::size_t>(date.dayOfWeek() % 7)]; // Qt: Monday 1 .. Sunday 7
}

// The text itself must be the number: an optional sign and decimal digits,
// with no blanks around them. Anything else, or a value outside 64 bits, is 0.
qint64 SafeStrToInt64(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    qsizetype i = 0;
    bool negative = false;
    if (text.at(0) == u'-' || text.at(0) == u'+') {
        negative = text.at(0) == u'-';
        i = 1;
    }
    if (i == text.size())
        return 0;
    // Accumulate as a negative value so that the minimum fits.
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isAsciiDigit(c))
            return 0;
        const int digit = c.unicode() - u'0';
        if (value < (kMin + digit) / 10)
            return 0;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == kMin)
            return 0;
        value = -value;
    }
    return value;
}

QString RemoveSubstr(const QString& sub, const QString& text)
{
    if (sub.isEmpty())
        return text;
    QString out = text;
    for (qsizetype pos = out.indexOf(sub); pos >= 0; pos = out.indexOf(sub))
        out.remove(pos, sub.size());
    return out;
}

QString AddThousandsSep(const QString& text)
{
    const qsizetype dot = text.indexOf(u'.');
    const bool hasFraction = dot >= 0;
    const qsizetype n = hasFraction ? dot : text.size();
    if (n == 0)
        return {};

    QString out;
    out.reserve(text.size() + n / 3);
    qsizetype start = 1;
    if (text.at(0) == u'-') {
        out.append(u'-');
        start = 2;
    }
    for (qsizetype i = start; i <= n; ++i) {
        out.append(text.at(i - 1));
        if ((n - i) % 3 == 0 && i != n)
            out.append(u',');
    }
    if (hasFraction)
        out.append(text.mid(dot));
    return out;
}

QString RemoveCommas(const QString& text)
{
    QString out = text;
    out.remove(u',');
    return out;
}

bool IsDigitKey(QChar key)
{
    return isAsciiDigit(key) || key.unicode() == 8;
}

QString MonthEndDate(const QString& dateText)
{
    const QDate date = parseDateOrDateTime(dateText);
    if (!date.isValid())
        throw EConvertError(QStringLiteral("'%1'은(는) 올바른 날짜가 아닙니다.").arg(dateText));
    return QDate(date.year(), date.month(), date.daysInMonth()).toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

QString dotted(const sockaddr* address)
{
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
        return {};
    return QString::fromLatin1(text);
}

bool isLoopback(const sockaddr* address)
{
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
}

} // namespace

QString GetLocalIP()
{
    // The address the host name resolves to, unless that is only the
    // loopback (as on many Linux hosts); then the first address of an
    // interface that is up. Plain system calls: the client needs nothing
    // else of a network library, and loading one costs start-up time.
    QString loopback;
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host, nullptr, &hints, &found) == 0) {
            for (const addrinfo* a = found; a; a = a->ai_next) {
                if (a->ai_family != AF_INET)
                    continue;
                if (!isLoopback(a->ai_addr)) {
                    const QString ip = dotted(a->ai_addr);
                    freeaddrinfo(found);
                    return ip;
                }
                if (loopback.isEmpty())
                    loopback = dotted(a->ai_addr);
            }
            freeaddrinfo(found);
        }
    }
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) == 0) {
        for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
            if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET && (i->ifa_flags & IFF_UP) && !isLoopback(i->ifa_addr)) {
                const QString ip = dotted(i->ifa_addr);
                freeifaddrs(interfaces);
                return ip;
            }
        }
        freeifaddrs(interfaces);
    }
    return loopback;
}
