/*
 * Decodes and encodes the two-layer scrambled password used in the ini file. The inner layer XORs
 * each character with the high byte of a running 16-bit key. That key advances from each scrambled
 * byte through the multiplier and the addend. The inner bytes are written as hex and padded with
 * blanks to 32 characters; each character is then shifted by its table entry and written as hex
 * again. PasswordScrambler holds the key constants and the table, taken from the built-in defaults
 * or overridden key by key from the PASSWORD section; encoding and decoding must use the same
 * settings and start key.
 */
#include "common/Password.h"
#include "common/Utility.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <optional>

namespace {

constexpr int kOuterBytes = 32;        // bytes of the outer layer
// 15 characters make 30 hex digits, which fit inside the 32-character outer layer.
constexpr int kMaxPasswordLength = 15; // two hex digits a character, padded to 32

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// Digit pairs into bytes (an odd last digit is ignored). Empty optional when
// any character is not a hexadecimal digit.
std::optional<QVector<quint8>> hexToBytes(const QString& text)
{
    QVector<quint8> bytes;
    bytes.reserve(text.size() / 2);
    // All characters are checked first, so an invalid character anywhere, even an odd last one,
    // rejects the whole text.
    for (QChar c : text) {
        if (hexValue(c) < 0)
            return std::nullopt;
    }
    for (qsizetype k = 0; k + 1 < text.size(); k += 2)
        bytes.append(static_cast<quint8>(hexValue(text.at(k)) * 16 + hexValue(text.at(k + 1))));
    return bytes;
}

QString bytesToHex(const QVector<quint8>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * 2);
    for (quint8 b : bytes) {
        out.append(QLatin1Char(digits[b >> 4]));
        out.append(QLatin1Char(digits[b & 0x0F]));
    }
    return out;
}

// Blanks and control characters at either end.
QString trimControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

quint8 tableAt(const PasswordScrambler& s, int k)
{
    // Beyond the end of a table shorter than 32 entries, the offsets count as zero.
    return k < s.table.size() ? s.table.at(k) : 0;
}

// Unsigned arithmetic: the product overflows int; only the low 16 bits count.
quint16 nextKey(quint8 c, quint16 k, const PasswordScrambler& s)
{
    // The key always advances from the scrambled byte, never from the plain one, so the decoder
    // and the encoder step the key identically.
    return static_cast<quint16>((uint(c) + k) * uint(s.multiplier) + s.addend);
}

EConvertError invalidPass()
{
    return EConvertError(QStringLiteral("암호화된 비밀번호(PASS)의 형식이 올바르지 않습니다."));
}

// A 16-bit setting: decimal, or hexadecimal after "0x".
std::optional<quint16> parseWord(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    bool ok = false;
    uint number = 0;
    // "0x1F" and "31" both read as 31; malformed text or a value above 65535 gives no result, so
    // the default stays.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        number = text.mid(2).toUInt(&ok, 16);
    else
        number = text.toUInt(&ok, 10);
    if (!ok || number > 0xFFFF)
        return std::nullopt;
    return static_cast<quint16>(number);
}

// 32 comma-separated numbers 0-255. QSettings already splits an unquoted
// list at the commas; a quoted value arrives as one text.
std::optional<QVector<quint8>> parseTable(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    // A list is joined and split again, so quoted and unquoted values both yield the same parts.
    // Any count other than 32, or any entry above 255, rejects the whole table.
    const QStringList parts = value.typeId() == QMetaType::QStringList
        ? value.toStringList().join(u',').split(u',')
        : value.toString().split(u',');
    if (parts.size() != kOuterBytes)
        return std::nullopt;
    QVector<quint8> table;
    table.reserve(kOuterBytes);
    for (const QString& part : parts) {
        bool ok = false;
        const uint number = part.trimmed().toUInt(&ok, 10);
        if (!ok || number > 0xFF)
            return std::nullopt;
        table.append(static_cast<quint8>(number));
    }
    return table;
}

} // namespace

PasswordScrambler PasswordScrambler::defaults()
{
    return {0x5A3C, 0x6F1B, 0x2D4E,
            QVector<quint8>{0x3B, 0x8E, 0x17, 0xC4, 0x52, 0xA9, 0x06, 0xDF,
                            0x71, 0x2C, 0xB5, 0x48, 0xE3, 0x9A, 0x0F, 0x66,
                            0xD1, 0x84, 0x3F, 0xF2, 0x29, 0x7C, 0xAB, 0x15,
                            0x90, 0x5E, 0xC7, 0x33, 0xEA, 0x41, 0x9D, 0x68}};
}

PasswordScrambler PasswordScrambler::fromSettings(const QString& dir)
{
    // Each key replaces its default only when it parses, so one bad entry keeps its own default
    // without affecting the others.
    PasswordScrambler s = defaults();
    const QString path = dir + QStringLiteral("/purchasing.ini");
    if (!QFileInfo(path).isFile())
        return s;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("PASSWORD"));
    if (const auto v = parseWord(ini.value(QStringLiteral("START_KEY"))))
        s.startKey = *v;
    if (const auto v = parseWord(ini.value(QStringLiteral("MULTIPLIER"))))
        s.multiplier = *v;
    if (const auto v = parseWord(ini.value(QStringLiteral("ADDEND"))))
        s.addend = *v;
    if (auto t = parseTable(ini.value(QStringLiteral("TABLE"))))
        s.table = std::move(*t);
    ini.endGroup();
    return s;
}

QString DecodeIniPassword(const QString& scrambled, quint16 key, const PasswordScrambler& s)
{
    // Outer layer: hexadecimal bytes, each moved by its table offset.
    const auto outer = hexToBytes(scrambled.trimmed());
    // At least 32 bytes are required, and bytes past the 32nd are ignored.
    if (!outer || outer->size() < kOuterBytes)
        throw invalidPass();
    QString innerText;
    innerText.reserve(kOuterBytes);
    for (int k = 0; k < kOuterBytes; ++k)
        innerText.append(QChar(static_cast<char16_t>(static_cast<quint8>(outer->at(k) + tableAt(s, k)))));

    // Inner layer: again hexadecimal, each byte masked by the running key.
    const auto inner = hexToBytes(trimControls(innerText));
    if (!inner)
        throw invalidPass();
    QString password;
    password.reserve(inner->size());
    quint16 k = key;
    for (quint8 c : *inner) {
        // The result always lies in 0-255, because both the byte and the shifted key are 8-bit
        // values.
        password.append(QChar(static_cast<char16_t>(c ^ (k >> 8))));
        k = nextKey(c, k, s);
    }
    return password;
}

QString EncodeIniPassword(const QString& password, quint16 key, const PasswordScrambler& s)
{
    // The length counts UTF-16 units, and anything over 15 throws before any work is done.
    if (password.size() > kMaxPasswordLength)
        throw EConvertError(QStringLiteral("비밀번호는 %1자를 넘을 수 없습니다.")
                                .arg(kMaxPasswordLength));
    QVector<quint8> inner;
    inner.reserve(password.size());
    quint16 k = key;
    for (QChar ch : password) {
        // A character above 255 does not fit in one byte and throws.
        if (ch.unicode() > 0xFF)
            throw EConvertError(QStringLiteral("비밀번호에 쓸 수 없는 문자가 있습니다: %1").arg(ch));
        const auto c = static_cast<quint8>(ch.unicode() ^ (k >> 8));
        inner.append(c);
        k = nextKey(c, k, s);
    }

    // Blanks after the inner hex text fill the outer layer; the decoder trims them.
    const QString innerText = bytesToHex(inner).leftJustified(kOuterBytes, u' ');
    QVector<quint8> outer;
    outer.reserve(kOuterBytes);
    for (int j = 0; j < kOuterBytes; ++j)
        outer.append(static_cast<quint8>(innerText.at(j).unicode() - tableAt(s, j)));
    return bytesToHex(outer);
}
