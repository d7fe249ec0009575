/*
 * Joins the logs to the section's arithmetic. Counts read from a log are cut to one per observer
 * and day before factors and index are made of them; whole records go the other way, when an
 * observer's log is submitted to the section's. The comparison over several months reads and
 * checks the section's counts once, then for each month takes the factors from the twelve months
 * ending with it and the index from that month alone. An error from a log ends the call and is
 * handed on.
 */
#include "section/SectionLog.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "foundation/Calendar.h"
#include "log/Observation.h"

namespace orvel::section {

// Counts without a code are dropped. The map's key puts the result in order of observer, then day,
// on which the monthly comparison relies.
std::vector<ObserverDay> OnePerObserverDay(std::span<const ObserverCount> counts) {
    // The day's count of an observer is the one no other of theirs that day
    // ranks before: a better seeing, or the same seeing earlier.
    using Key = std::tuple<std::string, int, int, int>;
    std::map<Key, const ObserverCount*> chosen;
    // The lower rank wins; at equal rank 09:30 goes before 14:00, and at the same second the lower
    // Id, so the choice does not hang on the order of the input.
    const auto before = [](const ObserverCount& a, const ObserverCount& b) {
        const int ra = SeeingRank(a.Seeing), rb = SeeingRank(b.Seeing);
        if (ra != rb) return ra < rb;
        const UTInstant &s = a.Instant, &t = b.Instant;
        return std::tie(s.UTHour, s.UTMinute, s.UTSecond, a.Id) < std::tie(t.UTHour, t.UTMinute, t.UTSecond, b.Id);
    };
    for (const ObserverCount& c : counts) {
        if (c.Observer.empty()) continue;
        const Key key{c.Observer, c.Instant.UTYear, c.Instant.UTMonth, c.Instant.UTDay};
        // An entry already there is left as it is, and `at` then points to the day's choice so
        // far.
        auto [at, added] = chosen.emplace(key, &c);
        if (!added && before(c, *at->second)) at->second = &c;
    }
    std::vector<ObserverDay> out;
    out.reserve(chosen.size());
    for (const auto& [key, c] : chosen)
        out.push_back({c->Observer, {c->Instant.UTYear, c->Instant.UTMonth, c->Instant.UTDay}, c->R, c->RN, c->RS});
    return out;
}

Result<std::vector<ObserverDay>, LogError> ReadObserverDays(LogFile& log, const CalendarDate& first, const CalendarDate& last) {
    Result<std::vector<ObserverCount>, LogError> counts = log.ListCounts(first, last);
    if (!counts) return counts.Error();
    return OnePerObserverDay(*counts);
}

CalendarDate FirstDayOf(const Month& month) { return {month.Year, month.Month, 1}; }

CalendarDate LastDayOf(const Month& month) { return {month.Year, month.Month, MonthLength(month.Year, month.Month)}; }

// The twelve months that end with `month`: March 2024 gives 1 April 2023 to 31 March 2024. For
// December 2024 the start becomes month 13 of 2023, which is carried to 1 January 2024.
void FactorPeriodFor(const Month& month, CalendarDate& first, CalendarDate& last) {
    last = LastDayOf(month);
    Month start = month;
    start.Month += 1;  // the month after, a year before
    start.Year -= 1;
    if (start.Month > 12) {
        start.Month = 1;
        ++start.Year;
    }
    first = FirstDayOf(start);
}

// All reading of the own log comes before the one call on the section's, so a failed read returns
// with the section's log untouched. Records under other codes are counted in OtherCodes and not
// sent.
Result<Submission, LogError> SubmitToSection(LogFile& own, LogFile& section, const std::string& observer,
                                      const std::optional<Month>& month) {
    Submission s;
    std::vector<LoggedObservation> records;
    if (month) {
        s.First = FirstDayOf(*month);
        s.Last = LastDayOf(*month);
    } else {
        // Every day: the section then holds what the log holds, no more.
        s.First = {1, 1, 1};
        s.Last = {9999, 12, 31};
    }
    Result<LogExtent, LogError> extent = own.Extent(s.First, s.Last);
    if (!extent) return extent.Error();
    // Only the days between the first and last observation are loaded. With none the load is
    // skipped, yet the replacement below still runs, with an empty list.
    if (extent->Observations > 0) {
        const UTInstant &a = extent->First, &b = extent->Last;
        Result<std::vector<LoggedObservation>, LogError> loaded =
            own.LoadDays({a.UTYear, a.UTMonth, a.UTDay}, {b.UTYear, b.UTMonth, b.UTDay});
        if (!loaded) return loaded.Error();
        for (LoggedObservation& lo : *loaded) {
            if (lo.Record.Observer != observer) {
                ++s.OtherCodes;
                continue;
            }
            records.push_back(std::move(lo));
        }
    }
    s.Sent = records.size();
    // Given the whole period asked for, not the narrower extent, so that it also covers days on
    // which the own log now has nothing.
    Result<std::size_t, LogError> replaced = section.ReplaceObservations(observer, s.First, s.Last, records);
    if (!replaced) return replaced.Error();
    s.Replaced = *replaced;
    return s;
}

SectionFactors FactorsOf(std::span<const ObserverDay> counts, Reference reference, std::span<const SilsoDay> silso,
                         const FactorOptions& options) {
    return reference == Reference::Silso ? FactorsAgainstSilso(counts, silso, options)
                                         : FactorsOfTheSection(counts, options);
}

namespace {

bool InDays(const CalendarDate& d, const CalendarDate& first, const CalendarDate& last) {
    return d >= first && d <= last;
}

// The counts of the days from `first` to `last`, in the order they came.
std::vector<ObserverDay> DaysIn(std::span<const ObserverDay> counts, const CalendarDate& first, const CalendarDate& last) {
    std::vector<ObserverDay> out;
    for (const ObserverDay& c : counts)
        if (InDays(c.Day, first, last)) out.push_back(c);
    return out;
}

}  // namespace

Result<std::vector<IndexAgainstOwn>, LogError> SectionIndexAgainstOwn(LogFile& section, LogFile& own,
                                                               const std::string& observer, const Month& first,
                                                               const Month& last, Reference reference,
                                                               std::span<const SilsoDay> silso,
                                                               const FactorOptions& options) {
    std::vector<Month> months;
    // Years are compared before months. A `first` after `last` gives no months, and an empty
    // result before either log is read.
    for (Month m = first; std::tie(m.Year, m.Month) <= std::tie(last.Year, last.Month);) {
        months.push_back(m);
        if (++m.Month > 12) {
            m.Month = 1;
            ++m.Year;
        }
    }
    std::vector<IndexAgainstOwn> out;
    if (months.empty()) return out;

    // The section's counts are read once, from the first month's factor
    // period on; each month then takes its own twelve months from them, as
    // `section index` would read them.
    CalendarDate from, unused;
    // For January to March 2024 this reads from 1 February 2023, the earliest day any of the
    // months needs; February's own period then starts on 1 March 2023.
    FactorPeriodFor(first, from, unused);
    const CalendarDate to = LastDayOf(last);
    Result<std::vector<ObserverDay>, LogError> counts = ReadObserverDays(section, from, to);
    if (!counts) return counts.Error();
    // One check serves every month, since a part of counts without doubles has no doubles either.
    if (const std::string problem = CountsProblem(*counts); !problem.empty())
        return LogError{LogErrorKind::Damaged, section.Path() + " holds counts the section cannot take: " + problem};

    // These start at the first month itself, as they are averaged without a factor and need no
    // year before.
    Result<std::vector<ObserverDay>, LogError> ownDays = ReadObserverDays(own, FirstDayOf(first), to);
    if (!ownDays) return ownDays.Error();

    for (const Month& m : months) {
        IndexAgainstOwn row;
        CalendarDate factorsFrom, factorsTo;
        FactorPeriodFor(m, factorsFrom, factorsTo);
        const std::vector<ObserverDay> year = DaysIn(*counts, factorsFrom, factorsTo);
        const SectionFactors factors = FactorsOf(year, reference, silso, options);
        // The month is also the last of its own factor period, so its counts help to set the k
        // applied to them.
        const std::vector<ObserverDay> month = DaysIn(*counts, FirstDayOf(m), LastDayOf(m));
        row.Section = MonthlySectionIndex(DailySectionIndex(month, factors.Factors), m.Year, m.Month);

        // ReadObserverDays gives an observer's days in the order of the days.
        std::vector<double> r;
        // The log may hold other observers' days, which are passed over. Days with an R of 0 stay
        // in the mean, though they can give no factor.
        for (const ObserverDay& d : *ownDays)
            if (d.Observer == observer && d.Day.Year == m.Year && d.Day.Month == m.Month) r.push_back(d.R);
        row.OwnDays = static_cast<int>(r.size());
        // Without a day the mean would be NaN, so OwnR is left as it was and OwnDays is 0.
        if (!r.empty()) row.OwnR = MeanAndSpreadOf(r).Mean;
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace orvel::section
