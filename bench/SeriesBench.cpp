// The long series as the user gets them, from a log on disk of 1, 10 and
// 50 years of daily cards (bench/BenchLogs.h): the monthly means with the
// smoothed R, and the butterfly diagram's SVG, each from opening the log to
// the last figure or byte. Times are wall-clock: the reads are the user's
// wait too.
#include <benchmark/benchmark.h>

#include "BenchLogs.h"
#include "cards/DrawingRenderer.h"
#include "log/LogFile.h"
#include "science/ButterflyChart.h"
#include "science/Series.h"

namespace {

orvel::Result<orvel::LogFile, orvel::LogError> OpenForReading(const std::string& path) {
    orvel::LogOpenOptions read;
    read.Access = orvel::LogAccess::ReadOnly;
    return orvel::LogFile::Open(path, read);
}

const orvel::CalendarDate WholeFrom{orvelbench::FirstYear, 1, 1}, WholeTo{orvelbench::FirstYear + 49, 12, 31};

void MeansOfTheLog(benchmark::State& state) {
    const std::string& path = orvelbench::LogOfYears(static_cast<int>(state.range(0)));
    std::size_t months = 0;
    for (auto _ : state) {
        auto log = OpenForReading(path);
        auto m = orvel::MonthlyMeans(*log, WholeFrom, WholeTo);
        if (!m) {
            state.SkipWithError(m.Error().Message.c_str());
            break;
        }
        const std::vector<std::optional<double>> s = orvel::SmoothedR(*m);
        months = m->size();
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["months"] = static_cast<double>(months);
}
BENCHMARK(MeansOfTheLog)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void ButterflySvgOfTheLog(benchmark::State& state) {
    const std::string& path = orvelbench::LogOfYears(static_cast<int>(state.range(0)));
    std::size_t bytes = 0, points = 0;
    for (auto _ : state) {
        auto log = OpenForReading(path);
        auto p = orvel::ButterflyData(*log, WholeFrom, WholeTo);
        if (!p) {
            state.SkipWithError(p.Error().Message.c_str());
            break;
        }
        points = p->size();
        const auto svg = orvel::RenderDrawing(orvel::ButterflyDrawing(*p), orvel::FileFormat::Svg);
        bytes = svg ? svg->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ButterflySvgOfTheLog)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
