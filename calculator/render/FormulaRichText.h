// Rendering of a formula held in a rich text document: counts lowered and blue, isotope mass
// numbers raised and red, coefficients green, everything else in the template's look.
#pragma once

#include "FormulaRuns.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextDocument>

// The look of plain formula text in a rendering box: the box's font, no vertical alignment and no
// colour of its own (the palette's text colour).
QTextCharFormat MakeRenderTemplate(const QFont& font);

// What a number of the given role adds to the template: lowered and blue, raised and red, or
// green; nothing for plain runs.
QTextCharFormat FormulaRoleFormat(TRunRole role);

// Turns every line break of the document into "+" (one line remains), gives the whole text the
// template and then formats each number by its role. Character positions before the first break
// are kept, so a caret there stays where it was. One undo step; called on every keystroke.
void FormatFormulaRichText(QTextDocument& document, const QTextCharFormat& templ);

// The same, except that only the numbers that reach into the characters [from, to) (counted after
// the line breaks became "+") take their role's format; every other character keeps the template.
// A long formula's box formats no more than the part it shows: Qt lays out a line as a whole,
// and each formatted number costs the layout a shaping pass of its own.
void FormatFormulaRichTextRange(QTextDocument& document, const QTextCharFormat& templ, int from,
                                int to);
