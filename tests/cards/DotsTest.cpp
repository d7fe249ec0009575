// A batch of dots as the files hold it: in SVG one path of round-capped
// points at the centres, in PDF discs a standard viewer paints, and in a
// raster the same pixels, within a quarter pixel's placing, as Cairo's own
// fill of each disc (which wide dots are drawn by).
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "cards/DrawingRenderer.h"
#include "cards/SvgReadBack.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;

namespace {

const Ink Red{0.75, 0.1, 0.1};

// Some apart, two overlapping, one half off the page's left edge.
const std::vector<PagePoint> Centres{{10.0, 10.0}, {12.3, 17.77}, {30.01, 5.5}, {30.3, 5.6}, {0.1, 20.0}, {44.9, 29.6}};

Drawing Page(const std::vector<Shape>& shapes) {
    Drawing d;
    d.WidthMm = 45.0;
    d.HeightMm = 30.0;
    d.Shapes = shapes;
    return d;
}

Drawing AsDots(double radius) { return Page({Dots{Centres, radius, Red}}); }

Drawing AsSingleDots(double radius) {
    std::vector<Shape> shapes;
    for (const PagePoint& c : Centres) shapes.push_back(Dot{c, radius, Red});
    return Page(shapes);
}

TEST(Dots, SvgHoldsOneRoundCappedPathWithAPointAtEachCentre) {
    for (const double radius : {0.35, 1.0}) {
        const Result<std::string, OutputError> svg = RenderDrawing(AsDots(radius), FileFormat::Svg);
        ASSERT_TRUE(svg);
        const SvgDocument doc = ReadSvg(*svg);
        ASSERT_EQ(doc.Paths.size(), 1u);
        const SvgPath& path = doc.Paths[0];
        EXPECT_FALSE(path.Filled);
        EXPECT_EQ(path.LineCap, "round");
        ASSERT_TRUE(path.StrokeWidth);
        EXPECT_NEAR(*path.StrokeWidth, 2 * radius, 1e-6);
        ASSERT_EQ(path.Subpaths.size(), Centres.size());
        for (std::size_t i = 0; i < Centres.size(); ++i) {
            for (const SvgPoint& p : path.Subpaths[i]) {
                // Cairo's fixed point is 1/256 of a unit.
                EXPECT_NEAR(p.X, Centres[i].X, 0.004) << i;
                EXPECT_NEAR(p.Y, Centres[i].Y, 0.004) << i;
            }
        }
    }
}

// Ink of the whole image and the largest difference of one pixel, 0..255.
struct Difference {
    double InkRatio = 0.0;
    int Largest = 0;
};

Difference Compare(const RasterImage& a, const RasterImage& b) {
    Difference d;
    double inkA = 0, inkB = 0;
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x) {
            std::uint32_t pa, pb;
            std::memcpy(&pa, a.Pixels.data() + y * a.Stride + x * 4, 4);
            std::memcpy(&pb, b.Pixels.data() + y * b.Stride + x * 4, 4);
            // White less the green, which the red ink takes most of.
            const int ga = 255 - static_cast<int>((pa >> 8) & 0xff), gb = 255 - static_cast<int>((pb >> 8) & 0xff);
            inkA += ga;
            inkB += gb;
            d.Largest = std::max(d.Largest, std::abs(ga - gb));
        }
    d.InkRatio = inkB > 0 ? inkA / inkB : 0.0;
    return d;
}

TEST(Dots, RasterMatchesCairosFillOfEachDisc) {
    struct Case {
        double radius, dpi;
    };
    for (const Case c : {Case{0.35, 150.0}, Case{0.35, 72.0}, Case{0.35, 600.0}, Case{1.0, 100.0},
                         Case{3.0, 300.0}}) {
        const Result<RasterImage, OutputError> batch = RasterizeDrawing(AsDots(c.radius), c.dpi);
        const Result<RasterImage, OutputError> single = RasterizeDrawing(AsSingleDots(c.radius), c.dpi);
        ASSERT_TRUE(batch && single);
        const Difference d = Compare(*batch, *single);
        // A quarter-pixel placing shifts an edge pixel by at most an eighth
        // of a pixel's coverage each way; the overlap keeps the darker.
        EXPECT_NEAR(d.InkRatio, 1.0, 0.02) << c.radius << " mm at " << c.dpi;
        EXPECT_LE(d.Largest, 80) << c.radius << " mm at " << c.dpi;
    }
}

TEST(Dots, PdfDiscsAreWhatAViewerPaints) {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is not installed";
    TempWorkDir dir;
    ASSERT_TRUE(WriteDrawing(AsDots(1.0), "dots.pdf", FileFormat::Pdf));
    ASSERT_EQ(std::system("pdftoppm -r 254 -png -singlefile dots.pdf page 2>/dev/null"), 0);
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    const std::unique_ptr<cairo_surface_t, SurfaceDeleter> page(cairo_image_surface_create_from_png("page.png"));
    ASSERT_EQ(cairo_surface_status(page.get()), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(page.get());
    const unsigned char* data = cairo_image_surface_get_data(page.get());
    const int stride = cairo_image_surface_get_stride(page.get());
    // 10 pixels a millimetre.
    const auto green = [&](double xMm, double yMm) {
        std::uint32_t p;
        std::memcpy(&p, data + static_cast<int>(yMm * 10) * stride + static_cast<int>(xMm * 10) * 4, 4);
        return static_cast<int>((p >> 8) & 0xff);
    };
    for (const PagePoint& c : Centres) {
        if (c.X < 1.0 || c.X > 44.0) continue;
        // Inked at the centre and just inside the rim, white beyond it.
        EXPECT_LT(green(c.X, c.Y), 80) << c.X << ", " << c.Y;
        EXPECT_LT(green(c.X, c.Y - 0.8), 80) << c.X << ", " << c.Y;
        EXPECT_GT(green(c.X - 1.3, c.Y + 0.2), 200) << c.X << ", " << c.Y;
    }
}

TEST(Dots, AnUnusableCentreIsRefused) {
    for (const double bad : {std::nan(""), 1e9}) {
        const Drawing d = Page({Dots{{{5, 5}, {bad, 5}}, 0.35, Red}});
        for (const FileFormat f : {FileFormat::Svg, FileFormat::Pdf, FileFormat::Png}) {
            const Result<std::string, OutputError> out = RenderDrawing(d, f);
            ASSERT_FALSE(out);
            EXPECT_EQ(out.Error().Problem, OutputProblem::Usage);
        }
    }
}

}  // namespace
