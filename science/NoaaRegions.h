// NOAA's numbers for an observer's groups. A Solar Region Summary gives each
// region's latitude and central meridian distance at 24:00 UT; moved by the
// differential rotation from that instant to the card's, a region stands
// where the observer's card should show it, and a group takes the number of
// the nearest region within the tracking tolerance (each region to one
// group, nearest first, as the tracking links them).
#pragma once

#include <optional>
#include <vector>

#include "cards/CardRequest.h"
#include "log/ObservationFigures.h"
#include "log/RegionSummary.h"
#include "science/Rotation.h"
#include "science/Tracking.h"

namespace orvel {

// A region of section I where it stands at another instant.
struct NoaaRegionPlace {
    SrsRegion Region;
    double CarringtonLong = 0.0;  // at the summary's instant, from its CMD and the ephemeris's L0
    Prediction At;                // at the instant asked for
};

// Every region of the summary at `t`, for the solar figures of `t`.
std::vector<NoaaRegionPlace> RegionsAt(const RegionSummary& summary, const UTInstant& t, const SolarFigures& sunAtT,
                                       RotationRate rate, YearTables& years);

struct NoaaMatch {
    std::size_t Group = 0;  // index in the observation's groups
    int GroupNumber = 0;
    NoaaRegionPlace Region;
    double LongOff = 0.0, LatOff = 0.0;  // the group less the region's place, degrees
};

// The groups of the card (those with a position) matched to the summary's
// regions, in the card's order of groups.
std::vector<NoaaMatch> MatchNoaaRegions(const LoggedObservation& card, const RegionSummary& summary,
                                        YearTables& years, const TrackOptions& options = {});

// The regions of the summary that stand on the disk at `t`, placed on the
// card (Howard's rate), for a printed card and the log window's.
std::vector<CardRegion> NoaaCardRegions(const RegionSummary& summary, const UTInstant& t, const SolarFigures& sunAtT,
                                        const CardSetup& card, YearTables& years);
// "NOAA regions: the summary of 2024-05-11 (places at 00:00 UT) moved to 09:00:00 UT"
std::string NoaaRegionsNote(const RegionSummary& summary, const UTInstant& t);

}  // namespace orvel
