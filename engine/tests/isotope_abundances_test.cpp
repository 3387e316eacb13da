// The generated isotope table: complete, consistent, and in line with the engine's own element
// data where the two should agree.
#include "engine_fixture.h"
#include "isotope_abundances.h"

#include <cmath>
#include <set>
#include <string>

using namespace chem;

using IsotopeAbundancesTest = EngineTest;

namespace {

// Elements without a natural isotopic composition: technetium, promethium, polonium to actinium,
// and everything after uranium.
std::set<int> ElementsWithoutComposition() {
    std::set<int> none = {43, 61};
    for (int e = 84; e <= 89; ++e) none.insert(e);
    for (int e = 93; e <= ElementCount; ++e) none.insert(e);
    return none;
}

} // namespace

TEST_F(IsotopeAbundancesTest, ExactlyTheElementsFoundInNatureHaveAComposition) {
    const std::set<int> none = ElementsWithoutComposition();
    for (int e = 1; e <= ElementCount; ++e)
        EXPECT_EQ(HasNaturalComposition(e), none.count(e) == 0) << ElementSymbols[e];
    EXPECT_FALSE(HasNaturalComposition(0));
    EXPECT_FALSE(HasNaturalComposition(SlotCount));
    EXPECT_EQ(MostAbundantIsotope(43), nullptr);
}

TEST_F(IsotopeAbundancesTest, AbundancesOfEachElementSumToOne) {
    for (int e = 1; e <= ElementCount; ++e) {
        if (!HasNaturalComposition(e)) continue;
        double sum = 0;
        for (const TIsotope& isotope : KnownIsotopes(e)) {
            EXPECT_GE(isotope.Abundance, 0) << ElementSymbols[e] << isotope.MassNumber;
            sum += isotope.Abundance;
        }
        EXPECT_NEAR(sum, 1.0, 1e-4) << ElementSymbols[e];
    }
}

TEST_F(IsotopeAbundancesTest, EachElementListsItsIsotopesOnceInIncreasingMassNumber) {
    EXPECT_TRUE(KnownIsotopes(0).empty());
    EXPECT_TRUE(KnownIsotopes(SlotCount).empty());
    EXPECT_TRUE(KnownIsotopes(-1).empty());
    EXPECT_EQ(IsotopeOffsets[0], 0);
    EXPECT_EQ(IsotopeOffsets[SlotCount], IsotopeDataCount);
    for (int e = 1; e <= ElementCount; ++e) {
        const TIsotopeRange isotopes = KnownIsotopes(e);
        EXPECT_FALSE(isotopes.empty()) << ElementSymbols[e];
        int previous = 0;
        for (const TIsotope& isotope : isotopes) {
            EXPECT_GT(isotope.MassNumber, previous) << ElementSymbols[e];
            previous = isotope.MassNumber;
            // The mass rounds to the mass number, which is how designations find their isotope.
            EXPECT_LT(std::fabs(isotope.Mass - isotope.MassNumber), 0.5)
                << ElementSymbols[e] << isotope.MassNumber;
        }
    }
}

TEST_F(IsotopeAbundancesTest, HoldsThePublishedValues) {
    struct Case {
        int element, massNumber;
        double mass, abundance;
    } cases[] = {
        {1, 1, 1.0078250321, 0.999885}, {1, 2, 2.014101778, 0.000115},
        {1, 3, 3.0160492675, 0},        {6, 12, 12.0, 0.9893},
        {6, 13, 13.0033548378, 0.0107}, {6, 14, 14.003241988, 0},
        {17, 35, 34.96885271, 0.7578},  {17, 37, 36.9659026, 0.2422},
        {35, 79, 78.9183376, 0.5069},   {43, 99, 98.9062546, 0},
        {92, 235, 235.0439231, 0.0072}, {82, 208, 207.976636, 0.524},
    };
    for (const Case& c : cases) {
        const TIsotope* isotope = FindIsotope(c.element, c.massNumber);
        ASSERT_NE(isotope, nullptr) << ElementSymbols[c.element] << c.massNumber;
        EXPECT_EQ(isotope->Mass, c.mass) << ElementSymbols[c.element] << c.massNumber;
        EXPECT_EQ(isotope->Abundance, c.abundance) << ElementSymbols[c.element] << c.massNumber;
    }
    EXPECT_EQ(FindIsotope(6, 100), nullptr);
    EXPECT_EQ(FindIsotope(0, 1), nullptr);
    EXPECT_NE(std::string(IsotopeDataSource).find("python3-periodictable"), std::string::npos);
}

// Weight set 4 is the exact mass of each element's most abundant isotope, from older tables.
// Agreement means equal to within half a unit of the fourth decimal, the precision to which a
// pattern's m/z is read. These differences were reviewed one by one; the table below is right in
// each case:
// - Y: set 4 holds 89.905849, a mass one unit above yttrium's only stable isotope 89Y
//   (88.9058479); set 3 has the same slip (90 instead of 89).
// - Gd: set 4 holds 157.924019 for 158Gd, whose mass is 157.924101 (digits transposed).
// - Pb: set 4 holds the mass of 206Pb; 208Pb (52.4 %) is the most abundant isotope.
TEST_F(IsotopeAbundancesTest, MostAbundantIsotopeHasTheMassOfSetFourExceptReviewedElements) {
    const std::set<int> differ = {39, 64, 82};
    for (int e = 1; e <= ElementCount; ++e) {
        const TIsotope* top = MostAbundantIsotope(e);
        if (!top) continue;
        const bool agree = std::fabs(top->Mass - AtomWeightSets[4][e]) <= 5e-5;
        EXPECT_EQ(agree, differ.count(e) == 0)
            << ElementSymbols[e] << ": table " << top->Mass << ", set 4 " << AtomWeightSets[4][e];
    }
}

// The engine's own isotope list (used for the weight of {13C} and the like) against the table.
// Reviewed differences: the list lacks 108Cd and 120Te (rare) and protactinium altogether, and
// gives 155Gd as 154.822629, a slip for 154.922619.
TEST_F(IsotopeAbundancesTest, EngineIsotopeListMatchesTheTableExceptReviewedEntries) {
    const std::set<std::pair<int, int>> missing = {{48, 108}, {52, 120}, {91, 231}};
    const std::set<std::pair<int, int>> wrongMass = {{64, 155}};
    for (int e = 1; e <= ElementCount; ++e) {
        for (double mass : IsotopeTable[e]) {
            const int a = static_cast<int>(std::lround(mass));
            const TIsotope* isotope = FindIsotope(e, a);
            ASSERT_NE(isotope, nullptr) << ElementSymbols[e] << a;
            EXPECT_GT(isotope->Abundance, 0) << ElementSymbols[e] << a;
            EXPECT_EQ(std::fabs(isotope->Mass - mass) <= 5e-5, wrongMass.count({e, a}) == 0)
                << ElementSymbols[e] << a << ": table " << isotope->Mass << ", engine " << mass;
        }
        for (const TIsotope& isotope : KnownIsotopes(e)) {
            if (isotope.Abundance == 0) continue;
            const bool listed = FindIsotopeMass(e, isotope.MassNumber) != 0;
            EXPECT_EQ(listed, missing.count({e, isotope.MassNumber}) == 0)
                << ElementSymbols[e] << isotope.MassNumber;
        }
    }
}
