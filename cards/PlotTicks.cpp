#include "cards/PlotTicks.h"

#include <algorithm>
#include <cmath>

namespace orvel {

double TickStep(double span, int most) {
    if (!(span > 0.0) || most < 1) return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(span / most)));
    if (!(power > 0 && std::isfinite(power))) return span / most;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (span / (m * power) <= most) return m * power;
    return 10.0 * power;
}

std::vector<double> TickValues(double from, double to, double step) {
    std::vector<double> out;
    if (!(step > 0.0) || !(to >= from)) return out;
    const double first = std::ceil(from / step - 1e-9), last = std::floor(to / step + 1e-9);
    for (double k = first; k <= last && out.size() < 1000; k += 1.0) out.push_back(k * step);
    return out;
}

int TickDecimals(double step, int most) {
    const double places = std::floor(std::log10(step) + 1e-9);
    return std::isfinite(places) ? static_cast<int>(std::clamp(-places, 0.0, static_cast<double>(most))) : 0;
}

}  // namespace orvel
