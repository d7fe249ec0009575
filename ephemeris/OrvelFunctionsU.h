// The astronomy functions: calendar, the Sun's position from a Keplerian orbit
// (epoch 1990.0 elements), sidereal time and the horizon transformation.
// All angles in degrees unless the name says hours.
#pragma once

namespace orvel {

// Degrees to radians and back, multiplied in this order so that the results
// match the published figures to the last bit.
inline double DegToRad(double degrees) { return degrees * 3.141592653589793 * 0.005555555555555556; }
inline double RadToDeg(double radians) { return radians * 57.29577951308232; }

// Gregorian leap year: divisible by 4 and not by 100, or divisible by 400.
bool IsLeapYear(int year);

// Days in the month (1..12) of the given year.
int MonthLength(int year, int month);

// Julian Day of a calendar date and time. Dates before 1582-10-15 are taken
// in the Julian calendar. Day 0 means the last day of the month before.
// Meeus, Astronomical Algorithms, ch. 7.
double JulianDay(int year, int month, int day, int hour, int minute, double second);

// The Sun's geometric ecliptic longitude, degrees 0..360 (no nutation, no
// aberration), from Kepler's equation with the 1990.0 orbital elements.
// Duffett-Smith, Practical Astronomy with your Calculator, sec. 46.
double SunLongitude(int year, int month, int day, int hour, int minute, double second);

// Right ascension (hours, 0..24) and declination (degrees) of ecliptic
// longitude `longitude` at the given instant, with the obliquity of date.
void SunEquatorial(int year, int month, int day, int hour, int minute, double second,
                   double longitude, double& ra, double& dec);

// Greenwich sidereal time in hours at the given UT instant.
double SiderealTime(int year, int month, int day, int hour, int minute, int second);

// Altitude and azimuth (degrees; azimuth from north through east) of a body
// at right ascension `ra` (hours) and declination `dec` for an observer at
// latitude `lat` and east longitude `lon`, at Greenwich sidereal time `gst`
// (hours). No refraction.
void AltAzimuth(double lat, double lon, double ra, double dec, double gst,
                double& altitude, double& azimuth);

}  // namespace orvel
