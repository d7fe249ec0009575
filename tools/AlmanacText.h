// Writing almanac rows as text: fixed decimals in the classic locale, and the
// yearly data file that the program reads.
#pragma once

#include <string>

#include "ephemeris/DailyEphemeris.h"

namespace orvel {

// `value` with exactly `decimals` digits after the point, '-' for negatives,
// whatever the locale.
std::string FixedDecimals(double value, int decimals);

// A yearly data file for the rows table[0 .. days - 1]: a title line of seven
// words, a heading line of eleven, then one row per day (the month as "Jan"
// to "Dec") with RA and Dec to 6 decimals, B0, L0 and P to 2, the diameter
// seconds to 1.
std::string DataFileText(int year, const YearTableArray& table, int days);

}  // namespace orvel
