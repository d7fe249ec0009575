// orvel-cli on the observer profile in the (test's own) XDG config folder:
// log add without --lat and --observer records the observer's own values,
// --verbose says which profile served, an option given wins, and a profile
// that cannot be read is refused by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/OutputSupport.h"
#include "log/ObserverProfile.h"
#include "support/TempDir.h"

using nlohmann::json;
using orveltest::RunCli;

namespace {

orvel::ObserverProfile Mine() {
    orvel::ObserverProfile p;
    p.Observer = "ZRH";
    p.Site = {47.25, 8.5};
    p.Card = {6 * 25.4, orvel::DiameterUnit::Inches, -1, 1, orvel::GridSize::Millimetre};
    p.PersonalFactor = 0.6;
    return p;
}

json Observation(const std::string& date) {
    for (const json& j : orveltest::JsonLines(RunCli("log show --json --date " + date).out))
        if (j.at("kind") == "observation") return j;
    return {};
}

}  // namespace

TEST(ProfileCommand, LogAddTakesTheObserversOwnValues) {
    const orveltest::TempWorkDir dir;
    const std::string path = orvel::ObserverProfilePath();
    ASSERT_TRUE(orvel::WriteObserverProfile(path, Mine()));

    const auto added =
        RunCli("log add --date 2003-10-28 --time 10:30 --group 1 --x 10 --y 20 --squares 4 --seeing G --verbose");
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.err, "orvel-cli log add: profile " + path +
                             ": observer ZRH, latitude 47.25, longitude 8.5 (east positive), disk 6.00 in, flipped, "
                             "1 mm grid, k 0.6\n");
    const json o = Observation("2003-10-28");
    EXPECT_EQ(o.at("Observer"), "ZRH");
    EXPECT_EQ(o.at("ObserverLat"), 47.25);
    EXPECT_EQ(o.at("ObserverLong"), 8.5);
    EXPECT_EQ(o.at("DiskDiameter"), 6 * 25.4);
    EXPECT_EQ(o.at("DiamUnit"), "in");
    EXPECT_EQ(o.at("FlipSign"), -1);
    EXPECT_EQ(o.at("kR"), 0.6 * 11);

    // An option given wins, --no-flip over the profile's flip too.
    const auto mine = RunCli("log add --date 2003-10-29 --time 10:30 --group 1 --x 10 --y 20 --lat -33.5 "
                             "--observer SYD --disk 125 --unit mm --no-flip --seeing G");
    ASSERT_EQ(mine.status, 0) << mine.err;
    EXPECT_EQ(mine.err, "");
    const json other = Observation("2003-10-29");
    EXPECT_EQ(other.at("Observer"), "SYD");
    EXPECT_EQ(other.at("ObserverLat"), -33.5);
    EXPECT_EQ(other.at("ObserverLong"), 8.5);
    EXPECT_EQ(other.at("DiskDiameter"), 125.0);
    EXPECT_EQ(other.at("FlipSign"), 1);

    // --no-profile: the built-in defaults.
    const auto none = RunCli("instant --date 2003-10-28 --json --no-profile --verbose");
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.err, "orvel-cli instant: no profile read (--no-profile): the built-in defaults serve\n");
    EXPECT_EQ(json::parse(none.out).at("ObserverLat"), 51.5);
    EXPECT_EQ(json::parse(RunCli("instant --date 2003-10-28 --json").out).at("ObserverLat"), 47.25);
    // The report's header code is the profile's.
    const auto aavso = RunCli("report aavso --month 2003-10");
    ASSERT_EQ(aavso.status, 0) << aavso.err;
    EXPECT_EQ(aavso.out.substr(0, 21), "Solar data from: ZRH\n");
}

// --flip and --no-flip (and --mirror and --no-mirror) cannot both be given.
TEST(ProfileCommand, AFlagAndItsNegationTogetherAreRefused) {
    const orveltest::TempWorkDir dir;
    for (const char* both : {"--flip --no-flip", "--no-mirror --mirror"}) {
        const auto r = RunCli(std::string("instant --date 2003-10-28 ") + both);
        EXPECT_EQ(r.status, 2) << both;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// The USSPS message names the profile's station; --station wins.
TEST(ProfileCommand, TheUsspsReportTakesTheProfilesStation) {
    const orveltest::TempWorkDir dir;
    orvel::ObserverProfile p = Mine();
    p.UsspsStation = "01234";
    ASSERT_TRUE(orvel::WriteObserverProfile(orvel::ObserverProfilePath(), p));
    ASSERT_EQ(RunCli("log add --date 2003-10-28 --time 09:15 --group 1 --x 10 --y 20 --squares 4").status, 0);
    const auto profiles = RunCli("report ussps --month 2003-10");
    ASSERT_EQ(profiles.status, 0) << profiles.err;
    EXPECT_EQ(profiles.out.substr(0, 12), "USSPS 01234 ");
    const auto given = RunCli("report ussps --month 2003-10 --station 31405");
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(given.out.substr(0, 12), "USSPS 31405 ");
    const auto none = RunCli("report ussps --month 2003-10 --no-profile");
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out.substr(0, 12), "USSPS ///// ");
}

TEST(ProfileCommand, WithoutOneTheDefaultsServeAndABadOneIsRefused) {
    const orveltest::TempWorkDir dir;
    const auto none = RunCli("instant --date 2003-10-28 --json --verbose");
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.err, "orvel-cli instant: no profile at " + orvel::ObserverProfilePath() +
                            ": the built-in defaults serve\n");
    EXPECT_EQ(json::parse(none.out).at("ObserverLat"), 51.5);

    std::filesystem::create_directories(dir.ConfigHome() / "orvel");
    dir.Write("config/orvel/profile", "latitude = 47.25\nlongitude = east\n");
    const auto bad = RunCli("log add --date 2003-10-28 --group 1");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "orvel-cli log add: the profile " + orvel::ObserverProfilePath() +
                           " cannot be used: line 2: bad longitude 'east' (degrees, -180 to 180, east positive) "
                           "(mend it, or give --no-profile)\n");
    EXPECT_FALSE(std::filesystem::exists("orvellog.sqlite"));
    EXPECT_EQ(RunCli("log add --date 2003-10-28 --group 1 --x 5 --no-profile").status, 0);

    // --verbose says which profile served only of a command that ran: a
    // refused one is one line (found by the command-line fuzzer).
    const auto refused = RunCli("log add --date 2003-13-28 --group 1 --no-profile --verbose");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    const auto ran = RunCli("log add --date 2003-10-29 --group 1 --x 5 --no-profile --verbose");
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.err, "orvel-cli log add: no profile read (--no-profile): the built-in defaults serve\n");
}
