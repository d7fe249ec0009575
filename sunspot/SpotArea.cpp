#include "sunspot/SpotArea.h"

#include <cmath>

#include "foundation/Angles.h"

namespace orvel {

namespace {
constexpr double Millionths = 1000000.0;
}  // namespace

double ComputeSpotArea(double SpotSquares, double GridSquareArea, double DiskDiameter, std::optional<double> SpotRho) {
    if (!SpotRho) return 0.0;
    // The spot's share of the projected disk (pi D^2 / 4), halved because the
    // visible hemisphere has twice the disk's area; products left to right.
    const double uncorrected = SpotSquares * GridSquareArea * 2.0 * Millionths / (Pi * DiskDiameter * DiskDiameter);
    // Foreshortening by the spot's distance from the disk centre.
    return uncorrected / std::cos(DegToRad(*SpotRho));
}

}  // namespace orvel
