// What an observation's inputs give: every spot's figures as the window
// shows them for a single spot, each group's position, extent and area, and
// the relative sunspot number of the card, whole and by hemisphere.
#pragma once

#include <optional>
#include <vector>

#include "log/Observation.h"
#include "sunspot/CentralMeridian.h"

namespace orvel {

struct SpotFigures {
    SpotReduction Reduced;          // position, area and texts, as for one spot in the window
    std::optional<double> Cmd;      // degrees, negative to the east; empty off the disk
    std::optional<orvel::Quadrant> Quadrant;
};

struct GroupFigures {
    int MeasuredSpots = 0;  // spots measured, on the disk or not
    int Spots = 0;          // spots counted: CountedSpots, else MeasuredSpots
    // Means over the spots on the disk, weighted by area (plain means when
    // every area is 0); empty when no spot lies on the disk.
    std::optional<double> Latitude, Cmd;
    std::optional<double> CarringtonLong;  // L0 + CMD, in [0, 360)
    double Area = 0.0;                     // the sum of the spots' areas, millionths
    // The greatest less the least of the spots' longitudes (taken as CMDs,
    // so that no wrap at 0/360 falls between them) and latitudes, degrees.
    std::optional<double> LongExtent, LatExtent;
    // North where the latitude is >= 0; by hand when no spot lies on the
    // disk; empty when neither tells.
    std::optional<orvel::Hemisphere> Hemisphere;
};

// The relative sunspot number R = 10 g + f, whole and by hemisphere. A group
// of no known hemisphere counts in g and f only.
struct SunspotNumbers {
    int g = 0, f = 0, R = 0;
    int gN = 0, gS = 0, fN = 0, fS = 0, RN = 0, RS = 0;
    std::optional<double> kR;  // with the personal factor k
};

struct ObservationFigures {
    SolarFigures Sun;  // at the observation's instant, with the source of its row
    std::vector<GroupFigures> Groups;            // as o.Groups
    std::vector<std::vector<SpotFigures>> Spots;  // as o.Groups[i].Spots
    SunspotNumbers Numbers;
};

// The figures of one spot for the solar figures of its observation.
SpotFigures ReduceLoggedSpot(const CardSetup& card, const SpotMeasure& spot, const SolarFigures& sun);

// A group's figures from its spots' figures.
GroupFigures GroupFiguresOf(const Group& group, const std::vector<SpotFigures>& spots, double L0);

// The numbers from the groups' figures.
SunspotNumbers NumbersOf(const std::vector<GroupFigures>& groups, std::optional<double> personalFactor);
// The numbers of a card counted, not measured.
SunspotNumbers NumbersOf(const CountedCard& counts, std::optional<double> personalFactor);

// The figures of the observation: its groups' and spots', and its numbers
// from them, or from its counts when it was counted, not measured.
ObservationFigures ReduceObservation(const Observation& o, YearTables& years);

// An observation as the log keeps it: its inputs, and the figures reduced
// from them when it was stored, with the source of the ephemeris they came
// from (Figures.Sun.Source).
struct LoggedObservation {
    Observation Record;
    ObservationFigures Figures;
};

}  // namespace orvel
