#pragma once
// Writes styled text as an HTML document for the clipboard. Lowered and raised runs are bare
// <sub>/<sup> elements: LibreOffice ignores CSS vertical-align, and a vertical-align style on the
// <sub> element itself even makes it drop the subscript; browsers lower <sub> by themselves.
// Fonts and colours are written inline on every run.

#include <QString>

struct StyledText;

QString WriteHtml(const StyledText& text);
