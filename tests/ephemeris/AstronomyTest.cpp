#include <gtest/gtest.h>

#include "foundation/Calendar.h"
#include "support/Digits.h"
#include "ephemeris/SolarFormulas.h"
#include "foundation/Angles.h"
#include "ephemeris/Horizon.h"

using namespace orvel;

TEST(JulianDay, ReproducesReferenceDates) {
    struct Case {
        int y, m, d, h;
        double jd;
    };
    const Case cases[] = {
        {2000, 1, 1, 12, 2451545.0},
        {1990, 1, 0, 0, 2447891.5},   // day 0 is the last day of the month before
        {1582, 10, 4, 0, 2299159.5},  // the last Julian-calendar day ...
        {1582, 10, 15, 0, 2299160.5}, // ... and the first Gregorian one, consecutive
        {-4712, 1, 1, 12, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JulianDay(c.y, c.m, c.d, c.h, 0, 0), c.jd) << c.y << "-" << c.m << "-" << c.d;
}

TEST(JulianDay, TimeOfDayAddsItsFraction) {
    EXPECT_DOUBLE_EQ(JulianDay(2000, 1, 1, 18, 0, 0) - JulianDay(2000, 1, 1, 0, 0, 0), 0.75);
    EXPECT_NEAR(JulianDay(2000, 1, 1, 0, 0, 30.0) - JulianDay(2000, 1, 1, 0, 0, 0), 30.0 / 86400, 1e-9);
}

TEST(IsLeapYear, FollowsTheGregorianRule) {
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(MonthLength(2000, 2), 29);
    EXPECT_EQ(MonthLength(1900, 2), 28);
    EXPECT_EQ(MonthLength(2001, 12), 31);
}

TEST(SiderealTime, ReproducesReferenceValues) {
    EXPECT_DIGITS(SiderealTime(2000, 1, 1, 0, 0, 0), "6.664520");
    EXPECT_DIGITS(SiderealTime(1990, 1, 1, 0, 0, 0), "6.692241");  // T0 negative before reduction
    EXPECT_DIGITS(SiderealTime(2010, 6, 21, 12, 0, 0), "5.971743");
}

TEST(AltAzimuth, NeverTakesAnInverseOutsideItsDomain) {
    // Observer at the equator with the body at the zenith: the altitude test
    // value reaches 1 and the azimuth falls back to 0.
    double alt = 0, az = 0;
    AltAzimuth(0.0, 0.0, 6.0, 0.0, 6.0, alt, az);
    EXPECT_NEAR(alt, 90.0, 1e-6);
    EXPECT_TRUE(az >= 0.0 && az <= 360.0);
    // Pole observers take the special cases.
    AltAzimuth(90.0, 0.0, 0.0, 10.0, 3.0, alt, az);
    EXPECT_EQ(alt, 10.0);
    EXPECT_DOUBLE_EQ(az, 3.0 * 15 - 180 + 360);
}
