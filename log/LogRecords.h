// What the log's listings and series give: a listed observation, a
// period's sums, a group's place, a period's extent, a recorded spot and an
// observer's count. Plain values, below the log file and its rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/Instant.h"
#include "log/ObservationFigures.h"

namespace orvel {

// An observation as a listing shows it.
struct ObservationSummary {
    std::int64_t Id = 0;
    UTInstant Instant;
    std::string Observer;
    SunspotNumbers Numbers;
    CardKind Kind = CardKind::Measured;
};

// The sums over the observing days of a month, or of a year (Month 0): each
// UT day counts once, by the observation a daily report takes (the best
// seeing, SeeingRank, then the earliest).
struct ObservingDaySums {
    int Year = 0, Month = 0;
    int Days = 0;
    std::int64_t g = 0, f = 0, R = 0, gN = 0, gS = 0, fN = 0, fS = 0, RN = 0, RS = 0;
};
enum class SumsBy { Month, Year };

// A group with a latitude, as stored with its observation: what the
// butterfly diagram places.
struct GroupPlace {
    std::int64_t ObservationId = 0;
    UTInstant Instant;
    std::int32_t CRNumber = 0;  // the observation's solar figures
    double L0 = 0.0;
    int GroupNumber = 0;
    double Latitude = 0.0;  // degrees
    double Area = 0.0;      // millionths
};

// How many observations a period holds, and its first and last instants.
struct LogExtent {
    std::int64_t Observations = 0;
    UTInstant First, Last;  // zero when there are none
};

// A spot as RecordSpot stored it, with what it changed: its group's
// figures and its observation's numbers. The rest of the card is not read
// again; LoadObservation gives it.
struct RecordedSpot {
    std::int64_t ObservationId = 0;
    UTInstant Instant;
    std::int64_t GroupId = 0;
    int GroupNumber = 0;
    std::int64_t SpotId = 0;
    SpotFigures Spot;
    GroupFigures Group;
    SunspotNumbers Numbers;
};

// An observation's relative numbers, with what a daily choice among an
// observer's observations of a day needs: what a section's arithmetic reads.
struct ObserverCount {
    std::int64_t Id = 0;
    std::string Observer;
    UTInstant Instant;
    std::optional<char> Seeing;
    int R = 0, RN = 0, RS = 0;
};

}  // namespace orvel
