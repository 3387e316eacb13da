/*
 * Checks that ParseCalcOptions turns argument lists into the expected TCalcOptions fields and that
 * bad lists are refused with an error naming the problem. Each test builds a fresh TCalcOptions
 * and calls the parser through the local Parse helper. Table-driven tests loop over cases and tag
 * each failure with the case's first argument. The success cases check both "--name value" and
 * "--name=value" spellings, the "--" separator, and that the isotope options are accepted in any
 * order.
 */
#include "calc_options.h"

#include <gtest/gtest.h>

namespace {

// Takes the vector by value so that each test can pass a brace list straight in.
bool Parse(std::vector<std::string> args, TCalcOptions& options, std::string& error) {
    return ParseCalcOptions(args, options, error);
}

} // namespace

// Formulas may come before and after options, and everything after "--" is a formula even if it
// starts with dashes.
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
    // IniGiven is what PrepareEngine checks to decide whether to load a file, so it must be set
    // alongside IniPath.
    EXPECT_TRUE(o.IniGiven);
    // Without the "--", "-h" would have set Help instead.
    EXPECT_FALSE(o.Help) << "after --, -h is a formula";
    EXPECT_EQ(o.Limit, 5);
    EXPECT_EQ(o.Formulas, (std::vector<std::string>{"H2O", "--H", "-h", "NaCl"}));
}

// Each case must fail, and the error must contain the quoted fragment: the option name, a range
// such as "0 to 6", or the bad value in quotes.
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
        // c.args[0] is printed so that a failing case can be told apart from the others.
        EXPECT_FALSE(Parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// Only the listed options are recognised, so "-H2O" and a lone "-" are kept as formulas rather
// than rejected as unknown options.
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
    // The file name is empty, yet a settings file was still asked for, so the run must fail later
    // rather than fall back to defaults.
    EXPECT_TRUE(empty.IniGiven) << "an empty name is a file that cannot be read, not no file";
}

// Both IsotopesMin and Resolution default to 0.01. Resolution 0 is accepted, and "--resolution"
// may come before "--isotopes".
TEST(CalcOptions, IsotopePatternOptions) {
    struct Case {
        std::vector<std::string> args;
        bool isotopes;
        double min, resolution;
        bool nominal;
    } cases[] = {
        {{"H2O"}, false, 0.01, 0.01, false},
        {{"--isotopes", "H2O"}, true, 0.01, 0.01, false},
        {{"--isotopes", "--isotopes-min", "0.5", "--resolution=0.001"}, true, 0.5, 0.001, false},
        {{"--isotopes", "--isotopes-min=0.0001", "--resolution", "0"}, true, 0.0001, 0, false},
        {{"--isotopes", "--nominal", "--isotopes-min", "100"}, true, 100, 0.01, true},
        {{"--resolution", "1e-3", "--isotopes"}, true, 0.01, 0.001, false},
    };
    for (const Case& c : cases) {
        TCalcOptions o;
        std::string error;
        ASSERT_TRUE(Parse(c.args, o, error)) << c.args[0] << ": " << error;
        EXPECT_EQ(o.Isotopes, c.isotopes) << c.args[0];
        // Exact equality on doubles holds because parsing "0.5" or "1e-3" yields the same double
        // as the literal.
        EXPECT_EQ(o.IsotopesMin, c.min) << c.args[0];
        EXPECT_EQ(o.Resolution, c.resolution) << c.args[0];
        EXPECT_EQ(o.Nominal, c.nominal) << c.args[0];
    }
}

// Resolution, isotopes-min and nominal are refused without "--isotopes"; nominal and resolution
// cannot be combined. Resolution must lie within 0 to 100 and isotopes-min within 0.0001 to 100,
// and a value with trailing characters, inf or nan is refused.
TEST(CalcOptions, IsotopeOptionErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--resolution", "0.1", "H2O"}, "--resolution goes with --isotopes"},
        {{"--isotopes-min", "1"}, "--isotopes-min goes with --isotopes"},
        {{"--nominal"}, "--nominal goes with --isotopes"},
        {{"--isotopes", "--nominal", "--resolution", "1"}, "exclude each other"},
        {{"--isotopes", "--resolution", "-0.1"}, "0 to 100, not '-0.1'"},
        {{"--isotopes", "--resolution", "101"}, "0 to 100"},
        {{"--isotopes", "--resolution", "inf"}, "'inf'"},
        {{"--isotopes", "--resolution", "nan"}, "'nan'"},
        {{"--isotopes", "--resolution", "0.1u"}, "'0.1u'"},
        {{"--isotopes", "--resolution"}, "needs a value"},
        {{"--isotopes", "--isotopes-min", "0"}, "0.0001 to 100"},
        {{"--isotopes", "--isotopes-min", "100.5"}, "0.0001 to 100"},
        {{"--isotopes=1"}, "takes no value"},
        {{"--nominal=yes", "--isotopes"}, "takes no value"},
    };
    for (const Case& c : cases) {
        TCalcOptions o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}
