// NOAA numbers and classes from the command line: log add and the CSV of a
// drawing take them, log set changes them, srs import keeps NOAA's real
// summaries beside the log, and log noaa finds each group's region in them.
//
// The card is NOAA's summary of 2024-05-11 (valid at 00:00 UT) observed at
// 09:00 UT: 13664 at S17W48 and 13670 at N17E14 then stand at about S17W53
// and N17E09 (the Earth's turn of 4.95 deg in 9 hours; the regions' own
// drift against the Carrington frame is under 0.03 deg). The groups are
// placed there, from the ephemeris's L0 at 09:00, and one more far from
// any region.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cards/CardFile.h"
#include "cli/OutputSupport.h"
#include "log/RegionSummary.h"
#include "science/NoaaRegions.h"
#include "science/Rotation.h"
#include "support/TempDir.h"

using orveltest::RunCli;

namespace {

std::string Fixture(const std::string& name) { return std::string(ORVEL_SOURCE_DIR) + "/tests/data/srs/" + name; }

std::string ReadPath(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// "--x=-46.04 --y=-39.57" for a place on the default card (150 mm, upright).
std::string CardXY(double lat, double cmd) {
    orvel::YearTables years;
    const orvel::SolarFigures sun = orvel::ComputeInstant(years, {2024, 5, 11, 9, 0, 0}, 51.5, -0.1);
    const orvel::CardPoint xy = orvel::CardPointOf(orvel::PlaceOnDisk(lat, sun.L0 + cmd, sun), 150.0, 1, 1);
    return "--x=" + std::to_string(xy.X) + " --y=" + std::to_string(xy.Y);
}

std::string Add(int group, double lat, double cmd, const std::string& more = "") {
    return "log add --date 2024-05-11 --time 09:00 --group " + std::to_string(group) + " " + CardXY(lat, cmd) +
           " --squares 4 " + more;
}

struct NoaaCommand : ::testing::Test {
    orveltest::TempWorkDir dir;
    void SetUp() override {
        ASSERT_EQ(RunCli(Add(1, -17.0, 53.0, "--zurich f --mcintosh Fkc --spots 40 --observer ORVL")).status, 0);
        ASSERT_EQ(RunCli(Add(2, 17.0, -9.0)).status, 0);
        ASSERT_EQ(RunCli(Add(3, 40.0, -40.0, "--noaa 13600")).status, 0);
    }
};

TEST_F(NoaaCommand, AddTakesANewGroupsFieldsAndRefusesOthersForAStoredOne) {
    const auto shown = RunCli("log show --date 2024-05-11 --json");
    ASSERT_EQ(shown.status, 0) << shown.err;
    const auto lines = orveltest::JsonLines(shown.out);
    int groups = 0;
    for (const auto& j : lines) {
        if (j.at("kind") != "group") continue;
        ++groups;
        if (j.at("group") == 1) {
            EXPECT_EQ(j.at("Zurich"), "F");  // typed f, a capital as the window takes it
            EXPECT_EQ(j.at("McIntosh"), "Fkc");
            EXPECT_EQ(j.at("Spots"), 40);
            EXPECT_TRUE(j.at("NoaaRegion").is_null());
        }
        if (j.at("group") == 3) {
            EXPECT_EQ(j.at("NoaaRegion"), 13600);
        }
    }
    EXPECT_EQ(groups, 3);

    struct Case {
        std::string args;
        const char* message;
    };
    const Case cases[] = {
        {Add(1, -17.0, 54.0, "--mcintosh Ekc"),
         "orvel-cli log add: group 1 of the observation of 2024-05-11 09:00:00 UT is stored with McIntosh class "
         "Fkc; change a stored group with log set or in the log window"},
        {Add(4, 0.0, 0.0, "--noaa 0"), "orvel-cli log add: bad --noaa '0': A NOAA region number is a whole number, "
                                       "such as 13615."},
        {Add(4, 0.0, 0.0, "--zurich DE"), "orvel-cli log add: bad --zurich 'DE': The Zurich class is one letter, A to J."},
        {Add(4, 0.0, 0.0, "--zurich I"),
         "orvel-cli log add: the observation of 2024-05-11 09:00:00 UT is refused: group 4: unknown Zurich class 'I' "
         "(A to J, no I)"},
        {Add(4, 0.0, 0.0, "--mcintosh Drc"),
         "orvel-cli log add: the observation of 2024-05-11 09:00:00 UT is refused: group 4: unknown McIntosh class "
         "'Drc'"},
        {Add(4, 0.0, 0.0, "--spots x"),
         "orvel-cli log add: bad --spots 'x': The spots counted are a whole number, or empty for the spots measured."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string(c.message) + "\n");
    }
    // The same fields again are no change, and the spot is recorded.
    EXPECT_EQ(RunCli(Add(1, -17.0, 54.0, "--mcintosh Fkc --spots 40")).status, 0);
}

TEST_F(NoaaCommand, SetChangesAGroupOrAnObservationByTheRecordRules) {
    auto r = RunCli("log set 3 --noaa 13672 --mcintosh Cai --zurich c");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Set group 3 (id 3) of observation 1, 2024-05-11 09:00:00 UT: NOAA 13672, Zurich C, "
                          "McIntosh Cai; g 3, f 42, R 72",
                          0),
              0u)
        << r.out;
    r = RunCli("log set 3 --noaa ''");  // cleared
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(": no NOAA number, Zurich C"), std::string::npos) << r.out;
    r = RunCli("log set 1 --observer NEWC --seeing g --notes 'cloud at 09:10'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Set observation 1, 2024-05-11 09:00:00 UT: observer NEWC, seeing G, notes 'cloud at 09:10'\n");
    const auto shown = RunCli("log show --date 2024-05-11");
    EXPECT_NE(shown.out.find("observer NEWC   seeing G"), std::string::npos) << shown.out;

    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"log set 3 --mcintosh Xyz",
         "the observation of 2024-05-11 09:00:00 UT is refused: group 3: unknown McIntosh class 'Xyz'"},
        {"log set 1 --spots 0",
         "the observation of 2024-05-11 09:00:00 UT is refused: group 1: fewer spots counted (0) than measured (1)"},
        {"log set 1 --observer X --noaa 3",
         "a group's --noaa, --zurich, --mcintosh and --spots and an observation's --observer, --seeing and --notes "
         "are not set together: the id is a group's or an observation's"},
        {"log set 1", "nothing to set: give a group's --noaa, --zurich, --mcintosh or --spots, or an observation's "
                      "--observer, --seeing or --notes"},
        {"log set 99 --noaa 5", "there is no group 99 in orvellog.sqlite"},
        {"log set 99 --seeing 2", "there is no observation 99 in orvellog.sqlite"},
        {"log set x --noaa 5", "bad id x (the number that log show gives it)"},
        {"log set 1 --seeing 7", "bad --seeing '7': The seeing is one of E, G, F, P, or 1 (best) to 5."},
    };
    const std::string before = dir.Read("orvellog.sqlite");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "orvel-cli log set: " + std::string(c.message) + "\n");
    }
    EXPECT_EQ(dir.Read("orvellog.sqlite"), before);  // nothing refused was written
}

TEST_F(NoaaCommand, NoaasNumbersFromItsRealSummary) {
    // Before a summary is kept: said so, and nothing is found.
    auto r = RunCli("log noaa --date 2024-05-11");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("no NOAA summary kept within 2 days of 2024-05-11"), std::string::npos) << r.err;

    r = RunCli("srs import " + Fixture("20240511SRS.txt") + " " + Fixture("20150101SRS.txt"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Kept srs/20240511SRS.txt: NOAA's summary of 2024-05-11, 7 regions with spots at 2024-05-11 00:00 UT\n"
              "Kept srs/20150101SRS.txt: NOAA's summary of 2015-01-01, 6 regions with spots at 2015-01-01 00:00 UT\n");
    EXPECT_EQ(dir.Read("srs/20240511SRS.txt"), ReadPath(Fixture("20240511SRS.txt")));

    // log show offers the numbers; log noaa names them; --apply stores them.
    const auto shown = RunCli("log show --date 2024-05-11");
    EXPECT_NE(shown.out.find("NOAA: group 1 is region 13664 (Fkc), S17W53 at the card's time; the group is +0.1\u00b0 "
                             "in longitude and +0.0\u00b0 in latitude from it; orvel-cli log noaa --date 2024-05-11 "
                             "--apply takes it\n"),
              std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("NOAA: group 2 is region 13670 (Hax), N17E09"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find("NOAA: group 3"), std::string::npos) << shown.out;

    r = RunCli("log noaa --date 2024-05-11 --apply");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  group 1 (id 1): region 13664 (Fkc), S17W53 at the card's time; the group is +0.1\u00b0 in "
                         "longitude and +0.0\u00b0 in latitude from it; stored\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  group 3 (id 3): no region within 5\u00b0 of longitude and 3\u00b0 of latitude\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Stored 2 NOAA numbers in orvellog.sqlite\n"), std::string::npos) << r.out;

    // Stored: the CSV says so, and a number the observer gave otherwise is left.
    ASSERT_EQ(RunCli("log set 2 --noaa 13671").status, 0);
    r = RunCli("log noaa --date 2024-05-11 --apply --csv");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = orveltest::ReadCsv(r.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("NoaaRegion"), "13664");  // as stored
    EXPECT_EQ(rows[0].at("Stored"), "true");
    EXPECT_EQ(rows[1].at("NoaaRegion"), "13671");  // the observer's, not NOAA's 13670
    EXPECT_EQ(rows[1].at("Region"), "13670");
    EXPECT_EQ(rows[1].at("Stored"), "false");
    EXPECT_EQ(rows[2].at("Region"), "");  // group 3: no region near
    EXPECT_NE(RunCli("log noaa --date 2024-05-11").out.find("stored as 13671, left as it is"), std::string::npos);
}

TEST(SrsImport, AllOrNothingAndACorrectedCopyReplacesTheDay) {
    const orveltest::TempWorkDir dir;
    dir.Write("bad.txt", "<html>404</html>\n");
    auto r = RunCli("srs import " + Fixture("20100621SRS.txt") + " bad.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "orvel-cli srs import: bad.txt: no :Issued: line: not a Solar Region Summary; nothing was imported\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "srs"));

    // A copy of the day, then NOAA's corrected copy in its place.
    std::string first = ReadPath(Fixture("20100621SRS.txt"));
    first.erase(first.find("::::::::::Corrected Copy::::::::::\n"), 35);
    dir.Write("first.txt", first);
    r = RunCli("srs import first.txt --log logs/mine.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Kept logs/srs/20100621SRS.txt: NOAA's summary of 2010-06-21, 1 region with spots at 2010-06-21 00:00 UT\n");
    r = RunCli("srs import " + Fixture("20100621SRS.txt") + " --log logs/mine.sqlite");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Replaced logs/srs/20100621SRS.txt: NOAA's summary of 2010-06-21, 1 region with spots at "
                     "2010-06-21 00:00 UT (a corrected copy)\n");
    EXPECT_EQ(dir.Read("logs/srs/20100621SRS.txt"), ReadPath(Fixture("20100621SRS.txt")));

    // A row NOAA mistyped is named, and the rest of the day kept.
    std::string slip = ReadPath(Fixture("20150101SRS.txt"));
    const std::string row = "2251 S13E05   047  0190 Dai  08   11 Beta";
    slip.replace(slip.find(row), row.size(), "2251 S13E05   047  0190 Dai  08   pha");
    dir.Write("slip.txt", slip);
    r = RunCli("srs import slip.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "orvel-cli srs import: slip.txt, line 13: not read: 2251 S13E05   047  0190 Dai  08   pha\n");
    EXPECT_NE(r.out.find("5 regions with spots"), std::string::npos) << r.out;
}

TEST(DrawingColumns, NoaaAndTheClassesGoInWithTheSpots) {
    const orveltest::TempWorkDir dir;
    dir.Write("d.csv",
              "date,time,group,x,y,squares,noaa,zurich,mcintosh,spots\n"
              "2024-03-10,09:00,1,10,10,5,13590,d,Dao,\n"
              "2024-03-10,09:00,1,12,10,2,,,,4\n"
              "2024-03-10,09:00,2,-20,-5,1,,A,Axx,\n");
    auto r = RunCli("log import d.csv");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = orveltest::JsonLines(RunCli("log show --date 2024-03-10 --json").out);
    int seen = 0;
    for (const auto& j : lines) {
        if (j.at("kind") != "group") continue;
        ++seen;
        if (j.at("group") == 1) {
            EXPECT_EQ(j.at("NoaaRegion"), 13590);
            EXPECT_EQ(j.at("Zurich"), "D");
            EXPECT_EQ(j.at("McIntosh"), "Dao");
            EXPECT_EQ(j.at("Spots"), 4);
        } else {
            EXPECT_EQ(j.at("Zurich"), "A");
        }
    }
    EXPECT_EQ(seen, 2);
    // reduce reads the same columns.
    r = RunCli("reduce d.csv --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"NoaaRegion\":13590"), std::string::npos);

    struct Case {
        const char* csv;
        const char* message;
    };
    const Case cases[] = {
        {"date,time,group,x,y,squares,noaa\n2024-03-10,09:00,1,1,1,1,x\n",
         "line 2, column noaa: bad NOAA number 'x': A NOAA region number is a whole number, such as 13615."},
        {"date,time,group,x,y,squares,noaa\n2024-03-10,09:00,1,1,1,1,13590\n2024-03-10,09:00,1,2,1,1,13591\n",
         "line 3, column noaa: group 1 has another NOAA number on line 2"},
        {"date,time,group,x,y,squares,mcintosh\n2024-03-10,09:00,1,1,1,1,Dao\n2024-03-10,09:00,1,2,1,1,Eao\n",
         "line 3, column mcintosh: group 1 has another McIntosh class on line 2"},
        {"date,time,group,x,y,squares,zurich\n2024-03-10,09:00,1,1,1,1,DE\n",
         "line 2, column zurich: bad class 'DE': The Zurich class is one letter, A to J."},
        {"date,time,group,x,y,squares,mcintosh\n2024-03-10,09:00,1,1,1,1,Xxx\n",
         "line 2: group 1: unknown McIntosh class 'Xxx'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        dir.Write("bad.csv", c.csv);
        r = RunCli("reduce bad.csv");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "orvel-cli reduce: " + std::string(c.message) + "\n");
    }
}

}  // namespace

namespace {

// A blank card with the day's NOAA regions marked is the cards layer's card
// of the request with the regions the science layer places; without a kept
// summary, one line and status 2.
TEST(CardNoaa, TheBlankCardMarksTheDaysRegionsWhereTheyWillStand) {
    const orveltest::TempWorkDir dir;
    auto r = RunCli("card --date 2024-05-11 --time 09:15 --noaa -o none.png");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "orvel-cli card: no NOAA summary kept within 2 days of the card's time beside orvellog.sqlite "
                     "(orvel-cli srs import FILE)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "none.png"));

    ASSERT_EQ(RunCli("srs import " + Fixture("20240511SRS.txt")).status, 0);
    r = RunCli("card --date 2024-05-11 --time 09:15 --noaa --dpi 40 -o cli.png");
    ASSERT_EQ(r.status, 0) << r.err;
    orvel::YearTables years;
    orvel::CardRequest request = orvel::BlankCardRequest({2024, 5, 11, 9, 15, 0}, {51.5, 0.5}, orvel::CardSetup{}, "", years);
    orvel::RegionSummary summary = *orvel::ReadRegionSummary(ReadPath(Fixture("20240511SRS.txt"))).Summary;
    request.Regions = orvel::NoaaCardRegions(summary, request.Instant, request.Sun, request.Card, years);
    request.RegionsNote = orvel::NoaaRegionsNote(summary, request.Instant);
    ASSERT_EQ(request.Regions.size(), 6u);  // 13663 at W92 is behind the limb
    EXPECT_EQ(request.Regions[0].Label, "13664");
    ASSERT_TRUE(orvel::WriteCard(request, "core.png", 40).HasValue());
    EXPECT_EQ(dir.Read("cli.png"), dir.Read("core.png"));
    ASSERT_EQ(RunCli("card --date 2024-05-11 --time 09:15 --dpi 40 -o plain.png").status, 0);
    EXPECT_NE(dir.Read("plain.png"), dir.Read("cli.png"));
}

}  // namespace
