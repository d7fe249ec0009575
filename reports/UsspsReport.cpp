// The ISES USSPS code: one message for each observed UT day (the
// observation of best seeing), in five-figure groups, as the ISES code book
// defines them and observers send them (the Catania observatory's published
// messages, USSPS IIIII JJHHH aaabc ddeee QXXYY fghii, show the layout):
//
//   USSPS IIIII YMMDD HHmmt  the station indicator, five figures the network
//                            gave the station (ReportOptions::Station); the
//                            last figure of the year, the month and the day;
//                            the UT in hours and minutes and the time
//                            qualifier t, whose figures the code book does
//                            not give, so '/'
//   DDHHH aaabc              the day; the UT in hours and tenths, cut down so
//                            that 23:57 stays 239 of its day; the relative
//                            number R = 10g + f; the seeing b on the code's
//                            scale, 1 very poor to 5 exceptional (UsspsSeeing);
//                            the disk size c (UsspsDiskSize)
//   ddAAA QXXYY fghii        one line per group: its number; its area in tens
//                            of millionths of the hemisphere, rounded; the
//                            quadrant Q (1 NE, 2 SE, 3 SW, 4 NW, from the
//                            group's latitude and CMD); the CMD XX and the
//                            latitude YY in whole degrees, halves away from
//                            zero, without signs, since Q carries them; the
//                            penumbra f (UsspsPenumbra), the compactness g
//                            (UsspsCompactness), the Zurich class h
//                            (UsspsZurich) and the spots counted ii.
//   99999                    the end of the message
//
// A figure not known is '/' in each of its places, never 0: the area and
// place of a group with no spot measured on the disk, a class not given,
// the seeing not noted, the station not set; so is one too large for its
// places. After the last message, PLAIN and the notes, in plain words, as
// the ISES codes allow.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "readouts/ReadoutNumbers.h"
#include "reports/ReportWriters.h"
#include "reports/Seeing.h"
#include "reports/TextColumns.h"
#include "reports/UsspsCodes.h"

namespace orvel {

namespace {

constexpr const char* EndOfMessage = "99999";
constexpr int SecondsPerTenthHour = 360;
constexpr double MillionthsPerAreaUnit = 10.0;

constexpr const char* UsspsSeeingNote =
    "seeing b is the code's scale, 1 very poor to 5 exceptional: E or 1 is 5, G or 2 is 4, F or 3 is 3, "
    "P or 4 is 2, 5 is 1";

// `value` in `places` figures with leading zeros, or slashes when it does
// not fit.
std::string Coded(long value, int places) {
    long limit = 1;
    for (int i = 0; i < places; ++i) limit *= 10;
    if (value < 0 || value >= limit) return std::string(places, '/');
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*ld", places, value);
    return buf;
}

// The area in its units, or slashes when it does not fit (or is no number).
std::string CodedArea(double millionths) {
    constexpr int Places = 3;
    const double units = millionths / MillionthsPerAreaUnit;
    if (!(units >= 0 && units < 1000)) return std::string(Places, '/');  // no lround of a value past a long
    return Coded(std::lround(units), Places);
}

std::string CodedFigure(std::optional<int> v) { return v ? Coded(*v, 1) : "/"; }

char QuadrantFigure(Quadrant q) {
    switch (q) {
        case Quadrant::NE: return '1';
        case Quadrant::SE: return '2';
        case Quadrant::SW: return '3';
        case Quadrant::NW: return '4';
    }
    return '/';
}

std::string Message(const LoggedObservation& o, const std::string& station) {
    const Observation& r = o.Record;
    const UTInstant& t = r.Instant;
    std::string m = "USSPS " + (station.empty() ? std::string(5, '/') : station) + " " + Coded(t.UTYear % 10, 1) +
                    Coded(t.UTMonth, 2) + Coded(t.UTDay, 2) + " " + Coded(t.UTHour, 2) + Coded(t.UTMinute, 2) + "/\n";
    const long tenths = (t.UTHour * 3600L + t.UTMinute * 60L + t.UTSecond) / SecondsPerTenthHour;
    m += Coded(t.UTDay, 2) + Coded(tenths, 3) + " " + Coded(o.Figures.Numbers.R, 3) +
         CodedFigure(r.Seeing ? UsspsSeeing(*r.Seeing) : std::nullopt) +
         CodedFigure(UsspsDiskSize(r.Card.DiskDiameter)) + "\n";
    for (std::size_t i = 0; i < r.Groups.size(); ++i) {
        const Group& g = r.Groups[i];
        const GroupFigures& f = o.Figures.Groups[i];
        // No area for a group with no spot measured on the disk; a position
        // of a damaged file, past any degrees, is no position.
        const bool placed = f.Latitude && f.Cmd && Showable(*f.Latitude) && Showable(*f.Cmd);
        m += Coded(g.Number, 2) + (f.Latitude ? CodedArea(f.Area) : std::string(3, '/')) + " ";
        if (placed)
            m += QuadrantFigure(QuadrantOf(*f.Latitude, *f.Cmd)) + Coded(std::labs(RoundedDegrees(*f.Cmd)), 2) +
                 Coded(std::labs(RoundedDegrees(*f.Latitude)), 2);
        else
            m += "/////";
        const std::optional<char> compactness = UsspsCompactness(g, o.Figures.Spots[i]);
        m += " " + CodedFigure(UsspsPenumbra(g)) + (compactness ? *compactness : '/') + CodedFigure(UsspsZurich(g)) +
             Coded(f.Spots, 2) + "\n";
    }
    return m + EndOfMessage + "\n";
}

}  // namespace

Result<std::string, std::string> UsspsReport(const ObservationList& inPeriod, const ReportOptions& options) {
    if (!options.Station.empty() && !IsUsspsStation(options.Station))
        return Fail("the ussps station indicator is five figures, such as 31405, not '" +
                                             options.Station + "'");
    const std::vector<DayChoice> days = ChooseOnePerDay(inPeriod);
    const ObservationList used = TakenOf(days);
    std::string out;
    for (const LoggedObservation* o : used) {
        if (!out.empty()) out += "\n";
        out += Message(*o, options.Station);
    }
    std::vector<std::string> notes = {SeeingScaleNote, UsspsSeeingNote};
    if (options.Station.empty())
        notes.push_back("no station indicator was set, so IIIII is ///// (orvel-cli report ussps --station NNNNN)");
    for (auto part : {DayChoiceNotes(days), CountedCardsNotes(used), ComputedFiguresNotes(used),
                      SeveralObserversNotes(used, options)})
        notes.insert(notes.end(), part.begin(), part.end());
    out += "\nPLAIN\n";
    for (const std::string& n : notes) out += n + "\n";
    return out;
}

}  // namespace orvel
