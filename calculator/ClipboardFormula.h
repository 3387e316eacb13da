// Which copied texts raise a formula balloon, and what the balloon says.
#pragma once

#include <QString>

#include <optional>

// The copied text without the spaces and control characters around it.
QString TrimClipboardText(const QString& text);

struct TClipboardFormula {
    QString formula; // the trimmed text, as copied
    double weight = 0;
};

// A copied text qualifies when the watch is on (clipOn) and the trimmed text holds a capital
// letter A to Z, no typed angle bracket, and passes the syntax check once its short names are
// expanded. Gives the formula and its weight, or nothing. This is the one place that decides;
// a clean formula is read once.
std::optional<TClipboardFormula> QualifyClipboardText(const QString& text, bool clipOn);
