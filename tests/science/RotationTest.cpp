// The differential rotation against values worked by hand from the published
// coefficients, the prediction against the Earth's real motion, and the
// place on the disk against the card's own reduction.
#include <gtest/gtest.h>

#include "log/ObservationFigures.h"
#include "science/Rotation.h"

namespace {

using namespace orvel;

// Hand working. 1 urad/s = 1e-6 * 86400 s * 57.29578 deg/rad = 4.950355 deg/day.
// The Carrington frame turns 360 / 25.38 = 14.184397 deg/day.
//
// Howard, 0 deg, 10 days: w = 2.894 urad/s = 14.326328 deg/day;
//   (14.326328 - 14.184397) * 10 = +1.41931 deg.
// Howard, 30 deg, 5 days: sin^2 = 0.25, sin^4 = 0.0625;
//   w = 2.894 - 0.107 - 0.023125 = 2.763875 urad/s = 13.682163 deg/day;
//   (13.682163 - 14.184397) * 5 = -2.51117 deg.
// Snodgrass-Doppler, 15 deg, 7 days: sin 15 = 0.258819, sin^2 = 0.066987, sin^4 = 0.004487;
//   w = 2.972 - 0.032422 - 0.001620 = 2.937958 urad/s = 14.543937 deg/day;
//   (14.543937 - 14.184397) * 7 = +2.51678 deg.
// Allen, 20 deg, 3 days: sin 20 = 0.342020, sin^2 = 0.116978;
//   w = 14.44 - 0.350933 = 14.089067 deg/day; (14.089067 - 14.184397) * 3 = -0.28599 deg.
// Howard, -40 deg, one synodic rotation (27.2753 days): sin^2 = 0.413176, sin^4 = 0.170714;
//   w = 2.894 - 0.176839 - 0.063164 = 2.653997 urad/s = 13.138225 deg/day;
//   (13.138225 - 14.184397) * 27.2753 = -28.5347 deg.
struct DriftCase {
    RotationRate rate;
    double latitude, days, drift;
};

TEST(Rotation, DriftMatchesTheHandWorkedValues) {
    const DriftCase cases[] = {
        {RotationRate::Howard, 0.0, 10.0, 1.41931},   {RotationRate::Howard, 30.0, 5.0, -2.51117},
        {RotationRate::SnodgrassDoppler, 15.0, 7.0, 2.51678}, {RotationRate::Allen, 20.0, 3.0, -0.28599},
        {RotationRate::Howard, -40.0, 27.2753, -28.5347},
    };
    for (const DriftCase& c : cases) {
        EXPECT_NEAR(CarringtonDrift(c.rate, c.latitude, c.days), c.drift, 0.01)
            << RotationRateName(c.rate) << " at " << c.latitude << " over " << c.days << " days";
    }
    // The hemispheres turn alike.
    EXPECT_DOUBLE_EQ(SiderealRate(RotationRate::Snodgrass, 25.0), SiderealRate(RotationRate::Snodgrass, -25.0));
    EXPECT_EQ(RotationRateNamed("snodgrass-doppler"), RotationRate::SnodgrassDoppler);
}

// SunPy's sunpy.physics.differential_rotation.diff_rot(duration, latitude,
// rot_type) gives the sidereal turn (A + B sin^2 + C sin^4) * duration, with
// howard [2.894, -0.428, -0.370] urad/s, snodgrass [2.851, -0.343, -0.474]
// urad/s and allen [14.44, -3.0, 0] deg/day. Worked by hand, 1 urad/s =
// 4.950355 deg/day, sin^2 15 = 0.066987, sin^4 15 = 0.004487, sin^2 30 =
// 0.25, sin^4 30 = 0.0625, sin^2 45 = 0.5, sin^4 45 = 0.25:
//   howard     0: 2.894000 urad/s = 14.326328 deg/day
//             15: 2.894 - 0.028671 - 0.001660 = 2.863669 = 14.176180
//             30: 2.894 - 0.107 - 0.023125    = 2.763875 = 13.682163
//             45: 2.894 - 0.214 - 0.0925      = 2.587500 = 12.809044
//   snodgrass  0: 2.851000 urad/s = 14.113463 deg/day
//             15: 2.851 - 0.022977 - 0.002127 = 2.825896 = 13.989191
//             30: 2.851 - 0.08575 - 0.029625  = 2.735625 = 13.542316
//             45: 2.851 - 0.1715 - 0.1185     = 2.561000 = 12.677860
//   allen      0: 14.44; 15: 14.44 - 0.200962 = 14.239038;
//             30: 14.44 - 0.75 = 13.69; 45: 14.44 - 1.5 = 12.94 deg/day
// times 1, 5 and 10 days.
TEST(Rotation, TurnsAsSunPysDiffRot) {
    struct Case {
        RotationRate rate;
        double latitude;
        double turn[3];  // degrees after 1, 5 and 10 days
    };
    const Case cases[] = {
        {RotationRate::Howard, 0, {14.3263, 71.6316, 143.2633}},
        {RotationRate::Howard, 15, {14.1762, 70.8809, 141.7618}},
        {RotationRate::Howard, 30, {13.6822, 68.4108, 136.8216}},
        {RotationRate::Howard, 45, {12.8090, 64.0452, 128.0904}},
        {RotationRate::Snodgrass, 0, {14.1135, 70.5673, 141.1346}},
        {RotationRate::Snodgrass, 15, {13.9892, 69.9460, 139.8919}},
        {RotationRate::Snodgrass, 30, {13.5423, 67.7116, 135.4232}},
        {RotationRate::Snodgrass, 45, {12.6779, 63.3893, 126.7786}},
        {RotationRate::Allen, 0, {14.4400, 72.2000, 144.4000}},
        {RotationRate::Allen, 15, {14.2390, 71.1952, 142.3904}},
        {RotationRate::Allen, 30, {13.6900, 68.4500, 136.9000}},
        {RotationRate::Allen, 45, {12.9400, 64.7000, 129.4000}},
    };
    const double days[] = {1, 5, 10};
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(SiderealRate(c.rate, c.latitude) * days[i], c.turn[i], 1e-4)
                << RotationRateName(c.rate) << " at " << c.latitude << " over " << days[i] << " days";
            // The drift in the Carrington frame is the same turn less the frame's.
            EXPECT_NEAR(CarringtonDrift(c.rate, c.latitude, days[i]),
                        c.turn[i] - 360.0 / 25.38 * days[i], 1e-4);
        }
    }
    // The Doppler fit is the faster one, 6 degrees ahead at the equator after 10 days.
    EXPECT_NEAR(SiderealRate(RotationRate::SnodgrassDoppler, 0) * 10 - 141.1346, 5.9900, 1e-3);
}

TEST(Rotation, RateNamesRoundTripAndHowardIsTheDefault) {
    for (RotationRate r : RotationRates) {
        EXPECT_EQ(RotationRateNamed(RotationRateName(r)), r);
    }
    EXPECT_FALSE(RotationRateNamed("Howard"));
    EXPECT_EQ(DefaultRotationRate, RotationRate::Howard);
}

// A group on the central meridian at the equator, followed for 7 days. Its
// CMD grows by (w - n) * 7, with n the Earth's motion as seen along the
// solar equator. Hand working (e = 0.016709, i = 7.25 deg, node 75.8 deg):
//   near perihelion (2001 Jan 4) n = 0.985609 (1 + e)^2 / (1 - e^2)^1.5
//     = 1.019237 deg/day, times the projection on the solar equator
//     cos i / (cos^2 u + cos^2 i sin^2 u), u = 283 - 75.8 deg: 0.99526;
//     n = 1.014406, and (14.326328 - 1.014406) * 7 = 93.1835 deg;
//   near aphelion (2001 Jul 4) n = 0.953357 * 0.99509 (u = 102 - 75.8) =
//     0.948676, and (14.326328 - 0.948676) * 7 = 93.6436 deg.
// A mean synodic rate (27.2753 days) would give 93.3848 deg for both.
TEST(Rotation, PredictionTakesTheEarthsRealMotion) {
    YearTables years;
    struct Case {
        UTInstant from, to;
        double cmd;
    };
    const Case cases[] = {
        {{2001, 1, 1, 0, 0, 0}, {2001, 1, 8, 0, 0, 0}, 93.1835},
        {{2001, 7, 1, 0, 0, 0}, {2001, 7, 8, 0, 0, 0}, 93.6436},
    };
    for (const Case& c : cases) {
        const SolarFigures sun = ComputeInstant(years, c.from, 0, 0);
        const Prediction p =
            PredictFor(0.0, sun.L0, c.from, c.to, ComputeInstant(years, c.to, 0, 0), RotationRate::Howard);
        EXPECT_DOUBLE_EQ(p.Days, 7.0);
        EXPECT_NEAR(p.Place.Cmd, c.cmd, 0.05) << c.from.UTMonth;
        EXPECT_FALSE(p.Place.OnDisk);  // 93 deg: past the west limb
        EXPECT_DOUBLE_EQ(p.Place.Latitude, 0.0);
    }
}

TEST(Rotation, BehindTheLimbAndOnTheDisk) {
    YearTables years;
    const UTInstant t{2001, 6, 10, 10, 0, 0};
    const SolarFigures sun = ComputeInstant(years, t, 0, 0);
    const double halfDiameter = (sun.DiamMinutes + sun.DiamSeconds / 60.0) / 120.0;
    struct Case {
        double lat, cmd;
        bool onDisk;
    };
    const Case cases[] = {{10, 0, true}, {10, 89, true}, {0, 91, false}, {-20, -95, false}, {0, 180, false},
                          {0, 90.0 - halfDiameter - 0.01, true}, {0, 90.0 - halfDiameter + 0.01, false}};
    for (const Case& c : cases) {
        const ApparentPlace p = PlaceOnDisk(c.lat, sun.L0 + c.cmd, sun);
        EXPECT_EQ(p.OnDisk, c.onDisk) << c.lat << " " << c.cmd;
        EXPECT_NEAR(LongitudeDifference(p.Cmd, c.cmd), 0.0, 1e-9);
    }
}

// Put on the card where PlaceOnDisk says, a spot reduces back to where it
// was put, for every orientation of the card.
TEST(Rotation, PlaceOnTheCardReducesBack) {
    YearTables years;
    const SolarFigures sun = ComputeInstant(years, {2001, 3, 20, 9, 15, 0}, 51.5, -0.1);
    int placed = 0;
    for (int flip : {1, -1}) {
        for (int mirror : {1, -1}) {
            for (double lat : {-35.0, -5.0, 0.0, 12.0, 40.0}) {
                for (double cmd : {-80.0, -30.0, 0.0, 45.0, 85.0}) {
                    const ApparentPlace p = PlaceOnDisk(lat, sun.L0 + cmd, sun);
                    if (!p.OnDisk) continue;  // high latitudes near the limb, tipped away by B0
                    ++placed;
                    const CardPoint xy = CardPointOf(p, 150.0, flip, mirror);
                    const CardSetup card{150.0, DiameterUnit::Millimetres, flip, mirror, GridSize::Millimetre};
                    const SpotFigures back = ReduceLoggedSpot(card, {xy.X, xy.Y, 4}, sun);
                    ASSERT_TRUE(back.Reduced.Position) << lat << " " << cmd;
                    EXPECT_NEAR(back.Reduced.Position->SpotLat, lat, 1e-6) << lat << " " << cmd;
                    EXPECT_NEAR(*back.Cmd, cmd, 1e-6) << lat << " " << cmd;
                }
            }
        }
    }
    EXPECT_GE(placed, 4 * 22);
}

}  // namespace
