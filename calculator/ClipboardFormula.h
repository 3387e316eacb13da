// Which copied texts raise a formula balloon, and what the balloon says.
#pragma once

#include <QString>

#include <optional>

// The copied text without the spaces and control characters around it.
QString TrimClipboardText(const QString& text);

struct TClipboardFormula {
    QString formula; // the trimmed text, in the notation's form (as copied when it was already)
    double weight = 0;
};

// A copied text qualifies when the watch is on (clipOn) and the trimmed text, brought to the
// notation (full-width letters, subscript digits, hydrate dots: NormalizeFormula), holds a
// capital letter A to Z, no typed angle bracket, and reads once its short names are expanded (a
// charge at its end included). Gives that text and its weight, or nothing. This is the one place
// that decides; a clean formula is read once.
std::optional<TClipboardFormula> QualifyClipboardText(const QString& text, bool clipOn);
