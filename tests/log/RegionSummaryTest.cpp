// NOAA's Solar Region Summary read in each of its real forms (the fixtures
// in tests/data/srs), and what is not a summary refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/FileRead.h"
#include "log/RegionSummary.h"

namespace {

using namespace orvel;

// The path starts from the source folder, so the working folder does not matter. EXPECT is used
// because gtest's ASSERT cannot return from a function that has a result.
std::string Fixture(const std::string& name) {
    const FileBytes f = ReadSmallFile(std::string(ORVEL_SOURCE_DIR) + "/tests/data/srs/" + name, MaxRegionSummaryBytes);
    EXPECT_EQ(f.Status, FileStatus::Read) << name;
    return f.Bytes;
}

// A refused text fails the test with its line and message, then yields an empty summary, so a
// caller's ASSERT on the number of regions stops it before it indexes.
RegionSummary Read(const std::string& name) {
    const SrsRead r = ReadRegionSummary(Fixture(name));
    EXPECT_TRUE(r) << name << ": line " << r.Error.Line << ": " << r.Error.Message;
    return r.Summary.value_or(RegionSummary{});
}

// Seconds are not compared.
void ExpectInstant(const UTInstant& t, int y, int m, int d, int h, int min) {
    EXPECT_EQ(t.UTYear, y);
    EXPECT_EQ(t.UTMonth, m);
    EXPECT_EQ(t.UTDay, d);
    EXPECT_EQ(t.UTHour, h);
    EXPECT_EQ(t.UTMinute, min);
}

TEST(RegionSummary, TodaysFormWithEverySection) {
    const RegionSummary s = Read("20150906SRS.txt");
    ExpectInstant(s.Issued, 2015, 9, 6, 0, 30);
    // 24:00 on the 5th is the same instant as 00:00 on the 6th, so the day moves on by one.
    ExpectInstant(s.ValidAt, 2015, 9, 6, 0, 0);  // 05/2400Z
    EXPECT_FALSE(s.Corrected);
    ASSERT_EQ(s.Regions.size(), 2u);
    const SrsRegion& r = s.Regions[1];  // 2411 N13E50   327  0040 Hsx  01   01 Alpha
    // The row has only the last four figures, 2411; the reader adds 10000.
    EXPECT_EQ(r.Number, 12411);
    EXPECT_EQ(r.Latitude, 13);
    // East of the central meridian is negative, so E50 gives -50; the plage below, at 73, lies to
    // the west.
    EXPECT_EQ(r.Cmd, -50);
    EXPECT_EQ(r.CarringtonLong, 327);
    EXPECT_EQ(r.Area, 40);
    EXPECT_EQ(r.McIntosh, "Hsx");
    EXPECT_EQ(r.LongExtent, 1);
    EXPECT_EQ(r.Spots, 1);
    EXPECT_EQ(r.MagneticType, "Alpha");
    ASSERT_EQ(s.Plages.size(), 3u);
    EXPECT_EQ(s.Plages[0].Number, 12405);
    EXPECT_EQ(s.Plages[0].Latitude, -21);
    EXPECT_EQ(s.Plages[0].Cmd, 73);
    EXPECT_EQ(s.Plages[0].CarringtonLong, 90);
    EXPECT_TRUE(s.Returning.empty());  // None
    EXPECT_TRUE(s.Skipped.empty());
}

TEST(RegionSummary, TheCapitalsOf1996WithTheirCommentColumnAndEnd) {
    const RegionSummary s = Read("19960106SRS.txt");
    ExpectInstant(s.ValidAt, 1996, 1, 6, 0, 0);  // 05/2400Z JANUARY
    ASSERT_EQ(s.Regions.size(), 2u);
    EXPECT_EQ(s.Regions[0].Number, 7938);
    // The class is brought to one form, a capital and then small letters, while the magnetic type
    // on this row keeps its capitals.
    EXPECT_EQ(s.Regions[0].McIntosh, "Dsi");  // DSI
    EXPECT_EQ(s.Regions[0].Spots, 26);        // 026
    EXPECT_EQ(s.Regions[0].MagneticType, "BETA");
    EXPECT_EQ(s.Plages.size(), 2u);
    EXPECT_TRUE(s.Skipped.empty());
    // A spotless day is a summary with no region.
    const RegionSummary none = Read("19960430SRS.txt");
    EXPECT_TRUE(none.Regions.empty());
    EXPECT_EQ(none.Plages.size(), 1u);
}

TEST(RegionSummary, NumbersGoOnPast9999AndTheNoticeAfterIsNotRead) {
    const RegionSummary s = Read("20020624SRS.txt");
    ASSERT_EQ(s.Regions.size(), 8u);
    EXPECT_EQ(s.Regions[0].Number, 10001);   // 0001
    // One summary holds both sides of the turn: 9997 stays as it is, while 0006 of the same day
    // becomes 10006. The number's size counts as well as the date.
    EXPECT_EQ(s.Plages[0].Number, 9997);     // 9997, before the count passed 9999
    EXPECT_EQ(s.Plages[1].Number, 10006);    // 0006
    ASSERT_EQ(s.Returning.size(), 3u);
    EXPECT_EQ(s.Returning[0].Number, 9973);
    EXPECT_EQ(s.Returning[0].Latitude, -15);
    EXPECT_EQ(s.Returning[0].CarringtonLong, 211);
    EXPECT_TRUE(s.Skipped.empty());  // PLAIN and the notice end the data
    // These three call the rule directly: 9999 stays on 13 June 2002, 0 the next day becomes
    // 10000, and 3664 in 2024 becomes 13664.
    EXPECT_EQ(FullRegionNumber(9999, 2002, 6, 13), 9999);
    EXPECT_EQ(FullRegionNumber(0, 2002, 6, 14), 10000);
    EXPECT_EQ(FullRegionNumber(3664, 2024, 5, 11), 13664);
}

TEST(RegionSummary, EveryFixtureReadsWhole) {
    struct Case {
        const char* file;
        std::size_t regions;
        bool corrected;
    };
    // Each row gives the file, its count of sunspot regions and whether it is marked as corrected.
    // One file has no regions and one is a correction, so both edges are covered.
    const Case cases[] = {
        {"20000922SRS.txt", 5, false}, {"20000927SRS.txt", 9, false}, {"20001001SRS.txt", 8, false},
        {"20020628SRS.txt", 6, false}, {"20100228SRS.txt", 2, false}, {"20100621SRS.txt", 1, true},
        {"20100929SRS.txt", 3, false}, {"20110101SRS.txt", 2, false}, {"20120428SRS.txt", 6, false},
        {"20150101SRS.txt", 6, false}, {"20150306SRS.txt", 2, false}, {"20170907SRS.txt", 3, false},
        {"20210209SRS.txt", 0, false}, {"20210414SRS.txt", 1, false}, {"20220104SRS.txt", 1, false},
        {"20220105SRS.txt", 1, false}, {"20220106SRS.txt", 2, false}, {"20240511SRS.txt", 7, false},
        {"19960513SRS.txt", 2, false},
    };
    for (const Case& c : cases) {
        const RegionSummary s = Read(c.file);
        EXPECT_EQ(s.Regions.size(), c.regions) << c.file;
        EXPECT_EQ(s.Corrected, c.corrected) << c.file;
        EXPECT_TRUE(s.Skipped.empty()) << c.file << ": " << (s.Skipped.empty() ? "" : s.Skipped[0].Text);
    }
    // A region past the west limb (N27W92) and one due back with no longitude.
    EXPECT_EQ(Read("20240511SRS.txt").Regions[0].Cmd, 92);
    const RegionSummary feb = Read("20100228SRS.txt");
    ASSERT_EQ(feb.Returning.size(), 1u);
    EXPECT_EQ(feb.Returning[0].Number, 11045);
    // A missing longitude is an empty optional, which keeps it apart from a true longitude of 0.
    EXPECT_FALSE(feb.Returning[0].CarringtonLong);
    // Valid at 31/2400Z on New Year's Day: the first's 00:00.
    ExpectInstant(Read("20150101SRS.txt").ValidAt, 2015, 1, 1, 0, 0);
}

TEST(RegionSummary, ARowItCannotReadIsNamedAndTheRestKept) {
    std::string text = Fixture("20150101SRS.txt");
    const std::string row = "2251 S13E05   047  0190 Dai  08   11 Beta\n";
    const std::size_t at = text.find(row);
    // Without this check a fixture that no longer has the row would make replace throw on npos,
    // which says less about the cause.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, row.size(), "2251 S13E05   047  0190 Dai  08   pha\n");  // a slip of NOAA's kind
    const SrsRead r = ReadRegionSummary(text);
    ASSERT_TRUE(r);
    // The unchanged fixture has 6 regions, as the table above expects; losing only the spoiled row
    // leaves 5.
    EXPECT_EQ(r.Summary->Regions.size(), 5u);
    ASSERT_EQ(r.Summary->Skipped.size(), 1u);
    // Line numbers count from 1 over the whole file, and the text is kept without its line end.
    EXPECT_EQ(r.Summary->Skipped[0].Line, 13);
    EXPECT_EQ(r.Summary->Skipped[0].Text, "2251 S13E05   047  0190 Dai  08   pha");
}

TEST(RegionSummary, WhatIsNotASummaryIsRefused) {
    struct Case {
        // A std::string and not a char pointer, because one case holds a NUL byte, at which a C
        // string would end.
        std::string text;
        // 0 where the fault is something the whole text lacks; otherwise the line on which the
        // reader stopped.
        int line;
        const char* message;
    };
    const std::string good = Fixture("20150906SRS.txt");
    const Case cases[] = {
        {"<html><body>404 Not Found</body></html>\n", 0, "no :Issued: line: not a Solar Region Summary"},
        {"", 0, "no :Issued: line: not a Solar Region Summary"},
        {":Issued: 2015 Sep 06 0030 UTC\nJoint USAF/NOAA Solar Region Summary\n", 0,
         "no section I (Regions with Sunspots): not a Solar Region Summary"},
        {":Issued: 2015 Sept 31 0030 UTC\nI.  Regions with Sunspots.\n", 1,
         "the :Issued: line has no date and time of the form 2015 Sep 06 0030 UTC"},
        {"I.  Regions with Sunspots.\n:Issued: 2015 Sep 06 0030 UTC\n", 1,
         "the sunspot section comes before the :Issued: line"},
        {good.substr(0, 40) + std::string(1, '\0') + good.substr(40), 2, "a NUL byte: not a text file"},
    };
    for (const Case& c : cases) {
        const SrsRead r = ReadRegionSummary(c.text);
        EXPECT_FALSE(r) << c.message;
        EXPECT_EQ(r.Error.Line, c.line) << c.message;
        EXPECT_EQ(r.Error.Message, c.message);
    }
}

}  // namespace
