// The single-pass readers must agree with the step-by-step definitions on every text: valid
// formulas, near misses and junk alike.
#include "engine_fixture.h"
#include "fast_paths.h"
#include "formula_generator.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace chem;

using FastPathsTest = EngineTest;

namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Texts from the characters of the notation (and a few others), biased towards near-formulas.
std::string RandomText(std::mt19937& random, FormulaGenerator& generator) {
    static const std::string alphabet = "HCONaClSCuFe()[]<>{}+-=\\0123456789.. xob}*";
    std::string text;
    if (random() % 2) {
        text = generator.Formula();
        const int edits = static_cast<int>(random() % 3);
        for (int k = 0; k < edits && !text.empty(); ++k)
            text[random() % text.size()] = alphabet[random() % alphabet.size()];
    } else {
        const int length = static_cast<int>(random() % 24);
        for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    }
    return text;
}

void ExpectAgreement(const std::string& text) {
    const int code = literal::CheckFormula(text);
    EXPECT_EQ(CheckFormula(text), code) << text;
    EXPECT_EQ(fast::PassesCheck(text), code == 0) << text;
    const TFormulaError fault = LocateFormulaError(text);
    EXPECT_EQ(fault.Code, code) << text;
    // A place on every fault, within the text; none on a valid text.
    if (code == 0) {
        EXPECT_EQ(fault.Start, 0) << text;
        EXPECT_EQ(fault.End, 0) << text;
    } else {
        EXPECT_GE(fault.Start, 1) << text;
        EXPECT_GE(fault.End, fault.Start) << text;
        EXPECT_LE(fault.End, static_cast<int>(text.size())) << text;
    }

    const double expected = literal::CalcFormulaWeight(text);
    const bool expectedFlag = FormulaErrorFlag;
    const double actual = CalcFormulaWeight(text);
    EXPECT_TRUE(SameBits(actual, expected)) << text << ": " << actual << " vs " << expected;
    EXPECT_EQ(FormulaErrorFlag, expectedFlag) << text;

    TElementCounts counts, masses, refCounts, refMasses;
    literal::CountElements(text, refCounts, refMasses);
    const bool refFlag = FormulaErrorFlag;
    CountElements(text, counts, masses);
    EXPECT_EQ(FormulaErrorFlag, refFlag) << text;
    for (int e = 1; e < SlotCount; ++e) {
        ASSERT_TRUE(SameBits(counts[e], refCounts[e])) << text << " element " << e;
        ASSERT_TRUE(SameBits(masses[e], refMasses[e])) << text << " element " << e;
    }

    // Checked and counted in one reading: only for valid texts, with the same counts.
    TElementCounts validCounts, validMasses;
    if (CountValidFormula(text, validCounts, validMasses)) {
        EXPECT_EQ(code, 0) << text;
        for (int e = 1; e < SlotCount; ++e) {
            ASSERT_TRUE(SameBits(validCounts[e], refCounts[e])) << text << " element " << e;
            ASSERT_TRUE(SameBits(validMasses[e], refMasses[e])) << text << " element " << e;
        }
    }
}

} // namespace

TEST_F(FastPathsTest, AgreeWithTheDefinitionsOnRandomTexts) {
    std::mt19937 random(3);
    FormulaGenerator generator(9);
    for (int set : {1, 0, 2, 3, 4}) {
        SelectAtomWeightSet(set);
        for (int i = 0; i < 4000; ++i) ExpectAgreement(RandomText(random, generator));
    }
}

TEST_F(FastPathsTest, AgreeOnTheHardCases) {
    const std::string cases[] = {
        "",
        "2",
        "2+H",
        "H2O+",
        "(<)>",
        "[(])",
        "{(}H)",
        "{13C}",
        "{13Cox}",
        "{13CO}",
        "{0C}",
        "{C13}",
        "1..2H",
        "2..3(H2O)",
        "H..",
        "()",
        "(+)",
        "(H+)2",
        "<>",
        "H\0O",
        "((H))2.5",
        "Zn",
        "Hx",
        "h2o",
        ".5H",
        "H.5.",
        "{13C}2",
        "}H",
        std::string(127, '(') + "H" + std::string(127, ')'),
        std::string(128, '<') + "H" + std::string(128, '>'),
        "H" + std::string(400, '1'),
    };
    for (const std::string& text : cases) ExpectAgreement(text);
    ExpectAgreement(std::string("H\0O", 3));
}

// Counts and coefficients are read through a lookup table for short runs and the converter for
// the rest: every run of up to four digits and points, in each place a number can stand.
TEST_F(FastPathsTest, AgreeOnEveryShortNumber) {
    const std::string characters = "0123456789.";
    std::vector<std::string> runs = {""};
    for (size_t begin = 0, length = 1; length <= 4; ++length) {
        const size_t end = runs.size();
        for (size_t i = begin; i < end; ++i)
            for (char c : characters) runs.push_back(runs[i] + c);
        begin = end;
    }
    for (const std::string& run : runs) {
        ExpectAgreement("H" + run);
        ExpectAgreement("Cl" + run + "O");
        ExpectAgreement("(OH)" + run + "Na");
        ExpectAgreement(run + "H2O-" + run + "NaCl");
        ExpectAgreement("{13C}" + run + "O2");
    }
}

// The text is read in blocks of 64 characters: symbols, numbers, brackets and isotope
// designations that straddle a block's end, and texts that end right at or after one.
TEST_F(FastPathsTest, AgreeAcrossBlockEnds) {
    const std::string tails[] = {"{13C}2O",    "{C}",  "Cl2",  "Cu",    "(OH)2",
                                 "[Fe(CN)6]3", "H1.5", "2.25", "-2H2O", "+O",
                                 ")",          "x",    "{13C", "((H)",  "<H>>"};
    for (int prefix = 54; prefix <= 70; ++prefix) {
        for (const std::string& tail : tails) {
            ExpectAgreement(std::string(prefix, 'H') + tail);
            ExpectAgreement(std::string(prefix, 'H') + tail + "Na");
            ExpectAgreement("(" + std::string(prefix, 'O') + tail + ")2");
        }
    }
    for (int length : {63, 64, 65, 127, 128, 129, 200})
        ExpectAgreement(std::string(static_cast<size_t>(length), 'C'));
    // A designation longer than a block: its mass number alone fills one.
    for (int digits : {60, 64, 150}) {
        const std::string isotope = "{" + std::string(static_cast<size_t>(digits), '1') + "C}";
        ExpectAgreement(isotope + "2O");
        ExpectAgreement("H2" + isotope + "(OH)2");
    }
}
