/*
 * Registers Qt font substitutions from the classic family names the screens use to the Nanum
 * fonts, and sets a 12-pixel NanumGothic application font. FormFont only builds a 12-pixel font by
 * family name and leaves the mapping to the substitution table. InstallFontSubstitutions therefore
 * needs to run before forms resolve those names.
 */
#include "common/Fonts.h"

#include <QApplication>
#include <QFont>

void InstallFontSubstitutions()
{
    const QStringList gothic{QStringLiteral("NanumGothic"), QStringLiteral("NanumBarunGothic")};
    // Each list is tried in order: the 체 names go to NanumGothicCoding first, and NanumGothic is
    // the fallback for the coding and myeongjo lists.
    const QStringList coding{QStringLiteral("NanumGothicCoding"), QStringLiteral("NanumGothic")};
    const QStringList myeongjo{QStringLiteral("NanumMyeongjo"), QStringLiteral("NanumGothic")};
    QFont::insertSubstitutions(QStringLiteral("굴림"), gothic);
    QFont::insertSubstitutions(QStringLiteral("굴림체"), coding);
    QFont::insertSubstitutions(QStringLiteral("돋움"), gothic);
    QFont::insertSubstitutions(QStringLiteral("돋움체"), coding);
    QFont::insertSubstitutions(QStringLiteral("바탕"), myeongjo);
    QFont::insertSubstitutions(QStringLiteral("바탕체"), myeongjo);
    QFont::insertSubstitutions(QStringLiteral("궁서"), myeongjo);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), gothic);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), gothic);
    QFont::insertSubstitutions(QStringLiteral("Arial"), gothic);
    // Only a QApplication has a widget default font; under a plain core application, or with no
    // application at all, only the substitutions are installed.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QFont f(QStringLiteral("NanumGothic"));
        f.setPixelSize(12);
        QApplication::setFont(f);
    }
}

QFont FormFont(const QString& family)
{
    QFont f(family);
    f.setPixelSize(12);
    return f;
}
