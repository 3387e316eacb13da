/*
 * Checks weight evaluation. CalcFormulaWeight gives a formula's weight in one call, while
 * CountElements fills per-element counts and masses that SumElementValues adds up, and both must
 * agree on valid text. Both read the active weight row, so tests select a set first. Both report
 * refusal through the shared FormulaErrorFlag. A reference sweep over all slots is compared bit
 * for bit with CountElements on generated formulas under several weight sets.
 */
#include "engine_fixture.h"
#include "formula_generator.h"

#include <cmath>

using namespace chem;

using EvaluatorTest = EngineTest;

namespace {

// Counts once at construction, so Weight reflects the weight row active at that moment.
struct Counts {
    TElementCounts counts{}, masses{};
    explicit Counts(const std::string& text) { CountElements(text, counts, masses); }
    double Weight() const { return SumElementValues(masses); }
};

} // namespace

TEST_F(EvaluatorTest, WeightsWithThePreciseSet) {
    struct Case {
        const char* text;
        double weight;
    } cases[] = {
        {"H2O", 18.01528},
        {"2H2O", 36.03056},
        {"H2O+H2O", 36.03056},
        {"H2O=H2O", 36.03056},
        {"H2O\\H2O", 36.03056},
        {"CuSO4-5H2O", 249.685},
        {"CuSO4+5H2O", 249.685},
        {"(NH4)2SO4", 132.1396},
        {"[Cu(NH3)4]SO4", 227.73084},
        {"0.5H2O", 9.00764},
        {"H.", 0},
        {"H2O+", 18.01528},
        {"2", 0},
        {"2+H", 1.00794},
        {"{13C}O2", 45.002155},
        {"{C}O2", 43.9988},
        {"{2H}2O", 20.027604},
        {"{14C}", 14},
        {"{13.5C}", 13.5},
        {"(H2O+CO2)2", 124.04956},
        {"<C6H5>3P", 262.285462},
        {"H2O++--CO2", 62.02478},
        {"", 0},
    };
    // Separators join components as a sum, and a leading number multiplies its component. A bare
    // point reads as zero (H. weighs 0), and stray separators add nothing. {13C} takes 13.003355
    // and {C} 12, while {14C} and {13.5C} weigh exactly their written mass number.
    for (const Case& c : cases) {
        EXPECT_NEAR(CalcFormulaWeight(c.text), c.weight, 1e-9) << c.text;
        EXPECT_FALSE(FormulaErrorFlag) << c.text;
        EXPECT_NEAR(Counts(c.text).Weight(), c.weight, 1e-9) << c.text;
    }
}

TEST_F(EvaluatorTest, CountsPerElement) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, double>> counts;
    } cases[] = {
        {"CuSO4-5H2O", {{29, 1}, {16, 1}, {8, 9}, {1, 10}}},
        {"[Cu(NH3)4]SO4", {{29, 1}, {7, 4}, {1, 12}, {16, 1}, {8, 4}}},
        {"((H2O)2)3", {{1, 12}, {8, 6}}},
        {"0.5H2O", {{1, 1}, {8, 0.5}}},
        {"H.5", {{1, 0.5}}},
        {"H.", {{1, 0}}},
        {"{2H}2O", {{1, 2}, {8, 1}}},
        {"2(C2H5)2O", {{6, 8}, {1, 20}, {8, 2}}},
    };
    for (const Case& c : cases) {
        Counts result(c.text);
        TElementCounts expected{};
        // Only nonzero elements are listed; every other slot must be 0. In 2(C2H5)2O the
        // coefficient scales everything: C 2·2·2 = 8, H 2·5·2 = 20, O 2.
        for (auto [e, n] : c.counts) expected[e] = n;
        for (int e = 1; e <= ElementCount; ++e)
            EXPECT_EQ(result.counts[e], expected[e]) << c.text << " element " << e;
    }
}

TEST_F(EvaluatorTest, IsotopesFollowTheActiveSet) {
    SelectAtomWeightSet(2);
    // Under set 2 the isotope weighs its mass number, so {13C}O2 and {C}O2 come out whole: 45 and
    // 44.
    EXPECT_EQ(CalcFormulaWeight("{13C}O2"), 45);
    EXPECT_EQ(CalcFormulaWeight("{C}O2"), 44);
    EXPECT_EQ(CalcFormulaWeight("{13.5C}"), 13.5);
    SelectAtomWeightSet(3);
    EXPECT_EQ(CalcFormulaWeight("{13C}"), 13);
    SelectAtomWeightSet(4);
    EXPECT_EQ(CalcFormulaWeight("{13C}"), 13.003355);
    EXPECT_EQ(CalcFormulaWeight("{C}"), 12);
}

TEST_F(EvaluatorTest, CustomSetWeighsIsotopesDifferentlyLiveAndInDetail) {
    SelectAtomWeightSet(0);
    // The two paths differ here by design. CalcFormulaWeight takes 13 for the isotope (13 +
    // 31.9988), while CountElements takes the listed 13.003355.
    EXPECT_NEAR(CalcFormulaWeight("{13C}O2"), 44.9988, 1e-9);
    EXPECT_NEAR(Counts("{13C}O2").Weight(), 45.002155, 1e-9);
}

TEST_F(EvaluatorTest, RefusedTextsRaiseTheFlag) {
    // Refused: lowercase, a space, an unclosed bracket, and brackets nested 128 deep.
    for (std::string text : {std::string("h2o"), std::string("H 2O"), std::string("(H2O"),
                             std::string(128, '(') + "H" + std::string(128, ')')}) {
        EXPECT_EQ(CalcFormulaWeight(text), 0) << text;
        EXPECT_TRUE(FormulaErrorFlag) << text;
        Counts c(text);
        EXPECT_TRUE(FormulaErrorFlag) << text;
        for (int e = 1; e <= ElementCount; ++e) ASSERT_EQ(c.counts[e], 0) << text;
        EXPECT_EQ(c.Weight(), 0) << text;
    }
    // An unknown symbol passes the balance test of the weight, which stops at it.
    EXPECT_NEAR(CalcFormulaWeight("H2OXx"), 18.01528, 1e-9);
    EXPECT_TRUE(FormulaErrorFlag);
    // CountElements gives no counts at all for a text with an unknown symbol, not even for the H
    // before it.
    Counts unknown("H2OHx");
    EXPECT_TRUE(FormulaErrorFlag);
    EXPECT_EQ(unknown.counts[1], 0) << "CountElements refuses unknown symbols whole";
}

TEST_F(EvaluatorTest, EmptyTextLeavesTheFlagDown) {
    // Raised first, so the test proves empty text lowers the flag rather than leaving it alone.
    FormulaErrorFlag = true;
    EXPECT_EQ(CalcFormulaWeight(""), 0);
    EXPECT_FALSE(FormulaErrorFlag);
    FormulaErrorFlag = true;
    Counts c("");
    EXPECT_FALSE(FormulaErrorFlag);
    EXPECT_EQ(c.Weight(), 0);
}

TEST_F(EvaluatorTest, OverflowingProductsGiveInfinityWithoutFailing) {
    // Each run of 300 nines is about 1e300 and fits a double, but their product does not. The
    // count and the weight therefore become infinite while CheckFormula still returns 0.
    const std::string big(300, '9');
    const std::string text = "(H" + big + ")" + big;
    EXPECT_EQ(CheckFormula(text), 0);
    EXPECT_TRUE(std::isinf(CalcFormulaWeight(text)));
    Counts c(text);
    EXPECT_TRUE(std::isinf(c.counts[1]));
    EXPECT_TRUE(std::isinf(c.Weight()));
}

// The evaluation as a sweep over all slots, to hold the sparse evaluator to the same bits.
namespace reference {

// Evaluates components split at separators, each a sum of units. A unit is either a bracketed
// group, counted by recursion and scaled by the number after it, or one atom or isotope with its
// count. Every unit and component touches all SlotCount slots, in a fixed order of multiplications
// and additions that CountElements must reproduce exactly.
void Count(std::string_view text, TElementCounts& counts, TElementCounts& masses) {
    masses.fill(0);
    TElementCounts all{};
    // Unbalanced text or a bad symbol yields zero counts with the flag up; empty text yields zeros
    // with the flag down.
    FormulaErrorFlag = !(IsBalancedFormula(text) && FindBadSymbol(text) == 0);
    if (FormulaErrorFlag || text.empty()) {
        counts.fill(0);
        return;
    }
    const int n = static_cast<int>(text.size());
    // pos is one-based, so its character is text[pos - 1]; past the end is never a separator.
    auto atSeparator = [&](int p) { return p <= n && IsSeparator(text[p - 1]); };
    TElementCounts compCounts{}, compMasses{};
    double coefficient = 1;
    int pos = 1;
    for (;;) {
        // A component starts at the beginning and after each separator run. Its sums are cleared,
        // and ReadNumber reads its coefficient, moving pos past it.
        if (pos == 1 || atSeparator(pos)) {
            while (atSeparator(pos)) ++pos;
            compCounts.fill(0);
            compMasses.fill(0);
            coefficient = ReadNumber(text, pos);
        }
        if (!atSeparator(pos)) {
            TElementCounts unitCounts{}, unitMasses{};
            const char c = pos <= n ? text[pos - 1] : '\0';
            double multiplier = 1;
            if (c == '(' || c == '[' || c == '<') {
                const int close = MatchBracket(text, pos);
                // The inside of the brackets is counted by recursion, and pos resumes just past
                // the closing bracket.
                Count(text.substr(pos, close - pos - 1), unitCounts, unitMasses);
                pos = close + 1;
                multiplier = ReadNumber(text, pos);
                // Only the group's masses are scaled here; counts are scaled in the shared loop
                // below, so each value is multiplied once.
                for (int e = 1; e < SlotCount; ++e) unitMasses[e] = unitMasses[e] * multiplier;
            } else {
                int e = 0;
                double mass = 0;
                if (c == '{') {
                    // The Count variant of the isotope mass can differ from the one
                    // CalcFormulaWeight uses, as under set 0 above.
                    mass = ReadIsotopeMass(text, pos, e, TIsotopeVariant::Count);
                } else {
                    e = ReadElementSymbol(text, pos);
                    mass = ActiveAtomWeights[e];
                }
                unitCounts[e] = 1;
                multiplier = ReadNumber(text, pos);
                unitMasses[e] = multiplier * mass;
            }
            for (int e = 1; e < SlotCount; ++e) {
                unitCounts[e] = unitCounts[e] * multiplier;
                compCounts[e] = compCounts[e] + unitCounts[e];
                compMasses[e] = compMasses[e] + unitMasses[e];
            }
            // A component joins the totals, times its coefficient, only after its last unit: at
            // the end of the text or before a separator.
            if (pos > n || atSeparator(pos)) {
                for (int e = 1; e < SlotCount; ++e) {
                    all[e] = all[e] + compCounts[e] * coefficient;
                    masses[e] = masses[e] + compMasses[e] * coefficient;
                }
            }
        }
        if (FormulaErrorFlag || pos > n) break;
    }
    counts = all;
}

} // namespace reference

TEST_F(EvaluatorTest, SparseCountsEqualTheFullSweepToTheLastBit) {
    // A fixed seed makes the 3000 formulas per set repeat on every run.
    FormulaGenerator generator(11);
    for (int set : {1, 0, 2, 4}) {
        SelectAtomWeightSet(set);
        for (int i = 0; i < 3000; ++i) {
            const std::string text = generator.Formula();
            ASSERT_EQ(CheckFormula(text), 0) << text;
            TElementCounts counts, masses, refCounts, refMasses;
            CountElements(text, counts, masses);
            reference::Count(text, refCounts, refMasses);
            for (int e = 1; e < SlotCount; ++e) {
                ASSERT_EQ(counts[e], refCounts[e]) << text << " element " << e;
                ASSERT_EQ(masses[e], refMasses[e]) << text << " element " << e;
            }
        }
    }
}

TEST_F(EvaluatorTest, SumAddsSlotsOneToLastInOrder) {
    TElementCounts values{};
    values[0] = 1000; // slot 0 belongs to no element
    values[1] = 0.1;
    values[2] = 0.2;
    values[111] = 0.3;
    // The sum skips slot 0 and adds left to right. The grouping (0.1 + 0.2) + 0.3 pins this order
    // down, since floating-point addition is not associative.
    EXPECT_EQ(SumElementValues(values), (0.1 + 0.2) + 0.3);
}
