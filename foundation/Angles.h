// Degrees and radians. The conversions multiply in this order so that every
// figure of the program comes out to the last bit as it always has.
#pragma once

#include <cmath>

namespace orvel {

// Pi and the radian in degrees, for every layer (std::numbers::pi to the bit).
inline constexpr double Pi = 3.141592653589793;
inline constexpr double HalfPi = Pi / 2;
inline constexpr double TwoPi = 2 * Pi;
inline constexpr double DegreesPerRadian = 57.29577951308232;

inline double DegToRad(double degrees) { return degrees * Pi * 0.005555555555555556; }
inline double RadToDeg(double radians) { return radians * DegreesPerRadian; }

// The trigonometric functions on degrees.
inline double SinDeg(double degrees) { return std::sin(DegToRad(degrees)); }
inline double CosDeg(double degrees) { return std::cos(DegToRad(degrees)); }
inline double AsinDeg(double x) { return RadToDeg(std::asin(x)); }

// One sixtieth: arc minutes per arc second, degrees per arc minute, hours per minute.
inline constexpr double OneSixtieth = 0.016666666666666666;

// Degrees of an angle given in whole minutes and remaining seconds of arc.
inline double DegreesFromArc(int minutes, double seconds) { return (minutes + seconds * OneSixtieth) * OneSixtieth; }

}  // namespace orvel
