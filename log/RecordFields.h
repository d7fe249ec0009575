// The rows that a reduced observation is written as, in CSV or JSON: one
// for the observation, one per group and one per spot, each a list of named
// fields. orvel-cli reduce and the csv and json reports write the same
// names, those of orvel-cli instant --json where the quantity is the same.
#pragma once

#include "log/ObservationFigures.h"
#include "records/Record.h"

namespace orvel {

// The observation: its instant and card, the solar figures and the sunspot
// numbers. Names: date, time, Observer, Seeing, ObserverLat, ObserverLong,
// DiskDiameter, DiamUnit, FlipSign, MirrorSign, Grid, GridSquareArea, SunRA,
// SunDec, B0, L0, P, DiamMinutes, DiamSeconds, CRNumber, SunAltitude,
// SunAzimuth, Tabulated, rowSource, g, f, R, gN, gS, fN, fS, RN, RS, kR,
// Card (measured, counted or spotless: CardKindName).
void AppendObservationFields(const Observation& o, const ObservationFigures& f, FieldList& out);

// A group: group, NoaaRegion, Zurich, McIntosh, MeasuredSpots, Spots,
// Hemisphere, Latitude, CMD, CarringtonLong, Area, LongExtent, LatExtent.
void AppendGroupFields(const Group& g, const GroupFigures& f, FieldList& out);

// A spot: group, SpotX, SpotY, SpotSquares, OnDisk, SpotRho, SpotLat,
// SpotLong, SpotArea, CMD, Quadrant, LatLabel, LongLabel, AreaLabel,
// AreaColor.
void AppendSpotFields(const Group& g, const LoggedSpot& s, const SpotFigures& f, FieldList& out);

// "builtin", "datafile" or "computed".
const char* TableSourceName(TableSource source);

}  // namespace orvel
