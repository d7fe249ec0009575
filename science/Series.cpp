/*
 * Reduces cards to means over observing days, smooths the monthly ones, and turns groups into
 * butterfly points. Means and points can each be had from cards in memory or from the log; on
 * either path the sums end in MeanOf, so the division is done in one place. Means from cards first
 * pass through DaysOf, which leaves one card a day, whereas the butterfly functions take every
 * card, so a day with two cards gives points from both. Much of the code relies on date order: the
 * grouping into months and years, the layout in SmoothedR and the searches in PointsIn.
 */
#include "science/Series.h"

#include <algorithm>

#include "foundation/Calendar.h"
#include "reports/ReportSelection.h"

namespace orvel {

namespace {

// Sorts pointers, not cards, so the result points into `cards`, which must outlive it. The sort is
// stable, so cards of the same instant go into the day's choice in the order they were given.
ObservationList DaysOf(std::span<const LoggedObservation> cards) {
    ObservationList all;
    all.reserve(cards.size());
    for (const LoggedObservation& o : cards) all.push_back(&o);
    std::stable_sort(all.begin(), all.end(), [](const LoggedObservation* a, const LoggedObservation* b) {
        return a->Record.Instant < b->Record.Instant;
    });
    return TakenOf(ChooseOnePerDay(all));
}

// The sums of the observing days, as the log's query gives them.
std::vector<PeriodMean> Means(std::span<const LoggedObservation> cards, bool byMonth) {
    std::vector<ObservingDaySums> sums;
    for (const LoggedObservation* o : DaysOf(cards)) {
        // For yearly means the month stays 0, so that all days of a year match on it and share one
        // entry.
        const int year = o->Record.Instant.UTYear, month = byMonth ? o->Record.Instant.UTMonth : 0;
        // Only the last entry is compared, so the days must come in date order: a month met again
        // after another would get a second entry.
        if (sums.empty() || sums.back().Year != year || sums.back().Month != month) sums.push_back({year, month});
        ObservingDaySums& m = sums.back();
        const SunspotNumbers& n = o->Figures.Numbers;
        ++m.Days;
        m.g += n.g;
        m.f += n.f;
        m.R += n.R;
        m.gN += n.gN;
        m.gS += n.gS;
        m.fN += n.fN;
        m.fS += n.fS;
        m.RN += n.RN;
        m.RS += n.RS;
    }
    std::vector<PeriodMean> out;
    out.reserve(sums.size());
    for (const ObservingDaySums& m : sums) out.push_back(MeanOf(m));
    return out;
}

// A failed read hands the log's error on; otherwise there is one mean for each of the log's sums,
// in the log's order.
Result<std::vector<PeriodMean>, LogError> MeansOf(LogFile& log, const CalendarDate& first, const CalendarDate& last, SumsBy by) {
    Result<std::vector<ObservingDaySums>, LogError> sums = log.SumObservingDays(first, last, by);
    if (!sums) return sums.Error();
    std::vector<PeriodMean> out;
    out.reserve(sums->size());
    for (const ObservingDaySums& m : *sums) out.push_back(MeanOf(m));
    return out;
}

// Compares dates, not instants, so that a card late on the last day still counts.
bool InRange(const UTInstant& t, const CalendarDate& first, const CalendarDate& last) {
    return t.Date() >= first && t.Date() <= last;
}

}  // namespace

std::vector<PeriodMean> MonthlyMeans(std::span<const LoggedObservation> cards) { return Means(cards, true); }
std::vector<PeriodMean> YearlyMeans(std::span<const LoggedObservation> cards) { return Means(cards, false); }

Result<std::vector<PeriodMean>, LogError> MonthlyMeans(LogFile& log, const CalendarDate& first, const CalendarDate& last) {
    return MeansOf(log, first, last, SumsBy::Month);
}

Result<std::vector<PeriodMean>, LogError> YearlyMeans(LogFile& log, const CalendarDate& first, const CalendarDate& last) {
    return MeansOf(log, first, last, SumsBy::Year);
}

// Years are added up from the months' sums, not averaged from the monthly means, so each observing
// day weighs the same. With R summing to 500 over 10 days in one month and 1600 over 20 in the
// next, the year gives 2100 / 30 = 70, where averaging the means 50 and 80 would give 65.
Result<MonthlyAndYearly, LogError> MonthlyAndYearlyMeans(LogFile& log, const CalendarDate& first, const CalendarDate& last) {
    Result<std::vector<ObservingDaySums>, LogError> months = log.SumObservingDays(first, last, SumsBy::Month);
    if (!months) return months.Error();
    MonthlyAndYearly out;
    std::vector<ObservingDaySums> years;
    for (const ObservingDaySums& m : *months) {
        out.Monthly.push_back(MeanOf(m));
        // Relies on the months of a year standing together in the log's answer.
        if (years.empty() || years.back().Year != m.Year) years.push_back({m.Year, 0});
        ObservingDaySums& y = years.back();
        y.Days += m.Days;
        // The list holds pointers to members, which must all have one type for it to compile. A
        // sum added to ObservingDaySums has to be added here too, or the yearly totals miss it.
        for (auto v : {&ObservingDaySums::g, &ObservingDaySums::f, &ObservingDaySums::R, &ObservingDaySums::gN,
                       &ObservingDaySums::gS, &ObservingDaySums::fN, &ObservingDaySums::fS, &ObservingDaySums::RN,
                       &ObservingDaySums::RS})
            y.*v += m.*v;
    }
    for (const ObservingDaySums& y : years) out.Yearly.push_back(MeanOf(y));
    return out;
}

// Needs at least one observing day, as the sums are divided by Days. Means meets this by opening
// an entry only for a day it then counts.
PeriodMean MeanOf(const ObservingDaySums& sums) {
    PeriodMean m;
    m.Year = sums.Year;
    m.Month = sums.Month;
    m.ObservingDays = sums.Days;
    const double days = sums.Days;
    m.R = static_cast<double>(sums.R) / days;
    m.RN = static_cast<double>(sums.RN) / days;
    m.RS = static_cast<double>(sums.RS) / days;
    m.MDF = static_cast<double>(sums.g) / days;
    return m;
}

std::vector<std::optional<double>> Smoothed13(std::span<const std::optional<double>> monthly) {
    const std::size_t n = monthly.size();
    std::vector<std::optional<double>> out(n);
    // Starting at 6 keeps the unsigned i - 6 from wrapping. A run of 13 months gives a value only
    // at i = 6, a shorter one none.
    for (std::size_t i = 6; i + 6 < n; ++i) {
        double sum = 0.0;
        bool complete = true;
        for (std::size_t j = i - 6; j <= i + 6 && complete; ++j) {
            if (!monthly[j]) {
                complete = false;
                break;
            }
            // Eleven whole months and two halves weigh 12 in all, hence the divisor below.
            sum += (j == i - 6 || j == i + 6) ? 0.5 * *monthly[j] : *monthly[j];
        }
        if (complete) out[i] = sum / 12.0;
    }
    return out;
}

std::vector<std::optional<double>> SmoothedR(std::span<const PeriodMean> monthly) {
    std::vector<std::optional<double>> out(monthly.size());
    if (monthly.empty()) return out;
    // Lay the months out end to end, with gaps for those without a day.
    const auto index = [&](const PeriodMean& m) {
        // Months since the first entry: from 2000-11 to 2001-02 is 12 + (2 - 11) = 3. The entries
        // must run oldest first, or the index goes negative or past the end of the run.
        return (m.Year - monthly.front().Year) * 12 + (m.Month - monthly.front().Month);
    };
    std::vector<std::optional<double>> run(static_cast<std::size_t>(index(monthly.back())) + 1);
    // Months with no entry stay empty in the run, so Smoothed13 gives nothing for a month whose 13
    // include one.
    for (const PeriodMean& m : monthly) run[static_cast<std::size_t>(index(m))] = m.R;
    const std::vector<std::optional<double>> smoothed = Smoothed13(run);
    for (std::size_t i = 0; i < monthly.size(); ++i) out[i] = smoothed[static_cast<std::size_t>(index(monthly[i]))];
    return out;
}

double DecimalYear(const UTInstant& t) {
    const double days = IsLeapYear(t.UTYear) ? 366.0 : 365.0;
    // The day of the year counts from 1, so 1 is taken off to make 1 January 0h the whole year.
    // 2000-07-02 0h is day 184 of a leap year: 183 / 366 = 0.5, giving 2000.5.
    return t.UTYear + (DayOfYear(t.UTYear, t.UTMonth, t.UTDay) - 1 + DayFraction(t.UTHour, t.UTMinute, t.UTSecond)) / days;
}

double DecimalRotation(const SolarFigures& sun) { return DecimalRotation(sun.CRNumber, sun.L0); }

// L0 falls from 360 to 0 as a rotation passes, so the fraction is taken from 360 - L0 to grow with
// time: rotation 2000 at L0 = 90 gives 2000.75.
double DecimalRotation(std::int32_t crNumber, double l0) { return crNumber + (360.0 - l0) / 360.0; }

std::vector<ButterflyPoint> ButterflyData(std::span<const LoggedObservation> cards) {
    std::vector<ButterflyPoint> out;
    // Four groups a card is only a first allowance; the vector grows past it when needed.
    out.reserve(cards.size() * 4);
    for (const LoggedObservation& o : cards) {
        const double year = DecimalYear(o.Record.Instant), rotation = DecimalRotation(o.Figures.Sun);
        for (std::size_t g = 0; g < o.Figures.Groups.size() && g < o.Record.Groups.size(); ++g) {
            const GroupFigures& f = o.Figures.Groups[g];
            if (!f.Latitude) continue;
            const UTInstant& t = o.Record.Instant;
            out.push_back({year, rotation, *f.Latitude, f.Area, o.Record.Groups[g].Number,
                           {t.UTYear, t.UTMonth, t.UTDay}, o.Record.Id});
        }
    }
    return out;
}

// Tests each card by itself, so the cards need not be in date order.
std::vector<ButterflyPoint> ButterflyData(std::span<const LoggedObservation> cards, const CalendarDate& first,
                                          const CalendarDate& last) {
    std::vector<ButterflyPoint> out;
    for (const LoggedObservation& o : cards) {
        if (!InRange(o.Record.Instant, first, last)) continue;
        std::vector<ButterflyPoint> one = ButterflyData(std::span<const LoggedObservation>(&o, 1));
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

// Fills the fields by position, in the order ButterflyPoint declares them; a field moved there
// must be moved here and in ButterflyData.
ButterflyPoint PointOf(const GroupPlace& group) {
    const UTInstant& t = group.Instant;
    return {DecimalYear(t),     DecimalRotation(group.CRNumber, group.L0),
            group.Latitude,     group.Area,
            group.GroupNumber,  {t.UTYear, t.UTMonth, t.UTDay},
            group.ObservationId};
}

Result<std::vector<ButterflyPoint>, LogError> ButterflyData(LogFile& log, const CalendarDate& first, const CalendarDate& last) {
    // Counted first, so that the points take their room once: growing by
    // doubling would hold twice their size for a moment.
    Result<std::int64_t, LogError> count = log.CountGroupPlaces(first, last);
    if (!count) return count.Error();
    std::vector<ButterflyPoint> out;
    out.reserve(static_cast<std::size_t>(*count));
    // The count only reserves room, so the points are still right if it differs from what is read.
    // On an error the points gathered so far are dropped.
    Result<Done, LogError> read =
        log.ForEachGroupPlace(first, last, [&out](const GroupPlace& g) { out.push_back(PointOf(g)); });
    if (!read) return read.Error();
    return out;
}

std::span<const ButterflyPoint> PointsIn(std::span<const ButterflyPoint> points, const CalendarDate& first,
                                         const CalendarDate& last) {
    // Two binary searches, which need the points in order of Day. The result is a view into
    // `points` and lasts no longer than they do; it is empty when no day falls in the range or
    // when `last` comes before `first`.
    const auto begin = std::partition_point(points.begin(), points.end(),
                                            [&](const ButterflyPoint& p) { return p.Day < first; });
    const auto end = std::partition_point(begin, points.end(), [&](const ButterflyPoint& p) { return p.Day <= last; });
    return {begin, end};
}

}  // namespace orvel

namespace orvel {

// Shares DaysOf with the means, so both settle on the same card for a day. The cards should be of
// one day, as only the first choice is returned; the pointer is into the caller's cards.
const LoggedObservation* CardOfTheDay(std::span<const LoggedObservation> cardsOfADay) {
    const ObservationList days = DaysOf(cardsOfADay);
    return days.empty() ? nullptr : days.front();
}


}  // namespace orvel
