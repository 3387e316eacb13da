/*
 * Checks the number formatters. FormatGeneral writes up to fifteen significant digits, plain or as
 * a mantissa with an E exponent of at least three digits. FormatFixed rounds to a given number of
 * decimals, and FormatAmount chooses between the two by its style. No engine state is involved, so
 * these tests use plain TEST without the fixture.
 */
#include "engine_fixture.h"

#include <cmath>
#include <limits>

using namespace chem;

TEST(FormatGeneral, FifteenSignificantDigitsPlainOrScientific) {
    struct Case {
        double x;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {18.01528, "18.01528"},
        {249.685, "249.685"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-2.5, "-2.5"},
        {0.00015, "0.00015"},
        {0.0001, "0.0001"},
        {0.000015, "1.5E-005"},
        {0.00001, "1E-005"},
        {2e20, "2E020"},
        {1e15, "1E015"},
        {999999999999999.0, "999999999999999"},
        {123456789012345678.0, "1.23456789012346E017"},
        {9.9999999999999999e14, "1E015"},
        {9.999999999999999, "10"},
        {1e100, "1E100"},
        {1.5e-300, "1.5E-300"},
        {100, "100"},
        {1234.5, "1234.5"},
        {0.5, "0.5"},
        {123456789012344.5, "123456789012345"}, // an exact tie goes away from zero
        {-123456789012344.5, "-123456789012345"},
    };
    // Values round to fifteen digits first, so 9.999999999999999 gives 10 and 0.1 + 0.2 gives 0.3.
    // 0.0001 stays plain but 0.000015 turns scientific, and 1e15 is scientific while
    // 999999999999999 is not. -0.0 prints as 0.
    for (const Case& c : cases) EXPECT_EQ(FormatGeneral(c.x), c.text) << c.x;
}

TEST(FormatGeneral, NonFiniteValuesHaveNames) {
    // The sign is kept only on negative infinity.
    EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FormatGeneral(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FormatFixed, RoundsToNDecimalsWithTiesAwayFromZero) {
    struct Case {
        double x;
        int n;
        const char* text;
    } cases[] = {
        {36.5, 0, "37"},
        {37.5, 0, "38"},
        {0.125, 2, "0.13"},
        {2.675, 2, "2.67"}, // 2.675 is a little below the tie
        {18.01528, 4, "18.0153"},
        {-0.5, 0, "-1"},
        {-1.25, 1, "-1.3"},
        {1e20, 2, "100000000000000000000.00"},
        {0.00001, 4, "0.0000"},
        {-0.00001, 4, "0.0000"},
        {9.9995, 3, "9.999"},
        {0.99999999, 4, "1.0000"},
        {1, 6, "1.000000"},
        {0, 0, "0"},
        {999.99995, 4, "1000.0000"},
        {5e-324, 6, "0.000000"},
        {1.0000005, 6, "1.000001"},
        {2.5, 0, "3"},
    };
    // Rounding works on the stored binary value: 2.675 and 9.9995 lie just below the tie and round
    // down, while 0.125 is exact and rounds up. A result that rounds to zero loses its sign, so
    // -0.00001 gives 0.0000.
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.x, c.n), c.text) << c.x << " " << c.n;
    EXPECT_EQ(FormatFixed(std::nan(""), 2), "NAN");
}

TEST(FormatAmount, FollowsTheStyle) {
    // With the style's flag set, the amount is written in full by the general format; otherwise
    // its second member is the number of decimals.
    EXPECT_EQ(FormatAmount(18.01528, {false, 4}), "18.0153");
    EXPECT_EQ(FormatAmount(18.01528, {true, 4}), "18.01528");
    EXPECT_EQ(FormatAmount(36.5, {false, 0}), "37");
}
