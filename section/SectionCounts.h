// What an observing section's arithmetic works on: each observer's counts
// of each UT day, as their logs hold them.
#pragma once

#include <compare>
#include <span>
#include <string>

namespace orvel::section {

// A day of the Gregorian calendar, UT.
struct CalendarDay {
    int Year = 0, Month = 0, Day = 0;
    auto operator<=>(const CalendarDay&) const = default;
};

// True for a day the calendar has (years 1 to 9999).
bool IsCalendarDay(const CalendarDay& d);

// "2014-02-01".
std::string DayText(const CalendarDay& d);

// One observer's counts of one day: the relative numbers R = 10g + f of
// the whole disk and of each hemisphere, from the observation of the day
// that the daily reports take (the best seeing, then the earliest).
struct ObserverDay {
    std::string Observer;  // the observer's code
    CalendarDay Day;
    int R = 0, RNorth = 0, RSouth = 0;
};

// Why the counts are not ones the arithmetic takes (a second count for one
// observer's day, a count below 0, a day the calendar does not have, an
// observer without a code), or empty when they are.
std::string CountsProblem(std::span<const ObserverDay> counts);

}  // namespace orvel::section
