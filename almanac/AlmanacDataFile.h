// The years the almanac computes, and the yearly data file it writes for
// both faces: orvel-cli datafile and --almanac, and the window's offer when
// a spot is recorded for a year that has no table.
#pragma once

#include <string>

namespace orvel {

// ERFA's and Delta T's polynomials serve these years; the window's pickers
// and the command line's dates reach further.
inline constexpr int FirstAlmanacYear = 1600;
inline constexpr int LastAlmanacYear = 2400;

inline bool IsAlmanacYear(int year) { return year >= FirstAlmanacYear && year <= LastAlmanacYear; }

// True when the year's figures would come from the formulas for want of a
// table: it has neither a built-in table nor a data file of its own name
// in the working directory (an unreadable one counts as there: the user
// is told of it and it is not written over).
bool HasNoTable(int year);

// The year's data file at almanac precision, as it is written.
struct AlmanacDataFile {
    std::string Name;  // orveldataYEAR.txt
    std::string Text;
    int Rows = 0;  // 365 or 366
};
AlmanacDataFile AlmanacDataFileOf(int year);

}  // namespace orvel
