/*
 * Builds a font whose family list names the substitutes registered for its family first and the
 * family itself last; without substitutes the font is returned unchanged.
 */
#include "shell/InstalledFont.h"

#include <QStringList>

QFont InstalledFont(QFont font)
{
    const QString family = font.family();
    QStringList families = QFont::substitutes(family);
    if (families.isEmpty())
        return font;
    families << family;
    font.setFamilies(families);
    return font;
}

QFont InstalledFont(const QString& family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return InstalledFont(font);
}
