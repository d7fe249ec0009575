#include "image/SyntheticSun.h"

#include <fitsio.h>

#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <random>
#include <stdexcept>

#include "diagram/DiskGrid.h"
#include "foundation/Angles.h"
#include "image/ImageMeasurement.h"
#include "sunspot/SpotPosition.h"

namespace orveltest {

namespace {

constexpr double Deg = orvel::Pi / 180.0;

// A unit vector of heliographic latitude and CMD.
struct Vec {
    double x, y, z;
};
Vec Unit(double lat, double cmd) {
    return {std::cos(lat * Deg) * std::sin(cmd * Deg), std::sin(lat * Deg), std::cos(lat * Deg) * std::cos(cmd * Deg)};
}
double AngleDeg(const Vec& a, const Vec& b) {
    const double d = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0, 1.0);
    return std::acos(d) / Deg;
}

}  // namespace

orvel::SolarFigures SunAt(const orvel::UTInstant& t) {
    orvel::YearTables years;
    return orvel::ComputeInstant(years, t, 51.5, 0.5);
}

double CapAreaMillionths(double radiusDeg) { return (1 - std::cos(radiusDeg * Deg)) * 1e6; }

orvel::GrayImage RenderSun(const SunScene& s) {
    // The frame of a card the size of the disk in pixels, so that card mm
    // are pixels: the program's own map, which the measuring inverts.
    orvel::CardSetup card;
    card.DiskDiameter = 2 * s.Limb.RadiusPx;
    card = orvel::PhotographCard(card);
    const orvel::ImageFrame frame = orvel::PhotoFrame(s.Limb, s.Orientation, card);
    const orvel::SolarFigures& sun = s.Sun;
    std::vector<Vec> centres;
    // Each spot's centre in the image and how far from it its pixels may
    // lie: its radius on the sphere, unforeshortened, and a margin.
    std::vector<orvel::PixelPoint> near;
    std::vector<double> reach;
    const double S = orvel::DegreesFromArc(sun.DiamMinutes, sun.DiamSeconds);
    for (const SunSpotShape& spot : s.Spots) {
        centres.push_back(Unit(spot.Lat, spot.Cmd));
        // The grid counts its longitudes westwards from the central meridian.
        const std::optional<orvel::DiskPlace> place = orvel::ProjectGridPointExact(spot.Lat, -spot.Cmd, sun.B0, S);
        const orvel::DiskXY xy = orvel::DiskXYOf(*place, sun.P, card.FlipSign, card.MirrorSign);
        near.push_back(orvel::ToPixel(frame, {xy.X * card.DiskDiameter / 2, xy.Y * card.DiskDiameter / 2}));
        reach.push_back(spot.PenumbraDeg * Deg * s.Limb.RadiusPx * 1.1 + 3);
    }

    orvel::GrayImage g;
    g.Width = s.Width;
    g.Height = s.Height;
    g.Pixels.assign(static_cast<std::size_t>(s.Width) * s.Height, 0.0f);
    std::mt19937 random(s.Seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    const double R = s.Limb.RadiusPx;
    constexpr int Sub = 3;  // samples a pixel's side, for the edges
    for (int y = 0; y < s.Height; ++y) {
        for (int x = 0; x < s.Width; ++x) {
            const double dx = x - s.Limb.CentreX, dy = y - s.Limb.CentreY;
            const double r = std::hypot(dx, dy);
            double value = 0;
            bool edge = std::fabs(r - R) < 1.5;
            for (std::size_t k = 0; k < near.size() && !edge; ++k)
                edge = std::hypot(x - near[k].X, y - near[k].Y) < reach[k];
            if (r > R + 1.5) {
                value = s.Sky;
            } else if (!edge) {
                const double mu = std::sqrt(1 - (r / R) * (r / R));
                value = 0.9 * (1 - s.LimbDarkening * (1 - mu) - s.LimbDarkening2 * (1 - mu) * (1 - mu)) + s.Sky;
            } else {
                // Near a spot or the limb, each sample is looked at.
                double sum = 0;
                for (int j = 0; j < Sub; ++j) {
                    for (int i = 0; i < Sub; ++i) {
                        const double px = x + (i + 0.5) / Sub - 0.5, py = y + (j + 0.5) / Sub - 0.5;
                        const double q = std::hypot(px - s.Limb.CentreX, py - s.Limb.CentreY) / R;
                        if (q >= 1) {
                            sum += s.Sky;
                            continue;
                        }
                        const double mu = std::sqrt(1 - q * q);
                        double v = 0.9 * (1 - s.LimbDarkening * (1 - mu) - s.LimbDarkening2 * (1 - mu) * (1 - mu));
                        if (!centres.empty()) {
                            const orvel::CardPoint c = orvel::ToCard(frame, px, py);
                            const std::optional<orvel::SpotPosition> p = orvel::ComputeSpotPosition(
                                orvel::SpotOnCard(card, orvel::SpotMeasure{c.X, c.Y, 0}), sun.B0, sun.L0, sun.P,
                                sun.DiamMinutes, sun.DiamSeconds);
                            if (p) {
                                double cmd = p->SpotLong - sun.L0;
                                while (cmd < -180) cmd += 360;
                                while (cmd >= 180) cmd -= 360;
                                const Vec here = Unit(p->SpotLat, cmd);
                                for (std::size_t k = 0; k < centres.size(); ++k) {
                                    const double a = AngleDeg(here, centres[k]);
                                    if (a < s.Spots[k].UmbraDeg) v *= s.Umbra;
                                    else if (a < s.Spots[k].PenumbraDeg) v *= s.Penumbra;
                                }
                            }
                        }
                        sum += v + s.Sky;
                    }
                }
                value = sum / (Sub * Sub);
            }
            if (s.Cloud > 0) {
                const double d2 = (x - s.CloudX) * (x - s.CloudX) + (y - s.CloudY) * (y - s.CloudY);
                value *= 1 - s.Cloud * std::exp(-d2 / (2 * s.CloudSizePx * s.CloudSizePx));
            }
            if (s.Noise > 0) value += s.Noise * noise(random);
            g.Pixels[static_cast<std::size_t>(y) * s.Width + x] = static_cast<float>(std::clamp(value, 0.0, 1.0));
        }
    }
    return g;
}

void WriteImage(const orvel::GrayImage& image, const std::string& path, int jpegQuality, const std::string& dateObs) {
    const cv::Mat plane(image.Height, image.Width, CV_32F, const_cast<float*>(image.Pixels.data()));
    const auto ends = [&](const char* suffix) {
        const std::string s(suffix);
        return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
    };
    if (ends(".fits")) {
        // 16-bit unsigned through BZERO, the first row of the file at the bottom.
        std::vector<unsigned short> rows(image.Pixels.size());
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x)
                rows[static_cast<std::size_t>(image.Height - 1 - y) * image.Width + x] =
                    static_cast<unsigned short>(std::lround(image.At(x, y) * 65535.0));
        int status = 0;
        fitsfile* f = nullptr;
        const std::string name = "!" + path;
        long axes[2] = {image.Width, image.Height};
        fits_create_file(&f, name.c_str(), &status);
        fits_create_img(f, USHORT_IMG, 2, axes, &status);
        if (!dateObs.empty()) fits_write_key_str(f, "DATE-OBS", dateObs.c_str(), "UT", &status);
        fits_write_img(f, TUSHORT, 1, static_cast<LONGLONG>(rows.size()), rows.data(), &status);
        fits_close_file(f, &status);
        if (status != 0) throw std::runtime_error("FITS write failed");
        return;
    }
    cv::Mat out;
    std::vector<int> params;
    if (ends(".jpg")) {
        plane.convertTo(out, CV_8U, 255.0);
        params = {cv::IMWRITE_JPEG_QUALITY, jpegQuality};
    } else {
        plane.convertTo(out, CV_16U, 65535.0);
    }
    if (!cv::imwrite(path, out, params)) throw std::runtime_error("image write failed: " + path);
}

}  // namespace orveltest
