// What the formula input boxes of the main window and of the compact bar share: the rendering
// while typing, and the letter-case readings of a text.
#pragma once

#include <QStringList>
#include <QTextCharFormat>

#include <string>

class TFormulaBox;

// Renders the box's text in place (line breaks become "+") without raising its change signal,
// keeping the caret, the selection, the caret's line in view and the focus.
void RenderFormulaInput(TFormulaBox& box, const QTextCharFormat& templ);

// The letter-case readings of an expanded formula with their short names collapsed and suffix (a
// typed charge) after each, in the search's order, and the index of the most likely one (-1 when it
// is none of them). The search is bounded, and the more so the longer the formula, so a keystroke
// never waits for an exhaustive one.
struct TCaseCandidates {
    QStringList items;
    int best = -1;
};
TCaseCandidates SearchCaseCandidates(const std::string& expanded, const QString& suffix = {});
