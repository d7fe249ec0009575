// What a printed observing card shows: the solar figures of one UT instant,
// the observer's card (disk diameter, orientation), the grid spacing, the
// paper, the header's texts and, for a logged observation, its spots. Plain
// data: the faces fill it in through the helpers here and hand it on.
#pragma once

#include <string>
#include <vector>

#include "cards/Paper.h"
#include "ephemeris/SolarInstant.h"
#include "log/Observation.h"
#include "log/ObservationFigures.h"
#include "reduction/CardReduction.h"

namespace orvel {

// The grid spacings a card offers, degrees of latitude and of longitude.
inline constexpr int kCardSpacingsDeg[] = {5, 10, 15};
inline constexpr int kDefaultCardSpacingDeg = 10;
bool IsCardSpacing(int degrees);

// One row of the header's table of counts: groups, spots and R = 10 g + f.
struct CardCounts {
    std::string g, f, R;
};

// The header's figures as the readouts show them, without the spaces the
// window's labels are aligned with. The seeing and the counts are left
// empty on a blank card, as boxes to fill in by hand.
struct CardHeader {
    std::string Date;      // "15 Mar 2024"
    std::string Time;      // "10:30:00", UT
    std::string Observer;  // the observer's code; may be empty
    std::string B0, L0, P, CR;
    std::string Seeing;
    CardCounts Total, North, South;
};

// A measured spot to plot, labelled with its group's number.
struct CardSpot {
    int Group = 0;
    double X = 0.0;  // mm from the disk centre, to the right
    double Y = 0.0;  // mm from the disk centre, upwards
};

// A NOAA region where it will stand at the card's instant, as a guide
// before observing: an open square with its number.
struct CardRegion {
    std::string Label;  // NOAA's number, "13664"
    double X = 0.0;     // mm from the disk centre, to the right
    double Y = 0.0;     // mm from the disk centre, upwards
};

struct CardRequest {
    UTInstant Instant;  // the card's, UT: printed in its code for a scan to read back
    SolarFigures Sun;  // of the card's instant
    CardSetup Card;
    int SpacingDeg = kDefaultCardSpacingDeg;  // one of kCardSpacingsDeg
    orvel::Paper Paper = Paper::A4;
    CardHeader Header;
    std::vector<CardSpot> Spots;  // none on a blank card
    // The groups expected on the card, the day before's carried by the
    // rotation: faint open circles with their numbers, to draw over.
    std::vector<CardSpot> Expected;
    std::vector<CardRegion> Regions;  // NOAA's, when asked for
    std::string RegionsNote;          // "NOAA regions of the summary of 2024-05-11, rotated to 09:00 UT"
};

CardHeader CardHeaderFor(const UTInstant& instant, const std::string& observer, const SolarFigures& sun);

// The name a saved card takes by default, by its UT: "card-2024-03-15-1030".
std::string CardFileStem(const CardRequest& request);

// Every measured spot of the observation, with its group's number.
std::vector<CardSpot> CardSpotsOf(const Observation& observation);

// A blank card for an instant, to draw on at the telescope.
CardRequest BlankCardRequest(const UTInstant& instant, const ObserverSite& site, const CardSetup& card,
                             const std::string& observer, YearTables& years);

// A logged observation's card with its spots, for the solar figures it was
// reduced with (ObservationFigures::Sun), or computed afresh.
CardRequest ObservationCardRequest(const Observation& observation, const SolarFigures& sun);
CardRequest ObservationCardRequest(const Observation& observation, YearTables& years);
// An observation from the log, drawn for the figures it was stored with,
// its seeing and its counts (whole disk and by hemisphere) filled in.
CardRequest ObservationCardRequest(const LoggedObservation& logged);

}  // namespace orvel
