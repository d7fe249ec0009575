#include <gtest/gtest.h>

#include <cstdlib>

#include "ephemeris/SolarInstant.h"
#include "ephemeris/YearTable.h"
#include "support/Digits.h"
#include "support/Json.h"
#include "support/TempDir.h"
#include "ephemeris/DataFile.h"

using orveltest::JsonNumber;
using orveltest::JsonRaw;
using orveltest::RunCli;

TEST(CliInstant, PrintsTheFiguresOfTheInstant) {
    struct Case {
        const char* args;
        const char* key;
        const char* printed;
    };
    const Case cases[] = {
        {"--date 2010-06-21 --time 12:00:00", "SunRA", "6.000696"},
        {"--date 2010-06-21 --time 12:00:00", "SunDec", "23.43967"},
        {"--date 2010-06-21 --time 12:00:00", "B0", "1.761269"},
        {"--date 2010-06-21 --time 12:00:00", "L0", "289.874625"},
        {"--date 2010-06-21 --time 12:00:00", "P", "-7.029508"},
        {"--date 2010-06-21 --time 12:00:00", "DiamMinutes", "31"},
        {"--date 2010-06-21 --time 12:00:00", "DiamSeconds", "31.554386"},
        {"--date 2010-06-21 --time 12:00:00", "CRNumber", "2098"},
        {"--date 2010-06-21 --time 12:00:00", "SunAltitude", "61.939624"},
        {"--date 2010-06-21 --time 12:00:00", "SunAzimuth", "180.128149"},
        {"--date 2010-06-21 --time 12:00:00 --long=-0.5", "SunAltitude", "61.930423"},
        {"--date 2010-06-21 --time 12:00:00 --long -0.5", "SunAzimuth", "178.178055"},
        // HH:MM is HH:MM:00; one leading '+' is allowed.
        {"--date 2010-06-21 --time 12:00 --long +270", "ObserverLong", "-90"},
        {"--date 2010-06-21 --time 12:00 --lat +90", "SunAzimuth", "180.065704"},
        {"--date 2010-09-30 --time 21:36", "DiamSeconds", "0.011403"},
        {"--date 2010-06-21 --time 12:00:00 --lat 90", "SunAzimuth", "180.065704"},
        {"--date 2010-06-21 --time 12:00:00 --lat -90", "SunAltitude", "-23.43967"},
        {"--date 2009-12-31 --time 18:00:00", "L0", "36.190152"},
        {"--date 2009-12-31 --time 18:00:00", "CRNumber", "2091"},
        {"--date 2009-12-31 --time 18:00:00", "TableYear", "2009"},
        {"--date 2008-03-20 --time 06:00:00", "L0", "357.428858"},
        {"--date 2008-03-20 --time 06:00:00", "CRNumber", "2068"},
        {"--date 2008-03-20", "CRNumber", "2067"},
        {"--date 2010-03-20 --time 23:00:00", "SunRA", "0.014209"},
        {"--date 2010-04-07 --time 21:36:00", "DiamSeconds", "59.988374"},
        {"--date 2010-09-30 --time 21:36:00", "DiamMinutes", "32"},
        {"--date 2010-09-30 --time 21:36:00", "DiamSeconds", "0.011403"},
        {"--date 2024-06-21 --time 12:00:00 --long 270", "ObserverLong", "-90"},
    };
    const orveltest::TempWorkDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = RunCli(std::string("instant --json ") + c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_DIGITS(JsonNumber(r.out, c.key), c.printed);
    }
}

TEST(CliInstant, JsonReadsBackBitForBit) {
    const orveltest::TempWorkDir dir;
    const auto r = RunCli("instant --json --date 2010-06-21 --time 12:00:00 --lat 52.25 --long 200");
    ASSERT_EQ(r.status, 0);
    orvel::YearTables years;
    const orvel::SolarFigures s = orvel::ComputeInstant(years, {2010, 6, 21, 12, 0, 0}, 52.25, -160.0);
    EXPECT_EQ(JsonNumber(r.out, "ObserverLong"), -160.0);  // folded as the box folds it
    EXPECT_EQ(JsonNumber(r.out, "SunRA"), s.SunRA);
    EXPECT_EQ(JsonNumber(r.out, "L0"), s.L0);
    EXPECT_EQ(JsonNumber(r.out, "DiamSeconds"), s.DiamSeconds);
    EXPECT_EQ(JsonNumber(r.out, "SunAzimuth"), s.SunAzimuth);
    EXPECT_EQ(JsonRaw(r.out, "Tabulated"), "false");
    EXPECT_EQ(JsonRaw(r.out, "TableDays"), "365");
}

TEST(CliYear, PrintsTheTableOfTheYear) {
    const orveltest::TempWorkDir dir;
    const auto r = RunCli("year 2024 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(JsonRaw(r.out, "TableYear"), "2024");
    EXPECT_EQ(JsonRaw(r.out, "TableDays"), "366");
    EXPECT_EQ(JsonRaw(r.out, "Tabulated"), "false");
    EXPECT_EQ(JsonRaw(r.out, "source"), "computed");
    // 29 February is the 60th row.
    std::size_t at = 0;
    for (int i = 0; i < 60; ++i) at = r.out.find("{\"Year\"", at + 1);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(JsonRaw(r.out, "Month", at), "2");
    EXPECT_EQ(JsonRaw(r.out, "Day", at), "29");
    EXPECT_DIGITS(JsonNumber(r.out, "SunRA", at), "22.763245");
    EXPECT_DIGITS(JsonNumber(r.out, "P", at), "-21.370624");
    EXPECT_DIGITS(JsonNumber(r.out, "DiamSeconds", at), "20.3343");
    EXPECT_EQ(JsonRaw(r.out, "CRNumber", at), "2281");
    EXPECT_EQ(r.out.find("{\"Year\"", r.out.find("\"Day\":31,", r.out.rfind("\"Month\":12"))), std::string::npos);

    const auto plain = RunCli("year 2023");
    ASSERT_EQ(plain.status, 0);
    EXPECT_NE(plain.out.find("365 rows from the computed source"), std::string::npos);
}

TEST(CliYear, ADataFileInTheWorkingDirectoryComesFirst) {
    const orveltest::TempWorkDir dir;
    dir.Write("orveldata2031.txt",
              "A seven word title line here ok\nYear Month Day RA Dec B0 L0 P DiamMin DiamSec CR\n"
              "2031 Jan 1 18.75 -23.0 -3.0 100.5 2.2 32 35.0 2300\n"
              "2031 Jan 2 18.82 -22.9 -3.1 87.3 1.7 32 35.0 2300\n");
    const auto r = RunCli("year 2031 --json");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(JsonRaw(r.out, "source"), "datafile");
    EXPECT_EQ(JsonRaw(r.out, "TableDays"), "2");
    // Two rows of the file and the formulas' rows for the other dates: not a tabulated year.
    EXPECT_EQ(JsonRaw(r.out, "Tabulated"), "false");
    const auto i = RunCli("instant --json --date 2031-01-01 --time 12:00:00");
    ASSERT_EQ(i.status, 0);
    EXPECT_DOUBLE_EQ(JsonNumber(i.out, "L0"), (87.3 - 100.5) * 0.5 + 100.5);
    EXPECT_EQ(JsonRaw(i.out, "Tabulated"), "true");
}

TEST(CliArguments, ABadArgumentIsNamedAndNothingIsPrinted) {
    struct Case {
        const char* args;
        const char* named;
    };
    const Case cases[] = {
        {"instant --date 2023-02-29", "--date"},
        {"instant --date 2023-13-01", "--date"},
        {"instant --date 23-01-01", "--date"},
        {"instant --date 2010-06-21 --time 24:00:00", "--time"},
        {"instant --date 2010-06-21 --time 12:60:00", "--time"},
        {"instant --date 2010-06-21 --lat 91", "--lat"},
        {"instant --date 2010-06-21 --lat abc", "--lat"},
        {"instant --date 2010-06-21 --lat ++5", "--lat"},
        {"instant --date 2010-06-21 --lat +-5", "--lat"},
        {"instant --date 2010-06-21 --lat +", "--lat"},
        {"instant --date 2010-06-21 --time 12", "--time"},
        {"instant --date 2010-06-21 --time 12:0", "--time"},
        {"instant --date 2010-06-21 --time 12:00:", "--time"},
        {"instant --date 2010-06-21 --long 361", "--long"},
        {"instant --date 2010-06-21 --long 1e2", "--long"},
        {"instant --date 2010-06-21 --speed 3", "--speed"},
        {"instant --time 12:00:00", "--date"},
        {"instant --date 2010-06-21 --lat", "--lat"},
        {"year 20x4", "20x4"},
        {"year 1500", "1500"},
        {"year", "YEAR"},
        {"solstice", "solstice"},
        {"year 2024 --json --csv", "--csv"},
        {"instant --date 2010-06-21 --csv --json", "--json"},
        {"year 2024 -o", "-o"},
        {"year 2024 -o ''", "-o"},
        {"instant --date 2010-06-21 -o ''", "-o"},
        {"instant - --date 2010-06-21", "--date"},
        {"reduce", "INPUT"},
        {"log import", "INPUT"},
        {"log remove spot", "ID"},
        {"report", "KIND"},
        {"check --month 2003-1", "bad --month 2003-1 (YYYY-MM)"},
        {"check --month 2003-10-01", "bad --month 2003-10-01 (YYYY-MM)"},
        {"check --month 1600-12", "bad --month 1600-12 (YYYY-MM)"},
        {"section index --section s.sqlite --month 2003-13", "bad --month 2003-13 (YYYY-MM)"},
        {"section submit own.sqlite --observer ABC --section s.sqlite --month 03-2003", "bad --month 03-2003 (YYYY-MM)"},
    };
    const orveltest::TempWorkDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

TEST(CliArguments, HelpDescribesEveryOption) {
    const auto top = RunCli("--help");
    EXPECT_EQ(top.status, 0);
    EXPECT_NE(top.out.find("instant"), std::string::npos);
    const auto instant = RunCli("instant --help");
    EXPECT_EQ(instant.status, 0);
    for (const char* option : {"--date", "--time", "--lat", "--long", "--json"})
        EXPECT_NE(instant.out.find(option), std::string::npos) << option;
    const auto year = RunCli("year --help");
    EXPECT_EQ(year.status, 0);
    EXPECT_NE(year.out.find("--json"), std::string::npos);
}
