#pragma once

#include <QFont>
#include <QString>

// Maps the classic font names of the screens ("굴림체", "바탕", "MS Sans Serif", ...)
// onto the Nanum fonts and sets the application's default font.
void InstallFontSubstitutions();

// The 12-pixel font the forms are drawn in, of a classic family ("굴림",
// "굴림체"); the substitutions above turn it into a Nanum face.
QFont FormFont(const QString& family = QStringLiteral("굴림"));
