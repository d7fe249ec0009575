// The heliographic grid as a printed card draws it: parallels and meridians
// at a chosen spacing, each traced with the exact projection and cut where
// it goes behind the limb, placed on the disk for P and the card's
// orientation as the window's diagram places its equator and meridian.
#pragma once

#include <vector>

#include "diagram/DiskProjection.h"

namespace orvel {

// A point on the disk in fractions of its radius from the centre: x to the
// right, y up, as the card is laid.
struct DiskXY {
    double X = 0.0, Y = 0.0;
};

// The disk as seen at an instant, on a card of the given orientation.
struct DiskOrientation {
    double B0Deg = 0.0;
    double PDeg = 0.0;
    double DiameterDeg = 0.0;  // the apparent diameter S
    int FlipSign = 1;          // -1: north at the bottom
    int MirrorSign = 1;        // -1: east on the left
};

// Where a projected point lies on the card: the window diagram's
// arithmetic (position angle turned by P, x signed by the mirror, y by the
// flip) without its pixel scale.
DiskXY DiskXYOf(const DiskPlace& place, double PDeg, int FlipSign, int MirrorSign);

enum class GridLineKind {
    Parallel,  // a circle of latitude
    Meridian,  // a half circle of longitude, pole to pole
};

// One visible run of a grid line: limb to limb, or closed on itself for a
// parallel that lies wholly on the visible side.
struct GridRun {
    GridLineKind Kind = GridLineKind::Parallel;
    double Degrees = 0.0;  // latitude of a parallel; a meridian's longitude from the central one
    std::vector<DiskXY> Points;
};

// Each line is sampled every kGridSampleStepDeg of its own parameter, plus
// the exact points where it meets the limb, and then thinned to the fewest
// samples whose straight segments pass within `tolerance` (a fraction of
// the disk radius) of every sample left out. A chord of half a degree leaves
// the true curve by under 1e-5 of the radius.
inline constexpr double kGridSampleStepDeg = 0.5;

// The visible runs of every parallel strictly between the poles and every
// meridian in (-180, 180] at multiples of spacingDeg (1 degree or more;
// nothing for less), parallels first, each family in increasing degrees.
// The equator and the central meridian are the runs whose Degrees is 0.
// A tolerance of 0 keeps every sample.
std::vector<GridRun> VisibleGrid(const DiskOrientation& disk, double spacingDeg, double tolerance = 0.0);

}  // namespace orvel
