// Readings offered beside the notation's own, and the facts a candidate list shows.
#include "engine_fixture.h"

using namespace chem;

using AlternativesTest = EngineTest;

TEST_F(AlternativesTest, TheHydratePoint) {
    struct Case {
        const char* typed;
        const char* reading; // empty: none
    } cases[] = {
        {"CuSO4.5H2O", "CuSO4-5H2O"},
        {"Na2CO3.10H2O", "Na2CO3-10H2O"},
        {"MgSO4.7H2O", "MgSO4-7H2O"},
        {"[Cu(NH3)4]SO4.1H2O", "[Cu(NH3)4]SO4-1H2O"},
        {"CaSO4.2(H2O)", "CaSO4-2(H2O)"},
        {"KAl(SO4)2.12H2O", "KAl(SO4)2-12H2O"},
        {"CuSO4.5H2O2.2NH3", "CuSO4-5H2O2-2NH3"}, // every such point
        {"CuCl2.2H2O.2NH3", "CuCl2-2H2O.2NH3"},   // O.2 has no written count before it
        {"Fe0.95O", ""},                          // a count below 1
        {"C1.5", ""},                             // nothing after the number
        {"C1.5H3", "C1-5H3"},                     // the pattern, however unlikely: only offered
        {"H2O", ""},
        {"CuSO4.05H2O", ""}, // a leading zero is a decimal
        {"CuSO4.5h2o", ""},  // the text does not read
        {"2.5H2O", ""},      // a coefficient, not a count
        {"CuSO4.5", ""},
        {"H.5O", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HydrateReading(c.typed), c.reading) << c.typed;
    // The result of the text as typed is unchanged.
    EXPECT_NEAR(CalcFormulaWeight("CuSO4.5H2O"), 185.6236, 5e-5);
    EXPECT_NEAR(CalcFormulaWeight(HydrateReading("CuSO4.5H2O")), 249.685, 5e-5);
}

TEST_F(AlternativesTest, TheLeadingMassNumber) {
    struct Case {
        const char* typed;
        const char* reading;
    } cases[] = {
        {"13CO2", "{13C}O2"}, {"15NH3", "{15N}H3"}, {"2H2O", "{2H}2O"}, {"35Cl2", "{35Cl}2"},
        {"18O2", "{18O}2"},   {"14CO2", ""}, // no carbon-14 in the isotope table
        {"3H2O", ""},                        // nor tritium
        {"12Tc", ""},                        // an element without isotopes listed
        {"CO2", ""},          {"013CO2", ""},       {"13.0CO2", ""},    {"13co2", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(IsotopeReading(c.typed), c.reading) << c.typed;
}

TEST_F(AlternativesTest, BothReadingsHydrateFirst) {
    const auto readings = AlternativeReadings("2H2O2.2H2O");
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0].Kind, TAlternativeKind::Hydrate);
    EXPECT_EQ(readings[0].Text, "2H2O2-2H2O");
    EXPECT_EQ(readings[1].Kind, TAlternativeKind::Isotope);
    EXPECT_EQ(readings[1].Text, "{2H}2O2.2H2O");
    EXPECT_TRUE(AlternativeReadings("NaCl").empty());
}

TEST_F(AlternativesTest, AlternativesRespectShortNames) {
    AddShortName("Ph", "C6H5");
    EXPECT_EQ(HydrateReading("Ph2.5Ph"), "Ph2-5Ph");
    AddShortName("X.5Y", "Na"); // a point inside a name belongs to the name
    EXPECT_EQ(HydrateReading("ClX.5Y"), "");
}

TEST_F(AlternativesTest, TheNormalizedReadingOnlyForTextsThatDoNotRead) {
    struct Case {
        const char* typed;
        const char* reading;
    } cases[] = {
        {"H₂O", "H2O"}, {"CuSO4·5H2O", "CuSO4-5H2O"}, {"SO₄²⁻", "SO4^2-"}, {"D2O", "{2H}2O"},
        {"H2O", ""}, // reads as it stands
        {"H₂Q", ""}, // its normalised form does not read either
        {"   ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizedReading(c.typed), c.reading) << c.typed;
}

TEST_F(AlternativesTest, WhatACandidateListShows) {
    const TCandidateFacts hno3 = DescribeCandidate("HNO3");
    EXPECT_TRUE(hno3.Valid);
    EXPECT_NEAR(hno3.Weight, 63.01288, 1e-9);
    EXPECT_EQ(hno3.HeaviestElement, 8);
    const TCandidateFacts nobelium = DescribeCandidate("HNo3");
    EXPECT_TRUE(nobelium.Valid);
    EXPECT_GT(nobelium.HeaviestElement, Bismuth);
    EXPECT_NEAR(nobelium.Weight, 1.00794 + 3 * 259.1009, 1e-9);
    EXPECT_EQ(DescribeCandidate("PbBi").HeaviestElement, Bismuth); // Bi itself needs no caution
    EXPECT_EQ(DescribeCandidate("Rg").HeaviestElement, 111);
    EXPECT_EQ(DescribeCandidate("Mt2He").HeaviestElement, 109);
    const TCandidateFacts bad = DescribeCandidate("{13CO}");
    EXPECT_FALSE(bad.Valid);
    EXPECT_EQ(bad.Weight, 0);
    TElementCounts none{};
    EXPECT_EQ(HeaviestElement(none), 0);
}
