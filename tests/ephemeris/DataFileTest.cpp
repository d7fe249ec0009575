#include <gtest/gtest.h>

#include <charconv>
#include <sstream>

#include "ephemeris/SolarInstant.h"
#include "foundation/WordReader.h"
#include "ephemeris/YearTable.h"
#include "support/TempDir.h"
#include "ephemeris/DataFile.h"
#include "ephemeris/FormulaYear.h"

using namespace orvel;

namespace {

const char* const MonthWords[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string Num(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, end);
}

std::string Header() {
    return "Solar ephemeris of the year, 0h UT\n"
           "Year Month Day RA Dec B0 L0 P DiamMin DiamSec CR\n";
}

std::string RowText(const DailyEphemeris& r, const char* month = nullptr) {
    return std::to_string(r.Year) + " " + (month ? month : MonthWords[r.Month - 1]) + " " + std::to_string(r.Day) +
           " " + Num(r.RA) + " " + Num(r.Dec) + " " + Num(r.B0) + " " + Num(r.L0) + " " + Num(r.P) + " " +
           std::to_string(r.DiamMin) + " " + Num(r.DiamSec) + " " + std::to_string(r.CR);
}

// The rows of a computed year, written in the data-file format.
struct Fixture {
    YearTableArray rows{};
    int days;
    explicit Fixture(int year) : days(ComputeYear(year, rows)) {}
    std::string File(int count, const std::string& separator = "\n") const {
        std::string s = Header();
        for (int i = 0; i < count; ++i) s += RowText(rows[i % days]) + separator;
        return s;
    }
};

int Read(const std::string& bytes, YearTableArray& table) {
    std::istringstream in(bytes);
    return ReadDataFile(in, table);
}

EphemerisYear Load(int year) {
    EphemerisYear y;
    y.TableYear = year;
    y.DataFileName = DataFileNameFor(year);
    LoadYearTable(y);
    return y;
}

}  // namespace

TEST(ReadDataFile, CountsWhatTheFileHolds) {
    const Fixture f(2006);
    std::string noFinalBreak = f.File(365);
    noFinalBreak.pop_back();
    std::string twoPerLine = Header();
    for (int i = 0; i < 365; ++i) twoPerLine += RowText(f.rows[i]) + (i % 2 ? "\n" : "   ");
    std::string blankLines = Header() + "\n\n";
    for (int i = 0; i < 365; ++i) blankLines += RowText(f.rows[i]) + "\r\n\r\n\t \n";
    std::string splitRow = Header();
    for (int i = 0; i < 365; ++i) {
        std::string row = RowText(f.rows[i]);
        row[row.find(' ', 12)] = '\n';  // a row may run over two lines
        splitRow += row + "\n";
    }
    struct Case {
        const char* what;
        std::string bytes;
        int days;
    };
    const Case cases[] = {
        {"final line break", f.File(365), 365},
        {"no final line break", noFinalBreak, 365},
        {"two rows on a line", twoPerLine, 365},
        {"blank lines and CR LF", blankLines, 365},
        {"a row split over lines", splitRow, 365},
        {"more rows than slots", f.File(400), YearTableSlots},
        {"empty file", "", 0},
        {"header only", Header(), 0},
        {"header cut short", "Solar ephemeris for", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        YearTableArray table{};
        ASSERT_EQ(Read(c.bytes, table), c.days);
        for (int i = 0; i < std::min(c.days, 365); ++i) {
            EXPECT_EQ(table[i].Month, f.rows[i].Month);
            EXPECT_EQ(table[i].Day, f.rows[i].Day);
            EXPECT_NEAR(table[i].L0, f.rows[i].L0, 1e-6);
            EXPECT_EQ(table[i].CR, f.rows[i].CR);
        }
    }
}

TEST(ReadDataFile, StopsAtABadFieldOrAShortRow) {
    const Fixture f(2006);
    std::string garbage = Header();
    for (int i = 0; i < 20; ++i) {
        std::string row = RowText(f.rows[i]);
        if (i == 10) row.replace(row.find(' ', 12), 1, " 12,5x ");  // a field that is no number
        garbage += row + "\n";
    }
    std::string truncated = f.File(30);
    truncated += "2006 Jan 31 20.9";  // a last row of four fields
    const std::string exponent = Header() + "2006 Jan 1 1.875e1 -2.3e+1 -3 3.3E2 2 32 3.5e1 2024\n";
    struct Case {
        const char* what;
        std::string bytes;
        int days;
    };
    const Case cases[] = {
        {"garbage field mid-file", garbage, 10},
        {"truncated last row", truncated, 30},
        {"integer field with a fraction", Header() + "2006 Jan 1.5 1 1 1 1 1 32 1 2024\n", 0},
        {"integer beyond 32 bits", Header() + "2006 Jan 1 1 1 1 1 1 32 1 99999999999\n", 0},
        {"infinity is not a number", Header() + "2006 Jan 1 inf 1 1 1 1 32 1 2024\n", 0},
        {"exponents and signs", exponent, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        YearTableArray table{};
        EXPECT_EQ(Read(c.bytes, table), c.days);
        for (int i = c.days; i < YearTableSlots; ++i) ASSERT_EQ(table[i].Year, 0) << "slot " << i << " written";
    }
    YearTableArray table{};
    ASSERT_EQ(Read(exponent, table), 1);
    EXPECT_EQ(table[0].RA, 18.75);
    EXPECT_EQ(table[0].Dec, -23.0);
    EXPECT_EQ(table[0].L0, 330.0);
    EXPECT_EQ(table[0].DiamSec, 35.0);
}

// A file that a failed write cut off ends in the middle of a row, with no
// line end: a last field that lost its digits is not taken for a figure.
TEST(ReadDataFile, ARowCutOffByTheEndOfTheFileIsNoRow) {
    const Fixture f(2006);
    const std::string whole = f.File(61);  // to 2 March, the last row ending "... 2040\n"
    const std::string noLineEnd = whole.substr(0, whole.size() - 1);
    struct Case {
        const char* what;
        std::string bytes;
        int days;
        int lastCR;
    };
    const Case cases[] = {
        {"cut two digits into the rotation number", noLineEnd.substr(0, noLineEnd.size() - 2), 60, f.rows[59].CR},
        {"cut into the diameter's seconds", noLineEnd.substr(0, noLineEnd.rfind(' ') - 5) + " 2040", 60, f.rows[59].CR},
        {"a whole last row without its line end", noLineEnd, 61, f.rows[60].CR},
        {"a whole last row with its line end", whole, 61, f.rows[60].CR},
        {"a short rotation number ending a line", whole.substr(0, whole.size() - 3) + "\n", 61, 20},
        {"a lone row of short fields", Header() + "2006 Jan 1 1 1 1 1 1 32 1 5", 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        YearTableArray table{};
        ASSERT_EQ(Read(c.bytes, table), c.days);
        EXPECT_EQ(table[c.days - 1].CR, c.lastCR);
    }
}

TEST(ReadDataFile, MonthWordsAreMatchedByTheirFirstThreeLetters) {
    const Fixture f(2006);
    const DailyEphemeris& jan1 = f.rows[0];
    const std::string file = Header() + RowText(jan1, "JAN") + "\n" + RowText(jan1, "jan") + "\n" +
                             RowText(jan1, "January") + "\n" + RowText(jan1, "Ja") + "\n";
    YearTableArray table{};
    ASSERT_EQ(Read(file, table), 4);
    EXPECT_EQ(table[0].Month, 0);
    EXPECT_EQ(table[1].Month, 0);
    EXPECT_EQ(table[2].Month, 1);
    EXPECT_EQ(table[3].Month, 0);
}

TEST(ReadDataFile, AnyBytesLoadWithoutHarm) {
    std::string noise;
    unsigned state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1103515245 + 12345;
        noise += static_cast<char>(state >> 16);
    }
    const std::string longWord(3'000'000, '7');  // one enormous "number"
    const std::string nul("\0\0\0 \0", 5);
    for (const std::string& bytes : {noise, longWord, Header() + longWord, nul, Header() + nul}) {
        YearTableArray table{};
        const int n = Read(bytes, table);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, YearTableSlots);
    }
}

TEST(LoadYearTable, DataFileTakesPrecedence) {
    const orveltest::TempWorkDir dir;
    const Fixture f(2006);
    dir.Write("orveldata2006.txt", f.File(365));
    const EphemerisYear y = Load(2006);
    EXPECT_TRUE(y.Tabulated);
    EXPECT_EQ(y.TableDays, 365);
    EXPECT_NEAR(y.YearTable[100].L0, f.rows[100].L0, 1e-6);
    EXPECT_EQ(y.YearTable[100].RA, std::strtod(Num(f.rows[100].RA).c_str(), nullptr));  // the file's digits

    EphemerisYear other = Load(2007);  // no file for that year
    EXPECT_FALSE(other.Tabulated);

    EphemerisYear unnamed;
    unnamed.TableYear = 2006;  // an empty name counts as no file
    EXPECT_EQ(LoadYearTable(unnamed).Source, TableSource::Computed);
    EXPECT_FALSE(unnamed.Tabulated);
    EXPECT_EQ(unnamed.TableDays, 365);
}

TEST(ComputeInstant, StaysWithinAShortDataFile) {
    const orveltest::TempWorkDir dir;
    const Fixture f(2006);
    dir.Write("orveldata2006.txt", f.File(40));  // 1 January to 9 February
    YearTables years;
    const LoadedYear& y = years.Get(2006);
    ASSERT_EQ(y.Table().TableDays, 40);
    EXPECT_EQ(y.Report().Problem, DataFileProblem::Short);
    EXPECT_EQ(y.Report().DatesCovered, 40);

    EphemerisYear computed;
    computed.TableYear = 2006;
    computed.TableDays = ComputeYear(2006, computed.YearTable);
    YearTables formulas;
    formulas.Hold(computed, TableSource::Computed);

    // A date the file does not cover comes from the formulas, and is shown
    // at their precision.
    const UTInstant june{2006, 6, 1, 12, 0, 0};
    const SolarFigures a = ComputeInstant(years, june, 51.5, 0.5);
    const SolarFigures b = ComputeInstant(formulas, june, 51.5, 0.5);
    EXPECT_EQ(a.SunRA, b.SunRA);
    EXPECT_EQ(a.L0, b.L0);
    EXPECT_EQ(a.CRNumber, b.CRNumber);
    EXPECT_EQ(a.SunAltitude, b.SunAltitude);
    EXPECT_FALSE(a.Tabulated());
    EXPECT_TRUE(ComputeInstant(years, UTInstant{2006, 1, 5, 0, 0, 0}, 51.5, 0.5).Tabulated());

    // The last row, 9 February, has no next row: its own values hold.
    const SolarFigures last = ComputeInstant(years, UTInstant{2006, 2, 9, 18, 0, 0}, 51.5, 0.5);
    const DailyEphemeris& row = y.Table().YearTable[39];
    EXPECT_EQ(last.SunRA, row.RA);
    EXPECT_EQ(last.L0, row.L0);
    EXPECT_EQ(last.CRNumber, row.CR);
    EXPECT_EQ(last.DiamMinutes, row.DiamMin);
    EXPECT_EQ(last.DiamSeconds, row.DiamSec);
}

TEST(ComputeInstant, YearEndTakesTheNextYearsOwnSource) {
    const orveltest::TempWorkDir dir;
    const Fixture f2007(2007);
    std::string next = Header();
    DailyEphemeris jan1 = f2007.rows[0];
    jan1.RA = 18.9;  // a value only the file has
    next += RowText(jan1) + "\n";
    dir.Write("orveldata2007.txt", next);

    YearTables years;
    const DailyEphemeris dec31 = years.Get(2006).Table().YearTable[364];
    const SolarFigures s = ComputeInstant(years, UTInstant{2006, 12, 31, 12, 0, 0}, 51.5, 0.5);
    EXPECT_DOUBLE_EQ(s.SunRA, (18.9 - dec31.RA) * 0.5 + dec31.RA);

    // An empty file for the next year: its first row comes from the formulas.
    dir.Write("orveldata2007.txt", Header());
    years.Load(2007);
    const SolarFigures t = ComputeInstant(years, UTInstant{2006, 12, 31, 12, 0, 0}, 51.5, 0.5);
    EXPECT_DOUBLE_EQ(t.SunRA, (f2007.rows[0].RA - dec31.RA) * 0.5 + dec31.RA);
}

TEST(WordReader, NumbersMustFillTheirWord) {
    EXPECT_EQ(WordAsInteger("+5"), 5);
    EXPECT_EQ(WordAsInteger("-5"), -5);
    for (const char* no : {"+-5", "++5", "+", "5x", "1.0", "", "2147483648"}) EXPECT_FALSE(WordAsInteger(no)) << no;
    EXPECT_EQ(WordAsDecimal("+.5"), 0.5);
    EXPECT_EQ(WordAsDecimal("-2.5e1"), -25.0);
    for (const char* no : {"+-5", "inf", "nan", "0x1p3", ".", "e5", "1e999", "1,5"}) EXPECT_FALSE(WordAsDecimal(no)) << no;

    std::istringstream in("  alpha\tbeta\r\n" + std::string(1000, '9') + " 7 " + std::string(50, 'x'));
    WordReader words(in, 1040);
    EXPECT_EQ(words.Next(), "alpha");
    EXPECT_EQ(words.Next(), "beta");
    const auto longWord = words.Next();
    ASSERT_TRUE(longWord);
    EXPECT_EQ(longWord->front(), '9');
    EXPECT_FALSE(WordAsInteger(*longWord));  // too long to be a number
    EXPECT_EQ(words.Next(), "7");
    EXPECT_EQ(words.Next()->size(), 1040 - 1017u);  // the byte limit ends the input mid-word
    EXPECT_FALSE(words.Next());
}
