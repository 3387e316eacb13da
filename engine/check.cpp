#include "check.h"

#include "elements.h"
#include "fast_paths.h"
#include "readers.h"

#include <cstring>
#include <string>

namespace chem {

const std::array<std::string_view, FormulaErrorCount> FormulaErrorMessages = {
    "正确！",
    "分子式中有非法字符！",
    "小括号不匹配！",
    "小括号与中括号不能交叉！",
    "中括号不匹配！",
    "分子式中有非法元素符号！",
    "元素角标或分子式系数错误！",
    "指示同位素的大括号不能嵌套！",
    "指示同位素的大括号不匹配！",
    "指示同位素的质量非法！",
    "指示同位素的元素符号非法！",
    "指示同位素非法！",
    "尖括号错误！",
};

namespace {

int CheckCharacters(std::string_view text) {
    for (char c : text)
        if (!IsLegalCharacter(static_cast<unsigned char>(c))) return 1;
    return 0;
}

int CheckBrackets(std::string_view text) {
    std::string open; // the stack of open brackets, by their opening character
    for (char c : text) {
        switch (c) {
        case '(':
        case '[':
        case '<':
            open.push_back(c);
            break;
        case ')':
            if (open.empty()) return 2;
            if (open.back() != '(') return 3;
            open.pop_back();
            break;
        case ']':
            if (open.empty()) return 4;
            if (open.back() != '[') return 3;
            open.pop_back();
            break;
        case '>':
            if (open.empty() || open.back() != '<') return 12;
            open.pop_back();
            break;
        default:
            break;
        }
    }
    if (open.empty()) return 0;
    return open.back() == '(' ? 2 : open.back() == '[' ? 4 : 12;
}

int CheckNumbers(std::string_view text) {
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        if (!IsNumberChar(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && IsNumberChar(text[end])) ++end;
        double value = 0;
        if (!ConvertNumber(text.substr(i, end - i), value)) return 6;
        i = end;
    }
    return 0;
}

int CheckIsotopeDesignation(std::string_view d) {
    if (d.empty()) return 11;
    int p = 1;
    const double mass = ReadNumber(d, p);
    if (mass == 0) return 9;
    std::string_view rest = d.substr(p - 1);
    if (rest.empty() || rest.size() > 2) return 11;
    int q = 1;
    if (ReadElementSymbol(rest, q) == 0) return 5;
    return q <= static_cast<int>(rest.size()) ? 11 : 0;
}

int CheckIsotopes(std::string_view text) {
    int depth = 0;
    for (char c : text) {
        if (c == '{')
            ++depth;
        else if (c == '}')
            --depth;
        if (depth > 1 || depth < -1) return 7;
    }
    if (depth != 0) return 8;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        const size_t j = text.find('}', i + 1);
        if (j == std::string_view::npos) return 8;
        if (int code = CheckIsotopeDesignation(text.substr(i + 1, j - i - 1))) return code;
        i = j;
    }
    return 0;
}

} // namespace

namespace literal {

int CheckFormula(std::string_view text) {
    if (int code = CheckCharacters(text)) return code;
    if (int code = CheckBrackets(text)) return code;
    if (int code = CheckNumbers(text)) return code;
    if (int code = CheckIsotopes(text)) return code;
    return FindBadSymbol(text) != 0 ? 5 : 0;
}

} // namespace literal

int CheckFormula(std::string_view text) {
    return fast::PassesCheck(text) ? 0 : literal::CheckFormula(text);
}

bool HasAngleBrackets(std::string_view text) {
    // Two vectorised searches beat one loop testing both characters.
    return std::memchr(text.data(), '<', text.size()) != nullptr ||
           std::memchr(text.data(), '>', text.size()) != nullptr;
}

} // namespace chem
