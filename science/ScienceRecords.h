// The science's results as named fields, for orvel-cli's CSV and JSON and
// for any table: the same names wherever the quantity is the log's own
// (date, time, group, NoaaRegion, Latitude, CarringtonLong, CMD, Area).
#pragma once

#include "log/RecordFields.h"
#include "science/ClassChecks.h"
#include "science/ReportChecks.h"
#include "science/Series.h"
#include "science/Tracking.h"

namespace orvel {

// One event of a track, a row a card: track, date, time, mark, group,
// NoaaRegion, Zurich, McIntosh, Spots, Area, Latitude, CarringtonLong, CMD
// (the sighting's; null when not seen), PredictedLat, PredictedLong,
// PredictedCMD, PredictedOnDisk (null for a new track).
void AppendTrackEventFields(const Track& track, const TrackEvent& event, FieldList& out);

// A card's group predicted at a later instant: group, NoaaRegion, Latitude,
// CarringtonLong, CMD (on the card), date, time (the target), Days,
// PredictedLong, PredictedCMD, Rho, OnDisk, DiskX, DiskY (fractions of the
// radius, +X east, +Y north), L0, B0, P (at the target).
// With the place on a card of `card`'s diameter and orientation, in mm
// (CardX, CardY; null behind the limb), beside the fractions of the radius.
void AppendPredictionFields(const GroupPrediction& p, const UTInstant& to, const CardSetup& card, FieldList& out);

// A monthly or yearly mean: year, month (null for a year), days, R, RN, RS,
// MDF, and SmoothedR (null where it cannot be had, and for a year).
void AppendMeanFields(const PeriodMean& m, const std::optional<double>& smoothed, FieldList& out);

// A butterfly point: year (decimal), rotation (decimal), Latitude, Area,
// group, observation.
void AppendButterflyFields(const ButterflyPoint& p, FieldList& out);

}  // namespace orvel
