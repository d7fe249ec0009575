/*
 * Flattens track events, predictions, means and butterfly points into named values, appended to a
 * list the caller owns. Each appender pushes the same names in the same order whatever the data,
 * with a null where a value is absent, so that rows of one kind line up under one set of columns.
 * Nothing is cleared first, so a list used again keeps its earlier fields. The appenders share no
 * state and do not depend on one another.
 */
#include "science/ScienceRecords.h"

#include "foundation/Instant.h"

namespace orvel {

namespace {

FieldValue Null() { return std::monostate{}; }

// Both arms are made FieldValue, since a number and a null have no common type of their own for
// the conditional to take.
FieldValue OptionalInt(const std::optional<int>& v) {
    return v ? FieldValue(static_cast<std::int64_t>(*v)) : Null();
}

FieldValue OptionalChar(const std::optional<char>& v) { return v ? FieldValue(std::string(1, *v)) : Null(); }

}  // namespace

void AppendTrackEventFields(const Track& track, const TrackEvent& e, FieldList& out) {
    out.push_back({"track", std::int64_t{track.Identity}});
    out.push_back({"date", DateText(e.Instant.Date())});
    out.push_back({"time", ClockSecondsText(e.Instant)});
    out.push_back({"mark", std::string(TrackMarkName(e.Mark))});
    // An event's Point is an index into its own track's Points, or -1 when the group was not seen.
    // With 3 points, 2 takes the last one, while -1 and 3 both give no sighting.
    const TrackPoint* p = e.Point >= 0 && static_cast<std::size_t>(e.Point) < track.Points.size()
                              ? &track.Points[static_cast<std::size_t>(e.Point)]
                              : nullptr;
    if (p) {
        out.push_back({"group", std::int64_t{p->GroupNumber}});
        out.push_back({"NoaaRegion", OptionalInt(p->NoaaRegion)});
        out.push_back({"Zurich", OptionalChar(p->Zurich)});
        out.push_back({"McIntosh", p->McIntosh.empty() ? Null() : FieldValue(p->McIntosh)});
        out.push_back({"Spots", std::int64_t{p->Spots}});
        out.push_back({"Area", p->Area});
        out.push_back({"Latitude", p->Latitude});
        out.push_back({"CarringtonLong", p->CarringtonLong});
        out.push_back({"CMD", p->Cmd});
    } else {
        // These names must stay the same, and in the same order, as those pushed for a sighting
        // above, or the columns shift between rows.
        for (std::string_view name :
             {"group", "NoaaRegion", "Zurich", "McIntosh", "Spots", "Area", "Latitude", "CarringtonLong", "CMD"}) {
            out.push_back({name, Null()});
        }
    }
    // Independent of the sighting: a faded track has a prediction and no sighting, a new one the
    // reverse.
    if (e.Predicted) {
        out.push_back({"PredictedLat", e.Predicted->Latitude});
        out.push_back({"PredictedLong", e.Predicted->CarringtonLong});
        out.push_back({"PredictedCMD", e.Predicted->Cmd});
        out.push_back({"PredictedOnDisk", e.Predicted->OnDisk});
    } else {
        for (std::string_view name : {"PredictedLat", "PredictedLong", "PredictedCMD", "PredictedOnDisk"}) {
            out.push_back({name, Null()});
        }
    }
}

void AppendPredictionFields(const GroupPrediction& p, const UTInstant& to, const CardSetup& card, FieldList& out) {
    out.push_back({"group", std::int64_t{p.GroupNumber}});
    out.push_back({"NoaaRegion", OptionalInt(p.NoaaRegion)});
    out.push_back({"Latitude", p.Latitude});
    out.push_back({"CarringtonLong", p.CarringtonLong});
    out.push_back({"CMD", p.Cmd});
    out.push_back({"date", DateText(to.Date())});
    out.push_back({"time", ClockSecondsText(to)});
    out.push_back({"Days", p.At.Days});
    out.push_back({"PredictedLong", p.At.Place.CarringtonLong});
    out.push_back({"PredictedCMD", p.At.Place.Cmd});
    out.push_back({"Rho", p.At.Place.Rho});
    out.push_back({"OnDisk", p.At.Place.OnDisk});
    // Null rather than 0 behind the limb, since 0, 0 would read as the disk centre.
    out.push_back({"DiskX", p.At.Place.OnDisk ? FieldValue(p.At.Place.X) : Null()});
    out.push_back({"DiskY", p.At.Place.OnDisk ? FieldValue(p.At.Place.Y) : Null()});
    const CardPoint mm = CardPointOf(p.At.Place, card.DiskDiameter, card.FlipSign, card.MirrorSign);
    out.push_back({"CardX", p.At.Place.OnDisk ? FieldValue(mm.X) : Null()});
    out.push_back({"CardY", p.At.Place.OnDisk ? FieldValue(mm.Y) : Null()});
    out.push_back({"L0", p.At.Sun.L0});
    out.push_back({"B0", p.At.Sun.B0});
    out.push_back({"P", p.At.Sun.P});
}

void AppendMeanFields(const PeriodMean& m, const std::optional<double>& smoothed, FieldList& out) {
    out.push_back({"year", std::int64_t{m.Year}});
    // Month 0 marks a yearly mean, so it is written as null and not as a month.
    out.push_back({"month", m.Month ? FieldValue(std::int64_t{m.Month}) : Null()});
    out.push_back({"days", std::int64_t{m.ObservingDays}});
    out.push_back({"R", m.R});
    out.push_back({"RN", m.RN});
    out.push_back({"RS", m.RS});
    out.push_back({"MDF", m.MDF});
    out.push_back({"SmoothedR", smoothed ? FieldValue(*smoothed) : Null()});
}

// The year here is a decimal one, unlike the whole year of a mean's row.
void AppendButterflyFields(const ButterflyPoint& p, FieldList& out) {
    out.push_back({"year", p.Year});
    out.push_back({"rotation", p.Rotation});
    out.push_back({"Latitude", p.Latitude});
    out.push_back({"Area", p.Area});
    out.push_back({"group", std::int64_t{p.GroupNumber}});
    out.push_back({"observation", p.ObservationId});
}

}  // namespace orvel
