// A month's report from a long log: 30 daily observations of a busy month
// (20 groups of 20 spots each, some 30 times the spots of an average day
// of a 50-year log), already loaded and reduced, through every kind; and
// the same month picked out of a 50-year log of 18,000 observations and
// 400,000 spots. The target is a report in under 20 ms.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "ephemeris/FormulaYear.h"
#include "reports/Reports.h"

namespace {

constexpr int DaysObserved = 30, GroupsPerDay = 20, SpotsPerGroup = 20;
constexpr int LogYears = 50, LogObservations = 18000, LogSpots = 400000;

orvel::EphemerisYear Computed(int year) {
    orvel::EphemerisYear y;
    y.TableYear = year;
    y.TableDays = orvel::ComputeYear(year, y.YearTable);
    return y;
}

// A day's card: groups spread over the disk, both hemispheres, spots of a
// few squares each.
orvel::Observation Card(int year, int month, int day, int groups, int spotsPerGroup) {
    orvel::Observation o;
    o.Instant = {year, month, day, 9, 30, 0};
    o.Observer = "BNCH";
    o.Seeing = "EGFP"[day % 4];
    o.Card.DiskDiameter = 150.0;
    static constexpr char Zurich[] = {'A', 'B', 'C', 'D', 'E', 'F', 'H'};
    static constexpr const char* McIntosh[] = {"Axx", "Bxo", "Cso", "Dai", "Eki", "Fkc", "Hsx"};
    for (int g = 0; g < groups; ++g) {
        orvel::Group group;
        group.Number = g + 1;
        group.Zurich = Zurich[g % 7];
        group.McIntosh = McIntosh[g % 7];
        if (g % 3 == 0) group.NoaaRegion = 13500 + g;
        const double cx = -55.0 + 110.0 * ((g * 37) % 20) / 19.0, cy = (g % 2 ? 1 : -1) * (10.0 + (g * 7) % 30);
        for (int s = 0; s < spotsPerGroup; ++s)
            group.Spots.push_back({0, {cx + 0.4 * s, cy + 0.2 * (s % 5), 1.0 + s % 6}});
        o.Groups.push_back(std::move(group));
    }
    return o;
}

orvel::LoggedObservation Reduced(orvel::Observation o, orvel::YearTables& years) {
    orvel::LoggedObservation lo;
    lo.Figures = orvel::ReduceObservation(o, years);
    lo.Record = std::move(o);
    return lo;
}

const std::vector<orvel::LoggedObservation>& Month() {
    static const std::vector<orvel::LoggedObservation> month = [] {
        orvel::YearTables years;
        years.Hold(Computed(2024), orvel::TableSource::Computed);
        years.Hold(Computed(2025), orvel::TableSource::Computed);
        std::vector<orvel::LoggedObservation> m;
        for (int d = 1; d <= DaysObserved; ++d)
            m.push_back(Reduced(Card(2024, 3, d, GroupsPerDay, SpotsPerGroup), years));
        return m;
    }();
    return month;
}

// 50 years of one observation on most days, the chosen month among them.
// Each day is a copy of a reduced card with its date changed: the report
// reads the stored figures, so they need not fit the date.
const std::vector<orvel::LoggedObservation>& LongLog() {
    static const std::vector<orvel::LoggedObservation> log = [] {
        orvel::YearTables years;
        years.Hold(Computed(2024), orvel::TableSource::Computed);
        years.Hold(Computed(2025), orvel::TableSource::Computed);
        const int spotsPerDay = LogSpots / LogObservations;  // 22
        const orvel::LoggedObservation day = Reduced(Card(2024, 3, 1, 4, (spotsPerDay + 3) / 4), years);
        std::vector<orvel::LoggedObservation> l;
        l.reserve(LogObservations + DaysObserved);
        for (int i = 0; i < LogObservations; ++i) {
            orvel::LoggedObservation copy = day;
            const int year = 1975 + i * LogYears / LogObservations;
            copy.Record.Instant = {year, 1 + i % 12, 1 + i % 28, 9, 0, 0};
            if (year != 2024) l.push_back(std::move(copy));
        }
        for (const orvel::LoggedObservation& o : Month()) l.push_back(o);
        return l;
    }();
    return log;
}

void Report(benchmark::State& state, const std::vector<orvel::LoggedObservation>& log) {
    const orvel::ReportKind kind = orvel::AllReportKinds[state.range(0)];
    const orvel::ReportPeriod march = *orvel::ParsePeriod("2024-03");
    state.SetLabel(orvel::ReportKindName(kind));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const orvel::Result<std::string, std::string> r = orvel::MakeReport(kind, log, march, {});
        if (!r) throw std::runtime_error(r.Error());
        bytes = r->size();
        benchmark::DoNotOptimize(r->data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void MonthReport(benchmark::State& state) { Report(state, Month()); }
void MonthFromLongLog(benchmark::State& state) { Report(state, LongLog()); }

BENCHMARK(MonthReport)->DenseRange(0, orvel::AllReportKinds.size() - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(MonthFromLongLog)->DenseRange(0, orvel::AllReportKinds.size() - 1)->Unit(benchmark::kMillisecond);

}  // namespace
