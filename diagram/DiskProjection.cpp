#include "diagram/DiskProjection.h"

#include <cmath>

#include "foundation/Angles.h"

namespace orvel {

namespace {

// Candidates of the radius fraction: k x 0.01 for k = 0..100.
constexpr int kFractionSteps = 100;
constexpr double kFractionStep = 0.01;
constexpr double kNoDifferenceYet = 100.0;

// Newton's method on u = asin(x) settles in four or five steps, to within
// a few units of the last place of u (about 2e-16); the cap only guards
// against input that is not a number.
constexpr int kMostNewtonSteps = 50;
constexpr double kNewtonSettled = 1e-15;  // radians

// Where a grid point lies, before its distance is turned into a fraction.
struct GridAngles {
    double ThetaDeg = 0.0;  // position angle from the top, towards the right
    double RhoDeg = 0.0;    // from the disk centre, seen from the Sun's centre
};

std::optional<GridAngles> GridPointAngles(double phiDeg, double deltaDeg, double B0Deg) {
    const double phi = DegToRad(phiDeg);
    const double delta = DegToRad(deltaDeg);
    const double b0 = DegToRad(B0Deg);

    // Angular distance rho from the disk centre, seen from the Sun's centre.
    const double cosRho = std::cos(delta) * (std::cos(b0) * std::cos(phi)) + std::sin(b0) * std::sin(phi);
    if (!(cosRho >= -1.0 && cosRho <= 1.0)) return std::nullopt;
    const double rhoDeg = RadToDeg(std::acos(cosRho));

    // Position angle theta from the top, towards the right, 0..360.
    double thetaDeg = 0.0;
    if (rhoDeg != 0.0) {
        const double sinRho = std::sin(DegToRad(rhoDeg));
        double s = std::cos(phi) * std::sin(delta) / sinRho;
        const double c = (std::sin(phi) - cosRho * std::sin(b0)) / (sinRho * std::cos(b0));
        if (s < -1.0) s = -1.0;
        if (s > 1.0) s = 1.0;
        const double asinDeg = RadToDeg(std::asin(s));
        if (s >= 0.0 && c >= 0.0)
            thetaDeg = asinDeg;
        else if (s < 0.0 && c > 0.0)
            thetaDeg = asinDeg + 360.0;
        else
            thetaDeg = 180.0 - asinDeg;
    }
    return GridAngles{thetaDeg, rhoDeg};
}

}  // namespace

double NearestRadiusFraction(double rhoDeg, double diameterDeg) {
    double bestDifference = kNoDifferenceYet;
    double bestFraction = 0.0;
    for (int k = 0; k <= kFractionSteps; ++k) {
        const double x = k * kFractionStep;
        // Angular radius of the candidate: asin(x), less the part of the
        // sphere that the finite distance hides, x times half the diameter.
        const double difference = std::fabs(rhoDeg - (RadToDeg(std::asin(x)) - x * diameterDeg * 0.5));
        if (difference < bestDifference) {
            bestDifference = difference;
            bestFraction = x;
        }
    }
    return bestFraction;
}

std::optional<DiskPolar> ProjectGridPoint(double phiDeg, double deltaDeg, double B0Deg, double diameterDeg) {
    const auto angles = GridPointAngles(phiDeg, deltaDeg, B0Deg);
    if (!angles) return std::nullopt;
    return DiskPolar{angles->ThetaDeg, NearestRadiusFraction(angles->RhoDeg, diameterDeg)};
}

double LimbRhoDeg(double diameterDeg) { return 90.0 - diameterDeg * 0.5; }

double ExactRadiusFraction(double rhoDeg, double diameterDeg) {
    if (rhoDeg <= 0.0) return 0.0;
    if (rhoDeg >= LimbRhoDeg(diameterDeg)) return 1.0;
    // In u = asin(x) the equation reads g(u) = u (in degrees) - sin(u) S/2
    // - rho = 0, whose slope stays near 57 degrees per radian all the way to
    // the limb, where the slope of asin(x) itself would run off to infinity.
    const double halfS = diameterDeg * 0.5;
    double u = DegToRad(rhoDeg + halfS);
    for (int step = 0; step < kMostNewtonSteps; ++step) {
        const double g = RadToDeg(u) - std::sin(u) * halfS - rhoDeg;
        const double slope = RadToDeg(1.0) - std::cos(u) * halfS;
        const double next = std::fmin(HalfPi, std::fmax(0.0, u - g / slope));
        const bool settled = std::fabs(next - u) <= kNewtonSettled;
        u = next;
        if (settled) break;
    }
    return std::sin(u);
}

std::optional<DiskPlace> ProjectGridPointExact(double phiDeg, double deltaDeg, double B0Deg, double diameterDeg) {
    const auto angles = GridPointAngles(phiDeg, deltaDeg, B0Deg);
    if (!angles) return std::nullopt;
    return DiskPlace{angles->ThetaDeg, ExactRadiusFraction(angles->RhoDeg, diameterDeg),
                     angles->RhoDeg <= LimbRhoDeg(diameterDeg)};
}

}  // namespace orvel
