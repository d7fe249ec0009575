#include "science/ButterflyChart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cards/PlotTicks.h"

namespace orvel {

namespace {

constexpr double PageWidth = 297.0, PageHeight = 210.0;
constexpr double DotRadius = 0.35;
constexpr double DotSpacing = DotRadius / 4.0;
const Ink Black{0, 0, 0};
const Ink Grey{0.6, 0.6, 0.6};
const Ink North{0.75, 0.1, 0.1};
const Ink South{0.1, 0.2, 0.75};

double TimeOf(const ButterflyPoint& p, TimeAxis axis) { return axis == TimeAxis::Years ? p.Year : p.Rotation; }

// A point the page can show: a latitude of the Sun and a time that is a
// number. The log keeps no other; a drawing made from anything else skips it.
bool Plottable(const ButterflyPoint& p, double time) {
    return std::isfinite(time) && std::abs(time) < 1e9 && std::abs(p.Latitude) <= 90.0;
}

// The most ticks the time axis takes, whatever its span.
constexpr int MostTicks = 12;

std::string Number(double v, int decimals) {
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

Text Label(PagePoint at, std::string text, double size, AcrossAnchor across = AcrossAnchor::Start,
           UpDownAnchor upDown = UpDownAnchor::Baseline, bool bold = false) {
    Text t;
    t.At = at;
    t.Utf8 = std::move(text);
    t.SizeMm = size;
    t.Across = across;
    t.UpDown = upDown;
    t.Bold = bold;
    t.Ink = Black;
    return t;
}

std::string LatitudeLabel(int lat) {
    if (lat == 0) return "0";
    return (lat > 0 ? "N" : "S") + std::to_string(std::abs(lat));
}

}  // namespace

ButterflyFrame ButterflyFrameOf(std::span<const ButterflyPoint> points, const ButterflyOptions& options) {
    ButterflyFrame f;
    f.Left = 22.0;
    f.Right = PageWidth - 10.0;
    f.Top = 20.0;
    f.Bottom = PageHeight - 22.0;
    double lo = 0.0, hi = 0.0, most = 0.0;
    bool any = false;
    for (const ButterflyPoint& p : points) {
        const double t = TimeOf(p, options.Axis);
        if (!Plottable(p, t)) continue;
        lo = any ? std::min(lo, t) : t;
        hi = any ? std::max(hi, t) : t;
        most = std::max(most, std::abs(p.Latitude));
        any = true;
    }
    if (!any) {
        lo = 0.0;
        hi = 1.0;
    }
    // Whole years or rotations around the points.
    f.TimeFrom = options.From.value_or(std::floor(lo));
    f.TimeTo = options.To.value_or(std::floor(hi) + 1.0);
    // A span that is no span of the page (an empty one, or one too small to
    // tell its ends apart, or past the doubles) is that of the points.
    if (!(std::isfinite(f.TimeFrom) && std::isfinite(f.TimeTo) && std::isfinite(f.TimeTo - f.TimeFrom) &&
          f.TimeTo - f.TimeFrom > std::abs(f.TimeFrom) * 1e-9)) {
        f.TimeFrom = std::floor(lo);
        f.TimeTo = std::floor(hi) + 1.0;
    }
    // At least 40 degrees either side; more, in tens, for a group beyond.
    f.Latitude = std::max(40.0, std::ceil(most / 10.0) * 10.0);
    return f;
}

TimeSpan ButterflyPeriod(const CalendarDate& first, const CalendarDate& last, TimeAxis axis, YearTables& years) {
    const UTInstant from = UTInstant::At(first);
    // The end of the last day: the next day's 0h.
    const UTInstant to = UTInstant::At(DaysAfter(last, 1));
    if (axis == TimeAxis::Years) return {DecimalYear(from), DecimalYear(to)};
    // The rotation number and L0 do not depend on where the observer stands.
    return {DecimalRotation(ComputeInstant(years, from, 0.0, 0.0)), DecimalRotation(ComputeInstant(years, to, 0.0, 0.0))};
}

PagePoint ButterflyPlace(const ButterflyFrame& f, double time, double latitude) {
    const double x = f.Left + (time - f.TimeFrom) / (f.TimeTo - f.TimeFrom) * (f.Right - f.Left);
    const double y = f.Top + (f.Latitude - latitude) / (2.0 * f.Latitude) * (f.Bottom - f.Top);
    return {x, y};
}

Drawing ButterflyDrawing(std::span<const ButterflyPoint> points, const ButterflyOptions& options) {
    Drawing d;
    d.WidthMm = PageWidth;
    d.HeightMm = PageHeight;
    const ButterflyFrame f = ButterflyFrameOf(points, options);

    // Latitude lines every 10 degrees, the equator darker.
    for (int lat = -static_cast<int>(f.Latitude); lat <= static_cast<int>(f.Latitude); lat += 10) {
        const PagePoint a = ButterflyPlace(f, f.TimeFrom, lat), b = ButterflyPlace(f, f.TimeTo, lat);
        d.Shapes.push_back(Polyline{{a, b}, lat == 0 ? 0.25 : 0.1, false, lat == 0 ? Black : Grey});
        d.Shapes.push_back(Label({a.X - 2.0, a.Y}, LatitudeLabel(lat), 3.0, AcrossAnchor::End, UpDownAnchor::CapMiddle));
    }
    // Time ticks, counted rather than stepped, so that no span too fine for
    // its doubles stalls them. A step's decimals stay within what a tick's
    // label can show.
    const double span = f.TimeTo - f.TimeFrom;
    const double step = TickStep(span, MostTicks);
    const int decimals = TickDecimals(step, 12);
    const double firstTick = std::ceil(f.TimeFrom / step);
    for (int k = 0; k <= 2 * MostTicks + 2 && std::isfinite(firstTick); ++k) {
        const double t = (firstTick + k) * step;
        if (t > f.TimeTo + 1e-9) break;
        const PagePoint a = ButterflyPlace(f, t, -f.Latitude);
        d.Shapes.push_back(Polyline{{a, {a.X, a.Y + 1.5}}, 0.2, false, Black});
        d.Shapes.push_back(Label({a.X, a.Y + 6.0}, Number(t, decimals), 3.0, AcrossAnchor::Middle));
    }
    // The frame.
    d.Shapes.push_back(Polyline{{{f.Left, f.Top}, {f.Right, f.Top}, {f.Right, f.Bottom}, {f.Left, f.Bottom}}, 0.3, true, Black});
    d.Shapes.push_back(Label({PageWidth / 2, 12.0}, options.Title, 5.0, AcrossAnchor::Middle, UpDownAnchor::Baseline, true));
    d.Shapes.push_back(Label({(f.Left + f.Right) / 2, PageHeight - 6.0},
                             options.Axis == TimeAxis::Years ? "Year" : "Carrington rotation", 3.5, AcrossAnchor::Middle));
    d.Shapes.push_back(Label({6.0, f.Top - 6.0}, "Latitude", 3.5));

    // The groups, last so that the grid lies beneath them, in one batch of
    // dots for each hemisphere. A dot within a quarter of its radius of one
    // already drawn moves the dots' outline by less than 0.09 mm, below what
    // the eye resolves on the page and half a pixel at 150 dpi: over decades
    // a group's days lie a hundredth of a millimetre apart, and the file
    // would hold hundreds of thousands.
    Dots north{{}, DotRadius, North}, south{{}, DotRadius, South};
    // The dots drawn, by ink and by the square of side DotSpacing they fall
    // in: the first of each square's dots, and each dot's next in its square.
    std::unordered_map<std::uint64_t, std::uint32_t> firstInSquare;
    firstInSquare.reserve(points.size() / 2);
    std::vector<PagePoint> kept;
    std::vector<std::uint32_t> nextInSquare;
    constexpr std::uint32_t None = UINT32_MAX;
    constexpr std::pair<int, int> Neighbours[] = {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0},
                                                  {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    // Squares counted from far off the page, so that every key is positive;
    // a place that far off is no place on the page.
    const auto cell = [](double mm) -> std::optional<std::int64_t> {
        const double square = std::floor(mm / DotSpacing);
        if (!(std::abs(square) < double{1 << 20})) return std::nullopt;
        return static_cast<std::int64_t>(square) + (1 << 20);
    };
    const auto key = [](std::uint64_t ink, std::int64_t x, std::int64_t y) {
        return static_cast<std::uint64_t>(x) << 32 | ink | static_cast<std::uint64_t>(y);
    };
    for (const ButterflyPoint& p : points) {
        const double t = TimeOf(p, options.Axis);
        if (!Plottable(p, t) || t < f.TimeFrom || t > f.TimeTo) continue;
        const PagePoint at = ButterflyPlace(f, t, p.Latitude);
        const bool northern = p.Latitude >= 0;
        const std::uint64_t ink = northern ? std::uint64_t{1} << 31 : 0;
        const std::optional<std::int64_t> x = cell(at.X), y = cell(at.Y);
        if (!x || !y) continue;
        const std::int64_t cx = *x, cy = *y;
        // Its own square first, where a dot near it most often is.
        bool near = false;
        for (const auto& [dx, dy] : Neighbours) {
            const auto found = firstInSquare.find(key(ink, cx + dx, cy + dy));
            if (found == firstInSquare.end()) continue;
            for (std::uint32_t i = found->second; i != None && !near; i = nextInSquare[i])
                near = std::hypot(kept[i].X - at.X, kept[i].Y - at.Y) < DotSpacing;
            if (near) break;
        }
        if (near) continue;
        const auto [square, fresh] = firstInSquare.try_emplace(key(ink, cx, cy), static_cast<std::uint32_t>(kept.size()));
        nextInSquare.push_back(fresh ? None : square->second);
        square->second = static_cast<std::uint32_t>(kept.size());
        kept.push_back(at);
        (northern ? north : south).Centres.push_back(at);
    }
    d.Shapes.push_back(std::move(north));
    d.Shapes.push_back(std::move(south));
    return d;
}

}  // namespace orvel
