/*
 * Counts the atoms of an expanded formula text by element and by isotope, writes them in Hill
 * order, and sums a monoisotopic mass. CountLevel walks the text component by component, recursing
 * into brackets and scaling each component into the total. BuildHillFormula ranks, sorts and
 * prints those counts. MonoisotopicMass switches the shared active weight set and restores it
 * before returning.
 */
#include "hill.h"

#include "composition.h"
#include "readers.h"

#include <algorithm>

namespace chem {

namespace {

constexpr int Carbon = 6;
constexpr int Hydrogen = 1;

// One level's counts: an isotope entry per element and mass number, plain atoms by element.
struct TLevelCounts {
    TNuclideCounts Counts;
    void Add(int e, double massNumber, double value) {
        // Mass number 0 marks plain atoms. Designations merge into one entry per element and mass
        // number, found by a linear scan, and a new pair is appended, which keeps the order in
        // which they were first met.
        if (massNumber == 0) {
            Counts.Plain[e] = Counts.Plain[e] + value;
            return;
        }
        for (TIsotopeCount& i : Counts.Isotopes)
            if (i.Element == e && i.MassNumber == massNumber) {
                i.Count = i.Count + value;
                return;
            }
        Counts.Isotopes.push_back({e, massNumber, value});
    }
    void AddScaled(const TLevelCounts& other, double factor) {
        // Starts at 1 because slot 0 holds no element. For example, H 2 scaled by a factor of 3
        // adds H 6.
        for (int e = 1; e <= ElementCount; ++e)
            if (other.Counts.Plain[e] != 0) Add(e, 0, other.Counts.Plain[e] * factor);
        for (const TIsotopeCount& i : other.Counts.Isotopes)
            Add(i.Element, i.MassNumber, i.Count * factor);
    }
};

double ReadNumberAt(std::string_view t, std::size_t& i) {
    // ReadNumber works on 1-based positions, so i is shifted up for the call and back afterwards,
    // leaving it on the first character past the number.
    int pos = static_cast<int>(i) + 1;
    const double value = ReadNumber(t, pos);
    i = static_cast<std::size_t>(pos - 1);
    return value;
}

// The end of the group opening at i (checked text: brackets nest properly).
std::size_t GroupEnd(std::string_view t, std::size_t i) {
    return static_cast<std::size_t>(MatchBracket(t, static_cast<int>(i) + 1)) - 1;
}

// The same loop as CountElements, level by level.
TLevelCounts CountLevel(std::string_view t) {
    TLevelCounts all, component;
    double coefficient = 1;
    const std::size_t n = t.size();
    auto separatorAt = [&](std::size_t i) { return i < n && IsSeparator(t[i]); };
    for (std::size_t i = 0;;) {
        // A component starts at the beginning of the text and after each run of separators, with
        // fresh counts and its own leading coefficient.
        if (i == 0 || separatorAt(i)) {
            while (separatorAt(i)) ++i;
            component = TLevelCounts();
            coefficient = ReadNumberAt(t, i);
        }
        // If a separator follows the coefficient directly, the loop starts over there, so the bare
        // number adds nothing.
        if (separatorAt(i)) continue;
        if (i < n) {
            const char c = t[i];
            if (c == '(' || c == '[' || c == '<') {
                const std::size_t close = GroupEnd(t, i);
                // A bracket group is counted on its own by recursion and then scaled by the number
                // after its closing bracket.
                const TLevelCounts inner = CountLevel(t.substr(i + 1, close - i - 1));
                i = close + 1;
                component.AddScaled(inner, ReadNumberAt(t, i));
            } else {
                int element = 0;
                double massNumber = 0;
                if (c == '{') {
                    const std::size_t close = t.find('}', i);
                    const std::string_view d = t.substr(i + 1, close - i - 1);
                    int p = 1;
                    massNumber = IsNumberChar(d[0]) ? ReadNumber(d, p) : 0;
                    element = ReadElementSymbol(d, p);
                    // A designation without a mass number takes one from AtomWeightSets[3], so its
                    // atoms stay among the isotope entries rather than the plain counts.
                    if (massNumber == 0) massNumber = AtomWeightSets[3][element];
                    i = close + 1;
                } else {
                    int pos = static_cast<int>(i) + 1;
                    element = ReadElementSymbol(t, pos);
                    i = static_cast<std::size_t>(pos - 1);
                }
                component.Add(element, massNumber, 1 * ReadNumberAt(t, i));
            }
        }
        // A component joins the total, scaled by its coefficient, only once it ends at the end of
        // the text or at a separator.
        if (i >= n || separatorAt(i)) all.AddScaled(component, coefficient);
        if (i >= n) return all;
    }
}

// Where an element stands in the Hill order.
struct THillKey {
    int Rank; // 0 carbon, 1 hydrogen (both only with carbon), 2 the rest
    std::string_view Symbol;
    double MassNumber; // 0 for plain atoms, which come first
    bool operator<(const THillKey& o) const {
        if (Rank != o.Rank) return Rank < o.Rank;
        if (Symbol != o.Symbol) return Symbol < o.Symbol;
        // Mass number 0 sorts first, so an element's plain atoms come before its isotopes.
        return MassNumber < o.MassNumber;
    }
};

} // namespace

TNuclideCounts CountNuclides(std::string_view expanded) {
    return CountLevel(expanded).Counts;
}

std::string BuildHillFormula(const TNuclideCounts& counts, int precise) {
    struct TEntry {
        THillKey Key;
        int Element;
        double Count;
    };
    std::vector<TEntry> entries;
    // Carbon is present if there are plain carbon atoms or any carbon designation with a nonzero
    // count, so a formula with only [13C] still puts C and H first.
    bool carbon = counts.Plain[Carbon] != 0;
    for (const TIsotopeCount& i : counts.Isotopes)
        carbon = carbon || (i.Element == Carbon && i.Count != 0);
    auto rank = [carbon](int e) { return !carbon ? 2 : e == Carbon ? 0 : e == Hydrogen ? 1 : 2; };
    for (int e = 1; e <= ElementCount; ++e)
        if (counts.Plain[e] != 0)
            entries.push_back({{rank(e), ElementSymbols[e], 0}, e, counts.Plain[e]});
    for (const TIsotopeCount& i : counts.Isotopes)
        if (i.Count != 0 && i.Element > 0 && i.Element <= ElementCount)
            entries.push_back(
                {{rank(i.Element), ElementSymbols[i.Element], i.MassNumber}, i.Element, i.Count});
    std::sort(entries.begin(), entries.end(),
              [](const TEntry& a, const TEntry& b) { return a.Key < b.Key; });
    std::string hill;
    for (const TEntry& entry : entries) {
        if (entry.Key.MassNumber == 0) {
            hill += entry.Key.Symbol;
        } else {
            hill += '[';
            hill += FormatGeneral(entry.Key.MassNumber);
            hill += entry.Key.Symbol;
            hill += ']';
        }
        hill += FormulaCountText(entry.Count, precise);
    }
    return hill;
}

std::string HillFormulaOf(std::string_view expanded, const TElementCounts& counts, int precise) {
    // Only a text with a designation needs its counts split by isotope. Otherwise the caller's
    // counts are used as they are.
    if (expanded.find('{') != std::string_view::npos)
        return BuildHillFormula(CountNuclides(expanded), precise);
    TNuclideCounts plain;
    plain.Plain = counts;
    plain.Plain[0] = 0;
    return BuildHillFormula(plain, precise);
}

double MonoisotopicMass(std::string_view expanded) {
    // SelectAtomWeightSet changes the shared active weights, so both values are saved and restored
    // afterwards. Without this, later calculations would keep using set 4.
    const TWeightRow active = ActiveAtomWeights;
    const int activeSet = ActiveWeightSet;
    SelectAtomWeightSet(4);
    TElementCounts counts, masses;
    CountElements(expanded, counts, masses);
    const double mass = SumElementValues(masses);
    ActiveAtomWeights = active;
    ActiveWeightSet = activeSet;
    return mass;
}

} // namespace chem
