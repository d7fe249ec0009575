/*
 * Interpolates brightness at fractional pixel positions and solves small linear systems; neither
 * function keeps state, and each signals failure through its return value.
 */
#include "image/GrayImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvel {

float SampleBetween(const GrayImage& g, double x, double y) {
    // The negated test also refuses a NaN coordinate and an empty image.
    if (!(x >= 0 && y >= 0 && x <= g.Width - 1 && y <= g.Height - 1)) return std::numeric_limits<float>::quiet_NaN();
    // Held one short of the last column: at x = 9 in a width of 10, x0 is 8 and fx is 1, so column
    // 9 is read whole.
    const int x0 = std::min(static_cast<int>(x), std::max(0, g.Width - 2));
    const int y0 = std::min(static_cast<int>(y), std::max(0, g.Height - 2));
    const int x1 = std::min(x0 + 1, g.Width - 1), y1 = std::min(y0 + 1, g.Height - 1);
    const double fx = x - x0, fy = y - y0;
    return static_cast<float>((g.At(x0, y0) * (1 - fx) + g.At(x1, y0) * fx) * (1 - fy) +
                              (g.At(x0, y1) * (1 - fx) + g.At(x1, y1) * fx) * fy);
}

bool Solve3(const double a[3][3], const double b[3], double x[3]) {
    const auto det = [](const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det(a);
    // Returning here leaves x untouched, while a failure at the last test leaves it overwritten.
    if (!(std::fabs(d) > 1e-300) || !std::isfinite(d)) return false;
    for (int c = 0; c < 3; ++c) {
        double m[3][3];
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) m[r][k] = k == c ? b[r] : a[r][k];
        x[c] = det(m) / d;
    }
    return std::isfinite(x[0]) && std::isfinite(x[1]) && std::isfinite(x[2]);
}

}  // namespace orvel
