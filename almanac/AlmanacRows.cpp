#include "almanac/AlmanacRows.h"

#include "almanac/AlmanacSun.h"
#include "foundation/Calendar.h"

namespace orvel {

namespace {

// The years the almanac's Delta T and rotation count are written for.
constexpr int FirstYearServed = 1600, LastYearServed = 2400;

}  // namespace

std::optional<DailyEphemeris> AlmanacRowOf(int year, int month, int day) {
    if (year < FirstYearServed || year > LastYearServed || month < 1 || month > 12 || day < 1 ||
        day > MonthLength(year, month))
        return std::nullopt;
    DailyEphemeris row = AlmanacRow(year, month, day, ApparentSunAt0hUT(year, month, day));
    row.CR = CarringtonRotationAt(JulianDay(year, month, day, 0, 0, 0), row.L0);
    return row;
}

PreciseRowSource AlmanacRows() { return AlmanacRowOf; }

}  // namespace orvel
