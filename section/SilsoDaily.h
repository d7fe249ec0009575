// SILSO's daily total sunspot number, as the file SN_d_tot_V2.0.csv gives
// it (WDC-SILSO, Royal Observatory of Belgium, Brussels; the columns as
// SILSO's page on the daily total sunspot number describes them). One line
// a day, eight fields separated by ';', numbers padded with spaces:
//
//   year;month;day;decimal year;number;standard deviation;observations;definitive
//   2014;02;01;2014.086;  94;  8.0;   9;1
//
// The number is -1 on a day with none (and so is its deviation); the last
// field is 1 for a definitive value, 0 for a provisional one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "section/SectionCounts.h"

namespace orvel::section {

struct SilsoDay {
    CalendarDate Day;
    double DecimalYear = 0;
    std::optional<double> Number;     // none where the file has -1
    std::optional<double> Deviation;  // the stations' standard deviation; none where the file has -1
    int Observations = 0;             // the number of observations behind the day's value
    bool Definitive = false;          // false: provisional, which SILSO may still revise
};

struct SilsoReading {
    std::vector<SilsoDay> Days;  // in the file's order: each day after the one before
    // Empty when the whole text was read; otherwise what is wrong and where
    // ("line 3: ..."), and Days holds nothing.
    std::string Problem;
};

// A line longer than this is refused rather than held.
inline constexpr std::size_t SilsoMaxLineBytes = 256;

// Reads the file's text. Lines end in LF or CRLF; empty lines are passed
// over. Numbers are read in the C locale. The days must follow one another
// in time, each once.
SilsoReading ReadSilsoDaily(std::string_view text);

// Reads the file at `path` (at most 64 MiB: the whole series since 1818 is
// under 3 MiB). The problem names the file.
SilsoReading ReadSilsoDailyFile(const std::string& path);

// The day's entry in `days` (in order, as read), or none.
const SilsoDay* FindSilsoDay(std::span<const SilsoDay> days, const CalendarDate& day);

}  // namespace orvel::section
