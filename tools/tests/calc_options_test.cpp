#include "calc_options.h"

#include <gtest/gtest.h>

namespace {

bool Parse(std::vector<std::string> args, TCalcOptions& options, std::string& error) {
    return ParseCalcOptions(args, options, error);
}

} // namespace

TEST(CalcOptions, ValuesInBothSpellingsAndFormulasAround) {
    TCalcOptions o;
    std::string error;
    ASSERT_TRUE(
        Parse({"H2O", "--set", "2", "--decimals=3", "--auto", "--ini", "a.ini", "--json",
               "--correct", "--limit", "5", "--no-short", "--normalize", "--", "--H", "-h", "NaCl"},
              o, error))
        << error;
    EXPECT_EQ(o.WeightSet, 2);
    EXPECT_EQ(o.Decimals, 3);
    EXPECT_TRUE(o.AutoPrecise);
    EXPECT_EQ(o.IniPath, "a.ini");
    EXPECT_TRUE(o.Json && o.Correct && o.NoShortNames && o.Normalize);
    EXPECT_TRUE(o.IniGiven);
    EXPECT_FALSE(o.Help) << "after --, -h is a formula";
    EXPECT_EQ(o.Limit, 5);
    EXPECT_EQ(o.Formulas, (std::vector<std::string>{"H2O", "--H", "-h", "NaCl"}));
}

TEST(CalcOptions, UsageErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--set", "5"}, "--set"},        {{"--set"}, "needs a value"},
        {{"--decimals", "7"}, "0 to 6"},  {{"--decimals", "x"}, "'x'"},
        {{"--limit", "-1"}, "--limit"},   {{"--frobnicate"}, "unknown option"},
        {{"--json=1"}, "takes no value"}, {{"--ini"}, "needs a value"},
    };
    for (const Case& c : cases) {
        TCalcOptions o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(CalcOptions, ASingleDashIsAFormula) {
    TCalcOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"-H2O", "-"}, o, error));
    EXPECT_EQ(o.Formulas, (std::vector<std::string>{"-H2O", "-"}));
}

TEST(CalcOptions, DashHIsHelpAndAnEmptyIniIsStillGiven) {
    TCalcOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"-h"}, o, error));
    EXPECT_TRUE(o.Help);
    EXPECT_TRUE(o.Formulas.empty());
    TCalcOptions empty;
    ASSERT_TRUE(Parse({"--ini="}, empty, error));
    EXPECT_TRUE(empty.IniGiven) << "an empty name is a file that cannot be read, not no file";
}
