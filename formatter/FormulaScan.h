#pragma once
// The walk over a text that decides which numbers belong to formulas.
// Pure text in, a list of edits out; FormulaPass applies them to a rich-text document.

#include <QStringView>
#include <vector>

// What the walk knows about the text just passed: a formula character ends in `Formula`,
// anything else (and every line break) in `Plain`.
enum class TFormulaState { Plain, Formula };

struct TFormulaEdit {
    enum class TKind {
        Subscript,   // a number after a formula character
        Normal,      // a number after anything else: neither subscript nor superscript
        Superscript, // the digits and sign after a grave-accent mark
        DeleteMarks  // the run of grave-accent marks itself
    };
    TKind Kind;
    int Start; // positions in the text before any edit
    int End;   // exclusive
    bool operator==(const TFormulaEdit& o) const {
        return Kind == o.Kind && Start == o.Start && End == o.End;
    }
};

namespace FormulaChars {
constexpr char16_t Mark = u'`'; // typed before a number or sign the user wants raised
bool IsFormula(QChar c);        // ) > A-Z ] a-z }
bool IsDigit(QChar c);          // 0-9
// A number character at text[i]: a digit, or a point with a digit after it ("1.5", ".5"). A point
// that ends a run is punctuation ("Ca3(PO4)2.", "Fig.") and stays on the baseline.
bool IsNumberAt(QStringView text, qsizetype i);
bool IsLineBreak(QChar c); // paragraph and line separators, frame boundaries, CR, LF
} // namespace FormulaChars

// Edits in text order; a DeleteMarks edit is followed by the Superscript edit it starts, if any.
std::vector<TFormulaEdit> ScanFormulas(QStringView text);
