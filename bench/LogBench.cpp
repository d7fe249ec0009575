// What the observing log costs the user: recording a spot (one transaction,
// forced to the disk), opening a log of 50 years of daily cards and
// showing one month of it, and finding the card before a day's. The log is
// made by the benchmark in a folder of its own under the system's temporary
// folder, and removed at the end.
// Times are wall-clock: the wait for the disk is the user's wait too.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "foundation/Calendar.h"
#include "log/LogFile.h"
#include "science/ExpectedGroups.h"

namespace {

constexpr int FirstYear = 1975;
constexpr int Years = 50;  // a card a day: 18,262 observations
constexpr int MeanSpotsPerCard = 22;  // about 400,000 spots in all
constexpr int SpotsPerGroup = 6;
constexpr double DiskDiameterMm = 150.0;

// The benchmark's folder, made its working directory so that no data file
// about changes where the ephemeris comes from; removed at exit.
class BenchFolder {
public:
    BenchFolder() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

private:
    std::filesystem::path previous_, path_;
};

// A day's card: groups of spots spread over the disk, as many spots as the
// random draw gives (mean MeanSpotsPerCard).
orvel::Observation Card(int year, int month, int day, std::mt19937& random) {
    orvel::Observation o;
    o.Instant = orvel::UTInstant{year, month, day, 9 + static_cast<int>(random() % 6), static_cast<int>(random() % 60), 0};
    o.Site = orvel::ObserverSite{51.5, -0.1};
    o.Card.DiskDiameter = DiskDiameterMm;
    o.Observer = "BNCH";
    o.Seeing = 'G';
    o.PersonalFactor = 0.9;
    std::uniform_real_distribution<double> along(-60.0, 60.0), squares(0.0, 40.0);
    const int spots = static_cast<int>(random() % (2 * MeanSpotsPerCard + 1));
    for (int i = 0; i < spots; ++i) {
        if (i % SpotsPerGroup == 0) {
            orvel::Group& g = o.Groups.emplace_back();
            g.Number = static_cast<int>(o.Groups.size());
            g.Zurich = 'D';
            g.McIntosh = "Dao";
        }
        // On the disk, as the log takes only a spot on it.
        double x = 0.0, y = 0.0;
        do {
            x = along(random);
            y = along(random);
        } while (std::hypot(x, y) >= 0.96 * DiskDiameterMm / 2);
        o.Groups.back().Spots.push_back({0, {x, y, squares(random)}});
    }
    return o;
}

struct BigLog {
    std::string Path = "orvellog.sqlite";
    std::size_t Observations = 0, Spots = 0;
};

// Made once, a year to each import.
const BigLog& FiftyYears() {
    static BenchFolder folder;
    static const BigLog log = [] {
        BigLog made;
        std::mt19937 random(FirstYear);
        orvel::YearTables years;
        orvel::Result<orvel::LogFile, orvel::LogError> file = orvel::LogFile::Open(made.Path);
        if (!file) throw std::runtime_error(file.Error().Message);
        for (int year = FirstYear; year < FirstYear + Years; ++year) {
            std::vector<orvel::Observation> cards;
            for (int month = 1; month <= 12; ++month)
                for (int day = 1; day <= orvel::MonthLength(year, month); ++day) {
                    cards.push_back(Card(year, month, day, random));
                    for (const orvel::Group& g : cards.back().Groups) made.Spots += g.Spots.size();
                }
            orvel::Result<std::size_t, orvel::LogError> imported = file->ImportObservations(cards, years);
            if (!imported) throw std::runtime_error(imported.Error().Message);
            made.Observations += *imported;
        }
        return made;
    }();
    return log;
}

// Opening the log as the window or orvel-cli does at start, and loading one
// month's observations with their groups, spots and figures.
void OpenAndShowMonth(benchmark::State& state) {
    const BigLog& big = FiftyYears();
    int month = 0;
    std::size_t observations = 0, spots = 0;
    for (auto _ : state) {
        orvel::Result<orvel::LogFile, orvel::LogError> log = orvel::LogFile::Open(big.Path);
        if (!log) {
            state.SkipWithError(log.Error().Message.c_str());
            break;
        }
        const int year = FirstYear + (month / 12) % Years;
        orvel::Result<std::vector<orvel::LoggedObservation>, orvel::LogError> shown = log->LoadMonth(year, 1 + month % 12);
        if (!shown) {
            state.SkipWithError(shown.Error().Message.c_str());
            break;
        }
        observations += shown->size();
        for (const orvel::LoggedObservation& o : *shown)
            for (const orvel::Group& g : o.Record.Groups) spots += g.Spots.size();
        month += 7;
    }
    state.counters["log_observations"] = static_cast<double>(big.Observations);
    state.counters["log_spots"] = static_cast<double>(big.Spots);
    state.counters["month_observations"] = benchmark::Counter(static_cast<double>(observations),
                                                              benchmark::Counter::kAvgIterations);
    state.counters["month_spots"] = benchmark::Counter(static_cast<double>(spots), benchmark::Counter::kAvgIterations);
}
BENCHMARK(OpenAndShowMonth)->Unit(benchmark::kMillisecond)->UseRealTime();

// The month alone, on a log already open.
void ShowMonth(benchmark::State& state) {
    const BigLog& big = FiftyYears();
    orvel::Result<orvel::LogFile, orvel::LogError> log = orvel::LogFile::Open(big.Path);
    int month = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(log->LoadMonth(FirstYear + (month / 12) % Years, 1 + month % 12));
        month += 7;
    }
}
BENCHMARK(ShowMonth)->Unit(benchmark::kMillisecond)->UseRealTime();

// A year's list with the sunspot numbers, newest first.
void ListYear(benchmark::State& state) {
    const BigLog& big = FiftyYears();
    orvel::Result<orvel::LogFile, orvel::LogError> log = orvel::LogFile::Open(big.Path);
    int year = 0;
    for (auto _ : state) {
        const int y = FirstYear + year++ % Years;
        benchmark::DoNotOptimize(log->ListObservations({y, 1, 1}, {y, 12, 31}));
    }
}
BENCHMARK(ListYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every observation, newest first, as the log window lists them when it
// opens, and the newest loaded for its tables.
void ListWholeLogAndLoadTheNewest(benchmark::State& state) {
    const BigLog& big = FiftyYears();
    orvel::Result<orvel::LogFile, orvel::LogError> log = orvel::LogFile::Open(big.Path);
    std::size_t listed = 0;
    for (auto _ : state) {
        orvel::Result<std::vector<orvel::ObservationSummary>, orvel::LogError> all = log->ListObservations({1, 1, 1}, {9999, 12, 31});
        if (!all || all->empty()) {
            state.SkipWithError("the list failed");
            break;
        }
        listed = all->size();
        benchmark::DoNotOptimize(log->LoadObservation(all->front().Id));
    }
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(ListWholeLogAndLoadTheNewest)->Unit(benchmark::kMillisecond)->UseRealTime();

// The card before a day's card, as the log window finds it at every spot
// entered and a printed card at each print: the days of the last year
// take turns, the first days of a month reaching back into the one before.
void CardBeforeADaysCard(benchmark::State& state) {
    const BigLog& big = FiftyYears();
    orvel::Result<orvel::LogFile, orvel::LogError> log = orvel::LogFile::Open(big.Path);
    orvel::Result<std::vector<orvel::ObservationSummary>, orvel::LogError> days =
        log->ListObservations({FirstYear + Years - 1, 1, 1}, {FirstYear + Years - 1, 12, 31});
    if (!days || days->empty()) {
        state.SkipWithError("no observations in the last year");
        return;
    }
    std::size_t day = 0, found = 0;
    for (auto _ : state) {
        const std::optional<orvel::LoggedObservation> before = orvel::CardBefore(*log, (*days)[day++ % days->size()].Instant);
        found += before.has_value();
        benchmark::DoNotOptimize(before);
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(CardBeforeADaysCard)->Unit(benchmark::kMillisecond)->UseRealTime();

// A spot recorded into the day's card of the big log: the observation
// found, the spot reduced and added to its group, the group's figures and
// the card's numbers written, the transaction forced to the disk. The days
// of the last year take turns, so that no card grows far beyond a real one.
void RecordSpot(benchmark::State& state) {
    const BigLog& big = FiftyYears();
    orvel::Result<orvel::LogFile, orvel::LogError> log = orvel::LogFile::Open(big.Path);
    orvel::Result<std::vector<orvel::ObservationSummary>, orvel::LogError> days =
        log->ListObservations({FirstYear + Years - 1, 1, 1}, {FirstYear + Years - 1, 12, 31});
    if (!days || days->empty()) {
        state.SkipWithError("no observations in the last year");
        return;
    }
    orvel::YearTables years;
    orvel::Observation card;
    card.Site = orvel::ObserverSite{51.5, -0.1};
    card.Card.DiskDiameter = DiskDiameterMm;
    orvel::Group group;
    group.Number = 1;
    std::size_t day = 0;
    double x = -40.0;
    for (auto _ : state) {
        card.Instant = (*days)[day++ % days->size()].Instant;
        x = x > 40.0 ? -40.0 : x + 0.37;
        orvel::Result<orvel::RecordedSpot, orvel::LogError> spot = log->RecordSpot(card, group, {x, 12.5, 4}, years);
        if (!spot) {
            state.SkipWithError(spot.Error().Message.c_str());
            break;
        }
    }
}
BENCHMARK(RecordSpot)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first spot of a new card: the observation and its group made.
void RecordSpotOnANewCard(benchmark::State& state) {
    const BigLog& big = FiftyYears();
    orvel::Result<orvel::LogFile, orvel::LogError> log = orvel::LogFile::Open(big.Path);
    orvel::YearTables years;
    orvel::Observation card;
    card.Site = orvel::ObserverSite{51.5, -0.1};
    card.Card.DiskDiameter = DiskDiameterMm;
    orvel::Group group;
    group.Number = 1;
    int minute = 0;
    for (auto _ : state) {
        // Evening instants of 2024, which the daily cards never take.
        const int m = minute++;
        card.Instant = orvel::UTInstant{FirstYear + Years - 1, 1 + m / (28 * 240) % 12, 1 + m / 240 % 28,
                                        20 + m / 60 % 4, m % 60, 0};
        orvel::Result<orvel::RecordedSpot, orvel::LogError> spot = log->RecordSpot(card, group, {10.0, 12.5, 4}, years);
        if (!spot) {
            state.SkipWithError(spot.Error().Message.c_str());
            break;
        }
    }
}
BENCHMARK(RecordSpotOnANewCard)->Unit(benchmark::kMillisecond)->UseRealTime();

// A spot recorded into the largest card an observer can count (99 groups,
// 999 spots, here 891 measured to begin with): what it costs is the spot's,
// its group's and the card's numbers', not the card's 891 spots. The card
// is stored afresh, out of the timing, before it fills.
void RecordSpotOnTheLargestCard(benchmark::State& state) {
    const BenchFolder folder;
    orvel::YearTables years;
    orvel::Result<orvel::LogFile, orvel::LogError> log = orvel::LogFile::Open("largest.sqlite");
    if (!log) {
        state.SkipWithError(log.Error().Message.c_str());
        return;
    }
    orvel::Observation large;
    large.Instant = orvel::UTInstant{2003, 10, 28, 9, 15, 0};
    large.Site = orvel::ObserverSite{51.5, -0.1};
    large.Card.DiskDiameter = DiskDiameterMm;
    large.Observer = "BNCH";
    for (int g = 1; g <= 99; ++g) {
        orvel::Group& group = large.Groups.emplace_back();
        group.Number = g;
        group.Zurich = 'D';
        for (int s = 0; s < 9; ++s) group.Spots.push_back({0, {-55.0 + g, 50.0 - g + s * 0.2, 2.0 + s}});
    }
    orvel::Observation card = large;
    card.Groups.clear();
    orvel::Group group;
    int added = 0;
    std::size_t spots = 0;
    for (auto _ : state) {
        if (added % 100 == 0) {
            state.PauseTiming();
            if (!log->AddObservation(large, years, orvel::OnExisting::Replace)) state.SkipWithError("not stored");
            state.ResumeTiming();
        }
        group.Number = 1 + added++ % 99;
        orvel::Result<orvel::RecordedSpot, orvel::LogError> spot = log->RecordSpot(card, group, {10.0, -12.5, 4}, years);
        if (!spot) {
            state.SkipWithError(spot.Error().Message.c_str());
            break;
        }
        spots = spot->Numbers.f;
    }
    state.counters["card spots"] = static_cast<double>(spots);
}
BENCHMARK(RecordSpotOnTheLargestCard)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
