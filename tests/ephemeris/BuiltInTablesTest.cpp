/*
 * Checks the built-in solar rows for 1990 to 2005: calendar order, decimal precision, rotation
 * numbers, agreement with the formulas, and their place in the lookup done by LoadYearTable. A
 * year's rows are found by its offset from FirstBuiltInYear, and AllBuiltInRows joins the years
 * into one run so that day-to-day checks also cross year ends. The loading tests set TableYear and
 * DataFileName first, call LoadYearTable, then look at the source it reports and the rows it left
 * in the same object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <vector>

#include "ephemeris/BuiltInYears.h"
#include "foundation/Calendar.h"
#include "ephemeris/YearTable.h"
#include "support/TempDir.h"
#include "ephemeris/DataFile.h"
#include "ephemeris/FormulaYear.h"

using namespace orvel;

namespace {

// Every built-in row from 1990-01-01 to 2005-12-31, in order.
std::vector<DailyEphemeris> AllBuiltInRows() {
    std::vector<DailyEphemeris> rows;
    for (int y = FirstBuiltInYear; y <= LastBuiltInYear; ++y) {
        const auto year = BuiltInEphemeris[y - FirstBuiltInYear];
        rows.insert(rows.end(), year.begin(), year.end());
    }
    return rows;
}

// Scans the year for the date and gives nullptr when it is absent, such as 30 February. The year
// is used as an index without a check, so it must lie between FirstBuiltInYear and
// LastBuiltInYear.
const DailyEphemeris* BuiltInRowOn(int year, int month, int day) {
    for (const DailyEphemeris& r : BuiltInEphemeris[year - FirstBuiltInYear])
        if (r.Month == month && r.Day == day) return &r;
    return nullptr;
}

// True when `value` holds exactly the double nearest to a decimal of `decimals` places.
bool HasDecimals(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Rounds to a whole number of units and divides back, which gives the double nearest to that
    // decimal. With two places, 2.19 becomes 219 and returns as 2.19, while 2.193 also becomes 219
    // and no longer matches.
    return std::floor(value * scale + 0.5) / scale == value;
}

// The signed difference a - b folded into (-period/2, period/2].
double Folded(double a, double b, double period) {
    // fmod leaves a value strictly between -period and period, so one correction below is enough.
    // For right ascensions 23.999 and 0.001 with period 24, 23.998 exceeds 12 and becomes -0.002.
    double d = std::fmod(a - b, period);
    if (d > period / 2) d -= period;
    if (d <= -period / 2) d += period;
    return d;
}

}  // namespace

TEST(BuiltInTables, EveryDateOnceInOrder) {
    for (int y = FirstBuiltInYear; y <= LastBuiltInYear; ++y) {
        SCOPED_TRACE(y);
        ASSERT_TRUE(HasBuiltInYear(y));
        const auto rows = BuiltInEphemeris[y - FirstBuiltInYear];
        // The leap years are written out, so the expected row count does not depend on IsLeapYear.
        const bool leap = y == 1992 || y == 1996 || y == 2000 || y == 2004;
        ASSERT_EQ(rows.size(), leap ? 366u : 365u);
        // Day starts at 0 because the loop steps it before comparing. After 31 January it reaches
        // 32, which is past the month's length, and the expected date turns to 1 February.
        int month = 1, day = 0;
        for (const DailyEphemeris& r : rows) {
            if (++day > MonthLength(y, month)) {
                day = 1;
                ++month;
            }
            ASSERT_EQ(r.Year, y);
            ASSERT_EQ(r.Month, month);
            ASSERT_EQ(r.Day, day);
        }
    }
    EXPECT_FALSE(HasBuiltInYear(1989));
    EXPECT_FALSE(HasBuiltInYear(2006));
}

TEST(BuiltInTables, AlmanacPrecisionAndRanges) {
    for (const DailyEphemeris& r : AllBuiltInRows()) {
        SCOPED_TRACE(testing::Message() << r.Year << "-" << r.Month << "-" << r.Day);
        ASSERT_TRUE(HasDecimals(r.RA, 6)) << r.RA;
        ASSERT_TRUE(HasDecimals(r.Dec, 6)) << r.Dec;
        ASSERT_TRUE(HasDecimals(r.B0, 2)) << r.B0;
        ASSERT_TRUE(HasDecimals(r.L0, 2)) << r.L0;
        ASSERT_TRUE(HasDecimals(r.P, 2)) << r.P;
        ASSERT_TRUE(HasDecimals(r.DiamSec, 1)) << r.DiamSec;
        ASSERT_TRUE(r.RA >= 0 && r.RA < 24);
        // Unlike right ascension, which must stay below 24, L0 may equal its upper bound: rounding
        // to two places turns 359.996 into 360.00. The seconds below may reach 60 in the same way,
        // as 59.96 rounds to 60.0.
        ASSERT_TRUE(r.L0 >= 0 && r.L0 <= 360);
        ASSERT_TRUE(r.DiamSec >= 0 && r.DiamSec <= 60);
        ASSERT_TRUE(r.DiamMin == 31 || r.DiamMin == 32);
    }
}

TEST(BuiltInTables, RotationRisesOnTheDateAfterEachWrapAcrossYearEnds) {
    const std::vector<DailyEphemeris> rows = AllBuiltInRows();
    EXPECT_EQ(rows.front().CR, 1824);
    int rises = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // L0 falls from one day to the next, so a larger value than the day before means it has
        // passed zero and a new rotation has begun.
        const int expected = rows[i].L0 > rows[i - 1].L0 ? 1 : 0;
        ASSERT_EQ(rows[i].CR - rows[i - 1].CR, expected)
            << rows[i].Year << "-" << rows[i].Month << "-" << rows[i].Day;
        rises += expected;
    }
    // Starting from 1824, 214 rises put the last row in rotation 2038.
    EXPECT_EQ(rises, 214);
    // A wrap between two years.
    EXPECT_EQ(BuiltInRowOn(1994, 12, 31)->L0, 2.19);
    EXPECT_EQ(BuiltInRowOn(1994, 12, 31)->CR, 1890);
    EXPECT_EQ(BuiltInRowOn(1995, 1, 1)->L0, 349.02);
    EXPECT_EQ(BuiltInRowOn(1995, 1, 1)->CR, 1891);
}

TEST(BuiltInTables, SixtySecondsOnExactlyThreeDates) {
    std::vector<std::string> dates;
    for (const DailyEphemeris& r : AllBuiltInRows())
        if (r.DiamSec == 60.0) {
            // A diameter of 31 minutes and 60.0 seconds is the same as 32 minutes flat, so the
            // minutes must not have been carried as well.
            EXPECT_EQ(r.DiamMin, 31);
            dates.push_back(std::to_string(r.Year) + "-" + std::to_string(r.Month) + "-" + std::to_string(r.Day));
        }
    EXPECT_EQ(dates, (std::vector<std::string>{"1990-10-1", "1994-4-8", "2001-4-8"}));
}

// The formulas are good to a few hundredths of a degree over these years: the
// tables must agree with them within that, and on the rotation number exactly.
TEST(BuiltInTables, AgreeWithTheFormulas) {
    // Keeps the largest absolute difference seen for one quantity and the date it fell on. An
    // equal difference later does not replace the first date.
    struct Margin {
        Margin(const char* w, double l) : what(w), limit(l) {}
        const char* what;
        double limit;
        double worst = 0.0;
        std::string where;
        void See(double difference, const DailyEphemeris& r) {
            if (std::fabs(difference) > worst) {
                worst = std::fabs(difference);
                where = std::to_string(r.Year) + "-" + std::to_string(r.Month) + "-" + std::to_string(r.Day);
            }
        }
    };
    Margin ra{"RA (h)", 0.002}, dec{"Dec", 0.01}, b0{"B0", 0.01}, l0{"L0", 0.06}, p{"P", 0.02}, diam{"diameter (\")", 0.3};
    for (int y = FirstBuiltInYear; y <= LastBuiltInYear; ++y) {
        YearTableArray computed{};
        ComputeYear(y, computed);
        const auto rows = BuiltInEphemeris[y - FirstBuiltInYear];
        // Slot i means the same date in both arrays, since both start at 1 January and run without
        // gaps; a missing row would shift each comparison after it.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const DailyEphemeris& t = rows[i];
            const DailyEphemeris& c = computed[i];
            // Right ascension and L0 are circular, so they are folded: 359.99 against 0.01 must
            // count as 0.02 apart, not as nearly a full turn. The other quantities do not wrap and
            // are subtracted directly.
            ra.See(Folded(t.RA, c.RA, 24), t);
            dec.See(t.Dec - c.Dec, t);
            b0.See(t.B0 - c.B0, t);
            l0.See(Folded(t.L0, c.L0, 360), t);
            p.See(t.P - c.P, t);
            // Compared as total seconds, so that 31 minutes 60.0 seconds and 32 minutes 0.0
            // seconds both give 1920 and do not differ by a minute.
            diam.See((t.DiamMin * 60 + t.DiamSec) - (c.DiamMin * 60 + c.DiamSec), t);
            ASSERT_EQ(t.CR, c.CR) << y << " slot " << i;
        }
    }
    // The limits are tested only after the whole span has been seen, so a failure names the worst
    // date instead of the first one over the limit.
    for (const Margin* m : {&ra, &dec, &b0, &l0, &p, &diam}) {
        EXPECT_LE(m->worst, m->limit) << m->what << " on " << m->where;
        std::cout << "worst " << m->what << " difference " << m->worst << " of " << m->limit << " on " << m->where
                  << "\n";
    }
}

TEST(BuiltInTables, LoadYearTableTakesThemWhenNoDataFile) {
    const orveltest::TempWorkDir dir;
    for (const int year : {1990, 1995, 2000, 2005}) {
        SCOPED_TRACE(year);
        for (const bool withName : {true, false}) {
            EphemerisYear y;
            y.TableYear = year;
            y.DataFileName = withName ? DataFileNameFor(year) : "";
            EXPECT_EQ(LoadYearTable(y).Source, TableSource::BuiltIn);
            EXPECT_TRUE(y.Tabulated);
            const auto rows = BuiltInEphemeris[year - FirstBuiltInYear];
            // The count is asserted first because the comparison below takes its length from the
            // built-in rows alone.
            ASSERT_EQ(y.TableDays, static_cast<int>(rows.size()));
            EXPECT_TRUE(std::equal(rows.begin(), rows.end(), y.YearTable.begin(),
                                   [](const DailyEphemeris& a, const DailyEphemeris& b) {
                                       // A byte comparison demands an unchanged copy: even 0.0
                                       // against -0.0 would fail, though the two compare equal as
                                       // numbers.
                                       return std::memcmp(&a, &b, sizeof a) == 0;
                                   }));
        }
    }
}

TEST(BuiltInTables, ADataFileStillTakesPrecedence) {
    const orveltest::TempWorkDir dir;
    // The file covers two days only, and its 18.7 for 1 January is coarser than the six-place
    // tables, so the source of a loaded row can be told from its values.
    dir.Write("orveldata1995.txt",
              "Solar ephemeris 1995 copied from an almanac\n"
              "Year Mon Day RA Dec B0 L0 P Min Sec CR\n"
              "1995 Jan 1 18.7 -23.1 -2.9 349.1 2.3 32 35.5 1891\n"
              "1995 Jan 2 18.8 -23.0 -3.0 335.9 1.8 32 35.5 1891\n");
    EphemerisYear y;
    y.TableYear = 1995;
    y.DataFileName = DataFileNameFor(1995);
    EXPECT_EQ(LoadYearTable(y).Source, TableSource::DataFile);
    EXPECT_TRUE(y.Tabulated);
    // A short file is not topped up from the built-in year: the count stays at the two rows it
    // supplied.
    EXPECT_EQ(y.TableDays, 2);
    EXPECT_EQ(y.YearTable[0].RA, 18.7);
    EXPECT_EQ(y.YearTable[1].L0, 335.9);
    EXPECT_EQ(y.YearTable[2].Month, 0);  // the built-in year's 3 January is not there
}
