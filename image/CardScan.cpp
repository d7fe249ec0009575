#include "image/CardScan.h"

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "cards/CardLayout.h"
#include "diagram/DiskGrid.h"
#include "foundation/Angles.h"

namespace orvel {

namespace {

using Measured = ImageResult<ImageMeasurement>;

// The marks are looked for in a copy of about this many pixels a side.
constexpr int MarkSearchSide = 1200;
// A mark's box: nearly square, nearly filled, and between these fractions
// of the scan's longer side (a 4 mm mark is 1.3 % of an A4 page's height).
constexpr double MarkMinFill = 0.70, MarkMinAspect = 0.75;
constexpr double MarkMinShare = 0.006, MarkMaxShare = 0.03;
// The marks' rectangle may be this far from the paper's proportions.
constexpr double MarkRatioTolerance = 0.04;
// The printed limb is looked for this far either side of the disk's
// printed radius, and the pencil within this far inside it, mm.
constexpr double LimbSearchMm = 2.0, PencilInsideLimbMm = 0.6;
constexpr int LimbRays = 720;
// The pencil is found in a copy of about this many pixels a millimetre,
// after the printed lines (0.35 mm at most) are opened away by a disc of
// this diameter; what is then darker than this share of the way from the
// paper to black is a spot.
constexpr double PencilPxPerMm = 8.0, OpeningMm = 0.6, PencilDarkness = 0.2;
constexpr int MinPencilWorkingPixels = 4;
// A card that Orvel did not print: its drawn limb, a dark circle, is taken
// within these fractions of the scan's shorter side.
constexpr double DrawnLimbMinShare = 0.15, DrawnLimbMaxShare = 0.5;

cv::Mat MatOf(const GrayImage& g) { return cv::Mat(g.Height, g.Width, CV_32F, const_cast<float*>(g.Pixels.data())); }

double Median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

Homography Multiply(const Homography& a, const Homography& b) {
    Homography c{};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j) c[r * 3 + k] += a[r * 3 + j] * b[j * 3 + k];
    return c;
}

// A mark's centre to a fraction of a pixel: the middle of its ink, each
// pixel weighed by how dark it is, in a box about its rough place.
PixelPoint RefineMark(const GrayImage& scan, PixelPoint rough, double sidePx) {
    const int half = std::max(3, static_cast<int>(sidePx * 1.2));
    const cv::Rect box = cv::Rect(static_cast<int>(rough.X) - half, static_cast<int>(rough.Y) - half, 2 * half + 1,
                                  2 * half + 1) &
                         cv::Rect(0, 0, scan.Width, scan.Height);
    if (box.width < 2 || box.height < 2) return rough;
    double lo = 1e30, hi = -1e30;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) lo = std::min<double>(lo, scan.At(x, y)), hi = std::max<double>(hi, scan.At(x, y));
    const double middle = (lo + hi) / 2;
    double sx = 0, sy = 0, sw = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            const double v = scan.At(x, y);
            if (v >= middle) continue;
            const double w = std::min(1.0, (hi - v) / (hi - middle) - 1.0 + 1e-9);
            sx += w * x, sy += w * y, sw += w;
        }
    return sw > 0 ? PixelPoint{sx / sw, sy / sw} : rough;
}

// The page's map into the scan from its marks, and the code read where the
// map puts its cells, for each way round the page may lie: the first way
// whose code holds.
struct Registration {
    Homography PageToPixel;
    CardCode Code;
};

std::optional<Registration> ReadCode(const GrayImage& scan, const std::array<PixelPoint, 4>& clockwise, double black) {
    for (const Paper paper : {Paper::A4, Paper::Letter}) {
        const std::array<PagePoint, 4> page = CardMarkCentres(paper);
        const CardCodeStrip strip = CardCodeStripOn(paper);
        for (int turn = 0; turn < 4; ++turn) {
            std::array<PixelPoint, 4> from, to;
            for (int k = 0; k < 4; ++k) {
                from[static_cast<std::size_t>(k)] = {page[static_cast<std::size_t>(k)].X, page[static_cast<std::size_t>(k)].Y};
                to[static_cast<std::size_t>(k)] = clockwise[static_cast<std::size_t>((k + turn) % 4)];
            }
            const std::optional<Homography> h = HomographyFrom(from, to);
            if (!h) continue;
            // The paper's white just below the cells, and the ink's black of the marks.
            std::vector<float> paperSamples;
            for (int i = 0; i < 40; ++i) {
                const PixelPoint p = Apply(*h, strip.LeftMm + (i + 0.5) * strip.CellWidthMm * kCardCodeCells / 40,
                                           strip.TopMm + strip.CellHeightMm + 1.0);
                const float v = SampleBetween(scan, p.X, p.Y);
                if (!std::isnan(v)) paperSamples.push_back(v);
            }
            if (paperSamples.size() < 20) continue;
            const double white = Median(paperSamples), threshold = (white + black) / 2;
            CardCodeBits bits{};
            bool inside = true;
            for (int cell = 0; cell < kCardCodeCells && inside; ++cell) {
                const PagePoint c = strip.CellCentre(cell);
                double sum = 0;
                int n = 0;
                for (int j = -2; j <= 2; ++j)
                    for (int i = -2; i <= 2; ++i) {
                        const PixelPoint p = Apply(*h, c.X + i * strip.CellWidthMm * 0.1, c.Y + j * strip.CellHeightMm * 0.1);
                        const float v = SampleBetween(scan, p.X, p.Y);
                        if (std::isnan(v)) continue;
                        sum += v, ++n;
                    }
                if (n == 0) inside = false;
                else bits[static_cast<std::size_t>(cell)] = sum / n < threshold;
            }
            if (!inside) continue;
            const std::optional<CardCode> code = DecodeCardCode(bits);
            if (code && code->Paper == paper) return Registration{*h, *code};
        }
    }
    return std::nullopt;
}

// Points of a dark line round a circle (the printed or drawn limb), each the
// darkest place along a ray, to a fraction of a sample; `toImage` takes a
// point of the circle's plane into the scan.
template <typename ToImage>
std::vector<PixelPoint> DarkCirclePoints(const GrayImage& scan, double cx, double cy, double r, double reach,
                                         double step, ToImage toImage) {
    std::vector<PixelPoint> points;
    const int count = static_cast<int>(2 * reach / step) + 1;
    std::vector<double> profile(static_cast<std::size_t>(count));
    for (int k = 0; k < LimbRays; ++k) {
        const double a = 2 * Pi * k / LimbRays, c = std::cos(a), s = std::sin(a);
        bool inside = true;
        for (int i = 0; i < count && inside; ++i) {
            const double d = r - reach + i * step;
            const PixelPoint p = toImage(cx + d * c, cy + d * s);
            const float v = SampleBetween(scan, p.X, p.Y);
            inside = !std::isnan(v);
            profile[static_cast<std::size_t>(i)] = v;
        }
        if (!inside) continue;
        int at = 1;
        double hi = profile[0];
        for (int i = 1; i + 1 < count; ++i) {
            if (profile[static_cast<std::size_t>(i)] < profile[static_cast<std::size_t>(at)]) at = i;
            hi = std::max(hi, profile[static_cast<std::size_t>(i)]);
        }
        const double lo = profile[static_cast<std::size_t>(at)];
        if (at <= 0 || at + 1 >= count || !(hi - lo > 0.25 * hi)) continue;
        // The line's middle: its samples below halfway, weighed by their depth.
        const double half = (hi + lo) / 2;
        double sum = 0, weight = 0;
        for (int i = at; i >= 0 && profile[static_cast<std::size_t>(i)] < half; --i)
            sum += i * (half - profile[static_cast<std::size_t>(i)]), weight += half - profile[static_cast<std::size_t>(i)];
        for (int i = at + 1; i < count && profile[static_cast<std::size_t>(i)] < half; ++i)
            sum += i * (half - profile[static_cast<std::size_t>(i)]), weight += half - profile[static_cast<std::size_t>(i)];
        const double d = r - reach + sum / weight * step;
        points.push_back({cx + d * c, cy + d * s});
    }
    return points;
}

// A dark region is the printer's, not the pencil's, when fewer than this
// share of its pixels lie off the printed grid: where the meridians meet at
// a pole, the opening cannot part them. A small spot across two lines still
// has more than half of its pixels between them.
constexpr double PencilOffGridShare = 0.2;
// The printed lines' width in the mask of them, mm.
constexpr double PrintedLineMaskMm = 0.5;

// The pencil within the limb: the card's printed lines opened away, then
// every dark region, measured on the scan's own pixels. `printed` is the
// grid printed on the card, in fractions of its radius, when it is known.
std::vector<ImageSpot> PencilSpots(const GrayImage& scan, const ImageFrame& frame, const std::vector<GridRun>* printed) {
    const Limb limb = LimbOf(frame);
    const double pxPerMm = limb.RadiusPx / (frame.Card.DiskDiameter / 2);
    const int f = std::max(1, static_cast<int>(std::lround(pxPerMm / PencilPxPerMm)));
    const cv::Rect disk = cv::Rect(static_cast<int>(limb.CentreX - limb.RadiusPx) - 2 * f,
                                   static_cast<int>(limb.CentreY - limb.RadiusPx) - 2 * f,
                                   static_cast<int>(2 * limb.RadiusPx) + 4 * f, static_cast<int>(2 * limb.RadiusPx) + 4 * f) &
                          cv::Rect(0, 0, scan.Width, scan.Height);
    std::vector<ImageSpot> spots;
    if (disk.width < 4 * f || disk.height < 4 * f) return spots;
    const cv::Rect whole(disk.x, disk.y, disk.width / f * f, disk.height / f * f);
    cv::Mat work;
    if (f > 1) cv::resize(MatOf(scan)(whole), work, cv::Size(whole.width / f, whole.height / f), 0, 0, cv::INTER_AREA);
    else work = MatOf(scan)(whole).clone();
    const double wcx = (limb.CentreX - whole.x + 0.5) / f - 0.5, wcy = (limb.CentreY - whole.y + 0.5) / f - 0.5;
    const double wr = (limb.RadiusPx - PencilInsideLimbMm * pxPerMm) / f;
    // The paper's white, and the darkness of each pixel against it.
    std::vector<float> values;
    for (int y = 0; y < work.rows; y += 2)
        for (int x = 0; x < work.cols; x += 2)
            if (std::hypot(x - wcx, y - wcy) < wr) values.push_back(work.at<float>(y, x));
    const double paper = Median(values);
    if (!(paper > 0)) return spots;
    cv::Mat dark(work.size(), CV_32F);
    for (int y = 0; y < work.rows; ++y)
        for (int x = 0; x < work.cols; ++x)
            dark.at<float>(y, x) = std::hypot(x - wcx, y - wcy) < wr ? static_cast<float>(1.0 - work.at<float>(y, x) / paper) : 0.0f;
    const int k = 2 * static_cast<int>(std::lround(OpeningMm * pxPerMm / f / 2)) + 1;
    cv::Mat opened;
    cv::morphologyEx(dark, opened, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(k, k)));
    cv::Mat blobs = opened > PencilDarkness, raw = dark > PencilDarkness;
    cv::Mat grid(work.size(), CV_8U, cv::Scalar(0));
    if (printed) {
        const double R = frame.Card.DiskDiameter / 2;
        const int thickness = std::max(1, static_cast<int>(std::lround(PrintedLineMaskMm * pxPerMm / f)));
        for (const GridRun& run : *printed) {
            std::vector<cv::Point> line;
            for (const DiskXY& q : run.Points) {
                const PixelPoint p = ToPixel(frame, {q.X * R, q.Y * R});
                line.emplace_back(static_cast<int>(std::lround(((p.X - whole.x + 0.5) / f - 0.5) * 16)),
                                  static_cast<int>(std::lround(((p.Y - whole.y + 0.5) / f - 0.5) * 16)));
            }
            cv::polylines(grid, line, false, cv::Scalar(255), thickness, cv::LINE_8, 4);
        }
    }
    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(blobs, labels, stats, centroids, 8, CV_32S);
    for (int i = 1; i < n; ++i) {
        if (stats.at<int>(i, cv::CC_STAT_AREA) < MinPencilWorkingPixels) continue;
        const cv::Rect box = cv::Rect(stats.at<int>(i, cv::CC_STAT_LEFT) - k, stats.at<int>(i, cv::CC_STAT_TOP) - k,
                                      stats.at<int>(i, cv::CC_STAT_WIDTH) + 2 * k, stats.at<int>(i, cv::CC_STAT_HEIGHT) + 2 * k) &
                             cv::Rect(0, 0, work.cols, work.rows);
        // The blob's own raw pixels: near it, so that a grid line it lies
        // on is not taken with it.
        // On the printed lines, only what the opening kept: a line that
        // runs out of the spot is not the spot.
        const cv::Mat own = labels(box) == i;
        cv::Mat mine;
        cv::dilate(own, mine, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3)));
        mine &= raw(box);
        mine &= ~grid(box) | own;
        double sx = 0, sy = 0, count = 0, offGrid = 0;
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x)
                if (mine.at<unsigned char>(y, x)) {
                    sx += box.x + x, sy += box.y + y, ++count;
                    offGrid += grid.at<unsigned char>(box.y + y, box.x + x) == 0;
                }
        if (count <= 0 || offGrid < PencilOffGridShare * count) continue;
        ImageSpot s;
        s.X = whole.x + (sx / count + 0.5) * f - 0.5;
        s.Y = whole.y + (sy / count + 0.5) * f - 0.5;
        s.AreaPx = count * f * f;
        spots.push_back(s);
    }
    return spots;
}

// `spacingDeg` of the printed grid, 0 for a card Orvel did not print.
Measured Finish(ImageMeasurement m, const GrayImage& scan, YearTables& years, int spacingDeg) {
    m.Kind = ImageKind::Card;
    m.PrintedSpacingDeg = spacingDeg;
    m.WidthPx = scan.Width;
    m.HeightPx = scan.Height;
    m.Sun = ComputeInstant(years, m.Setup.Instant, m.Setup.Site.Latitude, m.Setup.Site.Longitude);
    m.Spots = FindPencilSpots(scan, m);
    GroupSpots(m);
    return Measured::Of(std::move(m));
}

}  // namespace

std::optional<std::array<PixelPoint, 4>> FindCardMarks(const GrayImage& scan) {
    if (scan.Width < 32 || scan.Height < 32) return std::nullopt;
    const double scale = std::min(1.0, static_cast<double>(MarkSearchSide) / std::max(scan.Width, scan.Height));
    cv::Mat small;
    if (scale < 1.0) cv::resize(MatOf(scan), small, cv::Size(), scale, scale, cv::INTER_AREA);
    else small = MatOf(scan).clone();
    double lo = 0, hi = 0;
    cv::minMaxLoc(small, &lo, &hi);
    if (!(hi > lo)) return std::nullopt;
    cv::Mat bytes, ink;
    small.convertTo(bytes, CV_8U, 255.0 / (hi - lo), -lo * 255.0 / (hi - lo));
    cv::threshold(bytes, ink, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8, CV_32S);
    const double longer = std::max(small.cols, small.rows);
    struct Candidate {
        PixelPoint At;  // in the small copy
        double Side;
    };
    std::vector<Candidate> candidates;
    for (int i = 1; i < n; ++i) {
        const double w = stats.at<int>(i, cv::CC_STAT_WIDTH), h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        const double area = stats.at<int>(i, cv::CC_STAT_AREA);
        if (std::min(w, h) / std::max(w, h) < MarkMinAspect || area / (w * h) < MarkMinFill) continue;
        const double side = std::sqrt(area);
        if (side < MarkMinShare * longer || side > MarkMaxShare * longer || side < 3) continue;
        candidates.push_back({{centroids.at<double>(i, 0), centroids.at<double>(i, 1)}, side});
    }
    // The candidate nearest each corner of the scan, clockwise from the top left.
    const PixelPoint corners[4] = {{0, 0}, {small.cols - 1.0, 0}, {small.cols - 1.0, small.rows - 1.0}, {0, small.rows - 1.0}};
    std::array<PixelPoint, 4> found;
    std::array<double, 4> sides{};
    for (int c = 0; c < 4; ++c) {
        const Candidate* best = nullptr;
        double nearest = 1e30;
        for (const Candidate& k : candidates) {
            const double d = std::hypot(k.At.X - corners[c].X, k.At.Y - corners[c].Y);
            if (d < nearest) nearest = d, best = &k;
        }
        if (!best) return std::nullopt;
        found[static_cast<std::size_t>(c)] = best->At;
        sides[static_cast<std::size_t>(c)] = best->Side;
    }
    // Their rectangle has a paper's proportions, whichever way it lies.
    const auto d = [&](int a, int b) {
        return std::hypot(found[static_cast<std::size_t>(a)].X - found[static_cast<std::size_t>(b)].X,
                          found[static_cast<std::size_t>(a)].Y - found[static_cast<std::size_t>(b)].Y);
    };
    const double across = (d(0, 1) + d(3, 2)) / 2, down = (d(0, 3) + d(1, 2)) / 2;
    if (!(across > 0 && down > 0)) return std::nullopt;
    const double ratio = std::max(across, down) / std::min(across, down);
    bool paperLike = false;
    for (const Paper paper : {Paper::A4, Paper::Letter}) {
        const std::array<PagePoint, 4> m = CardMarkCentres(paper);
        const double expected = (m[3].Y - m[0].Y) / (m[1].X - m[0].X);
        paperLike = paperLike || std::fabs(ratio / expected - 1) < MarkRatioTolerance;
    }
    if (!paperLike) return std::nullopt;
    std::array<PixelPoint, 4> refined;
    for (int c = 0; c < 4; ++c) {
        const PixelPoint rough{(found[static_cast<std::size_t>(c)].X + 0.5) / scale - 0.5,
                               (found[static_cast<std::size_t>(c)].Y + 0.5) / scale - 0.5};
        refined[static_cast<std::size_t>(c)] = RefineMark(scan, rough, sides[static_cast<std::size_t>(c)] / scale);
    }
    return refined;
}

ImageResult<ImageMeasurement> MeasureCardScan(const GrayImage& scan, const CardScanSetup& setup, YearTables& years) {
    ImageMeasurement m;
    m.Setup.Site = setup.Site;
    const std::optional<std::array<PixelPoint, 4>> marks = FindCardMarks(scan);
    std::optional<Registration> registered;
    if (marks) {
        double black = 0;
        for (const PixelPoint& p : *marks) black += SampleBetween(scan, p.X, p.Y) / 4;
        registered = ReadCode(scan, *marks, black);
    }
    if (registered) {
        const CardCode& code = registered->Code;
        m.Setup.Instant = code.Instant;
        CardSetup card = setup.Card;
        card.DiskDiameter = code.DiskDiameterMm;
        card.Unit = code.Unit;
        card.FlipSign = code.FlipSign;
        card.MirrorSign = code.MirrorSign;
        card.Grid = code.Grid;
        m.Setup.Card = card;
        // The printed limb, found in the page's millimetres, scaled to the
        // scan's pixels for the fit's tolerances.
        const Homography& toPixel = registered->PageToPixel;
        const CardDisk disk = CardDiskOn(code.Paper, code.DiskDiameterMm);
        const PixelPoint a = Apply(toPixel, disk.Centre.X, disk.Centre.Y), b = Apply(toPixel, disk.Centre.X + 10, disk.Centre.Y);
        const double pxPerMm = std::hypot(b.X - a.X, b.Y - a.Y) / 10;
        const double step = std::max(0.02, 0.3 / pxPerMm);
        std::vector<PixelPoint> onPage = DarkCirclePoints(
            scan, disk.Centre.X, disk.Centre.Y, disk.RadiusMm, LimbSearchMm, step,
            [&](double x, double y) { return Apply(toPixel, x, y); });
        for (PixelPoint& p : onPage) p.X *= pxPerMm, p.Y *= pxPerMm;
        ImageResult<LimbFit> fit = FitCircleToLimbPoints(onPage);
        if (!fit) return Measured::Refused("the card's printed limb is not found (" + fit.Error + ")");
        if (fit->Used < LimbRays / 3) return Measured::Refused("the card's printed limb is not found");
        Limb circle = fit->Circle;  // page mm times pxPerMm
        circle.CentreX /= pxPerMm, circle.CentreY /= pxPerMm, circle.RadiusPx /= pxPerMm;
        // Page mm to card mm: from the printed limb's centre, y up, at the
        // card's diameter over the printed one.
        const double s = code.DiskDiameterMm / 2 / circle.RadiusPx;
        const Homography pageToCard{s, 0, -s * circle.CentreX, 0, -s, s * circle.CentreY, 0, 0, 1};
        const std::optional<Homography> pixelToPage = Inverse(toPixel);
        if (!pixelToPage) return Measured::Refused("the card's marks do not make a page");
        m.Frame.ToCard = Multiply(pageToCard, *pixelToPage);
        m.Frame.ToPixel = Inverse(m.Frame.ToCard).value_or(Homography{});
        m.Frame.Card = card;
        m.Fit = *fit;
        m.Fit.Circle = LimbOf(m.Frame);
        m.Fit.RmsPx = fit->RmsPx;
        m.Printed = true;
        // The orientation the log keeps: the angle of the card's top in the scan.
        const PixelPoint top = ToPixel(m.Frame, {0, card.DiskDiameter / 2});
        m.Setup.Orientation.NorthAngleDeg =
            std::atan2(-(top.X - m.Fit.Circle.CentreX), -(top.Y - m.Fit.Circle.CentreY)) * 180.0 / Pi;
        return Finish(std::move(m), scan, years, code.SpacingDeg);
    }

    // A card that Orvel did not print, or whose code cannot be read: its
    // drawn limb, the largest dark circle, and the observer's instant.
    if (!setup.Instant)
        return Measured::Refused(marks ? "its printed code cannot be read: --date and --time are needed"
                                       : "it has no registration marks: --date and --time are needed for a card "
                                         "that Orvel did not print");
    m.Setup.Instant = *setup.Instant;
    m.Setup.Card = setup.Card;
    m.Setup.Orientation.NorthAngleDeg = setup.NorthAngleDeg;
    const double scale = std::min(1.0, static_cast<double>(MarkSearchSide) / std::max(scan.Width, scan.Height));
    cv::Mat small, bytes;
    cv::resize(MatOf(scan), small, cv::Size(), scale, scale, cv::INTER_AREA);
    double lo = 0, hi = 0;
    cv::minMaxLoc(small, &lo, &hi);
    if (!(hi > lo)) return Measured::Refused("no drawn limb in it");
    small.convertTo(bytes, CV_8U, 255.0 / (hi - lo), -lo * 255.0 / (hi - lo));
    cv::GaussianBlur(bytes, bytes, cv::Size(5, 5), 1.2);
    const double shorter = std::min(small.cols, small.rows);
    std::vector<cv::Vec3f> circles;
    cv::HoughCircles(bytes, circles, cv::HOUGH_GRADIENT, 1, shorter, 100, 40, static_cast<int>(DrawnLimbMinShare * shorter),
                     static_cast<int>(DrawnLimbMaxShare * shorter));
    if (circles.empty()) return Measured::Refused("no drawn limb in it");
    const Limb rough{(circles[0][0] + 0.5) / scale - 0.5, (circles[0][1] + 0.5) / scale - 0.5, circles[0][2] / scale};
    std::vector<PixelPoint> points = DarkCirclePoints(scan, rough.CentreX, rough.CentreY, rough.RadiusPx,
                                                      0.03 * rough.RadiusPx, 0.5, [](double x, double y) {
                                                          return PixelPoint{x, y};
                                                      });
    ImageResult<LimbFit> fit = FitCircleToLimbPoints(points);
    if (!fit || fit->Used < LimbRays / 3) return Measured::Refused("the limb fit is poor (the drawn limb is not one circle)");
    m.Fit = *fit;
    m.Frame = DrawnCardFrame(fit->Circle, setup.NorthAngleDeg, setup.Card);
    return Finish(std::move(m), scan, years, 0);
}

std::vector<ImageSpot> FindPencilSpots(const GrayImage& scan, const ImageMeasurement& m) {
    std::vector<GridRun> printed;
    if (m.PrintedSpacingDeg > 0) {
        const DiskOrientation orientation{m.Sun.B0, m.Sun.P, DegreesFromArc(m.Sun.DiamMinutes, m.Sun.DiamSeconds),
                                          m.Frame.Card.FlipSign, m.Frame.Card.MirrorSign};
        printed = VisibleGrid(orientation, m.PrintedSpacingDeg, 1e-4);
    }
    return PencilSpots(scan, m.Frame, m.PrintedSpacingDeg > 0 ? &printed : nullptr);
}

ImageResult<ImageMeasurement> MeasureCardByClicks(const GrayImage& scan, std::span<const PixelPoint> limb,
                                                  const PixelPoint& north, const PixelPoint& south,
                                                  const CardScanSetup& setup, YearTables& years) {
    if (limb.size() < 3) return Measured::Refused("three points on the limb are needed");
    const std::optional<Limb> circle = CircleThrough(limb);
    if (!circle) return Measured::Refused("the points on the limb make no circle");
    if (!(std::hypot(north.X - south.X, north.Y - south.Y) > 0)) return Measured::Refused("the axis has no length");
    if (!setup.Instant) return Measured::Refused("the card's date and time are needed");
    ImageMeasurement m;
    m.Setup.Instant = *setup.Instant;
    m.Setup.Site = setup.Site;
    m.Setup.Card = setup.Card;
    // The angle of the card's top: the way from the south end to the north end.
    const double angle = std::atan2(-(north.X - south.X), -(north.Y - south.Y)) * 180.0 / Pi;
    m.Setup.Orientation.NorthAngleDeg = angle;
    m.Fit.Circle = *circle;
    m.Fit.Points = m.Fit.Used = static_cast<int>(limb.size());
    double sum = 0;
    for (const PixelPoint& p : limb) {
        const double d = std::hypot(p.X - circle->CentreX, p.Y - circle->CentreY) - circle->RadiusPx;
        sum += d * d;
    }
    m.Fit.RmsPx = std::sqrt(sum / static_cast<double>(limb.size()));
    m.Frame = DrawnCardFrame(*circle, angle, setup.Card);
    return Finish(std::move(m), scan, years, 0);
}

}  // namespace orvel
