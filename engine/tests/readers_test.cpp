/*
 * Exercises the low-level readers on 1-based positions: ReadNumber, ConvertNumber,
 * ReadElementSymbol, MatchBracket, IsBalancedFormula, FindBadSymbol and FindBadSymbolFrom. The
 * readers that take a position advance it past what they consume and report errors through the
 * global FormulaErrorFlag. For that reason each table case clears the flag first. Case tables
 * state the value returned, the position afterwards and the flag.
 */
#include "engine_fixture.h"

#include <charconv>
#include <random>
#include <string>

using namespace chem;

using ReadersTest = EngineTest;

TEST_F(ReadersTest, ReadNumberReadsRunsOfDigitsAndPoints) {
    struct Case {
        const char* text;
        int pos;
        double value;
        int posAfter;
        bool flag;
    } cases[] = {
        {"H2O", 2, 2, 3, false},    {"H2O", 1, 1, 1, false},       {"H2O", 4, 1, 4, false},
        {"H2O", 0, 0, 0, false},    {"H12.5O", 2, 12.5, 6, false}, {"H.5", 2, 0.5, 4, false},
        {"H5.", 2, 5, 4, false},    {"H.", 2, 0, 3, false},        {"H1..2", 2, 0, 6, true},
        {"H1.2.3O", 2, 0, 7, true}, {"0.1", 1, 0.1, 4, false},     {"007", 1, 7, 4, false},
    };
    for (const Case& c : cases) {
        FormulaErrorFlag = false;
        int pos = c.pos;
        EXPECT_EQ(ReadNumber(c.text, pos), c.value) << c.text << " at " << c.pos;
        EXPECT_EQ(pos, c.posAfter) << c.text << " at " << c.pos;
        EXPECT_EQ(FormulaErrorFlag, c.flag) << c.text << " at " << c.pos;
    }
}

TEST_F(ReadersTest, ANumberTooLargeForADoubleDoesNotConvert) {
    const std::string huge = "H" + std::string(400, '9');
    int pos = 2;
    // Four hundred nines overflow a double: the result is 0 and the flag is set. The position
    // still ends past the run, at 2 + 400 = 402.
    EXPECT_EQ(ReadNumber(huge, pos), 0);
    EXPECT_TRUE(FormulaErrorFlag);
    EXPECT_EQ(pos, 402);

    // 300 digits still fit; a tiny fraction rounds to zero instead of failing.
    double value = -1;
    EXPECT_TRUE(ConvertNumber("1" + std::string(300, '0'), value));
    // Exact equality means the 301-digit run must round to the same double as the literal 1e300.
    EXPECT_EQ(value, 1e300);
    EXPECT_TRUE(ConvertNumber("." + std::string(400, '0') + "1", value));
    EXPECT_EQ(value, 0);
}

TEST_F(ReadersTest, NumbersConvertCorrectlyRounded) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Up to 25 digits with the point anywhere, so both the fast and the slow path are used.
        const int length = 1 + static_cast<int>(random() % 25);
        std::string digits;
        for (int k = 0; k < length; ++k) digits += static_cast<char>('0' + random() % 10);
        // The point may land anywhere from before the first digit to after the last. For example,
        // digits "123" with the point at 0 give ".123", compared as "0.123". With the point at 3
        // they give "123.", compared as "123".
        const size_t point = random() % (digits.size() + 1);
        std::string run = digits;
        run.insert(point, ".");
        std::string canonical = (point == 0 ? "0" : "") + run;
        if (canonical.back() == '.') canonical.pop_back();
        double expected = 0, actual = -1;
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), expected);
        ASSERT_TRUE(ConvertNumber(run, actual)) << run;
        // from_chars is correctly rounded, so exact equality requires ConvertNumber to be
        // correctly rounded too.
        ASSERT_EQ(actual, expected) << run;
    }
}

TEST_F(ReadersTest, ReadElementSymbolTakesACapitalAndOneSmallLetter) {
    struct Case {
        const char* text;
        int pos, element, posAfter;
        bool flag;
    } cases[] = {
        {"NaCl", 1, 11, 3, false}, {"NaCl", 3, 17, 5, false}, {"CO", 1, 6, 2, false},
        {"Cx", 1, 0, 3, true},     {"h", 1, 0, 1, true},      {"H", 0, 0, 0, false},
        {"H", 2, 0, 2, false},     {"(H)", 1, 0, 1, true},    {"Xe2", 1, 54, 3, false},
    };
    for (const Case& c : cases) {
        FormulaErrorFlag = false;
        int pos = c.pos;
        EXPECT_EQ(ReadElementSymbol(c.text, pos), c.element) << c.text << " at " << c.pos;
        EXPECT_EQ(pos, c.posAfter) << c.text << " at " << c.pos;
        EXPECT_EQ(FormulaErrorFlag, c.flag) << c.text << " at " << c.pos;
    }
}

TEST_F(ReadersTest, MatchBracketBalancesEveryKindSeparately) {
    // The result is the 1-based position of the closing bracket, or 0 when none matches. For
    // "(<)>" the test expects 4, and a crossed "[(])" gives 0.
    EXPECT_EQ(MatchBracket("(H2O)2", 1), 5);
    EXPECT_EQ(MatchBracket("[Cu(NH3)4]SO4", 1), 10);
    EXPECT_EQ(MatchBracket("[Cu(NH3)4]SO4", 4), 8);
    EXPECT_EQ(MatchBracket("(<)>", 1), 4);
    EXPECT_EQ(MatchBracket("(H2O", 1), 0);
    EXPECT_EQ(MatchBracket("[(])", 2), 0);
}

TEST_F(ReadersTest, BalanceCountsEachKindInASignedByte) {
    EXPECT_TRUE(IsBalancedFormula(""));
    EXPECT_TRUE(IsBalancedFormula("[Cu(NH3)4]SO4"));
    EXPECT_TRUE(IsBalancedFormula("(<)>")) << "kinds are counted separately";
    EXPECT_FALSE(IsBalancedFormula(")("));
    EXPECT_FALSE(IsBalancedFormula("(H2O"));
    // A space and a non-ASCII middle dot (C2 B7) both make a text unbalanced, whatever its
    // brackets.
    EXPECT_FALSE(IsBalancedFormula("H 2O"));
    EXPECT_FALSE(IsBalancedFormula("H\xC2\xB7O"));
    // Nesting depth fits a signed byte: 127 levels pass and 128 fail. Two kinds at 127 each still
    // pass because they are counted separately.
    EXPECT_TRUE(IsBalancedFormula(std::string(127, '(') + "H" + std::string(127, ')')));
    EXPECT_FALSE(IsBalancedFormula(std::string(128, '(') + "H" + std::string(128, ')')));
    EXPECT_TRUE(IsBalancedFormula(std::string(127, '(') + std::string(127, '[') + "H" +
                                  std::string(127, ']') + std::string(127, ')')));
}

TEST_F(ReadersTest, FindBadSymbolPointsAtTheFirstLetterThatDoesNotRead) {
    struct Case {
        const char* text;
        int position;
    } cases[] = {
        {"", 0},    {"H2O", 0}, {"NaCl", 0}, {"CO", 0},   {"Co", 0},    {"Zn", 0},
        {"h2o", 1}, {"Hx", 2},  {"X", 1},    {"NACL", 2}, {"Cuso4", 3}, {"Xx", 1},
        {"Jo", 1},  {"C2o", 3}, {"(Hg)", 0}, {"<Ph>", 3}, {"HeH", 0},   {"Zx", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(FindBadSymbol(c.text), c.position) << c.text;
}

TEST_F(ReadersTest, FindBadSymbolLeavesTheFlagOfItsFailedLookups) {
    FormulaErrorFlag = false;
    EXPECT_EQ(FindBadSymbol("Zn"), 0);
    // The result is 0, yet a failed one-letter lookup along the way has set the flag.
    EXPECT_TRUE(FormulaErrorFlag) << "Zn also tries Z";
    FormulaErrorFlag = false;
    EXPECT_EQ(FindBadSymbol("NaCl"), 0);
    EXPECT_FALSE(FormulaErrorFlag);
}

TEST_F(ReadersTest, ResumedSymbolScanEqualsTheFullScanWhenThePrefixReads) {
    const char* texts[] = {"CuSO4", "NACL", "COcO", "Cox", "HeHx", "(NH4)2Xe", "CUSO4"};
    for (std::string_view t : texts) {
        const int full = FindBadSymbol(t);
        // Resuming is compared only at starts before the bad letter. For "NACL" (full 2) that is
        // only from 1; for "CuSO4" (full 0) it is every start from 1 to 5.
        const int limit = full == 0 ? static_cast<int>(t.size()) : full - 1;
        for (int from = 1; from <= limit; ++from)
            EXPECT_EQ(FindBadSymbolFrom(t, from), full) << t << " from " << from;
    }
}
