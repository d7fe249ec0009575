// Positions in the disk diagram. The arithmetic keeps the order of the
// original drawing code, so that every pixel comes out where it always did.
#include "ui/DiskGeometry.h"

#include "ephemeris/OrvelFunctionsU.h"

#include <cmath>

namespace orvel {

namespace {

constexpr double kOneSixtieth = 1.0 / 60.0;

// Scales of the grid lines as fractions of the image size; the equator is
// drawn a little smaller and half a pixel to the left of the meridian.
constexpr double kEquatorScale = 0.395;
constexpr double kMeridianScale = 0.396;
// The pole letter's point: just outside the limb at 0.4 of the image size.
constexpr double kPoleScale = 0.41;
// The card disk's diameter spans 0.795 of the image size.
constexpr double kSpotScale = 0.795;
// Half the side of the dot's box, pixels.
constexpr int kDotHalfSide = 3;

// Candidates of the radius fraction: k x 0.01 for k = 0..100.
constexpr int kFractionSteps = 100;
constexpr double kFractionStep = 0.01;
constexpr double kNoDifferenceYet = 100.0;

// Integer halved, remainder dropped.
int Half(int n) { return n / 2; }

// Pixel of a point of a grid line at the given scale: x_offset is -0.5 for
// the equator and +0.5 for the meridian.
PixelPoint GridPixel(const DiskPolar& polar, const DiskView& view, int W, int H, double scale, double xOffset) {
    const double A = DegToRad(polar.ThetaDeg + view.P);
    const double x = polar.Fraction;
    const double X = std::floor(std::sin(A) * (view.MirrorSign * x) * W * scale + W * 0.5 + xOffset);
    const double Y = std::floor(H * 0.5 - std::cos(A) * (view.FlipSign * x) * H * scale + 0.5);
    return {PixelFromWhole(X), PixelFromWhole(Y)};
}

}  // namespace

int PixelFromWhole(double whole) {
    if (std::isnan(whole)) return -static_cast<int>(kPixelLimit);
    if (whole > kPixelLimit) return static_cast<int>(kPixelLimit);
    if (whole < -kPixelLimit) return -static_cast<int>(kPixelLimit);
    return static_cast<int>(whole);
}

int RoundPixel(double x) { return PixelFromWhole(std::floor(x + 0.5)); }

double ApparentDiameterDeg(int DiamMinutes, double DiamSeconds) {
    return (DiamMinutes + DiamSeconds * kOneSixtieth) * kOneSixtieth;
}

PixelBox DiskBox(int W, int H) {
    return {RoundPixel(0.1 * W), RoundPixel(0.1 * H), RoundPixel(0.9 * W), RoundPixel(0.9 * H)};
}

CompassTexts CompassTextsFor(int FlipSign, int MirrorSign) {
    // Flip swaps north and south; Mirror swaps east and west. East keeps the
    // spaces that the letters were laid out with.
    const std::string_view north = "N", south = "S";
    CompassTexts texts;
    texts.Top = FlipSign == -1 ? south : north;
    texts.Bottom = FlipSign == -1 ? north : south;
    texts.Right = MirrorSign == -1 ? std::string_view("W") : std::string_view("E  ");
    texts.Left = MirrorSign == -1 ? std::string_view(" E ") : std::string_view("W");
    return texts;
}

CompassLayout LayOutCompass(int W, int H, int FlipSign, int MirrorSign, const TextMeasure& measure) {
    const CompassTexts texts = CompassTextsFor(FlipSign, MirrorSign);
    const int xc = RoundPixel(0.5 * W);
    const int yc = RoundPixel(0.5 * H);
    CompassLayout layout;

    const int yt = RoundPixel(0.08 * H);
    const TextSize top = measure(texts.Top);
    layout.Top = {texts.Top, {{xc, RoundPixel(0.1 * H)}, {xc, yt}}, {xc - Half(top.Width), yt - top.Height}};

    const int xr = RoundPixel(0.915 * W);
    const TextSize right = measure(texts.Right);
    layout.Right = {texts.Right, {{RoundPixel(0.895 * W), yc}, {xr, yc}}, {xr + measure(" ").Width, yc - Half(right.Height)}};

    const int yb = RoundPixel(0.915 * H);
    const TextSize bottom = measure(texts.Bottom);
    layout.Bottom = {texts.Bottom, {{xc, RoundPixel(0.895 * H)}, {xc, yb}}, {xc - Half(bottom.Width), yb}};

    // The left text is placed by the width of "W" whatever it shows.
    const int xl = RoundPixel(0.08 * W);
    const TextSize left = measure(texts.Left);
    const double leftX = std::trunc(xl - 1.1 * measure("W").Width);
    layout.Left = {texts.Left, {{RoundPixel(0.1 * W), yc}, {xl, yc}}, {PixelFromWhole(leftX), yc - Half(left.Height)}};
    return layout;
}

double NearestRadiusFraction(double rhoDeg, double diameterDeg) {
    double bestDifference = kNoDifferenceYet;
    double bestFraction = 0.0;
    for (int k = 0; k <= kFractionSteps; ++k) {
        const double x = k * kFractionStep;
        // Angular radius of the candidate: asin(x), less the part of the
        // sphere that the finite distance hides, x times half the diameter.
        const double difference = std::fabs(rhoDeg - (RadToDeg(std::asin(x)) - x * diameterDeg * 0.5));
        if (difference < bestDifference) {
            bestDifference = difference;
            bestFraction = x;
        }
    }
    return bestFraction;
}

std::optional<DiskPolar> ProjectGridPoint(double phiDeg, double deltaDeg, double B0Deg, double diameterDeg) {
    const double phi = DegToRad(phiDeg);
    const double delta = DegToRad(deltaDeg);
    const double b0 = DegToRad(B0Deg);

    // Angular distance rho from the disk centre, seen from the Sun's centre.
    const double cosRho = std::cos(delta) * (std::cos(b0) * std::cos(phi)) + std::sin(b0) * std::sin(phi);
    if (!(cosRho >= -1.0 && cosRho <= 1.0)) return std::nullopt;
    const double rhoDeg = RadToDeg(std::acos(cosRho));

    // Position angle theta from the top, towards the right, 0..360.
    double thetaDeg = 0.0;
    if (rhoDeg != 0.0) {
        const double sinRho = std::sin(DegToRad(rhoDeg));
        double s = std::cos(phi) * std::sin(delta) / sinRho;
        const double c = (std::sin(phi) - cosRho * std::sin(b0)) / (sinRho * std::cos(b0));
        if (s < -1.0) s = -1.0;
        if (s > 1.0) s = 1.0;
        const double asinDeg = RadToDeg(std::asin(s));
        if (s >= 0.0 && c >= 0.0)
            thetaDeg = asinDeg;
        else if (s < 0.0 && c > 0.0)
            thetaDeg = asinDeg + 360.0;
        else
            thetaDeg = 180.0 - asinDeg;
    }
    return DiskPolar{thetaDeg, NearestRadiusFraction(rhoDeg, diameterDeg)};
}

std::vector<PixelPoint> EquatorPoints(const DiskView& view, int W, int H) {
    const double S = ApparentDiameterDeg(view.DiamMinutes, view.DiamSeconds);
    std::vector<PixelPoint> points;
    points.reserve(181);
    for (int i = 1; i <= 181; ++i) {
        const double delta = i - 91;
        if (const auto polar = ProjectGridPoint(0.0, delta, view.B0, S))
            points.push_back(GridPixel(*polar, view, W, H, kEquatorScale, -0.5));
    }
    return points;
}

std::vector<PixelPoint> MeridianPoints(const DiskView& view, int W, int H) {
    const double S = ApparentDiameterDeg(view.DiamMinutes, view.DiamSeconds);
    std::vector<PixelPoint> points;
    points.reserve(181);
    for (int i = 1; i <= 181; ++i) {
        const double phi = 91 - i;
        if (const auto polar = ProjectGridPoint(phi, 0.0, view.B0, S))
            points.push_back(GridPixel(*polar, view, W, H, kMeridianScale, 0.5));
    }
    return points;
}

PixelPoint PoleLabelPlace(const DiskView& view, int W, int H, TextSize letter) {
    const double P = DegToRad(view.P);
    // The signs are taken as doubles: the same products for +-1, and no
    // integer overflow should a sign ever hold something else.
    const double mirror = view.MirrorSign, flip = view.FlipSign;
    const int px = PixelFromWhole(std::floor(std::sin(P) * (mirror * W * kPoleScale) + W * 0.5 + 0.5));
    const int py = PixelFromWhole(std::floor(H * 0.5 - std::cos(P) * (flip * H * kPoleScale) + 0.5));
    return {px - Half(letter.Width), view.FlipSign == -1 ? py : py - letter.Height};
}

PixelPoint SpotMarkerCentre(double SpotX, double SpotY, double DiskDiameter, int W, int H) {
    const double X = std::floor(W * 0.5 + (W * kSpotScale) * SpotX / DiskDiameter + 0.5);
    const double Y = std::floor(H * 0.5 - (H * kSpotScale) * SpotY / DiskDiameter + 0.5);
    return {PixelFromWhole(X), PixelFromWhole(Y)};
}

PixelBox SpotDotBox(PixelPoint centre) {
    return {centre.X - kDotHalfSide, centre.Y - kDotHalfSide, centre.X + kDotHalfSide, centre.Y + kDotHalfSide};
}

}  // namespace orvel
