// A card as PDF, PNG and in-memory image, read back with real tools: the
// PDF through poppler's pdfinfo, pdftoppm and pdftotext, the PNG through
// Cairo's own reader. And the errors a face shows its user.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

#include "cards/CardFile.h"
#include "cards/CardFixture.h"
#include "cards/DrawingRenderer.h"
#include "foundation/FileRead.h"
#include "sunspot/SpotPosition.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
};

bool HaveTool(const std::string& name) { return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0; }

ToolRun RunTool(const std::string& command) {
    ToolRun run;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A PNG file decoded by Cairo's reader.
Surface ReadPng(const std::string& path) {
    Surface s(cairo_image_surface_create_from_png(path.c_str()));
    EXPECT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS) << path;
    return s;
}

// Brightness 0..255 of a pixel of an opaque ARGB32 image.
int Brightness(const unsigned char* data, int stride, int x, int y) {
    std::uint32_t pixel;
    std::memcpy(&pixel, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
    return static_cast<int>(((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff)) / 3;
}

// The darkest pixel within `reach` pixels of (x, y).
int DarkestNear(cairo_surface_t* s, double x, double y, int reach) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int darkest = 255;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = static_cast<int>(std::floor(x)) + dx, py = static_cast<int>(std::floor(y)) + dy;
            if (px >= 0 && py >= 0 && px < w && py < h) darkest = std::min(darkest, Brightness(data, stride, px, py));
        }
    return darkest;
}

// The limb is dark where the card puts it and the page white just outside
// it, on an image of `pixelsPerMm` scale. The angles keep clear of the
// compass ticks and of the pole letter (at -24.5 degrees).
void ExpectDiskAt(cairo_surface_t* s, const CardDisk& disk, double pixelsPerMm) {
    for (const double angle : {30.0, 60.0, 120.0, 150.0, 210.0, 240.0, 300.0}) {
        const double a = DegToRad(angle);
        const auto at = [&](double r) {
            return std::pair{(disk.Centre.X + std::sin(a) * r) * pixelsPerMm, (disk.Centre.Y - std::cos(a) * r) * pixelsPerMm};
        };
        const auto [lx, ly] = at(disk.RadiusMm);
        EXPECT_LT(DarkestNear(s, lx, ly, 1), 128) << "limb at " << angle;
        // Outside it the page is white up to the latitude labels, 2 mm out.
        const auto [ox, oy] = at(disk.RadiusMm + 1.1);
        EXPECT_GT(DarkestNear(s, ox, oy, 1), 240) << "outside at " << angle;
    }
    // The page's corners are white.
    EXPECT_EQ(DarkestNear(s, 1, 1, 1), 255);
    EXPECT_EQ(DarkestNear(s, cairo_image_surface_get_width(s) - 2, cairo_image_surface_get_height(s) - 2, 1), 255);
}

class CardFiles : public ::testing::Test {
protected:
    TempWorkDir dir_;
};

}  // namespace

TEST_F(CardFiles, FormatComesFromTheFileNameEnding) {
    struct Case {
        const char* name;
        std::optional<FileFormat> format;
    } cases[] = {
        {"card.pdf", FileFormat::Pdf},     {"CARD.PDF", FileFormat::Pdf},       {"out.d/card.svg", FileFormat::Svg},
        {"card.Png", FileFormat::Png},     {"card.jpg", std::nullopt},          {"card", std::nullopt},
        {".pdf", std::nullopt},            {"dir.pdf/card", std::nullopt},      {"card.pdf.txt", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const Result<FileFormat, OutputError> format = CardFormatFor(c.name);
        ASSERT_EQ(static_cast<bool>(format), c.format.has_value()) << c.name;
        if (format) {
            EXPECT_EQ(*format, *c.format) << c.name;
        } else {
            EXPECT_EQ(format.Error().Problem, OutputProblem::Usage) << c.name;
            EXPECT_NE(format.Error().Message.find(".pdf, .svg or .png"), std::string::npos);
        }
    }
    // Writing through the name alone refuses it the same way, and writes nothing.
    const auto written = WriteCard(CardOf(MarchSun()), "card.jpg");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.Error().Problem, OutputProblem::Usage);
    EXPECT_FALSE(std::filesystem::exists("card.jpg"));
}

TEST_F(CardFiles, PdfPageSizeAndRenderingInAStandardViewer) {
    if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
    struct Case {
        Paper paper;
        const char* pageSize;
    } cases[] = {{Paper::A4, "595.276 x 841.89 pts (A4)"}, {Paper::Letter, "612 x 792 pts (letter)"}};
    for (const Case& c : cases) {
        CardRequest request = CardOf(MarchSun());
        request.Paper = c.paper;
        ASSERT_TRUE(WriteCard(request, "card.pdf"));
        const ToolRun info = RunTool("pdfinfo card.pdf");
        ASSERT_EQ(info.status, 0);
        EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find(c.pageSize), std::string::npos) << info.out;

        // Rendered at 100 dpi, the disk lies where the card put it.
        std::filesystem::remove("page.png");
        ASSERT_EQ(RunTool("pdftoppm -r 100 -png -singlefile card.pdf page").status, 0);
        const Surface page = ReadPng("page.png");
        const PaperSize size = PaperSizeOf(c.paper);
        EXPECT_NEAR(cairo_image_surface_get_width(page.get()), size.WidthMm / 25.4 * 100, 1.0);
        EXPECT_NEAR(cairo_image_surface_get_height(page.get()), size.HeightMm / 25.4 * 100, 1.0);
        ExpectDiskAt(page.get(), CardDiskOn(c.paper, 150.0), 100 / 25.4);
    }
}

TEST_F(CardFiles, PdfDiskMeasuresItsDiameterOnPaper) {
    if (!HaveTool("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
    // Two small windows on opposite points of the limb, rendered at 1200
    // dpi (0.02 mm a pixel); the dark middle of the limb's line in each.
    // 30 and 210 degrees keep clear of the ticks, the heavy lines and the
    // pole letter.
    constexpr double kDpi = 1200.0, kWindowMm = 2.0;
    const double pixelsPerMm = kDpi / 25.4;
    for (const double diameter : {150.0, 101.6}) {
        ASSERT_TRUE(WriteCard(CardOf(MarchSun(), diameter), "card.pdf"));
        const CardDisk disk = CardDiskOn(Paper::A4, diameter);
        std::vector<SvgPoint> ends;
        for (const double angle : {30.0, 210.0}) {
            const double a = DegToRad(angle);
            const double x = disk.Centre.X + std::sin(a) * disk.RadiusMm, y = disk.Centre.Y - std::cos(a) * disk.RadiusMm;
            const int left = static_cast<int>((x - kWindowMm / 2) * pixelsPerMm);
            const int top = static_cast<int>((y - kWindowMm / 2) * pixelsPerMm);
            const int side = static_cast<int>(kWindowMm * pixelsPerMm);
            std::filesystem::remove("limb.png");
            ASSERT_EQ(RunTool("pdftoppm -r 1200 -x " + std::to_string(left) + " -y " + std::to_string(top) + " -W " +
                              std::to_string(side) + " -H " + std::to_string(side) + " -png -singlefile card.pdf limb")
                          .status,
                      0);
            const Surface crop = ReadPng("limb.png");
            const unsigned char* data = cairo_image_surface_get_data(crop.get());
            const int stride = cairo_image_surface_get_stride(crop.get());
            double sx = 0, sy = 0, sw = 0;
            for (int py = 0; py < cairo_image_surface_get_height(crop.get()); ++py)
                for (int px = 0; px < cairo_image_surface_get_width(crop.get()); ++px) {
                    const int b = Brightness(data, stride, px, py);
                    if (b > 100) continue;  // the grey grid lines are lighter than the black limb
                    sx += (px + 0.5) * (255 - b), sy += (py + 0.5) * (255 - b), sw += 255 - b;
                }
            ASSERT_GT(sw, 0.0) << "no limb at " << angle;
            ends.push_back({(left + sx / sw) / pixelsPerMm, (top + sy / sw) / pixelsPerMm});
        }
        // A 2 mm arc's middle lies under 0.01 mm inside its chord.
        EXPECT_NEAR(std::hypot(ends[0].X - ends[1].X, ends[0].Y - ends[1].Y), diameter, 0.05) << diameter;
    }
}

TEST_F(CardFiles, PdfCarriesTheHeadersTexts) {
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    ASSERT_TRUE(WriteCard(CardOf(MarchSun()), "card.pdf"));
    const ToolRun text = RunTool("pdftotext -layout card.pdf -");
    ASSERT_EQ(text.status, 0);
    for (const char* expected : {"15 Mar 2024", "10:30:00", "ABCD", "-7.20\u00B0", "327.20\u00B0", "-24.50\u00B0", "2282",
                                 "150.0 mm", "Seeing", "Total", "North", "South"})
        EXPECT_NE(text.out.find(expected), std::string::npos) << expected << " not in\n" << text.out;
}

TEST_F(CardFiles, PngHasThePixelSizeOfItsResolutionAndTheDiskInPlace) {
    struct Case {
        Paper paper;
        double dpi;
        int width, height;
    } cases[] = {
        {Paper::A4, 150.0, 1240, 1754},     // 210 and 297 mm at 150 dpi: 1240.2 and 1753.9
        {Paper::Letter, 100.0, 850, 1100},  // 8.5 and 11 in
        {Paper::A4, 72.0, 595, 842},
    };
    for (const Case& c : cases) {
        CardRequest request = CardOf(MarchSun());
        request.Paper = c.paper;
        ASSERT_TRUE(WriteCard(request, "card.png", c.dpi));
        const Surface png = ReadPng("card.png");
        EXPECT_EQ(cairo_image_surface_get_width(png.get()), c.width);
        EXPECT_EQ(cairo_image_surface_get_height(png.get()), c.height);
        ExpectDiskAt(png.get(), CardDiskOn(c.paper, 150.0), c.dpi / 25.4);
    }
}

TEST_F(CardFiles, PreviewImageHoldsThePngsPixels) {
    const CardRequest request = CardOf(MarchSun());
    ASSERT_TRUE(WriteCard(request, "card.png", 96.0));
    const Result<RasterImage, OutputError> image = RenderCardImage(request, 96.0);
    ASSERT_TRUE(image) << image.Error().Message;
    const Surface png = ReadPng("card.png");
    ASSERT_EQ(image->Width, cairo_image_surface_get_width(png.get()));
    ASSERT_EQ(image->Height, cairo_image_surface_get_height(png.get()));
    const int stride = cairo_image_surface_get_stride(png.get());
    const unsigned char* data = cairo_image_surface_get_data(png.get());
    int differing = 0;
    for (int y = 0; y < image->Height; ++y)
        differing += std::memcmp(image->Pixels.data() + static_cast<std::size_t>(y) * image->Stride,
                                 data + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(image->Width) * 4) != 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(CardFiles, RefusedRequestsAreUsageErrorsThatLeaveTheOldFileAlone) {
    dir_.Write("card.pdf", "the old card");
    struct Case {
        const char* what;
        void (*change)(CardRequest&);
        const char* words;
    } cases[] = {
        {"too large for A4", [](CardRequest& r) { r.Card.DiskDiameter = LargestCardDiameterMm(Paper::A4) + 0.1; },
         "does not fit on A4"},
        {"too large for Letter", [](CardRequest& r) { r.Card.DiskDiameter = 190.0, r.Paper = Paper::Letter; },
         "does not fit on Letter"},
        {"no disk", [](CardRequest& r) { r.Card.DiskDiameter = 0.0; }, "greater than 0"},
        {"not a number", [](CardRequest& r) { r.Card.DiskDiameter = std::numeric_limits<double>::quiet_NaN(); },
         "greater than 0"},
        {"flip of 2", [](CardRequest& r) { r.Card.FlipSign = 2; }, "+1 or -1"},
        {"mirror of 0", [](CardRequest& r) { r.Card.MirrorSign = 0; }, "+1 or -1"},
        {"B0 not a number", [](CardRequest& r) { r.Sun.B0 = std::numeric_limits<double>::quiet_NaN(); }, "solar figures"},
        {"no diameter", [](CardRequest& r) { r.Sun.DiamMinutes = -1; }, "solar figures"},
        {"diameter of 20 degrees", [](CardRequest& r) { r.Sun.DiamMinutes = 1200; }, "solar figures"},
    };
    for (const Case& c : cases) {
        CardRequest request = CardOf(MarchSun());
        c.change(request);
        const auto written = WriteCard(request, "card.pdf");
        ASSERT_FALSE(written) << c.what;
        EXPECT_EQ(written.Error().Problem, OutputProblem::Usage) << c.what;
        EXPECT_NE(written.Error().Message.find(c.words), std::string::npos) << c.what << ": " << written.Error().Message;
        EXPECT_EQ(dir_.Read("card.pdf"), "the old card") << c.what;
    }
    // The largest disk that fits does.
    CardRequest largest = CardOf(MarchSun(), LargestCardDiameterMm(Paper::Letter));
    largest.Paper = Paper::Letter;
    EXPECT_TRUE(WriteCard(largest, "card.pdf"));
}

TEST_F(CardFiles, ResolutionOutsideTheRangeIsRefused) {
    for (const double dpi : {9.9, 600.1, 0.0, -300.0, std::numeric_limits<double>::quiet_NaN()}) {
        const auto written = WriteCard(CardOf(MarchSun()), "card.png", dpi);
        ASSERT_FALSE(written) << dpi;
        EXPECT_EQ(written.Error().Problem, OutputProblem::Usage);
        EXPECT_FALSE(RenderCardImage(CardOf(MarchSun()), dpi)) << dpi;
    }
    EXPECT_FALSE(std::filesystem::exists("card.png"));
    // The resolution is the PNG's only: a PDF ignores it.
    EXPECT_TRUE(WriteCard(CardOf(MarchSun()), "card.pdf", 0.0));
}

TEST_F(CardFiles, WriteFailureNamesTheFileAndTheSystemsReason) {
    struct Case {
        std::string path;
        int error;
    } cases[] = {
        {"no-such-folder/card.pdf", ENOENT},
        {"card.svg", EISDIR},  // a folder stands where the file would go
    };
    std::filesystem::create_directory("card.svg");
    for (const Case& c : cases) {
        const auto written = WriteCard(CardOf(MarchSun()), c.path);
        ASSERT_FALSE(written) << c.path;
        EXPECT_EQ(written.Error().Problem, OutputProblem::Write);
        EXPECT_NE(written.Error().Message.find(c.path), std::string::npos) << written.Error().Message;
        EXPECT_NE(written.Error().Message.find(SystemReason(c.error)), std::string::npos) << written.Error().Message;
    }
    // Nothing is left behind beside the folder that is there.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(CardFiles, HeaderAndSpotsFromTheInstantAndTheLog) {
    YearTables years;
    const UTInstant instant{2024, 3, 5, 7, 4, 9};
    CardSetup card;
    card.DiskDiameter = 127.0;
    const CardRequest blank = BlankCardRequest(instant, ObserverSite{}, card, "XYZ", years);
    const SolarFigures sun = ComputeInstant(years, instant, ObserverSite{}.Latitude, ObserverSite{}.Longitude);
    EXPECT_EQ(blank.Sun.B0, sun.B0);
    EXPECT_EQ(blank.Sun.P, sun.P);
    EXPECT_EQ(blank.Header.Date, "5 Mar 2024");
    EXPECT_EQ(blank.Header.Time, "07:04:09");
    EXPECT_EQ(blank.Header.Observer, "XYZ");
    // The readouts' texts without their aligning spaces.
    const SolarReadouts readouts = SolarReadoutTexts(sun, sun.Tabulated());
    const auto trimmed = [](const std::string& s) { return s.substr(s.find_first_not_of(' ')); };
    EXPECT_EQ(blank.Header.B0, trimmed(readouts.B0Label));
    EXPECT_EQ(blank.Header.L0, trimmed(readouts.L0Label));
    EXPECT_EQ(blank.Header.P, trimmed(readouts.PLabel));
    EXPECT_EQ(blank.Header.CR, trimmed(readouts.CRLabel));
    EXPECT_TRUE(blank.Spots.empty());
    EXPECT_EQ(blank.Card.DiskDiameter, 127.0);

    Observation o;
    o.Instant = instant;
    o.Card = card;
    o.Observer = "XYZ";
    Group g4, g9;
    g4.Number = 4;
    g4.Spots = {LoggedSpot{0, {10.0, 20.0, 3.0}}, LoggedSpot{0, {11.0, 19.0, 1.0}}};
    g9.Number = 9;
    g9.Spots = {LoggedSpot{0, {-30.0, -5.0, 2.0}}};
    o.Groups = {g4, g9, Group{}};
    const CardRequest logged = ObservationCardRequest(o, years);
    ASSERT_EQ(logged.Spots.size(), 3u);
    EXPECT_EQ(logged.Spots[0].Group, 4);
    EXPECT_EQ(logged.Spots[1].X, 11.0);
    EXPECT_EQ(logged.Spots[2].Group, 9);
    EXPECT_EQ(logged.Spots[2].Y, -5.0);
    EXPECT_EQ(logged.Header.B0, blank.Header.B0);
    EXPECT_TRUE(WriteCard(logged, "logged.pdf"));
}

TEST_F(CardFiles, LoggedObservationFillsInTheSeeingAndTheCounts) {
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    YearTables years;
    Observation o;
    o.Instant = {2024, 3, 5, 7, 4, 9};
    o.Observer = "XYZ";
    o.Seeing = 'G';
    Group north, south, counted;
    north.Number = 11;
    north.Spots = {LoggedSpot{0, {10.0, 40.0, 3.0}}, LoggedSpot{0, {12.0, 41.0, 1.0}}};
    south.Number = 12;
    south.Spots = {LoggedSpot{0, {-20.0, -35.0, 2.0}}};
    counted.Number = 13;  // counted at the eyepiece, none measured: in the whole disk's counts only
    counted.CountedSpots = 4;
    o.Groups = {north, south, counted};
    LoggedObservation logged{o, ReduceObservation(o, years)};
    // The figures stored with the observation, not computed again.
    logged.Figures.Sun.B0 += 0.5;
    const SunspotNumbers& n = logged.Figures.Numbers;
    ASSERT_EQ(n.g, 3);
    ASSERT_EQ(n.gN, 1);
    ASSERT_EQ(n.gS, 1);

    const CardRequest request = ObservationCardRequest(logged);
    EXPECT_EQ(request.Sun.B0, logged.Figures.Sun.B0);
    EXPECT_EQ(request.Spots.size(), 3u);
    ASSERT_TRUE(WriteCard(request, "logged.pdf"));
    const ToolRun text = RunTool("pdftotext -layout logged.pdf -");
    ASSERT_EQ(text.status, 0);
    // Each row of the table, its label then g, f and R, on one line of text.
    const auto rowOf = [&](const std::string& label) {
        const std::size_t at = text.out.find(label);
        if (at == std::string::npos) return std::string();
        return text.out.substr(at, text.out.find('\n', at) - at);
    };
    struct Row {
        const char* label;
        int g, f, R;
    } rows[] = {{"Total", n.g, n.f, n.R}, {"North", n.gN, n.fN, n.RN}, {"South", n.gS, n.fS, n.RS}};
    for (const Row& row : rows) {
        std::istringstream words(rowOf(row.label));
        std::string label;
        int g = -1, f = -1, R = -1;
        words >> label >> g >> f >> R;
        EXPECT_EQ(label, row.label);
        EXPECT_EQ(g, row.g) << row.label;
        EXPECT_EQ(f, row.f) << row.label;
        EXPECT_EQ(R, row.R) << row.label;
    }
    std::istringstream seeing(rowOf("Seeing"));
    std::string label, value;
    seeing >> label >> value;
    EXPECT_EQ(value, "G") << text.out;

    // A blank card leaves the boxes empty.
    ASSERT_TRUE(WriteCard(CardOf(MarchSun()), "blank.pdf"));
    const ToolRun blank = RunTool("pdftotext -layout blank.pdf -");
    for (const char* label : {"Total", "North", "South"}) {
        const std::size_t at = blank.out.find(label);
        ASSERT_NE(at, std::string::npos);
        const std::string line = blank.out.substr(at, blank.out.find('\n', at) - at);
        EXPECT_EQ(line.find_first_of("0123456789"), std::string::npos) << line;
    }
}

TEST_F(CardFiles, LatitudeLabelsNameTheParallelsWhereTheyMeetTheLimbAndCrowdNothing) {
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    struct Word {
        std::string text;
        double left, top, right, bottom;  // mm from the page's top-left corner
    };
    // pdftotext -bbox writes a line for each word:
    //   <word xMin="1.0" yMin="2.0" xMax="3.0" yMax="4.0">text</word>
    const auto readWords = [](const std::string& out, double mmPerPt) {
        std::vector<Word> words;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            double box[4];
            const std::size_t open = line.find('>'), close = line.rfind("</word>");
            if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &box[0],
                            &box[1], &box[2], &box[3]) != 4 ||
                close == std::string::npos || open > close)
                continue;
            words.push_back({line.substr(open + 1, close - open - 1), box[0] * mmPerPt, box[1] * mmPerPt,
                             box[2] * mmPerPt, box[3] * mmPerPt});
        }
        return words;
    };
    // "30°N" as +30, "5°S" as -5; empty for any other word.
    const auto latitudeOf = [](const std::string& text) -> std::optional<int> {
        const std::size_t digits = text.find_first_not_of("0123456789");
        if (digits == 0 || digits == std::string::npos || text.substr(digits, 2) != "\u00B0" ||
            text.size() != digits + 3 || (text.back() != 'N' && text.back() != 'S'))
            return std::nullopt;
        return std::stoi(text.substr(0, digits)) * (text.back() == 'N' ? 1 : -1);
    };
    const double mmPerPt = 25.4 / 72.0;
    const CardDisk disk = CardDiskOn(Paper::A4, 150.0);
    for (const int spacing : {5, 10, 15}) {
        for (const auto& [flip, mirror] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
            const std::string what = std::to_string(spacing) + " flip " + std::to_string(flip) + " mirror " +
                                     std::to_string(mirror);
            CardRequest request = CardOf(MarchSun());
            request.SpacingDeg = spacing;
            request.Card.FlipSign = flip;
            request.Card.MirrorSign = mirror;
            ASSERT_TRUE(WriteCard(request, "card.pdf"));
            const ToolRun boxes = RunTool("pdftotext -bbox card.pdf -");
            ASSERT_EQ(boxes.status, 0);
            std::vector<Word> labels, aroundTheDisk;
            for (const Word& word : readWords(boxes.out, mmPerPt)) {
                if (word.top < disk.Centre.Y - disk.RadiusMm - 12.0) continue;  // the header
                if (latitudeOf(word.text)) labels.push_back(word);
                if (word.bottom < disk.Centre.Y + disk.RadiusMm + 12.0) aroundTheDisk.push_back(word);
            }

            std::set<int> labelled;
            for (const Word& label : labels) {
                const int degrees = *latitudeOf(label.text);
                EXPECT_EQ(degrees % spacing, 0) << label.text;
                labelled.insert(degrees);
                // Outside the limb, with white between them.
                const double cx = (label.left + label.right) / 2 - disk.Centre.X;
                const double cy = disk.Centre.Y - (label.top + label.bottom) / 2;
                const double away = std::hypot(cx, cy);
                for (const double x : {label.left, label.right})
                    for (const double y : {label.top, label.bottom})
                        EXPECT_GT(std::hypot(x - disk.Centre.X, y - disk.Centre.Y), disk.RadiusMm + 1.0) << label.text << " " << what;
                EXPECT_LT(away, disk.RadiusMm + 8.0) << label.text << " " << what;
                // The latitude that the reduction gives the limb in the label's
                // direction is the label's.
                const double inside = disk.RadiusMm * 0.9999 / away;
                const SpotInput limb{cx * inside, cy * inside, flip, mirror, 150.0};
                const auto reduced = ComputeSpotPosition(limb, MarchSun().B0, MarchSun().L0, MarchSun().P,
                                                         MarchSun().DiamMinutes, MarchSun().DiamSeconds);
                ASSERT_TRUE(reduced) << label.text;
                // Near the poles the parallels run close along the limb, and
                // a tenth of a millimetre along it is more latitude.
                EXPECT_NEAR(reduced->SpotLat, degrees, std::abs(degrees) <= 60 ? 0.5 : 1.0) << label.text << " " << what;
            }
            // Most parallels are named, each at one end at least.
            for (int degrees = -60; degrees <= 60; degrees += spacing)
                if (degrees != 0) {
                    EXPECT_TRUE(labelled.count(degrees)) << degrees << " " << what;
                }

            // No two of the texts around the disk meet.
            for (std::size_t i = 0; i < aroundTheDisk.size(); ++i)
                for (std::size_t j = i + 1; j < aroundTheDisk.size(); ++j) {
                    const Word &a = aroundTheDisk[i], &b = aroundTheDisk[j];
                    const bool meet = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                    EXPECT_FALSE(meet) << a.text << " and " << b.text << " " << what;
                }
        }
    }
}
