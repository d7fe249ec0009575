// Logs of daily cards for the benchmarks, made as an observer's would be:
// one card a day, groups born at random latitudes and longitudes, living
// days to weeks, moved by the differential rotation and drawn on the card
// where their spots stand on the disk. The same seed gives the same log.
#pragma once

#include <string>
#include <vector>

#include "log/Observation.h"

namespace orvelbench {

constexpr int FirstYear = 1975;

// The cards of `years` years from `firstYear`, one a day at 10:00 UT, with
// a seeing of E, G, F or P.
std::vector<orvel::Observation> DailyCards(int firstYear, int years);

// Writes the cards of `years` years from FirstYear into a new log at
// `path`, a year to each import. Throws on a failure.
void WriteLog(const std::string& path, int years);

// The log of `years` years, made on first use as orvellog.sqlite in a
// folder of its own, under one of the process's own in the system's
// temporary folder, which goes at exit; or YEARSy/orvellog.sqlite under
// the folder ORVEL_BENCH_LOGS names, where orvel_bench_make_log made it.
const std::string& LogOfYears(int years);

}  // namespace orvelbench
