// The long series' plots' tick labels, on the core's ticks (cards/PlotTicks.h).
#pragma once

#include <QString>

#include "cards/PlotTicks.h"

namespace orvelplot {

using orvel::TickStep;
using orvel::TickValues;

// The value with as many decimals as a step of that size shows.
QString TickLabel(double value, double step);

}  // namespace orvelplot
