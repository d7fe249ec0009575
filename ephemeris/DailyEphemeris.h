// One day's solar ephemeris at 0h UT, and the year table that holds a year of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orvel {

struct DailyEphemeris {
    std::int32_t Year = 0;
    std::int32_t Month = 0;  // 1..12; 0 in a cleared slot or for an unknown month word
    std::int32_t Day = 0;
    double RA = 0.0;         // right ascension, decimal hours
    double Dec = 0.0;        // declination, degrees
    double B0 = 0.0;         // heliographic latitude of the disk centre, degrees
    double L0 = 0.0;         // Carrington longitude of the disk centre, degrees
    double P = 0.0;          // position angle of the rotation axis, degrees
    std::int32_t DiamMin = 0;  // apparent diameter, whole arc minutes
    double DiamSec = 0.0;      // remaining arc seconds
    std::int32_t CR = 0;       // Carrington rotation in progress at 0h UT
};

inline constexpr int YearTableSlots = 367;
using YearTableArray = std::array<DailyEphemeris, YearTableSlots>;

// Where LoadYearTable found the rows.
enum class TableSource { DataFile, BuiltIn, Computed };

// The loaded year. The window holds these under the same names.
struct EphemerisYear {
    YearTableArray YearTable{};
    std::int32_t TableDays = 0;  // the first TableDays slots are valid
    std::int32_t TableYear = 0;
    std::string DataFileName;    // bare name, looked up in the working directory
    bool Tabulated = false;      // rows from a data file or a built-in table
};

}  // namespace orvel
