#include "diagram/DiskGrid.h"

#include <cmath>
#include <optional>

#include "foundation/Angles.h"

namespace orvel {

namespace {

// Halvings of a sample step that bracket the limb: to 2^-48 of the step,
// far below anything a printer shows.
constexpr int kLimbHalvings = 48;
// Finer spacings than this would only fill the disk with ink.
constexpr double kFinestSpacingDeg = 1.0;

// A grid line as a function of its parameter t (degrees): longitude from
// -180 to 180 along a parallel, latitude from -90 to 90 along a meridian.
class LineTracer {
public:
    LineTracer(const DiskOrientation& disk, GridLineKind kind, double degrees)
        : disk_(disk), kind_(kind), degrees_(degrees) {}

    double First() const { return kind_ == GridLineKind::Parallel ? -180.0 : -90.0; }
    double Last() const { return -First(); }

    std::optional<DiskPlace> At(double t) const {
        return kind_ == GridLineKind::Parallel ? ProjectGridPointExact(degrees_, t, disk_.B0Deg, disk_.DiameterDeg)
                                               : ProjectGridPointExact(t, degrees_, disk_.B0Deg, disk_.DiameterDeg);
    }

    bool Visible(double t) const {
        const auto place = At(t);
        return place && place->Visible;
    }

    DiskXY Point(const DiskPlace& place) const {
        return DiskXYOf(place, disk_.PDeg, disk_.FlipSign, disk_.MirrorSign);
    }

    // The last visible point between a visible and a hidden parameter, in
    // either order: the line's meeting with the limb.
    DiskXY LimbBetween(double visible, double hidden) const {
        for (int i = 0; i < kLimbHalvings; ++i) {
            const double middle = visible + (hidden - visible) * 0.5;
            (Visible(middle) ? visible : hidden) = middle;
        }
        return Point(*At(visible));
    }

    std::vector<GridRun> Runs() const {
        std::vector<GridRun> runs;
        GridRun current{kind_, degrees_, {}};
        const int samples = static_cast<int>(std::lround((Last() - First()) / kGridSampleStepDeg));
        bool wasVisible = false, firstVisible = false;
        double previous = First();
        for (int i = 0; i <= samples; ++i) {
            // Each sample from the first, not by adding steps: no drift at the far end.
            const double t = i == samples ? Last() : First() + i * kGridSampleStepDeg;
            const auto place = At(t);
            const bool visible = place && place->Visible;
            if (i == 0) firstVisible = visible;
            if (i > 0 && visible != wasVisible) {
                if (visible) {
                    current.Points.push_back(LimbBetween(t, previous));
                } else {
                    current.Points.push_back(LimbBetween(previous, t));
                    runs.push_back(std::move(current));
                    current = GridRun{kind_, degrees_, {}};
                }
            }
            if (visible) current.Points.push_back(Point(*place));
            wasVisible = visible;
            previous = t;
        }
        // A parallel seen all the way round: -180 and 180 are one point,
        // which the two sums of the projection put a rounding apart.
        if (kind_ == GridLineKind::Parallel && runs.empty() && firstVisible && wasVisible)
            current.Points.back() = current.Points.front();
        runs.push_back(std::move(current));
        return runs;
    }

private:
    DiskOrientation disk_;
    GridLineKind kind_;
    double degrees_;
};

// Squared, so that the thinning, which asks it of every sample many times,
// takes no square roots.
double SquaredDistanceToSegment(const DiskXY& p, const DiskXY& a, const DiskXY& b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, length2 = dx * dx + dy * dy;
    const double t = length2 == 0.0 ? 0.0 : std::fmax(0.0, std::fmin(1.0, ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2));
    const double ex = p.X - (a.X + t * dx), ey = p.Y - (a.Y + t * dy);
    return ex * ex + ey * ey;
}

// Douglas and Peucker's thinning: keeps the ends, and between two kept
// points the sample farthest from their chord while it is farther than the
// tolerance. A printed file's size and time grow with its points; most of
// them, on the flat middle of a line, add nothing a pen could show.
void Thin(std::vector<DiskXY>& points, double tolerance) {
    if (points.size() < 3 || !(tolerance > 0.0)) return;
    const double tolerance2 = tolerance * tolerance;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, points.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        double farthest = 0.0;
        std::size_t at = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double d = SquaredDistanceToSegment(points[i], points[first], points[last]);
            if (d > farthest) farthest = d, at = i;
        }
        if (farthest <= tolerance2) continue;
        keep[at] = true;
        spans.push_back({first, at});
        spans.push_back({at, last});
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i]) points[kept++] = points[i];
    points.resize(kept);
}

void AddRuns(std::vector<GridRun>& out, const DiskOrientation& disk, GridLineKind kind, double degrees,
             double tolerance) {
    for (GridRun& run : LineTracer(disk, kind, degrees).Runs()) {
        if (run.Points.size() < 2) continue;
        Thin(run.Points, tolerance);
        out.push_back(std::move(run));
    }
}

}  // namespace

DiskXY DiskXYOf(const DiskPlace& place, double PDeg, int FlipSign, int MirrorSign) {
    const double A = DegToRad(place.ThetaDeg + PDeg);
    const double mirror = MirrorSign, flip = FlipSign;
    return {std::sin(A) * (mirror * place.Fraction), std::cos(A) * (flip * place.Fraction)};
}

std::vector<GridRun> VisibleGrid(const DiskOrientation& disk, double spacingDeg, double tolerance) {
    std::vector<GridRun> runs;
    if (!(spacingDeg >= kFinestSpacingDeg) || !std::isfinite(spacingDeg)) return runs;
    // Whole multiples of the spacing, counted as integers so that the
    // equator and the central meridian come out as exactly 0.
    const int parallels = static_cast<int>(std::ceil(90.0 / spacingDeg)) - 1;
    for (int k = -parallels; k <= parallels; ++k) {
        const double phi = k * spacingDeg;
        if (std::fabs(phi) < 90.0) AddRuns(runs, disk, GridLineKind::Parallel, phi, tolerance);
    }
    const int meridians = static_cast<int>(std::floor(180.0 / spacingDeg));
    for (int k = -meridians; k <= meridians; ++k) {
        const double delta = k * spacingDeg;
        if (delta > -180.0 && delta <= 180.0) AddRuns(runs, disk, GridLineKind::Meridian, delta, tolerance);
    }
    return runs;
}

}  // namespace orvel
