// The long-series window opened on a log of 1, 10 and 50 years of daily
// cards (bench/BenchLogs.h), as Log > Long Series... opens it: the log read,
// the means tabled and plotted, the butterfly's points placed and painted
// once. Runs under the offscreen platform by itself.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "BenchLogs.h"
#include "ui/SeriesWindow.h"

namespace {

void OpenSeriesWindow(benchmark::State& state) {
    const std::filesystem::path log = orvelbench::LogOfYears(static_cast<int>(state.range(0)));
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(log.parent_path());
    for (auto _ : state) {
        TSeriesWindow window;
        window.resize(940, 640);
        QImage shown(window.size(), QImage::Format_RGB32);
        window.render(&shown);
        benchmark::DoNotOptimize(shown.constBits());
    }
    std::filesystem::current_path(before);
}
BENCHMARK(OpenSeriesWindow)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
