/*
 * Turns an observation and its computed figures into output text, either as a stream of records
 * (CSV rows or JSON lines) or as a summary with two aligned tables. The constructor fixes format
 * and origin and, for CSV, registers the record kinds and writes the header, so it must run before
 * the first append to the same output. Both public appends meet in one private routine, which
 * formats date and time into members and then either builds the text or fills and writes one
 * record at a time. The record builders share a single field list, so each record has to be
 * written before the next is built.
 */
#include "cli/ObservationRecords.h"

#include "cli/ArgumentText.h"
#include "cli/JsonText.h"
#include "cli/TextTable.h"
#include "foundation/Instant.h"
#include "foundation/FixedText.h"
#include "readouts/Readouts.h"

namespace orvelcli {

namespace {

// Drops leading spaces only; trailing ones stay. "  7.3" gives "7.3", and a string that is empty
// or all spaces gives an empty one, since substr with npos as its start would throw.
std::string Trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

// An absent value prints as "-", so it can't be mistaken for a measured zero.
std::string Optional(const std::optional<double>& v, int decimals) {
    return v ? orvel::FixedDecimals(*v, decimals) : std::string("-");
}

}  // namespace

// Text format returns at once and leaves `leading` unused. JSON needs no header, so the leading
// record goes out immediately; CSV has to hold it back until the header is written.
ObservationRecords::ObservationRecords(Format format, Origin origin, std::string& out, const orvel::FieldList* leading)
    : format_(format), origin_(origin) {
    if (format_ == Format::Text) return;
    if (format_ == Format::Json) {
        if (leading) AppendJsonLine(out, *leading);
        return;
    }
    if (leading) leadingKind_ = table_.AddKind(*leading);
    // The kinds' fields, named by records of nothing.
    const orvel::Observation o;
    // With no spots or figures in them, these records serve to show AddKind which fields each kind
    // has. They pass through the same builders as real records, so a field added to a builder
    // reaches the registered kind too. The origin must already be set here, because it decides
    // which fields are pushed.
    const orvel::Group group;
    SpotRecord(o, group, orvel::LoggedSpot{}, orvel::SpotFigures{}, 0);
    spotKind_ = table_.AddKind(fields_);
    GroupRecord(o, group, orvel::GroupFigures{});
    groupKind_ = table_.AddKind(fields_);
    ObservationRecord(o, orvel::ObservationFigures{});
    observationKind_ = table_.AddKind(fields_);
    // All kinds are registered by this point, and the leading row may only follow the header.
    table_.AppendHeader(out);
    if (leading) table_.AppendRow(out, leadingKind_, *leading);
}

// Rebuilds the shared field list for one spot. Date and time are not taken from `o` but from the
// members that AppendRecords fills beforehand. What identifies the spot depends on the origin: its
// id for a log, its pixel position for an image, otherwise its input line.
void ObservationRecords::SpotRecord(const orvel::Observation& o, const orvel::Group& g, const orvel::LoggedSpot& s,
                                    const orvel::SpotFigures& f, std::int64_t line,
                                    const std::array<double, 2>* pixel) {
    fields_.clear();
    fields_.push_back({"kind", std::string("spot")});
    if (origin_ == Origin::Log) fields_.push_back({"observation", o.Id});
    // The buffer holds exactly ten characters with no terminator, so the length must be passed;
    // the eight of the time work the same way.
    fields_.push_back({"date", std::string(date_, sizeof date_)});
    fields_.push_back({"time", std::string(time_, sizeof time_)});
    if (origin_ == Origin::Log) {
        fields_.push_back({"id", s.Id});
    } else if (origin_ == Origin::Image) {
        // The pixel is null when the constructor builds its blank record; the zeros keep both
        // fields present then.
        fields_.push_back({"PixelX", pixel ? (*pixel)[0] : 0.0});
        fields_.push_back({"PixelY", pixel ? (*pixel)[1] : 0.0});
    } else {
        fields_.push_back({"line", line});
    }
    orvel::AppendSpotFields(g, s, f, fields_);
}

void ObservationRecords::GroupRecord(const orvel::Observation& o, const orvel::Group& g,
                                     const orvel::GroupFigures& f) {
    fields_.clear();
    fields_.push_back({"kind", std::string("group")});
    if (origin_ == Origin::Log) fields_.push_back({"observation", o.Id});
    fields_.push_back({"date", std::string(date_, sizeof date_)});
    fields_.push_back({"time", std::string(time_, sizeof time_)});
    if (origin_ == Origin::Log) fields_.push_back({"id", g.Id});
    orvel::AppendGroupFields(g, f, fields_);
}

// Pushes no date or time itself, unlike the spot and group builders; everything after the kind and
// the log's observation id comes from AppendObservationFields.
void ObservationRecords::ObservationRecord(const orvel::Observation& o, const orvel::ObservationFigures& f) {
    fields_.clear();
    fields_.push_back({"kind", std::string("observation")});
    if (origin_ == Origin::Log) fields_.push_back({"observation", o.Id});
    orvel::AppendObservationFields(o, f, fields_);
}

// Writes whatever the last builder left in the field list, so `kind` must match that builder. JSON
// ignores `kind`, as the record already names it in its first field.
void ObservationRecords::Write(std::string& out, int kind) {
    if (format_ == Format::Csv) table_.AppendRow(out, kind, fields_);
    else AppendJsonLine(out, fields_);
}

void ObservationRecords::Append(std::string& out, const orvel::Observation& o, const orvel::ObservationFigures& f,
                                const SpotLines* lines) {
    AppendRecords(out, o, f, lines, nullptr);
}

void ObservationRecords::Append(std::string& out, const orvel::Observation& o, const orvel::ObservationFigures& f,
                                const SpotPixels& pixels) {
    AppendRecords(out, o, f, nullptr, &pixels);
}

// At most one of `lines` and `pixels` is non-null. The figures, and whichever of the two is given,
// are indexed by the positions in o.Groups without a bounds check, so their shapes must match. Two
// groups with 3 and 1 spots give 4 spot records, then 2 group records, then 1 for the observation.
void ObservationRecords::AppendRecords(std::string& out, const orvel::Observation& o,
                                       const orvel::ObservationFigures& f, const SpotLines* lines,
                                       const SpotPixels* pixels) {
    // Must come before any record or text is built, since those read the date and time from the
    // members.
    orvel::PutDate(o.Instant.Date(), date_);
    orvel::PutClockSeconds(o.Instant, time_);
    if (format_ == Format::Text) {
        AppendText(out, o, f, lines, pixels);
        return;
    }
    for (std::size_t g = 0; g < o.Groups.size(); ++g) {
        const orvel::Group& group = o.Groups[g];
        for (std::size_t s = 0; s < group.Spots.size(); ++s) {
            SpotRecord(o, group, group.Spots[s], f.Spots[g][s], lines ? (*lines)[g][s] : 0,
                       pixels ? &(*pixels)[g][s] : nullptr);
            Write(out, spotKind_);
        }
    }
    for (std::size_t g = 0; g < o.Groups.size(); ++g) {
        GroupRecord(o, o.Groups[g], f.Groups[g]);
        Write(out, groupKind_);
    }
    ObservationRecord(o, f);
    Write(out, observationKind_);
}

void ObservationRecords::AppendText(std::string& out, const orvel::Observation& o,
                                    const orvel::ObservationFigures& f, const SpotLines* lines,
                                    const SpotPixels* pixels) const {
    using A = TextTable::Align;
    const bool fromLog = origin_ == Origin::Log;
    const orvel::SunspotNumbers& n = f.Numbers;
    const orvel::SolarReadouts sun = orvel::SolarReadoutTexts(f.Sun, f.Sun.Tabulated());
    out += std::string(date_, sizeof date_) + " " + std::string(time_, sizeof time_) + " UT";
    if (fromLog) out += "   observation " + std::to_string(o.Id);
    if (!o.Observer.empty()) out += "   observer " + o.Observer;
    if (o.Seeing) out += std::string("   seeing ") + *o.Seeing;
    const orvel::CardKind kind = orvel::CardKindOf(o);
    if (kind == orvel::CardKind::Counted) out += "   counted, not measured";
    if (kind == orvel::CardKind::Spotless) out += "   spotless";
    out += "\n  g " + std::to_string(n.g) + "   f " + std::to_string(n.f) + "   R " + std::to_string(n.R) +
           "   north: g " + std::to_string(n.gN) + ", f " + std::to_string(n.fN) + ", R " + std::to_string(n.RN) +
           "   south: g " + std::to_string(n.gS) + ", f " + std::to_string(n.fS) + ", R " + std::to_string(n.RS) + "\n";
    out += "  Sun   Bo " + Trimmed(sun.B0Label) + "   Lo " + Trimmed(sun.L0Label) + "   P " + Trimmed(sun.PLabel) +
           "   CR " + sun.CRLabel + "   (" + orvel::TableSourceName(f.Sun.Source) + ")\n";
    // An observation that is not measured ends after its summary lines; the blank line separates
    // it from the next, as at the end of the full text.
    if (kind != orvel::CardKind::Measured) {
        out += '\n';
        return;
    }
    std::vector<TextTable::Column> spotColumns = {{fromLog ? "Id" : "Line", A::Right},
                     {"Group", A::Right},
                     {"x (mm)", A::Right},
                     {"y (mm)", A::Right},
                     {"Squares", A::Right},
                     {"Latitude", A::Right},
                     {"Longitude", A::Right},
                     {"CMD (°)", A::Right},
                     {"Quadrant", A::Left},
                     {"Area (millionths)", A::Right}};
    // Two pixel columns take the place of the single first one, making eleven columns of ten. The
    // cells below must be changed in the same way to stay aligned.
    if (pixels) {
        spotColumns.front() = {"Pixel x", A::Right};
        spotColumns.insert(spotColumns.begin() + 1, {"Pixel y", A::Right});
    }
    TextTable spots(std::move(spotColumns));
    for (std::size_t g = 0; g < o.Groups.size(); ++g) {
        const orvel::Group& group = o.Groups[g];
        for (std::size_t s = 0; s < group.Spots.size(); ++s) {
            const orvel::SpotMeasure& m = group.Spots[s].Measure;
            const orvel::SpotFigures& sf = f.Spots[g][s];
            const orvel::AreaReadout& area = sf.Reduced.AreaLabel;
            // For an image this is a placeholder 0, overwritten by the pixel x below.
            const std::int64_t first = fromLog ? group.Spots[s].Id : lines ? (*lines)[g][s] : 0;
            std::vector<std::string> cells = {std::to_string(first), std::to_string(group.Number),
                                              orvel::ShortestText(m.X), orvel::ShortestText(m.Y),
                                              orvel::ShortestText(m.Squares), Trimmed(sf.Reduced.LatLabel),
                                              Trimmed(sf.Reduced.LongLabel), Optional(sf.Cmd, 1),
                                              sf.Quadrant ? orvel::QuadrantName(*sf.Quadrant) : "-",
                                              Trimmed(area.text) + (area.red ? " (red)" : "")};
            if (pixels) {
                // Measured values, to a tenth of a pixel and of a square.
                cells[0] = orvel::FixedDecimals((*pixels)[g][s][0], 1);
                // This insert moves the later cells one to the right: X goes from index 2 to 3, Y
                // to 4 and Squares to 5. The three assignments that follow rely on that, so they
                // can't be moved above it.
                cells.insert(cells.begin() + 1, orvel::FixedDecimals((*pixels)[g][s][1], 1));
                cells[3] = orvel::FixedDecimals(m.X, 2);
                cells[4] = orvel::FixedDecimals(m.Y, 2);
                cells[5] = orvel::FixedDecimals(m.Squares, 1);
            }
            spots.Add(std::move(cells));
        }
    }
    spots.AppendTo(out, "  ");
    std::vector<TextTable::Column> groupColumns = {{"Group", A::Right},
                                                   {"Spots", A::Right},
                                                   {"Hemisphere", A::Left},
                                                   {"Latitude (°)", A::Right},
                                                   {"CMD (°)", A::Right},
                                                   {"Carrington (°)", A::Right},
                                                   {"Long. extent (°)", A::Right},
                                                   {"Lat. extent (°)", A::Right},
                                                   {"Area (millionths)", A::Right}};
    // The log's extra Id column goes in front here, and each row below gets its id at the front
    // under the same condition.
    if (fromLog) groupColumns.insert(groupColumns.begin(), {"Id", A::Right});
    TextTable groups(std::move(groupColumns));
    for (std::size_t g = 0; g < o.Groups.size(); ++g) {
        const orvel::GroupFigures& gf = f.Groups[g];
        // Tests for absence before dereferencing; a group without a hemisphere shows "-".
        const char* hemisphere = !gf.Hemisphere ? "-" : *gf.Hemisphere == orvel::Hemisphere::North ? "N" : "S";
        std::vector<std::string> cells = {std::to_string(o.Groups[g].Number), std::to_string(gf.Spots), hemisphere,
                                          Optional(gf.Latitude, 1),  Optional(gf.Cmd, 1),
                                          Optional(gf.CarringtonLong, 1), Optional(gf.LongExtent, 1),
                                          Optional(gf.LatExtent, 1), orvel::FixedDecimals(gf.Area, 0)};
        if (fromLog) cells.insert(cells.begin(), std::to_string(o.Groups[g].Id));
        groups.Add(std::move(cells));
    }
    groups.AppendTo(out, "  ");
    out += '\n';
}

}  // namespace orvelcli
