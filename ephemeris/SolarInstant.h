// The solar figures at the selected UT instant, interpolated in the year table.
#pragma once

#include <cstdint>

#include "ephemeris/DailyEphemeris.h"

namespace orvel {

struct UTInstant {
    std::int32_t UTYear = 0, UTMonth = 0, UTDay = 0;
    std::int32_t UTHour = 0, UTMinute = 0, UTSecond = 0;
};

struct SolarFigures {
    double SunRA = 0.0;        // hours
    double SunDec = 0.0;       // degrees
    double B0 = 0.0;           // degrees
    double L0 = 0.0;           // degrees
    double P = 0.0;            // degrees
    std::int32_t DiamMinutes = 0;
    double DiamSeconds = 0.0;
    std::int32_t CRNumber = 0;
    double SunAltitude = 0.0;  // degrees
    double SunAzimuth = 0.0;   // degrees from north through east
};

// Fraction of the day elapsed at the instant's time.
double DayFraction(const UTInstant& t);

// Interpolates between the instant's row and the next day's, with the wraps
// of RA at 24 h, L0 at 360 degrees (and the rotation number), and the
// diameter seconds at 60. On 31 December the next day comes from the
// following year's own best source; `year` is left as it was.
// A date without a row in the table is taken from the formulas.
SolarFigures ComputeInstant(const EphemerisYear& year, const UTInstant& t, double observerLat, double observerLong);

}  // namespace orvel
