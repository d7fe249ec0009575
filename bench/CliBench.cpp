// orvel-cli's streaming commands in one process, from CSV text in memory to
// a sink that drops the output: `instant -` over instants of a few years,
// and reduce over drawings of a few days, each on one thread and on the
// threads the commands take (wall-clock time), with the reading of reduce's
// rows alone beside it, to compare the parsing with the reduction.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/DrawingReduction.h"
#include "cli/DrawingRows.h"
#include "cli/InstantRows.h"
#include "log/ObservationFigures.h"

namespace {

// Drops the text and counts it.
class DropSink : public orvelcli::TextSink {
public:
    bool Take(std::string& text) override {
        bytes += text.size();
        text.clear();
        return true;
    }
    std::size_t bytes = 0;
};

orvel::CsvReader ReaderOf(const std::string& text, std::size_t& at) {
    at = 0;
    return orvel::CsvReader([&text, &at](char* into, std::size_t room) {
        const std::size_t n = std::min(room, text.size() - at);
        std::memcpy(into, text.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
    });
}

// Instants spread over three years, a few seconds apart within each day.
std::string Instants(int rows) {
    std::string text = "date,time\n";
    char line[64];
    for (int i = 0; i < rows; ++i) {
        const int year = 2023 + i % 3, month = 1 + (i / 3) % 12, day = 1 + (i / 36) % 28;
        std::snprintf(line, sizeof line, "%04d-%02d-%02d,%02d:%02d:%02d\n", year, month, day, (i / 7) % 24,
                      (i / 11) % 60, i % 60);
        text += line;
    }
    return text;
}

// Drawings of a few days: ten groups of ten spots on each card.
std::string Drawings(int rows) {
    std::string text = "date,time,group,x,y,squares\n";
    char line[96];
    for (int i = 0; i < rows; ++i) {
        const int card = i / 100, day = 1 + card % 5;
        const double x = -60.0 + (i * 37 % 1200) * 0.1, y = -60.0 + (i * 53 % 1200) * 0.1;
        std::snprintf(line, sizeof line, "2024-03-%02d,%02d:%02d,%d,%.1f,%.1f,%d\n", day, 8 + card / 300 % 10,
                      card / 5 % 60, 1 + i / 10 % 10, x, y, i % 30);
        text += line;
    }
    return text;
}

constexpr int Rows = 200000;

// The second argument: 0 on the caller's thread alone, 1 on the threads the
// commands take (cli/OrderedWork.h).
std::size_t Threads(const benchmark::State& state) {
    return state.range(1) ? orvelcli::StreamingThreads() : 0;
}

void InstantRows(benchmark::State& state) {
    const auto format = static_cast<orvelcli::Format>(state.range(0));
    const std::string text = Instants(Rows);
    const orvel::CardInputs defaults;
    orvel::YearTables years;
    for (auto _ : state) {
        std::size_t at = 0;
        orvel::CsvReader in = ReaderOf(text, at);
        DropSink sink;
        const orvelcli::RowsOutcome r =
            orvelcli::WriteInstantRows(in, defaults, format, false, sink, years, nullptr, Threads(state));
        if (r.What != orvelcli::RowsOutcome::Kind::Done) state.SkipWithError("instant rows failed");
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(InstantRows)
    ->ArgsProduct({{static_cast<int>(orvelcli::Format::Csv), static_cast<int>(orvelcli::Format::Json)}, {0, 1}})
    ->ArgNames({"format", "threaded"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void ReduceRows(benchmark::State& state) {
    const auto format = static_cast<orvelcli::Format>(state.range(0));
    const std::string text = Drawings(Rows);
    const orvel::ObserverSite site;
    orvel::CardSetup card;
    card.DiskDiameter = 150.0;
    orvel::YearTables years;
    for (auto _ : state) {
        std::size_t at = 0;
        orvel::CsvReader in = ReaderOf(text, at);
        DropSink sink;
        const orvelcli::RowsOutcome r =
            orvelcli::WriteReducedDrawing(in, site, card, format, sink, years, nullptr, Threads(state));
        if (r.What != orvelcli::RowsOutcome::Kind::Done) state.SkipWithError(r.Error.Text().c_str());
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(ReduceRows)
    ->ArgsProduct({{static_cast<int>(orvelcli::Format::Csv), static_cast<int>(orvelcli::Format::Json)}, {0, 1}})
    ->ArgNames({"format", "threaded"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The reading alone: CSV fields to dates, groups and measures.
void ReduceParsingAlone(benchmark::State& state) {
    const std::string text = Drawings(Rows);
    for (auto _ : state) {
        std::size_t at = 0;
        orvel::CsvReader in = ReaderOf(text, at);
        orvelcli::DrawingReader reader(in);
        orvelcli::DrawingRow row;
        orvelcli::InputError error;
        while (reader.Next(row, error) == orvelcli::DrawingReader::Result::Row) benchmark::DoNotOptimize(row);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(ReduceParsingAlone)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The core's reduction alone (the figures, as `instant -` writes them), of
// the instants the benchmark above reads.
void InstantReductionAlone(benchmark::State& state) {
    std::vector<orvel::CardInputs> cards;
    for (int i = 0; i < Rows; ++i) {
        orvel::CardInputs c;
        c.Instant = {2023 + i % 3, 1 + (i / 3) % 12, 1 + (i / 36) % 28, (i / 7) % 24, (i / 11) % 60, i % 60};
        cards.push_back(c);
    }
    orvel::YearTables years;
    for (auto _ : state)
        for (const orvel::CardInputs& c : cards) benchmark::DoNotOptimize(orvel::ReduceCardFigures(c, years));
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(InstantReductionAlone)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The core's reduction of the same drawings alone, read beforehand: what
// reduce's parsing (ReduceParsingAlone) is to be compared with.
void DrawingReductionAlone(benchmark::State& state) {
    const std::string text = Drawings(Rows);
    std::size_t at = 0;
    orvel::CsvReader in = ReaderOf(text, at);
    orvel::Observation blank;
    blank.Card.DiskDiameter = 150.0;
    std::vector<orvel::Observation> observations;
    orvelcli::DrawingObservations gather(blank);
    gather.ReadAll(in, [&](const orvel::Observation& o, const orvelcli::SpotLines&) {
        observations.push_back(o);
        return true;
    });
    orvel::YearTables years;
    for (auto _ : state)
        for (const orvel::Observation& o : observations) benchmark::DoNotOptimize(orvel::ReduceObservation(o, years));
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(DrawingReductionAlone)->Unit(benchmark::kMillisecond);

}  // namespace
