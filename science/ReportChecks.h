// What to look at before a report is sent: the faults that a sunspot
// programme's own processing would flag, or that an observer would be
// asked about, each with a message naming the day and the group.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "log/ObservationFigures.h"

namespace orvel {

enum class ReportCheckKind {
    WrongW,          // the W stored for the card is not 10 g + s of its groups
    NumberingGap,    // a group number missing between the least and the greatest of the period
    HighLatitude,    // a group above 50 degrees of latitude
    LargerThanClass, // a group larger than its class allows
    CardsDisagree,   // two cards of one day with different g, s or classes
    OffDisk,         // a spot stored off the disk (by an Orvel that took one)
    UncountedGroup,  // a group stored with no spot, or with no hemisphere to count in
    NoSeeing,        // a card with no seeing noted, which the AAVSO's report must carry
};

struct ReportCheck {
    ReportCheckKind Kind = ReportCheckKind::WrongW;
    UTInstant Instant;    // of the card; of the first card of the day for CardsDisagree
    int GroupNumber = 0;  // 0 when no one group is meant
    std::string Message;  // "2001-06-15 group 3: ..."
};

inline constexpr double HighestLatitude = 50.0;

// The checks of the cards a report is made of, in the order of the cards
// (sorted by their instants), the numbering gaps last. `seeingNeeded` for a
// report that must carry every day's seeing (the AAVSO's).
std::vector<ReportCheck> CheckBeforeReport(std::span<const LoggedObservation> cards, bool seeingNeeded = false);

}  // namespace orvel
