// The long series' plots' tick labels, on the core's ticks (cards/PlotTicks.h).
#pragma once

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "cards/PlotTicks.h"

namespace orvelplot {

using orvel::TickStep;
using orvel::TickValues;

// The value with as many decimals as a step of that size shows.
QString TickLabel(double value, double step);

// The axes of a plot of values from 0 to `top` over the time t0 to t1 in
// `area`: dotted value lines labelled on the left, and time ticks labelled
// below, spaced for labels as wide as `widestTime`.
void DrawTimeValueAxes(QPainter& p, const QRectF& area, const QFontMetricsF& fm, const QColor& ink,
                       const QColor& grid, double t0, double t1, double top, const QString& widestTime);

}  // namespace orvelplot
