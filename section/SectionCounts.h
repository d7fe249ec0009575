// What an observing section's arithmetic works on: each observer's counts
// of each UT day, as their logs hold them.
#pragma once

#include <span>
#include <string>

#include "foundation/Instant.h"

namespace orvel::section {

// True for a day of the calendar in the years a section's files name, 1 to 9999.
bool IsSectionDay(const CalendarDate& d);

// One observer's counts of one day: the relative numbers R = 10g + f of
// the whole disk and of each hemisphere, from the observation of the day
// that the daily reports take (the best seeing, then the earliest).
struct ObserverDay {
    std::string Observer;  // the observer's code
    CalendarDate Day;
    int R = 0, RNorth = 0, RSouth = 0;
};

// Why the counts are not ones the arithmetic takes (a second count for one
// observer's day, a count below 0, a day the calendar does not have, an
// observer without a code), or empty when they are.
std::string CountsProblem(std::span<const ObserverDay> counts);

}  // namespace orvel::section
