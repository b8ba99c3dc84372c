/*
 * Turns doubles into text by a pattern and parses text back into doubles. Each formatting path
 * first makes a Decimal of fifteen significant digits (toDecimal). It then rounds that digit
 * string half away from zero (roundDecimal), splits it into integer and fraction digits
 * (splitDecimal), and adds grouping, sign, prefix and suffix. The constructor parses the pattern
 * once into the prefix, suffix, grouping flag and digit counts that format reads. Rounding works
 * on decimal digits, not binary values, so 1.005 keeps its written 5 and rounds up.
 */
#include "toolkit/NumberFormat.h"
#include "numeric/Rounding.h"

#include <cmath>

namespace {

// A finite double as fifteen significant decimal digits: value =
// 0.<digits> x 10^pointPos. Fifteen digits is what a double holds exactly,
// so residue such as 0.30000000000000004 disappears here.
struct Decimal {
    bool negative = false;
    QString digits;  // significant digits, no point
    int pointPos = 0; // digits before the decimal point (may be <= 0 or > digits.size())
};

// Example: 1234.5 prints as "1.23450000000000e+03", giving digits "123450000000000" and pointPos 3
// + 1 = 4. The sign comes from signbit, so -0.0 counts as negative; callers drop the sign when
// every digit is zero.
Decimal toDecimal(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    const QString e = QString::number(std::fabs(value), 'e', 14); // "d.dddddddddddddde+XX"
    const int ePos = e.indexOf(QLatin1Char('e'));
    d.digits = e.left(1) + e.mid(2, ePos - 2);
    d.pointPos = e.mid(ePos + 1).toInt() + 1;
    return d;
}

// True for an all-zero digit string, so a value that rounded to zero is printed without a minus.
bool isZero(const Decimal& d)
{
    for (QChar c : d.digits)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// Rounds half away from zero so that at most `decimals` places remain.
void roundDecimal(Decimal& d, int decimals)
{
    // Example: 1234.56 with one decimal has pointPos 4, so keep is 5; the digit '6' rounds "12345"
    // up to "12346", read as 1234.6. keep < 0 means the first digit lies beyond the rounding
    // place, so the result is zero.
    const int keep = d.pointPos + decimals; // digits to keep
    if (keep >= d.digits.size())
        return;
    if (keep < 0) {
        d.digits = QStringLiteral("0");
        d.pointPos = 1;
        return;
    }
    const bool up = d.digits.at(keep) >= QLatin1Char('5');
    QString kept = d.digits.left(keep);
    // Carry through nines: 9.96 with one decimal keeps "99", both become '0', and the leading '1'
    // with pointPos raised to 2 gives "100", which is 10.0.
    if (up) {
        int i = kept.size() - 1;
        while (i >= 0 && kept.at(i) == QLatin1Char('9')) {
            kept[i] = QLatin1Char('0');
            --i;
        }
        if (i >= 0) {
            kept[i] = QChar(kept.at(i).unicode() + 1);
        } else {
            kept.prepend(QLatin1Char('1'));
            ++d.pointPos;
        }
    }
    // Reached only when keep is 0 and the first digit is below 5, e.g. 0.004 with two decimals;
    // with keep 0 and rounding up (0.005) the carry prepends '1' instead, giving 0.01.
    if (kept.isEmpty()) {
        kept = QStringLiteral("0");
        d.pointPos = 1;
    }
    d.digits = kept;
}

// Integer digits (no leading zeros, "0" for none) and exactly `decimals`
// fraction digits.
void splitDecimal(const Decimal& d, int decimals, QString& intPart, QString& fracPart)
{
    intPart.clear();
    // Positions past the stored digits are zeros, so 1e20 yields twenty-one integer digits; a
    // pointPos of zero or less gives no integer digits and the part becomes "0".
    for (int i = 0; i < d.pointPos; ++i)
        intPart += i < d.digits.size() ? d.digits.at(i) : QLatin1Char('0');
    int lead = 0;
    while (lead < intPart.size() && intPart.at(lead) == QLatin1Char('0'))
        ++lead;
    intPart = intPart.mid(lead);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    fracPart.clear();
    // Negative positions are leading fraction zeros: digits "1" at pointPos -1 with two decimals
    // gives "01", i.e. 0.01.
    for (int i = d.pointPos; i < d.pointPos + decimals; ++i)
        fracPart += (i >= 0 && i < d.digits.size()) ? d.digits.at(i) : QLatin1Char('0');
}

// Puts a comma before each index where a multiple of three digits remains: "1234567" gets commas
// before indices 1 and 4, giving "1,234,567".
QString group(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

bool isRunChar(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

} // namespace

NumberFormat::NumberFormat(const QString& pattern) : m_pattern(pattern)
{
    int first = -1;
    int last = -1;
    // The run spans from the first to the last '#' or '0', widened over adjacent ',' and '.'. In
    // "$#,##0.00 net" the prefix is "$", the run is "#,##0.00" and the suffix is " net", giving
    // minInt 1, minDec 2 and maxDec 2.
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('#') || pattern.at(i) == QLatin1Char('0')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return; // no digit placeholder: general form
    while (first > 0 && isRunChar(pattern.at(first - 1)))
        --first;
    while (last + 1 < pattern.size() && isRunChar(pattern.at(last + 1)))
        ++last;
    m_prefix = pattern.left(first);
    m_suffix = pattern.mid(last + 1);
    const QString run = pattern.mid(first, last - first + 1);
    const int point = run.indexOf(QLatin1Char('.'));
    const QString intRun = point < 0 ? run : run.left(point);
    const QString fracRun = point < 0 ? QString() : run.mid(point + 1);
    m_grouping = intRun.contains(QLatin1Char(','));
    m_minInt = int(intRun.count(QLatin1Char('0')));
    m_minDec = int(fracRun.count(QLatin1Char('0')));
    m_maxDec = m_minDec + int(fracRun.count(QLatin1Char('#')));
}

QString NumberFormat::format(double value) const
{
    if (std::isnan(value))
        return {};
    // A pattern without placeholders, the empty default included, leaves m_maxDec at -1 and falls
    // back to plainText.
    if (m_maxDec < 0)
        return plainText(value);
    if (std::isinf(value))
        return QString::number(value);

    Decimal d = toDecimal(value);
    roundDecimal(d, m_maxDec);
    QString intPart;
    QString fracPart;
    splitDecimal(d, m_maxDec, intPart, fracPart);
    // Fraction zeros beyond the '0' placeholders are dropped: "#,##0.##" turns 1.50 into "1.5" and
    // 2.00 into "2", with no point.
    while (fracPart.size() > m_minDec && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    // With no '0' before the point, a zero integer part vanishes, so "#.00" shows 0.5 as ".50".
    if (intPart == QLatin1String("0") && m_minInt == 0)
        intPart.clear();
    while (intPart.size() < m_minInt)
        intPart.prepend(QLatin1Char('0'));

    QString out = m_grouping ? group(intPart) : intPart;
    if (!fracPart.isEmpty())
        out += QLatin1Char('.') + fracPart;
    // Tested after rounding, so -0.04 under "0.0" rounds to all zeros and prints "0.0", not
    // "-0.0".
    if (d.negative && !isZero(d))
        out.prepend(QLatin1Char('-'));
    return m_prefix + out + m_suffix;
}

QString NumberFormat::formatText(const QString& text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // A pattern without placeholders returns non-blank text unchanged, surrounding blanks
    // included.
    if (m_maxDec < 0)
        return text;
    const auto v = parse(t);
    // Text that is not a number comes back as given, untrimmed.
    return v ? format(*v) : text;
}

QString NumberFormat::format(double value, const QString& pattern)
{
    return NumberFormat(pattern).format(value);
}

QString NumberFormat::formatText(const QString& text, const QString& pattern)
{
    return NumberFormat(pattern).formatText(text);
}

QString NumberFormat::patternFor(int decimals, bool grouping)
{
    QString p = grouping ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        p += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return p;
}

double NumberFormat::round(double value, int decimals)
{
    return numeric::roundScale(value, decimals);
}

std::optional<double> NumberFormat::parse(const QString& text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString NumberFormat::plainText(double value)
{
    if (std::isnan(value))
        return {};
    if (std::isinf(value))
        return QString::number(value);
    const Decimal d = toDecimal(value);
    // Enough decimals to show every stored digit: 1e-7 has fifteen digits at pointPos -6, so 21
    // fraction positions are produced and trailing zeros are trimmed, leaving "0000001".
    const int decimals = qMax(0, int(d.digits.size()) - d.pointPos);
    QString intPart;
    QString fracPart;
    splitDecimal(d, decimals, intPart, fracPart);
    while (fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += QLatin1Char('.') + fracPart;
    if (d.negative && !isZero(d))
        out.prepend(QLatin1Char('-'));
    return out;
}
