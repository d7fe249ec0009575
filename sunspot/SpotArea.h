// Sunspot area in millionths of the visible hemisphere, from counted squares.
#pragma once

namespace orvel {

// Area of one grid square on the card, mm^2.
inline constexpr double GridSquareArea1mm = 1.0;
inline double GridSquareArea125in(double mmPerInch) { return 0.0016 * mmPerInch * mmPerInch; }

// The corrected area (not yet taken to the nearest 10); 0 off the disk.
double ComputeSpotArea(double SpotSquares, double GridSquareArea, double DiskDiameter, double SpotRho);

}  // namespace orvel
