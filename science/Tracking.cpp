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

namespace {

// The groups of one card followed on from the tracks of the cards before
// it, phase by phase: each live track predicted at the card, the nearest
// pairs of prediction and group linked, what became of the tracks not seen,
// and new tracks for the groups no track claimed.
class Tracker {
public:
    explicit Tracker(const TrackOptions& options) : options_(options) {}

    void Take(const LoggedObservation& card) {
        card_ = &card;
        FindPositionedGroups();
        PredictLiveTracks();
        LinkNearest();
        MarkTheUnseen();
        StartNewTracks();
        // Closed tracks are dropped so that a long log keeps few alive.
        if (live_.size() > 64) std::erase_if(live_, [](const Live& t) { return t.closed; });
    }

    std::vector<Track> Tracks() && { return std::move(tracks_); }

private:
    const Observation& Record() const { return card_->Record; }

    void Event(std::size_t track, TrackMark mark, int point, const Prediction& p) {
        tracks_[track].Events.push_back({Record().Id, Record().Instant, mark, point, p.Place});
    }

    // The card's groups that have a position.
    void FindPositionedGroups() {
        positioned_.clear();
        for (std::size_t g = 0; g < Record().Groups.size() && g < card_->Figures.Groups.size(); ++g) {
            const GroupFigures& f = card_->Figures.Groups[g];
            if (f.Latitude && f.CarringtonLong) positioned_.push_back(g);
        }
    }

    // Every live track's prediction for this card; those near a group are
    // candidates for it, nearest first. A track followed too long closes.
    void PredictLiveTracks() {
        candidates_.clear();
        predictions_.assign(live_.size(), Prediction{});
        for (std::size_t l = 0; l < live_.size(); ++l) {
            Live& t = live_[l];
            if (t.closed) continue;
            const double since = DaysBetween(t.seen, Record().Instant);
            if (since > FollowDays || (t.state == State::Faded && since > FadedDays)) {
                t.closed = true;
                continue;
            }
            predictions_[l] = PredictFor(t.lat, t.lon, t.seen, Record().Instant, card_->Figures.Sun, options_.Rate);
            const ApparentPlace& p = predictions_[l].Place;
            for (std::size_t k = 0; k < positioned_.size(); ++k) {
                const GroupFigures& f = card_->Figures.Groups[positioned_[k]];
                const double dLong = LongitudeDifference(*f.CarringtonLong, p.CarringtonLong);
                const double dLat = *f.Latitude - p.Latitude;
                if (std::abs(dLong) > options_.LongTolerance || std::abs(dLat) > options_.LatTolerance) continue;
                const double u = dLong / options_.LongTolerance, v = dLat / options_.LatTolerance;
                candidates_.push_back({std::sqrt(u * u + v * v), l, k, predictions_[l]});
            }
        }
        std::stable_sort(candidates_.begin(), candidates_.end(),
                         [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    }

    TrackPoint PointOf(std::size_t g) const {
        const Group& group = Record().Groups[g];
        const GroupFigures& f = card_->Figures.Groups[g];
        TrackPoint p;
        p.ObservationId = Record().Id;
        p.Instant = Record().Instant;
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
    }

    // The nearest pairs first, each track and each group taken once.
    void LinkNearest() {
        groupTaken_.assign(positioned_.size(), 0);
        liveTaken_.assign(live_.size(), 0);
        for (const Candidate& c : candidates_) {
            if (groupTaken_[c.group] || liveTaken_[c.live]) continue;
            groupTaken_[c.group] = liveTaken_[c.live] = 1;
            Live& t = live_[c.live];
            TrackPoint p = PointOf(positioned_[c.group]);
            p.PredictedLat = c.prediction.Place.Latitude;
            p.PredictedLong = c.prediction.Place.CarringtonLong;
            const bool back = t.state == State::Behind || t.state == State::Overdue;
            Event(t.track, back ? TrackMark::Returned : TrackMark::Seen,
                  static_cast<int>(tracks_[t.track].Points.size()), c.prediction);
            t.state = State::OnDisk;
            t.lat = p.Latitude;
            t.lon = p.CarringtonLong;
            t.seen = Record().Instant;
            tracks_[t.track].Points.push_back(std::move(p));
        }
    }

    // What became of the tracks not seen on this card.
    void MarkTheUnseen() {
        for (std::size_t l = 0; l < liveTaken_.size(); ++l) {
            Live& t = live_[l];
            if (liveTaken_[l] || t.closed) continue;
            const ApparentPlace& p = predictions_[l].Place;
            const bool atWestLimb = !p.OnDisk || (p.Cmd > 0 && p.Rho >= WestLimbZone);
            if (atWestLimb) {
                if (t.state == State::OnDisk || t.state == State::Faded) {
                    t.state = State::Behind;
                    Event(t.track, TrackMark::RotatedOff, -1, predictions_[l]);
                }
            } else if (t.state == State::OnDisk) {
                t.state = State::Faded;
                Event(t.track, TrackMark::Faded, -1, predictions_[l]);
            } else if (t.state == State::Behind && p.Cmd >= DueFromCmd) {
                t.state = State::Overdue;
                Event(t.track, TrackMark::ShouldHaveReturned, -1, predictions_[l]);
            }
        }
    }

    void StartNewTracks() {
        for (std::size_t k = 0; k < positioned_.size(); ++k) {
            if (groupTaken_[k]) continue;
            Track& t = tracks_.emplace_back();
            t.Identity = static_cast<int>(tracks_.size());
            t.Points.push_back(PointOf(positioned_[k]));
            t.Events.push_back({Record().Id, Record().Instant, TrackMark::New, 0, std::nullopt});
            const TrackPoint& p = t.Points.back();
            live_.push_back({tracks_.size() - 1, State::OnDisk, p.Latitude, p.CarringtonLong, Record().Instant});
        }
    }

    const TrackOptions& options_;
    const LoggedObservation* card_ = nullptr;
    std::vector<Track> tracks_;
    std::vector<Live> live_;
    // One card's working lists, kept between cards.
    std::vector<Candidate> candidates_;
    std::vector<std::size_t> positioned_;
    std::vector<char> groupTaken_, liveTaken_;
    std::vector<Prediction> predictions_;
};

}  // namespace

std::vector<Track> TrackGroups(const std::vector<LoggedObservation>& cards, const TrackOptions& options) {
    std::vector<std::size_t> order(cards.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<double> jd(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) jd[i] = cards[i].Record.Instant.JulianDay();
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return jd[a] < jd[b]; });
    Tracker tracker(options);
    for (std::size_t ci : order) tracker.Take(cards[ci]);
    return std::move(tracker).Tracks();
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
