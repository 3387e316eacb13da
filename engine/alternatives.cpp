/*
 * Builds the readings a candidate list can show beside the typed text. The hydrate reading turns
 * points between counts into separators, and the isotope reading wraps a leading mass number and
 * its symbol in braces. Each is returned only when both the typed text and the reading pass
 * ReadFormula. The normalised reading is offered only when the typed text fails and its normalised
 * form reads. DescribeCandidate gives a candidate's validity, summed mass and highest element
 * number.
 */
#include "alternatives.h"

#include "check.h"
#include "elements.h"
#include "formula_reading.h"
#include "normalize.h"
#include "readers.h"
#include "shortnames.h"

namespace chem {

namespace {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether both texts read (the given one as it stands).
bool BothRead(std::string_view typed, std::string_view alternative) {
    return ReadFormula(typed).Code == 0 && ReadFormula(alternative).Code == 0;
}

} // namespace

std::string HydrateReading(std::string_view typed) {
    const std::size_t n = typed.size();
    if (typed.find('.') == std::string_view::npos) return std::string();
    std::vector<bool> covered; // filled only when a point qualifies
    std::string alternative(typed);
    bool found = false;
    // The point must have at least one character on each side, so p runs from 1 to n - 2.
    for (std::size_t p = 1; p + 1 < n; ++p) {
        if (typed[p] != '.') continue;
        // Before the point: a count (digits right after a symbol, a bracket or a designation),
        // whole, from 1, without a leading zero.
        std::size_t a = p;
        while (a > 0 && IsDigit(typed[a - 1])) --a;
        // This rejects a point with no digits before it, digits that start the text, or a count
        // with a leading zero (Fe0.95O).
        if (a == p || a == 0 || typed[a] == '0') continue;
        const char before = typed[a - 1];
        if (!IsCapital(before) && !IsSmall(before) && before != ')' && before != ']' &&
            before != '}')
            continue;
        // After it: a whole number from 1 that begins a unit.
        std::size_t b = p + 1;
        while (b < n && IsDigit(typed[b])) ++b;
        // After the point there must be digits without a leading zero, followed by more text; C1.5
        // fails here because the digits end the text.
        if (b == p + 1 || b == n || typed[p + 1] == '0') continue;
        if (!IsCapital(typed[b]) && typed[b] != '(' && typed[b] != '[') continue;
        // Coverage is computed once, at the first qualifying point, and indexed by byte position.
        if (covered.empty()) covered = ShortNameCoverage(typed);
        if (covered[p]) continue; // within a short name: the user's own notation
        // For CuSO4.5H2O: p = 5, a = 4 after the capital O, b = 7 at the capital H, giving
        // CuSO4-5H2O.
        alternative[p] = '-';
        found = true;
    }
    if (!found || !BothRead(typed, alternative)) return std::string();
    return alternative;
}

std::string IsotopeReading(std::string_view typed) {
    const std::size_t n = typed.size();
    std::size_t b = 0;
    while (b < n && IsDigit(typed[b])) ++b;
    // For 13CO2: b = 2 and typed[2] is C.
    if (b == 0 || typed[0] == '0' || b == n || !IsCapital(typed[b])) return std::string();
    std::size_t symbolEnd = b + 1;
    // A small letter right after the capital joins the symbol; for 13CO2 the next letter is a
    // capital O, so the symbol is C alone.
    const char small = symbolEnd < n && IsSmall(typed[symbolEnd]) ? typed[symbolEnd++] : 0;
    const int element = LookupSymbol(typed[b], small);
    if (element == 0) return std::string();
    double massNumber = 0;
    // The number must be a listed mass number of that element.
    if (!ConvertNumber(typed.substr(0, b), massNumber) || FindIsotopeMass(element, massNumber) == 0)
        return std::string();
    const std::vector<bool> covered = ShortNameCoverage(typed);
    for (std::size_t k = b; k < symbolEnd; ++k)
        if (covered[k]) return std::string();
    // 13CO2 becomes {13C}O2.
    std::string alternative = "{";
    alternative.append(typed.substr(0, symbolEnd));
    alternative += '}';
    alternative.append(typed.substr(symbolEnd));
    if (!BothRead(typed, alternative)) return std::string();
    return alternative;
}

std::vector<TAlternativeReading> AlternativeReadings(std::string_view typed) {
    std::vector<TAlternativeReading> readings;
    if (std::string hydrate = HydrateReading(typed); !hydrate.empty())
        readings.push_back({TAlternativeKind::Hydrate, std::move(hydrate)});
    if (std::string isotope = IsotopeReading(typed); !isotope.empty())
        readings.push_back({TAlternativeKind::Isotope, std::move(isotope)});
    return readings;
}

std::string NormalizedReading(std::string_view typed) {
    const TNormalizedFormula normalized = NormalizeFormula(typed);
    if (!normalized.Changed || normalized.Text.empty()) return std::string();
    if (ReadFormula(typed).Code == 0 || ReadFormula(normalized.Text).Code != 0)
        return std::string();
    return normalized.Text;
}

int HeaviestElement(const TElementCounts& counts) {
    const TElementMask present = NonZeroSlots(counts);
    // Bits[1] holds slots 64 to 127 and is tested first because they are higher; for example, only
    // bit 3 set gives 64 + 63 - 60 = 67. The guard keeps clz off a zero word.
    if (present.Bits[1]) return 64 + 63 - __builtin_clzll(present.Bits[1]);
    if (present.Bits[0]) return 63 - __builtin_clzll(present.Bits[0]);
    return 0;
}

TCandidateFacts DescribeCandidate(std::string_view expanded) {
    TCandidateFacts facts;
    TElementCounts counts{}, masses{};
    // If CountValidFormula refuses the text but the full check passes, the counts come from
    // CountElements instead.
    if (!CountValidFormula(expanded, counts, masses)) {
        if (CheckFormula(expanded) != 0) return facts;
        CountElements(expanded, counts, masses);
    }
    facts.Valid = true;
    facts.Weight = SumElementValues(masses);
    facts.HeaviestElement = HeaviestElement(counts);
    return facts;
}

} // namespace chem
