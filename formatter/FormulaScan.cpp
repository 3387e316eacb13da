/*
 * Classifies characters and walks one paragraph left to right, turning each run of number
 * characters and each run of grave-accent marks into an edit. The state records only whether the
 * last character before a number was a formula character, so a number's kind depends on what
 * precedes it. A number itself leaves the state unchanged.
 */
#include "FormulaScan.h"

namespace FormulaChars {

bool IsFormula(QChar c) {
    const char16_t u = c.unicode();
    return u == u')' || u == u'>' || u == u']' || u == u'}' || (u >= u'A' && u <= u'Z') ||
           (u >= u'a' && u <= u'z');
}

bool IsDigit(QChar c) {
    const char16_t u = c.unicode();
    return u >= u'0' && u <= u'9';
}

bool IsNumberAt(QStringView text, qsizetype i) {
    if (IsDigit(text[i])) return true;
    // A point counts only with a digit after it: in "2.5" the point is a number character, in
    // "Fig." it is not.
    return text[i] == u'.' && i + 1 < text.size() && IsDigit(text[i + 1]);
}

bool IsLineBreak(QChar c) {
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case 0x2028: // line separator (a <br> or Shift+Enter)
    case 0x2029: // paragraph separator
    case 0xFDD0: // start of a frame (table cell) in a rich-text document
    case 0xFDD1: // end of a frame
        return true;
    default:
        return false;
    }
}

} // namespace FormulaChars

std::vector<TFormulaEdit> ScanFormulas(QStringView text) {
    using namespace FormulaChars;
    using TKind = TFormulaEdit::TKind;
    std::vector<TFormulaEdit> edits;
    const int n = static_cast<int>(text.size());
    TFormulaState state = TFormulaState::Plain;
    int p = 0;
    while (p < n) {
        const QChar c = text[p];
        if (IsLineBreak(c)) {
            state = TFormulaState::Plain;
            ++p;
        } else if (IsFormula(c)) {
            state = TFormulaState::Formula;
            ++p;
        } else if (IsNumberAt(text, p)) {
            // In "H2O", H sets Formula, 2 becomes a Subscript edit over [1,2), and O sets Formula
            // again.
            int q = p + 1;
            while (q < n && IsNumberAt(text, q)) ++q;
            edits.push_back(
                {state == TFormulaState::Formula ? TKind::Subscript : TKind::Normal, p, q});
            p = q; // a number leaves the state as it was
        } else if (c == Mark) {
            int q = p + 1;
            while (q < n && text[q] == Mark) ++q;
            edits.push_back({TKind::DeleteMarks, p, q});
            int r = q;
            while (r < n && IsNumberAt(text, r)) ++r;
            // At most one sign may close the raised run, even with no digits before it, so "`+"
            // raises only the plus. Marks with nothing after them give only the deletion.
            if (r < n && (text[r] == u'+' || text[r] == u'-')) ++r;
            if (r > q) edits.push_back({TKind::Superscript, q, r});
            p = r;
            // After a mark run the state is Plain, so in "`2+3" the 3 after the raised "2+" is a
            // Normal number.
            state = TFormulaState::Plain;
        } else {
            state = TFormulaState::Plain;
            ++p;
        }
    }
    return edits;
}
