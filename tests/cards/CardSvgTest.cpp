// A card's SVG measured from the file Cairo wrote: the page, the disk, the
// grid against the core's projection, the letters and the grid under flip
// and mirror, the spots, and the spacings it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "cards/CardFile.h"
#include "cards/CardFixture.h"
#include "cards/DrawingRenderer.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;

namespace {

constexpr double kMm = 0.01;  // how closely the file must follow the core, mm
// The grid lines are thinned to 0.01 mm of their curves (CardLayout), and
// the file's rounding adds up to 0.002 mm.
constexpr double kGridMm = 0.015;

class CardSvg : public ::testing::Test {
protected:
    SvgDocument Write(const CardRequest& request, const std::string& name = "card.svg") {
        const auto written = WriteCard(request, name);
        EXPECT_TRUE(written) << (written ? "" : written.Error().Message);
        return ReadSvg(dir_.Read(name));
    }

    // The outline of a glyph as the renderer writes it alone on a page: how
    // the card's letters are told apart in its file.
    static std::string GlyphOutline(const std::string& letter, double sizeMm, bool bold) {
        Drawing page;
        page.WidthMm = page.HeightMm = 50.0;
        page.Shapes.push_back(Text{{10, 10}, letter, sizeMm, AcrossAnchor::Start, UpDownAnchor::Baseline, bold, {}});
        const Result<std::string, OutputError> svg = RenderDrawing(page, FileFormat::Svg);
        EXPECT_TRUE(svg);
        const SvgDocument doc = ReadSvg(*svg);
        EXPECT_EQ(doc.Uses.size(), 1u);
        return doc.GlyphOutlines.at(doc.Uses.at(0).Glyph);
    }

    // Ink boxes of every place the card draws that glyph.
    static std::vector<InkBox> Placed(const SvgDocument& doc, const std::string& outline) {
        std::vector<InkBox> boxes;
        for (const SvgGlyphUse& use : doc.Uses)
            if (doc.GlyphOutlines.at(use.Glyph) == outline) boxes.push_back(GlyphInk(outline, use.X, use.Y));
        return boxes;
    }

    TempWorkDir dir_;
};

bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

std::vector<const SvgPath*> GridPaths(const SvgDocument& doc, bool heavyOnly = false) {
    std::vector<const SvgPath*> paths;
    for (const SvgPath& path : doc.Paths) {
        if (path.Curved || !path.StrokeWidth) continue;
        const bool heavy = Near(*path.StrokeWidth, kCardHeavyGridStrokeMm);
        if (heavy || (!heavyOnly && Near(*path.StrokeWidth, kCardGridStrokeMm))) paths.push_back(&path);
    }
    return paths;
}

const SvgPath* LimbPath(const SvgDocument& doc) {
    const SvgPath* limb = nullptr;
    for (const SvgPath& path : doc.Paths)
        if (path.Curved && !path.Filled && path.StrokeWidth && Near(*path.StrokeWidth, kCardLimbStrokeMm)) {
            EXPECT_EQ(limb, nullptr) << "more than one limb";
            limb = &path;
        }
    return limb;
}

// A grid line of the core, densely sampled where it is visible: latitude
// phi along longitudes, or a longitude along latitudes.
struct CoreLine {
    bool parallel;
    double degrees;
    std::vector<SvgPoint> points;
};

CoreLine SampleCoreLine(const CardRequest& request, bool parallel, double degrees) {
    CoreLine line{parallel, degrees, {}};
    const auto at = [&](double t) { return parallel ? CorePagePoint(request, degrees, t) : CorePagePoint(request, t, degrees); };
    // Where the line crosses the limb between two samples, halving the step.
    const auto limb = [&](double visible, double hidden) {
        for (int i = 0; i < 50; ++i) {
            const double middle = (visible + hidden) / 2;
            (at(middle) ? visible : hidden) = middle;
        }
        return *at(visible);
    };
    constexpr double kDenseStepDeg = 0.1;
    const double end = parallel ? 180.0 : 90.0;
    const int steps = static_cast<int>(std::lround(2 * end / kDenseStepDeg));
    bool wasVisible = false;
    for (int i = 0; i <= steps; ++i) {
        const double t = -end + i * kDenseStepDeg, previous = t - kDenseStepDeg;
        const auto p = at(t);
        if (i > 0 && p.has_value() != wasVisible) line.points.push_back(p ? limb(t, previous) : limb(previous, t));
        if (p) line.points.push_back(*p);
        wasVisible = p.has_value();
    }
    return line;
}

// Each core line with an arc of some length must have its path in the
// file, within kGridMm all along; each grid path of the file must lie on a
// core line, within kGridMm at every point.
void ExpectGridOnTheCoresProjection(const SvgDocument& doc, const CardRequest& request) {
    std::vector<CoreLine> lines;
    for (int k = -90 / request.SpacingDeg; k <= 90 / request.SpacingDeg; ++k)
        if (std::abs(k * request.SpacingDeg) < 90) lines.push_back(SampleCoreLine(request, true, k * request.SpacingDeg));
    for (int k = -180 / request.SpacingDeg + 1; k <= 180 / request.SpacingDeg; ++k)
        lines.push_back(SampleCoreLine(request, false, k * request.SpacingDeg));

    const std::vector<const SvgPath*> paths = GridPaths(doc);
    std::vector<bool> matched(paths.size(), false);
    for (const CoreLine& line : lines) {
        if (line.points.size() < 20) continue;  // under 2 degrees of arc: no need to be drawn
        // The path that passes nearest to points spread along the line (one
        // point alone could be where another line crosses it).
        std::size_t best = paths.size();
        double bestDistance = 1e9;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            double d = 0.0;
            for (const double along : {0.1, 0.3, 0.5, 0.7, 0.9})
                d += DistanceToPolyline(line.points[static_cast<std::size_t>(along * (line.points.size() - 1))],
                                        paths[i]->AllPoints());
            if (d < bestDistance) bestDistance = d, best = i;
        }
        ASSERT_LT(best, paths.size());
        const std::vector<SvgPoint> drawn = paths[best]->AllPoints();
        double worst = 0.0;
        for (const SvgPoint& p : line.points) worst = std::max(worst, DistanceToPolyline(p, drawn));
        EXPECT_LT(worst, kGridMm) << (line.parallel ? "parallel " : "meridian ") << line.degrees;
        double worstBack = 0.0;
        for (const SvgPoint& p : drawn) worstBack = std::max(worstBack, DistanceToPolyline(p, line.points));
        EXPECT_LT(worstBack, kGridMm) << (line.parallel ? "parallel " : "meridian ") << line.degrees;
        // The equator and the central meridian are the heavy ones.
        EXPECT_EQ(Near(*paths[best]->StrokeWidth, kCardHeavyGridStrokeMm), line.degrees == 0.0) << line.degrees;
        matched[best] = true;
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (matched[i]) continue;
        // A sliver the dense lines above skipped: still on a core line.
        const std::vector<SvgPoint> drawn = paths[i]->AllPoints();
        double best = 1e9;
        for (const CoreLine& line : lines) {
            if (line.points.empty()) continue;
            double worst = 0.0;
            for (const SvgPoint& p : drawn) worst = std::max(worst, DistanceToPolyline(p, line.points));
            best = std::min(best, worst);
        }
        EXPECT_LT(best, kGridMm) << "grid path " << i << " lies on no grid line";
    }
}

}  // namespace

TEST_F(CardSvg, PageIsTheWholePaperInMillimetres) {
    struct Case {
        Paper paper;
        double width, height;
    } cases[] = {{Paper::A4, 210.0, 297.0}, {Paper::Letter, 215.9, 279.4}};
    for (const Case& c : cases) {
        CardRequest request = CardOf(MarchSun());
        request.Paper = c.paper;
        const SvgDocument doc = Write(request);
        ASSERT_EQ(doc.Width.substr(doc.Width.size() - 2), "mm");
        ASSERT_EQ(doc.Height.substr(doc.Height.size() - 2), "mm");
        EXPECT_NEAR(std::stod(doc.Width), c.width, 1e-4) << doc.Width;
        EXPECT_NEAR(std::stod(doc.Height), c.height, 1e-4) << doc.Height;
        ASSERT_EQ(doc.ViewBox.size(), 4u);
        EXPECT_EQ(doc.ViewBox[0], 0.0);
        EXPECT_EQ(doc.ViewBox[1], 0.0);
        EXPECT_NEAR(doc.ViewBox[2], c.width, 1e-4);
        EXPECT_NEAR(doc.ViewBox[3], c.height, 1e-4);
    }
}

TEST_F(CardSvg, DiskOutlineHasTheObserversDiameter) {
    struct Case {
        double diameterMm;
        DiameterUnit unit;
        Paper paper;
    } cases[] = {
        {150.0, DiameterUnit::Millimetres, Paper::A4},
        {152.4, DiameterUnit::Inches, Paper::Letter},  // 6 in
        {100.0, DiameterUnit::Millimetres, Paper::Letter},
        {LargestCardDiameterMm(Paper::A4), DiameterUnit::Millimetres, Paper::A4},
    };
    for (const Case& c : cases) {
        CardRequest request = CardOf(MarchSun(), c.diameterMm);
        request.Card.Unit = c.unit;
        request.Paper = c.paper;
        const SvgDocument doc = Write(request);
        const SvgPath* limb = LimbPath(doc);
        ASSERT_TRUE(limb);
        const FittedCircle circle = FitCircle(limb->AllPoints());
        EXPECT_NEAR(circle.Radius * 2.0, c.diameterMm, kMm) << c.diameterMm;
        // Round all the way, curves included.
        for (const SvgPoint& p : limb->AllPoints())
            ASSERT_NEAR(std::hypot(p.X - circle.Centre.X, p.Y - circle.Centre.Y), c.diameterMm / 2, kMm / 2);
        const CardDisk disk = CardDiskOn(c.paper, c.diameterMm);
        EXPECT_NEAR(circle.Centre.X, disk.Centre.X, kMm);
        EXPECT_NEAR(circle.Centre.Y, disk.Centre.Y, kMm);
        // The disk is centred across the page and clear of the header.
        EXPECT_NEAR(circle.Centre.X, PaperSizeOf(c.paper).WidthMm / 2, kMm);
        EXPECT_GT(circle.Centre.Y - circle.Radius, 40.0);
    }
}

TEST_F(CardSvg, GridLinesLieOnTheCoresProjection) {
    SolarFigures upright = MarchSun();
    upright.B0 = 0.0;
    upright.P = 0.0;
    SolarFigures september = MarchSun();
    september.B0 = 7.25;
    september.P = 26.3;
    struct Case {
        SolarFigures sun;
        int spacing;
    } cases[] = {{MarchSun(), 10}, {september, 5}, {upright, 15}, {MarchSun(), 15}};
    for (const Case& c : cases) {
        CardRequest request = CardOf(c.sun);
        request.SpacingDeg = c.spacing;
        SCOPED_TRACE("B0 " + std::to_string(c.sun.B0) + " spacing " + std::to_string(c.spacing));
        ExpectGridOnTheCoresProjection(Write(request), request);
    }
}

TEST_F(CardSvg, FlipAndMirrorMoveTheLettersAndTheGridAsTheWindowDoes) {
    const std::string N = GlyphOutline("N", kCardCompassSizeMm, true);
    const std::string E = GlyphOutline("E", kCardCompassSizeMm, true);
    const std::string S = GlyphOutline("S", kCardCompassSizeMm, true);
    const std::string W = GlyphOutline("W", kCardCompassSizeMm, true);
    const std::string P = GlyphOutline("P", kCardPoleSizeMm, false);

    const CardRequest upright = CardOf(MarchSun());
    const SvgDocument uprightDoc = Write(upright, "upright.svg");
    const std::vector<const SvgPath*> uprightHeavy = GridPaths(uprightDoc, true);
    ASSERT_EQ(uprightHeavy.size(), 2u);  // the equator and the central meridian

    const CardDisk disk = CardDiskOn(Paper::A4, 150.0);
    const double out = disk.RadiusMm + 5.5;  // the letters' middles
    for (const int flip : {1, -1}) {
        for (const int mirror : {1, -1}) {
            SCOPED_TRACE("flip " + std::to_string(flip) + " mirror " + std::to_string(mirror));
            CardRequest request = upright;
            request.Card.FlipSign = flip;
            request.Card.MirrorSign = mirror;
            const SvgDocument doc = Write(request);

            // North at the top unless flipped; east on the right unless mirrored.
            struct Letter {
                const std::string& outline;
                double dx, dy;  // page directions from the centre, y down
            } letters[] = {{N, 0, -1.0 * flip}, {S, 0, 1.0 * flip}, {E, 1.0 * mirror, 0}, {W, -1.0 * mirror, 0}};
            for (const Letter& letter : letters) {
                const std::vector<InkBox> placed = Placed(doc, letter.outline);
                ASSERT_EQ(placed.size(), 1u);
                const SvgPoint middle = placed[0].Middle();
                EXPECT_NEAR(middle.X, disk.Centre.X + letter.dx * out, 0.3);
                EXPECT_NEAR(middle.Y, disk.Centre.Y + letter.dy * out, 0.3);
            }

            // The pole letter at position angle P, turned by the mirror, and
            // above its point, or below it when flipped.
            const std::vector<InkBox> pole = Placed(doc, P);
            ASSERT_EQ(pole.size(), 1u);
            const double pa = DegToRad(MarchSun().P), r = disk.RadiusMm + 1.5;
            const double px = disk.Centre.X + std::sin(pa) * mirror * r, py = disk.Centre.Y - std::cos(pa) * flip * r;
            EXPECT_NEAR(pole[0].Middle().X, px, 0.3);
            EXPECT_NEAR(flip == 1 ? pole[0].Bottom : pole[0].Top, py, 0.05);

            // The grid is the upright one reflected: across for the mirror,
            // up and down for the flip.
            const std::vector<const SvgPath*> heavy = GridPaths(doc, true);
            ASSERT_EQ(heavy.size(), uprightHeavy.size());
            for (std::size_t i = 0; i < heavy.size(); ++i) {
                const std::vector<SvgPoint> mine = heavy[i]->AllPoints(), theirs = uprightHeavy[i]->AllPoints();
                ASSERT_EQ(mine.size(), theirs.size());
                for (std::size_t k = 0; k < mine.size(); ++k) {
                    const double x = mirror == 1 ? theirs[k].X : 2 * disk.Centre.X - theirs[k].X;
                    const double y = flip == 1 ? theirs[k].Y : 2 * disk.Centre.Y - theirs[k].Y;
                    ASSERT_NEAR(mine[k].X, x, kMm) << k;
                    ASSERT_NEAR(mine[k].Y, y, kMm) << k;
                }
            }
        }
    }
}

TEST_F(CardSvg, SpotsSitAtTheirCardPositionsWithTheirGroupNumbers) {
    const std::string seven = GlyphOutline("7", 2.5, false), three = GlyphOutline("3", 2.5, false);
    CardRequest request = CardOf(MarchSun());
    // Group 7's highest spot is its second; a spot off the page is left out.
    request.Spots = {{7, -40.5, -10.25}, {7, 20.0, 30.0}, {3, 0.0, 0.0}, {7, 10.0, 400.0}, {7, 21.0, 29.0}};
    const std::size_t onPage = request.Spots.size() - 1;
    const CardDisk disk = CardDiskOn(Paper::A4, 150.0);
    const auto pageOf = [&](const CardSpot& spot) {
        return SvgPoint{disk.Centre.X + spot.X, disk.Centre.Y - spot.Y};
    };
    for (const int flip : {1, -1}) {
        for (const int mirror : {1, -1}) {
            request.Card.FlipSign = flip;
            request.Card.MirrorSign = mirror;
            const SvgDocument doc = Write(request);
            std::vector<FittedCircle> dots;
            for (const SvgPath& path : doc.Paths)
                if (path.Filled && path.Curved) dots.push_back(FitCircle(path.AllPoints()));
            ASSERT_EQ(dots.size(), onPage);
            for (std::size_t i = 0, dot = 0; i < request.Spots.size(); ++i) {
                if (i == 3) continue;
                // x to the right and y up from the centre, whatever the orientation.
                const SvgPoint at = pageOf(request.Spots[i]);
                EXPECT_NEAR(dots[dot].Centre.X, at.X, kMm) << i;
                EXPECT_NEAR(dots[dot].Centre.Y, at.Y, kMm) << i;
                EXPECT_NEAR(dots[dot].Radius, kCardSpotRadiusMm, kMm) << i;
                ++dot;
            }
            // Each group's number once, just up and to the right of its highest spot.
            struct Label {
                const std::string& outline;
                SvgPoint spot;
            } labels[] = {{seven, pageOf(request.Spots[1])}, {three, pageOf(request.Spots[2])}};
            for (const Label& label : labels) {
                const std::vector<InkBox> placed = Placed(doc, label.outline);
                ASSERT_EQ(placed.size(), 1u);
                const InkBox& box = placed[0];
                EXPECT_TRUE(box.Left > label.spot.X && box.Left < label.spot.X + 2.0) << box.Left;
                EXPECT_TRUE(box.Bottom < label.spot.Y && box.Bottom > label.spot.Y - 2.0) << box.Bottom;
            }
        }
    }
}

// The groups expected from the card before: an open circle, stroked not
// filled, about each place, under the spots that are drawn over them.
TEST_F(CardSvg, ExpectedGroupsAreFaintCirclesAtTheirPlaces) {
    CardRequest request = CardOf(MarchSun());
    request.Expected = {{4, -30.0, 12.5}, {9, 25.0, -40.0}};
    const CardDisk disk = CardDiskOn(Paper::A4, 150.0);
    const SvgDocument doc = Write(request);
    std::vector<FittedCircle> rings;
    for (const SvgPath& path : doc.Paths) {
        if (path.Filled || !path.Curved || !path.StrokeWidth) continue;
        const FittedCircle c = FitCircle(path.AllPoints());
        if (c.Radius < 10.0) rings.push_back(c);  // not the limb
    }
    ASSERT_EQ(rings.size(), 2u);
    for (std::size_t i = 0; i < rings.size(); ++i) {
        EXPECT_NEAR(rings[i].Centre.X, disk.Centre.X + request.Expected[i].X, kMm);
        EXPECT_NEAR(rings[i].Centre.Y, disk.Centre.Y - request.Expected[i].Y, kMm);
        EXPECT_NEAR(rings[i].Radius, 3.0, kMm);
    }
    EXPECT_EQ(Placed(doc, GlyphOutline("9", 2.5, false)).size(), 1u);
}

TEST_F(CardSvg, SpacingsOtherThanFiveTenOrFifteenAreRefused) {
    for (const int spacing : {7, 0, -10, 1, 20, 45}) {
        CardRequest request = CardOf(MarchSun());
        request.SpacingDeg = spacing;
        const auto written = WriteCard(request, "refused.svg");
        ASSERT_FALSE(written) << spacing;
        EXPECT_EQ(written.Error().Problem, OutputProblem::Usage);
        EXPECT_NE(written.Error().Message.find("5, 10, 15"), std::string::npos) << written.Error().Message;
        EXPECT_NE(written.Error().Message.find(std::to_string(spacing)), std::string::npos) << written.Error().Message;
        EXPECT_FALSE(std::filesystem::exists("refused.svg"));
    }
    // Finer spacing, more lines.
    std::size_t previous = 0;
    for (const int spacing : {15, 10, 5}) {
        CardRequest request = CardOf(MarchSun());
        request.SpacingDeg = spacing;
        const std::size_t lines = GridPaths(Write(request)).size();
        EXPECT_GT(lines, previous) << spacing;
        previous = lines;
    }
}
