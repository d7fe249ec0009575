// The day after a data file's last row at the file's precision: the
// almanac's row where neither the file nor a table of the next year gives
// one, as the faces' year tables take it (almanac/AlmanacRows.h).
//
// 31 December 2024 at 23:59 UT, orveldata2024.txt as orvel-cli datafile 2024
// writes it and no file for 2025 (a year the formulas would serve):
//   SunPy 4.1.2 (sunpy.coordinates.sun with astropy 5.2.1 and its built-in
//   ephemeris; sky_position at the equinox of date) at 2024-12-31 23:59 UTC:
//     L0 76.683640, B0 -3.026945, P 1.943653 degrees;
//     RA 18.7839562 h, Dec -22.998265 degrees.
//   The rows at 0h UT, rounded as the almanac prints them:
//     2024-12-31  RA 18.710361  Dec -23.077039  B0 -2.91  L0 89.84  P 2.43
//     2025-01-01  RA 18.784007  Dec -22.998208  B0 -3.03  L0 76.67  P 1.94
//   With f = 1439/1440 of the day, L0 = 89.84 + (76.67 - 89.84) f = 76.67915,
//   0.0045 degree from SunPy; B0 -3.02992 (0.003), P 1.94034 (0.003),
//   RA 18.783956 h, Dec -22.998263.
//   Towards the formulas' 1 January (L0 76.748774) instead, L0 comes to
//   76.75786 at 23:59: 0.074 degree from SunPy, where every other day of the
//   file agrees within 0.010.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "almanac/AlmanacRows.h"
#include "almanac/AlmanacSun.h"
#include "ephemeris/DataFile.h"
#include "support/TempDir.h"

namespace {

using namespace orvel;

void WriteAlmanacFile(const orveltest::TempWorkDir& dir, int year, int rows = 0) {
    YearTableArray table{};
    const int days = AlmanacYear(year, table);
    dir.Write(DataFileNameFor(year), DataFileText(year, table, rows ? rows : days));
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameFigures(const SolarFigures& a, const SolarFigures& b) {
    for (const auto m : {&SolarFigures::SunRA, &SolarFigures::SunDec, &SolarFigures::B0, &SolarFigures::L0,
                         &SolarFigures::P, &SolarFigures::DiamSeconds, &SolarFigures::SunAltitude,
                         &SolarFigures::SunAzimuth})
        EXPECT_TRUE(SameBits(a.*m, b.*m)) << a.*m << " " << b.*m;
    EXPECT_EQ(a.DiamMinutes, b.DiamMinutes);
    EXPECT_EQ(a.CRNumber, b.CRNumber);
    EXPECT_EQ(a.Source, b.Source);
}

TEST(YearEnd, ADataFilesLastDayRunsTowardsTheAlmanacsFirstOfJanuary) {
    const orveltest::TempWorkDir dir;
    WriteAlmanacFile(dir, 2024);
    const UTInstant t{2024, 12, 31, 23, 59, 0};
    YearTables years(AlmanacRows());
    const SolarFigures s = ComputeInstant(years, t, 51.5, 0.5);
    EXPECT_EQ(s.Source, TableSource::DataFile);
    EXPECT_NEAR(s.L0, 76.683640, 0.010);
    EXPECT_NEAR(s.B0, -3.026945, 0.010);
    EXPECT_NEAR(s.P, 1.943653, 0.010);
    EXPECT_NEAR(s.SunRA, 18.7839562, 1e-5);
    EXPECT_NEAR(s.SunDec, -22.998265, 1e-4);
    EXPECT_NEAR(s.L0, 89.84 + (76.67 - 89.84) * 1439.0 / 1440.0, 1e-9);  // the hand working above
    EXPECT_EQ(s.CRNumber, 2292);

    // As if 2025's file were there, to the bit.
    WriteAlmanacFile(dir, 2025);
    YearTables both;
    ExpectSameFigures(ComputeInstant(both, t, 51.5, 0.5), s);

    // Without the almanac the ephemeris has only the formulas for 2025.
    std::filesystem::remove(dir.Path() / DataFileNameFor(2025));
    YearTables alone;
    EXPECT_NEAR(ComputeInstant(alone, t, 51.5, 0.5).L0, 76.75786, 1e-4);
}

// The next year's own table comes first when it has one: a data file, or a
// built-in year; and a year of the formulas keeps the formulas' next day.
TEST(YearEnd, TheNextYearsOwnTableComesFirst) {
    const orveltest::TempWorkDir dir;
    WriteAlmanacFile(dir, 1989);
    YearTables years(AlmanacRows()), plain;
    for (const UTInstant t : {UTInstant{1989, 12, 31, 18, 0, 0},    // towards built-in 1990
                              UTInstant{2030, 12, 31, 18, 0, 0}}) {  // the formulas' year to the formulas'
        SCOPED_TRACE(t.UTYear);
        ExpectSameFigures(ComputeInstant(years, t, 51.5, 0.5), ComputeInstant(plain, t, 51.5, 0.5));
    }
}

// A short file's last row is no longer held through its day: it runs
// towards the almanac's next day, as the whole file's row would.
TEST(YearEnd, AShortFilesLastRowRunsTowardsTheAlmanacsNextDay) {
    const orveltest::TempWorkDir dir;
    WriteAlmanacFile(dir, 2024, 60);  // 1 January to 29 February
    const UTInstant t{2024, 2, 29, 18, 0, 0};
    YearTables years(AlmanacRows());
    ASSERT_EQ(years.Get(2024).Report().Problem, DataFileProblem::Short);
    const SolarFigures shortFile = ComputeInstant(years, t, 51.5, 0.5);
    WriteAlmanacFile(dir, 2024);
    YearTables whole;
    ExpectSameFigures(ComputeInstant(whole, t, 51.5, 0.5), shortFile);
    // The almanac's row of 1 March, once the file's, once computed.
    const std::optional<DailyEphemeris> march = AlmanacRowOf(2024, 3, 1);
    ASSERT_TRUE(march);
    EXPECT_EQ(march->L0, whole.Get(2024).Table().YearTable[60].L0);
    EXPECT_FALSE(AlmanacRowOf(2024, 2, 30));
    EXPECT_FALSE(AlmanacRowOf(2401, 1, 1));
}

}  // namespace
