/*
 * Tests formula checking: the code from CheckFormula (0 when the text passes), the code from
 * LocateFormulaError with the 1-based, inclusive byte range of the fault, the message table,
 * HasAngleBrackets, and the depth at which each bracket kind is refused. The case tables fix which
 * code the first failing check gives for each text, so a change in the order of the checks shows
 * up here.
 */
#include "engine_fixture.h"

using namespace chem;

using CheckTest = EngineTest;

TEST_F(CheckTest, CodesNameTheFirstFailingCheck) {
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"", 0},
        {"H2O", 0},
        {"CuSO4-5H2O", 0},
        {"[Cu(NH3)4]SO4", 0},
        {"H.5", 0},
        {"CO", 0},
        {"Co", 0},
        {"Xe", 0},
        {"NaCl", 0},
        {"<C6H5>3P", 0},
        {"H 2O", 1},
        {"H2O*", 1},
        {"H2O\xC2\xB7", 1},
        {"H_2O", 1},
        {"(H2O", 2},
        {"H2O)", 2},
        {"[H2O", 4},
        {"H2O]", 4},
        {"([)]", 3},
        {"(]", 3},
        {"(<)>", 3},
        {"<(>)", 12},
        {"<H", 12},
        {"H>", 12},
        {"H1..2", 6},
        {"{13C}", 0},
        {"{C}", 0},
        {"{13Cl}", 0},
        {"{}", 11},
        {"{13}", 11},
        {"{C13}", 11},
        {"{13CO}", 11},
        {"{0C}", 9},
        {".C", 0},
        {"{.C}", 9},
        {"{13c}", 5},
        {"{13Xx}", 5},
        {"{{C}}", 7},
        {"}}", 7},
        {"}", 8},
        {"{C}}", 8},
        {"}{", 8},
        {"{1.5.2C}", 6},
        {"h2o", 5},
        {"Hx", 5},
        {"X", 5},
        {"NACL", 5},
        {"Cuso4", 5},
        {"{13C}O2", 0},
        {"{2H}2O", 0},
        {"(H2O+CO2)2", 0},
        {"[(H2O]", 3},
    };
    // Each text yields one code only; for "([)]" the tables expect code 3, not the code of either
    // unclosed bracket.
    for (const Case& c : cases) EXPECT_EQ(CheckFormula(c.text), c.code) << c.text;
}

TEST_F(CheckTest, ANumberTooLongForADoubleIsANumberError) {
    // 400 nines are about 1e400, past the largest double (about 1.8e308), so the number is
    // refused; 300 nines, about 1e300, still fit, and the text passes.
    EXPECT_EQ(CheckFormula("H" + std::string(400, '9')), 6);
    EXPECT_EQ(CheckFormula("H" + std::string(300, '9')), 0);
}

TEST_F(CheckTest, NoInputGivesCodeTen) {
    const char* designations[] = {"{13Xx}", "{13x}", "{13}", "{X}", "{1X}", "{Q}"};
    // Only asserts that none of these malformed designations is given code 10.
    for (const char* d : designations) EXPECT_NE(CheckFormula(d), 10) << d;
}

// Every code used in the tables has an entry, and no entry is empty.
TEST_F(CheckTest, EveryCodeHasItsMessage) {
    EXPECT_EQ(FormulaErrorMessages[0], "正确！");
    EXPECT_EQ(FormulaErrorMessages[5], "分子式中有非法元素符号！");
    EXPECT_EQ(FormulaErrorMessages[12], "尖括号错误！");
    for (auto message : FormulaErrorMessages) EXPECT_FALSE(message.empty());
}

TEST_F(CheckTest, AngleBracketsAreFoundAnywhere) {
    EXPECT_TRUE(HasAngleBrackets("<Ph>"));
    EXPECT_TRUE(HasAngleBrackets("H>"));
    EXPECT_FALSE(HasAngleBrackets("H2O"));
    EXPECT_FALSE(HasAngleBrackets(""));
}

TEST_F(CheckTest, ThePlaceOfEachFault) {
    struct Case {
        std::string text;
        int code, start, end;
    } cases[] = {
        {"H2O", 0, 0, 0},
        {"", 0, 0, 0},
        {"H 2O", 1, 2, 2},
        {"H2O*", 1, 4, 4},
        {"H2O\xC2\xB7"
         "5H2O",
         1, 4, 5},                    // the whole two-byte character
        {"H2\xE2\x82\x82O", 1, 3, 5}, // a subscript two: three bytes
        {"H2\xff"
         "O",
         1, 3, 3}, // a stray byte stands alone
        {"(H2O", 2, 1, 1},
        {"H2O)", 2, 4, 4},
        {"((H)2(O", 2, 6, 6}, // the innermost bracket left open
        {"[H2O", 4, 1, 1},
        {"H2O]", 4, 4, 4},
        {"([)]", 3, 3, 3},
        {"(<)>", 3, 3, 3},
        {"<(>)", 12, 3, 3},
        {"<H", 12, 1, 1},
        {"H>", 12, 2, 2},
        {"H1..2O", 6, 2, 5},
        {"CH3{1.5.2C}", 6, 5, 9},
        {"H" + std::string(400, '9'), 6, 2, 401},
        {"{{C}}", 7, 2, 2},
        {"H}}", 7, 3, 3},
        {"}", 8, 1, 1},
        {"{C}}", 8, 4, 4},
        {"H2{C", 8, 3, 3},
        {"}{", 8, 2, 2},
        {"H{0C}", 9, 2, 5},
        {"H{}O", 11, 2, 3},
        {"H{13CO}", 11, 2, 7},
        {"H{13c}", 5, 2, 6},
        {"h2o", 5, 1, 1},
        {"H2Xe3Q", 5, 6, 6},
        {"Hx", 5, 1, 2}, // a capital and a small letter read as one symbol
        {"Xx2", 5, 1, 2},
        {"Cuso4", 5, 3, 3},
        {"NACL", 5, 2, 2}, // no element A
    };
    for (const Case& c : cases) {
        // Start and End are 1-based and inclusive, and both are 0 when the text passes. A
        // multi-byte UTF-8 character is covered whole, so the middle dot takes bytes 4..5 and the
        // subscript two takes 3..5, while a byte that starts no valid sequence stands alone.
        const TFormulaError fault = LocateFormulaError(c.text);
        EXPECT_EQ(fault.Code, c.code) << c.text;
        EXPECT_EQ(fault.Start, c.start) << c.text;
        EXPECT_EQ(fault.End, c.end) << c.text;
        // CheckFormula must give the same code that LocateFormulaError found.
        EXPECT_EQ(CheckFormula(c.text), c.code) << c.text;
    }
}

// From 128 levels of one kind the evaluators read a text as unbalanced; the check must refuse it
// rather than pass it with a weight of 0.
TEST_F(CheckTest, DeepNestingIsRefusedWhereTheEvaluatorsStop) {
    // Builds depth openers, one H, then depth closers; depth 2 with '(' gives "((H))".
    auto nested = [](int depth, char open, char close) {
        return std::string(static_cast<size_t>(depth), open) + "H" +
               std::string(static_cast<size_t>(depth), close);
    };
    struct Case {
        char open, close;
        int code;
    } kinds[] = {{'(', ')', 2}, {'[', ']', 4}, {'<', '>', 12}};
    for (const Case& k : kinds) {
        const std::string ok = nested(127, k.open, k.close);
        EXPECT_EQ(CheckFormula(ok), 0) << k.open;
        EXPECT_DOUBLE_EQ(CalcFormulaWeight(ok), 1.00794) << k.open;
        // At 128 the fault starts at byte 128, the opener that goes one level too deep, and
        // CalcFormulaWeight returns 0 for it.
        const std::string deep = nested(128, k.open, k.close);
        const TFormulaError fault = LocateFormulaError(deep);
        EXPECT_EQ(fault.Code, k.code) << k.open;
        EXPECT_EQ(fault.Start, 128) << k.open; // the opener one level too deep
        EXPECT_EQ(CalcFormulaWeight(deep), 0) << "the evaluator's own limit, unchanged";
    }
    // Kinds are counted apart: 127 of each, interleaved, read; one more round one does not.
    std::string mixed, mixedClose;
    // 127 of each kind, interleaved, pass because depths are counted per kind; wrapping the H once
    // more in either kind takes that kind to 128 and gives its code.
    for (int k = 0; k < 127; ++k) {
        mixed += "([";
        mixedClose = "])" + mixedClose;
    }
    EXPECT_EQ(CheckFormula(mixed + "H" + mixedClose), 0);
    EXPECT_DOUBLE_EQ(CalcFormulaWeight(mixed + "H" + mixedClose), 1.00794);
    EXPECT_EQ(CheckFormula(mixed + "(H)" + mixedClose), 2);
    EXPECT_EQ(CheckFormula(mixed + "[H]" + mixedClose), 4);
    // The first fault in reading order wins: an illegal character before the depth.
    EXPECT_EQ(CheckFormula("*" + nested(128, '(', ')')), 1);
}
