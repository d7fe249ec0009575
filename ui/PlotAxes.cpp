#include "ui/PlotAxes.h"

#include <algorithm>
#include <cmath>

namespace orvelplot {

double TickStep(double span, int most) {
    if (!(span > 0.0) || most < 1) return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(span / most)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (span / (m * power) <= most) return m * power;
    return 10.0 * power;
}

std::vector<double> TickValues(double from, double to, double step) {
    std::vector<double> out;
    if (!(step > 0.0) || !(to >= from)) return out;
    // Counted in whole steps, so that no rounding creeps along the axis.
    const double first = std::ceil(from / step - 1e-9), last = std::floor(to / step + 1e-9);
    for (double k = first; k <= last && out.size() < 1000; k += 1.0) out.push_back(k * step);
    return out;
}

QString TickLabel(double value, double step) {
    const double places = std::floor(std::log10(step) + 1e-9);
    const int decimals = std::isfinite(places) ? static_cast<int>(std::clamp(-places, 0.0, 6.0)) : 0;
    if (std::abs(value) < step * 1e-6) value = 0.0;  // no "-0"
    return QString::number(value, 'f', decimals);
}

}  // namespace orvelplot
