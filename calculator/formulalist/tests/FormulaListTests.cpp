/*
 * Tests the formula-list functions: line splitting, byte decoding, the UTF-8 scan, accepting a
 * line, and the columns computed for it. Most cases are tables of named cases run in one loop, and
 * the name is streamed into each failure. Tests that read chem's globals (atom weight set,
 * short-name lists, the short-name switch) use the fixture, which restores them around each test.
 * Without that, a test such as WeightSetInForce would leave its set in force for the tests after
 * it.
 */
#include "FormulaList.h"

#include "chemlib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FormulaListTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Runs in both SetUp and TearDown, so a test starts from the defaults even after a plain TEST
    // changed them, and leaves the defaults behind for whatever runs next.
    static void Reset() {
        chem::ResetAtomWeightSets();
        chem::ShortNameList.clear();
        chem::ShortValueList.clear();
        chem::ShortNamesEnabled = true;
    }
};

// Copies the views into strings so the result compares directly with a StringList by EXPECT_EQ.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::string_view line : SplitFormulaLines(text)) lines.emplace_back(line);
    return lines;
}

using StringList = std::vector<std::string>;

} // namespace

TEST(SplitFormulaLines, LineEnds) {
    struct Case {
        const char* name;
        std::string text;
        StringList lines;
    };
    // Trace for "H2O\r\r\n": the LF is found at 5 and the byte before it is CR, so the line ends
    // at 4 and keeps the first CR. In "H2O\rNaCl\n" no LF comes before 8, so the lone CR stays
    // inside the one line.
    const Case cases[] = {
        {"empty file", "", {}},
        {"LF", "H2O\nNaCl\n", {"H2O", "NaCl"}},
        {"CR LF", "H2O\r\nNaCl\r\n", {"H2O", "NaCl"}},
        {"mixed", "H2O\r\nNaCl\nKCl", {"H2O", "NaCl", "KCl"}},
        {"last line without a break", "H2O\nNaCl", {"H2O", "NaCl"}},
        {"empty lines are lines", "\n\r\nH2O\n\n", {"", "", "H2O", ""}},
        {"a lone CR stays in its line", "H2O\rNaCl\n", {"H2O\rNaCl"}},
        {"CR before CR LF", "H2O\r\r\n", {"H2O\r"}},
        {"spaces are kept", " H2O \n", {" H2O "}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << c.name;
}

TEST(DecodeFormulaListBytes, Encodings) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"plain ASCII", "H2O\r\n", "H2O\r\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBFH2O\n", "H2O\n"},
        {"UTF-16 LE",
         std::string("\xFF\xFEH\0"
                     "2\0O\0\n\0",
                     10),
         "H2O\n"},
        {"UTF-16 BE",
         std::string("\xFE\xFF\0H\0"
                     "2\0O\0\n",
                     10),
         "H2O\n"},
        // "水分子" in GB18030 (Chinese Windows) and in UTF-8.
        {"GB18030", "\xCB\xAE\xB7\xD6\xD7\xD3\nH2O\n",
         "\xE6\xB0\xB4\xE5\x88\x86\xE5\xAD\x90\nH2O\n"},
        {"UTF-8 without mark", "\xE6\xB0\xB4\n", "\xE6\xB0\xB4\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeFormulaListBytes(c.bytes), c.text) << c.name;
}

TEST(FirstInvalidUtf8, WhereTheBytesStopBeingUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        size_t from, to, result;
    };
    // The ASCII text is 4+5+4+6 = 19 bytes long.
    const std::string ascii = "H2O\nNaCl\nKCl\nCuSO4\n"; // longer than one 8-byte step
    // Trace of "invalid after two steps": to is 21, so 8-byte words are tested at 0 and 8. At 16 a
    // word would run past to, so the bytes are read one sequence at a time, and the bad byte is
    // reported at 19. The "run past the end" case returns to (3) and not the position 5 reached,
    // because the loop ends and returns to. "nothing to check" never reads the byte.
    const Case cases[] = {
        {"ASCII", ascii, 0, ascii.size(), ascii.size()},
        {"invalid after two steps", ascii + "\xB7" + "x", 0, ascii.size() + 2, ascii.size()},
        {"Chinese", "\xE6\xB0\xB4\xE5\x88\x86", 0, 6, 6},
        {"a sequence may run past the end", "ab\xE6\xB0\xB4", 0, 3, 3},
        {"cut short by the text's end", "ab\xE6\xB0", 0, 4, 2},
        {"overlong form", "abc\xC0\xAF", 0, 5, 3},
        {"GB18030 pair", "\xCB\xAE\xB7\xD6", 0, 4, 2},
        {"from the middle", ascii + "\xFF", 4, ascii.size() + 1, ascii.size()},
        {"nothing to check", "\xFF", 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstInvalidUtf8(c.bytes, c.from, c.to), c.result) << c.name;
}

TEST_F(FormulaListTest, AcceptedLines) {
    // Ph expands to bracketed text, and Nul expands to an empty pair. Brackets are only rejected
    // in the line as typed, before expansion, so PhOH is accepted.
    chem::ShortNameList = {"Ph", "Nul"};
    chem::ShortValueList = {"<C6H5>", "<>"};
    struct Case {
        const char* line;
        bool accepted;
    };
    // Nul passes the syntax check but is rejected because CalcFormulaWeight gives 0 for it.
    const Case cases[] = {
        {"H2O", true},     {"CuSO4-5H2O", true},
        {"{13C}O2", true}, {"PhOH", true},   // short names are expanded
        {"", false},       {"<H2O>", false}, // typed angle brackets
        {"Xx2", false},                      // no element Xx
        {" H2O", false},                     // lines are not trimmed
        {"H2O ", false},   {"nacl", false},  // wrong letter case is not corrected here
        {"Nul", false},                      // valid, but weighs nothing
        {"H2O\r", false},                    // a lone CR is part of the line
        {"水", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AcceptFormulaLine(c.line), c.accepted) << c.line;

    chem::ShortNamesEnabled = false; // then the name is read as element symbols
    EXPECT_FALSE(AcceptFormulaLine("PhOH"));
}

TEST_F(FormulaListTest, ComputedColumns) {
    struct Case {
        const char* line;
        chem::TAmountStyle style;
        const char* condensed;
        const char* weight;
    };
    // CuSO4-5H2O condenses to H10SCuO9: H 5×2, one S and one Cu, O 4+5. The second style member
    // gives the decimals here: 2 turns 18.0153 into 18.02. In the last case the H count 0.00001
    // prints as 0.00 at two decimals, and it adds too little weight to move 12.01.
    const Case cases[] = {
        {"H2O", {false, 4}, "H2O", "18.0153"},
        {"NaCl", {false, 4}, "NaCl", "58.4425"},
        {"C2H5OH", {false, 4}, "C2H6O", "46.0684"},
        {"H2SO4", {false, 4}, "H2SO4", "98.0785"},
        {"CuSO4-5H2O", {false, 4}, "H10SCuO9", "249.6850"},
        {"H2O", {true, 4}, "H2O", "18.01528"},
        {"H2O", {false, 2}, "H2O", "18.02"},
        {"CH0.00001", {false, 2}, "CH0.00", "12.01"},
    };
    for (const Case& c : cases) {
        TFormulaResult result;
        ASSERT_TRUE(ComputeFormulaLine(c.line, c.style, result)) << c.line;
        EXPECT_EQ(result.Condensed, c.condensed) << c.line;
        EXPECT_EQ(result.Weight, c.weight) << c.line;
    }
    // ComputeFormulaLine returns false before writing any field of the result.
    TFormulaResult untouched{"old", "old"};
    EXPECT_FALSE(ComputeFormulaLine("Xx2", {false, 4}, untouched));
}

TEST_F(FormulaListTest, WeightSetInForce) {
    chem::SelectAtomWeightSet(3); // mass numbers
    TFormulaResult result;
    ASSERT_TRUE(ComputeFormulaLine("H2O", {false, 4}, result));
    // With mass numbers the weight is 2×1 + 16 = 18, written with four decimals.
    EXPECT_EQ(result.Weight, "18.0000");
}
