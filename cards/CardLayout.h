// The printed card as a drawing: the header with the instant's figures and
// the fields to fill in by hand, the disk at the observer's exact diameter
// with the heliographic grid of the instant, the compass letters and the
// pole letter as the window's diagram places them, the logged spots, and a
// scale bar to check that the printer kept the scale. A pure function of the
// request.
#pragma once

#include <optional>

#include "cards/CardRequest.h"
#include "cards/Drawing.h"
#include "cards/OutputError.h"

namespace orvel {

// Line widths of the card, mm. The grid's light lines are grey so that
// pencil marks stand out against them.
inline constexpr double kCardLimbStrokeMm = 0.35;
inline constexpr double kCardHeavyGridStrokeMm = 0.3;  // the equator and the central meridian
inline constexpr double kCardGridStrokeMm = 0.12;
inline constexpr double kCardSpotRadiusMm = 0.6;
inline constexpr double kCardRegionHalfSideMm = 1.5;  // a NOAA region's square
inline constexpr double kCardCompassSizeMm = 5.0;   // N, S, E and W
inline constexpr double kCardPoleSizeMm = 3.5;      // the pole letter P

// Where the disk lies on the page.
struct CardDisk {
    PagePoint Centre;  // mm from the page's top-left corner
    double RadiusMm = 0.0;
};

// The largest disk diameter that leaves room for the header, the compass
// letters and the scale bar on the paper, mm.
double LargestCardDiameterMm(Paper paper);

CardDisk CardDiskOn(Paper paper, double diameterMm);

// Why the request cannot be drawn, in words for the user; empty when it can.
// The spacing must be one of kCardSpacingsDeg, the diameter must fit the
// paper, the signs must be +1 or -1 and the solar figures must be numbers.
std::optional<OutputError> CardRequestProblem(const CardRequest& request);

Result<Drawing, OutputError> BuildCardDrawing(const CardRequest& request);

}  // namespace orvel
