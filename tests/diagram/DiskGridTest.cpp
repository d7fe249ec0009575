// The exact radius fraction and the grid traced with it: checked against
// the window's 0.01-step search, the window's own grid pixels, the limb, and
// the reduction of a spot measured on the card.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "diagram/DiskGeometry.h"
#include "diagram/DiskGrid.h"
#include "diagram/DiskProjection.h"
#include "foundation/Angles.h"
#include "sunspot/SpotPosition.h"

using namespace orvel;

namespace {

const double kS = DegreesFromArc(32, 10.0);  // degrees

// The radius that the equation gives a fraction x, degrees.
double RadiusOf(double x, double S) { return RadToDeg(std::asin(x)) - x * S * 0.5; }

struct Orientation {
    double B0, P;
    int flip, mirror;
};
const Orientation kOrientations[] = {
    {-7.2, -24.5, 1, 1}, {-7.2, -24.5, -1, 1}, {-7.2, -24.5, 1, -1}, {-7.2, -24.5, -1, -1},
    {7.25, 26.3, 1, 1},  {7.25, 26.3, -1, -1}, {0.0, 0.0, 1, 1},     {3.0, -10.0, -1, 1},
};

DiskOrientation DiskOf(const Orientation& o) { return {o.B0, o.P, kS, o.flip, o.mirror}; }

}  // namespace

TEST(ExactRadiusFraction, SolvesTheRadiusEquationUpToTheLimb) {
    for (const double S : {0.0, kS, 0.5, 2.0}) {
        double previous = -1.0;
        for (double rho = 0.0; rho < LimbRhoDeg(S); rho += 0.173) {
            const double x = ExactRadiusFraction(rho, S);
            ASSERT_GE(x, 0.0);
            ASSERT_LE(x, 1.0);
            EXPECT_NEAR(RadiusOf(x, S), rho, 1e-9) << "rho " << rho << " S " << S;
            EXPECT_GT(x, previous) << "rho " << rho << " S " << S;
            previous = x;
        }
    }
}

TEST(ExactRadiusFraction, CentreLimbAndBeyond) {
    struct Case {
        double rho, fraction;
    } cases[] = {
        {0.0, 0.0}, {-3.0, 0.0}, {LimbRhoDeg(kS), 1.0}, {89.9, 1.0}, {96.0, 1.0}, {180.0, 1.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ExactRadiusFraction(c.rho, kS), c.fraction) << c.rho;
    // Just inside the limb the fraction comes smoothly up to 1.
    EXPECT_NEAR(ExactRadiusFraction(LimbRhoDeg(kS) - 1e-6, kS), 1.0, 1e-6);
}

TEST(ExactRadiusFraction, AgreesWithTheHundredthStepSearch) {
    // At each candidate's own radius both give the candidate.
    for (int k = 0; k <= 100; ++k) {
        const double rho = RadiusOf(k * 0.01, kS);
        EXPECT_NEAR(ExactRadiusFraction(rho, kS), k * 0.01, 1e-12) << "k " << k;
        EXPECT_DOUBLE_EQ(NearestRadiusFraction(rho, kS), k * 0.01) << "k " << k;
    }
    // Between them the search picks one of the two candidates around the
    // exact fraction, the one whose radius is nearer.
    for (double rho = 0.05; rho < LimbRhoDeg(kS); rho += 0.0917) {
        const double exact = ExactRadiusFraction(rho, kS);
        const double below = std::floor(exact * 100.0) * 0.01, above = std::ceil(exact * 100.0) * 0.01;
        const double searched = NearestRadiusFraction(rho, kS);
        const bool nearerBelow = std::fabs(rho - RadiusOf(below, kS)) <= std::fabs(rho - RadiusOf(above, kS));
        EXPECT_NEAR(searched, nearerBelow ? below : above, 1e-12) << "rho " << rho;
    }
}

TEST(ProjectGridPointExact, WindowsAnglesWithTheExactFraction) {
    for (const double B0 : {-7.25, 0.0, 4.0}) {
        for (double phi = -90.0; phi <= 90.0; phi += 7.5) {
            for (double delta = -180.0; delta <= 180.0; delta += 11.25) {
                const auto window = ProjectGridPoint(phi, delta, B0, kS);
                const auto exact = ProjectGridPointExact(phi, delta, B0, kS);
                ASSERT_EQ(window.has_value(), exact.has_value());
                if (!exact) continue;
                EXPECT_EQ(exact->ThetaDeg, window->ThetaDeg) << phi << " " << delta << " " << B0;
                // Within one step: near the limb the search weighs radii, whose
                // steps grow there, so its pick may be the farther fraction.
                EXPECT_NEAR(exact->Fraction, window->Fraction, 0.01 + 1e-12) << phi << " " << delta << " " << B0;
            }
        }
    }
}

TEST(ProjectGridPointExact, VisibleUpToTheLimbOnly) {
    struct Case {
        double phi, delta, B0;
        bool visible;
    } cases[] = {
        {0.0, 0.0, 0.0, true},     // the centre
        {0.0, 89.7, 0.0, true},    // 0.03 degrees inside the limb at 89.73
        {0.0, 89.8, 0.0, false},   // just behind it
        {0.0, 90.0, 0.0, false},   // the east point of the sphere is behind the limb
        {90.0, 0.0, 7.0, true},    // the north pole when B0 turns it towards us
        {90.0, 0.0, -7.0, false},  // ... and away
        {-90.0, 0.0, -7.0, true},
        {0.0, 180.0, 0.0, false},  // the far side
    };
    for (const Case& c : cases) {
        const auto place = ProjectGridPointExact(c.phi, c.delta, c.B0, kS);
        ASSERT_TRUE(place);
        EXPECT_EQ(place->Visible, c.visible) << c.phi << " " << c.delta << " " << c.B0;
        if (!c.visible) {
            EXPECT_EQ(place->Fraction, 1.0);
        }
    }
}

TEST(VisibleGrid, RunsStayOnTheDiskAndEndOnTheLimbOrAtAPole) {
    for (const Orientation& o : kOrientations) {
        // A meridian ends at a pole that lies on the visible side.
        std::vector<DiskXY> poles;
        for (const double phi : {-90.0, 90.0})
            if (const auto pole = ProjectGridPointExact(phi, 0.0, o.B0, kS); pole && pole->Visible)
                poles.push_back(DiskXYOf(*pole, o.P, o.flip, o.mirror));
        const auto endsWell = [&](const GridRun& run, const DiskXY& end) {
            if (std::fabs(std::hypot(end.X, end.Y) - 1.0) < 1e-9) return true;
            if (run.Kind != GridLineKind::Meridian) return false;
            for (const DiskXY& pole : poles)
                if (std::hypot(end.X - pole.X, end.Y - pole.Y) < 1e-12) return true;
            return false;
        };
        for (const double spacing : {5.0, 10.0, 15.0}) {
            const std::vector<GridRun> runs = VisibleGrid(DiskOf(o), spacing);
            ASSERT_FALSE(runs.empty());
            for (const GridRun& run : runs) {
                ASSERT_GE(run.Points.size(), 2u);
                for (const DiskXY& p : run.Points) ASSERT_LE(std::hypot(p.X, p.Y), 1.0 + 1e-12);
                const DiskXY first = run.Points.front(), last = run.Points.back();
                const bool closed = first.X == last.X && first.Y == last.Y;
                if (closed) {
                    // Only a parallel can lie wholly on the visible side.
                    EXPECT_EQ(run.Kind, GridLineKind::Parallel) << run.Degrees;
                    continue;
                }
                EXPECT_TRUE(endsWell(run, first)) << run.Degrees << " B0 " << o.B0;
                EXPECT_TRUE(endsWell(run, last)) << run.Degrees << " B0 " << o.B0;
            }
        }
    }
}

TEST(VisibleGrid, LinesAtEveryMultipleOfTheSpacing) {
    // Upright axis: every parallel shows, and the meridians in front, up to
    // but not including the limb's +-90 degrees (the poles lie just behind it).
    const std::vector<GridRun> runs = VisibleGrid({0.0, 0.0, kS, 1, 1}, 15.0);
    std::multiset<double> parallels, meridians;
    for (const GridRun& run : runs) (run.Kind == GridLineKind::Parallel ? parallels : meridians).insert(run.Degrees);
    EXPECT_EQ(parallels, (std::multiset<double>{-75, -60, -45, -30, -15, 0, 15, 30, 45, 60, 75}));
    EXPECT_EQ(meridians, (std::multiset<double>{-75, -60, -45, -30, -15, 0, 15, 30, 45, 60, 75}));

    // With the north pole towards us every meridian reaches it, from behind
    // the limb too; the equator and the central meridian still once each.
    int equators = 0, centrals = 0, meridiansShown = 0;
    for (const GridRun& run : VisibleGrid({7.25, 0.0, kS, 1, 1}, 15.0)) {
        if (run.Kind == GridLineKind::Meridian) ++meridiansShown;
        if (run.Degrees == 0.0) ++(run.Kind == GridLineKind::Parallel ? equators : centrals);
    }
    EXPECT_EQ(equators, 1);
    EXPECT_EQ(centrals, 1);
    EXPECT_EQ(meridiansShown, 24);  // -165 .. 180

    EXPECT_TRUE(VisibleGrid({0.0, 0.0, kS, 1, 1}, 0.5).empty());
}

TEST(VisibleGrid, FollowsTheWindowsEquatorAndMeridianInEveryOrientation) {
    constexpr int W = 277, H = 275;
    constexpr double kScale = 0.395;  // the window's grid radius, as a fraction of the image
    for (const Orientation& o : kOrientations) {
        DiskView view;
        view.B0 = o.B0;
        view.P = o.P;
        view.DiamMinutes = 32;
        view.DiamSeconds = 10.0;
        view.FlipSign = o.flip;
        view.MirrorSign = o.mirror;
        const std::vector<GridRun> runs = VisibleGrid(DiskOf(o), 10.0);
        for (const GridLineKind kind : {GridLineKind::Parallel, GridLineKind::Meridian}) {
            const GridRun* line = nullptr;
            for (const GridRun& run : runs)
                if (run.Kind == kind && run.Degrees == 0.0) line = &run;
            ASSERT_TRUE(line);
            // The card's line in the window's pixels.
            std::vector<std::pair<double, double>> pixels;
            for (const DiskXY& p : line->Points) pixels.push_back({W * 0.5 + p.X * W * kScale, H * 0.5 - p.Y * H * kScale});
            const auto window = kind == GridLineKind::Parallel ? EquatorPoints(view, W, H) : MeridianPoints(view, W, H);
            for (const PixelPoint& pixel : window) {
                double nearest = 1e9;
                for (std::size_t i = 0; i + 1 < pixels.size(); ++i) {
                    const double ax = pixels[i].first, ay = pixels[i].second;
                    const double dx = pixels[i + 1].first - ax, dy = pixels[i + 1].second - ay;
                    const double t = std::clamp(((pixel.X - ax) * dx + (pixel.Y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                    nearest = std::min(nearest, std::hypot(pixel.X - (ax + t * dx), pixel.Y - (ay + t * dy)));
                }
                // The window rounds the fraction to 0.01 (1.1 pixels) and floors.
                EXPECT_LT(nearest, 2.3) << "B0 " << o.B0 << " flip " << o.flip << " mirror " << o.mirror << " at "
                                        << pixel.X << "," << pixel.Y;
            }
        }
    }
}

TEST(VisibleGrid, SpotOnAGridPointReducesToItsLatitudeAndLongitude) {
    // A spot measured where the card's grid puts (phi, delta) gives back phi,
    // and a central meridian distance of -delta (east of the meridian is
    // negative); the card and the reduction share their conventions.
    constexpr double kDiskMm = 150.0;
    for (const Orientation& o : kOrientations) {
        for (double phi = -60.0; phi <= 60.0; phi += 15.0) {
            for (double delta = -60.0; delta <= 60.0; delta += 15.0) {
                const auto place = ProjectGridPointExact(phi, delta, o.B0, kS);
                ASSERT_TRUE(place && place->Visible);
                const DiskXY xy = DiskXYOf(*place, o.P, o.flip, o.mirror);
                const SpotInput spot{xy.X * kDiskMm * 0.5, xy.Y * kDiskMm * 0.5, o.flip, o.mirror, kDiskMm};
                const double L0 = 180.0;
                const auto reduced = ComputeSpotPosition(spot, o.B0, L0, o.P, 32, 10.0);
                ASSERT_TRUE(reduced);
                EXPECT_NEAR(reduced->SpotLat, phi, 1e-7) << phi << " " << delta << " B0 " << o.B0;
                EXPECT_NEAR(reduced->SpotLong - L0, -delta, 1e-7) << phi << " " << delta << " B0 " << o.B0;
            }
        }
    }
}
