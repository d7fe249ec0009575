// The butterfly diagram as a drawing: the latitude of every group against
// time, in decimal years or Carrington rotations, on a landscape A4 page,
// drawn to SVG, PDF and PNG by the cards' renderer.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cards/Drawing.h"
#include "science/Series.h"

namespace orvel {

enum class TimeAxis { Years, Rotations };

struct ButterflyOptions {
    TimeAxis Axis = TimeAxis::Years;
    // The time axis's ends, in the axis's unit; the points' own when empty.
    std::optional<double> From, To;
    std::string Title = "Butterfly diagram";
};

// Where the plot lies on the page and what its edges stand for.
struct ButterflyFrame {
    double Left = 0.0, Top = 0.0, Right = 0.0, Bottom = 0.0;  // mm on the page
    double TimeFrom = 0.0, TimeTo = 1.0;                      // the axis's unit
    double Latitude = 50.0;                                   // the top edge; the bottom is its negative
};

ButterflyFrame ButterflyFrameOf(std::span<const ButterflyPoint> points, const ButterflyOptions& options);

// The time axis's ends for the days from `first` to `last`, in the axis's
// unit: from the first day's 0h UT to the end of the last, so that a month
// asked for is a month across, not its whole year.
struct TimeSpan {
    double From = 0.0, To = 1.0;
};
TimeSpan ButterflyPeriod(const CalendarDate& first, const CalendarDate& last, TimeAxis axis, YearTables& years);

// The page point of a time (the axis's unit) and a latitude.
PagePoint ButterflyPlace(const ButterflyFrame& frame, double time, double latitude);

Drawing ButterflyDrawing(std::span<const ButterflyPoint> points, const ButterflyOptions& options = {});

}  // namespace orvel
