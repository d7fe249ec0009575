// The log window's drawing of an observation's card: the disk in the card's
// orientation with a 10 degree heliographic grid, the compass letters, and
// every measured spot marked with its group number; beside them, the groups
// of an earlier card where the rotation has carried them, as open circles,
// and NOAA's regions of the day as open squares.
#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

#include "log/ObservationFigures.h"

namespace orvel {

inline constexpr double LogGridSpacingDeg = 10.0;

// The disk's radius in a square picture of `side` pixels, and where a point
// of the card (x right, y up, mm from the disk centre) lies in it.
double LogDiskRadius(int side);
QPointF LogDiskPixel(int side, double cardDiameterMm, double xMm, double yMm);

// A group of an earlier card, predicted on this one: where on the card (mm,
// x right, y up), and its number on the earlier card.
struct LogDiskMark {
    int Number = 0;
    double X = 0.0, Y = 0.0;
};

inline constexpr double LogMarkRadius = 7.0;  // pixels, of a predicted group's circle

inline constexpr double LogRegionHalfSide = 6.0;  // pixels, of a NOAA region's square

// The picture of `o`'s card, `side` pixels square; a blank disk when there
// is no observation. `regions`: NOAA's regions where they stand at the
// card's time, numbered with NOAA's numbers.
QImage DrawLogDisk(int side, const std::optional<LoggedObservation>& o, const std::vector<LogDiskMark>& predicted = {},
                   const std::vector<LogDiskMark>& regions = {});

}  // namespace orvel

class TLogDisk : public QWidget {
    Q_OBJECT

public:
    explicit TLogDisk(QWidget* parent = nullptr);
    void SetObservation(const std::optional<orvel::LoggedObservation>& o,
                        const std::vector<orvel::LogDiskMark>& predicted = {},
                        const std::vector<orvel::LogDiskMark>& regions = {});
    const QImage& Picture() const { return picture_; }
    static constexpr int Side = 440;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
