/*
 * Checks the whole-degree texts of a spot's latitude and longitude, and the dash shown in place of
 * a missing position or area.
 */
#include <gtest/gtest.h>

#include "readouts/Readouts.h"
#include "sunspot/SpotPosition.h"

using namespace orvel;

// Whole degrees, halves up; the plus sign follows the latitude itself, not
// its rounded value.
TEST(SpotTexts, LatitudeAndLongitude) {
    struct Case {
        double value;
        const char* lat;
        const char* lon;
    };
    // Halves go up, so -12.5 gives -12 and -0.5 gives a plain 0. 0.3 shows +0 because the latitude
    // is above zero, and 359.6 becomes 360 without wrapping.
    const Case cases[] = {
        {0.3, "+0°", "0°"},      {-0.3, "0°", "0°"},      {0.0, "0°", "0°"},       {-0.0, "0°", "0°"},
        {12.5, "+13°", "13°"},   {-12.5, "-12°", "-12°"}, {-12.6, "-13°", "-13°"}, {-0.5, "0°", "0°"},
        {-0.51, "-1°", "-1°"},   {89.7, "+90°", "90°"},   {359.6, "+360°", "360°"}, {0.4, "+0°", "0°"},
        {359.4, "+359°", "359°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const SpotPosition s{10, c.value, c.value};
        EXPECT_EQ(LatText(s), c.lat);
        EXPECT_EQ(LongText(s), c.lon);
    }
}

TEST(SpotTexts, OffTheDiskShowsADash) {
    EXPECT_EQ(LatText(std::nullopt), "     -");
    EXPECT_EQ(LongText(std::nullopt), "     -");
    const AreaReadout area = AreaText(0.0, std::nullopt);
    EXPECT_EQ(area.text, "     -");
    EXPECT_FALSE(area.red);
}
