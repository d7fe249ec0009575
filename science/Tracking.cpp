#include "science/Tracking.h"

#include <algorithm>
#include <cmath>
#include <numeric>


namespace orvel {

namespace {

constexpr double SynodicRotation = 27.2753;  // days
// Followed for a rotation and a little, so that a group last seen at the
// west limb is still met when it is back there.
constexpr double FollowDays = SynodicRotation + 2.0;
// A group that faded may only have been missed on one card.
constexpr double FadedDays = 3.0;
// A group predicted this near the west limb (degrees from the disk centre)
// or beyond it has rotated off: foreshortening hides it before the limb.
constexpr double WestLimbZone = 80.0;
// Due back only once its prediction is well inside the east limb (CMD -60
// or nearer the centre), where a returning group is plain to see: near the
// limb it may be there and not yet made out.
constexpr double DueFromCmd = -60.0;

enum class State { OnDisk, Behind, Faded, Overdue };

struct Live {
    std::size_t track;
    State state;
    double lat, lon;
    UTInstant seen;
    bool closed = false;
};

struct Candidate {
    double distance;
    std::size_t live, group;
    Prediction prediction;
};

}  // namespace

const char* TrackMarkName(TrackMark mark) {
    switch (mark) {
        case TrackMark::New: return "new";
        case TrackMark::Seen: return "seen";
        case TrackMark::RotatedOff: return "rotated off";
        case TrackMark::Faded: return "faded";
        case TrackMark::Returned: return "returned";
        case TrackMark::ShouldHaveReturned: return "should have returned";
    }
    return "";
}

std::vector<int> Track::NoaaRegions() const {
    std::vector<int> out;
    for (const TrackPoint& p : Points) {
        if (p.NoaaRegion && std::find(out.begin(), out.end(), *p.NoaaRegion) == out.end()) out.push_back(*p.NoaaRegion);
    }
    return out;
}

std::vector<Track> TrackGroups(const std::vector<LoggedObservation>& cards, const TrackOptions& options) {
    std::vector<std::size_t> order(cards.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<double> jd(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) jd[i] = cards[i].Record.Instant.JulianDay();
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return jd[a] < jd[b]; });

    std::vector<Track> tracks;
    std::vector<Live> live;
    std::vector<Candidate> candidates;
    std::vector<std::size_t> positioned;
    std::vector<char> groupTaken, liveTaken;
    std::vector<Prediction> predictions;

    for (std::size_t ci : order) {
        const LoggedObservation& card = cards[ci];
        const Observation& rec = card.Record;
        const auto event = [&](std::size_t track, TrackMark mark, int point, const Prediction& p) {
            tracks[track].Events.push_back({rec.Id, rec.Instant, mark, point, p.Place});
        };

        positioned.clear();
        for (std::size_t g = 0; g < rec.Groups.size() && g < card.Figures.Groups.size(); ++g) {
            const GroupFigures& f = card.Figures.Groups[g];
            if (f.Latitude && f.CarringtonLong) positioned.push_back(g);
        }

        // Every live track's prediction for this card; those near a group
        // are candidates for it.
        candidates.clear();
        predictions.assign(live.size(), Prediction{});
        for (std::size_t l = 0; l < live.size(); ++l) {
            Live& t = live[l];
            if (t.closed) continue;
            const double since = DaysBetween(t.seen, rec.Instant);
            if (since > FollowDays || (t.state == State::Faded && since > FadedDays)) {
                t.closed = true;
                continue;
            }
            predictions[l] = PredictFor(t.lat, t.lon, t.seen, rec.Instant, card.Figures.Sun, options.Rate);
            const ApparentPlace& p = predictions[l].Place;
            for (std::size_t k = 0; k < positioned.size(); ++k) {
                const GroupFigures& f = card.Figures.Groups[positioned[k]];
                const double dLong = LongitudeDifference(*f.CarringtonLong, p.CarringtonLong);
                const double dLat = *f.Latitude - p.Latitude;
                if (std::abs(dLong) > options.LongTolerance || std::abs(dLat) > options.LatTolerance) continue;
                const double u = dLong / options.LongTolerance, v = dLat / options.LatTolerance;
                candidates.push_back({std::sqrt(u * u + v * v), l, k, predictions[l]});
            }
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });

        groupTaken.assign(positioned.size(), 0);
        liveTaken.assign(live.size(), 0);
        const auto pointOf = [&](std::size_t g) {
            const Group& group = rec.Groups[g];
            const GroupFigures& f = card.Figures.Groups[g];
            TrackPoint p;
            p.ObservationId = rec.Id;
            p.Instant = rec.Instant;
            p.GroupNumber = group.Number;
            p.NoaaRegion = group.NoaaRegion;
            p.Zurich = group.Zurich;
            p.McIntosh = group.McIntosh;
            p.Spots = f.Spots;
            p.Area = f.Area;
            p.Latitude = *f.Latitude;
            p.CarringtonLong = *f.CarringtonLong;
            p.Cmd = f.Cmd.value_or(0.0);
            return p;
        };

        for (const Candidate& c : candidates) {
            if (groupTaken[c.group] || liveTaken[c.live]) continue;
            groupTaken[c.group] = liveTaken[c.live] = 1;
            Live& t = live[c.live];
            TrackPoint p = pointOf(positioned[c.group]);
            p.PredictedLat = c.prediction.Place.Latitude;
            p.PredictedLong = c.prediction.Place.CarringtonLong;
            const bool back = t.state == State::Behind || t.state == State::Overdue;
            event(t.track, back ? TrackMark::Returned : TrackMark::Seen,
                  static_cast<int>(tracks[t.track].Points.size()), c.prediction);
            t.state = State::OnDisk;
            t.lat = p.Latitude;
            t.lon = p.CarringtonLong;
            t.seen = rec.Instant;
            tracks[t.track].Points.push_back(std::move(p));
        }

        // What became of the tracks not seen on this card.
        for (std::size_t l = 0; l < liveTaken.size(); ++l) {
            Live& t = live[l];
            if (liveTaken[l] || t.closed) continue;
            const ApparentPlace& p = predictions[l].Place;
            const bool atWestLimb = !p.OnDisk || (p.Cmd > 0 && p.Rho >= WestLimbZone);
            if (atWestLimb) {
                if (t.state == State::OnDisk || t.state == State::Faded) {
                    t.state = State::Behind;
                    event(t.track, TrackMark::RotatedOff, -1, predictions[l]);
                }
            } else if (t.state == State::OnDisk) {
                t.state = State::Faded;
                event(t.track, TrackMark::Faded, -1, predictions[l]);
            } else if (t.state == State::Behind && p.Cmd >= DueFromCmd) {
                t.state = State::Overdue;
                event(t.track, TrackMark::ShouldHaveReturned, -1, predictions[l]);
            }
        }

        for (std::size_t k = 0; k < positioned.size(); ++k) {
            if (groupTaken[k]) continue;
            Track& t = tracks.emplace_back();
            t.Identity = static_cast<int>(tracks.size());
            t.Points.push_back(pointOf(positioned[k]));
            t.Events.push_back({rec.Id, rec.Instant, TrackMark::New, 0, std::nullopt});
            const TrackPoint& p = t.Points.back();
            live.push_back({tracks.size() - 1, State::OnDisk, p.Latitude, p.CarringtonLong, rec.Instant});
        }

        // Closed tracks are dropped so that a long log keeps few alive.
        if (live.size() > 64) {
            std::erase_if(live, [](const Live& t) { return t.closed; });
        }
    }
    return tracks;
}

}  // namespace orvel

namespace orvel {

std::vector<GroupPrediction> PredictGroups(const LoggedObservation& card, const UTInstant& to, RotationRate rate,
                                           YearTables& years) {
    std::vector<GroupPrediction> out;
    const SolarFigures sun = ComputeInstant(years, to, card.Record.Site.Latitude, card.Record.Site.Longitude);
    for (std::size_t g = 0; g < card.Record.Groups.size() && g < card.Figures.Groups.size(); ++g) {
        const GroupFigures& f = card.Figures.Groups[g];
        if (!f.Latitude || !f.CarringtonLong) continue;
        GroupPrediction p;
        p.GroupNumber = card.Record.Groups[g].Number;
        p.NoaaRegion = card.Record.Groups[g].NoaaRegion;
        p.Latitude = *f.Latitude;
        p.CarringtonLong = *f.CarringtonLong;
        p.Cmd = f.Cmd.value_or(0.0);
        p.At = PredictFor(p.Latitude, p.CarringtonLong, card.Record.Instant, to, sun, rate);
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace orvel
