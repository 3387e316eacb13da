/*
 * Checks DegreeOfUnsaturation on counts from CountElements, and MapShiftedDigits, which maps
 * shifted keyboard characters to digits and points while leaving others alone.
 */
#include "engine_fixture.h"

using namespace chem;

using UnsaturationTest = EngineTest;

TEST_F(UnsaturationTest, DegreeFromTheAtomCounts) {
    struct Case {
        const char* formula;
        double degree;
    } cases[] = {
        {"C6H6", 4}, {"C2H4", 1}, {"C6H12O6", 1}, {"C5H5N", 4},  {"CH3Cl", 0},
        {"NaCl", 0}, {"H2", 0},   {"CH5", -0.5},  {"C2H6SO", 0}, {"SiH4", 0},
    };
    for (const Case& c : cases) {
        TElementCounts counts, masses;
        CountElements(c.formula, counts, masses);
        EXPECT_EQ(DegreeOfUnsaturation(counts), c.degree) << c.formula;
    }
    TElementCounts none{};
    EXPECT_EQ(DegreeOfUnsaturation(none), 1);
}

TEST_F(UnsaturationTest, ShiftedDigitsBecomeDigits) {
    EXPECT_EQ(MapShiftedDigits("H'O"), "H2O");
    EXPECT_EQ(MapShiftedDigits("C^H!'O^"), "C6H12O6");
    EXPECT_EQ(MapShiftedDigits("H 5"), "H.5");
    EXPECT_EQ(MapShiftedDigits("H2O"), "H2O");
    // Each pair of characters maps to one result: the first pair to points, then each further pair
    // to the next digit, 0 to 9.
    EXPECT_EQ(MapShiftedDigits(" |_`!\"'@#,$/%:;^&<*>?~"), "..00112233445566778899");
    EXPECT_EQ(MapShiftedDigits("()[]{}+-=\\"), "()[]{}+-=\\");
    EXPECT_EQ(MapShiftedDigits("水H2O"), "水H2O");
}
