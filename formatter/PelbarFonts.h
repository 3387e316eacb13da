#pragma once
// Fonts with fallbacks: the first faces are Windows fonts, so each list goes on to a font
// every Linux desktop has, and Chinese gets a simplified-Chinese face (a generic fallback would
// often pick the Japanese forms of the CJK fonts).

#include <QFont>

namespace PelbarFonts {
// The two rich-text boxes: "Courier New", 16 pixels.
QFont TextBox();
// The window's own texts: the system face for Latin, a simplified-Chinese face for the rest.
QFont Ui(const QFont& systemFont);
} // namespace PelbarFonts
