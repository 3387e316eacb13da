// The user's short names (group abbreviations) and their substitution.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace chem {

extern std::vector<std::string> ShortNameList;
extern std::vector<std::string> ShortValueList; // each value held as "<" + value + ">"
extern bool ShortNamesEnabled;

// A held value without its enclosing angle brackets.
std::string BareValue(const std::string& value);

std::string ExpandShortNames(const std::string& text);
std::string CollapseShortNames(const std::string& text);

// A 1-based, inclusive byte range of a text.
struct TSpan {
    int Start = 0;
    int End = 0;
};

// ExpandShortNames, also giving for each byte of the result the bytes of text it stands for: a
// byte of an inserted value stands for the whole name it replaced. For mapping a place in the
// expanded text (an error) back to what the user typed.
std::string ExpandShortNamesTracked(const std::string& text, std::vector<TSpan>& origins);

// The span of text that bytes start..end (1-based, inclusive) of a tracked result stand for.
TSpan OriginOf(const std::vector<TSpan>& origins, int start, int end);

// For each byte of text, whether it lies in an occurrence of a short name that takes part in
// substitution (none when substitution is off). What lies there is the user's own notation.
std::vector<bool> ShortNameCoverage(std::string_view text);

// The input box's expansion: each name written out as "[" + value + "]", whatever the switch says.
std::string ExpandShortNamesInBrackets(const std::string& text);

// Replace-all, left to right, matches not overlapping; the empty pattern replaces nothing.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);

} // namespace chem
