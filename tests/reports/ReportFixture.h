// A small observing log for the report tests: March 2024 (a year the
// program has no table for, so its figures come from the formulas, the
// same on every machine), with one observation either side of the month.
//
//   2024-02-29 10:00 G   outside the month
//   2024-03-03 08:30 G   group 1 north (3 spots, Cso, NOAA 13590); group 2
//                        south (2 spots measured, 5 counted, Dai)
//   2024-03-05 07:10 F   group 1 north, 2 spots: passed over for the next
//   2024-03-05 11:45 G   group 1 north (3 spots, Dso); group 2 south (Hsx)
//   2024-03-09 09:00 2   a spotless day (seeing on the 1 to 5 scale)
//   2024-03-12 10:05 4   as an older Orvel stored it: group 1 north (2
//                        spots, Bxo); group 2 with its one spot beyond the
//                        limb, south by hand (Axx); group 3 with 2 spots
//                        counted, none measured, no hemisphere
//   2024-03-14 12:20 F   counted, not measured: north 2 groups, 5 spots;
//                        south 1 group, 3 spots (R = 38)
//   2024-04-01 08:00 E   outside the month
//
// No observation on the other days of March.
#pragma once

#include <vector>

#include "log/ObservationFigures.h"

namespace orveltest {

// The observations, each reduced as the log stores it. Run in a fresh
// working directory (TempWorkDir), so that no data file is read.
std::vector<orvel::LoggedObservation> MarchLog();

// An observation of a day with the given seeing and time and one group of
// one spot near the disk centre, reduced.
orvel::LoggedObservation SimpleObservation(int year, int month, int day, int hour, int minute,
                                           std::optional<char> seeing, const std::string& observer = "ORVL");

// The text of a file under tests/data/reports.
std::string ExpectedReport(const std::string& name);

}  // namespace orveltest
