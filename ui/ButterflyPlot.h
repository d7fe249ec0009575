// The butterfly diagram on screen: the core's points placed in a plot the
// user zooms with the wheel or the + and - keys and pans by dragging. The
// whole view is the core's own frame of the points (whole years or
// rotations, latitudes in tens), so that the screen and the exported
// drawing agree on what "all of it" is.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <span>
#include <vector>

#include "science/ButterflyChart.h"
#include "science/Series.h"

class TButterflyPlot : public QWidget {
    Q_OBJECT

public:
    // What one wheel notch or one + key does to the view's spans.
    static constexpr double ZoomStep = 1.25;
    // The dots' radius, pixels.
    static constexpr double DotRadius = 2.5;
    static const QColor NorthColour, SouthColour;

    explicit TButterflyPlot(QWidget* parent = nullptr);

    // New points (or a new axis) show the whole view: the period given,
    // on each axis, or the points' own whole years or rotations. The points
    // are the caller's, and must outlive their showing here: fifty years'
    // worth are kept once, by the window that read them.
    void SetPoints(std::span<const orvel::ButterflyPoint> points);
    void SetPoints(std::span<const orvel::ButterflyPoint> points, orvel::TimeSpan years, orvel::TimeSpan rotations);
    void SetAxis(orvel::TimeAxis axis);
    std::span<const orvel::ButterflyPoint> Points() const { return points_; }
    orvel::TimeAxis Axis() const { return axis_; }

    // The visible spans: time in the axis's unit, latitude in degrees.
    double TimeFrom() const { return t0_; }
    double TimeTo() const { return t1_; }
    double LatitudeFrom() const { return lat0_; }
    double LatitudeTo() const { return lat1_; }
    bool Zoomed() const;

    // Where the points are drawn, in the widget's pixels.
    QRectF PlotArea() const;
    // The widget pixel of a time (the axis's unit) and a latitude, and back.
    QPointF ScreenPoint(double time, double latitude) const;
    double TimeAt(const QPointF& pixel) const;
    double LatitudeAt(const QPointF& pixel) const;
    // The time of a point on the current axis.
    double TimeOf(const orvel::ButterflyPoint& p) const;

    // The spans divided by `factor` (above 1 zooms in) about a pixel that
    // stays where it is.
    void ZoomAbout(const QPointF& pixel, double factor);
    // The view moved by a pixel offset, as a drag moves it.
    void PanBy(const QPointF& pixels);
    // Back to the whole view.
    void ResetView();

    // The labels under the time axis and beside the latitude axis, as
    // painted, and the time axis's title.
    QStringList TimeLabels() const;
    QStringList LatitudeLabels() const;
    QString TimeTitle() const;
    // What the tooltip says of the group drawn nearest a pixel (within a
    // few pixels); empty where none is.
    QString GroupNear(const QPointF& pixel) const;

    QSize sizeHint() const override { return {760, 420}; }
    QSize minimumSizeHint() const override { return {320, 200}; }

signals:
    void ViewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Tick {
        double Value;
        QString Label;
    };
    std::vector<Tick> TimeTicks() const;
    std::vector<Tick> LatitudeTicks() const;
    void SetView(double t0, double t1, double lat0, double lat1);
    // ScreenPoint for a plot area worked out once (it measures the font).
    QPointF PlaceIn(const QRectF& area, double time, double latitude) const;

    std::span<const orvel::ButterflyPoint> points_;
    orvel::TimeAxis axis_ = orvel::TimeAxis::Years;
    orvel::ButterflyFrame whole_;
    std::optional<orvel::TimeSpan> years_, rotations_;  // the period asked for
    double t0_ = 0.0, t1_ = 1.0, lat0_ = -40.0, lat1_ = 40.0;
    bool dragging_ = false;
    QPointF dragFrom_;
};
