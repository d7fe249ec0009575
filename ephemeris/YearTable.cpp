#include "ephemeris/YearTable.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <string_view>

#include "ephemeris/OrvelDataU.h"
#include "ephemeris/OrvelFunctionsU.h"
#include "ephemeris/WordReader.h"

namespace orvel {

std::string DataFileNameFor(int year) { return "orveldata" + std::to_string(year) + ".txt"; }

TableSource LoadYearTable(EphemerisYear& year) {
    // Clear the first 366 slots; RA, Dec and the last slot are left as they are.
    for (int i = 0; i < 366; ++i) {
        DailyEphemeris& row = year.YearTable[i];
        row.Year = row.Month = row.Day = 0;
        row.B0 = row.L0 = row.P = 0.0;
        row.DiamMin = 0;
        row.DiamSec = 0.0;
        row.CR = 0;
    }
    if (!year.DataFileName.empty()) {
        std::ifstream file(year.DataFileName, std::ios::binary);
        if (file.is_open()) {
            year.Tabulated = true;
            year.TableDays = ReadDataFile(file, year.YearTable);
            return TableSource::DataFile;
        }
    }
    if (year.TableYear >= FirstBuiltInYear && year.TableYear <= LastBuiltInYear && HasBuiltInYear(year.TableYear)) {
        year.Tabulated = true;
        year.TableDays = CopyBuiltInYear(year.TableYear, year.YearTable);
        return TableSource::BuiltIn;
    }
    year.Tabulated = false;
    year.TableDays = ComputeYear(year.TableYear, year.YearTable);
    return TableSource::Computed;
}

EphemerisYear LoadYear(int year, TableSource* source) {
    EphemerisYear loaded;
    loaded.TableYear = year;
    loaded.DataFileName = DataFileNameFor(year);
    const TableSource from = LoadYearTable(loaded);
    if (source) *source = from;
    return loaded;
}

int ComputeYear(int year, YearTableArray& table) {
    const int days = IsLeapYear(year) ? 366 : 365;
    // Rotation elements of the Sun (Carrington): inclination of the solar
    // equator 7.25 degrees; sidereal period 25.38 days; synodic 27.2753 days.
    constexpr double Inclination = 0.1265363707695889;  // radians
    constexpr double FixedObliquity = 0.4091400832525107;  // radians, 23.442 degrees
    int d = 0;
    int m = 1;
    for (int slot = 0; slot < days; ++slot) {
        ++d;
        if (d > MonthLength(year, m)) {
            d = 1;
            ++m;
        }
        DailyEphemeris& row = table[slot];
        row.Year = year;
        row.Month = m;
        row.Day = d;
        const double jd0 = JulianDay(year, m, d, 0, 0, 0);
        // Julian centuries from 1900 January 0.5.
        const double t = (jd0 - 2415020.0) * 2.7378507871321012e-05;
        const double lambda = SunLongitude(year, m, d, 0, 0, 0);
        SunEquatorial(year, m, d, 0, 0, 0, lambda, row.RA, row.Dec);
        // Longitude of the ascending node of the solar equator: 74 deg 22 min + 84 min per century.
        const double k = 84 * t * 0.016666666666666666 + 74 + 0.36666666666666664;
        const double eta = RadToDeg(std::atan2(std::cos(Inclination) * std::sin(DegToRad(k - lambda)),
                                               -std::cos(DegToRad(k - lambda))));
        // Rotation angle since the Carrington epoch.
        double theta = (jd0 - 2398220.0) * 0.039401103230890466 * 360;
        theta = theta - std::floor(theta * 0.002777777777777778) * 360;
        double l0 = (360 - theta) + eta;
        if (l0 > 360) l0 -= 360;
        if (l0 < 0) l0 += 360;
        row.L0 = l0;
        row.B0 = RadToDeg(std::asin(std::sin(Inclination) * std::sin(DegToRad(lambda - k))));
        const double x = RadToDeg(std::atan(std::tan(FixedObliquity) * -std::cos(DegToRad(lambda))));
        const double y = RadToDeg(std::atan(std::tan(Inclination) * -std::cos(DegToRad(k - lambda))));
        row.P = x + y;
        // Apparent diameter from the true anomaly.
        double nu = lambda - 282.768422;
        if (nu < 0) nu += 360;
        const double s = (std::cos(DegToRad(nu)) * 0.016713 + 1) * 0.5339889 / (1 - 0.016713 * 0.016713);
        row.DiamMin = static_cast<int>(std::floor(s * 60));
        row.DiamSec = (s * 60 - row.DiamMin) * 60;
        // Rotation 1690 began at JD 2444235.34.
        row.CR = static_cast<int>(std::floor((jd0 - 2444235.34) * 0.03666320810403552)) + 1690;
    }
    FixRotationNumbers(table, days);
    return days;
}

void FixRotationNumbers(YearTableArray& table, int tableDays) {
    for (int i = 0; i + 1 < tableDays && i + 1 < YearTableSlots; ++i) {
        DailyEphemeris& a = table[i];
        DailyEphemeris& b = table[i + 1];
        if (a.L0 - b.L0 < 0 && a.CR == b.CR) {
            if (360 - b.L0 > a.L0) a.CR = b.CR - 1;
            else b.CR = a.CR + 1;
        }
    }
}

namespace {

int MonthNumber(std::string_view word) {
    static constexpr std::string_view Names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string_view first = word.substr(0, 3);
    for (int i = 0; i < 12; ++i)
        if (first == Names[i]) return i + 1;
    return 0;
}

}  // namespace

int ReadDataFile(std::istream& in, YearTableArray& table) {
    WordReader words(in);
    // Header: a title line of seven words and a heading line of eleven.
    for (int i = 0; i < 18; ++i)
        if (!words.Next()) return 0;
    words.SkipWhite();

    int n = 0;
    while (n < YearTableSlots && !words.AtEnd()) {
        DailyEphemeris row;
        std::optional<std::int32_t> year, day, diamMin, cr;
        std::optional<double> ra, dec, b0, l0, p, diamSec;
        std::optional<std::string_view> w;

        if (!(w = words.Next()) || !(year = WordAsInteger(*w))) break;
        if (!(w = words.Next())) break;
        row.Month = MonthNumber(*w);  // 0 for a word that names no month
        if (!(w = words.Next()) || !(day = WordAsInteger(*w))) break;
        if (!(w = words.Next()) || !(ra = WordAsDecimal(*w))) break;
        if (!(w = words.Next()) || !(dec = WordAsDecimal(*w))) break;
        if (!(w = words.Next()) || !(b0 = WordAsDecimal(*w))) break;
        if (!(w = words.Next()) || !(l0 = WordAsDecimal(*w))) break;
        if (!(w = words.Next()) || !(p = WordAsDecimal(*w))) break;
        if (!(w = words.Next()) || !(diamMin = WordAsInteger(*w))) break;
        if (!(w = words.Next()) || !(diamSec = WordAsDecimal(*w))) break;
        if (!(w = words.Next()) || !(cr = WordAsInteger(*w))) break;

        row.Year = *year;
        row.Day = *day;
        row.RA = *ra;
        row.Dec = *dec;
        row.B0 = *b0;
        row.L0 = *l0;
        row.P = *p;
        row.DiamMin = *diamMin;
        row.DiamSec = *diamSec;
        row.CR = *cr;
        table[n] = row;
        ++n;
        words.SkipWhite();
    }
    return n;
}

}  // namespace orvel
