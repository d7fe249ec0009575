// orvel-cli track, predict and butterfly as processes, on a real log made
// in a temporary folder; the butterfly SVG read back, its dots where the
// groups' dates and latitudes put them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>

#include "cards/SvgReadBack.h"
#include "log/LogFile.h"
#include "science/Rotation.h"
#include "science/Tracking.h"
#include "support/TempDir.h"

namespace {

using namespace orvel;
using orveltest::RunCli;

struct Placed {
    int number;
    std::optional<int> noaa;
    double lat, cmd;  // on the card's own disk
};

struct ScienceCommands : ::testing::Test {
    orveltest::TempWorkDir dir;
    YearTables years;

    // One spot a group, so that each group's latitude is its spot's.
    Observation Card(const UTInstant& t, const std::vector<Placed>& groups) {
        Observation o;
        o.Instant = t;
        o.Card = CardSetup{150.0, DiameterUnit::Millimetres, 1, 1, GridSize::Millimetre};
        const SolarFigures sun = ComputeInstant(years, t, o.Site.Latitude, o.Site.Longitude);
        for (const Placed& p : groups) {
            Group g;
            g.Number = p.number;
            g.NoaaRegion = p.noaa;
            const CardPoint xy = CardPointOf(PlaceOnDisk(p.lat, sun.L0 + p.cmd, sun), 150.0, 1, 1);
            g.Spots.push_back({0, {xy.X, xy.Y, 5}});
            o.Groups.push_back(g);
        }
        return o;
    }

    void SetUp() override {
        Result<LogFile, LogError> log = LogFile::Open();
        ASSERT_TRUE(log) << log.Error().Message;
        const SolarFigures jun10 = ComputeInstant(years, {2001, 6, 10, 10, 0, 0}, 0, 0);
        const SolarFigures jun11 = ComputeInstant(years, {2001, 6, 11, 10, 0, 0}, 0, 0);
        // Group 1 kept at its Carrington longitude from one day to the next;
        // group 2 at W82 on the 10th is behind the west limb by the 11th.
        const double g1 = jun10.L0 - 30.0;
        for (const Observation& o : {Card({2001, 6, 10, 10, 0, 0}, {{1, 9500, 20.0, -30.0}, {2, 9501, -10.0, 82.0}}),
                                     Card({2001, 6, 11, 10, 0, 0}, {{1, 9500, 20.0, LongitudeDifference(g1, jun11.L0)}}),
                                     Card({2001, 7, 2, 12, 0, 0}, {{3, 9510, 5.0, 0.0}})}) {
            ASSERT_TRUE(log->AddObservation(o, years));
        }
    }
};

TEST_F(ScienceCommands, TrackListsEachGroupDayByDay) {
    const auto csv = RunCli("track --from 2001-06-01 --to 2001-07-31 --csv");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.err, "");
    // The header, then group 1 new, seen, and behind the west limb by 2 July;
    // group 2 new, rotated off, and overdue on 2 July (back near the central
    // meridian after three weeks); group 3 new.
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = csv.out.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(csv.out.substr(at, end - at));
    }
    const char* starts[] = {
        "track,date,time,mark,group,NoaaRegion,",     "1,2001-06-10,10:00:00,new,1,9500,",
        "1,2001-06-11,10:00:00,seen,1,9500,",         "1,2001-07-02,12:00:00,rotated off,,,",
        "2,2001-06-10,10:00:00,new,2,9501,",          "2,2001-06-11,10:00:00,rotated off,,,",
        "2,2001-07-02,12:00:00,should have returned,,,", "3,2001-07-02,12:00:00,new,3,9510,",
    };
    ASSERT_EQ(lines.size(), std::size(starts)) << csv.out;
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];

    const auto json = RunCli("track --from 2001-06-01 --to 2001-06-30 --json --rate snodgrass");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 2);  // two tracks in June
    EXPECT_NE(json.out.find("\"rate\":\"snodgrass\""), std::string::npos) << json.out;

    const auto text = RunCli("track --from 2001-06-10 --to 2001-06-11");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("track 1, NOAA 9500"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("rotated off"), std::string::npos) << text.out;
}

TEST_F(ScienceCommands, PredictGivesWhereADaysGroupsWillBe) {
    const auto r = RunCli("predict --date 2001-06-10 --to 2001-06-12 --csv");
    ASSERT_EQ(r.status, 0) << r.err;
    // Group 1 at E30 moves about 26 deg west in two days; group 2 is behind the limb.
    EXPECT_NE(r.out.find("\n1,9500,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(",2001-06-12,10:00:00,2,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(",true,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(",false,"), std::string::npos) << r.out;
    const auto text = RunCli("predict --date 2001-06-10 --to 2001-06-12 --time 22:00");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("at 2001-06-12 22:00:00 UT (2.50 days"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("on the disk"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("behind the limb"), std::string::npos) << text.out;
}

// The place on the card in mm, for the day's own card (150 mm, north up,
// east right) or the card the options give: (DiskX, DiskY) times the radius,
// turned as flip and mirror turn the card.
TEST_F(ScienceCommands, PredictGivesTheCardXAndYInMillimetres) {
    for (const char* options : {"", " --disk 6 --unit in --flip --mirror"}) {
        SCOPED_TRACE(options);
        const auto r = RunCli(std::string("predict --date 2001-06-10 --to 2001-06-11 --json") + options);
        ASSERT_EQ(r.status, 0) << r.err;
        const double radius = *options ? 3 * 25.4 : 75.0, sign = *options ? -1.0 : 1.0;
        bool onDisk = false;
        for (const std::string& line : {r.out.substr(0, r.out.find('\n')), r.out.substr(r.out.find('\n') + 1)}) {
            if (line.empty()) continue;
            const auto j = nlohmann::json::parse(line);
            if (!j.at("OnDisk").get<bool>()) {
                EXPECT_TRUE(j.at("CardX").is_null());
                continue;
            }
            onDisk = true;
            EXPECT_NEAR(j.at("CardX").get<double>(), sign * radius * j.at("DiskX").get<double>(), 1e-9);
            EXPECT_NEAR(j.at("CardY").get<double>(), sign * radius * j.at("DiskY").get<double>(), 1e-9);
        }
        EXPECT_TRUE(onDisk);
    }
    const auto text = RunCli("predict --date 2001-06-10 --to 2001-06-11");
    EXPECT_NE(text.out.find("x and y on a card of 150 mm, north up, east right)"), std::string::npos) << text.out;
}

TEST_F(ScienceCommands, ARangeWithNoCardIsStatusTwo) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"track --from 2001-08-01 --to 2001-08-31",
         "orvel-cli track: no observation from 2001-08-01 to 2001-08-31 in orvellog.sqlite"},
        {"predict --date 2001-06-12 --to 2001-06-13", "orvel-cli predict: no observation on 2001-06-12 in orvellog.sqlite"},
        {"butterfly --from 2002-01-01 --to 2002-12-31 -o b.svg",
         "orvel-cli butterfly: no observation from 2002-01-01 to 2002-12-31 in orvellog.sqlite"},
        {"track --from 2001-06-30 --to 2001-06-01", "orvel-cli track: --from 2001-06-30 is after --to 2001-06-01"},
        {"track --from 2001-06-01", "orvel-cli track: --to YYYY-MM-DD is required"},
        {"track --from 2001-06-01 --to 2001-06-31", "orvel-cli track: bad --to '2001-06-31' (YYYY-MM-DD)"},
        {"track --from 2001-06-01 --to 2001-06-30 --rate howrd",
         "orvel-cli track: unknown --rate 'howrd'; one of howard, snodgrass, snodgrass-doppler, allen; did you mean 'howard'?"},
        {"butterfly --from 2001-06-01 --to 2001-06-30", "orvel-cli butterfly: -o FILE.svg, FILE.pdf or FILE.png is required"},
        {"butterfly --from 2001-06-01 --to 2001-06-30 -o b.svg --axis rotation",
         "orvel-cli butterfly: unknown --axis 'rotation'; years or rotations; did you mean 'rotations'?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string(c.message) + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "b.svg"));
}

// June: 10th g 2 f 2 (R 22; north 11), 11th g 1 f 1 (R 11, north);
// July: 2nd, R 11 north.
TEST_F(ScienceCommands, MeansAndChecksOfAPeriod) {
    const auto means = RunCli("means --from 2001-06-01 --to 2001-07-31 --csv");
    ASSERT_EQ(means.status, 0) << means.err;
    EXPECT_EQ(means.out,
              "year,month,days,R,RN,RS,MDF,SmoothedR\n"
              "2001,6,2,16.5,11,5.5,1.5,\n"
              "2001,7,1,11,11,0,1,\n");
    const auto yearly = RunCli("means --from 2001-01-01 --to 2001-12-31 --yearly --json");
    ASSERT_EQ(yearly.status, 0) << yearly.err;
    EXPECT_EQ(yearly.out, "{\"year\":2001,\"month\":null,\"days\":3,\"R\":14.666666666666666,\"RN\":11.0,"
                          "\"RS\":3.6666666666666665,\"MDF\":1.3333333333333333,\"SmoothedR\":null}\n");

    const auto gap = RunCli("check --from 2001-06-11 --to 2001-07-02");
    ASSERT_EQ(gap.status, 0) << gap.err;
    EXPECT_EQ(gap.out, "2001-06-11 to 2001-07-02: no group numbered 2 between 1 and 3\n");
    const auto clean = RunCli("check --from 2001-06-01 --to 2001-07-31");
    EXPECT_EQ(clean.out, "Nothing to check in the 3 observations from 2001-06-01 to 2001-07-31\n");
    EXPECT_EQ(RunCli("means --from 2001-08-01 --to 2001-08-31").status, 2);
}

// log show names a class its card's measurements contradict, and leaves it.
TEST_F(ScienceCommands, LogShowFlagsAClassTheCardContradicts) {
    {
        Result<LogFile, LogError> log = LogFile::Open();
        ASSERT_TRUE(log);
        Observation o = Card({2001, 6, 20, 9, 0, 0}, {{4, std::nullopt, 12.0, -20.0}, {5, std::nullopt, -8.0, 10.0}});
        // Group 4 as a D of two spots 12 deg apart; group 5 a J of one small spot.
        const SolarFigures sun = ComputeInstant(years, o.Instant, o.Site.Latitude, o.Site.Longitude);
        const CardPoint far = CardPointOf(PlaceOnDisk(12.0, sun.L0 - 8.0, sun), 150.0, 1, 1);
        o.Groups[0].Spots.push_back({0, {far.X, far.Y, 5}});
        o.Groups[0].Zurich = 'D';
        o.Groups[1].Zurich = 'J';
        ASSERT_TRUE(log->AddObservation(o, years));
    }
    const auto r = RunCli("log show --date 2001-06-20");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Class check: group 4: Zurich D needs an extent of 10\u00b0 or less; measured 12.0\u00b0\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("group 5:"), std::string::npos) << r.out;
    const auto json = RunCli("log show --date 2001-06-20 --json");
    EXPECT_EQ(json.out.find("Class check"), std::string::npos);
}

// The page is landscape A4 (297 x 210 mm), the plot from x 22 to 287 and y
// 20 to 188 mm, N40 to S40 down, and across the days asked for: 1 June
// 0h (day 152, 151 days into 2001) to 1 August 0h, 61 days. Hand working:
//   2001-06-10 10:00 is day 161: (160 + 10/24 - 151) / 61 = 0.154372 of the
//     span, x = 22 + 0.154372 * 265 = 62.908; 2001-06-11 10:00, x = 67.253;
//   2001-07-02 12:00 is day 183: (182.5 - 151) / 61, x = 158.844;
//   N20: y = 20 + (40 - 20) / 80 * 168 = 62; S10: y = 20 + 50 / 80 * 168 = 125;
//   N05: y = 20 + 35 / 80 * 168 = 93.5.
// The axis once spanned the whole year 2001 for these two months.
TEST_F(ScienceCommands, TheButterflySvgHasEachGroupWhereItBelongs) {
    const auto r = RunCli("butterfly --from 2001-06-01 --to 2001-07-31 -o butterfly.svg");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const orveltest::SvgDocument svg = orveltest::ReadSvg(dir.Read("butterfly.svg"));
    EXPECT_EQ(svg.Width, "297mm");
    EXPECT_EQ(svg.Height, "210mm");
    // Each dot is a line of no length, with round caps, in a path of all the
    // dots of its ink: a disc of the line's width about its one point.
    std::vector<orveltest::FittedCircle> dots;
    for (const orveltest::SvgPath& p : svg.Paths) {
        if (p.Filled || p.Curved || !p.StrokeWidth || p.LineCap != "round") continue;
        for (const std::vector<orveltest::SvgPoint>& sub : p.Subpaths) {
            const bool point = std::all_of(sub.begin(), sub.end(), [&](const orveltest::SvgPoint& q) {
                return q.X == sub.front().X && q.Y == sub.front().Y;
            });
            if (point && std::abs(*p.StrokeWidth / 2 - 0.35) < 0.02) dots.push_back({sub.front(), *p.StrokeWidth / 2});
        }
    }
    struct Expected {
        const char* what;
        double x, y;
    };
    const Expected expected[] = {{"group 1 on 10 June", 62.908, 62.0},
                                 {"group 2 on 10 June", 62.908, 125.0},
                                 {"group 1 on 11 June", 67.253, 62.0},
                                 {"group 3 on 2 July", 158.844, 93.5}};
    ASSERT_EQ(dots.size(), std::size(expected));
    for (const Expected& e : expected) {
        const bool found = std::any_of(dots.begin(), dots.end(), [&](const orveltest::FittedCircle& c) {
            return std::abs(c.Centre.X - e.x) < 0.01 && std::abs(c.Centre.Y - e.y) < 0.01;
        });
        EXPECT_TRUE(found) << e.what << " at " << e.x << ", " << e.y;
    }

    // The same as PNG and PDF, from the same drawing.
    ASSERT_EQ(RunCli("butterfly --from 2001-06-01 --to 2001-07-31 -o butterfly.png --dpi 100").status, 0);
    EXPECT_EQ(dir.Read("butterfly.png").substr(1, 3), "PNG");
    ASSERT_EQ(RunCli("butterfly --from 2001-06-01 --to 2001-07-31 -o butterfly.pdf --axis rotations").status, 0);
    EXPECT_EQ(dir.Read("butterfly.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
