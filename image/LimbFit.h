// The Sun's limb in an image: a circle fitted to points found on the edge
// of the disk, robust to a cloud over part of it or a frame that cuts it.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "image/GrayImage.h"

namespace orvel {

struct PixelPoint {
    double X = 0.0, Y = 0.0;  // pixels from the top-left pixel's centre, y down
};

struct Limb {
    double CentreX = 0.0, CentreY = 0.0;  // pixels
    double RadiusPx = 0.0;
};

struct LimbFit {
    Limb Circle;
    int Points = 0;        // limb points found
    int Used = 0;          // of them, those on the fitted circle
    double RmsPx = 0.0;    // their distance from it, root mean square
    double ArcDeg = 0.0;   // the largest arc of the limb with no point used: a cut edge or a cloud
};

// The circle nearest to the points in the least-squares sense (their
// distances from it); empty for fewer than three points or points in a line.
std::optional<Limb> CircleThrough(std::span<const PixelPoint> points);

// The limb fitted to `points`: the circle that most of them lie on (within
// a small fraction of its radius), then refined on those alone.
ImageResult<LimbFit> FitCircleToLimbPoints(std::span<const PixelPoint> points);

// Finds the disk (the largest bright region), then the limb along rays from
// its centre: on each, the place where the brightness falls halfway from
// the disk's edge to the sky, to a fraction of a pixel. Refuses an image
// with no disk in it and a fit that is poor (too few points on one circle,
// or too far from it).
ImageResult<LimbFit> FitLimb(const GrayImage& image);

}  // namespace orvel
