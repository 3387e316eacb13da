/*
 * Checks the composition grid and the condensed formula, both built from element counts. Rows
 * expands short names in the typed text, counts the elements and masses of the expanded text, and
 * passes both texts to BuildCompositionRows, keeping four cells per row. Condensed counts a
 * formula as given and writes it at a chosen precision. The fixture resets the short-name lists
 * before every test, so names added in one test never reach another.
 */
#include "engine_fixture.h"

using namespace chem;

using CompositionTest = EngineTest;

namespace {

// The expanded text is what gets counted, while the typed text travels alongside it.
// withShortNames and style go straight to BuildCompositionRows.
std::vector<std::vector<std::string>> Rows(const std::string& typed, bool withShortNames = true,
                                           TAmountStyle style = {}) {
    const std::string expanded = ExpandShortNames(typed);
    TElementCounts counts, masses;
    CountElements(expanded, counts, masses);
    std::vector<std::vector<std::string>> cells;
    for (const auto& row :
         BuildCompositionRows(counts, masses, expanded, typed, withShortNames, style))
        cells.push_back({row.Cells[0], row.Cells[1], row.Cells[2], row.Cells[3]});
    return cells;
}

// precise sets the decimals of fractional counts, as in H0.0000 at 4 and H0.000010 at 6.
std::string Condensed(const std::string& formula, int precise = 4) {
    TElementCounts counts, masses;
    CountElements(formula, counts, masses);
    return BuildCondensedFormula(counts, precise);
}

} // namespace

TEST_F(CompositionTest, ElementRowsOfWater) {
    const std::vector<std::vector<std::string>> expected = {
        {"H", "2", "2.0159", "11.1898%"},
        {"O", "1", "15.9994", "88.8102%"},
    };
    EXPECT_EQ(Rows("H2O"), expected);
    // With style {true, 4} the mass cell shows 2 × 1.00794 = 2.01588 in full, where the default
    // rounds it to 2.0159.
    EXPECT_EQ(Rows("H2O", true, {true, 4})[0][2], "2.01588");
}

TEST_F(CompositionTest, ShortNameRowsFollowTheElementRows) {
    AddShortName("Ph", "C6H5");
    const auto rows = Rows("PhOH");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], "H");
    EXPECT_EQ(rows[1][0], "C");
    EXPECT_EQ(rows[2][0], "O");
    // The name row follows the element rows. It shows the value in angle brackets, and its mass is
    // 6 × 12.0107 + 5 × 1.00794 = 77.1039, its share of PhOH's weight.
    EXPECT_EQ(rows[3], (std::vector<std::string>{"Ph <C6H5>", "1", "77.1039", "81.9285%"}));
    // Turning short names off drops only the name row.
    EXPECT_EQ(Rows("PhOH", false).size(), 3u);
    EXPECT_EQ(Rows("Ph2O")[3][1], "2");
}

TEST_F(CompositionTest, ANameThatAddsNoWeightGetsNoRow) {
    AddShortName("Nil", "C0");
    // C0 weighs nothing, so only the H and O rows remain.
    EXPECT_EQ(Rows("NilH2O").size(), 2u);
}

TEST_F(CompositionTest, CondensedFormulaPutsCarbonFirstAndOxygenLast) {
    struct Case {
        const char* formula;
        const char* condensed;
    } cases[] = {
        {"CuSO4", "SCuO4"},         {"C6H12O6", "C6H12O6"}, {"H2SO4", "H2SO4"}, {"C2H5OH", "C2H6O"},
        {"CuSO4-5H2O", "H10SCuO9"}, {"H.5", "H0.5"},        {"NaCl", "NaCl"},   {"", ""},
    };
    // Carbon leads and oxygen closes; the rest follow element number (H, S, Cu), and counts of one
    // are not written. Hydrates and repeated atoms merge: CuSO4-5H2O gives H10 and O9.
    for (const Case& c : cases) EXPECT_EQ(Condensed(c.formula), c.condensed) << c.formula;
}

TEST_F(CompositionTest, TinyCountsAreScientificInTheGridButFixedInTheCondensedFormula) {
    // The condensed formula writes tiny counts with fixed decimals, while the grid's count cell
    // uses the general format, 1E-005.
    EXPECT_EQ(Condensed("H.00001"), "H0.0000");
    EXPECT_EQ(Condensed("H.00001", 6), "H0.000010");
    EXPECT_EQ(Rows("H.00001")[0][1], "1E-005");
}
