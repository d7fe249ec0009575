// The work that one user event can cause: a year loaded from the formulas
// (a change of year), and the figures of an instant (every date, time or
// observer change), the year-end one with its extra load of the next year.
#include <benchmark/benchmark.h>

#include "ephemeris/SolarInstant.h"
#include "ephemeris/YearTable.h"

namespace {

void BM_ComputeYear(benchmark::State& state) {
    orvel::YearTableArray table{};
    for (auto _ : state) benchmark::DoNotOptimize(orvel::ComputeYear(2024, table));
}
BENCHMARK(BM_ComputeYear);

orvel::EphemerisYear Computed(int year) {
    orvel::EphemerisYear y;
    y.TableYear = year;
    y.TableDays = orvel::ComputeYear(year, y.YearTable);
    return y;
}

void BM_ComputeInstant(benchmark::State& state) {
    const orvel::EphemerisYear y = Computed(2010);
    const orvel::UTInstant t{2010, 6, 21, 12, 0, 0};
    for (auto _ : state) benchmark::DoNotOptimize(orvel::ComputeInstant(y, t, 51.5, 0.5));
}
BENCHMARK(BM_ComputeInstant);

void BM_ComputeInstantOnNewYearsEve(benchmark::State& state) {
    const orvel::EphemerisYear y = Computed(2010);
    const orvel::UTInstant t{2010, 12, 31, 18, 0, 0};
    for (auto _ : state) benchmark::DoNotOptimize(orvel::ComputeInstant(y, t, 51.5, 0.5));
}
BENCHMARK(BM_ComputeInstantOnNewYearsEve);

}  // namespace
