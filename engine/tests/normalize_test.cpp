// Normalisation of the forms formulas arrive in from web pages, word processors and input methods.
#include "engine_fixture.h"
#include "formula_generator.h"

using namespace chem;

using NormalizeTest = EngineTest;

TEST_F(NormalizeTest, EveryMapping) {
    struct Case {
        const char* text;
        const char* normalized;
    } cases[] = {
        // full-width ASCII forms and the ideographic space
        {"ＮａＣｌ", "NaCl"},
        {"（NH4）2SO4", "(NH4)2SO4"},
        {"Ｈ２Ｏ", "H2O"},
        {"［Ｃｕ（ＮＨ３）４］ＳＯ４", "[Cu(NH3)4]SO4"},
        {"｛１３Ｃ｝Ｏ２", "{13C}O2"},
        {"Ｈ２Ｏ＋ＣＯ２", "H2O+CO2"},
        {"\xE3\x80\x80H2O\xE3\x80\x80", "H2O"},
        {"H\xE3\x80\x80"
         "2O",
         "H 2O"}, // inside, a space stays a space (and an error)
        // subscript digits
        {"H₂O", "H2O"},
        {"C₆H₁₂O₆", "C6H12O6"},
        {"H₀₁₂₃₄₅₆₇₈₉", "H0123456789"},
        // superscripts: a charge at the end
        {"SO₄²⁻", "SO4^2-"},
        {"NH₄⁺", "NH4^+"},
        {"Fe³⁺", "Fe^3+"},
        {"Cl⁻", "Cl^-"},
        {"PO4⁻³", "PO4^3-"},
        {"[Fe(CN)6]⁴⁻", "[Fe(CN)6]^4-"},
        // superscripts: a mass number before a symbol
        {"¹³CO2", "{13C}O2"},
        {"¹³CO₂", "{13C}O2"},
        {"H₂¹⁸O", "H2{18O}"},
        {"¹⁵NH₃", "{15N}H3"},
        {"³⁵Cl₂", "{35Cl}2"},
        {"¹⁸O²⁻", "{18O}^2-"},
        {"²H", "{2H}"},
        // hydrate dots between components
        {"CuSO4·5H2O", "CuSO4-5H2O"},
        {"CuSO4•5H2O", "CuSO4-5H2O"},
        {"CuSO4∙5H2O", "CuSO4-5H2O"},
        {"CuSO4⋅5H2O", "CuSO4-5H2O"},
        {"CuSO4・5H2O", "CuSO4-5H2O"},
        {"CuSO4*5H2O", "CuSO4-5H2O"},
        {"CuSO4＊5H2O", "CuSO4-5H2O"},
        {"CuSO4 · 5H2O", "CuSO4-5H2O"},
        {"Na2CO3·10H2O·NaCl", "Na2CO3-10H2O-NaCl"},
        // D and T where they begin no known symbol
        {"D2O", "{2H}2O"},
        {"CDCl3", "C{2H}Cl3"},
        {"T2O", "{3H}2O"},
        {"HDO", "H{2H}O"},
        {"CD3OD", "C{2H}3O{2H}"},
        {"D", "{2H}"},
        {"Ｄ２Ｏ", "{2H}2O"},
        {"C₆D₆", "C6{2H}6"},
        // surrounding blanks and zero-width characters
        {"  H2O\t", "H2O"},
        {"H2O\r\n", "H2O"},
        {"\xE2\x80\x8BH2O\xE2\x80\x8B", "H2O"},
        {"H\xE2\x80\x8D"
         "2O",
         "H2O"},
        {"\xEF\xBB\xBFH2O", "H2O"},
        {"H\xE2\x81\xA0"
         "2O",
         "H2O"},
        // all at once
        {" ＣｕＳＯ₄·５Ｈ₂Ｏ ", "CuSO4-5H2O"},
    };
    for (const Case& c : cases) {
        const TNormalizedFormula n = NormalizeFormula(c.text);
        EXPECT_EQ(n.Text, c.normalized) << c.text;
        EXPECT_TRUE(n.Changed) << c.text;
    }
}

TEST_F(NormalizeTest, WhatItLeavesAlone) {
    const char* cases[] = {
        "",
        "H2O",
        "CuSO4-5H2O",
        "[Cu(NH3)4]SO4",
        "{13C}O2",
        "{2H}2O",
        "Dy2O3",
        "Ta2O5",
        "TbTcTeThTiTlTm",
        "DsDb",
        "CuSO4.5H2O",
        "Fe3+",
        "SO4^2-",
        "H 2O", // a space inside the text is an error to show, not to hide
        "·H2O", // a dot with nothing before it separates nothing
        "H2O·", //
        "C²",   // superscripts that are neither a charge (no sign)...
        "H⁺O",  // ...nor a mass number (no symbol after them)
        "{D}",  // inside braces
        "\xff"
        "H2O", // a stray byte stays as it was
    };
    for (const char* text : cases) {
        const TNormalizedFormula n = NormalizeFormula(text);
        EXPECT_EQ(n.Text, text) << text;
        EXPECT_FALSE(n.Changed) << text;
    }
}

TEST_F(NormalizeTest, ValidFormulasComeBackByteForByte) {
    FormulaGenerator generator(13);
    for (int k = 0; k < 3000; ++k) {
        const std::string formula = generator.Formula();
        if (HasAngleBrackets(formula) || CheckFormula(formula) != 0) continue;
        const TNormalizedFormula n = NormalizeFormula(formula);
        ASSERT_EQ(n.Text, formula);
        ASSERT_FALSE(n.Changed);
    }
}

TEST_F(NormalizeTest, ShortNamesAreTheUsersOwnNotation) {
    AddShortName("DMSO", "C2H6OS");
    AddShortName("Cp*", "C10H15");
    AddShortName("THF", "C4H8O");
    struct Case {
        const char* text;
        const char* normalized;
    } cases[] = {
        {"DMSO", "DMSO"},          {"Cp*2Fe", "Cp*2Fe"},     {"CuCl2·2DMSO", "CuCl2-2DMSO"},
        {"D2O·THF", "{2H}2O-THF"}, {"LiCl*THF", "LiCl-THF"},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizeFormula(c.text).Text, c.normalized) << c.text;
    ShortNamesEnabled = false;
    EXPECT_EQ(NormalizeFormula("DMSO").Text, "{2H}MSO");
}

TEST_F(NormalizeTest, TrackedOriginsPointIntoTheGivenText) {
    std::vector<TSpan> origins;
    // " ＮａＣｌ·D2O": a space (1), four 3-byte letters (2..13), a 2-byte dot (14..15), D (16).
    const TNormalizedFormula n = NormalizeFormulaTracked(" ＮａＣｌ·D2O", origins);
    ASSERT_EQ(n.Text, "NaCl-{2H}2O");
    ASSERT_EQ(origins.size(), n.Text.size());
    EXPECT_EQ(origins[0].Start, 2);
    EXPECT_EQ(origins[0].End, 4);
    EXPECT_EQ(origins[4].Start, 14); // the separator is the dot
    EXPECT_EQ(origins[4].End, 15);
    for (int k = 5; k <= 8; ++k) EXPECT_EQ(origins[k].Start, 16) << k; // {2H} is the D
    EXPECT_EQ(origins[9].Start, 17);

    const TNormalizedFormula same = NormalizeFormulaTracked("H2O", origins);
    ASSERT_EQ(origins.size(), 3u);
    EXPECT_EQ(origins[2].Start, 3);
    EXPECT_FALSE(same.Changed);
}
