/*
 * Implements the notation readers declared in readers.h: a legal-character test, number
 * conversion, 1-based readers for numbers and element symbols, bracket matching and a balance
 * check, a scan for unreadable letters, and the mass of a braced isotope designation.
 * ConvertNumber tries an exact integer-over-power-of-ten path and hands anything else to
 * ConvertSlow. ReadNumber, ReadElementSymbol, FindBadSymbolFrom and ReadIsotopeMass report failure
 * by raising the shared FormulaErrorFlag rather than returning an error. ReadIsotopeMass runs the
 * number and symbol readers on the text between the braces and also reads ActiveWeightSet and
 * AtomWeightSets.
 */
#include "readers.h"

#include "char_classes.h"
#include "elements.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace chem {

const std::string_view LegalCharacters =
    "()+-.0123456789<=>ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]abcdefghijklmnopqrstuvwxyz{}";

namespace {

// Every power of ten up to 1e22 is exact in a double, so ConvertNumber may index this with any
// count of fraction digits from 0 to 22.
constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Correct rounding by the library for what the exact fast path cannot take.
bool ConvertSlow(std::string_view run, double& value) {
    std::string digits;
    digits.reserve(run.size() + 1);
    // Shapes the run for from_chars: ".5" becomes "0.5" and "12." becomes "12".
    if (run.front() == '.') digits += '0';
    digits.append(run);
    if (digits.back() == '.') digits.pop_back();
    double v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // An overflow whose integer part is all zeros can only be an underflow, such as a point
    // followed by hundreds of zeros and then a 1, so it becomes 0. Any nonzero digit before the
    // point means the value is too large.
    if (ec == std::errc::result_out_of_range) {
        // Too large for a double is an error; too small rounds to zero.
        for (char c : digits) {
            if (c == '.') break;
            if (c != '0') return false;
        }
        v = 0;
    } else if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

} // namespace

bool IsLegalCharacter(unsigned char c) {
    const TCharClass cls = CharClass[static_cast<char>(c)];
    return cls != ClassIllegal && cls != ClassEnd;
}

bool ConvertNumber(std::string_view run, double& value) {
    // Exact fast path: an integer mantissa of at most 2^53 divided by an exact power of ten is
    // correctly rounded by the one IEEE division.
    std::uint64_t mantissa = 0;
    // digits counts significant digits only, with leading zeros skipped. Tracing "0.0250":
    // mantissa 250, digits 3, fractionDigits 4, so the value is 250 / 1e4 = 0.025.
    int digits = 0, fractionDigits = 0, points = 0;
    for (char c : run) {
        if (c == '.') {
            if (++points > 1) return false;
            continue;
        }
        if (digits > 0 || c != '0') ++digits;
        // At most 19 significant digits go into the mantissa, which always fits in 64 bits. A
        // longer run fails the digits test and goes to ConvertSlow.
        if (digits <= 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        if (points) ++fractionDigits;
    }
    // An empty run, a lone ".", and all zeros such as "00.0" give 0.
    if (digits == 0) {
        value = 0;
        return true;
    }
    if (digits <= 19 && mantissa <= (std::uint64_t(1) << 53) && fractionDigits <= 22) {
        value = static_cast<double>(mantissa) / PowersOfTen[fractionDigits];
        return true;
    }
    return ConvertSlow(run, value);
}

double ReadNumber(std::string_view text, int& pos) {
    if (pos < 1) return 0;
    const int n = static_cast<int>(text.size());
    // pos is 1-based, so text[pos - 1] is the character at pos. The run extends while the
    // characters are digits or points, and pos is left just past it.
    if (pos > n || !IsNumberChar(text[pos - 1])) return 1;
    int end = pos;
    while (end <= n && IsNumberChar(text[end - 1])) ++end;
    std::string_view run = text.substr(pos - 1, end - pos);
    pos = end;
    double value = 0;
    if (!ConvertNumber(run, value)) {
        FormulaErrorFlag = true;
        return 0;
    }
    return value;
}

int ReadElementSymbol(std::string_view text, int& pos) {
    const int n = static_cast<int>(text.size());
    if (pos < 1 || pos > n) return 0;
    const char capital = text[pos - 1];
    // On a non-capital the flag is raised and pos does not move. An unknown symbol still advances
    // pos past its letters.
    if (!IsCapital(capital)) {
        FormulaErrorFlag = true;
        return 0;
    }
    ++pos;
    char small = 0;
    if (pos <= n && IsSmall(text[pos - 1])) {
        small = text[pos - 1];
        ++pos;
    }
    const int e = LookupSymbol(capital, small);
    if (e == 0) FormulaErrorFlag = true;
    return e;
}

namespace {

// The depths of the three bracket kinds, each counted on its own.
struct TBracketDepths {
    int Depth[3] = {0, 0, 0};
    // Counts c; false when it is no bracket.
    bool Count(char c) {
        if (CharClass[c] == ClassOpen)
            ++Depth[BracketKind(c)];
        else if (CharClass[c] == ClassClose)
            --Depth[BracketKind(c)];
        else
            return false;
        return true;
    }
    bool AllZero() const { return Depth[0] == 0 && Depth[1] == 0 && Depth[2] == 0; }
};

} // namespace

// pos must be at an opening bracket. If it is not, the depths are already zero there and pos
// itself is returned. The three bracket kinds are counted together, so "(CH3)2" from position 1
// gives 5.
int MatchBracket(std::string_view text, int pos) {
    const int n = static_cast<int>(text.size());
    if (pos < 1) return 0;
    TBracketDepths depths;
    for (int i = pos; i <= n; ++i) {
        depths.Count(text[i - 1]);
        if (depths.AllZero()) return i;
    }
    return 0;
}

bool IsBalancedFormula(std::string_view text) {
    // Depths are held in signed 8-bit counts: 128 levels of one kind overflow them.
    TBracketDepths depths;
    for (char c : text) {
        if (!IsLegalCharacter(static_cast<unsigned char>(c))) return false;
        if (!depths.Count(c)) continue;
        // The check runs after every bracket, so a closing bracket that comes before its opener
        // fails at once, even if the text ends balanced.
        for (int d : depths.Depth)
            if (d < 0 || d > 127) return false;
    }
    return depths.AllZero();
}

int FindBadSymbolFrom(std::string_view text, int from) {
    const int n = static_cast<int>(text.size());
    if (from < 1) from = 1;
    // The scan's only state is whether the previous character was a capital.
    bool afterCapital = from > 1 && from - 1 <= n && IsCapital(text[from - 2]);
    for (int i = from; i <= n; ++i) {
        const char c = text[i - 1];
        if (!IsCapital(c)) {
            if (IsSmall(c) && !afterCapital) return i;
            afterCapital = false;
            continue;
        }
        afterCapital = true;
        const bool knownCapital = LookupSymbol(c, 0) != 0;
        if (!knownCapital)
            FormulaErrorFlag = true; // the lookups raise the flag as FindElement does
        if (i == n) return knownCapital ? 0 : i;
        const char d = text[i];
        if (!IsSmall(d)) {
            if (!knownCapital) return i;
            continue;
        }
        const bool knownPair = LookupSymbol(c, d) != 0;
        if (!knownPair) FormulaErrorFlag = true;
        if (!knownCapital) {
            if (!knownPair) return i;
            continue;
        }
        // The capital reads but the pair does not, so the small letter is the bad position.
        // Otherwise the next pass sees that small letter with afterCapital set and moves on.
        if (!knownPair) return i + 1;
    }
    return 0;
}

int FindBadSymbol(std::string_view text) {
    return FindBadSymbolFrom(text, 1);
}

double ReadIsotopeMass(std::string_view text, int& pos, int& element, TIsotopeVariant variant) {
    element = 0;
    const int n = static_cast<int>(text.size());
    int close = pos + 1;
    while (close <= n && text[close - 1] != '}') ++close;
    if (pos < 1 || close > n) { // no closing brace: nothing to read
        FormulaErrorFlag = true;
        pos = n + 1;
        return 0;
    }
    // With pos 1 in "{13C}", close is 5, the designation is "13C", and pos becomes 6.
    std::string_view designation = text.substr(pos, close - pos - 1);
    pos = close + 1;
    if (designation.empty()) {
        FormulaErrorFlag = true;
        return 0;
    }
    const int set = ActiveWeightSet;
    int p = 1;
    if (!IsNumberChar(designation[0])) {
        element = ReadElementSymbol(designation, p);
        // With no mass number, the mass comes from set 3 when set 2 or 3 is active, and from set 4
        // otherwise.
        const int fallbackSet = (set == 2 || set == 3) ? 3 : 4;
        return AtomWeightSets[fallbackSet][element];
    }
    const double m = ReadNumber(designation, p);
    element = ReadElementSymbol(designation, p);
    // A fractional mass number is returned as written. An integer one is looked up only in sets 1
    // and 4, or in set 0 for Count, and falls back to the number itself when the lookup gives 0.
    if (m != std::floor(m)) return m;
    const bool lookup = set == 1 || set == 4 || (set == 0 && variant == TIsotopeVariant::Count);
    if (!lookup) return m;
    const double mass = FindIsotopeMass(element, m);
    return mass != 0 ? mass : m;
}

} // namespace chem
