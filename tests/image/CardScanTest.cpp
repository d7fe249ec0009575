// Cards scanned as an observer scans them: a card printed by Orvel, rendered
// from its PDF by poppler, with pencil spots drawn on it, then turned a few
// degrees and rescaled onto a larger scanner bed. The scan registers itself
// from its marks and printed code, and its spots come back within 0.2 mm of
// where they were drawn. A card drawn by hand registers from its limb.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "foundation/Angles.h"
#include "cards/CardFile.h"
#include "cards/CardLayout.h"
#include "image/CardScan.h"
#include "image/ImageFile.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;

namespace {

constexpr double Deg = orvel::Pi / 180.0;

bool HaveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

// A pencil spot on the card: its middle in card mm (x right, y up from the
// disk centre) and its half-axes, mm.
struct Pencil {
    double X, Y, A, B;
};

// Two groups in the north, one in the south, far apart on the disk of a
// 150 mm card; on another card, at the same places of its disk.
const std::vector<Pencil> Drawn = {{-30.0, 25.0, 1.2, 0.9}, {-34.5, 23.0, 0.8, 0.8}, {20.0, -28.0, 1.5, 1.1},
                                   {35.0, 28.0, 0.9, 0.7}};

// The spots of the card at hand.
std::vector<Pencil> Spots = Drawn;

std::vector<Pencil> SpotsFor(double diameter) {
    std::vector<Pencil> spots = Drawn;
    for (Pencil& p : spots) p.X *= diameter / 150, p.Y *= diameter / 150, p.A *= diameter / 150, p.B *= diameter / 150;
    return spots;
}

struct ScanCase {
    const char* Name;
    orvel::Paper Paper;
    CardSetup Card;
    double TurnDeg, Scale;
    int Dpi;
};
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.Name; }

// The page from pdftoppm, with the pencil drawn in, turned about its centre
// and scaled onto a white bed 6 % larger than itself, as a flatbed scans.
cv::Mat Scanned(const ScanCase& c, const CardRequest& request, cv::Matx23d& pageMmToScan) {
    const std::string command = "pdftoppm -r " + std::to_string(c.Dpi) + " -gray -png -singlefile card.pdf page";
    EXPECT_EQ(std::system(command.c_str()), 0);
    cv::Mat page = cv::imread("page.png", cv::IMREAD_GRAYSCALE);
    EXPECT_FALSE(page.empty());
    const double pxPerMm = c.Dpi / 25.4;
    const CardDisk disk = CardDiskOn(c.Paper, request.Card.DiskDiameter);
    for (const Pencil& p : Spots) {
        // Pixel centres are at (i + 0.5) / dpi inches; cv::ellipse takes 8
        // bits of fraction.
        const double px = (disk.Centre.X + p.X) * pxPerMm - 0.5, py = (disk.Centre.Y - p.Y) * pxPerMm - 0.5;
        constexpr int shift = 8;
        cv::ellipse(page, cv::Point(static_cast<int>(std::lround(px * 256)), static_cast<int>(std::lround(py * 256))),
                    cv::Size(static_cast<int>(p.A * pxPerMm * 256), static_cast<int>(p.B * pxPerMm * 256)), 20.0, 0, 360,
                    cv::Scalar(95), cv::FILLED, cv::LINE_AA, shift);
    }
    const cv::Size bed(static_cast<int>(page.cols * c.Scale * 1.06), static_cast<int>(page.rows * c.Scale * 1.06));
    cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f((page.cols - 1) / 2.0f, (page.rows - 1) / 2.0f), c.TurnDeg, c.Scale);
    turn.at<double>(0, 2) += (bed.width - page.cols) / 2.0;
    turn.at<double>(1, 2) += (bed.height - page.rows) / 2.0;
    cv::Mat scan;
    cv::warpAffine(page, scan, turn, bed, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(250));
    // Page mm to scan pixels, for the expected places.
    const cv::Matx23d t(turn);
    const cv::Matx33d mmToPage(pxPerMm, 0, -0.5, 0, pxPerMm, -0.5, 0, 0, 1);
    const cv::Matx33d full(t(0, 0), t(0, 1), t(0, 2), t(1, 0), t(1, 1), t(1, 2), 0, 0, 1);
    const cv::Matx33d m = full * mmToPage;
    pageMmToScan = cv::Matx23d(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2));
    // A scanner's noise.
    cv::Mat noise(scan.size(), CV_16S);
    cv::randn(noise, 0, 3);
    cv::Mat noisy;
    scan.convertTo(noisy, CV_16S);
    noisy += noise;
    noisy.convertTo(scan, CV_8U);
    return scan;
}

class CardScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(CardScan, RegistersItselfAndFindsThePencilWithinAFifthOfAMillimetre) {
    if (!HaveTool("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
    const ScanCase& c = GetParam();
    const TempWorkDir dir;
    Spots = SpotsFor(c.Card.DiskDiameter);
    YearTables years;
    const UTInstant instant{2024, 3, 15, 10, 30, 0};
    CardRequest request = BlankCardRequest(instant, ObserverSite{}, c.Card, "", years);
    request.Paper = c.Paper;
    ASSERT_TRUE(WriteCard(request, "card.pdf"));
    cv::Matx23d pageMmToScan;
    const cv::Mat scan = Scanned(c, request, pageMmToScan);
    ASSERT_TRUE(cv::imwrite("scan.png", scan));

    ImageResult<ImageFile> file = ReadImageFile("scan.png");
    ASSERT_TRUE(file) << file.Error;
    ImageResult<ImageMeasurement> m = MeasureCardScan(file->Image, CardScanSetup{}, years);
    ASSERT_TRUE(m) << m.Error;
    EXPECT_TRUE(m->Printed);
    // The card's own code: its instant and card.
    EXPECT_EQ(m->Setup.Instant.UTYear, 2024);
    EXPECT_EQ(m->Setup.Instant.UTDay, 15);
    EXPECT_EQ(m->Setup.Instant.UTMinute, 30);
    EXPECT_NEAR(m->Frame.Card.DiskDiameter, c.Card.DiskDiameter, 0.001);
    EXPECT_EQ(m->Frame.Card.Unit, c.Card.Unit);
    EXPECT_EQ(m->Frame.Card.FlipSign, c.Card.FlipSign);
    EXPECT_EQ(m->Frame.Card.MirrorSign, c.Card.MirrorSign);

    // The printed limb where the page puts it, within a tenth of a millimetre.
    const CardDisk disk = CardDiskOn(c.Paper, c.Card.DiskDiameter);
    const cv::Vec2d centre = pageMmToScan * cv::Vec3d(disk.Centre.X, disk.Centre.Y, 1);
    const double pxPerMm = c.Dpi / 25.4 * c.Scale;
    EXPECT_NEAR(m->Fit.Circle.CentreX, centre[0], 0.1 * pxPerMm);
    EXPECT_NEAR(m->Fit.Circle.CentreY, centre[1], 0.1 * pxPerMm);
    EXPECT_NEAR(m->Fit.Circle.RadiusPx, disk.RadiusMm * pxPerMm, 0.1 * pxPerMm);

    ASSERT_EQ(m->Spots.size(), Spots.size());
    for (const Pencil& p : Spots) {
        double nearest = 1e9;
        for (const ImageSpot& s : m->Spots) {
            const SpotMeasure on = SpotOnCard(*m, s);
            nearest = std::min(nearest, std::hypot(on.X - p.X, on.Y - p.Y));
        }
        EXPECT_LT(nearest, 0.2) << "the spot drawn at " << p.X << ", " << p.Y;
    }
    const Observation o = ObservationOf(*m, "scan.png");
    const ObservationFigures f = ReduceObservation(o, years);
    EXPECT_EQ(f.Numbers.g, 3);
    EXPECT_EQ(f.Numbers.f, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Scans, CardScan,
    ::testing::Values(ScanCase{"A4TurnedAndShrunk", Paper::A4, CardSetup{}, 3.5, 0.8, 200},
                      ScanCase{"LetterInInchesMirrored", Paper::Letter,
                               CardSetup{101.6, DiameterUnit::Inches, 1, -1, GridSize::TwentyFifthInch}, -2.0, 1.1, 150},
                      ScanCase{"A4UpsideDownFlipped", Paper::A4, CardSetup{150.0, DiameterUnit::Millimetres, -1, 1},
                               182.0, 0.7, 200}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.Name); });

// A card drawn by hand, without marks: a limb and an axis on white paper,
// the pencil spots, turned by 4 degrees; registered from its drawn limb and
// the angle given, and from clicks on its limb and axis.
TEST(CardScan, ACardDrawnByHandRegistersFromItsLimb) {
    const double pxPerMm = 6.0, diameter = 140.0, turn = 4.0;
    Spots = SpotsFor(diameter);
    cv::Mat paper(1400, 1200, CV_8U, cv::Scalar(245));
    const cv::Point2d centre(610.3, 690.8);
    const double R = diameter / 2 * pxPerMm;
    const auto place = [&](double x, double y) {
        // Card mm to the scan, the card's top turned by `turn` towards the left.
        const double a = turn * Deg;
        const double u = x * std::cos(a) - y * std::sin(a), v = x * std::sin(a) + y * std::cos(a);
        return cv::Point2d(centre.x + u * pxPerMm, centre.y - v * pxPerMm);
    };
    const auto fixed = [](cv::Point2d p) { return cv::Point(static_cast<int>(std::lround(p.x * 16)), static_cast<int>(std::lround(p.y * 16))); };
    cv::circle(paper, fixed(centre), static_cast<int>(std::lround(R * 16)), cv::Scalar(20), 2, cv::LINE_AA, 4);
    cv::line(paper, fixed(place(0, diameter / 2)), fixed(place(0, -diameter / 2)), cv::Scalar(60), 1, cv::LINE_AA, 4);
    for (const Pencil& p : Spots)
        cv::ellipse(paper, fixed(place(p.X, p.Y)), cv::Size(static_cast<int>(p.A * pxPerMm * 16), static_cast<int>(p.B * pxPerMm * 16)),
                    0, 0, 360, cv::Scalar(90), cv::FILLED, cv::LINE_AA, 4);
    GrayImage scan;
    scan.Width = paper.cols;
    scan.Height = paper.rows;
    scan.Pixels.resize(paper.total());
    cv::Mat(paper.rows, paper.cols, CV_32F, scan.Pixels.data()) = cv::Scalar(0);
    paper.convertTo(cv::Mat(paper.rows, paper.cols, CV_32F, scan.Pixels.data()), CV_32F, 1 / 255.0);

    YearTables years;
    CardScanSetup setup;
    setup.Instant = UTInstant{2024, 3, 15, 10, 30, 0};
    setup.Card.DiskDiameter = diameter;
    setup.NorthAngleDeg = turn;
    ImageResult<ImageMeasurement> found = MeasureCardScan(scan, setup, years);
    ASSERT_TRUE(found) << found.Error;
    EXPECT_FALSE(found->Printed);

    const std::vector<PixelPoint> clicks = {{centre.x + R, centre.y}, {centre.x, centre.y - R}, {centre.x - R * 0.6, centre.y + R * 0.8}};
    const cv::Point2d n = place(0, diameter / 2), s = place(0, -diameter / 2);
    ImageResult<ImageMeasurement> clicked = MeasureCardByClicks(scan, clicks, {n.x, n.y}, {s.x, s.y}, setup, years);
    ASSERT_TRUE(clicked) << clicked.Error;

    for (const ImageResult<ImageMeasurement>* m : {&found, &clicked}) {
        EXPECT_NEAR((*m)->Fit.Circle.RadiusPx, R, 0.1 * pxPerMm);
        ASSERT_EQ((*m)->Spots.size(), Spots.size());
        for (const Pencil& p : Spots) {
            double nearest = 1e9;
            for (const ImageSpot& spot : (*m)->Spots) {
                const SpotMeasure on = SpotOnCard(**m, spot);
                nearest = std::min(nearest, std::hypot(on.X - p.X, on.Y - p.Y));
            }
            EXPECT_LT(nearest, 0.2) << "the spot drawn at " << p.X << ", " << p.Y;
        }
    }
    // Without its instant, a card with no marks is refused, saying so.
    ImageResult<ImageMeasurement> refused = MeasureCardScan(scan, CardScanSetup{}, years);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error.find("--date and --time are needed"), std::string::npos);
}

}  // namespace
