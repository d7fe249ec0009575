// An observing section's arithmetic at the size of a large section: 300
// observers over a year (about 66,000 daily counts) for the personal
// factors, a month of them for the index, and SILSO's whole daily file
// (every day since 1818) read. The counts are drawn from one solar
// activity curve, each observer with a scale and a noise of their own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "foundation/Calendar.h"
#include "section/PersonalFactors.h"
#include "section/SectionIndex.h"
#include "section/SilsoDaily.h"

namespace {

using namespace orvel::section;
using orvel::CalendarDate;

constexpr int Observers = 300;
constexpr double ShareOfDaysObserved = 0.6;

std::vector<CalendarDate> DaysOf(int year) {
    std::vector<CalendarDate> days;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= orvel::MonthLength(year, m); ++d) days.push_back({year, m, d});
    return days;
}

// The sun's activity on day i of the year: a slow swing and a rotation's.
double Activity(int i) { return 90 + 40 * std::sin(i / 58.0) + 25 * std::sin(i * 2 * M_PI / 27.0); }

std::vector<ObserverDay> SectionYear(int year) {
    std::mt19937 random(1949);
    std::uniform_real_distribution<double> scale(0.6, 1.6), share(0, 1);
    std::normal_distribution<double> noise(0, 0.12);
    const std::vector<CalendarDate> days = DaysOf(year);
    std::vector<ObserverDay> counts;
    for (int o = 0; o < Observers; ++o) {
        char code[16];
        std::snprintf(code, sizeof code, "OBS%03d", o);
        const double s = scale(random);
        for (std::size_t i = 0; i < days.size(); ++i) {
            if (share(random) > ShareOfDaysObserved) continue;
            const int r = std::max(0, static_cast<int>(std::lround(Activity(static_cast<int>(i)) * s * (1 + noise(random)))));
            counts.push_back({code, days[i], r, r / 2, r - r / 2});
        }
    }
    return counts;
}

std::vector<SilsoDay> SilsoOf(int year) {
    std::vector<SilsoDay> silso;
    const std::vector<CalendarDate> days = DaysOf(year);
    for (std::size_t i = 0; i < days.size(); ++i) {
        SilsoDay d;
        d.Day = days[i];
        d.Number = std::round(Activity(static_cast<int>(i)));
        d.Definitive = true;
        silso.push_back(d);
    }
    return silso;
}

void BM_SectionFactorsOfAYear(benchmark::State& state) {
    const std::vector<ObserverDay> counts = SectionYear(2014);
    int passes = 0;
    for (auto _ : state) {
        const SectionFactors f = FactorsOfTheSection(counts);
        passes = f.Passes;
        benchmark::DoNotOptimize(f);
    }
    state.counters["counts"] = static_cast<double>(counts.size());
    state.counters["passes"] = passes;
}
BENCHMARK(BM_SectionFactorsOfAYear)->Unit(benchmark::kMillisecond);

void BM_SilsoFactorsOfAYear(benchmark::State& state) {
    const std::vector<ObserverDay> counts = SectionYear(2014);
    const std::vector<SilsoDay> silso = SilsoOf(2014);
    for (auto _ : state) benchmark::DoNotOptimize(FactorsAgainstSilso(counts, silso));
    state.counters["counts"] = static_cast<double>(counts.size());
}
BENCHMARK(BM_SilsoFactorsOfAYear)->Unit(benchmark::kMillisecond);

void BM_SectionIndexOfAMonth(benchmark::State& state) {
    const std::vector<ObserverDay> year = SectionYear(2014);
    const SectionFactors f = FactorsOfTheSection(year);
    std::vector<ObserverDay> march;
    for (const ObserverDay& c : year)
        if (c.Day.Month == 3) march.push_back(c);
    for (auto _ : state) {
        const std::vector<DailyIndex> days = DailySectionIndex(march, f.Factors);
        benchmark::DoNotOptimize(MonthlySectionIndex(days, 2014, 3));
    }
    state.counters["counts"] = static_cast<double>(march.size());
}
BENCHMARK(BM_SectionIndexOfAMonth)->Unit(benchmark::kMicrosecond);

// SILSO's whole daily series, 1818 to 2024, as its file writes it.
void BM_ReadSilsoDailyFile(benchmark::State& state) {
    std::string text;
    int lines = 0;
    for (int y = 1818; y <= 2024; ++y) {
        int i = 0;
        for (const CalendarDate& d : DaysOf(y)) {
            char line[64];
            std::snprintf(line, sizeof line, "%04d;%02d;%02d;%8.3f;%4d;%5.1f;%4d;1\n", d.Year, d.Month, d.Day,
                          y + (i + 0.5) / 365.25, static_cast<int>(Activity(i)), 7.5, 20);
            text += line;
            ++i;
            ++lines;
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(ReadSilsoDaily(text));
    state.counters["lines"] = lines;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadSilsoDailyFile)->Unit(benchmark::kMillisecond);

}  // namespace
