/*
 * Text rules for INI names and values: trimming of spaces and tabs, ASCII case-insensitive
 * comparison, and integer and float parsing built on std::from_chars, which ignores the locale.
 * The parsers trim first, handle a leading '+' themselves and reject any character left over.
 */
#include "IniText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ini {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Parses all of text with from_chars; anything left over means it is no number.
template <typename T, typename... Extra>
std::optional<T> ParseWhole(std::string_view text, Extra... extra) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, extra...);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

} // namespace

// Returns a view into the caller's text, valid only as long as that text is.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::optional<int> ParseIniInteger(std::string_view text) {
    text = TrimBlanks(text);
    // "0x" alone is not taken as hex; it then fails the decimal parse because "x" is left over.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::string_view digits = text.substr(2);
        for (char c : digits)
            if (!IsHexDigit(c)) return std::nullopt; // from_chars would accept a sign here
        auto value = ParseWhole<unsigned long long>(digits, 16);
        // Hex above the int range is refused, not wrapped: "0x7FFFFFFF" gives 2147483647,
        // "0x80000000" gives nothing.
        if (!value || *value > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(*value);
    }
    // from_chars takes a leading '-' but no '+', so '+' is removed here and "+-5" is refused.
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (text.empty() || text[0] == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    return ParseWhole<int>(text, 10);
}

std::optional<double> ParseIniFloat(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (text.empty() || text[0] == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    // general accepts both fixed and exponent forms; "1,5" fails because ',' is left over.
    auto value = ParseWhole<double>(text, std::chars_format::general);
    // from_chars also takes "inf" and "nan"; neither is a usable weight.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

} // namespace ini
