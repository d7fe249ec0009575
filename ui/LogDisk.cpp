// Painting the log window's disk. The grid's runs come from the core, in
// fractions of the disk radius; this only scales them to pixels.
#include "ui/LogDisk.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "diagram/DiskGeometry.h"
#include "diagram/DiskGrid.h"
#include "foundation/Angles.h"

namespace orvel {

namespace {

const QColor kGround(192, 192, 192);
const QColor kDisk(255, 250, 205);
const QColor kGrid(150, 150, 150);
const QColor kAxes(70, 70, 70);
const QColor kSpot(220, 0, 0);
const QColor kNumber(120, 0, 0);
const QColor kPredicted(0, 70, 200);
const QColor kRegion(0, 115, 50);

// The grid's runs, thinned to a tenth of a pixel of the drawn disk.
std::vector<GridRun> GridRuns(const SolarFigures& sun, const CardSetup& card, double radiusPx) {
    const DiskOrientation disk{sun.B0, sun.P, DegreesFromArc(sun.DiamMinutes, sun.DiamSeconds), card.FlipSign,
                               card.MirrorSign};
    return VisibleGrid(disk, LogGridSpacingDeg, 0.1 / radiusPx);
}

}  // namespace

double LogDiskRadius(int side) { return side * 0.42; }

QPointF LogDiskPixel(int side, double cardDiameterMm, double xMm, double yMm) {
    const double r = LogDiskRadius(side);
    return {side / 2.0 + r * xMm / (cardDiameterMm / 2), side / 2.0 - r * yMm / (cardDiameterMm / 2)};
}

QImage DrawLogDisk(int side, const std::optional<LoggedObservation>& o, const std::vector<LogDiskMark>& predicted,
                   const std::vector<LogDiskMark>& regions) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(kGround);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double r = LogDiskRadius(side);
    const QPointF centre(side / 2.0, side / 2.0);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(kDisk);
    painter.drawEllipse(centre, r, r);
    if (!o) return image;

    const CardSetup& card = o->Record.Card;
    const auto pixel = [&](DiskXY f) { return QPointF(centre.x() + r * f.X, centre.y() - r * f.Y); };
    painter.setBrush(Qt::NoBrush);
    // The equator and the central meridian heavier, over the other lines.
    const std::vector<GridRun> runs = GridRuns(o->Figures.Sun, card, r);
    for (const bool heavy : {false, true})
        for (const GridRun& run : runs) {
            if ((run.Degrees == 0) != heavy || run.Points.size() < 2) continue;
            painter.setPen(QPen(heavy ? kAxes : kGrid, heavy ? 1.6 : 0.8));
            QPainterPath path(pixel(run.Points.front()));
            for (std::size_t i = 1; i < run.Points.size(); ++i) path.lineTo(pixel(run.Points[i]));
            painter.drawPath(path);
        }

    // The compass letters, as the main window's diagram names its sides.
    QFont font = painter.font();
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const CompassTexts compass = CompassTextsFor(card.FlipSign, card.MirrorSign);
    const auto letter = [&](std::string_view text, QPointF at) {
        const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).trimmed();
        painter.drawText(QRectF(at.x() - 20, at.y() - 12, 40, 24), Qt::AlignCenter, s);
    };
    const double gap = r + 0.5 * (side / 2.0 - r);
    letter(compass.Top, {centre.x(), centre.y() - gap});
    letter(compass.Bottom, {centre.x(), centre.y() + gap});
    letter(compass.Left, {centre.x() - gap, centre.y()});
    letter(compass.Right, {centre.x() + gap, centre.y()});

    // The earlier card's groups first, under today's spots: an open circle
    // and its number to the lower left, away from the spots' labels.
    font.setPixelSize(12);
    painter.setFont(font);
    for (const LogDiskMark& m : predicted) {
        const QPointF at = LogDiskPixel(side, card.DiskDiameter, m.X, m.Y);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kPredicted, 2.0));
        painter.drawEllipse(at, LogMarkRadius, LogMarkRadius);
        painter.drawText(QRectF(at.x() - LogMarkRadius - 40, at.y() + LogMarkRadius - 4, 40, 16),
                         Qt::AlignRight | Qt::AlignTop, QString::number(m.Number));
    }

    // NOAA's regions: an open square, its number to the upper left.
    for (const LogDiskMark& m : regions) {
        const QPointF at = LogDiskPixel(side, card.DiskDiameter, m.X, m.Y);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kRegion, 2.0));
        painter.drawRect(QRectF(at.x() - LogRegionHalfSide, at.y() - LogRegionHalfSide, 2 * LogRegionHalfSide,
                                2 * LogRegionHalfSide));
        // To the upper right where the upper left would leave the picture.
        const QString number = QString::number(m.Number);
        const double width = painter.fontMetrics().horizontalAdvance(number);
        const bool left = at.x() - LogRegionHalfSide - width >= 0;
        const QRectF box(left ? at.x() - LogRegionHalfSide - width : at.x() + LogRegionHalfSide,
                         at.y() - LogRegionHalfSide - 16, width, 16);
        painter.drawText(box, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom, number);
    }

    // Every measured spot, with its group's number beside it; where the
    // same number is already written close by, the one label serves both.
    for (const Group& g : o->Record.Groups) {
        std::vector<QPointF> labelled;
        for (const LoggedSpot& s : g.Spots) {
            const QPointF at = LogDiskPixel(side, card.DiskDiameter, s.Measure.X, s.Measure.Y);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kSpot);
            painter.drawEllipse(at, 4.0, 4.0);
            const bool near = std::any_of(labelled.begin(), labelled.end(), [&](QPointF p) {
                return std::hypot(p.x() - at.x(), p.y() - at.y()) < 16;
            });
            if (near) continue;
            labelled.push_back(at);
            painter.setPen(kNumber);
            painter.drawText(at + QPointF(6, -5), QString::number(g.Number));
        }
    }
    return image;
}

}  // namespace orvel

TLogDisk::TLogDisk(QWidget* parent) : QWidget(parent), picture_(orvel::DrawLogDisk(Side, std::nullopt)) {
    // Drawn at Side pixels, shown at whatever square the pane gives it.
    setMinimumSize(Side / 2, Side / 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName("Card of the observation");
    setAccessibleDescription("The disk in the card's orientation with a 10 degree heliographic grid and every "
                             "measured spot marked with its group number");
}

void TLogDisk::SetObservation(const std::optional<orvel::LoggedObservation>& o,
                              const std::vector<orvel::LogDiskMark>& predicted,
                              const std::vector<orvel::LogDiskMark>& regions) {
    picture_ = orvel::DrawLogDisk(Side, o, predicted, regions);
    update();
}

QSize TLogDisk::sizeHint() const { return {Side, Side}; }
bool TLogDisk::hasHeightForWidth() const { return true; }
int TLogDisk::heightForWidth(int width) const { return width; }

void TLogDisk::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int side = std::min(width(), height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect((width() - side) / 2, (height() - side) / 2, side, side), picture_);
}
