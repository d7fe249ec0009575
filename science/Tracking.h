// Groups followed from card to card. Each group of a card is linked to the
// nearest prediction, from the earlier cards, of a group already followed:
// its last sighting moved by the differential rotation to the card's
// instant, where the card's own solar figures say which meridian faces the
// Earth. A group no prediction comes near starts a track of its own.
//
// A track is followed for one synodic rotation after its last sighting, so
// that a group that rotated off the west limb is linked again when it comes
// round the east limb half a rotation later. A group missed where it is
// predicted within 10 deg of the west limb, or beyond it, has rotated off,
// for foreshortening hides it there. A group missed on a card where it
// should be well on the disk has faded; it is linked again only within a
// few days. A group behind the limb should have returned only once its
// prediction is well inside the east limb, at CMD -60 deg or nearer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "log/ObservationFigures.h"
#include "science/Rotation.h"

namespace orvel {

struct TrackOptions {
    RotationRate Rate = DefaultRotationRate;
    double LongTolerance = 5.0;  // degrees of Carrington longitude
    double LatTolerance = 3.0;   // degrees of latitude
};

// One sighting of the group.
struct TrackPoint {
    std::int64_t ObservationId = 0;
    UTInstant Instant;
    int GroupNumber = 0;  // the observer's, on that card
    std::optional<int> NoaaRegion;
    std::optional<char> Zurich;
    std::string McIntosh;
    int Spots = 0;
    double Area = 0.0;  // millionths
    double Latitude = 0.0, CarringtonLong = 0.0, Cmd = 0.0;
    // The prediction it was linked to; empty for the track's first sighting.
    std::optional<double> PredictedLat, PredictedLong;
};

enum class TrackMark {
    New,                 // first seen, no earlier group near
    Seen,                // seen again on the disk
    RotatedOff,          // predicted at the west limb (within 10 deg) or behind it
    Faded,               // predicted well on the disk and not seen
    Returned,            // seen again after a time behind the limb
    ShouldHaveReturned,  // back round the east limb, predicted at CMD -60 or nearer, and not seen
};
const char* TrackMarkName(TrackMark mark);  // "new", "seen", "rotated off", ...

struct TrackEvent {
    std::int64_t ObservationId = 0;
    UTInstant Instant;
    TrackMark Mark = TrackMark::New;
    int Point = -1;  // the sighting's index in Points; -1 when it was not seen
    // Where the track's last sighting was predicted on this card; empty for New.
    std::optional<ApparentPlace> Predicted;
};

struct Track {
    int Identity = 0;  // 1, 2, ... in the order first seen
    std::vector<TrackPoint> Points;
    std::vector<TrackEvent> Events;  // in the order of the cards
    // Its NOAA numbers, in the order first carried.
    std::vector<int> NoaaRegions() const;
};

// The tracks of the cards, taken in the order of their instants; groups with
// no spot on the disk have no position and are left out.
std::vector<Track> TrackGroups(const std::vector<LoggedObservation>& cards, const TrackOptions& options = {});

}  // namespace orvel

namespace orvel {

// Where each group of a card (with a position) will stand at `to`.
struct GroupPrediction {
    int GroupNumber = 0;
    std::optional<int> NoaaRegion;
    double Latitude = 0.0, CarringtonLong = 0.0, Cmd = 0.0;  // as seen on the card
    Prediction At;                                           // at `to`
};
std::vector<GroupPrediction> PredictGroups(const LoggedObservation& card, const UTInstant& to, RotationRate rate,
                                           YearTables& years);

}  // namespace orvel
