// orvel-cli image as a process: the same figures as the core measures, the
// observation recorded in a real log file with its image, and each refusal
// one line with status 2 and nothing stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "image/ImageFile.h"
#include "image/ImageMeasurement.h"
#include "image/SyntheticSun.h"
#include "log/LogFile.h"
#include "log/ObserverProfile.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;

namespace {

// The date strings written into the files and given to --date and --time in these tests spell this
// same instant; change them together, or the log lookup finds no observation.
const UTInstant Instant{2024, 3, 15, 10, 30, 0};

// The first two spots are 5 degrees apart in the same hemisphere and the third lies in the other
// one, which is where the expected g of 2 and f of 3 come from. The disk stays inside the frame:
// 402.5 + 330 = 732.5 of 800 pixels across, 377.25 + 330 = 707.25 of 760 down.
SunScene Scene() {
    SunScene s;
    s.Width = 800;
    s.Height = 760;
    s.Limb = {402.5, 377.25, 330.0};
    s.Orientation = {15.0, false};
    s.Sun = SunAt(Instant);
    s.Noise = 0.005;
    s.Spots = {{12.0, -20.0, 1.8, 0.7}, {13.0, -25.0, 1.2, 0.5}, {-18.0, 30.0, 2.0, 0.8}};
    return s;
}

// Each line is parsed as a JSON value of its own; a line that is not JSON throws and so fails the
// test.
std::vector<nlohmann::json> Lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace

TEST(ImageCommand, PrintsTheCoresFiguresAndRecordsTheObservationWithItsImage) {
    const TempWorkDir dir;
    const GrayImage image = RenderSun(Scene());
    // The date goes into the FITS header, so the command below can run without --date and --time.
    WriteImage(image, "sun.fits", 90, "2024-03-15T10:30:00");

    const CliResult r = RunCli("image sun.fits --north-angle 15 --json --record --log my.sqlite --observer ABC");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<nlohmann::json> lines = Lines(r.out);
    // A fit, at least one spot and the closing observation. The check has to come before front()
    // and back(), which are undefined on an empty vector.
    ASSERT_GE(lines.size(), 3u);
    const nlohmann::json& fit = lines.front();
    EXPECT_EQ(fit["kind"], "fit");
    EXPECT_EQ(fit["TimeFrom"], "DATE-OBS");
    EXPECT_EQ(fit["ImageKind"], "photograph");
    // 0.33 px is 0.1 % of the 330 px radius.
    EXPECT_NEAR(fit["LimbRadius"].get<double>(), 330.0, 0.33);

    // The core's own measurement of the same file, to the bit.
    ImageResult<ImageFile> file = ReadImageFile("sun.fits");
    ASSERT_TRUE(file);
    YearTables years;
    PhotoSetup setup;
    setup.Instant = Instant;
    // Must repeat the --north-angle 15 of the command line, or the latitudes compared below
    // differ.
    setup.Orientation = {15.0, false};
    ImageResult<ImageMeasurement> m = MeasurePhotograph(file->Image, setup, years);
    ASSERT_TRUE(m);
    const Observation o = ObservationOf(*m, "sun.fits");
    const ObservationFigures f = ReduceObservation(o, years);
    // Collected group by group, then spot by spot. The comparison below is of whole vectors, so
    // the command must print its spots in this order, with none missing or added, and with enough
    // digits for each double to come back unchanged.
    std::vector<double> latitudes;
    for (const auto& group : f.Spots)
        for (const SpotFigures& s : group) latitudes.push_back(s.Reduced.Position->SpotLat);
    std::vector<double> printed;
    for (const nlohmann::json& line : lines)
        if (line["kind"] == "spot") printed.push_back(line["SpotLat"].get<double>());
    EXPECT_EQ(printed, latitudes);
    const nlohmann::json& whole = lines.back();
    EXPECT_EQ(whole["kind"], "observation");
    EXPECT_EQ(whole["g"], 2);
    EXPECT_EQ(whole["f"], 3);
    EXPECT_EQ(whole["g"], f.Numbers.g);

    // In the log, with the image's name and fit.
    Result<LogFile, LogError> log = LogFile::Open("my.sqlite", {.Access = LogAccess::ReadOnly});
    ASSERT_TRUE(log);
    Result<std::optional<LoggedObservation>, LogError> stored = log->FindObservationAt(Instant);
    // Two conditions: the lookup ran without an error, and it found an observation. Only then may
    // the result be dereferenced twice.
    ASSERT_TRUE(stored && *stored);
    const LoggedObservation& lo = **stored;
    ASSERT_TRUE(lo.Record.Image);
    EXPECT_EQ(lo.Record.Image->Name, "sun.fits");
    EXPECT_EQ(lo.Record.Image->Kind, "photograph");
    EXPECT_EQ(lo.Record.Image->RadiusPx, fit["LimbRadius"].get<double>());
    EXPECT_EQ(lo.Record.Observer, "ABC");
    EXPECT_EQ(lo.Figures.Numbers.R, whole["R"].get<int>());

    // The same instant again is refused, and the log keeps the first.
    const CliResult again = RunCli("image sun.fits --north-angle 15 --record --log my.sqlite");
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(std::count(again.err.begin(), again.err.end(), '\n'), 1) << again.err;
}

// The observer profile gives the site, the disk and the code where no option
// does; the orientation is the image's, never the profile's.
TEST(ImageCommand, TakesTheObserverProfile) {
    const TempWorkDir dir;
    ObserverProfile profile;
    profile.Observer = "ZRH";
    profile.Site = {47.25, 8.5};
    // Both signs are -1 to give the profile an orientation that could leak into the result; the
    // comparison with the --no-profile run looks for that.
    profile.Card = {152.0, DiameterUnit::Millimetres, -1, -1, GridSize::Millimetre};
    ASSERT_TRUE(WriteObserverProfile(ObserverProfilePath(), profile));
    WriteImage(RenderSun(Scene()), "sun.fits", 90, "2024-03-15T10:30:00");

    const CliResult r = RunCli("image sun.fits --north-angle 15 --json --verbose");
    ASSERT_EQ(r.status, 0) << r.err;
    // rfind with position 0 matches only at the very start, so this tests a prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(r.err.rfind("orvel-cli image: profile ", 0), 0u) << r.err;
    const nlohmann::json whole = Lines(r.out).back();
    ASSERT_EQ(whole["kind"], "observation");
    EXPECT_EQ(whole["Observer"], "ZRH");
    EXPECT_EQ(whole["ObserverLat"], 47.25);
    EXPECT_EQ(whole["DiskDiameter"], 152.0);
    const CliResult none = RunCli("image sun.fits --north-angle 15 --json --no-profile");
    ASSERT_EQ(none.status, 0) << none.err;
    const nlohmann::json plain = Lines(none.out).back();
    // The latitude used when neither a profile nor an option gives one.
    EXPECT_EQ(plain["ObserverLat"], 51.5);
    EXPECT_EQ(whole["FlipSign"], plain["FlipSign"]);
    EXPECT_EQ(whole["MirrorSign"], plain["MirrorSign"]);

    // The profile is still in place here, so --observer and --lat have to win over it. Without
    // --verbose, standard error stays empty.
    const CliResult given = RunCli("image sun.fits --north-angle 15 --json --observer ABC --lat 10");
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(given.err, "");
    EXPECT_EQ(Lines(given.out).back()["Observer"], "ABC");
    EXPECT_EQ(Lines(given.out).back()["ObserverLat"], 10.0);
}

TEST(ImageCommand, RefusalsAreOneLineAndStoreNothing) {
    const TempWorkDir dir;
    dir.Write("drawing.csv", "date,time,group,x,y,squares\n2024-03-15,10:30,1,0,0,1\n");
    GrayImage black;
    black.Width = black.Height = 200;
    // Every sample has the same dark value, so there is no edge to take for a limb.
    black.Pixels.assign(200 * 200, 0.02f);
    WriteImage(black, "black.png");
    // A disk whose edge is all noise: no circle to fit.
    SunScene noisy = Scene();
    noisy.Noise = 0.6;
    noisy.Spots.clear();
    WriteImage(RenderSun(noisy), "noise.png");
    WriteImage(RenderSun(Scene()), "undated.png");
    const std::string png = dir.Read("undated.png");
    // The first third still holds the PNG signature and header, so the file is recognised as a PNG
    // and refused for its missing end, not as an unknown format.
    dir.Write("cut.png", png.substr(0, png.size() / 3));
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"drawing.csv", "drawing.csv: it is not an image Orvel reads"},
        {"black.png --date 2024-03-15 --time 10:30", "black.png: no disk in it"},
        {"noise.png --date 2024-03-15 --time 10:30", "noise.png: "},
        {"undated.png", "undated.png: it gives no date and time: --date and --time are needed"},
        {"cut.png --date 2024-03-15 --time 10:30", "cut.png: it is a PNG file cut off before its end"},
        {"missing.png --date 2024-03-15 --time 10:30", "missing.png: no such file"},
        {"undated.png --date 2024-03-15", "--date needs --time"},
        {"undated.png --date 2024-03-15 --time 10:30 --north-angle north", "bad --north-angle north"},
        {"undated.png --date 2024-03-15 --time 10:30 --seeing X", "bad --seeing X"},
        {"drawing.csv --card", "drawing.csv: it is not an image Orvel reads"},
        {"undated.png --card", "undated.png: it has no registration marks: --date and --time are needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Every case asks for a record, so a refusal that came too late would leave a log file
        // behind.
        const CliResult r = RunCli(std::string("image ") + c.args + " --record --log refused.sqlite");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // Only the start of the message is pinned; for noise.png that is just the file name, so
        // the reason may be worded freely.
        EXPECT_NE(r.err.find(std::string("orvel-cli image: ") + c.says), std::string::npos) << r.err;
        // All cases share one directory and one log name, so a file left by one case also fails
        // those after it; the first failing trace is the one to look at.
        EXPECT_FALSE(std::filesystem::exists("refused.sqlite"));
    }
}
