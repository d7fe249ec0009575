// Every group of the period, one line each, in the layout of NOAA SWPC's
// Solar Region Summary (section I, Regions with Sunspots), after the
// observation it comes from (UT date and time) and the observer's group
// number:
//
//   Date       UT    Group Nmbr Location  Lo  Area  Z   LL   NN Zurich
//   2024-03-03 08:30     1 3590 N28W26   152  0351 Cso  11   03 C
//
// with NOAA's meanings and widths: Nmbr the NOAA region in four figures as
// NOAA writes them (13590 is 3590); Location the latitude and the CMD
// (NoaaLocation), valid at the card's time, not at 24:00 UT as in NOAA's
// summary; Lo the Carrington longitude in three figures; Area the area in
// millionths of the hemisphere in four; Z the McIntosh class; LL the
// longitudinal extent in whole degrees in two, 01 for a single spot; NN the
// spots counted in two. The Zurich class, which NOAA's summary does not
// carry, comes last. A group with no spot measured on the disk shows '-' in
// every measured field, as does a figure not known.
#include <string>

#include "readouts/ReadoutNumbers.h"
#include "reports/GroupLocation.h"
#include "reports/ReportWriters.h"
#include "reports/TextColumns.h"

namespace orvel {

namespace {

constexpr int GroupWidth = 6, NmbrWidth = 4, LocationWidth = 6, LongitudeWidth = 3, AreaWidth = 4, ExtentWidth = 2,
              SpotsWidth = 2;
constexpr const char* Unknown = "-";

// `value` with leading zeros to `places` figures (more when it needs them).
std::string Padded(long value, int places) {
    std::string t = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(t.size()) < places) t.insert(0, static_cast<std::size_t>(places) - t.size(), '0');
    return value < 0 ? "-" + t : t;
}

std::string HeadingLine() {
    std::string l = "Date       UT   ";
    AppendRight(l, "Group", GroupWidth);
    l += " Nmbr Location  Lo  Area  Z   LL   NN Zurich";
    return l;
}

// A figure as the log holds it is shown when it fits its column: a
// number, and under a million as the window's readouts take it. Another is
// '-': one of a damaged file, or an area too large to weigh by.
bool Fits(const std::optional<double>& v) { return v && Showable(*v); }

std::string GroupLine(const Observation& o, const Group& g, const GroupFigures& f) {
    std::string l = DateClockText(o.Instant);
    AppendRight(l, g.Number, GroupWidth);
    l += ' ';
    AppendRight(l, g.NoaaRegion ? Padded(*g.NoaaRegion % 10000, NmbrWidth) : Unknown, NmbrWidth);
    l += ' ';
    // Measured on the card: nothing of it when no spot lies on the disk;
    // each figure shown where it fits.
    const bool measured = f.Latitude.has_value();
    AppendLeft(l, Fits(f.Latitude) && Fits(f.Cmd) ? NoaaLocation(*f.Latitude, *f.Cmd) : Unknown, LocationWidth);
    l += "   ";
    AppendRight(l, measured && Fits(f.CarringtonLong) ? Padded(WholeCarringtonDegrees(*f.CarringtonLong), LongitudeWidth)
                                                      : Unknown,
                LongitudeWidth);
    l += "  ";
    // Whole millionths, rounded as degrees are.
    AppendRight(l, measured && Fits(f.Area) ? Padded(RoundedDegrees(f.Area), AreaWidth) : Unknown, AreaWidth);
    l += ' ';
    AppendLeft(l, g.McIntosh.empty() ? Unknown : g.McIntosh, 3);
    l += "  ";
    std::string extent = Unknown;
    if (measured && Fits(f.LongExtent)) extent = Padded(f.Spots == 1 ? 1 : RoundedDegrees(*f.LongExtent), ExtentWidth);
    AppendRight(l, extent, ExtentWidth);
    l += "   ";
    AppendRight(l, Padded(f.Spots, SpotsWidth), SpotsWidth);
    l += ' ';
    l += g.Zurich ? std::string(1, *g.Zurich) : Unknown;
    return l;
}

}  // namespace

std::string GroupsReport(const ObservationList& inPeriod, const ReportPeriod& period, const ReportOptions& options) {
    std::string out = "Sunspot groups of " + period.Text();
    const std::string code = HeaderObserver(inPeriod, options);
    if (!code.empty()) out += ", observer " + code;
    out += "\nIn the layout of NOAA's Solar Region Summary; locations valid at each card's time (the UT of its "
           "line), not at 24:00 UT\n\n" +
           HeadingLine() + "\n";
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
