/*
 * Labels and draws the ticks of a plot over time. For each axis one step is chosen from the room
 * the plot area offers, and that step gives both the tick positions and the decimals of their
 * labels, so that neighbouring labels agree in precision.
 */
#include "ui/PlotAxes.h"

#include <algorithm>
#include <cmath>

namespace orvelplot {

QString TickLabel(double value, double step) {
    const int decimals = orvel::TickDecimals(step, 6);
    if (std::abs(value) < step * 1e-6) value = 0.0;  // no "-0"
    return QString::number(value, 'f', decimals);
}

void DrawTimeValueAxes(QPainter& p, const QRectF& a, const QFontMetricsF& fm, const QColor& ink, const QColor& grid,
                       double t0, double t1, double top, const QString& widestTime) {
    // One value label for every three text heights, and a limit of at least two: 300 pixels of
    // height with 15-pixel text give 300 / 45, cut to 6.
    const int mostValues = std::max(2, static_cast<int>(a.height() / (3.0 * fm.height())));
    const double valueStep = TickStep(top, mostValues);
    for (double v : TickValues(0.0, top, valueStep)) {
        const double y = a.bottom() - v / top * a.height();
        p.setPen(QPen(grid, 0.0, Qt::DotLine));
        p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
        p.setPen(ink);
        p.drawText(QRectF(0, y - fm.height() / 2, a.left() - 6.0, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   TickLabel(v, valueStep));
    }
    const int mostTimes = std::max(2, static_cast<int>(a.width() / (2.0 * fm.horizontalAdvance(widestTime))));
    const double timeStep = TickStep(t1 - t0, mostTimes);
    for (double t : TickValues(t0, t1, timeStep)) {
        const double x = a.left() + (t - t0) / (t1 - t0) * a.width();
        p.setPen(ink);
        p.drawLine(QPointF(x, a.bottom()), QPointF(x, a.bottom() + 4.0));
        const QString label = TickLabel(t, timeStep);
        const double w = fm.horizontalAdvance(label);
        // The box is twice the label's width and centred on the tick, so the text sits centred
        // under x with room to spare.
        p.drawText(QRectF(x - w, a.bottom() + 5.0, 2.0 * w, fm.height()), Qt::AlignHCenter | Qt::AlignTop, label);
    }
}

}  // namespace orvelplot
