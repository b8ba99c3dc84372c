#pragma once

#include <QFont>
#include <QString>

// A font of a classic family ("바탕", "굴림체", "MS Sans Serif", ...) that names
// the installed faces standing in for it first, and the classic family last.
// It draws with the same face as QFont(family), but the font system finds
// that face at once: asking it for a family that is not installed makes it
// search every font on the machine for a fallback first (a fontconfig sort,
// about a millisecond per family, paid during start-up).
QFont InstalledFont(const QString& family, int pixels, bool bold = false);
QFont InstalledFont(QFont font);
