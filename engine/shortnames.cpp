/*
 * Keeps the user's short names and values as two lists paired by index, and rewrites text with
 * them: names into values, values back into names, names into square-bracketed bare values, or
 * names into values while recording for each output byte the span of input it came from, which
 * OriginOf reads back. Every function that reads the lists uses only as many pairs as both lists
 * hold, and skips names starting with an underscore. The rewrites go from the last pair to the
 * first, each pair working on the output of the ones before.
 */
#include "shortnames.h"

#include <algorithm>

namespace chem {

std::vector<std::string> ShortNameList;
std::vector<std::string> ShortValueList;
// When false, the expansion, tracked expansion, coverage and collapse return their input
// unchanged, and coverage marks nothing; the bracket expansion ignores it.
bool ShortNamesEnabled = true;

namespace {

inline bool IsSwitchedOff(const std::string& name) {
    return !name.empty() && name[0] == '_';
}

} // namespace

// Drops the first and last byte without checking what they are, so "<CH3>" gives "CH3"; anything
// under two bytes gives an empty string.
std::string BareValue(const std::string& value) {
    return value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern would be found again at the same place forever, since start would never
    // advance.
    if (from.empty()) return text;
    std::string::size_type at = text.find(from);
    if (at == std::string::npos) return text;
    std::string result;
    result.reserve(text.size() + to.size());
    std::string::size_type start = 0;
    // Searching resumes after each match, so matches never overlap: "aaa" with "aa" replaced by
    // "b" gives "ba".
    for (; at != std::string::npos; at = text.find(from, start)) {
        result.append(text, start, at - start);
        result += to;
        start = at + from.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

std::string ExpandShortNames(const std::string& text) {
    if (!ShortNamesEnabled) return text;
    std::string result = text;
    const size_t count = std::min(ShortNameList.size(), ShortValueList.size());
    // The last pair goes first, so a longer name placed after a shorter one it contains (Mes after
    // Me) is replaced before the shorter one can split it.
    for (size_t i = count; i-- > 0;)
        if (!IsSwitchedOff(ShortNameList[i]))
            result = ReplaceAll(result, ShortNameList[i], ShortValueList[i]);
    return result;
}

std::string ExpandShortNamesTracked(const std::string& text, std::vector<TSpan>& origins) {
    // The identity mapping, byte i to span i+1..i+1, is filled even when substitution is off, so
    // origins always matches the returned text in length.
    origins.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        origins[i] = {static_cast<int>(i + 1), static_cast<int>(i + 1)};
    if (!ShortNamesEnabled) return text;
    std::string result = text;
    const size_t count = std::min(ShortNameList.size(), ShortValueList.size());
    for (size_t i = count; i-- > 0;) {
        const std::string& name = ShortNameList[i];
        const std::string& value = ShortValueList[i];
        if (IsSwitchedOff(name) || name.empty()) continue;
        // The same replace-all as ExpandShortNames, carrying the origins along.
        std::string replaced;
        std::vector<TSpan> replacedOrigins;
        size_t start = 0;
        for (size_t at = result.find(name); at != std::string::npos;
             at = result.find(name, start)) {
            replaced.append(result, start, at - start);
            replacedOrigins.insert(replacedOrigins.end(), origins.begin() + start,
                                   origins.begin() + at);
            // For "Ph" at bytes 3..4, each byte of its value gets {3,4}. Because the span is read
            // from the current origins, a name found inside an earlier inserted value still maps
            // to the whole name as typed.
            const TSpan whole = {origins[at].Start, origins[at + name.size() - 1].End};
            replaced += value;
            replacedOrigins.insert(replacedOrigins.end(), value.size(), whole);
            start = at + name.size();
        }
        // A match at 0 still moves start to name.size(), so 0 here means nothing matched, and
        // result and origins stay as they are.
        if (start == 0) continue; // no occurrence
        replaced.append(result, start, std::string::npos);
        replacedOrigins.insert(replacedOrigins.end(), origins.begin() + start, origins.end());
        result.swap(replaced);
        origins.swap(replacedOrigins);
    }
    return result;
}

TSpan OriginOf(const std::vector<TSpan>& origins, int start, int end) {
    // Empty origins, a start below 1 or an end before the start give {0,0}.
    if (origins.empty() || start < 1 || end < start) return {};
    const int n = static_cast<int>(origins.size());
    // Positions past the end are clamped to the last byte, and only the two end bytes are read:
    // byte 2 at {2,2} and byte 7 at {3,4} give {2,4}.
    const TSpan first = origins[std::min(start, n) - 1];
    const TSpan last = origins[std::min(end, n) - 1];
    return {std::min(first.Start, last.Start), std::max(first.End, last.End)};
}

std::vector<bool> ShortNameCoverage(std::string_view text) {
    std::vector<bool> covered(text.size(), false);
    if (!ShortNamesEnabled) return covered;
    const size_t count = std::min(ShortNameList.size(), ShortValueList.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string& name = ShortNameList[i];
        if (IsSwitchedOff(name) || name.empty()) continue;
        size_t coveredTo = 0; // overlapping occurrences mark each byte once
        for (size_t at = text.find(name); at != std::string_view::npos;
             at = text.find(name, at + 1)) {
            const size_t end = at + name.size();
            // Filling from coveredTo skips bytes already marked by an overlapping occurrence: "aa"
            // in "aaa" marks bytes 0..1, then only byte 2.
            std::fill(covered.begin() + static_cast<std::ptrdiff_t>(std::max(at, coveredTo)),
                      covered.begin() + static_cast<std::ptrdiff_t>(end), true);
            coveredTo = end;
        }
    }
    return covered;
}

std::string CollapseShortNames(const std::string& text) {
    if (!ShortNamesEnabled) return text;
    std::string result = text;
    const size_t count = std::min(ShortNameList.size(), ShortValueList.size());
    for (size_t i = count; i-- > 0;)
        if (!IsSwitchedOff(ShortNameList[i]))
            result = ReplaceAll(result, ShortValueList[i], ShortNameList[i]);
    return result;
}

// "Ph" held as "<C6H5>" becomes "[C6H5]", whatever ShortNamesEnabled says.
std::string ExpandShortNamesInBrackets(const std::string& text) {
    std::string result = text;
    const size_t count = std::min(ShortNameList.size(), ShortValueList.size());
    for (size_t i = count; i-- > 0;)
        if (!IsSwitchedOff(ShortNameList[i]))
            result = ReplaceAll(result, ShortNameList[i], "[" + BareValue(ShortValueList[i]) + "]");
    return result;
}

} // namespace chem
