// Sunspots in a white-light photograph: the limb darkening fitted and
// divided out, the quiet Sun's level around each place taken from the
// disk itself (so that thin cloud and vignetting do not count as spots),
// then penumbrae and umbrae found where the disk falls below fixed
// fractions of that level.
#pragma once

#include <memory>
#include <vector>

#include "image/GrayImage.h"
#include "image/LimbFit.h"

namespace orvel {

// A spot as found in, or put into, an image.
struct ImageSpot {
    double X = 0.0, Y = 0.0;   // pixels: the centre of the spot's pixels
    double AreaPx = 0.0;       // the spot's pixels, umbra and penumbra, as projected
    double UmbraAreaPx = 0.0;
    int Umbrae = 0;            // umbrae within its penumbra; 0 for a pore or a spot put in by hand
    int Group = 0;             // its group's number
};

// Fractions of the quiet Sun's level: a penumbra is darker than the first,
// an umbra than the second. Spots are looked for within SearchFraction of
// the disk's radius, where the limb's fall does not drown them (about 74
// degrees from the centre).
struct SpotThresholds {
    double Penumbra = 0.88;
    double Umbra = 0.60;
    double SearchFraction = 0.96;
};

// The quiet Sun's brightness over the disk: a limb-darkening law in
// mu = cos(theta), a0 + a1 mu + a2 mu^2, fitted to the disk's pixels, times
// a smooth map of what is left (cloud, vignetting), each piece of it the
// median of its pixels so that spots do not pull it down.
class QuietSun {
public:
    QuietSun(const GrayImage& image, const Limb& limb);
    ~QuietSun();
    QuietSun(QuietSun&&) noexcept;
    QuietSun& operator=(QuietSun&&) noexcept;

    // The expected brightness at pixel (x, y) of the image; 0 off the disk.
    double LevelAt(double x, double y) const;
    // The fitted law's coefficients, of the disk centre's brightness.
    const double* LimbDarkening() const;

    struct Work;
    const Work& Working() const { return *work_; }

private:
    std::unique_ptr<Work> work_;
};

// Every spot within SearchFraction of the radius, in no particular order,
// with Group 0.
std::vector<ImageSpot> FindSpots(const GrayImage& image, const Limb& limb, const QuietSun& quiet,
                                 const SpotThresholds& thresholds = {});

// The spot under a click at (x, y): the dark region there measured as
// FindSpots measures it, or a spot of no area at the click when the disk
// is not darker there.
ImageSpot SpotAt(const GrayImage& image, const Limb& limb, const QuietSun& quiet, double x, double y,
                 const SpotThresholds& thresholds = {});

}  // namespace orvel
