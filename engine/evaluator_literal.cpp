// The evaluators as defined, step by step: every group's inner text is tested and weighed by
// recursion, and a failure stops the reading with what was summed up to there.
#include "fast_paths.h"
#include "readers.h"
#include "sparse_counts.h"

namespace chem::literal {

namespace {

// Positions here are 0-based indexes into the whole text; a level of the evaluation works on the
// range [begin, end) of it, which is the text a recursive call on a group's inner text gets.

inline bool SeparatorAt(std::string_view t, int i, int end) {
    return i < end && IsSeparator(t[i]);
}

// ReadNumber and ReadElementSymbol on the range, with i moved past what they read.
double ReadNumberAt(std::string_view t, int& i, int end) {
    int pos = i + 1;
    const double value = ReadNumber(t.substr(0, end), pos);
    i = pos - 1;
    return value;
}

int ReadSymbolAt(std::string_view t, int& i, int end) {
    int pos = i + 1;
    const int e = ReadElementSymbol(t.substr(0, end), pos);
    i = pos - 1;
    return e;
}

double ReadIsotopeAt(std::string_view t, int& i, int begin, int end, int& element,
                     TIsotopeVariant variant) {
    int pos = i - begin + 1;
    const double mass = ReadIsotopeMass(t.substr(begin, end - begin), pos, element, variant);
    i = begin + pos - 1;
    return mass;
}

// The test at the start of every level; false when the level reads nothing.
bool EnterLevel(std::string_view t, int begin, int end, bool withSymbols) {
    const std::string_view inner = t.substr(begin, end - begin);
    FormulaErrorFlag = !(IsBalancedFormula(inner) && (!withSymbols || FindBadSymbol(inner) == 0));
    return !FormulaErrorFlag && begin < end;
}

// The end of the group opening at i, or -1 when it never closes.
int GroupEnd(std::string_view t, int begin, int end, int i) {
    const int close = MatchBracket(t.substr(begin, end - begin), i - begin + 1);
    return close == 0 ? -1 : begin + close - 1;
}

double Weigh(std::string_view t, int begin, int end) {
    if (!EnterLevel(t, begin, end, false)) return 0;
    double total = 0, component = 0, coefficient = 1;
    int i = begin;
    for (;;) {
        if (i == begin || SeparatorAt(t, i, end)) {
            while (SeparatorAt(t, i, end)) ++i;
            component = 0;
            coefficient = ReadNumberAt(t, i, end);
        }
        if (!SeparatorAt(t, i, end)) {
            double unit = 0;
            const char c = i < end ? t[i] : '\0';
            if (c == '(' || c == '[' || c == '<') {
                const int close = GroupEnd(t, begin, end, i);
                if (close < 0) { // cannot happen in balanced text; never loop on it
                    FormulaErrorFlag = true;
                    break;
                }
                unit = Weigh(t, i + 1, close);
                i = close + 1;
            } else if (c == '{') {
                int element = 0;
                unit = ReadIsotopeAt(t, i, begin, end, element, TIsotopeVariant::Weight);
            } else {
                unit = ActiveAtomWeights[ReadSymbolAt(t, i, end)];
            }
            const double multiplier = ReadNumberAt(t, i, end);
            component = component + unit * multiplier;
            if (i >= end || SeparatorAt(t, i, end)) total = total + coefficient * component;
        }
        if (FormulaErrorFlag || i >= end) break;
    }
    return total;
}

// The counts and masses of the range into the All accumulator of its level.
void Count(std::string_view t, int begin, int end, size_t depth) {
    CountLevelAt(depth).All.Clear();
    if (!EnterLevel(t, begin, end, true)) return;
    double coefficient = 1;
    int i = begin;
    for (;;) {
        if (i == begin || SeparatorAt(t, i, end)) {
            while (SeparatorAt(t, i, end)) ++i;
            CountLevelAt(depth).Component.Clear();
            coefficient = ReadNumberAt(t, i, end);
        }
        if (!SeparatorAt(t, i, end)) {
            const char c = i < end ? t[i] : '\0';
            if (c == '(' || c == '[' || c == '<') {
                const int close = GroupEnd(t, begin, end, i);
                if (close < 0) {
                    FormulaErrorFlag = true;
                    break;
                }
                Count(t, i + 1, close, depth + 1);
                i = close + 1;
                const double multiplier = ReadNumberAt(t, i, end);
                // A deeper level may have grown the store: take the references only now.
                CountLevelAt(depth).Component.AddScaled(CountLevelAt(depth + 1).All, multiplier);
            } else {
                int element = 0;
                double mass = 0;
                if (c == '{') {
                    mass = ReadIsotopeAt(t, i, begin, end, element, TIsotopeVariant::Count);
                } else {
                    element = ReadSymbolAt(t, i, end);
                    mass = ActiveAtomWeights[element];
                }
                const double multiplier = ReadNumberAt(t, i, end);
                // Slot 0 belongs to no element and is never summed.
                if (element != 0) CountLevelAt(depth).Component.AddUnit(element, mass, multiplier);
            }
            if (i >= end || SeparatorAt(t, i, end)) {
                TCountLevel& level = CountLevelAt(depth);
                level.All.AddScaled(level.Component, coefficient);
            }
        }
        if (FormulaErrorFlag || i >= end) break;
    }
}

} // namespace

double CalcFormulaWeight(std::string_view text) {
    return Weigh(text, 0, static_cast<int>(text.size()));
}

void CountElements(std::string_view text, TElementCounts& counts, TElementCounts& masses) {
    counts.fill(0);
    masses.fill(0);
    Count(text, 0, static_cast<int>(text.size()), 0);
    CountLevelAt(0).All.CopyTo(counts, masses);
}

} // namespace chem::literal
