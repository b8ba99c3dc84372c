#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

// The scrambler of the database password kept in KXUpdate.ini. Its four
// ingredients are settings (section PASSWORD of the ini file named after the
// executable) with built-in defaults; the client and purchasing-db must use
// the same values.
struct PasswordScrambler {
    quint16 startKey;
    quint16 multiplier;
    quint16 addend;
    QVector<quint8> table; // 32 offsets

    static PasswordScrambler defaults();
    // Reads the settings from <dir>/purchasing.ini, falling back to the defaults.
    static PasswordScrambler fromSettings(const QString& dir);
};

// Unscrambles a PASS value (at least 64 hexadecimal digits). Throws
// EConvertError for a value that is not hexadecimal or too short.
QString DecodeIniPassword(const QString& scrambled, quint16 key,
                          const PasswordScrambler& s = PasswordScrambler::defaults());

// The inverse: a PASS value that DecodeIniPassword turns back into `password`.
// Passwords longer than 15 characters do not fit and raise EConvertError.
QString EncodeIniPassword(const QString& password, quint16 key,
                          const PasswordScrambler& s = PasswordScrambler::defaults());
