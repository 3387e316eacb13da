// The syntax check and its messages.
#pragma once

#include <array>
#include <string_view>

namespace chem {

constexpr int FormulaErrorCount = 13;
extern const std::array<std::string_view, FormulaErrorCount> FormulaErrorMessages; // UTF-8

// 0 when the text can be evaluated, else the code of the first failing sub-check (1..12).
int CheckFormula(std::string_view text);

// Typed angle brackets are reserved for expanded short names.
bool HasAngleBrackets(std::string_view text);

} // namespace chem
