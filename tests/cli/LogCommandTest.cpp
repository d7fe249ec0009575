// orvel-cli log on real SQLite files in a temporary working directory: what
// add and import store is what reduce and instant compute, show and list
// print it back, an import is all or nothing, and refusals leave the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/OutputSupport.h"
#include "support/TempDir.h"

using nlohmann::json;
using orveltest::RunCli;

namespace {

// A record without the keys that tell where it came from.
json Figures(json record) {
    // The record is taken by value, so the caller's copy keeps its keys. Erasing an absent key
    // does nothing, which lets the same helper serve the records of reduce and of show.
    for (const char* key : {"line", "id", "observation"}) record.erase(key);
    return record;
}

// A second observation on the 11th.
const std::string Drawings = std::string(orveltest::TwoCards) + "2024-03-11,14:30,1,11,10.5,5,,\n";

}  // namespace

TEST(LogCommand, ImportStoresWhatReduceComputes) {
    const orveltest::TempWorkDir dir;
    dir.Write("drawings.csv", Drawings);
    // Both commands get the same card options, since the figures can agree only if disk,
    // orientation and place do.
    const char* card = " --disk 6 --unit in --flip --lat 40 --long -105";
    const auto reduced = RunCli(std::string("reduce drawings.csv --json") + card);
    ASSERT_EQ(reduced.status, 0) << reduced.err;
    // The "-" makes import read standard input, so this also covers the redirected form; the other
    // import tests name a file.
    const auto imported = RunCli(std::string("log import - --log my.sqlite") + card + " < drawings.csv");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "Imported 3 observations with 6 spots into my.sqlite\n");

    // Show takes one date at a time. Appending the days in date order gives the sequence that
    // reduce prints, so the records can be compared by index.
    std::vector<json> shown;
    for (const char* date : {"2024-03-10", "2024-03-11"}) {
        const auto show = RunCli(std::string("log show --log my.sqlite --json --date ") + date);
        ASSERT_EQ(show.status, 0) << show.err;
        for (const json& j : orveltest::JsonLines(show.out)) shown.push_back(j);
    }
    const std::vector<json> records = orveltest::JsonLines(reduced.out);
    // The sizes must match before the loop, which indexes both vectors by the same number.
    ASSERT_EQ(shown.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(Figures(shown[i]), Figures(records[i])) << i;

    // The CSV of show holds the same records; list gives each observation's numbers.
    const auto csv = RunCli("log show --log my.sqlite --csv --date 2024-03-10");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(orveltest::ReadCsv(csv.out).size(), 4u + 3u + 1u);  // spots, groups, the observation
    const auto list = RunCli("log list --log my.sqlite --json --from 2024-03-10 --to 2024-03-10");
    ASSERT_EQ(list.status, 0) << list.err;
    const std::vector<json> observations = orveltest::JsonLines(list.out);
    ASSERT_EQ(observations.size(), 1u);
    // R is ten times the groups plus the spots counted: 10 · 3 + 7 = 37. The hemispheres split it
    // as 10 + 3 = 13 north and 20 + 4 = 24 south. The seven are counted spots, not spot records,
    // of which the CSV above has four.
    EXPECT_EQ(observations[0].at("R"), 37);
    // The card is flipped: group 2 (three spots counted) is the northern one.
    EXPECT_EQ(observations[0].at("RN"), 13);
    EXPECT_EQ(observations[0].at("RS"), 24);
    ASSERT_EQ(observations[0].at("groups").size(), 3u);
    EXPECT_EQ(observations[0].at("groups")[2].at("Hemisphere"), "S");
    const auto text = RunCli("log list --log my.sqlite");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 4) << text.out;  // a header and three observations
}

// An import that the log refuses in its last observation stores none of it.
TEST(LogCommand, AnImportIsAllOrNothing) {
    const orveltest::TempWorkDir dir;
    dir.Write("first.csv", "date,time,group,x,y,squares\n2024-05-01,08:00,1,10,10,2\n");
    ASSERT_EQ(RunCli("log import first.csv").status, 0);
    // This listing is the reference for both refused imports below.
    const std::string before = RunCli("log list --json").out;

    // The first two rows are new and would be accepted alone. The third repeats the date and time
    // already stored from first.csv, so the refusal comes after good observations and shows that
    // those are not kept either.
    dir.Write("second.csv",
              "date,time,group,x,y,squares\n2024-05-02,08:00,1,10,10,2\n2024-05-03,08:00,4,1,1,1\n"
              "2024-05-01,08:00,1,12,10,2\n");
    const auto again = RunCli("log import second.csv");
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.out, "");
    EXPECT_NE(again.err.find("orvel-cli log import: "), std::string::npos) << again.err;
    EXPECT_EQ(std::count(again.err.begin(), again.err.end(), '\n'), 1) << again.err;
    EXPECT_EQ(RunCli("log list --json").out, before);

    // A bad row is found before the log is opened: line and column, nothing stored.
    dir.Write("bad.csv", "date,time,group,x,y,squares\n2024-06-01,08:00,1,10,10,2\n2024-06-01,08:00,x,1,1,1\n");
    const auto bad = RunCli("log import bad.csv");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "orvel-cli log import: line 3, column group: bad group 'x' (a whole number of 0 or more)\n");
    EXPECT_EQ(RunCli("log list --json").out, before);
}

TEST(LogCommand, AddRecordsInstantsSpotsAndRemoveTakesThemOut) {
    const orveltest::TempWorkDir dir;
    const char* instant = " --date 2024-07-04 --time 10:20 --disk 150 --mirror";
    struct Spot {
        const char* group;
        const char* where;
    };
    // The first two spots share a group and the third opens another, which gives two groups and
    // three spots. The coordinates also pass signed values after '=', with a plus as well as a
    // minus.
    const Spot spots[] = {{"1", " --x 20 --y 30 --squares 12"}, {"1", " --x=+22 --y 31 --squares 3"},
                          {"2", " --x=-40 --y=-25 --squares 4"}};
    for (const Spot& s : spots) {
        // Each add is a separate run with the same date, time and observer, and must join the
        // observation that the first one made; the record count below would grow if it started a
        // new one.
        const auto r = RunCli(std::string("log add --observer XYZ --seeing 2 --group ") + s.group + instant + s.where);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.rfind("Recorded spot ", 0), 0u) << r.out;
    }
    const auto show = RunCli("log show --json --date 2024-07-04");
    ASSERT_EQ(show.status, 0) << show.err;
    const std::vector<json> records = orveltest::JsonLines(show.out);
    // Three spots, two groups and the observation, in that order; the indexes used below rely on
    // it.
    ASSERT_EQ(records.size(), 3u + 2u + 1u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(spots[i].where);
        // The instant command gets the very options that add was given, so its figures must equal
        // the stored ones exactly, without a tolerance.
        const json single = json::parse(RunCli(std::string("instant --json") + instant + spots[i].where).out);
        for (const char* key : {"SpotLat", "SpotLong", "SpotRho", "SpotArea"}) EXPECT_EQ(records[i].at(key), single.at(key)) << key;
    }
    const json& observation = records.back();
    EXPECT_EQ(observation.at("Observer"), "XYZ");
    EXPECT_EQ(observation.at("Seeing"), "2");
    // 10 · 2 groups + 3 spots.
    EXPECT_EQ(observation.at("R"), 23);

    // The second spot, then group 2, then the observation.
    const std::string spotId = std::to_string(records[1].at("id").get<int>());
    // Records 0 to 2 are spots, 3 and 4 the groups, and 5 the observation, so index 4 is group 2.
    // The ids are read before anything is removed.
    const std::string groupId = std::to_string(records[4].at("id").get<int>());
    const std::string observationId = std::to_string(observation.at("observation").get<int>());
    const auto spot = RunCli("log remove spot " + spotId);
    ASSERT_EQ(spot.status, 0) << spot.err;
    // Group 1 keeps its other spot, so only the spot count drops: 10 · 2 + 2 = 22.
    EXPECT_NE(spot.out.find("g 2, f 2, R 22"), std::string::npos) << spot.out;
    const auto group = RunCli("log remove group " + groupId);
    ASSERT_EQ(group.status, 0) << group.err;
    // Removing the group takes its spot along, leaving 10 · 1 + 1 = 11.
    EXPECT_NE(group.out.find("g 1, f 1, R 11"), std::string::npos) << group.out;
    // An id that is already gone is refused, not passed over as done.
    const auto again = RunCli("log remove group " + groupId);
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.out, "");
    ASSERT_EQ(RunCli("log remove observation " + observationId).status, 0);
    // For a day without observations the JSON form prints nothing at all, so a reader of lines
    // gets zero records, while the plain form says so in words.
    EXPECT_EQ(RunCli("log show --json --date 2024-07-04").out, "");
    EXPECT_EQ(RunCli("log show --date 2024-07-04").out, "No observation on 2024-07-04\n");
}

// --almanac writes the year's data file first, as datafile does, and the
// figures stored come from it.
TEST(LogCommand, AlmanacWritesTheYearsDataFileFirst) {
    const orveltest::TempWorkDir dir;
    const std::string add = "log add --date 2031-06-01 --group 1 --x 10 --y 10 --squares 2";
    // This run has its own log, so that the --almanac run below, for the same date and group,
    // starts in a separate default log and does not add to this observation.
    ASSERT_EQ(RunCli(add + " --log formulas.sqlite").status, 0);
    // This has to be checked before the --almanac run, which creates the file.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "orveldata2031.txt"));
    const json formulas = orveltest::JsonLines(RunCli("log show --log formulas.sqlite --json --date 2031-06-01").out).back();
    EXPECT_EQ(formulas.at("rowSource"), "computed");

    const auto r = RunCli(add + " --almanac");
    ASSERT_EQ(r.status, 0) << r.err;
    // Only the start of the output is compared, as add's own report may follow. 2031 is not a leap
    // year, hence 365 rows.
    EXPECT_EQ(r.out.rfind("Wrote orveldata2031.txt: 365 rows for 2031\n", 0), 0u) << r.out;
    const std::string written = dir.Read("orveldata2031.txt");
    // The reference goes to another name, so the file written by add is not overwritten before the
    // two are compared byte for byte.
    ASSERT_EQ(RunCli("datafile 2031 -o reference.txt").status, 0);
    EXPECT_EQ(written, dir.Read("reference.txt"));
    const json almanac = orveltest::JsonLines(RunCli("log show --json --date 2031-06-01").out).back();
    EXPECT_EQ(almanac.at("rowSource"), "datafile");
    // A different L0 shows that the stored figures really came from the file, not just that the
    // source was relabelled.
    EXPECT_NE(almanac.at("L0"), formulas.at("L0"));

    // A year with its table already is left alone.
    ASSERT_EQ(RunCli("log add --almanac --date 1995-06-01 --group 1").status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "orveldata1995.txt"));
}

// Refusals: one line, status 2, and the file as it was.
TEST(LogCommand, RefusalsLeaveTheFileAsItWas) {
    const orveltest::TempWorkDir dir;
    // A plain text file stands where a log is expected; both the writing and the reading command
    // must refuse it.
    dir.Write("notes.txt", "my observing notes\n");
    struct Case {
        const char* args;
        const char* starts;
    };
    // The expected texts are beginnings: the first two cases fix just the command's name, the
    // others the reason as well. The last case gives no --log, so its message names the default
    // file.
    const Case cases[] = {
        {"log add --log notes.txt --date 2024-01-01 --group 1", "orvel-cli log add: "},
        {"log list --log notes.txt", "orvel-cli log list: "},
        {"log add --date 2024-01-01", "orvel-cli log add: --group is required"},
        {"log add --date 2024-01-01 --group 1 --seeing X", "orvel-cli log add: bad --seeing 'X': The seeing is one of E, G, F, P, or 1 (best) to 5."},
        {"log remove star 3", "orvel-cli log remove: bad kind star (spot, group or observation)"},
        {"log show", "orvel-cli log show: --date is required"},
        {"log remove spot 3", "orvel-cli log remove: there is no log orvellog.sqlite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(c.starts, 0), 0u) << r.err;
        // Exactly one newline means one line of error, with no usage text after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(dir.Read("notes.txt"), "my observing notes\n");
    EXPECT_NE(RunCli("log list --log notes.txt").err.find("notes.txt"), std::string::npos);
    // Opening a missing SQLite database normally creates it, so a refused command must not leave
    // an empty default log behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "orvellog.sqlite"));
}
