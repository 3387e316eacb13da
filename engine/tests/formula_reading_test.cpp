// Reading a typed formula: the standard sequence, the error's place in what was typed, charges.
#include "engine_fixture.h"

#include <cmath>

using namespace chem;

using FormulaReadingTest = EngineTest;

namespace {

double DetailedWeight(const std::string& expanded) {
    TElementCounts counts, masses;
    CountElements(expanded, counts, masses);
    return SumElementValues(masses);
}

} // namespace

TEST_F(FormulaReadingTest, CodesAndPlacesInTheTypedText) {
    AddShortName("Ph", "C6H5");
    AddShortName("Bad", "C6Q5");
    struct Case {
        const char* typed;
        int code, start, end;
    } cases[] = {
        {"H2O", 0, 0, 0},
        {"Ph3P", 0, 0, 0},
        {"<Ph>", 1, 1, 1}, // typed angle brackets, before any expansion
        {"H2O>", 1, 4, 4},
        {"Ph3Xq", 5, 4, 5}, // after an expansion: the place is still where it was typed
        {"PhPhPh)", 2, 7, 7},
        {"H2Bad", 5, 3, 5}, // inside an expanded value: the whole name
        {"Ph H2O", 1, 3, 3},
        {"Ph1..2", 6, 3, 6},
    };
    for (const Case& c : cases) {
        const TFormulaReading r = ReadFormula(c.typed);
        EXPECT_EQ(r.Code, c.code) << c.typed;
        EXPECT_EQ(r.ErrorStart, c.start) << c.typed;
        EXPECT_EQ(r.ErrorEnd, c.end) << c.typed;
        EXPECT_EQ(r.Charge, 0) << c.typed;
    }
    EXPECT_EQ(ReadFormula("Ph3P").Expanded, "<C6H5>3P");
}

TEST_F(FormulaReadingTest, ChargesWeighTheElectrons) {
    struct Case {
        const char* typed;
        const char* neutral;
        int charge;
    } cases[] = {
        {"SO4^2-", "SO4", -2},
        {"SO4^-2", "SO4", -2},
        {"Fe^3+", "Fe", 3},
        {"NH4^+", "NH4", 1},
        {"Cl^-", "Cl", -1},
        {"[Fe(CN)6]^4-", "[Fe(CN)6]", -4},
        {"{13C}O3^2-", "{13C}O3", -2},
        {"CuSO4-5H2O^2+", "CuSO4-5H2O", 2},
        {"C60^12-", "C60", -12},
    };
    for (const Case& c : cases) {
        const TFormulaReading r = ReadFormula(c.typed);
        ASSERT_EQ(r.Code, 0) << c.typed;
        EXPECT_EQ(r.Charge, c.charge) << c.typed;
        EXPECT_EQ(r.Expanded, c.neutral) << c.typed;
        EXPECT_EQ(r.NeutralLength, std::string(c.neutral).size()) << c.typed;
    }
    // To the last digit: an anion is heavier by its electrons, a cation lighter.
    const double so4 = DetailedWeight("SO4");
    EXPECT_EQ(ChargedWeight(DetailedWeight(ReadFormula("SO4^2-").Expanded), -2),
              so4 + 2 * 5.48579909065e-4);
    const double fe = DetailedWeight("Fe");
    EXPECT_EQ(ChargedWeight(fe, 3), fe - 3 * 5.48579909065e-4);
    EXPECT_EQ(ChargedWeight(fe, 0), fe);
}

TEST_F(FormulaReadingTest, WhatIsNotACharge) {
    struct Case {
        const char* typed;
        int code;
    } cases[] = {
        {"^2-", 1}, // nothing before it
        {"2^+", 1}, // no atoms
        {"+(2)^-", 1},
        {"SO4^", 1}, // no sign
        {"SO4^2", 1},
        {"SO4^02-", 1}, // a leading zero
        {"SO4^0+", 1},
        {"SO4^2+-", 1},
        {"SO4^2-H", 1}, // not at the end
        {"SO4^1234567890+", 1},
    };
    for (const Case& c : cases) {
        const TFormulaReading r = ReadFormula(c.typed);
        EXPECT_EQ(r.Code, c.code) << c.typed;
        EXPECT_EQ(r.Charge, 0) << c.typed;
        EXPECT_EQ(r.ErrorStart, static_cast<int>(std::string(c.typed).find('^')) + 1) << c.typed;
    }
    // The part before a charge is checked as any formula, and its fault is the one shown.
    const TFormulaReading bad = ReadFormula("So4x^2-");
    EXPECT_EQ(bad.Code, 5);
    EXPECT_EQ(bad.Charge, -2);
    EXPECT_EQ(bad.ErrorStart, 1);
    EXPECT_EQ(bad.ErrorEnd, 2);
}

TEST_F(FormulaReadingTest, TheSignAfterADigitStaysASeparator) {
    struct Case {
        const char* typed;
        const char* meaning; // what it weighs as, unchanged
        const char* caret;
    } cases[] = {
        {"Fe3+", "Fe3", "Fe^3+"},
        {"SO42-", "SO42", "SO4^2-"},
        {"[Fe(CN)6]4-", "[Fe(CN)6]4", "[Fe(CN)6]^4-"},
        {"[Cu(NH3)4]2+", "[Cu(NH3)4]2", "[Cu(NH3)4]^2+"},
        {"NH4+", "NH4", "NH4^+"},
        {"MnO4-", "MnO4", "MnO4^-"},
        {"O2-", "O2", "O^2-"},
        {"Cr2O72-", "Cr2O72", "Cr2O7^2-"},
        {"Hg22+", "Hg22", "Hg2^2+"},
        {"2Fe3+", "2Fe3", "2Fe^3+"},
        {"FeCl3+Fe2+", "FeCl3+Fe2", "FeCl3+Fe^2+"},
        {"[Fe(CN)6]-", "[Fe(CN)6]", "[Fe(CN)6]^-"},
    };
    for (const Case& c : cases) {
        const TFormulaReading r = ReadFormula(c.typed);
        EXPECT_EQ(r.Code, 0) << c.typed;
        EXPECT_EQ(r.Charge, 0) << c.typed;
        EXPECT_EQ(CalcFormulaWeight(r.Expanded), CalcFormulaWeight(c.meaning)) << c.typed;
        EXPECT_EQ(CaretChargeForm(c.typed), c.caret) << c.typed;
    }
    const char* none[] = {"H2O", "H2O+", "Fe3", "2+", "C1.5+", "Fe3++", "h3+", "Fe0+", ""};
    for (const char* typed : none) EXPECT_EQ(CaretChargeForm(typed), "") << typed;
}

TEST_F(FormulaReadingTest, ChargeSuffixes) {
    EXPECT_EQ(ChargeSuffix(0), "");
    EXPECT_EQ(ChargeSuffix(1), "^+");
    EXPECT_EQ(ChargeSuffix(-1), "^-");
    EXPECT_EQ(ChargeSuffix(-2), "^2-");
    EXPECT_EQ(ChargeSuffix(12), "^12+");
}

TEST_F(FormulaReadingTest, ACaretWithinAShortNameIsTheUsersNotation) {
    AddShortName("X^+", "Na");
    AddShortName("Y^2-", "Q");
    const TFormulaReading r = ReadFormula("ClX^+");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Charge, 0);
    EXPECT_EQ(r.Expanded, "Cl<Na>");
    // Not a charge even where the text does not read: the name's value is what is wrong.
    const TFormulaReading bad = ReadFormula("ClY^2-");
    EXPECT_EQ(bad.Code, 5);
    EXPECT_EQ(bad.Charge, 0);
    EXPECT_EQ(bad.ErrorStart, 3);
    EXPECT_EQ(bad.ErrorEnd, 6);
    // A charge after a name is still read.
    EXPECT_EQ(ReadFormula("X^+Cl^-").Charge, -1);
}

TEST_F(FormulaReadingTest, TrackedExpansionIsTheExpansion) {
    AddShortName("Me", "CH3");
    AddShortName("OMe", "OCH3");
    AddShortName("Ph", "C6H5");
    AddShortName("_Et", "C2H5");
    const char* texts[] = {"", "H2O", "PhMe", "OMe", "MeOMe", "_EtPh", "PhPhPh", "PhOMePh2"};
    for (const char* t : texts) {
        std::vector<TSpan> origins;
        const std::string tracked = ExpandShortNamesTracked(t, origins);
        EXPECT_EQ(tracked, ExpandShortNames(t)) << t;
        ASSERT_EQ(origins.size(), tracked.size()) << t;
    }
    std::vector<TSpan> origins;
    const std::string tracked = ExpandShortNamesTracked("PhOMe", origins);
    ASSERT_EQ(tracked, "<C6H5><OCH3>"); // OMe, later in the list, is replaced before Me
    EXPECT_EQ(origins[0].Start, 1);
    EXPECT_EQ(origins[5].End, 2);
    EXPECT_EQ(origins[6].Start, 3); // every byte of a value stands for its whole name
    EXPECT_EQ(origins[11].Start, 3);
    EXPECT_EQ(origins[11].End, 5);
}
