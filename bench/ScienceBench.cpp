// What the science from the log costs: following the groups of a whole year
// of daily cards, and the butterfly diagram's points (and the monthly means)
// of 50 years. The cards are made in memory as the log gives them back:
// groups born at random latitudes and longitudes, living days to weeks,
// moved by the differential rotation and reduced from their spots' places
// on the card. The butterfly diagram is timed as a drawing and as the SVG,
// PDF and PNG files' bytes; last, NOAA's summary of a day read and matched.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "foundation/Calendar.h"
#include "log/ObservationFigures.h"
#include "cards/DrawingRenderer.h"
#include "log/RegionSummary.h"
#include "science/ButterflyChart.h"
#include "science/NoaaRegions.h"
#include "science/Rotation.h"
#include "science/Series.h"
#include "science/Tracking.h"

namespace {

using namespace orvel;

struct Region {
    double lat, lon;  // at its birth
    double born, dies;  // days from the start
    int number;
};

std::vector<LoggedObservation> MakeCards(int firstYear, int years) {
    YearTables tables;
    std::mt19937 random(20011);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Region> regions;
    std::vector<LoggedObservation> cards;
    const CardSetup card{150.0, DiameterUnit::Millimetres, 1, 1, GridSize::Millimetre};
    int number = 0;
    double day = 0;
    std::int64_t id = 0;
    for (int y = firstYear; y < firstYear + years; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= MonthLength(y, m); ++d, ++day) {
                // About one region born a day, living 2 to 30 days.
                const int births = static_cast<int>(random() % 3);
                for (int b = 0; b < births; ++b) {
                    const double lat = (unit(random) < 0.5 ? -1 : 1) * (5 + 25 * unit(random));
                    regions.push_back({lat, 360 * unit(random), day, day + 2 + 28 * unit(random), ++number});
                }
                std::erase_if(regions, [&](const Region& r) { return r.dies < day; });
                Observation o;
                o.Id = ++id;
                o.Instant = {y, m, d, 10, 0, 0};
                o.Card = card;
                const SolarFigures sun = ComputeInstant(tables, o.Instant, 51.5, -0.1);
                for (const Region& r : regions) {
                    const double lon = r.lon + CarringtonDrift(DefaultRotationRate, r.lat, day - r.born);
                    Group g;
                    g.Number = r.number;
                    for (double dl : {-1.5, 0.0, 1.5}) {
                        const ApparentPlace p = PlaceOnDisk(r.lat, lon + dl, sun);
                        if (!p.OnDisk) continue;
                        const CardPoint xy = CardPointOf(p, card.DiskDiameter, 1, 1);
                        g.Spots.push_back({0, {xy.X, xy.Y, 4}});
                    }
                    if (!g.Spots.empty()) o.Groups.push_back(g);
                }
                LoggedObservation logged;
                logged.Figures = ReduceObservation(o, tables);
                logged.Record = std::move(o);
                cards.push_back(std::move(logged));
            }
        }
    }
    return cards;
}

void TrackAYear(benchmark::State& state) {
    const std::vector<LoggedObservation> cards = MakeCards(2001, 1);
    std::size_t groups = 0;
    for (const LoggedObservation& c : cards) groups += c.Record.Groups.size();
    std::size_t tracks = 0;
    for (auto _ : state) {
        const std::vector<Track> t = TrackGroups(cards);
        tracks = t.size();
        benchmark::DoNotOptimize(t.data());
    }
    state.counters["cards"] = static_cast<double>(cards.size());
    state.counters["groups"] = static_cast<double>(groups);
    state.counters["tracks"] = static_cast<double>(tracks);
}
BENCHMARK(TrackAYear)->Unit(benchmark::kMillisecond);

const std::vector<LoggedObservation>& FiftyYears() {
    static const std::vector<LoggedObservation> cards = MakeCards(1975, 50);
    return cards;
}

void ButterflyOfFiftyYears(benchmark::State& state) {
    const std::vector<LoggedObservation>& cards = FiftyYears();
    std::size_t points = 0;
    for (auto _ : state) {
        const std::vector<ButterflyPoint> p = ButterflyData(cards);
        points = p.size();
        benchmark::DoNotOptimize(p.data());
    }
    state.counters["cards"] = static_cast<double>(cards.size());
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(ButterflyOfFiftyYears)->Unit(benchmark::kMillisecond);

void MonthlyMeansOfFiftyYears(benchmark::State& state) {
    const std::vector<LoggedObservation>& cards = FiftyYears();
    for (auto _ : state) {
        const std::vector<PeriodMean> m = MonthlyMeans(cards);
        const std::vector<std::optional<double>> s = SmoothedR(m);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(MonthlyMeansOfFiftyYears)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void ButterflyDrawingOfFiftyYears(benchmark::State& state) {
    const std::vector<orvel::ButterflyPoint> points = orvel::ButterflyData(FiftyYears());
    std::size_t shapes = 0;
    for (auto _ : state) {
        const orvel::Drawing d = orvel::ButterflyDrawing(points);
        shapes = d.Shapes.size();
        benchmark::DoNotOptimize(d.Shapes.data());
    }
    state.counters["shapes"] = static_cast<double>(shapes);
}
BENCHMARK(ButterflyDrawingOfFiftyYears)->Unit(benchmark::kMillisecond);

// From the cards to the file's bytes, as orvel-cli butterfly makes them.
void ButterflySvgOfFiftyYears(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto svg = orvel::RenderDrawing(orvel::ButterflyDrawing(orvel::ButterflyData(FiftyYears())),
                                              orvel::FileFormat::Svg);
        bytes = svg ? svg->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ButterflySvgOfFiftyYears)->Unit(benchmark::kMillisecond);

void ButterflyPdfOfFiftyYears(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto pdf = orvel::RenderDrawing(orvel::ButterflyDrawing(orvel::ButterflyData(FiftyYears())),
                                              orvel::FileFormat::Pdf);
        bytes = pdf ? pdf->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ButterflyPdfOfFiftyYears)->Unit(benchmark::kMillisecond);

void ButterflyPngOfFiftyYears(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto png = orvel::RenderDrawing(orvel::ButterflyDrawing(orvel::ButterflyData(FiftyYears())),
                                              orvel::FileFormat::Png, 150.0);
        bytes = png ? png->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ButterflyPngOfFiftyYears)->Unit(benchmark::kMillisecond);

}  // namespace

// NOAA's summary of a busy day read, and its regions matched to a card of
// as many groups, as log show and the log window do for each card: a
// summary of 20 regions and a card of 20 groups at their places.
namespace {

using namespace orvel;

std::string BusySummary() {
    std::string text = ":Product: 0511SRS.txt\n:Issued: 2024 May 11 0030 UTC\n"
                       "I.  Regions with Sunspots.  Locations Valid at 10/2400Z\n"
                       "Nmbr Location  Lo  Area  Z   LL   NN Mag Type\n";
    for (int i = 0; i < 20; ++i) {
        char row[80];
        std::snprintf(row, sizeof row, "%04d %c%02d%c%02d   %03d  %04d Dai  08   11 Beta\n", 3650 + i, i % 2 ? 'N' : 'S',
                      8 + i, i % 3 ? 'E' : 'W', 4 * i % 80, (100 + 7 * i) % 360, 30 + 10 * i);
        text += row;
    }
    return text + "IA. H-alpha Plages without Spots.  Locations Valid at 10/2400Z May\nNmbr  Location  Lo\nNone\n";
}

void ReadASummary(benchmark::State& state) {
    const std::string text = BusySummary();
    for (auto _ : state) benchmark::DoNotOptimize(ReadRegionSummary(text));
}
BENCHMARK(ReadASummary)->Unit(benchmark::kMicrosecond);

void MatchACardToASummary(benchmark::State& state) {
    YearTables years;
    const RegionSummary summary = *ReadRegionSummary(BusySummary()).Summary;
    LoggedObservation card;
    card.Record.Instant = {2024, 5, 11, 9, 15, 0};
    card.Figures.Sun = ComputeInstant(years, card.Record.Instant, 51.5, 0.5);
    for (const NoaaRegionPlace& p : RegionsAt(summary, card.Record.Instant, card.Figures.Sun, DefaultRotationRate, years)) {
        Group g;
        g.Number = static_cast<int>(card.Record.Groups.size()) + 1;
        card.Record.Groups.push_back(g);
        GroupFigures f;
        f.Latitude = p.At.Place.Latitude + 0.5;
        f.CarringtonLong = p.At.Place.CarringtonLong + 1.0;
        card.Figures.Groups.push_back(f);
        card.Figures.Spots.emplace_back();
    }
    for (auto _ : state) benchmark::DoNotOptimize(MatchNoaaRegions(card, summary, years));
}
BENCHMARK(MatchACardToASummary)->Unit(benchmark::kMicrosecond);

}  // namespace
