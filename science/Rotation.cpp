#include "science/Rotation.h"

#include <cmath>

#include "foundation/Angles.h"
#include "diagram/DiskProjection.h"
#include "sunspot/CentralMeridian.h"

namespace orvel {

const char* RotationRateName(RotationRate rate) {
    switch (rate) {
        case RotationRate::Howard: return "howard";
        case RotationRate::Snodgrass: return "snodgrass";
        case RotationRate::SnodgrassDoppler: return "snodgrass-doppler";
        case RotationRate::Allen: return "allen";
    }
    return "howard";
}

std::optional<RotationRate> RotationRateNamed(std::string_view name) {
    for (RotationRate r : RotationRates) {
        if (name == RotationRateName(r)) return r;
    }
    return std::nullopt;
}

RotationLaw LawOf(RotationRate rate) {
    constexpr double k = DegPerDayPerMicroradPerSecond;
    switch (rate) {
        case RotationRate::Howard: return {2.894 * k, -0.428 * k, -0.370 * k};
        case RotationRate::Snodgrass: return {2.851 * k, -0.343 * k, -0.474 * k};
        case RotationRate::SnodgrassDoppler: return {2.972 * k, -0.484 * k, -0.361 * k};
        case RotationRate::Allen: return {14.44, -3.0, 0.0};
    }
    return {};
}

double SiderealRate(RotationRate rate, double latitude) {
    const RotationLaw law = LawOf(rate);
    const double s = SinDeg(latitude);
    const double s2 = s * s;
    return law.A + law.B * s2 + law.C * s2 * s2;
}

double CarringtonDrift(RotationRate rate, double latitude, double days) {
    return (SiderealRate(rate, latitude) - CarringtonSiderealRate) * days;
}

namespace {
double Wrap360(double a) {
    double r = std::fmod(a, 360.0);
    if (r < 0) r += 360.0;
    return r >= 360.0 ? 0.0 : r;
}
}  // namespace

double LongitudeDifference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d <= -180.0) d += 360.0;
    if (d > 180.0) d -= 360.0;
    return d;
}

ApparentPlace PlaceOnDisk(double latitude, double carringtonLong, const SolarFigures& sun) {
    ApparentPlace p;
    p.Latitude = latitude;
    p.CarringtonLong = Wrap360(carringtonLong);
    p.Cmd = CentralMeridianDistance(p.CarringtonLong, sun.L0);

    // Heliocentric: x to the west limb, y to the Sun's north, z to the Earth.
    const double cb = CosDeg(latitude), sb = SinDeg(latitude);
    const double cB0 = CosDeg(sun.B0), sB0 = SinDeg(sun.B0);
    const double xw = cb * SinDeg(p.Cmd);
    const double yn = sb * cB0 - cb * sB0 * CosDeg(p.Cmd);
    const double z = sb * sB0 + cb * cB0 * CosDeg(p.Cmd);
    p.Rho = RadToDeg(std::atan2(std::sqrt(xw * xw + yn * yn), z));

    // From the Earth the visible cap ends the Sun's angular radius short of
    // 90 degrees; the card's reduction says the same.
    const double D = DegreesFromArc(sun.DiamMinutes, sun.DiamSeconds);
    p.OnDisk = p.Rho <= LimbRhoDeg(D);

    // The fraction q of the radius that reduces to Rho: asin(q) - q D/2 = Rho,
    // solved as the printed cards' grid solves it.
    const double q = ExactRadiusFraction(p.Rho, D);
    // Position angle from the celestial north through east.
    const double theta = sun.P - RadToDeg(std::atan2(xw, yn));
    p.X = q * SinDeg(theta);
    p.Y = q * CosDeg(theta);
    return p;
}

CardPoint CardPointOf(const ApparentPlace& place, double diskDiameter, int flipSign, int mirrorSign) {
    const double r = diskDiameter * 0.5;
    return {place.X * r * mirrorSign, place.Y * r * flipSign};
}

Prediction PredictFor(double latitude, double carringtonLong, const UTInstant& from, const UTInstant& to,
                      const SolarFigures& sunAtTo, RotationRate rate) {
    Prediction p;
    p.Days = DaysBetween(from, to);
    p.Sun = sunAtTo;
    p.Place = PlaceOnDisk(latitude, carringtonLong + CarringtonDrift(rate, latitude, p.Days), sunAtTo);
    return p;
}

}  // namespace orvel
