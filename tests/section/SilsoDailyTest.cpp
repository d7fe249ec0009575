// SILSO's daily file, read from a real excerpt, and the lines it refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "section/SectionIndex.h"
#include "section/SilsoDaily.h"

using namespace orvel::section;
using orvel::CalendarDate;

namespace {

// The path starts from the source directory that the build passes in as ORVEL_SOURCE_DIR, so the
// test finds the excerpt whatever directory it is run from.
const std::string Excerpt = std::string(ORVEL_SOURCE_DIR) + "/tests/data/section/SN_d_tot_V2.0-excerpt.csv";

}  // namespace

TEST(SilsoDaily, ReadsTheRealFile) {
    const SilsoReading r = ReadSilsoDailyFile(Excerpt);
    // This must stop the test, not just record a failure: a refused text comes back with no days,
    // and front() below on an empty vector would be undefined.
    ASSERT_EQ(r.Problem, "");
    ASSERT_EQ(r.Days.size(), 60u);

    // The first day of the series has no number: -1, as its deviation.
    const SilsoDay& first = r.Days.front();
    EXPECT_EQ(first.Day, (CalendarDate{1818, 1, 1}));
    EXPECT_EQ(first.DecimalYear, 1818.001);
    EXPECT_FALSE(first.Number);
    EXPECT_FALSE(first.Deviation);
    EXPECT_EQ(first.Observations, 0);
    EXPECT_TRUE(first.Definitive);

    const SilsoDay* eighth = FindSilsoDay(r.Days, {1818, 1, 8});
    ASSERT_TRUE(eighth);
    // Number is an optional compared straight with a double. An empty one is unequal to any
    // number, so a missing value fails here without being dereferenced.
    EXPECT_EQ(eighth->Number, 65.0);
    EXPECT_EQ(eighth->Deviation, 10.2);
    EXPECT_EQ(eighth->Observations, 1);

    const SilsoDay* peak = FindSilsoDay(r.Days, {2014, 2, 27});
    ASSERT_TRUE(peak);
    EXPECT_EQ(peak->Number, 220.0);
    EXPECT_EQ(peak->Deviation, 15.2);
    EXPECT_EQ(peak->Observations, 12);
    // A real calendar day that the excerpt does not hold: the search must give null, not the
    // nearest day, which would be in late February.
    EXPECT_FALSE(FindSilsoDay(r.Days, {2014, 3, 1}));

    // Definitive to the end of 2019, provisional from 2020.
    EXPECT_TRUE(FindSilsoDay(r.Days, {2019, 12, 31})->Definitive);
    EXPECT_FALSE(FindSilsoDay(r.Days, {2020, 1, 1})->Definitive);
    EXPECT_EQ(FindSilsoDay(r.Days, {2020, 1, 10})->Number, 3.0);
}

// February 2014 read from the daily file gives SILSO's own monthly figures
// for that month (SN_m_tot_V2.0: 146.1, deviation 10.7, 384 observations),
// through the section's monthly mean with SILSO as the one observer.
TEST(SilsoDaily, FebruaryTwentyFourteenAsSilsoPublishedIt) {
    const SilsoReading r = ReadSilsoDailyFile(Excerpt);
    ASSERT_EQ(r.Problem, "");
    std::vector<ObserverDay> counts;
    int observations = 0;
    double weightedSquares = 0;
    for (const SilsoDay& d : r.Days) {
        // The excerpt also has days of 1818, 2019 and 2020, which must not enter the month's sums.
        if (d.Day.Year != 2014 || d.Day.Month != 2) continue;
        // Each day of this month must have both a number and a deviation, as the two optionals are
        // dereferenced here. The cast drops decimals, so it keeps the value only because the daily
        // numbers are whole.
        counts.push_back({"SILSO", d.Day, static_cast<int>(*d.Number), 0, 0});
        observations += d.Observations;
        // Squares are weighted by the day's observations, so that the root of the sum over all
        // observations pools the daily deviations. Two days alone, 9 observations at 8.0 and 15 at
        // 12.6, would add 576 and 2381.4, giving sqrt(2957.4 / 24), or about 11.1.
        weightedSquares += d.Observations * *d.Deviation * *d.Deviation;
    }
    // The name has to be the one given to the counts above. The call below takes this single
    // factor as a pointer and a length of 1, so it must outlive that call.
    const PersonalFactor one{"SILSO", 0, 1.0, std::nullopt};
    const MonthlyIndex m = MonthlySectionIndex(DailySectionIndex(counts, {&one, 1}), 2014, 2);
    EXPECT_EQ(m.Days, 28);
    ASSERT_TRUE(m.Total);
    // Rounding to one decimal before an exact comparison works because 1461 / 10 gives the same
    // double as the literal 146.1.
    EXPECT_EQ(std::round(m.Total->Mean * 10) / 10, 146.1);
    EXPECT_EQ(observations, 384);
    EXPECT_EQ(std::round(std::sqrt(weightedSquares / observations) * 10) / 10, 10.7);
}

TEST(SilsoDaily, LinesEndAsTheyMay) {
    const std::string day1 = "2014;02;01;2014.086;  94;  8.0;   9;1";
    const std::string day2 = "2014;02;02;2014.089; 118; 12.6;  15;0";
    // The four texts cover LF, CRLF, a blank line with no final newline, and blank or spaces-only
    // lines at the start, middle and end.
    for (const std::string& text : {day1 + "\n" + day2 + "\n", day1 + "\r\n" + day2 + "\r\n", day1 + "\n\n" + day2,
                                    "\n" + day1 + "\n  \n" + day2 + "\n\n"}) {
        const SilsoReading r = ReadSilsoDaily(text);
        ASSERT_EQ(r.Problem, "");
        ASSERT_EQ(r.Days.size(), 2u);
        EXPECT_EQ(r.Days[1].Number, 118.0);
        // The marker is the last field of its line, so a carriage return left on it would show up
        // here.
        EXPECT_FALSE(r.Days[1].Definitive);
    }
    EXPECT_TRUE(ReadSilsoDaily("").Days.empty());
}

TEST(SilsoDaily, RefusesWhatIsNotTheFile) {
    const std::string good = "2014;02;01;2014.086;  94;  8.0;   9;1\n";
    const struct {
        const char* What;
        std::string Text;
        const char* Problem;
    } cases[] = {
        {"a header", "Year;Month;Day;Date;SN;SD;N;Def\n" + good,
         "line 1: its date \"Year;Month;Day\" is not a year, month and day"},
        {"a day the calendar lacks", good + "2014;02;30;2014.164;  94;  8.0;   9;1\n",
         "line 2: its date 2014-02-30 is not a day of the calendar"},
        {"seven fields", good + "2014;02;02;2014.089; 118; 12.6;  15\n",
         "line 2: it has 7 fields separated by ';', not the 8 of SILSO's daily file"},
        {"nine fields", good + "2014;02;02;2014.089; 118; 12.6;  15;1;x\n",
         "line 2: it has more than 8 fields separated by ';'"},
        {"commas", "2014,02,01,2014.086,94,8.0,9,1\n",
         "line 1: it has 1 field separated by ';', not the 8 of SILSO's daily file"},
        {"a decimal comma", "2014;02;01;2014,086;  94;  8.0;   9;1\n", "line 1: its decimal year is not a number"},
        {"a number below -1", "2014;02;01;2014.086;  -2;  8.0;   9;1\n",
         "line 1: its sunspot number is not 0 or more, nor -1"},
        {"a number that is not one", "2014;02;01;2014.086; nan;  8.0;   9;1\n",
         "line 1: its sunspot number is not 0 or more, nor -1"},
        {"a signed number", "2014;02;01;2014.086; +94;  8.0;   9;1\n",
         "line 1: its sunspot number is not 0 or more, nor -1"},
        {"a deviation below -1", "2014;02;01;2014.086;  94; -8.0;   9;1\n",
         "line 1: its standard deviation is not 0 or more, nor -1"},
        {"observations below 0", "2014;02;01;2014.086;  94;  8.0;  -9;1\n",
         "line 1: its number of observations is not 0 or more"},
        {"a marker of 2", "2014;02;01;2014.086;  94;  8.0;   9;2\n",
         "line 1: its last field is not 1 (definitive) or 0 (provisional)"},
        {"a day twice", good + good, "line 2: 2014-02-01 does not follow 2014-02-01"},
        {"a day out of order", "2014;02;02;2014.089; 118; 12.6;  15;1\n" + good,
         "line 2: 2014-02-01 does not follow 2014-02-02"},
        {"a long line", good + std::string(300, ' ') + "\n", "line 2: it is longer than 256 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const SilsoReading r = ReadSilsoDaily(c.Text);
        // The whole message is compared, so any change of wording in the reader has to be made in
        // this table too.
        EXPECT_EQ(r.Problem, c.Problem);
        // Reading is all or nothing: even where a good line came before the bad one, its day is
        // not returned.
        EXPECT_TRUE(r.Days.empty());
    }
}

// Two failures that need different messages: a relative name that matches nothing, and the source
// directory, which exists but cannot be read as a file. Both messages begin with the path just as
// it was passed.
TEST(SilsoDaily, AFileThatIsNotThereOrNotAFile) {
    EXPECT_EQ(ReadSilsoDailyFile("no-such-SN_d_tot.csv").Problem, "no-such-SN_d_tot.csv does not exist");
    EXPECT_EQ(ReadSilsoDailyFile(ORVEL_SOURCE_DIR).Problem, std::string(ORVEL_SOURCE_DIR) + " is not a regular file");
}
