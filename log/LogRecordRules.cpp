/*
 * Checks an observation, its reduced figures and its sunspot numbers against fixed ranges, and
 * gives the answer as text: an empty string means accepted, anything else is the first problem
 * found, worded for the user. Small helpers word one figure or one spot; the public functions run
 * them in order and put the group and spot in front. FiguresProblem goes from the Sun to each
 * group with its spots and ends with NumbersProblem, while NewRecordProblem adds one check to
 * LogRecordProblem. Nothing is changed or kept between calls, so the order of checks decides only
 * which problem is named.
 */
#include "log/LogRecordRules.h"

#include <charconv>
#include <cmath>

#include "foundation/PrintableText.h"

namespace orvel {

namespace {

constexpr double MaxLatitude = 90.0;    // degrees
constexpr double MaxLongitude = 180.0;  // degrees, east or west

// Positions may be negative, so they need only be finite. NaN squares are caught by isfinite,
// since NaN < 0 is false.
std::string SpotProblem(const SpotMeasure& s) {
    if (!std::isfinite(s.X) || !std::isfinite(s.Y)) return "its x and y must be numbers of mm";
    if (!std::isfinite(s.Squares) || s.Squares < 0) return "its squares must be 0 or more";
    return {};
}

// Explicit ASCII ranges keep the answer independent of the locale, as isalnum would not, and
// refuse every byte of a multi-byte UTF-8 letter.
bool IsCodeCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The shortest text that reads back as `v`.
std::string Shortest(double v) {
    char text[32];
    // to_chars writes no terminating zero, so the text is built up to `end`. The shortest form of
    // a double fits well within 32 characters; "?" is only a fallback.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

std::string Range(FigureRange r) {
    // LargestFigure stands for "no upper bound"; printed as a number it would be a useless
    // 1.79...e+308 in the message.
    if (r.High == LargestFigure) return Shortest(r.Low) + " or more";
    return Shortest(r.Low) + " to " + Shortest(r.High);
}

// "its latitude 95 is not -90 to 90", or empty.
std::string Outside(const char* what, double v, FigureRange r) {
    if (r.Holds(v)) return {};
    return std::string("its ") + what + " " + Shortest(v) + " is not " + Range(r);
}

// A figure that is absent is no problem; only a present one is held to its range.
std::string OutsideOptional(const char* what, const std::optional<double>& v, FigureRange r) {
    return v ? Outside(what, *v, r) : std::string();
}

std::string SunProblem(const SolarFigures& s) {
    // All the texts are built before the loop starts, and the first non-empty one in list order is
    // returned.
    for (const std::string& p : {Outside("right ascension", s.SunRA, RightAscensionRange),
                                 Outside("declination", s.SunDec, LatitudeRange), Outside("B0", s.B0, LatitudeRange),
                                 Outside("L0", s.L0, LongitudeRange), Outside("P", s.P, AngleRange),
                                 Outside("diameter's minutes", s.DiamMinutes, DiameterMinutesRange),
                                 Outside("diameter's seconds", s.DiamSeconds, DiameterSecondsRange),
                                 Outside("altitude", s.SunAltitude, LatitudeRange),
                                 Outside("azimuth", s.SunAzimuth, LongitudeRange)})
        if (!p.empty()) return "the Sun's figures: " + p;
    return {};
}

std::string GroupFiguresProblem(const GroupFigures& g) {
    if (g.MeasuredSpots < 0 || g.MeasuredSpots > MaxSpotsPerGroup || g.Spots < 0 || g.Spots > MaxSpotsPerGroup)
        return "its spots are not 0 to " + std::to_string(MaxSpotsPerGroup);
    for (const std::string& p : {OutsideOptional("latitude", g.Latitude, LatitudeRange),
                                 OutsideOptional("CMD", g.Cmd, CmdRange),
                                 OutsideOptional("Carrington longitude", g.CarringtonLong, LongitudeRange),
                                 Outside("area", g.Area, AreaRange),
                                 OutsideOptional("longitude extent", g.LongExtent, LongitudeExtentRange),
                                 OutsideOptional("latitude extent", g.LatExtent, LatitudeExtentRange)})
        if (!p.empty()) return p;
    return {};
}

std::string SpotFiguresProblem(const SpotFigures& s) {
    const std::optional<SpotPosition>& p = s.Reduced.Position;
    // Without a position its three entries are empty and pass, but the area and CMD are still
    // checked.
    for (const std::string& problem :
         {p ? Outside("distance from the disk centre", p->SpotRho, RhoRange) : std::string(),
          p ? Outside("latitude", p->SpotLat, LatitudeRange) : std::string(),
          p ? Outside("longitude", p->SpotLong, LongitudeRange) : std::string(),
          Outside("area", s.Reduced.Area, AreaRange), OutsideOptional("CMD", s.Cmd, CmdRange)})
        if (!problem.empty()) return problem;
    return {};
}

}  // namespace

std::string CardCountsProblem(std::size_t groups, std::int64_t spots) {
    // The bounds are inclusive: 99 groups pass, 100 do not. The cast keeps the comparison between
    // unsigned values.
    if (groups > static_cast<std::size_t>(MaxGroupsPerCard))
        return "a card holds at most " + std::to_string(MaxGroupsPerCard) + " groups; this one has " +
               std::to_string(groups);
    if (spots > MaxSpotsPerCard)
        return "a card holds at most " + std::to_string(MaxSpotsPerCard) + " spots; this one has " +
               std::to_string(spots);
    return {};
}

std::string ObserverCodeProblem(std::string_view code) {
    // An empty code gives no problem: its length is within the limit and the loop has nothing to
    // refuse.
    bool plain = code.size() <= MaxObserverCodeLength;
    for (const char c : code) plain = plain && IsCodeCharacter(c);
    if (plain) return {};
    // A refused code can be of any length and hold any bytes, so the message shows at most its
    // first 40, passed through PrintableText, with dots when more were cut.
    std::string shown = PrintableText(code.substr(0, 40));
    if (code.size() > 40) shown += "...";
    return "the observer code '" + shown + "' is not one: a code has at most " +
           std::to_string(MaxObserverCodeLength) + " letters and digits (A to Z, a to z, 0 to 9)";
}

bool IsUsspsStation(std::string_view station) {
    if (station.size() != 5) return false;
    for (char c : station)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string LogRecordProblem(const Observation& o) {
    std::string problem = ObservationProblem(o);
    if (!problem.empty()) return problem;
    // Written as "not within" because every comparison with NaN is false: this form refuses NaN,
    // where a plain > would let it through.
    if (!(std::fabs(o.Site.Latitude) <= MaxLatitude)) return "the observer's latitude must be -90 to 90 degrees";
    if (!(std::fabs(o.Site.Longitude) <= MaxLongitude))
        return "the observer's longitude must be -180 to 180 degrees";
    if (!std::isfinite(o.Card.DiskDiameter)) return "the disk diameter must be a number of mm";
    const auto isSign = [](int s) { return s == 1 || s == -1; };
    if (!isSign(o.Card.FlipSign) || !isSign(o.Card.MirrorSign))
        return "the flip and mirror signs must be +1 or -1";
    // A missing k is accepted; a present one must be finite and above 0, so 0 itself is refused.
    if (o.PersonalFactor && !(std::isfinite(*o.PersonalFactor) && *o.PersonalFactor > 0))
        return "the personal factor k must be a number above 0";
    for (const Group& g : o.Groups) {
        for (std::size_t i = 0; i < g.Spots.size(); ++i) {
            problem = SpotProblem(g.Spots[i].Measure);
            // The group is named by its own recorded number, the spot by its place in the list,
            // counted from 1.
            if (!problem.empty())
                return "group " + std::to_string(g.Number) + ", spot " + std::to_string(i + 1) + ": " + problem;
        }
    }
    return {};
}

std::string FiguresProblem(const Observation& o, const ObservationFigures& f) {
    if (std::string p = SunProblem(f.Sun); !p.empty()) return p;
    for (std::size_t g = 0; g < f.Groups.size(); ++g) {
        // The figures are matched to the observation's groups by index. Where the figures have
        // more groups than the record, the place is shown instead: index 2 becomes "group #3".
        const std::string which =
            "group " + (g < o.Groups.size() ? std::to_string(o.Groups[g].Number) : "#" + std::to_string(g + 1));
        if (std::string p = GroupFiguresProblem(f.Groups[g]); !p.empty()) return which + ": " + p;
        // Spots may have fewer entries than Groups; a group without one has had its own figures
        // checked and has no spots to go through.
        if (g >= f.Spots.size()) continue;
        for (std::size_t s = 0; s < f.Spots[g].size(); ++s)
            if (std::string p = SpotFiguresProblem(f.Spots[g][s]); !p.empty())
                return which + ", spot " + std::to_string(s + 1) + ": " + p;
    }
    if (std::string p = NumbersProblem(f.Numbers); !p.empty()) return "its numbers: " + p;
    return {};
}

std::string NumbersProblem(const SunspotNumbers& n) {
    struct Count {
        const char* Name;
        int Value, Most;
    };
    // R is ten times the groups plus the spots, so its bound is 10 * 99 + 999 = 1989. RN and RS
    // share it, as one hemisphere may hold the whole count.
    constexpr int MostR = 10 * MaxGroupsPerCard + MaxSpotsPerCard;
    const Count counts[] = {{"g", n.g, MaxGroupsPerCard},   {"gN", n.gN, MaxGroupsPerCard},
                            {"gS", n.gS, MaxGroupsPerCard}, {"f", n.f, MaxSpotsPerCard},
                            {"fN", n.fN, MaxSpotsPerCard},  {"fS", n.fS, MaxSpotsPerCard},
                            {"R", n.R, MostR},              {"RN", n.RN, MostR},
                            {"RS", n.RS, MostR}};
    for (const Count& c : counts)
        if (c.Value < 0 || c.Value > c.Most)
            return std::string(c.Name) + " " + std::to_string(c.Value) + " is not 0 to " +
                   std::to_string(c.Most);
    // An absent k R passes. Infinity and NaN both fail, since the range ends at the largest finite
    // double.
    if (n.kR && !ScaledNumberRange.Holds(*n.kR)) return "k R " + Shortest(*n.kR) + " is not 0 or more";
    return {};
}

std::string NewRecordProblem(const Observation& o) {
    // The group count rule comes last and only here, so a record that breaks it alone still passes
    // LogRecordProblem.
    if (std::string problem = LogRecordProblem(o); !problem.empty()) return problem;
    return GroupsCountProblem(o);
}

}  // namespace orvel
