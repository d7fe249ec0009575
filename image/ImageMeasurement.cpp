/*
 * Measures the sunspots in a photograph and keeps the result open to correction by hand. The limb
 * fit gives the frame from pixels to the card, the instant gives the Sun's aspect, and the two
 * together turn a spot's pixels into a latitude and a distance from the central meridian, by which
 * spots are grouped. Spots are kept in pixels, so changing the orientation, time or limb only
 * rebuilds the frame or the Sun, and positions follow when next computed. Group numbers do not:
 * they stand until GroupSpots or an edit changes them. ObservationOf turns the finished state into
 * a log entry.
 */
#include "image/ImageMeasurement.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "image/CardScan.h"
#include "sunspot/CentralMeridian.h"

namespace orvel {

const char* ImageKindName(ImageKind kind) { return kind == ImageKind::Card ? "card" : "photograph"; }

// Works on a copy, fixing the flip and mirror signs whatever the caller's card says and leaving
// its other settings alone.
CardSetup PhotographCard(CardSetup card) {
    card.FlipSign = 1;
    card.MirrorSign = -1;
    return card;
}

ImageResult<ImageMeasurement> MeasurePhotograph(const GrayImage& image, const PhotoSetup& setup, YearTables& years) {
    ImageResult<LimbFit> fit = FitLimb(image);
    if (!fit) return ImageResult<ImageMeasurement>::Refused(fit.Error);
    ImageMeasurement m;
    m.Kind = ImageKind::Photograph;
    m.WidthPx = image.Width;
    m.HeightPx = image.Height;
    m.Fit = *fit;
    m.Setup = setup;
    // Must follow the copy of the whole setup, which would otherwise put the caller's card back.
    // The frame is then built from this adjusted card.
    m.Setup.Card = PhotographCard(setup.Card);
    m.Frame = PhotoFrame(m.Fit.Circle, setup.Orientation, m.Setup.Card);
    m.Sun = ComputeInstant(years, setup.Instant, setup.Site.Latitude, setup.Site.Longitude);
    const QuietSun quiet(image, m.Fit.Circle);
    m.Spots = FindSpots(image, m.Fit.Circle, quiet);
    // Needs the frame, the Sun and the spots all in place, so it comes last.
    GroupSpots(m);
    return ImageResult<ImageMeasurement>::Of(std::move(m));
}

// The pixel scale is taken at the spot itself, since a projective frame's scale can vary over the
// image. For example, 200 pixels of 0.01 square mm each are 2 square mm, or half of a 4 square mm
// grid square.
SpotMeasure SpotOnCard(const ImageMeasurement& m, const ImageSpot& spot) {
    const CardPoint c = ToCard(m.Frame, spot.X, spot.Y);
    const double squares = spot.AreaPx * CardAreaOfPixel(m.Frame, spot.X, spot.Y) / GridSquareAreaOf(m.Frame.Card.Grid);
    return {c.X, c.Y, squares};
}

// Renumbers all spots from 1, overwriting groups set by hand. A spot with no position on the disk
// is linked to no other and ends as a group of its own, sorted by the zeros left in its Place.
void GroupSpots(ImageMeasurement& m) {
    const std::size_t n = m.Spots.size();
    struct Place {
        bool On = false;
        double Lat = 0, Cmd = 0;
    };
    std::vector<Place> places(n);
    for (std::size_t i = 0; i < n; ++i) {
        const SpotMeasure c = SpotOnCard(m, m.Spots[i]);
        const std::optional<SpotPosition> p = ComputeSpotPosition(SpotOnCard(m.Frame.Card, c), m.Sun.B0, m.Sun.L0,
                                                                  m.Sun.P, m.Sun.DiamMinutes, m.Sun.DiamSeconds);
        if (p) places[i] = {true, p->SpotLat, CentralMeridianDistance(p->SpotLong, m.Sun.L0)};
    }
    // Groups as the parts of the graph of spots within reach of each other.
    std::vector<std::size_t> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    // Finds a group's representative and shortens the chain on the way, so that later look-ups are
    // quick.
    const auto root = [&](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (!places[i].On) continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (!places[j].On) continue;
            const double dl = (places[i].Cmd - places[j].Cmd) / GroupLongitudeReachDeg;
            const double db = (places[i].Lat - places[j].Lat) / GroupLatitudeReachDeg;
            // The reach is an ellipse: offsets of 0.5 and 0.8 of the two reaches give 0.25 + 0.64
            // = 0.89 and link, while 0.8 and 0.8 give 1.28 and do not. Links chain, so two spots
            // out of each other's reach can still share a group through one between them.
            if (dl * dl + db * db <= 1.0) parent[root(i)] = root(j);
        }
    }
    // Numbered from the east: by the group's mean CMD, then its latitude.
    std::map<std::size_t, std::vector<std::size_t>> members;
    for (std::size_t i = 0; i < n; ++i) members[root(i)].push_back(i);
    struct Order {
        double Cmd, Lat;
        std::vector<std::size_t> Spots;
    };
    std::vector<Order> groups;
    for (auto& [r, spots] : members) {
        double cmd = 0, lat = 0;
        for (std::size_t i : spots) cmd += places[i].Cmd, lat += places[i].Lat;
        // The latitude is negated so that, at equal CMD, the higher one sorts first. Braced
        // initialisers run left to right, so both sizes are read before the list is moved away.
        groups.push_back({cmd / spots.size(), -lat / spots.size(), std::move(spots)});
    }
    std::sort(groups.begin(), groups.end(),
              [](const Order& a, const Order& b) { return a.Cmd != b.Cmd ? a.Cmd < b.Cmd : a.Lat < b.Lat; });
    int number = 0;
    for (const Order& g : groups) {
        ++number;
        for (std::size_t i : g.Spots) m.Spots[i].Group = number;
    }
}

Observation ObservationOf(const ImageMeasurement& m, const std::string& imageName) {
    Observation o;
    o.Instant = m.Setup.Instant;
    o.Site = m.Setup.Site;
    o.Card = m.Frame.Card;
    // Points into m.Spots, which must not change while this map is in use. The map's order puts
    // the groups out by ascending number, and gaps left by edits are kept.
    std::map<int, std::vector<const ImageSpot*>> byGroup;
    for (const ImageSpot& s : m.Spots) byGroup[s.Group].push_back(&s);
    for (const auto& [number, spots] : byGroup) {
        Group g;
        g.Number = number;
        int counted = 0;
        for (const ImageSpot* s : spots) {
            LoggedSpot logged;
            logged.Measure = SpotOnCard(m, *s);
            g.Spots.push_back(logged);
            // A spot counts at least once, even when no umbra was found in it.
            counted += std::max(1, s->Umbrae);
        }
        // Set only when the count differs from the number of spots: umbrae of 0, 2 and 1 count 1 +
        // 2 + 1 = 4 for three spots, so 4 is recorded.
        if (counted != static_cast<int>(spots.size())) g.CountedSpots = counted;
        o.Groups.push_back(std::move(g));
    }
    ImageSource source;
    source.Name = imageName;
    source.Kind = ImageKindName(m.Kind);
    const Limb& limb = m.Fit.Circle;
    source.WidthPx = m.WidthPx;
    source.HeightPx = m.HeightPx;
    source.CentreXPx = limb.CentreX;
    source.CentreYPx = limb.CentreY;
    source.RadiusPx = limb.RadiusPx;
    source.NorthAngleDeg = m.Setup.Orientation.NorthAngleDeg;
    source.Mirror = m.Setup.Orientation.Mirror;
    source.FitRmsPx = m.Fit.RmsPx;
    source.LimbPoints = m.Fit.Used;
    o.Image = source;
    return o;
}

namespace {

struct Heliographic {
    bool On = false;
    double Lat = 0, Cmd = 0;
};

// Depends on the present frame and Sun, so the result must not be kept across a Reorient, Retime
// or MoveLimb.
Heliographic PlaceOf(const ImageMeasurement& m, const ImageSpot& s) {
    const SpotMeasure c = SpotOnCard(m, s);
    const std::optional<SpotPosition> p =
        ComputeSpotPosition(SpotOnCard(m.Frame.Card, c), m.Sun.B0, m.Sun.L0, m.Sun.P, m.Sun.DiamMinutes, m.Sun.DiamSeconds);
    if (!p) return {};
    return {true, p->SpotLat, CentralMeridianDistance(p->SpotLong, m.Sun.L0)};
}

// One above the highest number in use, so gaps are not filled: groups 1, 2 and 5 give 6, and no
// spots give 1.
int NextGroup(const ImageMeasurement& m) {
    int highest = 0;
    for (const ImageSpot& s : m.Spots) highest = std::max(highest, s.Group);
    return highest + 1;
}

}  // namespace

// Joins the group of the nearest spot within reach, using GroupSpots' measure of distance, and
// leaves the other spots' groups as they are, even when the new spot would link two of them. With
// none in reach, or no position on the disk, it starts a group.
void AddSpot(ImageMeasurement& m, ImageSpot spot) {
    const Heliographic here = PlaceOf(m, spot);
    double nearest = 1e300;
    int group = 0;
    for (const ImageSpot& s : m.Spots) {
        const Heliographic there = PlaceOf(m, s);
        if (!here.On || !there.On) continue;
        const double dl = (here.Cmd - there.Cmd) / GroupLongitudeReachDeg, db = (here.Lat - there.Lat) / GroupLatitudeReachDeg;
        const double d = dl * dl + db * db;
        if (d <= 1.0 && d < nearest) nearest = d, group = s.Group;
    }
    // 0 can mean that none was found, because GroupSpots numbers from 1 and MoveToGroup takes only
    // positive numbers.
    spot.Group = group != 0 ? group : NextGroup(m);
    m.Spots.push_back(spot);
}

// The indices of later spots drop by one, so any held by the caller go stale. The remaining groups
// are not renumbered.
void RemoveSpot(ImageMeasurement& m, std::size_t spot) {
    if (spot < m.Spots.size()) m.Spots.erase(m.Spots.begin() + static_cast<std::ptrdiff_t>(spot));
}

void MoveToGroup(ImageMeasurement& m, std::size_t spot, int group) {
    if (spot < m.Spots.size() && group > 0) m.Spots[spot].Group = group;
}

void StartNewGroup(ImageMeasurement& m, std::size_t spot) {
    if (spot < m.Spots.size()) m.Spots[spot].Group = NextGroup(m);
}

// The reach is inclusive and shrinks to the best distance so far; of two spots equally near, the
// later one wins.
std::optional<std::size_t> SpotNear(const ImageMeasurement& m, double x, double y, double reachPx) {
    std::optional<std::size_t> best;
    double nearest = reachPx;
    for (std::size_t i = 0; i < m.Spots.size(); ++i) {
        const double d = std::hypot(m.Spots[i].X - x, m.Spots[i].Y - y);
        if (d <= nearest) nearest = d, best = i;
    }
    return best;
}

// A drawn card takes only the angle, not the mirror setting. Groups are kept as they were.
void Reorient(ImageMeasurement& m, const PhotoOrientation& orientation) {
    m.Setup.Orientation = orientation;
    m.Frame = m.Kind == ImageKind::Card
                  ? DrawnCardFrame(m.Fit.Circle, orientation.NorthAngleDeg, m.Frame.Card)
                  : PhotoFrame(m.Fit.Circle, orientation, m.Frame.Card);
}

void Retime(ImageMeasurement& m, const UTInstant& instant, YearTables& years) {
    m.Setup.Instant = instant;
    m.Sun = ComputeInstant(years, instant, m.Setup.Site.Latitude, m.Setup.Site.Longitude);
}

// Replaces the whole list using the present limb, so spots added, removed or regrouped by hand are
// lost.
void FindSpotsAgain(ImageMeasurement& m, const GrayImage& image) {
    if (m.Kind == ImageKind::Card) {
        m.Spots = FindPencilSpots(image, m);
    } else {
        const QuietSun quiet(image, m.Fit.Circle);
        m.Spots = FindSpots(image, m.Fit.Circle, quiet);
    }
    GroupSpots(m);
}

// Spots stay at their pixels, but their places on the card shift with the new frame.
void MoveLimb(ImageMeasurement& m, const Limb& limb) {
    m.Fit.Circle = limb;
    m.Frame = m.Kind == ImageKind::Card ? DrawnCardFrame(limb, m.Setup.Orientation.NorthAngleDeg, m.Frame.Card)
                                        : PhotoFrame(limb, m.Setup.Orientation, m.Frame.Card);
}

}  // namespace orvel
