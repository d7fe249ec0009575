/*
 * Builds and applies the projective maps that carry image pixels to card coordinates and back. A
 * frame holds both directions: PhotoFrame derives the pixel-to-card map from a limb and an
 * orientation and inverts it once, and DrawnCardFrame reuses that with neutral signs. The
 * remaining functions only read a frame, and LimbOf recovers a limb from it through the
 * card-to-pixel map.
 */
#include "image/ImageFrame.h"

#include <cmath>

#include "foundation/Angles.h"

namespace orvel {

PixelPoint Apply(const Homography& h, double x, double y) {
    const double w = h[6] * x + h[7] * y + h[8];
    return {(h[0] * x + h[1] * y + h[2]) / w, (h[3] * x + h[4] * y + h[5]) / w};
}

// The adjugate over the determinant. The result is not rescaled to a last element of 1, which
// Apply does not need because it divides by w.
std::optional<Homography> Inverse(const Homography& m) {
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (!(std::fabs(det) > 1e-300) || !std::isfinite(det)) return std::nullopt;
    const Homography inv{(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det,
                         (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det,
                         (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
    for (double v : inv)
        if (!std::isfinite(v)) return std::nullopt;
    return inv;
}

std::optional<Homography> HomographyFrom(const std::array<PixelPoint, 4>& from, const std::array<PixelPoint, 4>& to) {
    // The eight unknowns h0..h7 (h8 = 1), two equations a point, solved by
    // Gaussian elimination with partial pivoting.
    double a[8][9] = {};
    for (int k = 0; k < 4; ++k) {
        const double x = from[k].X, y = from[k].Y, u = to[k].X, v = to[k].Y;
        // From u = (h0 x + h1 y + h2) / (h6 x + h7 y + 1), multiplied out so that the unknowns
        // stand on the left and u alone on the right; r2 does the same for v.
        const double r1[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
        const double r2[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
        for (int c = 0; c < 9; ++c) a[2 * k][c] = r1[c], a[2 * k + 1][c] = r2[c];
    }
    for (int col = 0; col < 8; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 8; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // No usable pivot means the points do not fix one map, as when the same pair is given
        // twice and its rows repeat.
        if (!(std::fabs(a[pivot][col]) > 1e-12)) return std::nullopt;
        for (int c = 0; c < 9; ++c) std::swap(a[col][c], a[pivot][c]);
        // Rows above the pivot are cleared as well as those below, so the matrix ends diagonal and
        // each unknown is one division, with no back substitution.
        for (int r = 0; r < 8; ++r) {
            if (r == col) continue;
            const double f = a[r][col] / a[col][col];
            for (int c = col; c < 9; ++c) a[r][c] -= f * a[col][c];
        }
    }
    Homography h{};
    for (int k = 0; k < 8; ++k) h[k] = a[k][8] / a[k][k];
    h[8] = 1.0;
    for (double v : h)
        if (!std::isfinite(v)) return std::nullopt;
    return h;
}

CardPoint ToCard(const ImageFrame& frame, double x, double y) {
    const PixelPoint p = Apply(frame.ToCard, x, y);
    return {p.X, p.Y};
}

PixelPoint ToPixel(const ImageFrame& frame, const CardPoint& p) { return Apply(frame.ToPixel, p.X, p.Y); }

double CardAreaOfPixel(const ImageFrame& frame, double x, double y) {
    // The Jacobian's determinant, from the map at the pixel's corners.
    const PixelPoint o = Apply(frame.ToCard, x, y), dx = Apply(frame.ToCard, x + 1, y), dy = Apply(frame.ToCard, x, y + 1);
    // The absolute value is needed because a map that mirrors has a negative determinant.
    return std::fabs((dx.X - o.X) * (dy.Y - o.Y) - (dx.Y - o.Y) * (dy.X - o.X));
}

ImageFrame PhotoFrame(const Limb& limb, const PhotoOrientation& orientation, const CardSetup& card) {
    // North and east in the image as shown (x to the right, y down).
    const double t = orientation.NorthAngleDeg * Pi / 180.0;
    // At angle 0 north is (0, -1), up in the image, and at 90 it is (-1, 0), left. East is then
    // left of an upright north, or right of it when mirrored.
    const double nx = -std::sin(t), ny = -std::cos(t);
    const double ex = orientation.Mirror ? std::cos(t) : -std::cos(t), ey = orientation.Mirror ? -std::sin(t) : std::sin(t);
    // Card mm a pixel, and the card's signs: y up is north for flip +1,
    // x to the right is east for mirror +1.
    const double s = card.DiskDiameter / 2 / limb.RadiusPx;
    const double fx = card.MirrorSign * s, fy = card.FlipSign * s;
    ImageFrame frame;
    frame.Card = card;
    // Each row projects the pixel's offset from the limb's centre on east or north, so the centre
    // lands on (0, 0). With diameter 150, radius 750, centre (1000, 800), angle 0 and signs +1, s
    // is 0.1 and pixel (1000, 50) maps to (0, 75), the north limb.
    frame.ToCard = {fx * ex, fx * ey, -fx * (ex * limb.CentreX + ey * limb.CentreY),
                    fy * nx, fy * ny, -fy * (nx * limb.CentreX + ny * limb.CentreY),
                    0, 0, 1};
    // A map with no inverse, as from a zero diameter, gets the identity here, and the caller is
    // not told.
    frame.ToPixel = Inverse(frame.ToCard).value_or(Homography{1, 0, 0, 0, 1, 0, 0, 0, 1});
    return frame;
}

ImageFrame DrawnCardFrame(const Limb& limb, double topAngleDeg, const CardSetup& card) {
    // A mirrored photograph's frame on a card of signs +1 is the card's own.
    CardSetup plain = card;
    plain.FlipSign = plain.MirrorSign = 1;
    ImageFrame frame = PhotoFrame(limb, {topAngleDeg, true}, plain);
    // PhotoFrame stored the neutral signs, so the card's real ones are put back for whoever reads
    // them from the frame.
    frame.Card = card;
    return frame;
}

Limb LimbOf(const ImageFrame& frame) {
    const PixelPoint c = ToPixel(frame, {0, 0});
    const double R = frame.Card.DiskDiameter / 2;
    double sum = 0;
    // Under perspective the limb's distance from the mapped centre varies with direction, so the
    // radius is a mean over 16 points, 22.5 degrees apart.
    constexpr int N = 16;
    for (int k = 0; k < N; ++k) {
        const double a = 2 * Pi * k / N;
        const PixelPoint p = ToPixel(frame, {R * std::cos(a), R * std::sin(a)});
        sum += std::hypot(p.X - c.X, p.Y - c.Y);
    }
    return {c.X, c.Y, sum / N};
}

}  // namespace orvel
