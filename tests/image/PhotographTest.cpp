// Photographs with known answers, made by the tests (SyntheticSun.h) and
// read back from real files: the limb within 0.1 % of the radius, every spot
// within 60 degrees of the centre found and none invented, positions within
// 0.3 degrees, group areas within 10 %, and g and f exact on clean images.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "foundation/Angles.h"
#include "image/ImageFile.h"
#include "image/ImageMeasurement.h"
#include "image/SyntheticSun.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;

namespace {

constexpr double Deg = orvel::Pi / 180.0;
const UTInstant Instant{2024, 3, 15, 10, 30, 0};

// Four groups in both hemispheres, one of three spots, one of two; a spot
// further than 60 degrees from the centre (70) that must be found only on
// clean images.
std::vector<SunSpotShape> Spots() {
    return {
        {15.0, -30.0, 1.6, 0.6, 1}, {16.0, -36.0, 1.2, 0.45, 1},
        {-20.0, 10.0, 2.0, 0.8, 2},
        {8.0, 40.0, 1.4, 0.5, 3}, {9.0, 44.5, 1.0, 0.4, 3}, {7.0, 48.0, 1.1, 0.4, 3},
        {-12.0, -52.0, 1.5, 0.6, 4},
        {25.0, 64.0, 1.5, 0.6, 5},
    };
}

double RhoDeg(const SunSpotShape& s, double B0) {
    return std::acos(std::sin(B0 * Deg) * std::sin(s.Lat * Deg) +
                     std::cos(B0 * Deg) * std::cos(s.Lat * Deg) * std::cos(s.Cmd * Deg)) / Deg;
}

double Separation(double lat1, double cmd1, double lat2, double cmd2) {
    const double c = std::sin(lat1 * Deg) * std::sin(lat2 * Deg) +
                     std::cos(lat1 * Deg) * std::cos(lat2 * Deg) * std::cos((cmd1 - cmd2) * Deg);
    return std::acos(std::clamp(c, -1.0, 1.0)) / Deg;
}

struct Case {
    const char* Name;
    const char* File;
    int Width, Height;
    Limb Circle;
    PhotoOrientation Orientation;
    double Noise, Cloud;
    int JpegQuality;
    bool Clean;  // g and f must then be exact
    double LimbDarkening2 = 0.0;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

class Photograph : public ::testing::TestWithParam<Case> {};

TEST_P(Photograph, MeetsTheTargets) {
    const Case& c = GetParam();
    const TempWorkDir dir;
    SunScene scene;
    scene.Width = c.Width;
    scene.Height = c.Height;
    scene.Limb = c.Circle;
    scene.Orientation = c.Orientation;
    scene.Sun = SunAt(Instant);
    scene.Noise = c.Noise;
    scene.LimbDarkening2 = c.LimbDarkening2;
    if (c.Cloud > 0) {
        // Thin cloud over a quarter of the disk and its limb.
        scene.Cloud = c.Cloud;
        scene.CloudX = c.Circle.CentreX + 0.8 * c.Circle.RadiusPx;
        scene.CloudY = c.Circle.CentreY - 0.6 * c.Circle.RadiusPx;
        scene.CloudSizePx = 0.45 * c.Circle.RadiusPx;
    }
    scene.Spots = Spots();
    WriteImage(RenderSun(scene), c.File, c.JpegQuality);

    ImageResult<ImageFile> file = ReadImageFile(c.File);
    ASSERT_TRUE(file) << file.Error;
    YearTables years;
    PhotoSetup setup;
    setup.Instant = Instant;
    setup.Orientation = c.Orientation;
    ImageResult<ImageMeasurement> m = MeasurePhotograph(file->Image, setup, years);
    ASSERT_TRUE(m) << m.Error;

    const double R = c.Circle.RadiusPx;
    EXPECT_NEAR(m->Fit.Circle.CentreX, c.Circle.CentreX, 0.001 * R);
    EXPECT_NEAR(m->Fit.Circle.CentreY, c.Circle.CentreY, 0.001 * R);
    EXPECT_NEAR(m->Fit.Circle.RadiusPx, R, 0.001 * R);

    const Observation o = ObservationOf(*m, c.File);
    const ObservationFigures f = ReduceObservation(o, years);
    const std::vector<SunSpotShape> truth = Spots();
    std::vector<int> matched(truth.size(), 0);
    std::map<int, double> trueArea, foundArea;
    std::map<int, std::set<int>> groupsOfTrueGroup;
    for (std::size_t g = 0; g < o.Groups.size(); ++g) {
        for (std::size_t s = 0; s < o.Groups[g].Spots.size(); ++s) {
            const SpotFigures& sf = f.Spots[g][s];
            ASSERT_TRUE(sf.Reduced.Position);
            const double lat = sf.Reduced.Position->SpotLat, cmd = *sf.Cmd;
            std::size_t best = 0;
            double nearest = 1e9;
            for (std::size_t k = 0; k < truth.size(); ++k) {
                const double d = Separation(lat, cmd, truth[k].Lat, truth[k].Cmd);
                if (d < nearest) nearest = d, best = k;
            }
            // None invented: every spot found is one of the scene's.
            ASSERT_LT(nearest, truth[best].PenumbraDeg) << "a spot at " << lat << ", " << cmd << " that is none";
            ++matched[best];
            if (RhoDeg(truth[best], scene.Sun.B0) <= 60.0) {
                EXPECT_LT(nearest, 0.3) << "spot " << best;
                foundArea[truth[best].Group] += sf.Reduced.Area;
                groupsOfTrueGroup[truth[best].Group].insert(o.Groups[g].Number);
            }
        }
    }
    int g = 0, spots = 0;
    for (std::size_t k = 0; k < truth.size(); ++k) {
        if (RhoDeg(truth[k], scene.Sun.B0) > 60.0) continue;
        EXPECT_EQ(matched[k], 1) << "spot " << k << " at " << truth[k].Lat << ", " << truth[k].Cmd;
        trueArea[truth[k].Group] += CapAreaMillionths(truth[k].PenumbraDeg);
        ++spots;
    }
    for (const auto& [group, area] : trueArea) {
        ++g;
        EXPECT_NEAR(foundArea[group], area, 0.10 * area) << "group " << group;
        EXPECT_EQ(groupsOfTrueGroup[group].size(), 1u) << "group " << group << " split";
    }
    if (c.Clean) {
        // The spot 70 degrees from the centre is found on a clean image too.
        EXPECT_EQ(f.Numbers.g, g + 1);
        EXPECT_EQ(f.Numbers.f, spots + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Images, Photograph,
    ::testing::Values(
        Case{"Clean16BitPng", "sun.png", 1100, 1000, {560.3, 490.7, 430.2}, {0, false}, 0, 0, 0, true},
        Case{"TurnedAndMirroredTiff", "sun.tif", 1200, 1200, {590.0, 610.5, 520.0}, {37.5, true}, 0, 0, 0, true},
        Case{"NoisyFits", "sun.fits", 1000, 1000, {500.0, 505.0, 440.0}, {-80.0, false}, 0.02, 0, 0, false},
        Case{"Jpeg", "sun.jpg", 1024, 900, {500.0, 450.0, 420.0}, {12.0, false}, 0.01, 0, 80, false},
        Case{"PartialCloud", "cloud.png", 1000, 1000, {500.0, 500.0, 440.0}, {0, false}, 0.01, 0.45, 0, false},
        Case{"CutByTheFrame", "cut.png", 900, 1000, {520.0, 480.0, 450.0}, {0, false}, 0.005, 0, 0, false},
        Case{"OtherLimbDarkening", "law.png", 1000, 1000, {500.0, 500.0, 440.0}, {200.0, false}, 0.005, 0, 0, true,
             0.25}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

}  // namespace
