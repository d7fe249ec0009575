// The section's index: on each day, the mean of k·R over the observers who
// counted that day and have a k; over a month, the mean of the daily
// index. The hemispheres' indices are the same means of k·R of each
// hemisphere, with the observer's one k.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "section/MeanAndSpread.h"
#include "section/PersonalFactors.h"
#include "section/SectionCounts.h"

namespace orvel::section {

struct DailyIndex {
    CalendarDate Day;
    int Observers = 0;  // those with a k who counted that day
    MeanAndSpread Total, North, South;
};

struct MonthlyIndex {
    int Year = 0, Month = 0;
    int Days = 0;  // the days with an index
    // The means of the daily index and the spread of the days about them;
    // none in a month without a day.
    std::optional<MeanAndSpread> Total, North, South;
};

// The daily index of each day that an observer with a k counted, in the
// order of the days. An observer without a k counts for nothing.
std::vector<DailyIndex> DailySectionIndex(std::span<const ObserverDay> counts,
                                          std::span<const PersonalFactor> factors);

// The mean of the daily index over the days of one month.
MonthlyIndex MonthlySectionIndex(std::span<const DailyIndex> days, int year, int month);

}  // namespace orvel::section
