// Measuring from images, on one core (OpenCV's threads off): a 4096 x 4096
// 16-bit photograph from its file to its groups, in each format that keeps
// 16 bits, and the steps of it; a 600 dpi A4 scan of a printed card
// registered (its marks, code and printed limb) and its pencil found. The
// targets are 300 ms for each. The images are made here, with the tests'
// generator's ways: a limb-darkened disk with spots, and a card from its
// PDF as poppler renders it.
#include <benchmark/benchmark.h>
#include <fitsio.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <random>

#include "cards/CardFile.h"
#include "image/CardScan.h"
#include "image/ImageFile.h"
#include "image/ImageMeasurement.h"

namespace {

const orvel::UTInstant Instant{2024, 3, 15, 10, 30, 0};

// A folder of its own for the files, removed at the end.
struct ScratchFolder {
    std::filesystem::path Path;
    ScratchFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "orvel-image-bench-XXXXXX").string();
        if (mkdtemp(name.data())) Path = name;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!Path.empty()) std::filesystem::remove_all(Path, ignored);
    }
};

std::filesystem::path Scratch() {
    static const ScratchFolder dir;
    return dir.Path;
}

// A 4096 x 4096 disk of radius 1800 px, limb-darkened, with a spot every
// few degrees of a band of latitudes and noise, as 16-bit samples.
cv::Mat Photograph() {
    const int side = 4096;
    const double cx = 2047.5, cy = 2049.0, R = 1800.0;
    cv::Mat m(side, side, CV_16U);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.004);
    for (int y = 0; y < side; ++y) {
        auto* row = m.ptr<std::uint16_t>(y);
        for (int x = 0; x < side; ++x) {
            const double q = std::hypot(x - cx, y - cy) / R;
            double v = 0.03;
            if (q < 1) v += 0.9 * (1 - 0.6 * (1 - std::sqrt(1 - q * q)));
            row[x] = static_cast<std::uint16_t>(std::clamp(v + noise(random), 0.0, 1.0) * 65535.0);
        }
    }
    for (int k = 0; k < 24; ++k) {
        const double a = k * 0.7, r = R * (0.15 + 0.03 * (k % 20));
        const cv::Point c(static_cast<int>(cx + r * std::cos(a)), static_cast<int>(cy + r * std::sin(a)));
        const double pen = 0.75 * m.at<std::uint16_t>(c), umbra = 0.25 * m.at<std::uint16_t>(c);
        cv::circle(m, c, 14 + k % 9, cv::Scalar(pen), cv::FILLED, cv::LINE_AA);
        cv::circle(m, c, 6 + k % 4, cv::Scalar(umbra), cv::FILLED, cv::LINE_AA);
    }
    return m;
}

const std::string& PhotographFile(const std::string& ending) {
    static std::map<std::string, std::string> files;
    auto [at, fresh] = files.try_emplace(ending);
    if (!fresh) return at->second;
    static const cv::Mat photograph = Photograph();
    const std::string path = (Scratch() / ("sun" + ending)).string();
    if (ending == ".fits") {
        int status = 0;
        fitsfile* f = nullptr;
        long axes[2] = {photograph.cols, photograph.rows};
        fits_create_file(&f, ("!" + path).c_str(), &status);
        fits_create_img(f, USHORT_IMG, 2, axes, &status);
        cv::Mat flipped;
        cv::flip(photograph, flipped, 0);
        fits_write_img(f, TUSHORT, 1, static_cast<LONGLONG>(flipped.total()), flipped.data, &status);
        fits_close_file(f, &status);
    } else if (ending == ".lzw.tif") {
        cv::imwrite(path, photograph, {cv::IMWRITE_TIFF_COMPRESSION, 5});
    } else if (ending == ".tif") {
        // As cameras' capture programs write them: uncompressed.
        cv::imwrite(path, photograph, {cv::IMWRITE_TIFF_COMPRESSION, 1});
    } else {
        cv::imwrite(path, photograph);
    }
    at->second = path;
    return at->second;
}

void BM_PhotographToGroups(benchmark::State& state, const std::string& ending) {
    cv::setNumThreads(0);
    const std::string& path = PhotographFile(ending);
    orvel::YearTables years;
    orvel::PhotoSetup setup;
    setup.Instant = Instant;
    std::size_t spots = 0;
    for (auto _ : state) {
        orvel::ImageResult<orvel::ImageFile> file = orvel::ReadImageFile(path);
        orvel::ImageResult<orvel::ImageMeasurement> m = orvel::MeasurePhotograph(file->Image, setup, years);
        spots = m ? m->Spots.size() : 0;
        benchmark::DoNotOptimize(m);
    }
    state.counters["spots"] = static_cast<double>(spots);
}
BENCHMARK_CAPTURE(BM_PhotographToGroups, Tiff16, std::string(".tif"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PhotographToGroups, Fits16, std::string(".fits"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PhotographToGroups, TiffLzw16, std::string(".lzw.tif"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PhotographToGroups, Png16, std::string(".png"))->Unit(benchmark::kMillisecond);

// The steps: reading the file, the limb, the quiet Sun and the spots.
void BM_PhotographSteps(benchmark::State& state) {
    cv::setNumThreads(0);
    orvel::ImageResult<orvel::ImageFile> file = orvel::ReadImageFile(PhotographFile(".tif"));
    const int step = static_cast<int>(state.range(0));
    orvel::ImageResult<orvel::LimbFit> fit = orvel::FitLimb(file->Image);
    const orvel::QuietSun quiet(file->Image, fit->Circle);
    for (auto _ : state) {
        if (step == 0) benchmark::DoNotOptimize(orvel::ReadImageFile(PhotographFile(".tif")));
        if (step == 1) benchmark::DoNotOptimize(orvel::FitLimb(file->Image));
        if (step == 2) benchmark::DoNotOptimize(orvel::QuietSun(file->Image, fit->Circle));
        if (step == 3) benchmark::DoNotOptimize(orvel::FindSpots(file->Image, fit->Circle, quiet));
    }
}
BENCHMARK(BM_PhotographSteps)->DenseRange(0, 3)->ArgName("read_limb_quiet_spots")->Unit(benchmark::kMillisecond);

// A printed A4 card at 600 dpi, with pencil spots, turned by 2 degrees.
const orvel::GrayImage& Scan() {
    static const orvel::GrayImage scan = [] {
        orvel::YearTables years;
        const orvel::CardRequest request = orvel::BlankCardRequest(Instant, {}, {}, "", years);
        const std::string pdf = (Scratch() / "card.pdf").string(), png = (Scratch() / "page").string();
        static_cast<void>(orvel::WriteCard(request, pdf));
        const std::string command = "pdftoppm -r 600 -gray -png -singlefile '" + pdf + "' '" + png + "'";
        if (std::system(command.c_str()) != 0) return orvel::GrayImage{};
        cv::Mat page = cv::imread(png + ".png", cv::IMREAD_GRAYSCALE);
        for (int k = 0; k < 12; ++k)
            cv::ellipse(page, cv::Point(2480 + 90 * (k - 6), 3700 + 70 * (k % 5 - 2) * 3), cv::Size(20 + k, 15 + k), 0, 0,
                        360, cv::Scalar(90), cv::FILLED, cv::LINE_AA);
        cv::Mat turned;
        cv::warpAffine(page, turned, cv::getRotationMatrix2D(cv::Point2f(page.cols / 2.0f, page.rows / 2.0f), 2.0, 1.0),
                       page.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(250));
        orvel::GrayImage g;
        g.Width = turned.cols;
        g.Height = turned.rows;
        g.Pixels.resize(turned.total());
        turned.convertTo(cv::Mat(turned.rows, turned.cols, CV_32F, g.Pixels.data()), CV_32F, 1 / 255.0);
        return g;
    }();
    return scan;
}

void BM_CardScanRegistered(benchmark::State& state) {
    cv::setNumThreads(0);
    const orvel::GrayImage& scan = Scan();
    if (scan.Empty()) {
        state.SkipWithError("pdftoppm is not installed");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(orvel::FindCardMarks(scan));
}
BENCHMARK(BM_CardScanRegistered)->Unit(benchmark::kMillisecond);

void BM_CardScanMeasured(benchmark::State& state) {
    cv::setNumThreads(0);
    const orvel::GrayImage& scan = Scan();
    if (scan.Empty()) {
        state.SkipWithError("pdftoppm is not installed");
        return;
    }
    orvel::YearTables years;
    std::size_t spots = 0;
    for (auto _ : state) {
        orvel::ImageResult<orvel::ImageMeasurement> m = orvel::MeasureCardScan(scan, {}, years);
        spots = m ? m->Spots.size() : 0;
        benchmark::DoNotOptimize(m);
    }
    state.counters["spots"] = static_cast<double>(spots);
}
BENCHMARK(BM_CardScanMeasured)->Unit(benchmark::kMillisecond);

}  // namespace
