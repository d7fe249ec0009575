// What orvel-cli will not store nor send on: an observer code that is not
// one (a line break would forge a line of the AAVSO report, a space split
// the USSPS station group, an escape reach the terminal), counts beyond any
// real Sun, and huge drawings, which are refused at their line before they
// are held whole. Every refusal is one line, its outside text escaped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/OutputSupport.h"
#include "support/TempDir.h"

using orveltest::RunCli;

namespace {

constexpr const char* OneCard = "date,time,group,x,y,squares\n2024-03-10,09:15,1,20.5,30,12\n";

void ExpectOneLineRefusal(const orveltest::CliResult& r, const std::string& message) {
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, message + "\n");
}

// A word for the shell that holds bytes a command line cannot spell plainly.
std::string Bytes(const std::string& printfFormat) { return "\"$(printf '" + printfFormat + "')\""; }

}  // namespace

TEST(ObserverCodes, AreRefusedWhereverTheyAreEntered) {
    const orveltest::TempWorkDir dir;
    dir.Write("card.csv", OneCard);
    ASSERT_EQ(RunCli("log import card.csv --observer ABC --seeing G").status, 0);  // the AAVSO's report needs the seeing
    const std::string rule = "is not one: a code has at most 8 letters and digits (A to Z, a to z, 0 to 9)";
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"log add --date 2024-03-11 --group 1 --observer " + Bytes("ABC\\nSolar data from: XYZ"),
         "orvel-cli log add: bad --observer: the observer code 'ABC\\nSolar data from: XYZ' " + rule},
        {"log import card.csv --observer 'A B'", "orvel-cli log import: bad --observer: the observer code 'A B' " + rule},
        {"log add --date 2024-03-11 --group 1 --observer " + Bytes("\\033[2J"),
         "orvel-cli log add: bad --observer: the observer code '\\x1B[2J' " + rule},
        {"report aavso --month 2024-03 --observer " + Bytes("X\\nSolar data from: Y"),
         "orvel-cli report: bad --observer: the observer code 'X\\nSolar data from: Y' " + rule},
        {"report ussps --month 2024-03 --observer 'AB CD'",
         "orvel-cli report: bad --observer: the observer code 'AB CD' " + rule},
        {"card --date 2024-03-10 --observer ABCDEFGHI -o card.pdf",
         "orvel-cli card: bad --observer: the observer code 'ABCDEFGHI' " + rule},
    };
    const std::string logBefore = dir.Read("orvellog.sqlite");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ExpectOneLineRefusal(RunCli(c.args), c.message);
    }
    EXPECT_EQ(dir.Read("orvellog.sqlite"), logBefore);
    EXPECT_FALSE(std::filesystem::exists("card.pdf"));
    // The codes the networks take go through, and head the report.
    const auto report = RunCli("report aavso --month 2024-03");
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_TRUE(report.out.starts_with("Solar data from: ABC\nFor the month of: MAR 2024\n")) << report.out;
    EXPECT_EQ(RunCli("log add --date 2024-03-11 --group 1 --observer Ab12CD34").status, 0);
}

// Counts an observer can make: at most 999 spots in a group and on a card,
// at most 99 groups on a card. Past them a drawing is refused at its line,
// so that the AAVSO's and the BAA's columns keep their places and no sum
// wraps round (two groups of 2,000,000,000 spots made f -294967296).
TEST(Counts, BeyondAnyRealSunAreRefusedAtTheirLine) {
    const orveltest::TempWorkDir dir;
    const std::string header = "date,time,group,x,y,squares,spots\n";
    struct Case {
        const char* what;
        std::string csv;
        std::string message;
    };
    std::string hundredGroups = header;
    for (int g = 1; g <= 100; ++g) hundredGroups += "2024-03-10,09:15," + std::to_string(g) + ",1,1,1,\n";
    std::string thousandSpots = header;
    for (int s = 0; s < 1000; ++s) thousandSpots += "2024-03-10,09:15,1," + std::to_string(s % 50) + ",1,1,\n";
    std::string cardOfThousand = header;
    for (int g = 1; g <= 10; ++g)
        for (int s = 0; s < 100; ++s) cardOfThousand += "2024-03-10,09:15," + std::to_string(g) + ",1,1,1,\n";
    const Case cases[] = {
        {"a group of 100000 spots", header + "2024-03-10,09:15,1,1,1,1,100000\n",
         "line 2, column spots: group 1 counts more spots than a group holds (at most 999; far above any real Sun)"},
        {"two groups of 2,000,000,000 spots",
         header + "2024-03-10,09:15,1,1,1,1,2000000000\n2024-03-10,09:15,2,2,2,1,2000000000\n",
         "line 2, column spots: group 1 counts more spots than a group holds (at most 999; far above any real Sun)"},
        {"a card of 100 groups", hundredGroups,
         "line 101, column group: the observation has more groups than a card holds (at most 99; far above any real "
         "Sun)"},
        {"a group of 1000 measured spots", thousandSpots,
         "line 1001: group 1 has more spots than a group holds (at most 999; far above any real Sun)"},
        {"a card of 1000 measured spots", cardOfThousand,
         "line 1001: the observation has more spots than a card holds (at most 999; far above any real Sun)"},
        {"a card of 1000 counted spots", header + "2024-03-10,09:15,1,1,1,1,600\n2024-03-10,09:15,2,2,2,1,400\n",
         "line 2: a card holds at most 999 spots; this one has 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("drawing.csv", c.csv);
        for (const char* command : {"log import", "reduce"}) {
            ExpectOneLineRefusal(RunCli(std::string(command) + " drawing.csv"),
                                 std::string("orvel-cli ") + command + ": " + c.message);
        }
        EXPECT_FALSE(std::filesystem::exists("orvellog.sqlite"));
    }
    // At the bounds the card goes in, and the reports keep their columns.
    std::string atBounds = header;
    for (int g = 1; g <= 99; ++g) atBounds += "2024-03-10,09:15," + std::to_string(g) + ",1,1,1," + (g == 1 ? "900" : "1") + "\n";
    dir.Write("drawing.csv", atBounds);
    ASSERT_EQ(RunCli("log import drawing.csv --observer ABC --seeing G").status, 0);
    const auto aavso = RunCli("report aavso --month 2024-03");
    ASSERT_EQ(aavso.status, 0) << aavso.err;
    EXPECT_NE(aavso.out.find("\n 10   G 0915  99  998 1988"), std::string::npos) << aavso.out;
    const auto baa = RunCli("report baa --month 2024-03");
    ASSERT_EQ(baa.status, 0) << baa.err;
    EXPECT_NE(baa.out.find(" 998 1988   0\n"), std::string::npos) << baa.out;  // Q 0: no group has a class
}

// A drawing of a million groups is refused at the line of its hundredth,
// having held no more than a card's worth of it.
TEST(Counts, AHugeDrawingIsRefusedAsItComes) {
    const orveltest::TempWorkDir dir;
    {
        std::ofstream out("huge.csv");
        out << "date,time,group,x,y,squares\n";
        for (int g = 1; g <= 1000000; ++g) out << "2024-03-10,09:15," << g << ",1,1,1\n";
    }
    ExpectOneLineRefusal(RunCli("log import huge.csv"),
                         "orvel-cli log import: line 101, column group: the observation has more groups than a card "
                         "holds (at most 99; far above any real Sun)");
    EXPECT_FALSE(std::filesystem::exists("orvellog.sqlite"));
}

// Every message is one line, whatever the outside text it quotes holds: a
// file name with a line break, a CSV cell with NUL and ESC bytes.
TEST(Messages, QuoteOutsideTextOnOneLine) {
    const orveltest::TempWorkDir dir;
    const std::string broken = "a\nb.sqlite";
    dir.Write(broken, "");
    static const char badCsv[] = "date,time,group,x,y,squares\n2024-01-01,10:00,1,\0\x1b[31m,1,1\n";
    dir.Write("bad.csv", std::string(badCsv, sizeof badCsv - 1));
    dir.Write("class.csv", "date,time,group,x,y,squares,hemisphere\n2024-01-01,10:00,1,,,,\x1b]0;x\x07\n");
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"log list --log " + Bytes("a\\nb.sqlite"), "orvel-cli log list: a\\nb.sqlite is not an Orvel log (it is empty)"},
        {"report csv --month 2024-01 --log " + Bytes("a\\nb.sqlite"),
         "orvel-cli report: a\\nb.sqlite is not an Orvel log (it is empty)"},
        {"reduce bad.csv", "orvel-cli reduce: line 2, column x: bad number '\\x00\\x1B[31m'"},
        {"log import class.csv", "orvel-cli log import: line 2, column hemisphere: bad hemisphere '\\x1B]0;x\\x07' (N or S)"},
        {"reduce " + Bytes("no\\033such.csv"), "orvel-cli reduce: cannot read no\\x1Bsuch.csv: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ExpectOneLineRefusal(RunCli(c.args), c.message);
    }
}
