// One rounding for every mean: half away from zero, on the decimal that a
// mean of whole numbers stands for. RN 23.25 showed as 23.3 in the window's
// Means tab and 23.2 in orvel-cli means, which rounded the binary value
// half to even.
#include <gtest/gtest.h>

#include "foundation/FixedText.h"

using orvel::HalfAwayDecimals;

TEST(HalfAwayDecimals, RoundsAHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {23.25, 1, "23.3"},   {-23.25, 1, "-23.3"}, {23.15, 1, "23.2"},  {23.05, 1, "23.1"},   {23.24, 1, "23.2"},
        {0.05, 1, "0.1"},     {0.04, 1, "0.0"},     {-0.04, 1, "0.0"},   {-0.05, 1, "-0.1"},   {4.625, 2, "4.63"},
        {9.125, 2, "9.13"},   {9.995, 2, "10.00"},  {99.95, 1, "100.0"}, {2.5, 0, "3"},        {-2.5, 0, "-3"},
        {0.0, 1, "0.0"},      {-0.0, 2, "0.00"},    {1e20, 1, "100000000000000000000.0"},       {21.75, 2, "21.75"},
        {1.0 / 3.0, 2, "0.33"}, {2.0 / 3.0, 1, "0.7"},
    };
    for (const Case& c : cases) EXPECT_EQ(HalfAwayDecimals(c.value, c.decimals), c.text) << c.value;
}

// Every mean of whole numbers over a month's days, rounded as by hand: the
// nearest tenth, a half upwards.
TEST(HalfAwayDecimals, AMeanOfWholeNumbersRoundsAsByHand) {
    for (long days = 1; days <= 31; ++days) {
        for (long sum = 0; sum <= 4000; ++sum) {
            const long tenths = (20 * sum + days) / (2 * days);  // round(10 sum / days), a half up
            const std::string expected = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
            const double mean = static_cast<double>(sum) / static_cast<double>(days);
            ASSERT_EQ(HalfAwayDecimals(mean, 1), expected) << sum << " / " << days;
        }
    }
}
