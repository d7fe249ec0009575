// A log changed behind Orvel's back, as another program or a damaged disk
// may leave it: every command that reads it says it is damaged, naming the
// observation and the value, in one line with status 2, and shows none of
// it: no nan, no inf, no hour 25, no S-9223372036854775808W. The long
// series read only what they show, where the data is (the sums of the
// days' numbers; the groups' places): they say so of what they read, in
// the same words, and of the rest show nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "cli/OutputSupport.h"
#include "support/TempDir.h"

using orveltest::RunCli;

namespace {

void Plant(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("orvellog.sqlite", &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

}  // namespace

TEST(DamagedLog, EveryCommandThatReadsItSaysSoAndShowsNone) {
    const orveltest::TempWorkDir dir;
    dir.Write("march.csv",
              "date,time,group,x,y,squares,spots,hemisphere\n"
              "2024-03-10,09:15,1,20.5,30,12,,\n"
              "2024-03-10,09:15,2,-40,-25.5,4,3,\n"
              "2024-03-12,11:00,1,10,10,5,,\n");
    ASSERT_EQ(RunCli("log import march.csv --observer ABC").status, 0);
    dir.Write("good.sqlite", dir.Read("orvellog.sqlite"));
    const std::string first = "orvellog.sqlite is damaged: observation 1 (2024-03-10 09:15:00 UT): ";
    struct Case {
        const char* what;
        const char* sql;
        std::string message;
        bool means, butterfly;  // whether the series read the value
    };
    const Case cases[] = {
        {"an hour of 25", "UPDATE observation SET ut_hour = 25 WHERE id = 1",
         "orvellog.sqlite is damaged: observation 1 (2024-03-10 25:15:00 UT): the time is not a time of day", true,
         true},
        {"a wrapped f", "UPDATE observation SET f = -294967296 WHERE id = 1",
         first + "its numbers: f -294967296 is not 0 to 999", true, false},
        {"a group latitude of inf", "UPDATE sunspot_group SET latitude = 9e999 WHERE id = 1",
         first + "group 1: its latitude inf is not -90 to 90", false, true},
        {"a spot latitude of NaN", "UPDATE spot SET latitude = x'000000000000F87F' WHERE id = 1",
         first + "group 1, spot 1: its latitude nan is not -90 to 90", false, false},
        {"a spot latitude of 1e300", "UPDATE spot SET latitude = 1e300 WHERE id = 1",
         first + "group 1, spot 1: its latitude 1e+300 is not -90 to 90", false, false},
        {"an observer code that forges a header line",
         "UPDATE observation SET observer = 'ABC' || char(10) || 'Solar data from: XYZ' WHERE id = 1",
         first + "the observer code 'ABC\\nSolar data from: XYZ' is not one: a code has at most 8 letters and "
                 "digits (A to Z, a to z, 0 to 9)",
         false, false},
    };
    const char* commands[] = {
        "log show --date 2024-03-10",
        "log list",
        "track --from 2024-03-01 --to 2024-03-31",
        "predict --date 2024-03-10 --to 2024-03-12",
        "check --from 2024-03-01 --to 2024-03-31",
        "means --from 2024-03-01 --to 2024-03-31",
        "report aavso --month 2024-03",
        "report groups --month 2024-03",
        "butterfly --from 2024-03-01 --to 2024-03-31 -o b.svg",
        "card --observation 1 -o card.svg",
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("orvellog.sqlite", dir.Read("good.sqlite"));
        Plant(c.sql);
        for (const std::string command : commands) {
            SCOPED_TRACE(command);
            const auto r = RunCli(command);
            if ((command.starts_with("means") && !c.means) || (command.starts_with("butterfly") && !c.butterfly)) {
                // Not a value this series reads: it is neither shown nor in the way.
                EXPECT_EQ(r.status, 0) << r.err;
                EXPECT_EQ(r.err, "");
                for (const char* shown : {"nan", "inf", "XYZ", "1e+300"}) EXPECT_EQ(r.out.find(shown), std::string::npos);
                std::filesystem::remove("b.svg");
                continue;
            }
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            const std::string name = command.substr(0, command.find(' ', command.starts_with("log ") ? 4 : 0));
            EXPECT_EQ(r.err, "orvel-cli " + name + ": " + c.message + "\n");
        }
        EXPECT_FALSE(std::filesystem::exists("b.svg"));
        EXPECT_FALSE(std::filesystem::exists("card.svg"));
    }
}
