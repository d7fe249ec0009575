#include "almanac/AlmanacDataFile.h"

#include <filesystem>
#include <system_error>

#include "almanac/AlmanacSun.h"
#include "ephemeris/BuiltInYears.h"
#include "ephemeris/DataFile.h"

namespace orvel {

bool HasNoTable(int year) {
    std::error_code ignored;
    return !HasBuiltInYear(year) && !std::filesystem::exists(DataFileNameFor(year), ignored);
}

AlmanacDataFile AlmanacDataFileOf(int year) {
    YearTableArray table{};
    AlmanacDataFile file;
    file.Name = DataFileNameFor(year);
    file.Rows = AlmanacYear(year, table);
    file.Text = DataFileText(year, table, file.Rows);
    return file;
}

}  // namespace orvel
