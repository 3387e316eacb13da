// Readers of the formula notation shared by the check, the evaluators and the case search.
// Positions are 1-based byte positions, as every text that passes the character check is ASCII.
#pragma once

#include <string_view>

namespace chem {

// ( ) + - . 0-9 < = > A-Z [ \ ] a-z { }
extern const std::string_view LegalCharacters;

bool IsLegalCharacter(unsigned char c);
inline bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}
inline bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}
inline bool IsSmall(char c) {
    return c >= 'a' && c <= 'z';
}
inline bool IsSeparator(char c) {
    return c == '+' || c == '-' || c == '=' || c == '\\';
}

// Converts a run of digits and points; false when it has two or more points or does not fit a
// double. A lone point and an empty run are 0.
bool ConvertNumber(std::string_view run, double& value);

// 1 when pos is not at a digit or point (pos unchanged); else the run's value with pos past it;
// a run that does not convert raises FormulaErrorFlag and gives 0. pos below 1 gives 0.
double ReadNumber(std::string_view text, int& pos);

// Element number of the capital (and following small letter) at pos, advancing pos.
int ReadElementSymbol(std::string_view text, int& pos);

// Position of the bracket that closes the group opening at pos, or 0.
int MatchBracket(std::string_view text, int pos);

// Legal characters only, and no bracket depth ever below 0 or above 127, all ending at 0.
bool IsBalancedFormula(std::string_view text);

// 0 when every letter reads as part of a known symbol, else the position of the first that does
// not.
int FindBadSymbol(std::string_view text);

// The scan of FindBadSymbol started at position from; equal to it when no letter before from fails.
int FindBadSymbolFrom(std::string_view text, int from);

enum class TIsotopeVariant { Weight, Count };

// pos at '{': the mass of the designation, its element in element; pos moves past the '}'.
double ReadIsotopeMass(std::string_view text, int& pos, int& element, TIsotopeVariant variant);

} // namespace chem
