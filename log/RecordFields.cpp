/*
 * Turns a reduced observation into flat lists of named values, with one call for the observation,
 * one for a group and one for a spot. Each call appends to the caller's list without clearing it,
 * mostly copying figures that were worked out earlier. A call pushes the same names in the same
 * order whatever the data, and a missing quantity goes in as an empty value (std::monostate), so
 * rows of one kind line up column by column.
 */
#include "log/RecordFields.h"

#include "foundation/Instant.h"

namespace orvel {

namespace {

// An integral type is widened to std::int64_t; any other type is passed on as it is. A char counts
// as integral and would come out as its character code, so the one-letter fields Seeing and Zurich
// are built as strings where they are pushed.
template <typename T>
FieldValue Optional(const std::optional<T>& v) {
    if (!v) return std::monostate{};
    if constexpr (std::is_integral_v<T>) return static_cast<std::int64_t>(*v);
    else return *v;
}

FieldValue HemisphereValue(const std::optional<Hemisphere>& h) {
    if (!h) return std::monostate{};
    return std::string(*h == Hemisphere::North ? "N" : "S");
}

}  // namespace

const char* TableSourceName(TableSource source) {
    switch (source) {
        case TableSource::DataFile: return "datafile";
        case TableSource::BuiltIn: return "builtin";
        case TableSource::Computed: return "computed";
    }
    // Reached only by a value outside the three enumerators. With no default in the switch, a
    // compiler that warns about unhandled enumerators can point out a new one.
    return "computed";
}

void AppendObservationFields(const Observation& o, const ObservationFigures& f, FieldList& out) {
    const UTInstant& t = o.Instant;
    const SolarFigures& s = f.Sun;
    const SunspotNumbers& n = f.Numbers;
    out.push_back({"date", DateText(t.Date())});
    out.push_back({"time", ClockSecondsText(t)});
    out.push_back({"Observer", o.Observer});
    out.push_back({"Seeing", o.Seeing ? FieldValue(std::string(1, *o.Seeing)) : FieldValue(std::monostate{})});
    out.push_back({"ObserverLat", o.Site.Latitude});
    out.push_back({"ObserverLong", o.Site.Longitude});
    out.push_back({"DiskDiameter", o.Card.DiskDiameter});
    out.push_back({"DiamUnit", std::string(o.Card.Unit == DiameterUnit::Inches ? "in" : "mm")});
    // The braces refuse a narrowing conversion at compile time, so a source field changed to
    // floating point could not be cut down silently.
    out.push_back({"FlipSign", std::int64_t{o.Card.FlipSign}});
    out.push_back({"MirrorSign", std::int64_t{o.Card.MirrorSign}});
    out.push_back({"Grid", std::string(o.Card.Grid == GridSize::TwentyFifthInch ? "inch" : "mm")});
    // Worked out from the same Grid as the field before it, so the two cannot disagree.
    out.push_back({"GridSquareArea", GridSquareAreaOf(o.Card.Grid)});
    out.push_back({"SunRA", s.SunRA});
    out.push_back({"SunDec", s.SunDec});
    out.push_back({"B0", s.B0});
    out.push_back({"L0", s.L0});
    out.push_back({"P", s.P});
    out.push_back({"DiamMinutes", std::int64_t{s.DiamMinutes}});
    out.push_back({"DiamSeconds", s.DiamSeconds});
    out.push_back({"CRNumber", std::int64_t{s.CRNumber}});
    out.push_back({"SunAltitude", s.SunAltitude});
    out.push_back({"SunAzimuth", s.SunAzimuth});
    out.push_back({"Tabulated", s.Tabulated()});
    out.push_back({"rowSource", std::string(TableSourceName(s.Source))});
    out.push_back({"g", std::int64_t{n.g}});
    out.push_back({"f", std::int64_t{n.f}});
    out.push_back({"R", std::int64_t{n.R}});
    out.push_back({"gN", std::int64_t{n.gN}});
    out.push_back({"gS", std::int64_t{n.gS}});
    out.push_back({"fN", std::int64_t{n.fN}});
    out.push_back({"fS", std::int64_t{n.fS}});
    out.push_back({"RN", std::int64_t{n.RN}});
    out.push_back({"RS", std::int64_t{n.RS}});
    out.push_back({"kR", Optional(n.kR)});
    out.push_back({"Card", std::string(CardKindName(CardKindOf(o)))});
}

void AppendGroupFields(const Group& g, const GroupFigures& f, FieldList& out) {
    out.push_back({"group", std::int64_t{g.Number}});
    out.push_back({"NoaaRegion", Optional(g.NoaaRegion)});
    out.push_back({"Zurich", g.Zurich ? FieldValue(std::string(1, *g.Zurich)) : FieldValue(std::monostate{})});
    // An empty class becomes an empty value, unlike Observer in the observation's row, which is
    // written as text even when it is empty.
    out.push_back({"McIntosh", g.McIntosh.empty() ? FieldValue(std::monostate{}) : FieldValue(g.McIntosh)});
    out.push_back({"MeasuredSpots", std::int64_t{f.MeasuredSpots}});
    out.push_back({"Spots", std::int64_t{f.Spots}});
    out.push_back({"Hemisphere", HemisphereValue(f.Hemisphere)});
    out.push_back({"Latitude", Optional(f.Latitude)});
    out.push_back({"CMD", Optional(f.Cmd)});
    out.push_back({"CarringtonLong", Optional(f.CarringtonLong)});
    out.push_back({"Area", f.Area});
    out.push_back({"LongExtent", Optional(f.LongExtent)});
    out.push_back({"LatExtent", Optional(f.LatExtent)});
}

void AppendSpotFields(const Group& g, const LoggedSpot& s, const SpotFigures& f, FieldList& out) {
    const SpotReduction& r = f.Reduced;
    // Ties the spot's row to its group's row, which carries the same number.
    out.push_back({"group", std::int64_t{g.Number}});
    out.push_back({"SpotX", s.Measure.X});
    out.push_back({"SpotY", s.Measure.Y});
    out.push_back({"SpotSquares", s.Measure.Squares});
    out.push_back({"OnDisk", r.Position.has_value()});
    if (r.Position) {
        out.push_back({"SpotRho", r.Position->SpotRho});
        out.push_back({"SpotLat", r.Position->SpotLat});
        out.push_back({"SpotLong", r.Position->SpotLong});
    } else {
        // Off the disk the three names are still pushed, in the order used above, so that SpotArea
        // and the fields after it keep their places.
        out.push_back({"SpotRho", std::monostate{}});
        out.push_back({"SpotLat", std::monostate{}});
        out.push_back({"SpotLong", std::monostate{}});
    }
    out.push_back({"SpotArea", r.Area});
    out.push_back({"CMD", Optional(f.Cmd)});
    out.push_back({"Quadrant", f.Quadrant ? FieldValue(std::string(QuadrantName(*f.Quadrant))) : FieldValue(std::monostate{})});
    out.push_back({"LatLabel", r.LatLabel});
    out.push_back({"LongLabel", r.LongLabel});
    out.push_back({"AreaLabel", r.AreaLabel.text});
    out.push_back({"AreaColor", std::string(r.AreaLabel.red ? "red" : "black")});
}

}  // namespace orvel
