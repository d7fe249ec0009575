// The section's commands on a large section's shared log on a PostgreSQL
// server: the factors of a year, the index of a month (with the factors of
// the twelve months it takes them from) and one observer's month sent to
// it, each as the command does it, from opening the log. The log is one
// orvel_bench_make_section made; ORVEL_BENCH_SECTION gives its address.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchLogs.h"
#include "log/LogFile.h"
#include "section/SectionLog.h"

namespace {

using namespace orvel;
using namespace orvel::section;

const char* Section(benchmark::State& state) {
    const char* address = std::getenv("ORVEL_BENCH_SECTION");
    if (!address) state.SkipWithError("ORVEL_BENCH_SECTION is not set: no section's log to measure");
    return address;
}

LogFile MustOpen(const std::string& address, LogAccess access) {
    Result<LogFile, LogError> log = LogFile::Open(address, {.Access = access});
    if (!log) throw std::runtime_error(log.Error().Message);
    return std::move(*log);
}

// Year 2000, near a maximum: the most counts of any year.
void BM_SectionKOverAYear(benchmark::State& state) {
    const char* address = Section(state);
    if (!address) return;
    std::size_t counts = 0;
    for (auto _ : state) {
        LogFile log = MustOpen(address, LogAccess::ReadOnly);
        Result<std::vector<ObserverDay>, LogError> days = ReadObserverDays(log, {2000, 1, 1}, {2000, 12, 31});
        if (!days) throw std::runtime_error(days.Error().Message);
        counts = days->size();
        benchmark::DoNotOptimize(FactorsOf(*days, Reference::Section, {}));
    }
    state.counters["counts"] = static_cast<double>(counts);
}
BENCHMARK(BM_SectionKOverAYear)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SectionIndexOfAMonth(benchmark::State& state) {
    const char* address = Section(state);
    if (!address) return;
    for (auto _ : state) {
        LogFile log = MustOpen(address, LogAccess::ReadOnly);
        CalendarDate first, last;
        FactorPeriodFor({2000, 6}, first, last);
        Result<std::vector<ObserverDay>, LogError> year = ReadObserverDays(log, first, last);
        if (!year) throw std::runtime_error(year.Error().Message);
        const SectionFactors f = FactorsOf(*year, Reference::Section, {});
        std::vector<ObserverDay> june;
        for (const ObserverDay& c : *year)
            if (c.Day.Year == 2000 && c.Day.Month == 6) june.push_back(c);
        benchmark::DoNotOptimize(MonthlySectionIndex(DailySectionIndex(june, f.Factors), 2000, 6));
    }
}
BENCHMARK(BM_SectionIndexOfAMonth)->Unit(benchmark::kMillisecond)->UseRealTime();

// An observer's June 2000 (a card a day, as BenchLogs draws them) sent
// from their own log, replacing the month the section held of them.
void BM_SectionSubmitAMonth(benchmark::State& state) {
    const char* address = Section(state);
    if (!address) return;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvel-bench-submit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string own = (dir / "own.sqlite").string();
    std::size_t spots = 0, cards = 0;
    {
        std::vector<Observation> june;
        for (Observation& o : orvelbench::DailyCards(2000, 1))
            if (o.Instant.UTMonth == 6) {
                o.Observer = "OBS007";
                for (const Group& g : o.Groups) spots += g.Spots.size();
                june.push_back(std::move(o));
            }
        cards = june.size();
        LogFile log = MustOpen(own, LogAccess::ReadWrite);
        YearTables years;
        if (Result<std::size_t, LogError> done = log.ImportObservations(june, years); !done)
            throw std::runtime_error(done.Error().Message);
    }
    for (auto _ : state) {
        LogFile mine = MustOpen(own, LogAccess::ReadOnly);
        LogFile section = MustOpen(address, LogAccess::ReadWrite);
        Result<Submission, LogError> sent = SubmitToSection(mine, section, "OBS007", Month{2000, 6});
        if (!sent) throw std::runtime_error(sent.Error().Message);
        benchmark::DoNotOptimize(sent->Replaced);
    }
    state.counters["cards"] = static_cast<double>(cards);
    state.counters["spots"] = static_cast<double>(spots);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SectionSubmitAMonth)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
