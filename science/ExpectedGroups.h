// Yesterday carried into today: the groups of the card before a new one,
// where the differential rotation puts them at the new card's instant. The
// log window offers them with their numbers, NOAA numbers and classes; a
// spot recorded near one joins it; a blank card shows them faintly for the
// observer to draw over.
#pragma once

#include <optional>
#include <vector>

#include "cards/CardRequest.h"
#include "log/LogFile.h"
#include "science/Tracking.h"

namespace orvel {

// How far back a card is yesterday's: a weekend of cloud is bridged.
inline constexpr double CarriedCardDays = 3.0;

// The latest card of the log before `t`, within `withinDays`; none when the
// log holds none (or cannot be read, which the faces say elsewhere).
std::optional<LoggedObservation> CardBefore(LogFile& log, const UTInstant& t, double withinDays = CarriedCardDays);

// A group of the card before, as expected on a new card.
struct ExpectedGroup {
    int Number = 0;
    std::optional<int> NoaaRegion;
    std::optional<char> Zurich;
    std::string McIntosh;
    ApparentPlace At;       // where it stands at the new card's instant, on the disk
    CardPoint OnCard;       // mm on the new card, as its flip and mirror lay it
};

// The groups of `before` (with a position) that `track`'s rotation keeps on
// the disk at `t`, placed on a card of `card`'s diameter and orientation.
std::vector<ExpectedGroup> ExpectedGroups(const LoggedObservation& before, const UTInstant& t, const CardSetup& card,
                                          YearTables& years, RotationRate rate = DefaultRotationRate);

// The expected group that a spot seen at the latitude and Carrington
// longitude joins: the nearest whose place lies within the tracking
// tolerances, the group of number `current` first when it is one of them;
// none when no expected group is near.
std::optional<std::size_t> ExpectedGroupNear(const std::vector<ExpectedGroup>& expected, double latitude,
                                             double carringtonLong, std::optional<int> current = {},
                                             const TrackOptions& tolerance = {});

// The expected groups as a card's faint marks.
std::vector<CardSpot> ExpectedMarks(const std::vector<ExpectedGroup>& expected);

}  // namespace orvel
