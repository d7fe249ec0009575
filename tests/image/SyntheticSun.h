// Photographs of the Sun made for the tests, with answers known: a
// limb-darkened disk at a chosen centre and radius, turned and mirrored as
// a camera would show it, with spots of umbra and penumbra at chosen
// heliographic places, noise and cloud. Spots are caps on the sphere, so
// that their true areas are known in millionths of the hemisphere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ephemeris/SolarInstant.h"
#include "image/GrayImage.h"
#include "image/ImageFrame.h"

namespace orveltest {

struct SunSpotShape {
    double Lat = 0.0, Cmd = 0.0;   // degrees; CMD east negative
    double PenumbraDeg = 1.5;      // angular radius of the whole spot on the sphere
    double UmbraDeg = 0.6;
    int Group = 0;                 // the group the test means it for
};

struct SunScene {
    int Width = 1024, Height = 1024;
    orvel::Limb Limb{512, 512, 400};
    orvel::PhotoOrientation Orientation;
    orvel::SolarFigures Sun;          // B0, L0, P and the diameter the disk is drawn for
    double Sky = 0.03;                // of the disk centre's brightness
    double LimbDarkening = 0.6;       // u of I = 1 - u (1 - mu)
    double LimbDarkening2 = 0.0;      // a second-order term, - v (1 - mu)^2
    double Penumbra = 0.75, Umbra = 0.25;  // of the quiet Sun around them
    double Noise = 0.0;               // standard deviation, of the disk centre's brightness
    double Cloud = 0.0;               // the most a cloud dims, 0..1
    double CloudX = 0.0, CloudY = 0.0, CloudSizePx = 0.0;
    std::uint32_t Seed = 1;
    std::vector<SunSpotShape> Spots;
};

// The scene as a grey image, full scale 1, the disk centre at 0.9.
orvel::GrayImage RenderSun(const SunScene& scene);

// The true area of a spot, millionths of the hemisphere.
double CapAreaMillionths(double radiusDeg);

// The scene written as `path`: ".png" (16-bit), ".jpg" (8-bit, at the
// given quality), ".tif" (16-bit) or ".fits" (16-bit, with DATE-OBS when
// `dateObs` is given).
void WriteImage(const orvel::GrayImage& image, const std::string& path, int jpegQuality = 90,
                const std::string& dateObs = {});

// The solar figures of an instant, from the program's own ephemeris.
orvel::SolarFigures SunAt(const orvel::UTInstant& t);

}  // namespace orveltest
