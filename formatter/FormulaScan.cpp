#include "FormulaScan.h"

namespace FormulaChars {

bool isFormula(QChar c) {
    const char16_t u = c.unicode();
    return u == u')' || u == u'>' || u == u']' || u == u'}' || (u >= u'A' && u <= u'Z') ||
           (u >= u'a' && u <= u'z');
}

bool isNumber(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u'.';
}

bool isLineBreak(QChar c) {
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

std::vector<FormulaEdit> ScanFormulas(QStringView text) {
    using namespace FormulaChars;
    using Kind = FormulaEdit::Kind;
    std::vector<FormulaEdit> edits;
    const int n = static_cast<int>(text.size());
    FormulaState state = FormulaState::Plain;
    int p = 0;
    while (p < n) {
        const QChar c = text[p];
        if (isLineBreak(c)) {
            state = FormulaState::Plain;
            ++p;
        } else if (isFormula(c)) {
            state = FormulaState::Formula;
            ++p;
        } else if (isNumber(c)) {
            int q = p + 1;
            while (q < n && isNumber(text[q])) ++q;
            edits.push_back(
                {state == FormulaState::Formula ? Kind::Subscript : Kind::Normal, p, q});
            p = q; // a number leaves the state as it was
        } else if (c == kMark) {
            int q = p + 1;
            while (q < n && text[q] == kMark) ++q;
            edits.push_back({Kind::DeleteMarks, p, q});
            int r = q;
            while (r < n && isNumber(text[r])) ++r;
            if (r < n && (text[r] == u'+' || text[r] == u'-')) ++r;
            if (r > q) edits.push_back({Kind::Superscript, q, r});
            p = r;
            state = FormulaState::Plain;
        } else {
            state = FormulaState::Plain;
            ++p;
        }
    }
    return edits;
}
