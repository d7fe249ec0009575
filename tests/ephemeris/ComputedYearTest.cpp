/*
 * Checks the years computed from the formulas: reference rows, calendar order, the day on which
 * the rotation number changes, and the use of such years by LoadYearTable when no other source
 * supplies them. The ComputeYear tests go through a small holder that computes a whole year on
 * construction and then looks rows up by date. The loading tests fill in an EphemerisYear, call
 * LoadYearTable and check the reported source, the day count and the slots past the year's end.
 */
#include <gtest/gtest.h>

#include "foundation/Calendar.h"
#include "ephemeris/YearTable.h"
#include "support/Digits.h"
#include "support/TempDir.h"
#include "ephemeris/DataFile.h"
#include "ephemeris/FormulaYear.h"

using namespace orvel;

namespace {

// Owns one computed year. On searches only the filled rows and returns a reference into the
// holder, so the holder must outlive it. A date the year lacks, such as 29 February 2023, throws
// instead of yielding an empty row.
struct ComputedYear {
    YearTableArray rows{};
    int days = 0;
    explicit ComputedYear(int year) { days = ComputeYear(year, rows); }
    const DailyEphemeris& On(int month, int day) const {
        for (int i = 0; i < days; ++i)
            if (rows[i].Month == month && rows[i].Day == day) return rows[i];
        throw std::out_of_range("no such date");
    }
};

}  // namespace

TEST(ComputeYear, ReproducesReferenceRows) {
    struct Case {
        int y, m, d;
        const char *ra, *dec, *b0, *l0, *p;
        int diamMin;
        const char* diamSec;
        int cr;
    };
    const Case cases[] = {
        {1990, 1, 1, "18.747506", "-23.042814", "-3.020688", "330.038944", "2.157232", 32, "35.0049", 1824},
        {2010, 1, 1, "18.758988", "-23.027856", "-3.006808", "32.897490", "2.096068", 32, "35.0086", 2091},
        {2024, 2, 29, "22.763245", "-7.853429", "-7.207423", "170.562893", "-21.370624", 32, "20.3343", 2281},
        {2024, 6, 21, "6.008277", "23.438662", "1.750101", "117.868694", "-6.987299", 31, "31.5404", 2285},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        const ComputedYear year(c.y);
        const DailyEphemeris& r = year.On(c.m, c.d);
        EXPECT_EQ(r.Year, c.y);
        EXPECT_DIGITS(r.RA, c.ra);
        EXPECT_DIGITS(r.Dec, c.dec);
        EXPECT_DIGITS(r.B0, c.b0);
        EXPECT_DIGITS(r.L0, c.l0);
        EXPECT_DIGITS(r.P, c.p);
        EXPECT_EQ(r.DiamMin, c.diamMin);
        EXPECT_DIGITS(r.DiamSec, c.diamSec);
        EXPECT_EQ(r.CR, c.cr);
    }
}

TEST(ComputeYear, EveryDateOnceInOrder) {
    // 1900 and 2100 are century years without a leap day, 2000 and 2400 have one, and 1989 and
    // 2006 lie just outside the built-in range.
    for (const int y : {1900, 1989, 2000, 2006, 2023, 2024, 2100, 2400}) {
        SCOPED_TRACE(y);
        const ComputedYear year(y);
        ASSERT_EQ(year.days, IsLeapYear(y) ? 366 : 365);
        int month = 1, day = 0;
        for (int i = 0; i < year.days; ++i) {
            if (++day > MonthLength(y, month)) {
                day = 1;
                ++month;
            }
            ASSERT_EQ(year.rows[i].Year, y);
            ASSERT_EQ(year.rows[i].Month, month) << "slot " << i;
            ASSERT_EQ(year.rows[i].Day, day) << "slot " << i;
        }
        EXPECT_EQ(year.rows[year.days - 1].Month, 12);
        EXPECT_EQ(year.rows[year.days - 1].Day, 31);
    }
}

TEST(FixRotationNumbers, MovesTheChangeToTheWrap) {
    const ComputedYear y2008(2008);
    // L0 wraps between 20 and 21 March: the formula says 2068 for both days.
    EXPECT_DIGITS(y2008.On(3, 19).L0, "13.9084");
    // L0 drops by about 13.18 degrees a day, so 0.7249 on 20 March goes below zero and comes back
    // as 347.5407 on the 21st. The rotation number must rise on that day and not on the 20th.
    EXPECT_DIGITS(y2008.On(3, 20).L0, "0.7249");
    EXPECT_DIGITS(y2008.On(3, 21).L0, "347.5407");
    EXPECT_EQ(y2008.On(3, 19).CR, 2067);
    EXPECT_EQ(y2008.On(3, 20).CR, 2067);
    EXPECT_EQ(y2008.On(3, 21).CR, 2068);
    // Between 6 and 7 July it is the later day that moves up.
    EXPECT_DIGITS(y2008.On(7, 6).L0, "13.0437");
    // The wrap is narrow here: 13.0437 less about 13.235 is -0.191, which becomes 359.8086, so 7
    // July already belongs to the new rotation.
    EXPECT_DIGITS(y2008.On(7, 7).L0, "359.8086");
    EXPECT_EQ(y2008.On(7, 6).CR, 2071);
    EXPECT_EQ(y2008.On(7, 7).CR, 2072);
}

TEST(FixRotationNumbers, RotationRisesExactlyAtEachWrap) {
    for (int y = 1985; y <= 2030; ++y) {
        const ComputedYear year(y);
        // Stops one short of the last row because each step reads its successor. Years are
        // computed separately here, so the step from 31 December to 1 January is not compared.
        for (int i = 0; i + 1 < year.days; ++i) {
            const DailyEphemeris& a = year.rows[i];
            const DailyEphemeris& b = year.rows[i + 1];
            const int expected = b.L0 > a.L0 ? 1 : 0;
            ASSERT_EQ(b.CR - a.CR, expected) << y << " slot " << i;
        }
    }
}

TEST(LoadYearTable, FallsThroughToTheFormulas) {
    const orveltest::TempWorkDir dir;
    struct Case {
        int year;
        int days;
    };
    // The years lie outside 1990 to 2005, since a built-in year would be taken before the
    // formulas. 1989 and 2006 test both edges of that range.
    for (const Case c : {Case{1900, 365}, Case{1989, 365}, Case{2006, 365}, Case{2024, 366}, Case{2100, 365},
                         Case{2400, 366}}) {
        EphemerisYear y;
        y.TableYear = c.year;
        y.DataFileName = DataFileNameFor(c.year);
        EXPECT_EQ(LoadYearTable(y).Source, TableSource::Computed) << c.year;
        EXPECT_EQ(y.TableDays, c.days) << c.year;
        // Tabulated tells computed rows from those of a data file or the built-in tables, for
        // which it is true.
        EXPECT_FALSE(y.Tabulated) << c.year;
    }
}

TEST(LoadYearTable, DataFileNameIsTheBareYearName) {
    EXPECT_EQ(DataFileNameFor(2000), "orveldata2000.txt");
    EXPECT_EQ(DataFileNameFor(2006), "orveldata2006.txt");
}

TEST(LoadYearTable, ClearsWhatAnEarlierYearLeftBehind) {
    const orveltest::TempWorkDir dir;
    EphemerisYear y;
    y.TableYear = 2024;
    y.DataFileName = DataFileNameFor(2024);
    LoadYearTable(y);
    // Slot 365 is the 366th day, filled only in a leap year. Asserting that it holds December
    // first gives the later zero checks their meaning.
    ASSERT_EQ(y.YearTable[365].Month, 12);
    y.TableYear = 2023;
    y.DataFileName = DataFileNameFor(2023);
    // The same object is loaded again on purpose: 2023 fills slots 0 to 364, so anything left in
    // slot 365 could only come from 2024.
    LoadYearTable(y);
    EXPECT_EQ(y.TableDays, 365);
    EXPECT_EQ(y.YearTable[365].Month, 0);  // 2024's 31 December is gone
    EXPECT_EQ(y.YearTable[365].CR, 0);
}
