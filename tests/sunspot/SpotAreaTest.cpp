/*
 * Checks a spot's area from the count of grid squares to the text on its label. ComputeSpotArea
 * takes the squares, the area of one square, the disk's diameter and the distance from the centre
 * in degrees; AreaText then takes that area with the same distance and gives the text and the red
 * flag. An empty distance means off the disk: the area is 0 and the text a dash.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "readouts/Readouts.h"
#include "sunspot/EntryRules.h"
#include "sunspot/SpotArea.h"
#include "sunspot/SpotPosition.h"

using namespace orvel;

namespace {
const double InchGrid = GridSquareAreaOf(GridSize::TwentyFifthInch);
constexpr std::optional<double> OffDisk;
}

TEST(ComputeSpotArea, ReproducesTheReferenceAreas) {
    struct Case {
        const char* what;
        double squares, grid, disk;
        std::optional<double> rho;
        double area;  // to the last bit, where `digits` is empty
        const char* digits;
        const char* text;
        bool red;
    };
    // The first row is 10 mm² in millionths of twice the disk's area: 10 * 1e6 / (2 * pi * 50 *
    // 50) = 636.62. At 60 degrees it is divided by cos 60, which doubles it. Red starts at exactly
    // 60 degrees, even with no squares.
    const Case cases[] = {
        {"10 squares, 100 mm disk, centre", 10, 1.0, 100, 0, 636.6197723675814, "", "  640", false},
        {"the same on the 1/25 in grid", 10, InchGrid, 100, 0, 657.1545797450701, "", "  660", false},
        {"the same 60 degrees out", 10, 1.0, 100, 60, 1273.2395447351626, "", "1270", true},
        {"100 squares", 100, 1.0, 100, 0, 0, "6366.2", "6370", false},
        {"1 square, 150 mm disk", 1, 1.0, 150, 0, 0, "28.29", "    30", false},
        {"no squares at 60 degrees: still red", 0, 1.0, 100, 60, 0.0, "", "      0", true},
        {"no squares just inside 60 degrees", 0, 1.0, 100, 59.999, 0.0, "", "      0", false},
        {"no squares off the disk", 0, 1.0, 100, OffDisk, 0.0, "", "     -", false},
        {"many squares off the disk", 5000, 1.0, 100, OffDisk, 0.0, "", "     -", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double area = ComputeSpotArea(c.squares, c.grid, c.disk, c.rho);
        // Tests the first character, which is NUL for an empty string. The tolerance of 0.006
        // allows for a figure printed to two decimals.
        if (*c.digits) {
            EXPECT_NEAR(area, std::stod(c.digits), 0.006);
        } else {
            EXPECT_EQ(area, c.area);
        }
        const AreaReadout shown = AreaText(area, c.rho);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.red, c.red);
    }
}

// To the nearest 10, halves up, with the leading spaces by size.
TEST(AreaText, RoundsToTensAndPadsBySize) {
    struct Case {
        double area;
        const char* text;
    };
    // Padding follows the rounded value, not the area: 95.0 becomes 100 and is padded as three
    // digits. A million would need a seventh digit, so it shows the dash.
    const Case cases[] = {
        {0.0, "      0"},   {-0.0, "      0"},   {4.9, "      0"},     {5.0, "    10"},        {94.9, "    90"},
        {95.0, "  100"},    {994.9, "  990"},    {995.0, "1000"},      {999994.9, "999990"},
        {1e6, "     -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        EXPECT_EQ(AreaText(c.area, 10).text, c.text);
    }
}

// Absurd counts and diameters never show "inf", "nan" or hundreds of
// digits: the label shows the dash of a spot without a figure.
TEST(AreaText, AbsurdAreasShowNoFigure) {
    struct Case {
        const char* what;
        double squares, disk;
    } cases[] = {
        {"an area of 301 digits", 1e300, 150},
        {"an infinite area", 1e308, 150},
        {"0 squares on a disk whose area underflows", 0, 1e-300},
        {"one square on it", 1, 1e-300},
        {"just past six digits", 15710, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A diameter of 1e-300 squares to 0 in a double, so dividing by the disk's area can give
        // nan for 0 squares and infinity for one.
        const AreaReadout shown = AreaText(ComputeSpotArea(c.squares, 1.0, c.disk, 0), 0);
        EXPECT_EQ(shown.text, "     -");
        EXPECT_FALSE(shown.red);
    }
    // The other side of the limit: 15700 squares give about 999493, still six digits, while 15710
    // give about 1000130.
    EXPECT_EQ(AreaText(ComputeSpotArea(15700, 1.0, 100, 0), 0).text, "999490");
}
