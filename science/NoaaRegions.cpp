/*
 * Places the regions of a summary on the disk at another instant, then either pairs them with a
 * card's groups or lays them out as labelled points for a card. Both uses go through RegionsAt,
 * which turns each central meridian distance into a Carrington longitude and hands it to
 * PredictFor to be moved. The pairing compares places at the card's own instant, so the card's
 * figures must be computed first.
 */
#include "science/NoaaRegions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvel {

std::vector<NoaaRegionPlace> RegionsAt(const RegionSummary& summary, const UTInstant& t, const SolarFigures& sunAtT,
                                       RotationRate rate, YearTables& years) {
    std::vector<NoaaRegionPlace> out;
    if (summary.Regions.empty()) return out;
    // Which meridian faced the Earth at the summary's instant, as the cards' own figures say.
    const SolarFigures sunThen = ComputeInstant(years, summary.ValidAt, 0.0, 0.0);
    for (const SrsRegion& r : summary.Regions) {
        NoaaRegionPlace p;
        p.Region = r;
        // The sum can leave 0 to 360 on either side: L0 350 with Cmd 20 gives 370, hence 10, while
        // L0 10 with Cmd -30 gives -20, hence 340. fmod keeps the sign of its argument, so a
        // negative remainder needs the turn added.
        double lon = std::fmod(sunThen.L0 + r.Cmd, 360.0);
        if (lon < 0) lon += 360.0;
        p.CarringtonLong = lon;
        p.At = PredictFor(r.Latitude, lon, summary.ValidAt, t, sunAtT, rate);
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<NoaaMatch> MatchNoaaRegions(const LoggedObservation& card, const RegionSummary& summary,
                                        YearTables& years, const TrackOptions& options) {
    const std::vector<NoaaRegionPlace> places =
        RegionsAt(summary, card.Record.Instant, card.Figures.Sun, options.Rate, years);
    struct Candidate {
        double distance;
        std::size_t group, region;
        double dLong, dLat;
    };
    std::vector<Candidate> candidates;
    const auto& groups = card.Figures.Groups;
    // Figures and record are read in parallel, one index meaning the same group in both; the
    // second bound keeps the lookup of the group's number below within the record.
    for (std::size_t g = 0; g < groups.size() && g < card.Record.Groups.size(); ++g) {
        if (!groups[g].Latitude || !groups[g].CarringtonLong) continue;
        for (std::size_t r = 0; r < places.size(); ++r) {
            const ApparentPlace& p = places[r].At.Place;
            const double dLong = LongitudeDifference(*groups[g].CarringtonLong, p.CarringtonLong);
            const double dLat = *groups[g].Latitude - p.Latitude;
            if (std::abs(dLong) > options.LongTolerance || std::abs(dLat) > options.LatTolerance) continue;
            const double u = dLong / options.LongTolerance, v = dLat / options.LatTolerance;
            candidates.push_back({std::sqrt(u * u + v * v), g, r, dLong, dLat});
        }
    }
    // Taking pairs nearest first settles rival claims: if groups 0 and 1 lie 0.6 and 0.2 from one
    // region, group 1 gets it and group 0 must make do with another region in tolerance or none.
    // Equal distances keep the order of groups, then of regions.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<char> groupTaken(groups.size(), 0), regionTaken(places.size(), 0);
    std::vector<NoaaMatch> out;
    for (const Candidate& c : candidates) {
        if (groupTaken[c.group] || regionTaken[c.region]) continue;
        groupTaken[c.group] = regionTaken[c.region] = 1;
        out.push_back({c.group, card.Record.Groups[c.group].Number, places[c.region], c.dLong, c.dLat});
    }
    std::sort(out.begin(), out.end(), [](const NoaaMatch& a, const NoaaMatch& b) { return a.Group < b.Group; });
    return out;
}

std::vector<CardRegion> NoaaCardRegions(const RegionSummary& summary, const UTInstant& t, const SolarFigures& sunAtT,
                                        const CardSetup& card, YearTables& years) {
    std::vector<CardRegion> out;
    // The rate is fixed here, whereas the matching takes its rate from the options.
    for (const NoaaRegionPlace& p : RegionsAt(summary, t, sunAtT, DefaultRotationRate, years)) {
        if (!p.At.Place.OnDisk) continue;
        const CardPoint at = CardPointOf(p.At.Place, card.DiskDiameter, card.FlipSign, card.MirrorSign);
        out.push_back({std::to_string(p.Region.Number), at.X, at.Y});
    }
    return out;
}

std::string NoaaRegionsNote(const RegionSummary& summary, const UTInstant& t) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "NOAA regions (squares): the summary of %04d-%02d-%02d, places at %04d-%02d-%02d %02d:%02d UT moved to "
                  "%04d-%02d-%02d %02d:%02d UT",
                  summary.Issued.UTYear, summary.Issued.UTMonth, summary.Issued.UTDay, summary.ValidAt.UTYear,
                  summary.ValidAt.UTMonth, summary.ValidAt.UTDay, summary.ValidAt.UTHour, summary.ValidAt.UTMinute,
                  t.UTYear, t.UTMonth, t.UTDay, t.UTHour, t.UTMinute);
    return text;
}

}  // namespace orvel
