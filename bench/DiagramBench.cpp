// Cost of one redraw of the disk diagram, as every recompute of the window
// runs it, and of its grid lines alone (362 points, 101 candidates each).
#include "ui/DiskDiagram.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>

namespace {

orvel::DiskView TypicalView() {
    orvel::DiskView view;
    view.B0 = 7.0;
    view.P = 20.0;
    view.DiamMinutes = 32;
    view.DiamSeconds = 30.0;
    return view;
}

void BM_DrawSpotMarker(benchmark::State& state) {
    QImage image(277, 275, QImage::Format_RGB32);
    const orvel::DiskView view = TypicalView();
    int poleX = 0, poleY = 0, spotX = 0, spotY = 0;
    for (auto _ : state) {
        orvel::DrawDisk(image, view, poleX, poleY);
        orvel::DrawSpotDot(image, 30.0, 20.0, 150.0, spotX, spotY);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawSpotMarker)->Unit(benchmark::kMicrosecond);

void BM_GridLines(benchmark::State& state) {
    const orvel::DiskView view = TypicalView();
    for (auto _ : state) {
        auto equator = orvel::EquatorPoints(view, 277, 275);
        auto meridian = orvel::MeridianPoints(view, 277, 275);
        benchmark::DoNotOptimize(equator.data());
        benchmark::DoNotOptimize(meridian.data());
    }
}
BENCHMARK(BM_GridLines)->Unit(benchmark::kMicrosecond);

}  // namespace

// Text measuring needs an application object with a font database.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
