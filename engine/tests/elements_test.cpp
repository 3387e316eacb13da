/*
 * Checks the element tables: symbol lookup and its effect on the shared FormulaErrorFlag, the
 * weight sets, the copy that SelectAtomWeightSet makes into ActiveAtomWeights, and isotope masses.
 * Slot 0 of the symbol and weight tables holds no element, so loops over elements start at 1. The
 * fixture resets the weight sets and the flag around each test, so a test may write into set 0
 * without affecting the next.
 */
#include "engine_fixture.h"

using namespace chem;

using ElementsTest = EngineTest;

TEST_F(ElementsTest, FindElementComparesTheFirstTwoCharactersExactly) {
    struct Case {
        const char* symbol;
        int element;
    } cases[] = {{"Cl", 17}, {"Cla", 17}, {"C", 6}, {"H", 1}, {"Rg", 111}, {"Ds", 110},
                 {"CL", 0},  {"cl", 0},   {"", 0},  {"X", 0}, {"C1", 0},   {"Xx", 0}};
    // Only the first two characters count: Cla finds Cl, case must match exactly, and C1 fails
    // instead of falling back to C.
    for (const Case& c : cases) {
        // Lowered before each lookup because a found symbol never lowers it; only a failed lookup
        // raises it.
        FormulaErrorFlag = false;
        EXPECT_EQ(FindElement(c.symbol), c.element) << c.symbol;
        EXPECT_EQ(FormulaErrorFlag, c.element == 0) << c.symbol;
    }
    FormulaErrorFlag = true;
    EXPECT_EQ(FindElement("Na"), 11);
    EXPECT_TRUE(FormulaErrorFlag) << "a successful lookup never clears the flag";
}

TEST_F(ElementsTest, EverySymbolFindsItsOwnNumber) {
    EXPECT_EQ(ElementSymbols[0], "");
    // Symbols run from 1 to ElementCount, and each must map back to its own index.
    for (int e = 1; e <= ElementCount; ++e) EXPECT_EQ(FindElement(ElementSymbols[e]), e);
}

TEST_F(ElementsTest, WeightSetsHoldThePublishedValues) {
    struct Case {
        int set, element;
        double weight;
    } cases[] = {
        {1, 1, 1.00794}, {1, 11, 22.98976928}, {1, 17, 35.4527},      {1, 111, 272},
        {2, 17, 35.5},   {2, 37, 85.5},        {2, 66, 162.5},        {3, 29, 63},
        {3, 42, 98},     {4, 1, 1.007825035},  {4, 17, 34.968852721}, {4, 85, 209.99},
        {4, 6, 12},      {0, 8, 15.9994},      {1, 55, 132.9054519},  {4, 7, 14.003074002},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AtomWeightSets[c.set][c.element], c.weight) << c.set << "/" << c.element;
    // Slot 0 is zero in every set.
    for (int set = 0; set < WeightSetCount; ++set) EXPECT_EQ(AtomWeightSets[set][0], 0.0);
}

TEST_F(ElementsTest, SelectingASetCopiesASnapshot) {
    SelectAtomWeightSet(2);
    EXPECT_EQ(ActiveAtomWeights[17], 35.5);
    EXPECT_EQ(ActiveWeightSet, 2);
    EXPECT_EQ(ActiveAtomWeights[0], 0.0);

    SelectAtomWeightSet(0);
    // Editing set 0 after selecting it leaves the active row at 12.0107 until
    // SelectAtomWeightSet(0) copies again.
    AtomWeightSets[0][6] = 13.5;
    EXPECT_EQ(ActiveAtomWeights[6], 12.0107) << "set 0 changes wait for the next selection";
    SelectAtomWeightSet(0);
    EXPECT_EQ(ActiveAtomWeights[6], 13.5);
}

TEST_F(ElementsTest, IsotopeLookupTakesTheFirstMassThatRoundsToTheMassNumber) {
    // FindIsotopeMass returns the first listed mass that rounds to the asked mass number, or 0
    // when none does. Element 43 matches nothing, not even 0.
    EXPECT_EQ(FindIsotopeMass(54, 129), 128.90478);
    EXPECT_EQ(FindIsotopeMass(54, 124), 123.905894);
    EXPECT_EQ(FindIsotopeMass(54, 127), 0.0);
    for (double m : {97.0, 98.0, 99.0, 0.0}) EXPECT_EQ(FindIsotopeMass(43, m), 0.0);
    EXPECT_EQ(FindIsotopeMass(6, 13), 13.003355);
    EXPECT_EQ(FindIsotopeMass(92, 235), 235.043925);
    // IsotopeTable is indexed by element number; slots 0 and 111 are empty.
    EXPECT_EQ(IsotopeTable[50].size(), 10u);
    EXPECT_TRUE(IsotopeTable[0].empty());
    EXPECT_TRUE(IsotopeTable[111].empty());
}
