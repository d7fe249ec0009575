// What the log keeps: the records that ObservationProblem accepts, with
// every number a finite one in the range the window's boxes take, so that
// nothing in the file is a value no observer could have entered; and
// figures that a reduction gives, each in its range. The same rules are
// applied when a record is stored and when it is loaded, so that a value
// the log would not have stored is found as damage, never shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "log/ObservationFigures.h"

namespace orvel {

// What an observer can count on one card, bounded far above any real Sun
// (the record days of the last century had about 25 groups and 300 spots)
// and within the columns of the reports that the networks read by column:
// the BAA's f takes three digits, the AAVSO's W (10 g + s) four. Sums of
// these bounds cannot overflow an int.
inline constexpr int MaxGroupsPerCard = 99;
inline constexpr int MaxSpotsPerGroup = 999;
inline constexpr int MaxSpotsPerCard = 999;

// Why a card of `groups` groups and `spots` spots (counted, whole disk)
// holds more than an observer can count; empty when it does not.
std::string CardCountsProblem(std::size_t groups, std::int64_t spots);

// An observer code is what the networks take: ASCII letters and digits, at
// most this many. The AAVSO's codes have at most five (its report form's
// observer columns, and the USSPS code's station group of five figures);
// eight leave room for the codes of other sections without letting a code
// carry anything a report would misread: no space, no line break, no
// control character. An empty code is no code.
inline constexpr std::size_t MaxObserverCodeLength = 8;

// Why `code` is not an observer code, in words for the user; empty when it is one.
std::string ObserverCodeProblem(std::string_view code);

// Whether `station` is a USSPS station indicator: five figures, kept as
// text (a leading 0 is a figure). The observer profile and the report take it.
bool IsUsspsStation(std::string_view station);

// Why the log refuses the record, in words for the user; empty when it
// takes it.
std::string LogRecordProblem(const Observation& o);

// Why the log refuses a record given to it now: LogRecordProblem, and
// what an older Orvel took and this one does not (GroupsCountProblem).
std::string NewRecordProblem(const Observation& o);

// The closed range of a stored figure. NaN lies in none.
struct FigureRange {
    double Low, High;
    bool Holds(double v) const { return v >= Low && v <= High; }
};

inline constexpr double LargestFigure = std::numeric_limits<double>::max();
inline constexpr FigureRange RightAscensionRange{0.0, 24.0};  // hours
inline constexpr FigureRange LatitudeRange{-90.0, 90.0};      // degrees: Dec, B0, a spot's or a group's
inline constexpr FigureRange LongitudeRange{0.0, 360.0};      // degrees: L0, a spot's, Carrington, azimuth
inline constexpr FigureRange AngleRange{-360.0, 360.0};       // degrees: P
inline constexpr FigureRange DiameterMinutesRange{0.0, 10800.0};  // up to 180 degrees
inline constexpr FigureRange DiameterSecondsRange{0.0, 60.0};
inline constexpr FigureRange CmdRange{-180.0, 180.0};          // degrees, east negative
inline constexpr FigureRange RhoRange{0.0, 90.0};              // degrees from the disk centre
inline constexpr FigureRange AreaRange{0.0, LargestFigure};    // millionths of the hemisphere
inline constexpr FigureRange LatitudeExtentRange{0.0, 180.0};  // degrees
inline constexpr FigureRange LongitudeExtentRange{0.0, 360.0};  // degrees
inline constexpr FigureRange ScaledNumberRange{0.0, LargestFigure};  // k R

// Why the figures of `o` are not ones a reduction gives (a data file's
// absurd row can make them so), naming the figure; empty when they are.
std::string FiguresProblem(const Observation& o, const ObservationFigures& f);

// Why the sunspot numbers are not ones the log's counts can give: each
// within its bound. (Whether R is 10 g + f is a check before a report,
// science/ReportChecks.h, of a record edited by hand.)
std::string NumbersProblem(const SunspotNumbers& n);

}  // namespace orvel
