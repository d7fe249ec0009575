// The observing log's model: an observation is one card of one day, with
// its groups of sunspots and the spots measured on it. Plain data; the
// reduced figures come from ReduceObservation (ObservationFigures.h) and the
// storage from LogFile.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reduction/CardReduction.h"

namespace orvel {

enum class Hemisphere { North, South };

// A spot measured on the card.
struct LoggedSpot {
    std::int64_t Id = 0;  // its row in the log; 0 before it is stored
    SpotMeasure Measure;  // x and y in mm from the disk centre, and the squares counted
};

struct Group {
    std::int64_t Id = 0;
    int Number = 0;                          // the observer's number, unique within the observation
    std::optional<int> NoaaRegion;           // NOAA's active region number
    std::optional<char> Zurich;              // IsZurichClass
    std::string McIntosh;                    // IsMcIntoshClass, or empty
    std::optional<int> CountedSpots;         // spots counted; the measured spots when not given
    std::optional<Hemisphere> HandHemisphere;  // for a group with no spot measured on the disk
    std::vector<LoggedSpot> Spots;
};

// What was counted on a card that was counted but not measured (cloud, a
// hurried morning): each hemisphere's groups and spots, as g and f.
struct HemisphereCount {
    int Groups = 0;
    int Spots = 0;
    bool operator==(const HemisphereCount&) const = default;
};
struct CountedCard {
    HemisphereCount North, South;
    bool operator==(const CountedCard&) const = default;
};

// The seeing on the observer's own scale: E, G, F, P (excellent to poor) or
// 1 (best) to 5.
bool IsSeeing(char c);

// How a day's observations are ranked for the one a daily report takes,
// lowest first: the seeing as one scale, E and 1 first, then G and 2, F and
// 3, P and 4, then 5; an observation with no seeing noted (or none of
// either scale) after all. Of equal ranks the earliest is taken.
inline constexpr int NoSeeingRank = 6;
struct SeeingRankOf {
    char Seeing;
    int Rank;
};
inline constexpr SeeingRankOf SeeingRanks[] = {{'E', 1}, {'G', 2}, {'F', 3}, {'P', 4}, {'1', 1},
                                               {'2', 2}, {'3', 3}, {'4', 4}, {'5', 5}};
int SeeingRank(std::optional<char> seeing);

// The image an observation was measured from, and how its limb was fitted
// there, so that the measurement can be checked against the image again.
struct ImageSource {
    std::string Name;                   // the file as it was named
    std::string Kind;                   // "photograph" or "card"
    int WidthPx = 0, HeightPx = 0;
    double CentreXPx = 0.0, CentreYPx = 0.0, RadiusPx = 0.0;  // the limb, pixels from the top-left pixel
    double NorthAngleDeg = 0.0;         // of the card's north in the frame, counter-clockwise from its top
    bool Mirror = false;                // the image is mirror-reversed
    double FitRmsPx = 0.0;              // the limb points' distance from the circle
    int LimbPoints = 0;                 // the points it was fitted to
};

struct Observation {
    std::int64_t Id = 0;
    UTInstant Instant;
    ObserverSite Site;
    CardSetup Card;
    std::string Observer;                 // observer code, such as an AAVSO solar code
    std::optional<char> Seeing;           // IsSeeing
    std::optional<double> PersonalFactor;  // k
    std::string Notes;
    // Set for a card that was counted, not measured; it then has no groups.
    std::optional<CountedCard> Counted;
    std::vector<Group> Groups;
    std::optional<ImageSource> Image;     // measured from an image
};

// How a card was taken. A day observed with no spot on the disk is data
// (R = 0): its card has neither groups nor counts.
enum class CardKind { Measured, Counted, Spotless };
CardKind CardKindOf(const Observation& o);
// "measured", "counted", "spotless".
const char* CardKindName(CardKind kind);

// Whether the group still counts once it has no spot measured: it was
// given a count of spots and a hemisphere by hand.
bool CountsWithoutSpots(const Group& g);

// Why an instant is not one the log stores (a date of the calendar and a
// time of day), in words for the user; empty when it is one.
std::string InstantProblem(const UTInstant& t);

// What is wrong with an observation as a record, in words for the user;
// empty when nothing is. Checks the date (InstantProblem), the classes, the seeing, the
// observer code, the counts (within the bounds of LogRecordRules.h) and
// that group numbers are unique.
std::string ObservationProblem(const Observation& o);

// A group that no count can take, in words; empty when there is none. Each
// group counts at least one spot and has a hemisphere (from a spot measured
// on it, or given by hand). New records are held to it; a log of an older
// Orvel may hold such a group, which loads, and which `check` names.
std::string GroupsCountProblem(const Observation& o);

}  // namespace orvel
