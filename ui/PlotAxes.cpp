#include "ui/PlotAxes.h"

#include <algorithm>
#include <cmath>

namespace orvelplot {

QString TickLabel(double value, double step) {
    const int decimals = orvel::TickDecimals(step, 6);
    if (std::abs(value) < step * 1e-6) value = 0.0;  // no "-0"
    return QString::number(value, 'f', decimals);
}

}  // namespace orvelplot
