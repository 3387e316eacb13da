// The user's short names (group abbreviations) and their substitution.
#pragma once

#include <string>
#include <vector>

namespace chem {

extern std::vector<std::string> ShortNameList;
extern std::vector<std::string> ShortValueList; // each value held as "<" + value + ">"
extern bool ShortNamesEnabled;

// A held value without its enclosing angle brackets.
std::string BareValue(const std::string& value);

std::string ExpandShortNames(const std::string& text);
std::string CollapseShortNames(const std::string& text);

// The input box's expansion: each name written out as "[" + value + "]", whatever the switch says.
std::string ExpandShortNamesInBrackets(const std::string& text);

// Replace-all, left to right, matches not overlapping; the empty pattern replaces nothing.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);

} // namespace chem
