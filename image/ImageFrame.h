// How an image's pixels lie on the observer's card: a plane projective map
// from pixels to the card's millimetres (x to the right and y up from the
// disk's centre, as a spot is measured on the card), and back. A
// photograph's is a turn and a scale from its limb and orientation; a
// scanned card's comes from its registration marks and printed limb.
#pragma once

#include <array>

#include "image/LimbFit.h"
#include "reduction/CardReduction.h"

namespace orvel {

// A 3 x 3 matrix, row by row, on homogeneous points (x, y, 1).
using Homography = std::array<double, 9>;

struct ImageFrame {
    Homography ToCard{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Homography ToPixel{1, 0, 0, 0, 1, 0, 0, 0, 1};
    CardSetup Card;  // the card the spots are measured for
};

// How a photograph is turned: the angle of celestial north in the frame as
// it is shown, degrees from its top towards its left (counter-clockwise),
// and whether it is mirror-reversed. Unturned and unmirrored, north is up
// and east is on the left, as a photograph of the sky shows it.
struct PhotoOrientation {
    double NorthAngleDeg = 0.0;
    bool Mirror = false;
};

PixelPoint Apply(const Homography& h, double x, double y);
// Empty for a matrix that has no inverse.
std::optional<Homography> Inverse(const Homography& h);
// The map that takes the four points `from` onto the four `to`; empty when
// three of them lie in a line.
std::optional<Homography> HomographyFrom(const std::array<PixelPoint, 4>& from, const std::array<PixelPoint, 4>& to);

CardPoint ToCard(const ImageFrame& frame, double x, double y);
PixelPoint ToPixel(const ImageFrame& frame, const CardPoint& p);
// Square millimetres of the card that one pixel at (x, y) covers.
double CardAreaOfPixel(const ImageFrame& frame, double x, double y);

// A photograph's frame: its limb is the card's limb, turned and mirrored so
// that the card is as `card` lays it out (its flip and mirror).
ImageFrame PhotoFrame(const Limb& limb, const PhotoOrientation& orientation, const CardSetup& card);

// A card's frame from its limb in the scan and the angle of its top there
// (degrees from the scan's top towards its left): card x to the card's
// right, y to its top, whatever its orientation says of north and east.
ImageFrame DrawnCardFrame(const Limb& limb, double topAngleDeg, const CardSetup& card);

// The limb as the frame places it in the image: its centre and, for a frame
// of a turn and a scale, its radius (the mean over the limb otherwise).
Limb LimbOf(const ImageFrame& frame);

}  // namespace orvel
