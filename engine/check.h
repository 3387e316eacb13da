// The syntax check and its messages.
#pragma once

#include <array>
#include <string_view>

namespace chem {

constexpr int FormulaErrorCount = 13;
extern const std::array<std::string_view, FormulaErrorCount> FormulaErrorMessages; // UTF-8

// 0 when the text can be evaluated, else the code of the first failing sub-check (1..12).
int CheckFormula(std::string_view text);

// A check's code with the place of the fault: the 1-based, inclusive byte range of the offending
// character(s) in the checked text, 0 and 0 when the code is 0.
//   1      the first illegal character (all bytes of its UTF-8 sequence)
//   2 4 12 the bracket left unmatched (an unexpected closer, or the innermost opener left open or
//          opened 128 deep)
//   3      the closing bracket that meets an opener of the other kind
//   5      the letters of the unknown symbol (inside braces: the whole designation)
//   6      the run of digits and points that does not convert
//   7 8    the brace that nests or is left unmatched
//   9 11   the whole designation, braces included
struct TFormulaError {
    int Code = 0;
    int Start = 0;
    int End = 0;
};

// CheckFormula with the place; as fast as CheckFormula for every valid text.
TFormulaError LocateFormulaError(std::string_view text);

// Typed angle brackets are reserved for expanded short names.
bool HasAngleBrackets(std::string_view text);

} // namespace chem
