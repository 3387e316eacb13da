#include "shortnames.h"

#include <algorithm>

namespace chem {

std::vector<std::string> ShortNameList;
std::vector<std::string> ShortValueList;
bool ShortNamesEnabled = true;

namespace {

inline bool IsSwitchedOff(const std::string& name) {
    return !name.empty() && name[0] == '_';
}

} // namespace

std::string BareValue(const std::string& value) {
    return value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    std::string::size_type at = text.find(from);
    if (at == std::string::npos) return text;
    std::string result;
    result.reserve(text.size() + to.size());
    std::string::size_type start = 0;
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
    for (size_t i = count; i-- > 0;)
        if (!IsSwitchedOff(ShortNameList[i]))
            result = ReplaceAll(result, ShortNameList[i], ShortValueList[i]);
    return result;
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

std::string ExpandShortNamesInBrackets(const std::string& text) {
    std::string result = text;
    const size_t count = std::min(ShortNameList.size(), ShortValueList.size());
    for (size_t i = count; i-- > 0;)
        if (!IsSwitchedOff(ShortNameList[i]))
            result = ReplaceAll(result, ShortNameList[i], "[" + BareValue(ShortValueList[i]) + "]");
    return result;
}

} // namespace chem
