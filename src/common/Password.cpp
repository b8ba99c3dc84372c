#include "common/Password.h"
#include "common/Utility.h"

PasswordScrambler PasswordScrambler::defaults()
{
    return {0x5A3C, 0x6F1B, 0x2D4E, QVector<quint8>(32, 0)};
}

PasswordScrambler PasswordScrambler::fromSettings(const QString&)
{
    return defaults();
}

QString DecodeIniPassword(const QString& scrambled, quint16, const PasswordScrambler&)
{
    return scrambled;
}

QString EncodeIniPassword(const QString& password, quint16, const PasswordScrambler&)
{
    return password;
}
