#include "formula_reading.h"

#include "check.h"
#include "readers.h"
#include "shortnames.h"

#include <algorithm>
#include <charconv>

namespace chem {

namespace {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The charge written at the end of text after '^', with the length of what stands before it;
// 0 when there is none.
int TrailingCharge(std::string_view text, std::size_t& neutralLength) {
    const std::size_t caret = text.rfind('^');
    if (caret == std::string_view::npos || caret == 0) return 0;
    std::string_view rest = text.substr(caret + 1);
    if (rest.empty()) return 0;
    char sign = 0;
    if (rest.front() == '+' || rest.front() == '-') {
        sign = rest.front();
        rest.remove_prefix(1);
    } else if (rest.back() == '+' || rest.back() == '-') {
        sign = rest.back();
        rest.remove_suffix(1);
    }
    if (sign == 0) return 0;
    int magnitude = 1;
    if (!rest.empty()) {
        // A whole number from 1, without a leading zero, that an int holds.
        if (rest.size() > 9 || rest.front() == '0' ||
            !std::all_of(rest.begin(), rest.end(), IsDigit))
            return 0;
        std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
    }
    // What a short name holds is the user's notation, not a charge.
    const std::vector<bool> covered = ShortNameCoverage(text);
    if (std::find(covered.begin() + static_cast<std::ptrdiff_t>(caret), covered.end(), true) !=
        covered.end())
        return 0;
    // A charge belongs to atoms: "2^+" is no ion.
    const std::string_view neutral = text.substr(0, caret);
    if (!std::any_of(neutral.begin(), neutral.end(),
                     [](char c) { return IsCapital(c) || IsSmall(c) || c == '{'; }))
        return 0;
    neutralLength = caret;
    return sign == '+' ? magnitude : -magnitude;
}

// The check of typed (expanded) with its fault mapped back to the typed text.
void CheckTyped(std::string_view typed, TFormulaReading& reading) {
    std::vector<TSpan> origins;
    reading.Expanded = ExpandShortNamesTracked(std::string(typed), origins);
    const TFormulaError fault = LocateFormulaError(reading.Expanded);
    reading.Code = fault.Code;
    if (fault.Code == 0) return;
    const TSpan place = OriginOf(origins, fault.Start, fault.End);
    reading.ErrorStart = place.Start;
    reading.ErrorEnd = place.End;
}

// Whether the component ending at end is one symbol or designation after an optional coefficient
// (Fe, 2Fe, {56Fe}): a single digit after it is its charge (Fe3+), while after a group of atoms it
// is a count (NH4+).
bool IsLoneSymbolBefore(std::string_view typed, std::size_t end) {
    std::size_t start = end;
    while (start > 0 && !IsSeparator(typed[start - 1])) --start;
    std::string_view unit = typed.substr(start, end - start);
    while (!unit.empty() && IsNumberChar(unit.front())) unit.remove_prefix(1);
    if (unit.size() == 1) return IsCapital(unit[0]);
    if (unit.size() == 2) return IsCapital(unit[0]) && IsSmall(unit[1]);
    return unit.size() >= 3 && unit.front() == '{' && unit.find('}') == unit.size() - 1;
}

} // namespace

TFormulaReading ReadFormula(std::string_view typed) {
    TFormulaReading reading;
    reading.NeutralLength = typed.size();
    const std::size_t angle = typed.find_first_of("<>");
    if (angle != std::string_view::npos) {
        // Reserved for expanded short names: refused before anything is expanded.
        reading.Expanded = ExpandShortNames(std::string(typed));
        reading.Code = 1;
        reading.ErrorStart = reading.ErrorEnd = static_cast<int>(angle + 1);
        return reading;
    }
    reading.Expanded = ExpandShortNames(std::string(typed));
    if (CheckFormula(reading.Expanded) == 0) return reading;

    std::size_t neutralLength = 0;
    if (const int charge = TrailingCharge(typed, neutralLength)) {
        reading.Charge = charge;
        reading.NeutralLength = neutralLength;
        CheckTyped(typed.substr(0, neutralLength), reading);
        return reading;
    }
    CheckTyped(typed, reading);
    return reading;
}

double ChargedWeight(double neutralWeight, int charge) {
    return neutralWeight - charge * ElectronMass;
}

std::string ChargeSuffix(int charge) {
    if (charge == 0) return std::string();
    std::string suffix = "^";
    const long magnitude = charge < 0 ? -static_cast<long>(charge) : charge;
    if (magnitude != 1) suffix += std::to_string(magnitude);
    suffix += charge < 0 ? '-' : '+';
    return suffix;
}

std::string CaretChargeForm(std::string_view typed) {
    const std::size_t n = typed.size();
    if (n < 2 || (typed.back() != '+' && typed.back() != '-')) return std::string();
    const char sign = typed.back();
    const std::size_t signAt = n - 1;
    std::size_t runStart = signAt;
    while (runStart > 0 && IsDigit(typed[runStart - 1])) --runStart;
    if (runStart == 0) return std::string(); // a coefficient alone
    const char before = typed[runStart - 1];
    const bool afterBracket = before == ')' || before == ']';
    std::string caret;
    if (runStart == signAt) { // no digits: only a bracket may carry the sign
        if (!afterBracket) return std::string();
        caret = std::string(typed.substr(0, signAt)) + '^' + sign;
    } else {
        if (!afterBracket && !IsCapital(before) && !IsSmall(before) && before != '}')
            return std::string(); // a point or a separator before the digits: no count
        const std::string_view run = typed.substr(runStart, signAt - runStart);
        std::string_view count, charge;
        if (run.size() >= 2) {
            count = run.substr(0, run.size() - 1);
            charge = run.substr(run.size() - 1);
        } else if (afterBracket || IsLoneSymbolBefore(typed, runStart)) {
            charge = run;
        } else {
            count = run;
        }
        caret = std::string(typed.substr(0, runStart)) + std::string(count) + '^';
        if (charge != "1") caret += charge;
        caret += sign;
    }
    // Told only for a text that reads as it stands, and of a form that reads as a charge.
    if (ReadFormula(typed).Code != 0) return std::string();
    const TFormulaReading charged = ReadFormula(caret);
    if (charged.Code != 0 || charged.Charge == 0) return std::string();
    return caret;
}

} // namespace chem
