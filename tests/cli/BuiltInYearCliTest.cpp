#include <gtest/gtest.h>

#include "support/Json.h"
#include "support/TempDir.h"

using orveltest::JsonRaw;
using orveltest::RunCli;

TEST(YearCommandSources, BuiltInYearUnlessADataFileIsThere) {
    const orveltest::TempWorkDir dir;
    orveltest::CliResult r = RunCli("year 1995 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(JsonRaw(r.out, "source"), "builtin");
    EXPECT_EQ(JsonRaw(r.out, "Tabulated"), "true");
    EXPECT_EQ(JsonRaw(r.out, "TableDays"), "365");
    EXPECT_EQ(orveltest::JsonNumber(r.out, "L0"), 349.02);  // the printed 1 January

    dir.Write("orveldata1995.txt",
              "Solar ephemeris 1995 copied from an almanac\n"
              "Year Mon Day RA Dec B0 L0 P Min Sec CR\n"
              "1995 Jan 1 18.7 -23.1 -2.9 349.1 2.3 32 35.5 1891\n");
    r = RunCli("year 1995 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(JsonRaw(r.out, "source"), "datafile");
    EXPECT_EQ(JsonRaw(r.out, "TableDays"), "1");
}
