#include "reports/ReportPeriod.h"

#include <optional>

#include "foundation/Calendar.h"
#include "foundation/Instant.h"

namespace orvel {

namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

bool ReportPeriod::IsWholeMonth() const {
    return WithinOneMonth() && First.Day == 1 && Last.Day == MonthLength(Last.Year, Last.Month);
}

std::string ReportPeriod::Text() const {
    if (IsWholeMonth()) return DateText(First).substr(0, 7);
    if (First == Last) return DateText(First);
    return DateText(First) + " to " + DateText(Last);
}

std::string ReportFileStem(std::string_view kindName, const ReportPeriod& period) {
    std::string dates = period.Text();
    if (const std::size_t to = dates.find(" to "); to != std::string::npos) dates.replace(to, 4, "-to-");
    return std::string(kindName) + "-" + dates;
}

Result<ReportPeriod, std::string> ParsePeriod(std::string_view text) {
    const std::optional<CalendarDate> fields = ReadDateFields(text);
    if (!fields) return Fail("a period is YYYY-MM or YYYY-MM-DD, not " + Quoted(text));
    // A month's period begins on its first day.
    const bool day = text.size() == 10;
    const int y = fields->Year, m = fields->Month, d = day ? fields->Day : 1;
    if (y < FirstReportYear || y > LastReportYear)
        return Fail("the year of " + Quoted(text) + " is not from " +
                                              std::to_string(FirstReportYear) + " to " +
                                              std::to_string(LastReportYear));
    if (m < 1 || m > 12) return Fail(Quoted(text) + " has no month " + std::to_string(m));
    const int length = MonthLength(y, m);
    if (d < 1 || d > length)
        return Fail(Quoted(text) + " is not a date: the month has " +
                                              std::to_string(length) + " days");
    ReportPeriod p;
    p.First = {y, m, d};
    p.Last = {y, m, day ? d : length};
    return p;
}

Result<ReportPeriod, std::string> ParsePeriodBetween(std::string_view from, std::string_view to) {
    const Result<ReportPeriod, std::string> a = ParsePeriod(from);
    if (!a) return a;
    const Result<ReportPeriod, std::string> b = ParsePeriod(to);
    if (!b) return b;
    ReportPeriod p{a->First, b->Last};
    if (p.Last < p.First)
        return Fail("the period ends (" + DateText(p.Last) + ") before it begins (" +
                                              DateText(p.First) + ")");
    return p;
}

}  // namespace orvel
