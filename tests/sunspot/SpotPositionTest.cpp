#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "foundation/Angles.h"
#include "sunspot/SpotPosition.h"

using namespace orvel;

namespace {

constexpr double Deg = orvel::Pi / 180.0;

SpotInput Spot(double x, double y, double disk = 100.0, int flip = 1, int mirror = 1) {
    return SpotInput{x, y, flip, mirror, disk};
}

// The position of a point that must lie on the disk.
SpotPosition OnDisk(const SpotInput& spot, double B0, double L0, double P, std::int32_t minutes, double seconds) {
    const std::optional<SpotPosition> p = ComputeSpotPosition(spot, B0, L0, P, minutes, seconds);
    EXPECT_TRUE(p) << "off the disk";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return p.value_or(SpotPosition{nan, nan, nan});
}

// The apparent diameter used below, 32' 0", in degrees.
constexpr double D32 = 32.0 / 60.0;

// An independent reduction by vectors: the spot's unit vector from the Sun's
// centre, with z towards the Earth, y to the disk's north point and x to its
// east point, against the rotation axis tilted by B0 towards the Earth and
// turned by P east of north. Valid where the spot is within 90 degrees of the
// central meridian, as every test point below is.
struct LatLong {
    double lat, lon;
};
LatLong ByVectors(double rho, double theta, double B0, double L0, double P) {
    const double px = std::sin(rho * Deg) * std::sin(theta * Deg);
    const double py = std::sin(rho * Deg) * std::cos(theta * Deg);
    const double pz = std::cos(rho * Deg);
    const double nx = std::cos(B0 * Deg) * std::sin(P * Deg), ny = std::cos(B0 * Deg) * std::cos(P * Deg),
                 nz = std::sin(B0 * Deg);
    // The central meridian's equator point, and the direction of growing
    // longitude (towards the west limb).
    const double cx = -nz * nx, cy = -nz * ny, cz = 1 - nz * nz;
    const double cn = std::sqrt(cx * cx + cy * cy + cz * cz);
    const double wx = (cy * nz - cz * ny) / cn, wy = (cz * nx - cx * nz) / cn, wz = (cx * ny - cy * nx) / cn;
    const double lat = std::asin(px * nx + py * ny + pz * nz) / Deg;
    double lon = L0 + std::atan2(px * wx + py * wy + pz * wz, (px * cx + py * cy + pz * cz) / cn) / Deg;
    if (lon < 0) lon += 360;
    if (lon >= 360) lon -= 360;
    return {lat, lon};
}

}  // namespace

// At the centre the spot is the sub-Earth point, whatever the orientation.
TEST(ComputeSpotPosition, CentreIsTheDiskCentre) {
    for (const int flip : {1, -1}) {
        for (const int mirror : {1, -1}) {
            SCOPED_TRACE(std::to_string(flip) + " " + std::to_string(mirror));
            const SpotPosition s = OnDisk(Spot(0, 0, 150, flip, mirror), 6.5, 123.25, -20.0, 32, 0.0);
            EXPECT_EQ(s.SpotRho, 0.0);
            EXPECT_NEAR(s.SpotLat, 6.5, 1e-12);
            EXPECT_NEAR(s.SpotLong, 123.25, 1e-12);
        }
    }
}

TEST(ComputeSpotPosition, DistanceFromTheCentre) {
    struct Case {
        const char* what;
        double x, y;
        int diamMinutes;
        double diamSeconds, rho;
    };
    const Case cases[] = {
        // On the limb q is exactly 1: still on the disk, 90 degrees less the
        // Earth-seen half diameter.
        {"limb, east", 50, 0, 32, 0.0, 90 - D32 / 2},
        {"limb, south", 0, -50, 32, 0.0, 90 - D32 / 2},
        {"limb, 31' 30\"", 30, 40, 31, 30.0, 90 - (31.5 / 60) / 2},
        {"half way out", 25, 0, 32, 0.0, 30 - D32 / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SpotPosition s = OnDisk(Spot(c.x, c.y), 0, 0, 0, c.diamMinutes, c.diamSeconds);
        EXPECT_NEAR(s.SpotRho, c.rho, 1e-12);
    }
}

TEST(ComputeSpotPosition, OffTheDiskMarksAllThree) {
    struct Case {
        const char* what;
        SpotInput spot;
        std::int32_t diamMinutes;
        double diamSeconds;
    };
    const Case cases[] = {
        {"beyond the limb of a 100 mm disk", Spot(60, 0), 32, 0.0},
        {"just beyond the limb", Spot(0, -50.000001), 32, 0.0},
        {"far away", Spot(1e300, 1e300), 32, 0.0},
        {"tiny disk", Spot(1, 0, 1e-300), 32, 0.0},
        {"zero apparent diameter, at the centre", Spot(0, 0), 0, 0.0},
        {"zero apparent diameter, off centre", Spot(10, 5), 0, 0.0},
        {"diameter that cancels to zero", Spot(10, 5), 1, -60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ComputeSpotPosition(c.spot, 1.0, 200.0, 5.0, c.diamMinutes, c.diamSeconds));
    }
}

// Position angle, latitude and longitude against the vector reduction.
TEST(ComputeSpotPosition, AgreesWithTheSphericalGeometry) {
    struct Case {
        double x, y, B0, L0, P;
    };
    const Case cases[] = {
        {20, 30, 7.2, 100, 0},   {-20, 30, 7.2, 100, 0},  {20, -30, -7.2, 100, 0}, {-35, -10, -3.1, 250, 24.5},
        {10, 40, 4.0, 180, -26}, {45, -5, 1.5, 359, 12},  {0, 45, 6.0, 90, 20},    {-44, 0, -6.0, 300, -15},
        {0, -48, 0.5, 33, 3},    {49.9, 0, 2.5, 60, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " B0 " << c.B0 << " P " << c.P);
        const SpotPosition s = OnDisk(Spot(c.x, c.y), c.B0, c.L0, c.P, 32, 0.0);
        const LatLong want = ByVectors(s.SpotRho, std::atan2(c.x, c.y) / Deg, c.B0, c.L0, c.P);
        EXPECT_NEAR(s.SpotLat, want.lat, 1e-9);
        EXPECT_NEAR(s.SpotLong, want.lon, 1e-9);
    }
}

// Flip turns the card's y, Mirror its x; both together reflect the point
// through the centre.
TEST(ComputeSpotPosition, OrientationSignsReflectThePoint) {
    struct Case {
        int flip, mirror;
        double x, y;  // the same point on an upright card
    };
    const Case cases[] = {{-1, 1, 12, 21}, {1, -1, -12, -21}, {-1, -1, -12, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flip << " " << c.mirror);
        const SpotPosition turned = OnDisk(Spot(12, -21, 100, c.flip, c.mirror), 3, 40, 15, 31, 45.5);
        const SpotPosition upright = OnDisk(Spot(c.x, c.y), 3, 40, 15, 31, 45.5);
        EXPECT_EQ(turned.SpotRho, upright.SpotRho);
        EXPECT_EQ(turned.SpotLat, upright.SpotLat);
        EXPECT_EQ(turned.SpotLong, upright.SpotLong);
    }
}

// Straight south the position angle is +180 or -180, by the sign of a zero x.
TEST(ComputeSpotPosition, BothSignsOfDueSouthAgree) {
    const SpotPosition plus = OnDisk(Spot(0.0, -30), 4, 200, 10, 32, 0.0);
    const SpotPosition minus = OnDisk(Spot(-0.0, -30), 4, 200, 10, 32, 0.0);
    const SpotPosition mirrored = OnDisk(Spot(0.0, -30, 100, 1, -1), 4, 200, 10, 32, 0.0);
    EXPECT_NEAR(minus.SpotLat, plus.SpotLat, 1e-12);
    EXPECT_NEAR(minus.SpotLong, plus.SpotLong, 1e-12);
    EXPECT_NEAR(mirrored.SpotLat, plus.SpotLat, 1e-12);
    EXPECT_NEAR(mirrored.SpotLong, plus.SpotLong, 1e-12);
    // Due south of the centre with the axis upright: the central meridian.
    const SpotPosition upright = OnDisk(Spot(0.0, -30), 4, 200, 0, 32, 0.0);
    EXPECT_NEAR(upright.SpotLong, 200, 1e-12);
    EXPECT_LT(upright.SpotLat, 4);
}

// One step of normalisation brings the longitude into 0..360, and 360 itself
// stays. With B0 = P = 0, a spot on the equator lies SpotRho east (x > 0) or
// west (x < 0) of the central meridian.
TEST(ComputeSpotPosition, LongitudeIsNormalisedOnce) {
    struct Case {
        const char* what;
        double x, L0;
        double sign;   // of the arc-sine term
        double shift;  // added by the normalisation
    };
    const Case cases[] = {
        {"350 plus a term past 360", -17, 350, +1, -360},
        {"5 minus a term below 0", 17, 5, -1, +360},
        {"no wrap", 17, 100, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SpotPosition s = OnDisk(Spot(c.x, 0), 0, c.L0, 0, 32, 0.0);
        ASSERT_GT(s.SpotRho, 19);
        EXPECT_NEAR(s.SpotLat, 0, 1e-12);
        EXPECT_NEAR(s.SpotLong, c.L0 + c.sign * s.SpotRho + c.shift, 1e-9);
    }
    EXPECT_EQ(OnDisk(Spot(0, 0), 2, 360.0, 10, 32, 0.0).SpotLong, 360.0);
    EXPECT_EQ(OnDisk(Spot(0, 0), 2, 0.0, 10, 32, 0.0).SpotLong, 0.0);
}

// Extreme but accepted inputs give defined figures (the sanitizer build
// watches for the rest).
TEST(ComputeSpotPosition, ExtremeInputsStayDefined) {
    const SpotPosition tiny = OnDisk(Spot(1e-300, -1e-300), 1, 50, 2, 32, 0.0);
    EXPECT_NEAR(tiny.SpotLat, 1, 1e-12);
    EXPECT_NEAR(tiny.SpotLong, 50, 1e-12);
    const SpotPosition negativeZero = OnDisk(Spot(-0.0, -0.0, 150, -1, -1), 1, 50, 2, 32, 0.0);
    EXPECT_EQ(negativeZero.SpotRho, 0.0);
    EXPECT_NEAR(negativeZero.SpotLat, 1, 1e-12);
    const SpotPosition hugeDisk = OnDisk(Spot(50, 50, 1e300), 1, 50, 2, 32, 0.0);
    EXPECT_NEAR(hugeDisk.SpotRho, 0, 1e-12);
    // q does not depend on the diameter's size: both are on the disk.
    OnDisk(Spot(10, 10), 1, 50, 2, std::numeric_limits<std::int32_t>::max(), 59.9);
    OnDisk(Spot(10, 10), 1, 50, 2, std::numeric_limits<std::int32_t>::min(), 0.0);
}
