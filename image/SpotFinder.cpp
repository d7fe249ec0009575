#include "image/SpotFinder.h"

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace orvel {

namespace {

// The working copy is about this many pixels of radius: enough for spots of
// a few millionths, few enough to look at the whole disk quickly. Each spot
// is then measured on the image's own pixels.
constexpr double WorkingRadiusPx = 700.0;
// The limb-darkening law is fitted within this fraction of the radius, in
// this many rings of equal mu.
constexpr double LawFraction = 0.97;
constexpr int LawRings = 48;
// The quiet Sun's map: squares of an eighth of the radius.
constexpr double MapSquareOfRadius = 1.0 / 8.0;
// A spot is at least this many working pixels and at least this much
// darker than the penumbra's threshold somewhere.
constexpr int MinWorkingPixels = 3;
constexpr double MinDepthBelowThreshold = 0.03;
constexpr int MinImagePixels = 4;

double Mu(double r, double R) {
    const double q = r / R;
    return q >= 1 ? 0.0 : std::sqrt(1 - q * q);
}

}  // namespace

struct QuietSun::Work {
    Limb Full;          // the limb in the image's pixels
    int Factor = 1;     // image pixels per working pixel
    int Left = 0, Top = 0;  // the working copy's origin in the image
    cv::Mat Image;      // the working copy, CV_32F
    Limb Scaled;        // the limb in the working copy
    double Law[3] = {1, 0, 0};
    cv::Mat Map;        // the squares' levels, CV_32F
    double Square = 1;  // a square's side, working pixels
    cv::Mat Flat;       // the working copy over the law and the map (1 is the quiet Sun), CV_32F

    double LawAt(double mu) const { return Law[0] + Law[1] * mu + Law[2] * mu * mu; }
    // The map between its squares' centres, at a working pixel.
    double MapAt(double wx, double wy) const {
        const double gx = std::clamp((wx + 0.5) / Square - 0.5, 0.0, Map.cols - 1.0);
        const double gy = std::clamp((wy + 0.5) / Square - 0.5, 0.0, Map.rows - 1.0);
        const int x0 = std::min(static_cast<int>(gx), Map.cols - 1), y0 = std::min(static_cast<int>(gy), Map.rows - 1);
        const int x1 = std::min(x0 + 1, Map.cols - 1), y1 = std::min(y0 + 1, Map.rows - 1);
        const double fx = gx - x0, fy = gy - y0;
        const auto m = [&](int x, int y) { return static_cast<double>(Map.at<float>(y, x)); };
        return (m(x0, y0) * (1 - fx) + m(x1, y0) * fx) * (1 - fy) + (m(x0, y1) * (1 - fx) + m(x1, y1) * fx) * fy;
    }
    PixelPoint WorkingOf(double x, double y) const {
        return {(x - Left + 0.5) / Factor - 0.5, (y - Top + 0.5) / Factor - 0.5};
    }
};

QuietSun::QuietSun(const GrayImage& image, const Limb& limb) : work_(std::make_unique<Work>()) {
    Work& w = *work_;
    w.Full = limb;
    w.Factor = std::max(1, static_cast<int>(std::lround(limb.RadiusPx / WorkingRadiusPx)));
    // The disk's box within the image, in whole working pixels.
    const int f = w.Factor;
    const auto clampTo = [](double v, int hi) { return std::clamp(static_cast<int>(std::floor(v)), 0, hi); };
    w.Left = clampTo(limb.CentreX - limb.RadiusPx - 2, image.Width - 1) / f * f;
    w.Top = clampTo(limb.CentreY - limb.RadiusPx - 2, image.Height - 1) / f * f;
    const int right = clampTo(limb.CentreX + limb.RadiusPx + 3, image.Width);
    const int bottom = clampTo(limb.CentreY + limb.RadiusPx + 3, image.Height);
    const int cols = std::max(1, (right - w.Left) / f), rows = std::max(1, (bottom - w.Top) / f);
    const cv::Mat full(image.Height, image.Width, CV_32F, const_cast<float*>(image.Pixels.data()));
    const cv::Mat box = full(cv::Rect(w.Left, w.Top, std::min(cols * f, image.Width - w.Left), std::min(rows * f, image.Height - w.Top)));
    if (f > 1) cv::resize(box, w.Image, cv::Size(box.cols / f, box.rows / f), 0, 0, cv::INTER_AREA);
    else w.Image = box.clone();
    const PixelPoint c = w.WorkingOf(limb.CentreX, limb.CentreY);
    w.Scaled = {c.X, c.Y, limb.RadiusPx / f};
    const double R = w.Scaled.RadiusPx;

    // The law: the median of each ring of mu, then a + b mu + c mu^2 by
    // least squares over the rings, each weighed by its pixels.
    // Every other pixel each way is plenty for the rings' medians.
    std::vector<std::vector<float>> rings(LawRings);
    const double muLow = Mu(LawFraction * R, R);
    const double lawR2 = LawFraction * R * LawFraction * R;
    for (int y = 0; y < w.Image.rows; y += 2) {
        const float* row = w.Image.ptr<float>(y);
        const double dy = y - w.Scaled.CentreY;
        for (int x = 0; x < w.Image.cols; x += 2) {
            const double dx = x - w.Scaled.CentreX, r2 = dx * dx + dy * dy;
            if (r2 >= lawR2) continue;
            const double mu = std::sqrt(std::max(0.0, 1 - r2 / (R * R)));
            const int k = std::clamp(static_cast<int>((mu - muLow) / (1 - muLow) * LawRings), 0, LawRings - 1);
            rings[static_cast<std::size_t>(k)].push_back(row[x]);
        }
    }
    double a[3][3] = {}, b[3] = {};
    for (int k = 0; k < LawRings; ++k) {
        std::vector<float>& v = rings[static_cast<std::size_t>(k)];
        if (v.size() < 8) continue;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        const double median = v[v.size() / 2];
        const double mu = muLow + (k + 0.5) / LawRings * (1 - muLow);
        const double row[3] = {1, mu, mu * mu}, weight = static_cast<double>(v.size());
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) a[i][j] += weight * row[i] * row[j];
            b[i] += weight * row[i] * median;
        }
    }
    if (!Solve3(a, b, w.Law)) w.Law[0] = 1, w.Law[1] = w.Law[2] = 0;

    // The disk over the law; 1 off it, so that the map's squares at the
    // limb see only the disk.
    w.Flat.create(w.Image.size(), CV_32F);
    for (int y = 0; y < w.Image.rows; ++y) {
        const float* in = w.Image.ptr<float>(y);
        float* out = w.Flat.ptr<float>(y);
        const double dy = y - w.Scaled.CentreY;
        for (int x = 0; x < w.Image.cols; ++x) {
            const double dx = x - w.Scaled.CentreX, r2 = dx * dx + dy * dy;
            if (r2 >= R * R) {
                out[x] = 1.0f;
                continue;
            }
            const double law = w.LawAt(std::sqrt(1 - r2 / (R * R)));
            out[x] = law > 0 ? static_cast<float>(in[x] / law) : 1.0f;
        }
    }

    // The map: each square's median over its pixels on the disk, then the
    // median of each square and its neighbours, so that a square that a
    // large spot fills takes its neighbours' level.
    w.Square = std::max(8.0, std::round(R * MapSquareOfRadius));
    const int nx = std::max(1, static_cast<int>(std::ceil(w.Image.cols / w.Square)));
    const int ny = std::max(1, static_cast<int>(std::ceil(w.Image.rows / w.Square)));
    cv::Mat levels(ny, nx, CV_32F, cv::Scalar(0));
    cv::Mat valid(ny, nx, CV_8U, cv::Scalar(0));
    std::vector<float> values;
    const int side = static_cast<int>(w.Square);
    for (int gy = 0; gy < ny; ++gy) {
        for (int gx = 0; gx < nx; ++gx) {
            values.clear();
            for (int y = gy * side; y < std::min((gy + 1) * side, w.Image.rows); ++y) {
                const float* row = w.Flat.ptr<float>(y);
                const double dy = y - w.Scaled.CentreY;
                for (int x = gx * side; x < std::min((gx + 1) * side, w.Image.cols); ++x) {
                    const double dx = x - w.Scaled.CentreX;
                    if (dx * dx + dy * dy < lawR2) values.push_back(row[x]);
                }
            }
            if (values.size() < static_cast<std::size_t>(side * side / 6)) continue;
            std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
            levels.at<float>(gy, gx) = values[values.size() / 2];
            valid.at<unsigned char>(gy, gx) = 1;
        }
    }
    w.Map = cv::Mat(ny, nx, CV_32F, cv::Scalar(1));
    for (int gy = 0; gy < ny; ++gy) {
        for (int gx = 0; gx < nx; ++gx) {
            values.clear();
            for (int y = std::max(0, gy - 1); y <= std::min(ny - 1, gy + 1); ++y)
                for (int x = std::max(0, gx - 1); x <= std::min(nx - 1, gx + 1); ++x)
                    if (valid.at<unsigned char>(y, x)) values.push_back(levels.at<float>(y, x));
            if (values.empty()) continue;
            std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
            // A square of its own keeps its level unless its neighbours
            // disagree: the median of them all decides.
            w.Map.at<float>(gy, gx) = values[values.size() / 2];
        }
    }
    // The flat disk over the map: 1 is the quiet Sun. The map between its
    // squares' centres, row by row.
    std::vector<double> across(static_cast<std::size_t>(w.Flat.cols));
    for (int y = 0; y < w.Flat.rows; ++y) {
        float* row = w.Flat.ptr<float>(y);
        for (int x = 0; x < w.Flat.cols; ++x) across[static_cast<std::size_t>(x)] = w.MapAt(x, y);
        for (int x = 0; x < w.Flat.cols; ++x) {
            const double m = across[static_cast<std::size_t>(x)];
            row[x] = m > 0 ? static_cast<float>(row[x] / m) : 1.0f;
        }
    }
}

QuietSun::~QuietSun() = default;
QuietSun::QuietSun(QuietSun&&) noexcept = default;
QuietSun& QuietSun::operator=(QuietSun&&) noexcept = default;

double QuietSun::LevelAt(double x, double y) const {
    const Work& w = *work_;
    const double r = std::hypot(x - w.Full.CentreX, y - w.Full.CentreY);
    if (r >= w.Full.RadiusPx) return 0.0;
    const PixelPoint p = w.WorkingOf(x, y);
    return w.LawAt(Mu(r, w.Full.RadiusPx)) * w.MapAt(p.X, p.Y);
}

const double* QuietSun::LimbDarkening() const { return work_->Law; }

namespace {

// The spot's pixels in a box of the image: those darker than the penumbra's
// threshold (after a light smoothing against the noise) that `keep` allows,
// measured together.
template <typename Keep>
std::optional<ImageSpot> MeasureBox(const GrayImage& image, const QuietSun& quiet, cv::Rect box, const SpotThresholds& t,
                                    Keep keep, double searchRadius) {
    const Limb& limb = quiet.Working().Full;
    box &= cv::Rect(0, 0, image.Width, image.Height);
    if (box.width < 1 || box.height < 1) return std::nullopt;
    cv::Mat ratio(box.size(), CV_32F);
    for (int y = 0; y < box.height; ++y) {
        float* row = ratio.ptr<float>(y);
        for (int x = 0; x < box.width; ++x) {
            const double level = quiet.LevelAt(box.x + x, box.y + y);
            row[x] = level > 0 ? static_cast<float>(image.At(box.x + x, box.y + y) / level) : 1.0f;
        }
    }
    cv::GaussianBlur(ratio, ratio, cv::Size(3, 3), 0.8, 0.8, cv::BORDER_REPLICATE);
    cv::Mat umbra(box.size(), CV_8U, cv::Scalar(0));
    double sx = 0, sy = 0, count = 0, umbraCount = 0;
    for (int y = 0; y < box.height; ++y) {
        const float* row = ratio.ptr<float>(y);
        for (int x = 0; x < box.width; ++x) {
            const int ix = box.x + x, iy = box.y + y;
            if (!(row[x] < t.Penumbra) || !keep(ix, iy)) continue;
            if (std::hypot(ix - limb.CentreX, iy - limb.CentreY) >= searchRadius) continue;
            sx += ix, sy += iy, ++count;
            if (row[x] < t.Umbra) umbra.at<unsigned char>(y, x) = 255, ++umbraCount;
        }
    }
    if (count < MinImagePixels) return std::nullopt;
    ImageSpot s;
    s.X = sx / count;
    s.Y = sy / count;
    s.AreaPx = count;
    s.UmbraAreaPx = umbraCount;
    if (umbraCount > 0) {
        cv::Mat labels, stats, centroids;
        const int n = cv::connectedComponentsWithStats(umbra, labels, stats, centroids, 8, CV_32S);
        // A speck of a few pixels within the penumbra is noise, not an umbra.
        const int least = std::max(MinImagePixels, static_cast<int>(0.02 * count));
        for (int i = 1; i < n; ++i) s.Umbrae += stats.at<int>(i, cv::CC_STAT_AREA) >= least;
    }
    return s;
}

}  // namespace

std::vector<ImageSpot> FindSpots(const GrayImage& image, const Limb& limb, const QuietSun& quiet, const SpotThresholds& t) {
    const QuietSun::Work& w = quiet.Working();
    cv::Mat smooth;
    cv::GaussianBlur(w.Flat, smooth, cv::Size(5, 5), 0.8, 0.8, cv::BORDER_REPLICATE);
    cv::Mat dark(smooth.size(), CV_8U, cv::Scalar(0));
    const double searchWorking = t.SearchFraction * w.Scaled.RadiusPx;
    for (int y = 0; y < smooth.rows; ++y) {
        const float* row = smooth.ptr<float>(y);
        unsigned char* out = dark.ptr<unsigned char>(y);
        const double dy = y - w.Scaled.CentreY;
        for (int x = 0; x < smooth.cols; ++x)
            if (row[x] < t.Penumbra && std::hypot(x - w.Scaled.CentreX, dy) < searchWorking) out[x] = 255;
    }
    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(dark, labels, stats, centroids, 8, CV_32S);
    std::vector<double> deepest(static_cast<std::size_t>(n), 1e30);
    for (int y = 0; y < labels.rows; ++y) {
        const int* l = labels.ptr<int>(y);
        const float* row = smooth.ptr<float>(y);
        for (int x = 0; x < labels.cols; ++x)
            if (l[x] > 0) deepest[static_cast<std::size_t>(l[x])] = std::min<double>(deepest[static_cast<std::size_t>(l[x])], row[x]);
    }
    std::vector<ImageSpot> spots;
    const int f = w.Factor;
    for (int i = 1; i < n; ++i) {
        if (stats.at<int>(i, cv::CC_STAT_AREA) < MinWorkingPixels) continue;
        if (deepest[static_cast<std::size_t>(i)] > t.Penumbra - MinDepthBelowThreshold) continue;
        const int bx = stats.at<int>(i, cv::CC_STAT_LEFT), by = stats.at<int>(i, cv::CC_STAT_TOP);
        const int bw = stats.at<int>(i, cv::CC_STAT_WIDTH), bh = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        // The region's working pixels and their neighbours: its own pixels
        // in the image, not those of a spot beside it.
        const cv::Rect grown = cv::Rect(bx - 1, by - 1, bw + 2, bh + 2) & cv::Rect(0, 0, labels.cols, labels.rows);
        cv::Mat mine = labels(grown) == i;
        cv::dilate(mine, mine, cv::Mat(), cv::Point(-1, -1), 1);
        const auto keep = [&](int ix, int iy) {
            const int wx = (ix - w.Left) / f - grown.x, wy = (iy - w.Top) / f - grown.y;
            return wx >= 0 && wy >= 0 && wx < mine.cols && wy < mine.rows && mine.at<unsigned char>(wy, wx) != 0;
        };
        const cv::Rect box(w.Left + grown.x * f, w.Top + grown.y * f, grown.width * f, grown.height * f);
        if (const std::optional<ImageSpot> s = MeasureBox(image, quiet, box, t, keep, t.SearchFraction * limb.RadiusPx))
            spots.push_back(*s);
    }
    return spots;
}

ImageSpot SpotAt(const GrayImage& image, const Limb& limb, const QuietSun& quiet, double x, double y, const SpotThresholds& t) {
    // The dark region around the click, as far as a twentieth of the radius.
    const int reach = std::max(8, static_cast<int>(limb.RadiusPx * 0.05));
    const cv::Rect box = cv::Rect(static_cast<int>(x) - reach, static_cast<int>(y) - reach, 2 * reach + 1, 2 * reach + 1) &
                         cv::Rect(0, 0, image.Width, image.Height);
    ImageSpot byHand;
    byHand.X = x, byHand.Y = y;
    if (box.width < 3 || box.height < 3) return byHand;
    cv::Mat dark(box.size(), CV_8U, cv::Scalar(0));
    for (int j = 0; j < box.height; ++j)
        for (int i = 0; i < box.width; ++i) {
            const double level = quiet.LevelAt(box.x + i, box.y + j);
            if (level > 0 && image.At(box.x + i, box.y + j) < t.Penumbra * level) dark.at<unsigned char>(j, i) = 255;
        }
    cv::Mat labels;
    cv::connectedComponents(dark, labels, 8, CV_32S);
    // The region nearest the click, within a few pixels of it.
    int chosen = 0;
    double nearest = 1e30;
    const int near = std::max(3, static_cast<int>(limb.RadiusPx * 0.01));
    for (int j = 0; j < box.height; ++j)
        for (int i = 0; i < box.width; ++i) {
            const int l = labels.at<int>(j, i);
            if (l == 0) continue;
            const double d = std::hypot(box.x + i - x, box.y + j - y);
            if (d <= near && d < nearest) nearest = d, chosen = l;
        }
    if (chosen == 0) return byHand;
    const auto keep = [&](int ix, int iy) {
        const int i = ix - box.x, j = iy - box.y;
        if (i < 0 || j < 0 || i >= box.width || j >= box.height) return false;
        // Its own pixels and those beside them, which the smoothing reaches.
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
                const int a = i + di, b = j + dj;
                if (a >= 0 && b >= 0 && a < box.width && b < box.height && labels.at<int>(b, a) == chosen) return true;
            }
        return false;
    };
    const std::optional<ImageSpot> s = MeasureBox(image, quiet, box, t, keep, limb.RadiusPx);
    return s ? *s : byHand;
}

}  // namespace orvel
