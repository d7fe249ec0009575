// Filling the year table from its three sources: a yearly data file in the
// working directory, the built-in tables, or the formulas.
#pragma once

#include <istream>
#include <string>

#include "ephemeris/DailyEphemeris.h"

namespace orvel {

// "orveldata" + year + ".txt", the bare name of a year's data file.
std::string DataFileNameFor(int year);

// Fills YearTable, TableDays and Tabulated for TableYear from the first source
// that is available: the file DataFileName, the built-in table, the formulas.
// The caller sets TableYear and DataFileName. Never fails.
TableSource LoadYearTable(EphemerisYear& year);

// The year's daily ephemeris at 0h UT from the formulas, from slot 0;
// returns the number of rows (365 or 366).
int ComputeYear(int year, YearTableArray& table);

// A year's table loaded from its best source under its own data-file name;
// `source`, when given, receives where the rows came from.
EphemerisYear LoadYear(int year, TableSource* source = nullptr);

// Makes the rotation number change exactly between the two rows where L0 wraps.
void FixRotationNumbers(YearTableArray& table, int tableDays);

// Reads a data file's rows into the table from slot 0 and returns how many
// were read. Stops at a field that is not of its kind, at a short last row
// (neither counted), and when the table is full.
int ReadDataFile(std::istream& in, YearTableArray& table);

}  // namespace orvel
