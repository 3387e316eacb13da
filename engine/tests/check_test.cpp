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
    for (const Case& c : cases) EXPECT_EQ(CheckFormula(c.text), c.code) << c.text;
}

TEST_F(CheckTest, ANumberTooLongForADoubleIsANumberError) {
    EXPECT_EQ(CheckFormula("H" + std::string(400, '9')), 6);
    EXPECT_EQ(CheckFormula("H" + std::string(300, '9')), 0);
}

TEST_F(CheckTest, NoInputGivesCodeTen) {
    const char* designations[] = {"{13Xx}", "{13x}", "{13}", "{X}", "{1X}", "{Q}"};
    for (const char* d : designations) EXPECT_NE(CheckFormula(d), 10) << d;
}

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
