#include "log/ObservationFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvel {

SpotFigures ReduceLoggedSpot(const CardSetup& card, const SpotMeasure& spot, const SolarFigures& sun) {
    SpotFigures s;
    s.Reduced = ReduceSpot(card, spot, sun);
    if (s.Reduced.Position) {
        s.Cmd = CentralMeridianDistance(s.Reduced.Position->SpotLong, sun.L0);
        s.Quadrant = QuadrantOf(s.Reduced.Position->SpotLat, *s.Cmd);
    }
    return s;
}

GroupFigures GroupFiguresOf(const Group& group, const std::vector<SpotFigures>& spots, double L0) {
    GroupFigures g;
    g.MeasuredSpots = static_cast<int>(spots.size());
    g.Spots = group.CountedSpots.value_or(g.MeasuredSpots);

    double areaSum = 0.0, latSum = 0.0, cmdSum = 0.0, weightedLat = 0.0, weightedCmd = 0.0;
    int onDisk = 0;
    double latMin = 0, latMax = 0, cmdMin = 0, cmdMax = 0;
    for (const SpotFigures& s : spots) {
        g.Area += s.Reduced.Area;
        if (!s.Reduced.Position) continue;
        const double lat = s.Reduced.Position->SpotLat, cmd = *s.Cmd, area = s.Reduced.Area;
        if (onDisk == 0) {
            latMin = latMax = lat;
            cmdMin = cmdMax = cmd;
        }
        latMin = std::min(latMin, lat);
        latMax = std::max(latMax, lat);
        cmdMin = std::min(cmdMin, cmd);
        cmdMax = std::max(cmdMax, cmd);
        ++onDisk;
        latSum += lat;
        cmdSum += cmd;
        areaSum += area;
        weightedLat += lat * area;
        weightedCmd += cmd * area;
    }
    if (onDisk > 0) {
        // An area too large to weigh by (an infinite one from a disk so small
        // that its square underflows, or sums past the largest double) would
        // make the means NaN: plain means then, as for areas of 0.
        const double lat = weightedLat / areaSum, cmd = weightedCmd / areaSum;
        if (areaSum > 0 && std::isfinite(lat) && std::isfinite(cmd)) {
            g.Latitude = lat;
            g.Cmd = cmd;
        } else {
            g.Latitude = latSum / onDisk;
            g.Cmd = cmdSum / onDisk;
        }
        g.CarringtonLong = CarringtonLongitude(L0, *g.Cmd);
        g.LongExtent = cmdMax - cmdMin;
        g.LatExtent = latMax - latMin;
        g.Hemisphere = *g.Latitude >= 0 ? Hemisphere::North : Hemisphere::South;
    } else {
        g.Hemisphere = group.HandHemisphere;
    }
    return g;
}

SunspotNumbers NumbersOf(const std::vector<GroupFigures>& groups, std::optional<double> personalFactor) {
    // The sums in 64 bits: the log's bounds (LogRecordRules.h) keep them far
    // inside an int, and the counts of a drawing that nothing has bounded
    // cannot wrap them round to a forged number; such a sum stops at an
    // int's largest value instead.
    std::int64_t g = 0, f = 0, gN = 0, gS = 0, fN = 0, fS = 0;
    for (const GroupFigures& group : groups) {
        ++g;
        f += group.Spots;
        if (group.Hemisphere == Hemisphere::North) {
            ++gN;
            fN += group.Spots;
        } else if (group.Hemisphere == Hemisphere::South) {
            ++gS;
            fS += group.Spots;
        }
    }
    const auto narrow = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
    };
    SunspotNumbers n;
    n.g = narrow(g);
    n.f = narrow(f);
    n.gN = narrow(gN);
    n.gS = narrow(gS);
    n.fN = narrow(fN);
    n.fS = narrow(fS);
    n.R = narrow(10 * g + f);
    n.RN = narrow(10 * gN + fN);
    n.RS = narrow(10 * gS + fS);
    if (personalFactor) n.kR = *personalFactor * n.R;
    return n;
}

SunspotNumbers NumbersOf(const CountedCard& counts, std::optional<double> personalFactor) {
    SunspotNumbers n;
    n.gN = counts.North.Groups;
    n.fN = counts.North.Spots;
    n.gS = counts.South.Groups;
    n.fS = counts.South.Spots;
    n.g = n.gN + n.gS;
    n.f = n.fN + n.fS;
    n.R = 10 * n.g + n.f;
    n.RN = 10 * n.gN + n.fN;
    n.RS = 10 * n.gS + n.fS;
    if (personalFactor) n.kR = *personalFactor * n.R;
    return n;
}

ObservationFigures ReduceObservation(const Observation& o, YearTables& years) {
    ObservationFigures f;
    f.Sun = ComputeInstant(years, o.Instant, o.Site.Latitude, o.Site.Longitude);
    f.Groups.reserve(o.Groups.size());
    f.Spots.reserve(o.Groups.size());
    for (const Group& group : o.Groups) {
        std::vector<SpotFigures>& spots = f.Spots.emplace_back();
        spots.reserve(group.Spots.size());
        for (const LoggedSpot& s : group.Spots) spots.push_back(ReduceLoggedSpot(o.Card, s.Measure, f.Sun));
        f.Groups.push_back(GroupFiguresOf(group, spots, f.Sun.L0));
    }
    f.Numbers = o.Counted ? NumbersOf(*o.Counted, o.PersonalFactor) : NumbersOf(f.Groups, o.PersonalFactor);
    return f;
}

}  // namespace orvel
