#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ephemeris/YearTable.h"
#include "support/Json.h"
#include "support/TempDir.h"
#include "almanac/AlmanacSun.h"
#include "ephemeris/DataFile.h"

using namespace orvel;
using orveltest::RunCli;

namespace {

int WordsOnLine(const std::string& text, int line) {
    std::istringstream in(text);
    std::string l;
    for (int i = 0; i <= line; ++i) std::getline(in, l);
    std::istringstream words(l);
    int n = 0;
    for (std::string w; words >> w;) ++n;
    return n;
}

}  // namespace

TEST(DatafileCommand, WritesAFileTheProgramReadsBackRowForRow) {
    const orveltest::TempWorkDir dir;
    const orveltest::CliResult r = RunCli("datafile 2027");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string text = dir.Read("orveldata2027.txt");
    EXPECT_EQ(WordsOnLine(text, 0), 7);
    EXPECT_EQ(WordsOnLine(text, 1), 11);
    EXPECT_NE(text.find("\n2027 Jan  1 "), std::string::npos);
    EXPECT_NE(text.find("\n2027 Dec 31 "), std::string::npos);

    YearTableArray expected{}, read{};
    const int days = AlmanacYear(2027, expected);
    std::istringstream in(text);
    ASSERT_EQ(ReadDataFile(in, read), days);
    for (int i = 0; i < days; ++i)
        ASSERT_EQ(std::memcmp(&read[i], &expected[i], sizeof read[i]), 0) << "row " << i;

    // With the file in the working directory the readouts are tabulated.
    const orveltest::CliResult instant = RunCli("instant --date 2027-06-01 --time 12:00:00 --json");
    ASSERT_EQ(instant.status, 0) << instant.err;
    EXPECT_EQ(orveltest::JsonRaw(instant.out, "Tabulated"), "true");
    EXPECT_EQ(orveltest::JsonRaw(instant.out, "source"), "datafile");
}

TEST(DatafileCommand, OutputNameAndTheEndsOfTheRange) {
    const orveltest::TempWorkDir dir;
    struct Case {
        const char* args;
        const char* file;
        int year, days;
    };
    for (const Case c : {Case{"datafile 1600 -o first.txt", "first.txt", 1600, 366},
                         Case{"datafile -o=last.txt 2400", "last.txt", 2400, 366},
                         Case{"datafile 1900", "orveldata1900.txt", 1900, 365}}) {
        SCOPED_TRACE(c.args);
        const orveltest::CliResult r = RunCli(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::istringstream in(dir.Read(c.file));
        YearTableArray read{};
        ASSERT_EQ(ReadDataFile(in, read), c.days);
        EXPECT_EQ(read[0].Year, c.year);
        EXPECT_EQ(read[c.days - 1].Month, 12);
        EXPECT_EQ(read[c.days - 1].Day, 31);
    }
    EXPECT_FALSE(std::filesystem::exists("orveldata1600.txt"));

    // A name with a control character is written as it is, and said with
    // the character escaped (found by the command-line fuzzer).
    const orveltest::CliResult odd = RunCli("datafile 2024 -o \"$(printf '\\005-')\"");
    ASSERT_EQ(odd.status, 0) << odd.err;
    EXPECT_EQ(odd.out, "Wrote \\x05-: 366 rows for 2024\n");
    EXPECT_TRUE(std::filesystem::exists("\x05-"));
}

TEST(DatafileCommand, BadArgumentsWriteNothing) {
    const orveltest::TempWorkDir dir;
    for (const char* args : {"datafile", "datafile 1599", "datafile 2401", "datafile 20x7", "datafile -2027",
                             "datafile 2027 2028", "datafile 2027 -o", "datafile 2027 --json", "datafile 2027 -o ''",
                             "datafile 2027 -o a.txt -o b.txt"}) {
        SCOPED_TRACE(args);
        const orveltest::CliResult r = RunCli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(DatafileCommand, UnwritableFileIsReported) {
    const orveltest::TempWorkDir dir;
    const orveltest::CliResult r = RunCli("datafile 2027 -o no-such-folder/orveldata2027.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

TEST(DatafileCommand, HelpNamesTheDeltaTModel) {
    const orveltest::CliResult r = RunCli("datafile --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Espenak and Meeus"), std::string::npos);
    EXPECT_NE(r.out.find("1600 to 2400"), std::string::npos);
}
