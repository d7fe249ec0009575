// The reduction of one projection card: its inputs (the UT instant, the
// observer's site, the card, the spot measured on it) turned into every
// figure and every readout text, in one call. The window and the command
// line both reduce through this, so that they show the same figures and
// texts to the last bit.
#pragma once

#include <optional>
#include <string>

#include "ephemeris/SolarInstant.h"
#include "readouts/Readouts.h"
#include "sunspot/CardUnits.h"
#include "sunspot/SpotPosition.h"

namespace orvel {

struct ObserverSite {
    double Latitude = 51.5;   // degrees, north positive
    double Longitude = 0.5;   // degrees, east positive, -180..180
    bool operator==(const ObserverSite&) const = default;
};

// The card: the disk drawn on it, its orientation and the counting grid.
struct CardSetup {
    double DiskDiameter = 150.0;                    // mm, whatever unit it is given in
    DiameterUnit Unit = DiameterUnit::Millimetres;  // the unit the observer gives it in
    int FlipSign = 1;                               // +1: north at the top; -1: south
    int MirrorSign = 1;                             // +1: east on the right; -1: on the left
    GridSize Grid = GridSize::Millimetre;
    bool operator==(const CardSetup&) const = default;
};

// A place on the card: mm from the disk centre, x to the right, y up.
struct CardPoint {
    double X = 0.0, Y = 0.0;
};

// A spot as measured on the card.
struct SpotMeasure {
    double X = 0.0;        // mm from the disk centre, to the right
    double Y = 0.0;        // mm from the disk centre, upwards
    double Squares = 0.0;  // grid squares it covers
};

struct CardInputs {
    UTInstant Instant;
    ObserverSite Site;
    CardSetup Card;
    SpotMeasure Spot;
};

// A spot reduced for the solar figures of its instant.
struct SpotReduction {
    std::optional<SpotPosition> Position;  // empty when the spot lies off the disk
    double GridSquareArea = 1.0;           // mm^2
    double Area = 0.0;                     // millionths of the visible hemisphere; 0 off the disk
    std::string LatLabel, LongLabel;
    AreaReadout AreaLabel;
};

struct CardFigures {
    SolarFigures Sun;                   // the solar figures of the instant
    std::optional<SpotPosition> Spot;   // empty when the spot lies off the disk
    double GridSquareArea = 1.0;        // mm^2
    double SpotArea = 0.0;              // millionths of the visible hemisphere; 0 off the disk
};

// The text of every readout label, as the window shows it.
struct CardTexts {
    SolarReadouts Solar;
    std::string LatLabel, LongLabel;
    AreaReadout Area;
};

struct CardReduction {
    CardFigures Figures;
    CardTexts Texts;
};

// The spot on the card as the sunspot layer takes it.
SpotInput SpotOnCard(const CardSetup& card, const SpotMeasure& spot);

// One spot of a card whose instant is already reduced: what a card of many
// spots does for each of them.
SpotReduction ReduceSpot(const CardSetup& card, const SpotMeasure& spot, const SolarFigures& sun);

// The figures alone, for callers that write no readout: what ReduceCard
// gives as Figures, computed the same way.
CardFigures ReduceCardFigures(const CardInputs& in, YearTables& years);

CardReduction ReduceCard(const CardInputs& in, YearTables& years);

}  // namespace orvel
