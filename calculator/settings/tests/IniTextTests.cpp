// Typed values as hand-edited INI files hold them.
#include "IniText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "TempFolder.h"

using ini::ParseIniFloat;
using ini::ParseIniInteger;

// Holds one input text and the int it should parse to, or nullopt when no int fits.
struct IntegerCase {
    const char* text;
    std::optional<int> expected;
};

TEST(ParseIniInteger, DecimalHexadecimalAndNonIntegers) {
    // Accepted: surrounding blanks, one sign, leading zeros, and a 0x or 0X hex prefix, within the
    // 32-bit int range. Rejected: empty or blank text, trailing junk, inner blanks, signs after
    // 0x, doubled or bare signs, the "$" prefix, and values just past the range.
    const IntegerCase cases[] = {
        {"4", 4},
        {"  12\t", 12},
        {"-3", -3},
        {"+7", 7},
        {"0", 0},
        {"007", 7},
        {"0x1F", 31},
        {"0XfF", 255},
        {"0x0", 0},
        {"0x7FFFFFFF", 2147483647},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        // not an integer, or none that fits
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"4.5", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"0x", std::nullopt},
        {"0x-1", std::nullopt},
        {"0x+1", std::nullopt},
        {"0xG", std::nullopt},
        {"0x80000000", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"$1F", std::nullopt},
    };
    for (const IntegerCase& c : cases) EXPECT_EQ(ParseIniInteger(c.text), c.expected) << c.text;
}

struct FloatCase {
    const char* text;
    std::optional<double> expected;
};

TEST(ParseIniFloat, DotSeparatorExponentAndNonNumbers) {
    // Only a dot separates decimals, and an exponent with leading zeros such as E-005 is accepted.
    // inf, nan, 1e999 (too large for a double), hex, commas and trailing text give nullopt.
    const FloatCase cases[] = {
        {"1.00794", 1.00794},
        {" 22.98976928 ", 22.98976928},
        {"12", 12.0},
        {"-2.5", -2.5},
        {"+3.5", 3.5},
        {"1.5E-005", 1.5e-5},
        {"1e3", 1000.0},
        {".5", 0.5},
        {"0.1", 0.1},
        // no number
        {"", std::nullopt},
        {"1,5", std::nullopt},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12 g", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e999", std::nullopt},
        {"0x10", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(ParseIniFloat(c.text), c.expected) << c.text;
}

// The program calls setlocale; a German locale writes "1,5". Files must read the same anyway.
TEST(ParseIniFloat, IgnoresTheLocalesDecimalSeparator) {
    TempFolder folder;
    // localedef builds a German locale in the temporary folder, with its output discarded. LOCPATH
    // then points setlocale at it, so no system locale is needed.
    const std::string command =
        "localedef -i de_DE -f UTF-8 " + folder.File("de_DE.UTF-8") + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "cannot build a de_DE locale here";
    ::setenv("LOCPATH", folder.Path().c_str(), 1);
    // The checks run only when the locale loaded and really uses a comma as its decimal point.
    const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr &&
                          std::string(std::localeconv()->decimal_point) == ",";
    if (switched) {
        EXPECT_EQ(ParseIniFloat("1.00794"), 1.00794);
        EXPECT_EQ(ParseIniFloat("1,5"), std::nullopt);
    }
    // The C locale and the environment are restored before any skip, so later tests are
    // unaffected.
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    if (!switched) GTEST_SKIP() << "the de_DE locale did not load";
}

// Only A–Z and a–z fold. Other bytes, including non-ASCII ones, must match exactly. The "@"/"`"
// pair differs only by bit 0x20 but is not folded, because neither is a letter.
TEST(EqualsIgnoreAsciiCase, OnlyAsciiLettersFold) {
    EXPECT_TRUE(ini::EqualsIgnoreAsciiCase("AutoPrecise", "autoprecise"));
    EXPECT_TRUE(ini::EqualsIgnoreAsciiCase("User Define Atom Weight", "USER DEFINE ATOM WEIGHT"));
    EXPECT_TRUE(ini::EqualsIgnoreAsciiCase("甲基", "甲基"));
    EXPECT_FALSE(ini::EqualsIgnoreAsciiCase("Me", "Me "));
    EXPECT_FALSE(ini::EqualsIgnoreAsciiCase("[", "{")); // 0x5B vs 0x7B differ by the case bit
    EXPECT_FALSE(ini::EqualsIgnoreAsciiCase("@", "`"));
}
