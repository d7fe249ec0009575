// Records: lists of named values, each a row of a table that the program
// writes for people (a text table), for spreadsheets (CSV) and for scripts
// (JSON). The observations, the ephemeris, the tracks and the means all
// become records, so that one writer of each form serves every command,
// every report and both faces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvel {

// A null is a figure that could not be computed (a spot off the disk).
using FieldValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

struct Field {
    std::string_view Name;
    FieldValue Value;
};
using FieldList = std::vector<Field>;

// The forms a table of records is written in.
enum class RecordFormat {
    Text,  // aligned columns for people
    Csv,   // a header, then a row per record
    Json,  // one object per record and line
};

// How the lines of a CSV text end: LF, as Unix tools and orvel-cli write
// them, or CRLF, as RFC 4180 and the spreadsheets of the networks'
// coordinators read them.
enum class LineEnd { Lf, CrLf };

struct CsvStyle {
    LineEnd End = LineEnd::Lf;
    // A text with a space at its start or end is quoted too, for readers
    // that would trim it; RFC 4180 itself keeps spaces without quotes.
    bool QuoteEdgeSpaces = true;
};

// orvel-cli's CSV, and the csv report's (RFC 4180 to the letter).
inline constexpr CsvStyle CommandLineCsv{LineEnd::Lf, true};
inline constexpr CsvStyle ReportCsv{LineEnd::CrLf, false};

// The value of the field named `name`, or a null when the list has none.
const FieldValue& FieldNamed(const FieldList& fields, std::string_view name);

}  // namespace orvel
