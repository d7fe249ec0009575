// Every clear day on the command line, on real logs in a temporary working
// directory: log add --spotless and --count, the CSV's rows of whole cards,
// the refusals of a spot off the disk and of a group that counts nothing,
// and check --month listing what an older Orvel stored.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "cli/OutputSupport.h"
#include "support/TempDir.h"

using nlohmann::json;
using orveltest::RunCli;

namespace {

// SQL run on the log behind orvel-cli's back, as an older Orvel left it.
void RawSql(const char* path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path, &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The number of lines of a text.
std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST(WholeCards, LogAddRecordsASpotlessDayAndACountedCard) {
    const orveltest::TempWorkDir dir;
    const auto spotless = RunCli("log add --date 2003-10-28 --time 10:30 --spotless --seeing G --observer ABC");
    ASSERT_EQ(spotless.status, 0) << spotless.err;
    EXPECT_EQ(spotless.out,
              "Recorded a spotless day, observation 1, 2003-10-28 10:30:00 UT: g 0, f 0, R 0 (north R 0, south R 0)\n");
    const auto counted = RunCli("log add --date 2003-10-29 --time 09:30 --count N:3,11 --count S:1,2 --observer ABC");
    ASSERT_EQ(counted.status, 0) << counted.err;
    EXPECT_EQ(counted.out, "Recorded a card counted, not measured, observation 2, 2003-10-29 09:30:00 UT: g 4, f 13, "
                           "R 53 (north R 41, south R 12)\n");
    // A hemisphere not given counted none.
    ASSERT_EQ(RunCli("log add --date 2003-10-30 --time 09:30 --count S:2,7").status, 0);

    const auto list = RunCli("log list");
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("   (spotless)\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("   (counted, not measured)\n"), std::string::npos) << list.out;
    const std::vector<json> lines = orveltest::JsonLines(RunCli("log list --json").out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].at("Card"), "spotless");
    EXPECT_EQ(lines[1].at("Card"), "counted");
    EXPECT_EQ(lines[2].at("RS"), 27);
    EXPECT_EQ(lines[2].at("RN"), 0);
    const auto show = RunCli("log show --date 2003-10-29");
    EXPECT_NE(show.out.find("observation 2   observer ABC   counted, not measured\n"), std::string::npos) << show.out;

    // The reports count both as observing days.
    const auto baa = RunCli("report baa --month 2003-10");
    ASSERT_EQ(baa.status, 0) << baa.err;
    EXPECT_NE(baa.out.find(" 28 10:30   2   0   0   0   0   0   0    0   0\n"), std::string::npos) << baa.out;
    // A counted card has no groups to class: no Q, and none in the mean.
    EXPECT_NE(baa.out.find(" 29 09:30   -   3   1   4  11   2  13   53   -\n"), std::string::npos) << baa.out;
    EXPECT_NE(baa.out.find("Mean Q" + std::string(24, ' ') + "0.00\n"), std::string::npos) << baa.out;
    EXPECT_NE(baa.out.find("Observing days: 3\n"), std::string::npos) << baa.out;
    EXPECT_NE(baa.out.find("Note: counted, not measured (g and f given by hemisphere, no groups), 2 cards: "
                           "2003-10-29 09:30, 2003-10-30 09:30\n"),
              std::string::npos)
        << baa.out;
}

TEST(WholeCards, LogAddRefusesWhatNoCardHolds) {
    const orveltest::TempWorkDir dir;
    struct Case {
        const char* what;
        const char* arguments;
        const char* message;
    } cases[] = {
        {"a spot off the disk", "--group 1 --x 80 --y 0",
         "orvel-cli log add: the observation of 2003-10-28 10:30:00 UT is refused: group 1, spot 1 lies off the disk: "
         "x 80 mm, y 0 mm is 80 mm from the centre of a disk 150 mm across\n"},
        {"a spotless day with a spot", "--spotless --group 1 --x 1",
         "orvel-cli log add: --spotless records a whole card: it takes no --group, --x, --y or --squares\n"},
        {"a spotless day with counts", "--spotless --count N:1,1", "orvel-cli log add: a spotless day has no --count\n"},
        {"a count with no hemisphere", "--count 3,4",
         "orvel-cli log add: bad --count 3,4 (N:g,f or S:g,f: the hemisphere, its groups and its spots)\n"},
        {"a hemisphere twice", "--count N:1,2 --count N:2,3", "orvel-cli log add: --count N is given twice\n"},
        {"fewer spots than groups", "--count N:3,2",
         "orvel-cli log add: the observation of 2003-10-28 10:30:00 UT is refused: the north count has fewer spots "
         "(2) than groups (3): each group counts at least one spot\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = RunCli(std::string("log add --date 2003-10-28 --time 10:30 ") + c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.message);
    }
    EXPECT_EQ(RunCli("log list").out.find("2003-10-28"), std::string::npos);
}

// A whole card takes the ephemeris a measured or imported card of its instant
// takes, also where the day after a data file's last row is the almanac's:
// 31 December before a year of no table, and the last row of a short file.
TEST(WholeCards, AWholeCardHasTheFiguresOfAnyCardAtItsInstant) {
    const orveltest::TempWorkDir dir;
    ASSERT_EQ(RunCli("datafile 2030").status, 0);
    dir.Write("orveldata2032.txt",
              "A seven word title line here ok\nYear Month Day RA Dec B0 L0 P DiamMin DiamSec CR\n"
              "2032 Jan 1 18.75 -23.0 -3.0 100.5 2.2 32 35.0 2300\n"
              "2032 Jan 2 18.82 -22.9 -3.1 87.3 1.7 32 35.0 2300\n");
    const std::string csvHeader = "date,time,group,x,y,squares,spots,hemisphere,gN,fN,gS,fS,spotless\n";
    for (const auto& [date, time] : {std::pair{"2030-12-31", "23:00"}, std::pair{"2032-01-02", "12:00"}}) {
        SCOPED_TRACE(date);
        const std::string at = std::string("--date ") + date + " --time " + time;
        dir.Write("spotless.csv", csvHeader + date + "," + time + ",,,,,,,,,,,yes\n");
        dir.Write("counted.csv", csvHeader + date + "," + time + ",,,,,,,3,11,,,\n");
        const std::string commands[] = {
            "log add " + at + " --group 1 --x 10 --y 10 --squares 2 --log measured.sqlite",
            "log add " + at + " --spotless --log spotless.sqlite",
            "log add " + at + " --count N:3,11 --log counted.sqlite",
            "log import spotless.csv --log imported-spotless.sqlite",
            "log import counted.csv --log imported-counted.sqlite",
        };
        std::vector<json> cards;
        for (const std::string& command : commands) {
            SCOPED_TRACE(command);
            ASSERT_EQ(RunCli(command).status, 0);
            const std::string log = command.substr(command.rfind(' ') + 1);
            const auto shown = RunCli(std::string("log show --json --date ") + date + " --log " + log);
            ASSERT_EQ(shown.status, 0) << shown.err;
            for (const json& j : orveltest::JsonLines(shown.out))
                if (j.at("kind") == "observation") cards.push_back(j);
            std::filesystem::remove(log);
        }
        ASSERT_EQ(cards.size(), std::size(commands));
        for (std::size_t i = 1; i < cards.size(); ++i) {
            SCOPED_TRACE(commands[i]);
            for (const char* name : {"SunRA", "SunDec", "B0", "L0", "P", "DiamMinutes", "DiamSeconds", "CRNumber",
                                     "Tabulated", "rowSource"})
                EXPECT_EQ(cards[i].at(name), cards[0].at(name)) << name;
        }
    }
}

// The CSV of reduce and log import: a row of counts or a spotless row is a
// whole card; a group of no spot and no hemisphere is refused by name.
TEST(WholeCards, TheCsvTakesCountsAndSpotlessDays) {
    const orveltest::TempWorkDir dir;
    dir.Write("month.csv",
              "date,time,group,x,y,squares,spots,hemisphere,gN,fN,gS,fS,spotless\n"
              "2003-10-27,09:00,1,20,10,4,,,,,,,\n"
              "2003-10-28,10:30,,,,,,,,,,,yes\n"
              "2003-10-29,09:30,,,,,,,3,11,1,2,\n");
    const auto reduced = RunCli("reduce month.csv --json");
    ASSERT_EQ(reduced.status, 0) << reduced.err;
    std::vector<json> observations;
    for (const json& j : orveltest::JsonLines(reduced.out))
        if (j.at("kind") == "observation") observations.push_back(j);
    ASSERT_EQ(observations.size(), 3u);
    EXPECT_EQ(observations[1].at("Card"), "spotless");
    EXPECT_EQ(observations[1].at("R"), 0);
    EXPECT_EQ(observations[2].at("Card"), "counted");
    EXPECT_EQ(observations[2].at("R"), 53);

    const auto imported = RunCli("log import month.csv");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "Imported 3 observations with 1 spot into orvellog.sqlite\n");
    const std::vector<json> listed = orveltest::JsonLines(RunCli("log list --json").out);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[2].at("gN"), 3);
    EXPECT_EQ(listed[2].at("fS"), 2);

    struct Case {
        const char* what;
        const char* rows;
        const char* message;
    } cases[] = {
        {"a group with nothing to count", "2003-11-01,09:00,1,,,,,,,,,,\n",
         "line 2: group 1 has no spot: a group counts at least one"},
        {"a group counted with no hemisphere", "2003-11-01,09:00,1,,,,3,,,,,,\n",
         "line 2: group 1 has no spot measured and no hemisphere: give N or S for a group only counted"},
        {"a count row with a group", "2003-11-01,09:00,2,,,,,,1,1,,,\n",
         "line 2, column group: a row of counts has no group or spot of its own"},
        {"a spot on a counted card", "2003-11-01,09:00,,,,,,,1,1,,,\n2003-11-01,09:00,1,10,10,2,,,,,,,\n",
         "line 3: the observation of 2003-11-01 09:00:00 is counted on line 2; a measured row cannot join it"},
        {"two spotless rows", "2003-11-01,09:00,,,,,,,,,,,yes\n2003-11-01,09:00,,,,,,,,,,,yes\n",
         "line 3: the observation of 2003-11-01 09:00:00 is spotless on line 2; a spotless row cannot join it"},
        {"a bad mark", "2003-11-01,09:00,,,,,,,,,,,no\n", "line 2, column spotless: bad spotless 'no' (yes, or empty)"},
        {"a spotless row on a card of a counted group", "2003-11-01,09:00,3,,,,2,S,,,,,\n2003-11-01,09:00,,,,,,,,,,,yes\n",
         "line 3: the observation of 2003-11-01 09:00:00 is measured on line 2; a spotless row cannot join it"},
        {"an observation that comes back",
         "2003-11-01,09:00,1,10,10,2,,,,,,,\n2003-11-02,09:00,1,10,10,2,,,,,,,\n2003-11-01,09:00,1,10,10,2,,,,,,,\n",
         "line 4: the observation of 2003-11-01 09:00:00 comes back after another began; the rows of an observation "
         "must follow one another"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("bad.csv", std::string("date,time,group,x,y,squares,spots,hemisphere,gN,fN,gS,fS,spotless\n") + c.rows);
        const auto r = RunCli("log import bad.csv");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, std::string("orvel-cli log import: ") + c.message + "\n");
    }
    EXPECT_EQ(orveltest::JsonLines(RunCli("log list --json").out).size(), 3u);
}

// check --month as report takes it, and what an older Orvel stored that
// the log now refuses: a spot off the disk.
TEST(WholeCards, CheckOfAMonthListsASpotStoredOffTheDisk) {
    const orveltest::TempWorkDir dir;
    ASSERT_EQ(RunCli("log add --date 2003-10-28 --time 10:30 --group 1 --x 20 --y 0 --squares 3").status, 0);
    ASSERT_EQ(RunCli("log add --date 2003-10-28 --time 10:30 --group 1 --x 22 --y 1 --squares 1").status, 0);
    const auto clean = RunCli("check --month 2003-10");
    ASSERT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out, "Nothing to check in the 1 observations from 2003-10-01 to 2003-10-31\n");

    RawSql("orvellog.sqlite",
                      "UPDATE spot SET x_mm = 80, on_disk = 0, rho = NULL, latitude = NULL, longitude = NULL, "
                      "area = 0, cmd = NULL, quadrant = NULL WHERE seq = 1");
    const auto check = RunCli("check --month 2003-10");
    ASSERT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "2003-10-28 group 1: spot 2 (x 80, y 1 mm) lies off the disk of 150 mm; it counts in f but "
                         "has no place: move it onto the disk or delete it\n");
    EXPECT_EQ(Lines(RunCli("check --from 2003-10-01 --to 2003-10-31").out), 1u);
    // And a group stored with nothing to count, which adds 10 to R.
    RawSql("orvellog.sqlite",
           "INSERT INTO sunspot_group (observation_id, seq, number, measured_spots, spots, area) "
           "VALUES (1, 1, 2, 0, 0, 0); UPDATE observation SET g = 2, r = 22");
    const auto uncounted = RunCli("check --month 2003-10");
    ASSERT_EQ(uncounted.status, 0) << uncounted.err;
    EXPECT_NE(uncounted.out.find("2003-10-28 group 2: it counts no spot, yet adds 10 to R: give its spots or delete it\n"),
              std::string::npos)
        << uncounted.out;
    const auto both = RunCli("check --month 2003-10 --from 2003-10-01");
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.err, "orvel-cli check: --month or --from and --to, not both\n");
}
