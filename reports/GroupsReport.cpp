// Every group of the period, one line each, in the style of NOAA's region
// summary: the observation it comes from (UT date and time) and its group
// number, the NOAA region where given, the location (NoaaLocation), the
// Carrington longitude, the area in millionths of the hemisphere, the
// Zurich and McIntosh classes, the longitudinal extent in whole degrees and
// the number of spots counted. '-' where a figure is not known (no spot on
// the disk, no class given).
//
//   Date       UT    Group Region Location  Lo  Area Z McI  LL  NN
//   2024-03-03 08:30     1  13590 N12E23   145   120 C Cso   6   3
#include <string>

#include "readouts/ReadoutNumbers.h"
#include "reports/GroupLocation.h"
#include "reports/ReportWriters.h"
#include "reports/TextColumns.h"

namespace orvel {

namespace {

constexpr int GroupWidth = 6, RegionWidth = 7, LocationWidth = 8, LongitudeWidth = 4, AreaWidth = 6, ZurichWidth = 2,
              McIntoshWidth = 4, ExtentWidth = 4, SpotsWidth = 4;
constexpr const char* Unknown = "-";

std::string HeadingLine() {
    std::string l = "Date       UT   ";
    AppendRight(l, "Group", GroupWidth);
    AppendRight(l, "Region", RegionWidth);
    l += ' ';
    AppendLeft(l, "Location", LocationWidth);
    AppendRight(l, "Lo", LongitudeWidth);
    AppendRight(l, "Area", AreaWidth);
    AppendRight(l, "Z", ZurichWidth);
    l += ' ';
    AppendLeft(l, "McI", McIntoshWidth - 1);
    AppendRight(l, "LL", ExtentWidth);
    AppendRight(l, "NN", SpotsWidth);
    return l;
}

// A figure as the log holds it is shown when it fits its column: a
// number, and under a million as the window's readouts take it. Another is
// '-': one of a damaged file, or an area too large to weigh by.
bool Fits(const std::optional<double>& v) { return v && Showable(*v); }

std::string GroupLine(const Observation& o, const Group& g, const GroupFigures& f) {
    std::string l = DateText(DateOf(o.Instant)) + " " + ClockText(o.Instant);
    AppendRight(l, g.Number, GroupWidth);
    AppendRight(l, g.NoaaRegion ? std::to_string(*g.NoaaRegion) : Unknown, RegionWidth);
    l += ' ';
    AppendLeft(l, Fits(f.Latitude) && Fits(f.Cmd) ? NoaaLocation(*f.Latitude, *f.Cmd) : Unknown, LocationWidth);
    AppendRight(l, Fits(f.CarringtonLong) ? std::to_string(WholeCarringtonDegrees(*f.CarringtonLong)) : Unknown,
                LongitudeWidth);
    // Whole millionths, rounded as degrees are.
    AppendRight(l, Fits(f.Area) ? std::to_string(RoundedDegrees(f.Area)) : Unknown, AreaWidth);
    AppendRight(l, g.Zurich ? std::string(1, *g.Zurich) : Unknown, ZurichWidth);
    l += ' ';
    AppendLeft(l, g.McIntosh.empty() ? Unknown : g.McIntosh, McIntoshWidth - 1);
    AppendRight(l, Fits(f.LongExtent) ? std::to_string(RoundedDegrees(*f.LongExtent)) : Unknown, ExtentWidth);
    AppendRight(l, f.Spots, SpotsWidth);
    return l;
}

}  // namespace

std::string GroupsReport(const ObservationList& inPeriod, const ReportPeriod& period, const ReportOptions& options) {
    std::string out = "Sunspot groups of " + period.Text();
    const std::string code = HeaderObserver(inPeriod, options);
    if (!code.empty()) out += ", observer " + code;
    out += "\n\n" + HeadingLine() + "\n";
    for (const LoggedObservation* o : inPeriod)
        for (std::size_t i = 0; i < o->Record.Groups.size(); ++i)
            out += GroupLine(o->Record, o->Record.Groups[i], o->Figures.Groups[i]) + "\n";

    std::vector<std::string> notes = ComputedFiguresNotes(inPeriod);
    for (auto part : {CountedCardsNotes(inPeriod), SeveralObserversNotes(inPeriod, options)})
        notes.insert(notes.end(), part.begin(), part.end());
    if (!notes.empty()) {
        out += "\n";
        AppendNotes(out, notes);
    }
    return out;
}

}  // namespace orvel
