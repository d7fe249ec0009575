// The period a report covers: a month, one day, or a run of days, inclusive,
// by the UT date of the observations.
#pragma once

#include <compare>
#include <string>
#include <string_view>

#include "foundation/Instant.h"
#include "foundation/Result.h"

namespace orvel {

// The years a period may name: the Gregorian calendar's, as orvel-cli's dates.
inline constexpr int FirstReportYear = 1601;
inline constexpr int LastReportYear = 9999;

struct ReportPeriod {
    CalendarDate First, Last;  // inclusive; First <= Last

    bool Contains(const CalendarDate& d) const { return First <= d && d <= Last; }
    // True when First and Last lie in one calendar month.
    bool WithinOneMonth() const { return First.Year == Last.Year && First.Month == Last.Month; }
    // True when the period is exactly one calendar month.
    bool IsWholeMonth() const;
    // "2024-03" for a whole month, "2024-03-05" for one day, else
    // "2024-03-05 to 2024-03-20".
    std::string Text() const;
};

// "YYYY-MM" is that whole month, "YYYY-MM-DD" that one day. Anything else,
// or a month or day that is not in the calendar, is refused.
Result<ReportPeriod, std::string> ParsePeriod(std::string_view text);

// The name a saved report takes by default, by its kind and its dates:
// "aavso-2024-03", "baa-2024-03-05", "groups-2024-03-05-to-2024-03-09".
std::string ReportFileStem(std::string_view kindName, const ReportPeriod& period);

// From the start of `from` to the end of `to`, each as ParsePeriod takes it
// (so "2024-01" to "2024-03" is the first quarter). Refused when it ends
// before it begins.
Result<ReportPeriod, std::string> ParsePeriodBetween(std::string_view from, std::string_view to);

}  // namespace orvel
