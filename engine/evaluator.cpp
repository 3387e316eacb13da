#include "evaluator.h"

#include "readers.h"

#include <cstdint>
#include <vector>

namespace chem {

namespace {

inline bool AtSeparator(std::string_view text, int pos) {
    return pos <= static_cast<int>(text.size()) && IsSeparator(text[pos - 1]);
}

// The weight of a text that is known to be balanced and not empty. Components are summed as
// coefficient x (sum of unit x multiplier), each group weighed by recursion on its inner text.
double WeighText(std::string_view text) {
    const int n = static_cast<int>(text.size());
    double total = 0, component = 0, coefficient = 1;
    int pos = 1;
    for (;;) {
        if (pos == 1 || AtSeparator(text, pos)) {
            while (AtSeparator(text, pos)) ++pos;
            component = 0;
            coefficient = ReadNumber(text, pos);
        }
        if (!AtSeparator(text, pos)) {
            double unit = 0;
            const char c = pos <= n ? text[pos - 1] : '\0';
            if (c == '(' || c == '[' || c == '<') {
                const int close = MatchBracket(text, pos);
                if (close == 0) { // crossed brackets never close: stop instead of looping
                    FormulaErrorFlag = true;
                    break;
                }
                unit = CalcFormulaWeight(text.substr(pos, close - pos - 1));
                pos = close + 1;
            } else if (c == '{') {
                int element = 0;
                unit = ReadIsotopeMass(text, pos, element, TIsotopeVariant::Weight);
            } else {
                unit = ActiveAtomWeights[ReadElementSymbol(text, pos)];
            }
            const double multiplier = ReadNumber(text, pos);
            component = component + unit * multiplier;
            if (pos > n || AtSeparator(text, pos)) total = total + coefficient * component;
        }
        if (FormulaErrorFlag || pos > n) break;
    }
    return total;
}

// Per-element values of one level of the evaluation. Only the slots marked as touched can be
// non-zero, so adding and scaling visit just those: the results are the same to the last bit as
// sweeping all 111 slots, since untouched slots stay exactly 0.
struct TSparseCounts {
    double Count[SlotCount];
    double Mass[SlotCount];
    std::uint64_t Touched[2];

    void Clear() { Touched[0] = Touched[1] = 0; } // Touch zeroes a slot when it is first used
    void Touch(int e) {
        const std::uint64_t bit = std::uint64_t(1) << (e & 63);
        if (!(Touched[e >> 6] & bit)) {
            Touched[e >> 6] |= bit;
            Count[e] = Mass[e] = 0;
        }
    }
    template <class F> void ForEach(F f) const {
        for (int w = 0; w < 2; ++w)
            for (std::uint64_t bits = Touched[w]; bits; bits &= bits - 1)
                f(w * 64 + __builtin_ctzll(bits));
    }
};

// Two accumulators per nesting level (the component and the whole text), reused across calls.
struct TLevel {
    TSparseCounts Component;
    TSparseCounts All;
};

std::vector<TLevel>& Levels() {
    static std::vector<TLevel> levels;
    return levels;
}

TLevel& LevelAt(size_t depth) {
    auto& levels = Levels();
    if (levels.size() <= depth) levels.resize(depth + 1);
    return levels[depth];
}

// Counts of one text into the All accumulator of its level; false leaves it empty (refused text).
void CountText(std::string_view text, size_t depth) {
    LevelAt(depth).All.Clear();
    FormulaErrorFlag = !(IsBalancedFormula(text) && FindBadSymbol(text) == 0);
    if (FormulaErrorFlag || text.empty()) return;

    const int n = static_cast<int>(text.size());
    double coefficient = 1;
    int pos = 1;
    for (;;) {
        if (pos == 1 || AtSeparator(text, pos)) {
            while (AtSeparator(text, pos)) ++pos;
            LevelAt(depth).Component.Clear();
            coefficient = ReadNumber(text, pos);
        }
        if (!AtSeparator(text, pos)) {
            const char c = pos <= n ? text[pos - 1] : '\0';
            if (c == '(' || c == '[' || c == '<') {
                const int close = MatchBracket(text, pos);
                if (close == 0) {
                    FormulaErrorFlag = true;
                    break;
                }
                CountText(text.substr(pos, close - pos - 1), depth + 1);
                pos = close + 1;
                const double multiplier = ReadNumber(text, pos);
                // LevelAt may grow the vector: take the references only now.
                TSparseCounts& component = LevelAt(depth).Component;
                const TSparseCounts& inner = LevelAt(depth + 1).All;
                inner.ForEach([&](int e) {
                    component.Touch(e);
                    component.Mass[e] = component.Mass[e] + inner.Mass[e] * multiplier;
                    component.Count[e] = component.Count[e] + inner.Count[e] * multiplier;
                });
            } else {
                int element = 0;
                double mass = 0;
                if (c == '{') {
                    mass = ReadIsotopeMass(text, pos, element, TIsotopeVariant::Count);
                } else {
                    element = ReadElementSymbol(text, pos);
                    mass = ActiveAtomWeights[element];
                }
                const double multiplier = ReadNumber(text, pos);
                if (element != 0) {
                    TSparseCounts& component = LevelAt(depth).Component;
                    component.Touch(element);
                    component.Mass[element] = component.Mass[element] + multiplier * mass;
                    component.Count[element] = component.Count[element] + 1 * multiplier;
                }
            }
            if (pos > n || AtSeparator(text, pos)) {
                TLevel& level = LevelAt(depth);
                level.Component.ForEach([&](int e) {
                    level.All.Touch(e);
                    level.All.Count[e] =
                        level.All.Count[e] + level.Component.Count[e] * coefficient;
                    level.All.Mass[e] = level.All.Mass[e] + level.Component.Mass[e] * coefficient;
                });
            }
        }
        if (FormulaErrorFlag || pos > n) break;
    }
}

} // namespace

double CalcFormulaWeight(std::string_view text) {
    FormulaErrorFlag = !IsBalancedFormula(text);
    if (FormulaErrorFlag || text.empty()) return 0;
    return WeighText(text);
}

void CountElements(std::string_view text, TElementCounts& counts, TElementCounts& masses) {
    counts.fill(0);
    masses.fill(0);
    CountText(text, 0);
    const TSparseCounts& all = LevelAt(0).All;
    all.ForEach([&](int e) {
        counts[e] = all.Count[e];
        masses[e] = all.Mass[e];
    });
}

double SumElementValues(const TElementCounts& values) {
    double sum = 0;
    for (int e = 1; e < SlotCount; ++e) sum = sum + values[e];
    return sum;
}

} // namespace chem
