#include "image/LimbFit.h"

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <limits>
#include <random>
#include <string>

#include "foundation/Angles.h"

namespace orvel {

namespace {

using Fit = ImageResult<LimbFit>;

// The working copy that the disk is first looked for in, pixels a side.
constexpr int RoughSide = 512;
// Rays cast from the rough centre to find the limb, and how far in and out
// of the rough radius each looks (fractions of it).
constexpr int LimbRays = 720;
constexpr double RayInside = 0.10, RayOutside = 0.08;
// A point is on the circle within this fraction of the radius (at least
// MinToleranceP px) while the circle is sought; the refinement keeps those
// within three times the points' spread.
constexpr double SeekTolerance = 0.003, MinTolerancePx = 1.5;
constexpr int RansacTries = 400;
// A fit is poor when fewer than this share of the limb points lie on it,
// when they lie further from it than this fraction of the radius, or when
// they leave more than this arc of the limb without a point.
constexpr double MinShareOnCircle = 0.35;
constexpr double MaxRmsOfRadius = 0.004;
constexpr double MaxGapDeg = 240.0;
// The smallest disk worth measuring, pixels of radius.
constexpr double MinRadiusPx = 24.0;

// The algebraic (Kasa) circle: x^2 + y^2 + D x + E y + F = 0 by least
// squares, about the points' mean for its conditioning.
std::optional<Limb> AlgebraicCircle(std::span<const PixelPoint> p) {
    if (p.size() < 3) return std::nullopt;
    double mx = 0, my = 0;
    for (const PixelPoint& q : p) mx += q.X, my += q.Y;
    mx /= static_cast<double>(p.size()), my /= static_cast<double>(p.size());
    double a[3][3] = {}, b[3] = {};
    for (const PixelPoint& q : p) {
        const double x = q.X - mx, y = q.Y - my, z = x * x + y * y;
        const double row[3] = {x, y, 1.0};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) a[r][c] += row[r] * row[c];
            b[r] -= row[r] * z;
        }
    }
    double s[3];
    if (!Solve3(a, b, s)) return std::nullopt;
    const double cx = -s[0] / 2, cy = -s[1] / 2, r2 = cx * cx + cy * cy - s[2];
    if (!(r2 > 0)) return std::nullopt;
    return Limb{cx + mx, cy + my, std::sqrt(r2)};
}

// Gauss-Newton on the points' distances from the circle.
Limb Refined(Limb c, std::span<const PixelPoint> p) {
    for (int iteration = 0; iteration < 20; ++iteration) {
        double a[3][3] = {}, b[3] = {};
        for (const PixelPoint& q : p) {
            const double dx = q.X - c.CentreX, dy = q.Y - c.CentreY, d = std::hypot(dx, dy);
            if (d == 0) continue;
            const double j[3] = {-dx / d, -dy / d, -1.0}, residual = d - c.RadiusPx;
            for (int r = 0; r < 3; ++r) {
                for (int k = 0; k < 3; ++k) a[r][k] += j[r] * j[k];
                b[r] -= j[r] * residual;
            }
        }
        double step[3];
        if (!Solve3(a, b, step)) break;
        c.CentreX += step[0], c.CentreY += step[1], c.RadiusPx += step[2];
        if (std::fabs(step[0]) + std::fabs(step[1]) + std::fabs(step[2]) < 1e-9 * (1 + c.RadiusPx)) break;
    }
    return c;
}

double Distance(const Limb& c, const PixelPoint& q) { return std::fabs(std::hypot(q.X - c.CentreX, q.Y - c.CentreY) - c.RadiusPx); }

// The largest arc of the circle with none of the points on it, degrees.
double LargestGapDeg(const Limb& c, std::span<const PixelPoint> p) {
    if (p.empty()) return 360.0;
    std::vector<double> angles;
    angles.reserve(p.size());
    for (const PixelPoint& q : p) angles.push_back(std::atan2(q.Y - c.CentreY, q.X - c.CentreX) * 180.0 / Pi);
    std::sort(angles.begin(), angles.end());
    double gap = angles.front() + 360.0 - angles.back();
    for (std::size_t i = 1; i < angles.size(); ++i) gap = std::max(gap, angles[i] - angles[i - 1]);
    return gap;
}

// The disk's rough circle, from the outline of the largest bright region of
// a small copy of the image: its points on the frame's edge are not limb.
std::optional<Limb> RoughDisk(const GrayImage& image) {
    const cv::Mat full(image.Height, image.Width, CV_32F, const_cast<float*>(image.Pixels.data()));
    const double scale = std::min(1.0, static_cast<double>(RoughSide) / std::max(image.Width, image.Height));
    cv::Mat small;
    if (scale < 1.0) cv::resize(full, small, cv::Size(), scale, scale, cv::INTER_AREA);
    else small = full;
    double lo = 0, hi = 0;
    cv::minMaxLoc(small, &lo, &hi);
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return std::nullopt;
    cv::Mat bytes;
    small.convertTo(bytes, CV_8U, 255.0 / (hi - lo), -lo * 255.0 / (hi - lo));
    cv::Mat mask;
    cv::threshold(bytes, mask, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
    int best = 0, bestArea = 0;
    for (int i = 1; i < n; ++i)
        if (stats.at<int>(i, cv::CC_STAT_AREA) > bestArea) best = i, bestArea = stats.at<int>(i, cv::CC_STAT_AREA);
    if (best == 0 || bestArea < 0.002 * small.total()) return std::nullopt;
    cv::Mat region = labels == best;
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(region, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    std::vector<PixelPoint> edge;
    for (const auto& contour : contours)
        for (const cv::Point& q : contour)
            if (q.x > 0 && q.y > 0 && q.x < small.cols - 1 && q.y < small.rows - 1)
                edge.push_back({(q.x + 0.5) / scale - 0.5, (q.y + 0.5) / scale - 0.5});
    if (edge.size() < 12) return std::nullopt;
    ImageResult<LimbFit> fit = FitCircleToLimbPoints(edge);
    if (!fit) return std::nullopt;
    return fit->Circle;
}

// Where the brightness along one ray falls halfway from the disk to the
// sky, as a distance from the centre; empty when the ray shows no limb.
std::optional<double> LimbOnRay(const GrayImage& image, const Limb& rough, double angle, std::vector<float>& profile) {
    const double step = 0.5;
    const double from = rough.RadiusPx * (1 - RayInside), to = rough.RadiusPx * (1 + RayOutside) + 8;
    const int count = static_cast<int>((to - from) / step) + 1;
    const double c = std::cos(angle), s = std::sin(angle);
    profile.resize(static_cast<std::size_t>(count));
    int inside = count;  // samples within the frame, from the inner end on
    for (int i = 0; i < count; ++i) {
        const double r = from + i * step;
        profile[static_cast<std::size_t>(i)] = SampleBetween(image, rough.CentreX + r * c, rough.CentreY + r * s);
        if (std::isnan(profile[static_cast<std::size_t>(i)])) {
            inside = i;
            break;
        }
    }
    if (inside < 16) return std::nullopt;
    // The steepest fall, over a span of four samples (2 px).
    const int span = 4;
    int at = -1;
    double steepest = 0;
    for (int i = span; i + span < inside; ++i) {
        const double fall = profile[static_cast<std::size_t>(i - span)] - profile[static_cast<std::size_t>(i + span)];
        if (fall > steepest) steepest = fall, at = i;
    }
    // Room for the disk's samples inside the fall and the sky's beyond it,
    // within the frame.
    const int margin = 3 * span, beyond = span + 2 + 2 * span;
    if (at < margin || at + beyond >= inside) return std::nullopt;
    // The disk's level just inside and the sky's just outside.
    double disk = 0, sky = 0;
    for (int k = 0; k < span * 2; ++k) {
        disk += profile[static_cast<std::size_t>(at - margin + k)];
        sky += profile[static_cast<std::size_t>(at + span + 2 + k)];
    }
    disk /= span * 2, sky /= span * 2;
    if (!(disk - sky > 0) || sky > 0.6 * disk) return std::nullopt;
    // The limb is where the fall is steepest (the profile's inflection), to
    // a fraction of a sample by a parabola through the fall over one pixel
    // each side: the halfway level would move it inwards where the limb
    // darkening falls steeply just inside it.
    const auto fall = [&](int i) {
        return profile[static_cast<std::size_t>(i - 2)] - profile[static_cast<std::size_t>(i + 2)];
    };
    int best = at;
    for (int i = at - span; i <= at + span; ++i)
        if (fall(i) > fall(best)) best = i;
    const double left = fall(best - 1), middle = fall(best), right = fall(best + 1);
    const double curve = left - 2 * middle + right;
    const double shift = curve < 0 ? std::clamp(0.5 * (left - right) / curve, -0.5, 0.5) : 0.0;
    return from + (best + shift) * step;
}

}  // namespace

std::optional<Limb> CircleThrough(std::span<const PixelPoint> points) {
    const std::optional<Limb> first = AlgebraicCircle(points);
    if (!first) return std::nullopt;
    const Limb c = Refined(*first, points);
    if (!std::isfinite(c.CentreX) || !std::isfinite(c.CentreY) || !(c.RadiusPx > 0) || !std::isfinite(c.RadiusPx))
        return std::nullopt;
    return c;
}

ImageResult<LimbFit> FitCircleToLimbPoints(std::span<const PixelPoint> points) {
    if (points.size() < 6) return Fit::Refused("no disk in it (no limb found)");
    // The circle through three points at a time that most points lie on.
    std::mt19937 random(12345);  // the same fit every time for the same image
    std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
    Limb best{};
    std::size_t bestCount = 0;
    for (int t = 0; t < RansacTries; ++t) {
        const PixelPoint three[3] = {points[pick(random)], points[pick(random)], points[pick(random)]};
        const std::optional<Limb> c = AlgebraicCircle(three);
        if (!c || !(c->RadiusPx > MinRadiusPx / 2)) continue;
        const double tolerance = std::max(MinTolerancePx, SeekTolerance * c->RadiusPx);
        std::size_t count = 0;
        for (const PixelPoint& q : points) count += Distance(*c, q) <= tolerance;
        if (count > bestCount) best = *c, bestCount = count;
    }
    if (bestCount < 3) return Fit::Refused("no disk in it (no circle in its edges)");
    std::vector<PixelPoint> used;
    double tolerance = std::max(MinTolerancePx, SeekTolerance * best.RadiusPx);
    Limb circle = best;
    for (int round = 0; round < 3; ++round) {
        used.clear();
        for (const PixelPoint& q : points)
            if (Distance(circle, q) <= tolerance) used.push_back(q);
        const std::optional<Limb> c = CircleThrough(used);
        if (!c) return Fit::Refused("no disk in it (no circle in its edges)");
        circle = *c;
        double sum = 0;
        for (const PixelPoint& q : used) sum += Distance(circle, q) * Distance(circle, q);
        const double rms = std::sqrt(sum / static_cast<double>(used.size()));
        tolerance = std::max(MinTolerancePx, 3 * rms);
    }
    used.clear();
    double sum = 0;
    for (const PixelPoint& q : points)
        if (Distance(circle, q) <= tolerance) used.push_back(q), sum += Distance(circle, q) * Distance(circle, q);
    LimbFit fit;
    fit.Circle = circle;
    fit.Points = static_cast<int>(points.size());
    fit.Used = static_cast<int>(used.size());
    fit.RmsPx = used.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(used.size()));
    fit.ArcDeg = LargestGapDeg(circle, used);
    return Fit::Of(fit);
}

ImageResult<LimbFit> FitLimb(const GrayImage& image) {
    if (image.Width < 16 || image.Height < 16) return Fit::Refused("no disk in it (the image is too small)");
    const std::optional<Limb> rough = RoughDisk(image);
    if (!rough || rough->RadiusPx < MinRadiusPx) return Fit::Refused("no disk in it");
    std::vector<PixelPoint> points;
    std::vector<float> profile;
    int rays = 0;
    for (int i = 0; i < LimbRays; ++i) {
        const double angle = 2 * Pi * i / LimbRays;
        // A ray whose limb lies outside the frame finds none; it is not counted.
        const double ex = rough->CentreX + rough->RadiusPx * std::cos(angle), ey = rough->CentreY + rough->RadiusPx * std::sin(angle);
        if (ex < 0 || ey < 0 || ex > image.Width - 1 || ey > image.Height - 1) continue;
        ++rays;
        if (const std::optional<double> r = LimbOnRay(image, *rough, angle, profile))
            points.push_back({rough->CentreX + *r * std::cos(angle), rough->CentreY + *r * std::sin(angle)});
    }
    if (points.size() < 12) return Fit::Refused("no disk in it (no limb found)");
    ImageResult<LimbFit> fit = FitCircleToLimbPoints(points);
    if (!fit) return fit;
    const LimbFit& f = *fit;
    const auto poor = [&](const std::string& why) { return Fit::Refused("the limb fit is poor (" + why + ")"); };
    if (f.Circle.RadiusPx < MinRadiusPx) return Fit::Refused("no disk in it");
    if (f.Used < MinShareOnCircle * rays)
        return poor(std::to_string(f.Used) + " of " + std::to_string(rays) + " limb points lie on one circle");
    if (f.RmsPx > MaxRmsOfRadius * f.Circle.RadiusPx + 0.5)
        return poor("the limb points lie " + std::to_string(static_cast<int>(std::lround(f.RmsPx))) + " px from the circle");
    if (f.ArcDeg > MaxGapDeg) return poor("less than a third of the limb is seen");
    return fit;
}

}  // namespace orvel
