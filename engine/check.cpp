#include "check.h"

#include "char_classes.h"
#include "elements.h"
#include "fast_paths.h"
#include "readers.h"
#include "utf8.h"

#include <cstring>
#include <vector>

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

// Every sub-check gives its code with the place, 1-based and inclusive.
TFormulaError Fault(int code, size_t start, size_t end) {
    return {code, static_cast<int>(start), static_cast<int>(end)};
}

constexpr TFormulaError NoFault{};

TFormulaError CheckCharacters(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsLegalCharacter(static_cast<unsigned char>(text[i]))) continue;
        // The whole character, so that a window can mark it: a stray byte stands alone.
        const int length = Utf8SequenceLength(text, i);
        return Fault(1, i + 1, i + (length == 0 ? 1 : static_cast<size_t>(length)));
    }
    return NoFault;
}

// Deeper than this in one kind the evaluators take the text as unbalanced (their depth counts are
// signed 8-bit), so the check refuses it rather than let a weight of 0 pass as valid.
constexpr int MaxBracketDepth = 127;

TFormulaError CheckBrackets(std::string_view text) {
    struct TOpen {
        char Bracket;
        size_t Position;
    };
    static const int KindCode[3] = {2, 4, 12}; // round, square, angle
    std::vector<TOpen> open;                   // the stack of open brackets
    int depth[3] = {0, 0, 0};
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '(':
        case '[':
        case '<': {
            const int kind = BracketKind(c);
            if (++depth[kind] > MaxBracketDepth) return Fault(KindCode[kind], i + 1, i + 1);
            open.push_back({c, i + 1});
            break;
        }
        case ')':
        case ']':
            if (open.empty()) return Fault(c == ')' ? 2 : 4, i + 1, i + 1);
            if (open.back().Bracket != (c == ')' ? '(' : '[')) return Fault(3, i + 1, i + 1);
            --depth[BracketKind(c)];
            open.pop_back();
            break;
        case '>':
            if (open.empty() || open.back().Bracket != '<') return Fault(12, i + 1, i + 1);
            --depth[2];
            open.pop_back();
            break;
        default:
            break;
        }
    }
    if (open.empty()) return NoFault;
    const TOpen& top = open.back();
    return Fault(KindCode[BracketKind(top.Bracket)], top.Position, top.Position);
}

TFormulaError CheckNumbers(std::string_view text) {
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        if (!IsNumberChar(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && IsNumberChar(text[end])) ++end;
        double value = 0;
        if (!ConvertNumber(text.substr(i, end - i), value)) return Fault(6, i + 1, end);
        i = end;
    }
    return NoFault;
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

TFormulaError CheckIsotopes(std::string_view text) {
    int depth = 0;
    size_t leftOpen = 0; // the brace that last left the count away from 0
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{')
            ++depth;
        else if (c == '}')
            --depth;
        else
            continue;
        if (depth > 1 || depth < -1) return Fault(7, i + 1, i + 1);
        if (depth != 0) leftOpen = i + 1;
    }
    if (depth != 0) return Fault(8, leftOpen, leftOpen);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        const size_t j = text.find('}', i + 1);
        if (j == std::string_view::npos) return Fault(8, i + 1, i + 1);
        if (int code = CheckIsotopeDesignation(text.substr(i + 1, j - i - 1)))
            return Fault(code, i + 1, j + 1);
        i = j;
    }
    return NoFault;
}

// The letters of the symbol that does not read, around the position FindBadSymbol gives.
TFormulaError CheckSymbols(std::string_view text) {
    const int p = FindBadSymbol(text);
    if (p == 0) return NoFault;
    const size_t i = static_cast<size_t>(p - 1);
    if (IsCapital(text[i]))
        return Fault(5, i + 1, i + 1 < text.size() && IsSmall(text[i + 1]) ? i + 2 : i + 1);
    // A small letter reads with the capital before it, when there is one.
    return Fault(5, i > 0 && IsCapital(text[i - 1]) ? i : i + 1, i + 1);
}

} // namespace

namespace literal {

TFormulaError LocateFormulaError(std::string_view text) {
    for (auto check : {CheckCharacters, CheckBrackets, CheckNumbers, CheckIsotopes, CheckSymbols})
        if (TFormulaError fault = check(text); fault.Code != 0) return fault;
    return NoFault;
}

int CheckFormula(std::string_view text) {
    return LocateFormulaError(text).Code;
}

} // namespace literal

int CheckFormula(std::string_view text) {
    return fast::PassesCheck(text) ? 0 : literal::CheckFormula(text);
}

TFormulaError LocateFormulaError(std::string_view text) {
    return fast::PassesCheck(text) ? NoFault : literal::LocateFormulaError(text);
}

bool HasAngleBrackets(std::string_view text) {
    // Two vectorised searches beat one loop testing both characters.
    return std::memchr(text.data(), '<', text.size()) != nullptr ||
           std::memchr(text.data(), '>', text.size()) != nullptr;
}

} // namespace chem
