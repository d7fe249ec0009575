#include <gtest/gtest.h>

#include <cstring>

#include "ephemeris/SolarInstant.h"
#include "ephemeris/YearTable.h"
#include "support/Digits.h"
#include "support/TempDir.h"
#include "ephemeris/DataFile.h"
#include "ephemeris/FormulaYear.h"
#include "foundation/Calendar.h"

using namespace orvel;

namespace {

// A year from the formulas, whatever other sources the program has.
EphemerisYear ComputedTable(int year) {
    EphemerisYear y;
    y.TableYear = year;
    y.DataFileName = DataFileNameFor(year);
    y.TableDays = ComputeYear(year, y.YearTable);
    return y;
}

// The instant's year and the next from the formulas.
SolarFigures FromFormulas(const UTInstant& t, double lat, double lon) {
    YearTables years;
    years.Hold(ComputedTable(t.UTYear), TableSource::Computed);
    years.Hold(ComputedTable(t.UTYear + 1), TableSource::Computed);
    return ComputeInstant(years, t, lat, lon);
}

UTInstant At(int y, int mo, int d, int h, int mi, int s) { return UTInstant{y, mo, d, h, mi, s}; }

}  // namespace

// Figures at instants, from computed tables. Empty strings and -1 are not checked.
TEST(ComputeInstant, ReproducesReferenceInstants) {
    struct Case {
        const char* what;
        UTInstant t;
        double lat, lon;
        const char *ra, *dec, *b0, *l0, *p;
        int diamMin;
        const char* diamSec;
        int cr;
        const char *alt, *azi;
    };
    const Case cases[] = {
        {"midsummer noon", At(2010, 6, 21, 12, 0, 0), 51.5, 0.5, "6.000696", "23.43967", "1.761269", "289.874625",
         "-7.029508", 31, "31.554386", 2098, "61.939624", "180.128149"},
        {"west of Greenwich", At(2010, 6, 21, 12, 0, 0), 51.5, -0.5, "6.000696", "", "", "", "", -1, "", -1,
         "61.930423", "178.178055"},
        {"year end", At(2009, 12, 31, 18, 0, 0), 51.5, 0.5, "18.740576", "", "", "36.190152", "", -1, "", 2091,
         "-17.650233", "254.934045"},
        {"rotation begins during the day", At(2008, 3, 20, 6, 0, 0), 51.5, 0.5, "", "", "", "357.428858", "", -1, "",
         2068, "", ""},
        {"rotation at midnight", At(2008, 3, 20, 0, 0, 0), 51.5, 0.5, "", "", "", "0.7249", "", -1, "", 2067, "", ""},
        {"RA before its wrap", At(2010, 3, 20, 12, 0, 0), 51.5, 0.5, "23.986357", "", "", "", "", -1, "", -1, "", ""},
        {"RA after its wrap", At(2010, 3, 20, 23, 0, 0), 51.5, 0.5, "0.014209", "", "", "", "", -1, "", -1, "", ""},
        {"diameter falling through 32'", At(2010, 4, 7, 12, 0, 0), 51.5, 0.5, "", "", "", "", "", 32, "0.208213", -1,
         "", ""},
        {"diameter below 32'", At(2010, 4, 7, 21, 36, 0), 51.5, 0.5, "", "", "", "", "", 31, "59.988374", -1, "", ""},
        {"diameter rising to 32'", At(2010, 9, 30, 12, 0, 0), 51.5, 0.5, "", "", "", "", "", 31, "59.791918", -1, "",
         ""},
        {"diameter above 32'", At(2010, 9, 30, 21, 36, 0), 51.5, 0.5, "", "", "", "", "", 32, "0.011403", -1, "",
         ""},
        {"southern observer", At(1999, 1, 1, 6, 30, 15), -33.9, 18.4, "", "", "", "", "", -1, "", -1, "32.855867",
         "97.307066"},
        {"north pole", At(2010, 6, 21, 12, 0, 0), 90, 0.5, "", "", "", "", "", -1, "", -1, "23.43967", "180.065704"},
        {"south pole", At(2010, 6, 21, 12, 0, 0), -90, 0.5, "", "", "", "", "", -1, "", -1, "-23.43967",
         "359.934296"},
    };
    const orveltest::TempWorkDir dir;  // no data files about
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SolarFigures s = FromFormulas(c.t, c.lat, c.lon);
        const auto check = [](double v, const char* printed) {
            if (*printed) {
                EXPECT_DIGITS(v, printed);
            }
        };
        check(s.SunRA, c.ra);
        check(s.SunDec, c.dec);
        check(s.B0, c.b0);
        check(s.L0, c.l0);
        check(s.P, c.p);
        if (c.diamMin >= 0) {
            EXPECT_EQ(s.DiamMinutes, c.diamMin);
        }
        check(s.DiamSeconds, c.diamSec);
        if (c.cr >= 0) {
            EXPECT_EQ(s.CRNumber, c.cr);
        }
        check(s.SunAltitude, c.alt);
        check(s.SunAzimuth, c.azi);
    }
}

TEST(ComputeInstant, DayFractionOfTheTime) {
    EXPECT_EQ(DayFraction(12, 0, 0), 0.5);
    EXPECT_EQ(DayFraction(0, 0, 0), 0.0);
    EXPECT_DIGITS(DayFraction(21, 36, 0), "0.900000");
}

// 31 December interpolates towards the next year's first row, which is
// loaded once and kept: a data file that appears later is not read.
TEST(ComputeInstant, YearEndKeepsTheNextYearsTable) {
    const orveltest::TempWorkDir dir;
    YearTables years;
    const SolarFigures first = ComputeInstant(years, At(2009, 12, 31, 18, 0, 0), 51.5, 0.5);
    dir.Write(DataFileNameFor(2010), "a b c d e f g  h i j k l m n o p q r\n"
                                     "2010 Jan 1 1 1 1 1 1 32 1 1\n");
    const SolarFigures again = ComputeInstant(years, At(2009, 12, 31, 18, 0, 0), 51.5, 0.5);
    EXPECT_EQ(again.SunRA, first.SunRA);
    EXPECT_EQ(again.L0, first.L0);
    EXPECT_EQ(first.Source, TableSource::Computed);
    // Loading the year again reads its sources again.
    years.Load(2010);
    EXPECT_NE(ComputeInstant(years, At(2009, 12, 31, 18, 0, 0), 51.5, 0.5).SunRA, first.SunRA);
}
