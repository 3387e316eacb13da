// The Hill formula and the monoisotopic mass.
#include "engine_fixture.h"

using namespace chem;

using HillTest = EngineTest;

namespace {

// The typed text, including a middle dot as in CuSO4·5H2O, must normalize into text that passes
// CheckFormula. It is then counted, and the Hill formula is built at precision 4 from both the
// text and its counts.
std::string Hill(const std::string& typed) {
    const std::string expanded = NormalizeFormula(typed).Text;
    EXPECT_EQ(CheckFormula(expanded), 0) << typed;
    TElementCounts counts, masses;
    CountElements(expanded, counts, masses);
    return HillFormulaOf(expanded, counts, 4);
}

} // namespace

TEST_F(HillTest, CarbonThenHydrogenThenAlphabetical) {
    struct Case {
        const char* typed;
        const char* hill;
    } cases[] = {
        {"CH4", "CH4"},
        {"C2H6O", "C2H6O"},
        {"CH3CH2OH", "C2H6O"},
        {"CuSO4·5H2O", "CuH10O9S"},
        {"{13C}O2", "[13C]O2"},
        {"NaCl", "ClNa"},
        {"H2O", "H2O"},
        {"H2SO4", "H2O4S"},
        {"CHCl3", "CHCl3"},
        {"C6H5Br", "C6H5Br"},
        {"NH3", "H3N"},
        {"[Cu(NH3)4]SO4", "CuH12N4O4S"},
        {"C{13C}H4", "C[13C]H4"}, // isotopes after the plain atoms of their element
        {"{2H}2O", "[2H]2O"},
        {"CH{2H}3", "CH[2H]3"},
        {"HO{2H}", "H[2H]O"},
        {"{C}O2", "[12C]O2"}, // no mass number: the most abundant isotope's
        {"{13.5C}", "[13.5C]"},
        {"{13C}2{12C}", "[12C][13C]2"},
        {"({13C}H3)2", "[13C]2H6"},
        {"0.5H2O", "HO0.5"},
        {"C6H12.5", "C6H12.5"},
        {"He", "He"},
    };
    // Without carbon, every element is alphabetical (ClNa, H3N). Isotopes go in square brackets
    // after the plain atoms of their element, lighter first ([12C][13C]2), and {C} is written with
    // 12.
    for (const Case& c : cases) EXPECT_EQ(Hill(c.typed), c.hill) << c.typed;
}

TEST_F(HillTest, CountsAsTheCondensedFormulaWritesThem) {
    const double counts[] = {1, 2, 99, 100, 1.5, 0.001, 1e20, 1e-7};
    for (double n : counts) {
        TElementCounts c{};
        c[26] = n;
        TNuclideCounts nc;
        nc.Plain = c;
        // For one plain element, the Hill count must read exactly as the condensed formula writes
        // it at the same precision, from 1.5 to 1e20 and 1e-7.
        EXPECT_EQ(BuildHillFormula(nc, 3), BuildCondensedFormula(c, 3)) << n;
    }
}

TEST_F(HillTest, MonoisotopicMassUnderSetFourWhateverIsActive) {
    // The expected value uses set 4's masses whichever set is active.
    const double h2o = 2 * 1.007825035 + 15.99491463;
    for (int set = 0; set < WeightSetCount; ++set) {
        SelectAtomWeightSet(set);
        const TWeightRow before = ActiveAtomWeights;
        EXPECT_DOUBLE_EQ(MonoisotopicMass("H2O"), h2o) << set;
        EXPECT_DOUBLE_EQ(MonoisotopicMass("{13C}O2"), 13.003355 + 2 * 15.99491463) << set;
        EXPECT_DOUBLE_EQ(MonoisotopicMass("{C}O2"), 12 + 2 * 15.99491463) << set;
        EXPECT_EQ(ActiveWeightSet, set);
        // The active row and set number must come back unchanged after the call.
        EXPECT_EQ(ActiveAtomWeights, before) << "the active weights are left as they were";
    }
    // A custom weight written into set 0 after it was selected is not active yet, and stays so.
    SelectAtomWeightSet(0);
    // The pending edit to set 0 does not reach the active row through MonoisotopicMass; oxygen
    // stays 15.9994.
    AtomWeightSets[0][8] = 16.5;
    MonoisotopicMass("O");
    EXPECT_EQ(ActiveAtomWeights[8], 15.9994);
}
