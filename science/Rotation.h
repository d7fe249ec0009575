// The Sun's differential rotation, and where a group seen on one card stands
// at a later instant.
//
// The sidereal rate at latitude phi is w(phi) = A + B sin^2 phi + C sin^4 phi.
// The rates offered, as published:
//
//   Howard    Howard, Harvey & Forgach, Solar Physics 130, 295 (1990), small
//             magnetic features:  2.894 - 0.428 sin^2 - 0.370 sin^4  urad/s
//             (14.326 - 2.119 sin^2 - 1.832 sin^4 deg/day).
//   Snodgrass Snodgrass & Ulrich, Astrophysical Journal 351, 309 (1990),
//             magnetic features:  2.851 - 0.343 sin^2 - 0.474 sin^4  urad/s
//             (14.113 - 1.698 sin^2 - 2.346 sin^4 deg/day), the coefficients
//             SunPy's differential_rotation.diff_rot takes under this name,
//             so that a prediction here agrees with the community's tool.
//   Snodgrass-Doppler  the same paper's fit to the Doppler shifts of the
//             photosphere:  2.972 - 0.484 sin^2 - 0.361 sin^4  urad/s
//             (14.713 - 2.396 sin^2 - 1.787 sin^4 deg/day). The plasma
//             turns faster than spots; offered for comparison.
//   Allen     Allen, Astrophysical Quantities, 3rd edition (1973), sunspots:
//             14.44 - 3.0 sin^2  deg/day.
//
// Howard's is the default: sunspot groups are magnetic features, and of the
// rates it is the one whose equatorial rate lies among those measured on
// sunspot groups themselves (14.3 to 14.5 deg/day); Snodgrass & Ulrich's
// magnetic features turn a little slower at the equator, their Doppler fit
// faster. Allen's, for spots, has no sin^4 term and so drifts at high
// latitudes.
//
// A group keeps its latitude and moves in Carrington longitude by the
// difference between its sidereal rate and the Carrington frame's (one turn
// in 25.38 days). Where the Earth is, and so which meridian faces it, comes
// from the ephemeris at the target instant (L0, B0, P), not from a mean
// synodic rate.
#pragma once

#include <optional>
#include <string_view>

#include "ephemeris/SolarInstant.h"
#include "foundation/Angles.h"
#include "reduction/CardReduction.h"

namespace orvel {

enum class RotationRate { Howard, Snodgrass, SnodgrassDoppler, Allen };
inline constexpr RotationRate RotationRates[] = {RotationRate::Howard, RotationRate::Snodgrass,
                                                RotationRate::SnodgrassDoppler, RotationRate::Allen};
inline constexpr RotationRate DefaultRotationRate = RotationRate::Howard;

// "howard", "snodgrass", "snodgrass-doppler", "allen".
const char* RotationRateName(RotationRate rate);
std::optional<RotationRate> RotationRateNamed(std::string_view name);

// Degrees a day in one microradian a second.
inline constexpr double DegPerDayPerMicroradPerSecond = 0.0864 * DegreesPerRadian;

// The Carrington frame's sidereal rate, degrees a day: 360 / 25.38.
inline constexpr double CarringtonSiderealRate = 360.0 / 25.38;

// The coefficients in degrees a day.
struct RotationLaw {
    double A = 0.0, B = 0.0, C = 0.0;
};
RotationLaw LawOf(RotationRate rate);

// The sidereal rate at the latitude (degrees), degrees a day.
double SiderealRate(RotationRate rate, double latitude);

// Degrees of Carrington longitude a feature at the latitude gains in `days`
// (negative when it is slower than the Carrington frame).
double CarringtonDrift(RotationRate rate, double latitude, double days);

// The difference a - b of two longitudes, degrees in (-180, 180].
double LongitudeDifference(double a, double b);

// A heliographic point as it appears on the disk.
struct ApparentPlace {
    double Latitude = 0.0;        // degrees
    double CarringtonLong = 0.0;  // degrees, [0, 360)
    double Cmd = 0.0;             // degrees from the central meridian, [-180, 180), east negative
    double Rho = 0.0;             // degrees from the disk centre, at the Sun's centre
    bool OnDisk = false;          // on the visible hemisphere
    // Where it appears, in fractions of the disk's radius from its centre:
    // +Y to the celestial north, +X to the east. Meaningful when OnDisk.
    double X = 0.0, Y = 0.0;
};

// The point at the latitude and Carrington longitude, for the solar figures
// of an instant. X and Y undo the card's reduction (the same small-angle
// correction for the Sun's finite distance), so that a point reduced from
// them comes back.
ApparentPlace PlaceOnDisk(double latitude, double carringtonLong, const SolarFigures& sun);

// The card's x and y (mm) of a place on the disk, for the card's orientation.
CardPoint CardPointOf(const ApparentPlace& place, double diskDiameter, int flipSign, int mirrorSign);

struct Prediction {
    double Days = 0.0;      // from the sighting to the target
    SolarFigures Sun;       // at the target instant
    ApparentPlace Place;        // at the target
};

// Where a feature seen at the latitude and Carrington longitude at `from`
// stands at `to`, for the solar figures at `to`.
Prediction PredictFor(double latitude, double carringtonLong, const UTInstant& from, const UTInstant& to,
                      const SolarFigures& sunAtTo, RotationRate rate);

}  // namespace orvel
