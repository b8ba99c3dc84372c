#pragma once

#include <QString>
#include <optional>

// The one number formatter of the toolkit: grid columns, grid footers and the
// numeric edit all show numbers through it.
//
// A pattern is a run of digit placeholders with optional literal text before
// and after it:
//   "#,##0"       1234567.5 -> "1,234,568"    (',' anywhere in the run: groups of three)
//   "#,##0.0"     -0.05     -> "-0.1"         (decimals = placeholders after '.')
//   "#,##0.0000"  0         -> "0.0000"       ('0' after '.': always shown)
//   "#,##0.##"    1.5       -> "1.5"          ('#' after '.': trailing zeros dropped)
//   "0"           2.5       -> "3"
//   "00000"       12        -> "00012"        ('0' before '.': minimum integer digits)
//   "#,###"       0         -> ""             (no '0' before '.': a zero integer part is left out)
// Rounding is half away from zero on the decimal value as written (1.005 with
// two decimals gives 1.01), never on binary residue. A value that rounds to
// zero carries no sign. Decimal point '.' and group separator ',' are fixed,
// whatever the locale.
//
//   NumberFormat qty("#,##0.0");
//   qty.format(1234.56);          // "1,234.6"
//   qty.formatText("");           // ""  (empty stays empty)
//   qty.formatText("1,234.56");   // "1,234.6"
//   qty.formatText("10 EA");      // "10 EA" (not a number: shown as it is)
//   NumberFormat::round(2.675, 2) // 2.68
class NumberFormat {
public:
    NumberFormat() = default;
    explicit NumberFormat(const QString& pattern);

    const QString& pattern() const { return m_pattern; }
    bool isEmpty() const { return m_pattern.isEmpty(); }
    bool grouping() const { return m_grouping; }
    int minIntegerDigits() const { return m_minInt; }
    int minDecimals() const { return m_minDec; }
    int maxDecimals() const { return m_maxDec; }

    // An empty pattern gives the general form (plainText).
    QString format(double value) const;
    // Empty or blank text gives "", a number (commas allowed) is formatted,
    // any other text is returned unchanged.
    QString formatText(const QString& text) const;

    static QString format(double value, const QString& pattern);
    static QString formatText(const QString& text, const QString& pattern);

    // "#,##0" followed by the given number of "0" decimals.
    static QString patternFor(int decimals, bool grouping = true);

    // The value rounded to `decimals` places, half away from zero.
    static double round(double value, int decimals);

    // The number in a text: blanks around it and commas are ignored; empty
    // or non-numeric text gives no value.
    static std::optional<double> parse(const QString& text);

    // A value as plain text without exponent or grouping, at most fifteen
    // significant digits, trailing zeros dropped: 0.1 + 0.2 -> "0.3",
    // 1234.5 -> "1234.5", 1e-7 -> "0.0000001". NaN gives "".
    static QString plainText(double value);

private:
    QString m_pattern;
    QString m_prefix;
    QString m_suffix;
    bool m_grouping = false;
    int m_minInt = 1;
    int m_minDec = 0;
    int m_maxDec = -1; // -1: no digit run in the pattern, general form
};
