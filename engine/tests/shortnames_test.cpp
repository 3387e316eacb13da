/*
 * Checks the short-name table: ExpandShortNames wraps each value in angle brackets, and
 * CollapseShortNames turns bracketed values back into names. It also covers the ShortNameList
 * entries, the ShortNamesEnabled switch, Reset and ReplaceAll. The fixture adds Me and Ph after
 * the base setup.
 */
#include "engine_fixture.h"

using namespace chem;

class ShortNamesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AddShortName("Me", "CH3");
        AddShortName("Ph", "C6H5");
    }
};

TEST_F(ShortNamesTest, ExpandingWrapsValuesInAngleBrackets) {
    struct Case {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"Ph3P", "<C6H5>3P"}, {"PhMe", "<C6H5><CH3>"},  {"ph", "ph"},
        {"H2O", "H2O"},       {"PhPh", "<C6H5><C6H5>"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandShortNames(c.text), c.expanded) << c.text;
    // "<C6H5>3P" must weigh the same as "(C6H5)3P".
    EXPECT_NEAR(CalcFormulaWeight(ExpandShortNames("Ph3P")), CalcFormulaWeight("(C6H5)3P"), 1e-9);
    EXPECT_EQ(CollapseShortNames("<C6H5>3P"), "Ph3P");
    EXPECT_EQ(CollapseShortNames("<C6H5><CH3>"), "PhMe");
}

TEST_F(ShortNamesTest, SwitchedOffEntriesAndTheSwitch) {
    // An underscore in front of entry 1 switches it off for both expanding and collapsing. The
    // entry is restored right after.
    ShortNameList[1] = "_Ph";
    EXPECT_EQ(ExpandShortNames("_Ph3P"), "_Ph3P");
    EXPECT_EQ(CollapseShortNames("<C6H5>3P"), "<C6H5>3P");
    ShortNameList[1] = "Ph";
    ShortNamesEnabled = false;
    EXPECT_EQ(ExpandShortNames("Ph3P"), "Ph3P");
    EXPECT_EQ(CollapseShortNames("<C6H5>3P"), "<C6H5>3P");
    // With the switch off "Ph3P" stays as written, and CheckFormula returns a nonzero result (5).
    EXPECT_EQ(CheckFormula(ExpandShortNames("Ph3P")), 5);
}

TEST_F(ShortNamesTest, TheLastEntryIsAppliedFirst) {
    Reset();
    AddShortName("Me", "CH3");
    // Because "OMe" was added last it is tried first and takes the whole text. In the reverse
    // order "Me" is replaced inside it.
    AddShortName("OMe", "OCH3");
    EXPECT_EQ(ExpandShortNames("OMe"), "<OCH3>");
    Reset();
    AddShortName("OMe", "OCH3");
    AddShortName("Me", "CH3");
    EXPECT_EQ(ExpandShortNames("OMe"), "O<CH3>");
}

TEST_F(ShortNamesTest, EmptyListsChangeNothing) {
    Reset();
    EXPECT_EQ(ExpandShortNames("Ph3P"), "Ph3P");
    EXPECT_EQ(CollapseShortNames("<C6H5>"), "<C6H5>");
}

TEST_F(ShortNamesTest, ReplaceAllDoesNotSearchWhatItInserted) {
    // Replacing continues after the inserted text, so "aaa" becomes six a's rather than growing
    // without end. An empty pattern changes nothing.
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll("aaaa", "aa", "b"), "bb");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST_F(ShortNamesTest, InputBoxExpansionWritesSquareBrackets) {
    EXPECT_EQ(ExpandShortNamesInBrackets("PhOH"), "[C6H5]OH");
    ShortNamesEnabled = false;
    // Square brackets are written even with the switch off.
    EXPECT_EQ(ExpandShortNamesInBrackets("PhMe"), "[C6H5][CH3]") << "the switch is not consulted";
}
