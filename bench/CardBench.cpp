// Cost of a printed card: its drawing alone (the grid traced with the exact
// projection), the drawing rendered to PDF, SVG and a preview image in
// memory, and a whole PDF written to a file as orvel-cli writes it. The
// target is a card's PDF in under 50 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "cards/CardFile.h"
#include "cards/CardLayout.h"
#include "cards/DrawingRenderer.h"

namespace {

orvel::CardRequest TypicalCard(int spacing) {
    orvel::CardRequest request;
    request.Sun.B0 = -7.2;
    request.Sun.L0 = 327.2;
    request.Sun.P = -24.5;
    request.Sun.DiamMinutes = 32;
    request.Sun.DiamSeconds = 10.0;
    request.Sun.CRNumber = 2282;
    request.Card.DiskDiameter = 150.0;
    request.SpacingDeg = spacing;
    request.Header = {"15 Mar 2024", "10:30:00", "ABCD", "-7.20\u00B0", "327.20\u00B0", "-24.50\u00B0", "2282", "", {}, {}, {}};
    request.Spots = {{1, 20.0, 30.0}, {1, 22.0, 31.0}, {2, -40.0, -10.0}};
    return request;
}

void BM_CardDrawing(benchmark::State& state) {
    const orvel::CardRequest request = TypicalCard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto drawing = orvel::BuildCardDrawing(request);
        benchmark::DoNotOptimize(drawing);
    }
}
BENCHMARK(BM_CardDrawing)->Arg(5)->Arg(10)->Arg(15)->Unit(benchmark::kMillisecond);

void RenderInMemory(benchmark::State& state, orvel::FileFormat format) {
    const orvel::CardRequest request = TypicalCard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto drawing = orvel::BuildCardDrawing(request);
        auto bytes = orvel::RenderDrawing(*drawing, format);
        if (!bytes) state.SkipWithError(bytes.Error().Message.c_str());
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_CardPdf(benchmark::State& state) { RenderInMemory(state, orvel::FileFormat::Pdf); }
BENCHMARK(BM_CardPdf)->Arg(5)->Arg(10)->Arg(15)->Unit(benchmark::kMillisecond);

void BM_CardSvg(benchmark::State& state) { RenderInMemory(state, orvel::FileFormat::Svg); }
BENCHMARK(BM_CardSvg)->Arg(10)->Unit(benchmark::kMillisecond);

// The preview's page at a screen's 96 dpi.
void BM_CardPreviewImage(benchmark::State& state) {
    const orvel::CardRequest request = TypicalCard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto image = orvel::RenderCardImage(request, 96.0);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_CardPreviewImage)->Arg(10)->Unit(benchmark::kMillisecond);

// The whole of orvel-cli's work for a card: drawing, PDF and the atomic
// write, fsync included.
void BM_WriteCardPdf(benchmark::State& state) {
    const orvel::CardRequest request = TypicalCard(10);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvel-card-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "card.pdf").string();
    for (auto _ : state) {
        const auto written = orvel::WriteCard(request, path);
        if (!written) state.SkipWithError(written.Error().Message.c_str());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteCardPdf)->Unit(benchmark::kMillisecond);

}  // namespace
