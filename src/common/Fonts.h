#pragma once

// Maps the classic font names of the screens ("굴림체", "바탕", "MS Sans Serif", ...)
// onto the Nanum fonts and sets the application's default font.
void InstallFontSubstitutions();
