// The ephemeris tables built into the program, one per year.
#pragma once

#include "ephemeris/DailyEphemeris.h"

namespace orvel {

inline constexpr int FirstBuiltInYear = 1990;
inline constexpr int LastBuiltInYear = 2005;

// True when the program carries a table for `year`.
bool HasBuiltInYear(int year);

// Copies the built-in year into the table from slot 0; returns its row count.
// Only for a year for which HasBuiltInYear holds.
int CopyBuiltInYear(int year, YearTableArray& table);

}  // namespace orvel
