// Positions in the disk diagram, without painting. Pixel figures are for the
// window's 277 x 275 image, worked out by hand from the drawing rules.
#include "diagram/DiskGeometry.h"

#include "foundation/Calendar.h"
#include "foundation/Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace orvel {

void PrintTo(const PixelPoint& point, std::ostream* out) { *out << "(" << point.X << ", " << point.Y << ")"; }
void PrintTo(const PixelBox& box, std::ostream* out) {
    *out << "(" << box.Left << ", " << box.Top << ")-(" << box.Right << ", " << box.Bottom << ")";
}

namespace {

constexpr int kW = 277, kH = 275;
const double kS = DegreesFromArc(32, 0.0);  // degrees
constexpr int kLimit = static_cast<int>(kPixelLimit);
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Candidate radius of the fraction search, as the search weighs it.
double CandidateRadius(int k) {
    const double x = k * 0.01;
    return RadToDeg(std::asin(x)) - x * kS * 0.5;
}

TEST(RadiusFraction, PicksTheNearestCandidate) {
    struct Case {
        double rho, diameter, fraction;
    } cases[] = {
        {0.0, kS, 0.0},     // the disk centre
        {30.0, 0.0, 0.5},   // asin(0.5) = 30 degrees
        {30.3, 0.0, 0.5},   // nearer 30.0 than 30.66 ...
        {30.3, kS, 0.51},   // ... until the finite distance shrinks both
        {90.0, kS, 1.0},    // the limb
        {96.0, kS, 1.0},    // behind the limb
        {180.0, kS, 1.0},   // the far side's centre
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NearestRadiusFraction(c.rho, c.diameter), c.fraction) << "rho " << c.rho << " S " << c.diameter;
}

TEST(RadiusFraction, ExactTieGoesToTheSmallerFraction) {
    // Find a rho exactly halfway between two neighbouring candidates.
    int found = 0;
    for (int k = 0; k < 100; ++k) {
        const double a = CandidateRadius(k), b = CandidateRadius(k + 1);
        const double rho = a + (b - a) * 0.5;
        if (std::fabs(rho - a) != std::fabs(rho - b)) continue;
        ++found;
        EXPECT_DOUBLE_EQ(NearestRadiusFraction(rho, kS), k * 0.01) << "k " << k;
        EXPECT_DOUBLE_EQ(NearestRadiusFraction(std::nextafter(rho, kInf), kS), (k + 1) * 0.01) << "k " << k;
    }
    ASSERT_GT(found, 0) << "no exact tie among the candidates";
}

TEST(GridPoint, ProjectsCentreLimbAndFarSide) {
    struct Case {
        double phi, delta, B0, theta, fraction;
    } cases[] = {
        {0.0, 0.0, 0.0, 0.0, 0.0},       // rho exactly 0: theta 0
        {90.0, 0.0, 0.0, 0.0, 1.0},      // north pole on the limb, at the top
        {-90.0, 0.0, 0.0, 180.0, 1.0},   // south pole, at the bottom
        {0.0, 90.0, 0.0, 90.0, 1.0},     // east limb, to the right
        {0.0, 0.0, 7.0, 180.0, 0.12},    // the equator below the centre
        {-89.0, 0.0, 7.0, 180.0, 1.0},   // behind the southern limb
    };
    for (const Case& c : cases) {
        const auto polar = ProjectGridPoint(c.phi, c.delta, c.B0, kS);
        ASSERT_TRUE(polar.has_value()) << c.phi << " " << c.delta;
        EXPECT_NEAR(polar->ThetaDeg, c.theta, 1e-9) << c.phi << " " << c.delta << " " << c.B0;
        EXPECT_DOUBLE_EQ(polar->Fraction, c.fraction) << c.phi << " " << c.delta << " " << c.B0;
    }
}

TEST(GridPoint, SkipsPointsWhoseCosRhoLeavesTheRange) {
    // At B0 = 8 the meridian's point at phi = 8 has cos rho = cos^2 + sin^2,
    // which rounds to just above 1: that point is dropped, the others drawn.
    EXPECT_FALSE(ProjectGridPoint(8.0, 0.0, 8.0, kS).has_value());
    DiskView view;
    view.B0 = 8.0;
    EXPECT_EQ(MeridianPoints(view, kW, kH).size(), 180u);
    EXPECT_EQ(EquatorPoints(view, kW, kH).size(), 181u);

    view.B0 = kNaN;
    EXPECT_TRUE(MeridianPoints(view, kW, kH).empty());
    EXPECT_TRUE(EquatorPoints(view, kW, kH).empty());
}

TEST(GridLines, StraightThroughTheCentreWhenTheAxisIsUpright) {
    const DiskView view;  // B0 = 0, P = 0, north up, east right
    const auto equator = EquatorPoints(view, kW, kH);
    ASSERT_EQ(equator.size(), 181u);
    EXPECT_EQ(equator.front(), (PixelPoint{28, 138}));
    EXPECT_EQ(equator[90], (PixelPoint{138, 138}));
    EXPECT_EQ(equator.back(), (PixelPoint{247, 138}));
    for (std::size_t i = 0; i < equator.size(); ++i) {
        // West of the centre the row is exactly 138. East of it the position
        // angle comes out a hair below 90 degrees at some points (asin of a
        // quotient that rounds just under 1), and the floor of a value a hair
        // under 138 puts those points one row up.
        const int lowest = i <= 90 ? 138 : 137;
        EXPECT_GE(equator[i].Y, lowest) << "point " << i;
        EXPECT_LE(equator[i].Y, 138) << "point " << i;
        if (i > 0) {
            EXPECT_GE(equator[i].X, equator[i - 1].X) << "point " << i;
        }
    }

    const auto meridian = MeridianPoints(view, kW, kH);
    ASSERT_EQ(meridian.size(), 181u);
    EXPECT_EQ(meridian.front(), (PixelPoint{139, 29}));
    EXPECT_EQ(meridian[90], (PixelPoint{139, 138}));
    EXPECT_EQ(meridian.back(), (PixelPoint{139, 246}));
    for (std::size_t i = 1; i < meridian.size(); ++i) {
        EXPECT_EQ(meridian[i].X, 139) << "point " << i;
        EXPECT_GE(meridian[i].Y, meridian[i - 1].Y) << "point " << i;
    }
}

TEST(GridLines, PositiveB0BowsTheEquatorTowardsTheSouth) {
    for (const int flip : {1, -1}) {
        DiskView view;
        view.B0 = 7.0;
        view.FlipSign = flip;
        const auto equator = EquatorPoints(view, kW, kH);
        ASSERT_EQ(equator.size(), 181u);
        // The ends stay on the limb at mid-height; the middle sinks towards
        // the south, which is at the bottom unless the picture is flipped.
        const int middle = equator[90].Y;
        EXPECT_NEAR(equator.front().Y, 138, 1) << "flip " << flip;
        EXPECT_NEAR(equator.back().Y, 138, 1) << "flip " << flip;
        EXPECT_EQ(middle, flip == 1 ? 151 : 124) << "flip " << flip;

        // Beyond the southern limb (phi below -83) the meridian's points all
        // fall on the limb's lowest (or, flipped, highest) point.
        const auto meridian = MeridianPoints(view, kW, kH);
        ASSERT_EQ(meridian.size(), 181u);
        const PixelPoint south = flip == 1 ? PixelPoint{139, 246} : PixelPoint{139, 29};
        for (std::size_t i = 174; i < 181; ++i) EXPECT_EQ(meridian[i], south) << "flip " << flip << " point " << i;
    }
}

TEST(Compass, TextsFollowTheOrientation) {
    struct Case {
        int flip, mirror;
        const char *top, *right, *bottom, *left;
    } cases[] = {
        {1, 1, "N", "E  ", "S", "W"},
        {-1, 1, "S", "E  ", "N", "W"},
        {1, -1, "N", "W", "S", " E "},
        {-1, -1, "S", "W", "N", " E "},
    };
    for (const Case& c : cases) {
        const CompassTexts texts = CompassTextsFor(c.flip, c.mirror);
        const std::string where = "flip " + std::to_string(c.flip) + " mirror " + std::to_string(c.mirror);
        EXPECT_EQ(texts.Top, c.top) << where;
        EXPECT_EQ(texts.Right, c.right) << where;
        EXPECT_EQ(texts.Bottom, c.bottom) << where;
        EXPECT_EQ(texts.Left, c.left) << where;
    }
}

// A made-up font: 5 pixels a character, "W" 11 wide, cells 13 high.
TextSize FakeMeasure(std::string_view text) {
    return {text == "W" ? 11 : static_cast<int>(text.size()) * 5, 13};
}

TEST(Compass, TicksAndTextCellsSitOnTheirSides) {
    for (const int mirror : {1, -1}) {
        const CompassLayout layout = LayOutCompass(kW, kH, 1, mirror, FakeMeasure);
        const auto expectLine = [](const PixelLine& line, PixelPoint from, PixelPoint to) {
            EXPECT_EQ(line.From, from);
            EXPECT_EQ(line.To, to);
        };
        expectLine(layout.Top.Tick, {139, 28}, {139, 22});
        expectLine(layout.Right.Tick, {248, 138}, {253, 138});
        expectLine(layout.Bottom.Tick, {139, 246}, {139, 252});
        expectLine(layout.Left.Tick, {28, 138}, {22, 138});
        // Top: centred, its cell ending just above the tick's end.
        EXPECT_EQ(layout.Top.TextAt, (PixelPoint{137, 9}));
        // Right: one space beyond the tick, centred on the row.
        EXPECT_EQ(layout.Right.TextAt, (PixelPoint{258, 132}));
        // Bottom: its cell starting at the tick's end.
        EXPECT_EQ(layout.Bottom.TextAt, (PixelPoint{137, 252}));
        // Left: 1.1 widths of "W" short of the tick, whichever text it is:
        // trunc(22 - 12.1) = 9 for "W" and for " E " alike.
        EXPECT_EQ(layout.Left.TextAt, (PixelPoint{9, 132})) << "mirror " << mirror;
    }
}

TEST(Compass, LeftTextIsTruncatedTowardsZero) {
    // On a tiny image the left text starts left of the image: trunc(1 - 12.1)
    // is -11, where a floor would give -12.
    const CompassLayout layout = LayOutCompass(10, 10, 1, 1, FakeMeasure);
    EXPECT_EQ(layout.Left.TextAt.X, -11);
}

TEST(PoleLetter, StandsOutsideTheLimbAtPositionAngleP) {
    const TextSize letter{7, 14};
    struct Case {
        double P;
        int flip, mirror;
        PixelPoint at;
    } cases[] = {
        {0.0, 1, 1, {143, 11}},     // above the top tick, moved aside off the "N"
        {20.0, 1, 1, {174, 18}},    // towards the right
        {20.0, 1, -1, {97, 18}},    // mirrored: towards the left
        {20.0, -1, 1, {174, 243}},  // flipped: hanging below its point
        {20.0, -1, -1, {97, 243}},
        {-26.0, 1, 1, {86, 22}},
    };
    for (const Case& c : cases) {
        DiskView view;
        view.P = c.P;
        view.FlipSign = c.flip;
        view.MirrorSign = c.mirror;
        const CompassLayout compass = LayOutCompass(kW, kH, c.flip, c.mirror, FakeMeasure);
        EXPECT_EQ(PoleLabelPlace(view, kW, kH, letter, compass, FakeMeasure), c.at)
            << "P " << c.P << " flip " << c.flip << " mirror " << c.mirror;
    }
}

TEST(SpotMarker, CentreFromTheCardPosition) {
    struct Case {
        double x, y, diameter;
        PixelPoint centre;
    } cases[] = {
        {0.0, 0.0, 150.0, {139, 138}},
        {75.0, 0.0, 150.0, {249, 138}},   // right limb of the card disk
        {0.0, -75.0, 150.0, {139, 247}},  // y up on the card, down in pixels
        {-12.5, 30.0, 125.0, {116, 85}},
        // Absurd entries and a zero diameter land far off the image.
        {1e300, -1e300, 150.0, {kLimit, kLimit}},
        {-1e300, 1e300, 150.0, {-kLimit, -kLimit}},
        {kNaN, 0.0, 150.0, {-kLimit, 138}},
        {1.0, 0.0, 0.0, {kLimit, -kLimit}},  // 0 / 0 is NaN
        {0.0, 0.0, 0.0, {-kLimit, -kLimit}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpotMarkerCentre(c.x, c.y, c.diameter, kW, kH), c.centre) << c.x << ", " << c.y << " on " << c.diameter;
    EXPECT_EQ(SpotDotBox({139, 138}), (PixelBox{136, 135, 142, 141}));
}

TEST(Pixels, WholeNumbersKeptExactlyAndTheRestClamped) {
    struct Case {
        double whole;
        int pixel;
    } cases[] = {
        {0.0, 0}, {-0.0, 0}, {276.0, 276}, {-5.0, -5},
        {kPixelLimit, kLimit}, {-kPixelLimit, -kLimit},
        {kPixelLimit + 1.0, kLimit}, {-kPixelLimit - 1.0, -kLimit},
        {1e300, kLimit}, {kInf, kLimit}, {-kInf, -kLimit}, {kNaN, -kLimit},
    };
    for (const Case& c : cases) EXPECT_EQ(PixelFromWhole(c.whole), c.pixel) << c.whole;
}

TEST(DiskBoxTest, FromOneTenthToNineTenths) {
    EXPECT_EQ(DiskBox(kW, kH), (PixelBox{28, 28, 249, 248}));
}

}  // namespace
}  // namespace orvel
