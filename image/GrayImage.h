// An image as the measuring works on it: one plane of grey values, row by
// row from the top-left pixel, whatever file and format it came from. Plain
// data, so that the faces show it without knowing how it was read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvel {

struct GrayImage {
    int Width = 0, Height = 0;  // pixels
    // Width x Height values. An integer file's full scale is 1 (255 of an
    // 8-bit file, 65535 of a 16-bit one, FITS included, after its BZERO); a
    // FITS file's floating and 32-bit values are kept as they are.
    std::vector<float> Pixels;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    float At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)]; }
};

// The brightness at (x, y) between the pixels' centres, bilinear; NaN
// outside the pixels' centres, so that a caller can tell the frame's edge.
float SampleBetween(const GrayImage& g, double x, double y);

// Solves the 3 x 3 system a x = b by Cramer's rule (the limb's circle and
// the limb darkening's law are fitted through one); false when it is
// singular or the solution is not finite.
bool Solve3(const double a[3][3], const double b[3], double x[3]);

// A value, or the words that say why there is none. Its own name, so that a
// program linking the reports' and the cards' results holds one definition
// of each.
template <typename T>
struct ImageResult {
    std::optional<T> Value;
    std::string Error;  // why there is no value, in words for the user

    static ImageResult Of(T value) { return ImageResult{std::move(value), {}}; }
    static ImageResult Refused(std::string why) { return ImageResult{std::nullopt, std::move(why)}; }
    explicit operator bool() const { return Value.has_value(); }
    const T& operator*() const { return *Value; }
    T& operator*() { return *Value; }
    const T* operator->() const { return &*Value; }
    T* operator->() { return &*Value; }
};

}  // namespace orvel
