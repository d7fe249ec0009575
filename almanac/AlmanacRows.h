// The almanac's rows for the year tables: the row of a date at 0h UT as
// orvel-cli datafile writes it, for the day after a data file's last row
// (ephemeris/SolarInstant.h, PreciseRowSource).
#pragma once

#include <optional>

#include "ephemeris/SolarInstant.h"

namespace orvel {

// The row of the date at almanac precision (AlmanacRow, with its rotation
// from CarringtonRotationAt), for the years the almanac serves (1600 to
// 2400); none outside them or for a date not in the calendar.
std::optional<DailyEphemeris> AlmanacRowOf(int year, int month, int day);

// The almanac's rows as the year tables take them: YearTables(AlmanacRows()).
PreciseRowSource AlmanacRows();

}  // namespace orvel
