#include <gtest/gtest.h>

#include "ui/state/PickerCarry.h"

using namespace orvel;

TEST(PickerCarry, DateWrapsAreCarriedByTheOldMonthsLength) {
    struct Case {
        int y0, m0, d0, m, d;
        int days;
    };
    const Case cases[] = {
        {2001, 1, 31, 1, 1, 31},     // day up past 31 January
        {2001, 2, 28, 2, 1, 28},     // past 28 February 2001
        {2000, 2, 28, 2, 29, 0},     // 2000 has a 29th
        {2000, 3, 1, 3, 31, -31},    // day down past 1 March
        {2006, 12, 15, 1, 15, 365},  // month up past December
        {2000, 12, 15, 1, 15, 366},  // ... of a leap year
        {2006, 1, 15, 12, 15, -365}, // month down past January
        {2006, 1, 1, 1, 31, -31},    // day down past 1 January
        {2006, 6, 10, 6, 11, 0},     // no wrap
        {2001, 1, 31, 2, 28, 0},     // a month step that clamped the day
        {2006, 12, 1, 1, 31, 365 - 31},  // month and day wrapped together
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateCarryDays(c.y0, c.m0, c.d0, c.m, c.d), c.days)
            << c.y0 << "-" << c.m0 << "-" << c.d0 << " to " << c.m << "-" << c.d;
}

TEST(PickerCarry, TimeWrapsCarryMinutesHoursAndDays) {
    EXPECT_EQ(TimeCarrySeconds(59, 59, 59, 0), 60);
    EXPECT_EQ(TimeCarrySeconds(59, 30, 0, 30), 3600);
    EXPECT_EQ(TimeCarrySeconds(0, 0, 0, 59), -60);
    EXPECT_EQ(TimeCarrySeconds(0, 30, 59, 30), -3600);
    EXPECT_EQ(TimeCarrySeconds(12, 30, 13, 30), 0);
    EXPECT_EQ(HourCarryDays(23, 0), 1);
    EXPECT_EQ(HourCarryDays(0, 23), -1);
    EXPECT_EQ(HourCarryDays(11, 12), 0);
}
