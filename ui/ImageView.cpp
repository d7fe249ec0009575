/*
 * Paints a grey image fitted to the widget with the measured overlays on top, and turns presses,
 * moves and releases into signals. ToImage and ToView share Scale and Offset, so what is painted
 * and what a press hits agree. A press picks one Drag mode, moves change only the view's own
 * preview, and the release emits at most one signal. The measurement and its grid are held as bare
 * pointers to the caller's objects, so the caller must call SetMeasurement again before either
 * goes away.
 */
#include "ui/ImageView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/Angles.h"

namespace {

// A press that moves less than this far is a click, view pixels.
constexpr double ClickSlopPx = 4.0;
// A spot or a handle is taken within this far of the press, view pixels.
constexpr double ReachPx = 9.0;
// Side of the square drawn at a limb handle. ReachPx is wider than the square, so a press just
// outside it still takes the handle.
constexpr double HandlePx = 5.0;

// Group 1 takes the first colour, group 8 the last, and group 9 starts again at the first. Zero
// and negative numbers count as 1, which keeps the index in range.
QColor GroupColour(int group) {
    static const QColor colours[] = {QColor(255, 80, 80),  QColor(80, 200, 255), QColor(255, 200, 40),
                                     QColor(120, 255, 120), QColor(255, 120, 255), QColor(255, 150, 60),
                                     QColor(170, 140, 255), QColor(60, 255, 210)};
    return colours[static_cast<std::size_t>(std::max(group, 1) - 1) % std::size(colours)];
}

}  // namespace

TImageView::TImageView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setMinimumSize(480, 480);
    // Qt does not clear the background for this widget, so paintEvent has to fill the whole
    // rectangle itself, even with no image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImageView::SetImage(const orvel::GrayImage& g) {
    image_ = QImage();
    if (!g.Empty()) {
        // Stretched between the darkest and brightest thousandths, sampled.
        std::vector<float> sample;
        // Twelve million pixels give a step of 60 and 200,000 samples, so the cuts fall 200 places
        // in from either end. Below 1,000 samples the cut is 0 and the plain minimum and maximum
        // are used.
        const std::size_t step = std::max<std::size_t>(1, g.Pixels.size() / 200000);
        for (std::size_t i = 0; i < g.Pixels.size(); i += step) sample.push_back(g.Pixels[i]);
        std::sort(sample.begin(), sample.end());
        const float lo = sample[sample.size() / 1000], hi = sample[sample.size() - 1 - sample.size() / 1000];
        // A uniform image has no range; a span of 1 avoids dividing by zero and shows it black.
        const float span = hi > lo ? hi - lo : 1.0f;
        image_ = QImage(g.Width, g.Height, QImage::Format_Grayscale8);
        for (int y = 0; y < g.Height; ++y) {
            uchar* row = image_.scanLine(y);
            for (int x = 0; x < g.Width; ++x)
                row[x] = static_cast<uchar>(std::clamp((g.At(x, y) - lo) / span * 255.0f, 0.0f, 255.0f));
        }
    }
    selected_.reset();
    Rescale();
    update();
}

// Stores the pointers, not copies. A selection past the end of the new spots is dropped, because
// painting indexes Spots with it.
void TImageView::SetMeasurement(const orvel::ImageMeasurement* m, const std::vector<orvel::GridRun>* grid) {
    m_ = m;
    grid_ = grid;
    if (selected_ && (!m_ || *selected_ >= m_->Spots.size())) selected_.reset();
    update();
}

void TImageView::SetClicks(const std::vector<orvel::PixelPoint>& clicks) {
    clicks_ = clicks;
    update();
}

void TImageView::Select(std::optional<std::size_t> spot) {
    selected_ = spot;
    update();
}

// The smaller ratio wins, so the whole image fits. Without an image it is 1, which avoids dividing
// by a zero width.
double TImageView::Scale() const {
    if (image_.isNull()) return 1.0;
    return std::min(static_cast<double>(width()) / image_.width(), static_cast<double>(height()) / image_.height());
}

// Centres the fitted image. A 1000 by 500 image in a 600 by 600 view has scale 0.6 and offset (0,
// 150), so ToView puts pixel (0, 0) at (0.3, 150.3).
QPointF TImageView::Offset() const {
    const double s = Scale();
    return {(width() - image_.width() * s) / 2, (height() - image_.height() * s) / 2};
}

// Pixel centres are at whole coordinates; a pixel covers half a pixel round its centre.
orvel::PixelPoint TImageView::ToImage(QPointF v) const {
    const double s = Scale();
    const QPointF o = Offset();
    return {(v.x() - o.x()) / s - 0.5, (v.y() - o.y()) / s - 0.5};
}

QPointF TImageView::ToView(const orvel::PixelPoint& p) const {
    const double s = Scale();
    const QPointF o = Offset();
    return {o.x() + (p.X + 0.5) * s, o.y() + (p.Y + 0.5) * s};
}

void TImageView::Rescale() {
    if (image_.isNull()) {
        scaled_ = QPixmap();
        return;
    }
    const double s = Scale();
    // Kept between paints so that a repaint during a drag need not resample the image. A side of a
    // very thin image could round to 0, hence the minimum of 1.
    scaled_ = QPixmap::fromImage(image_.scaled(std::max(1, static_cast<int>(std::lround(image_.width() * s))),
                                               std::max(1, static_cast<int>(std::lround(image_.height() * s))),
                                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TImageView::resizeEvent(QResizeEvent*) { Rescale(); }

// During a limb drag this is the preview; the fitted circle stays as it was until the owner acts
// on LimbMoved.
orvel::Limb TImageView::ShownLimb() const {
    if (drag_ == Drag::Centre || drag_ == Drag::Rim) return draggedLimb_;
    return m_ ? m_->Fit.Circle : orvel::Limb{};
}

void TImageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(24, 24, 24));
    if (image_.isNull()) return;
    const QPointF o = Offset();
    p.drawPixmap(QPointF(o.x(), o.y()), scaled_);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = Scale();

    if (m_) {
        // The grid of the card, through the frame into the image.
        if (grid_) {
            // Grid points are in units of the disk's radius; R turns them into card units for
            // ToPixel.
            const double R = m_->Frame.Card.DiskDiameter / 2;
            for (const orvel::GridRun& run : *grid_) {
                QPainterPath path;
                for (std::size_t i = 0; i < run.Points.size(); ++i) {
                    const QPointF q = ToView(orvel::ToPixel(m_->Frame, {run.Points[i].X * R, run.Points[i].Y * R}));
                    if (i == 0) path.moveTo(q);
                    else path.lineTo(q);
                }
                p.setPen(QPen(run.Degrees == 0.0 ? QColor(255, 220, 0, 220) : QColor(255, 220, 0, 110),
                              run.Degrees == 0.0 ? 1.5 : 1.0));
                p.drawPath(path);
            }
        }
        // The limb, and its handles where it may be moved.
        const orvel::Limb limb = ShownLimb();
        const QPointF centre = ToView({limb.CentreX, limb.CentreY});
        p.setPen(QPen(QColor(0, 230, 255), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, limb.RadiusPx * s, limb.RadiusPx * s);
        if (limbEditable_) {
            p.setBrush(QColor(0, 230, 255));
            for (const QPointF& h : {centre, centre + QPointF(limb.RadiusPx * s, 0), centre - QPointF(limb.RadiusPx * s, 0),
                                     centre + QPointF(0, limb.RadiusPx * s), centre - QPointF(0, limb.RadiusPx * s)})
                p.drawRect(QRectF(h.x() - HandlePx / 2, h.y() - HandlePx / 2, HandlePx, HandlePx));
        }
        // The spots, each group numbered once beside its first spot.
        std::map<int, QPointF> label;
        for (std::size_t i = 0; i < m_->Spots.size(); ++i) {
            const orvel::ImageSpot& spot = m_->Spots[i];
            const QPointF at = ToView({spot.X, spot.Y});
            // The spot's area as a circle, plus a margin: 314 image pixels at scale 0.5 give 5 + 3
            // = 8 view pixels. Tiny spots still get 5.
            const double r = std::max(5.0, std::sqrt(spot.AreaPx / orvel::Pi) * s + 3);
            const bool chosen = selected_ && *selected_ == i;
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(chosen ? Qt::white : GroupColour(spot.Group), chosen ? 3.0 : 2.0));
            p.drawEllipse(at, r, r);
            label.try_emplace(spot.Group, at + QPointF(r + 2, -r - 2));
        }
        QFont font = p.font();
        font.setPixelSize(13);
        font.setBold(true);
        p.setFont(font);
        for (const auto& [group, at] : label) {
            p.setPen(GroupColour(group));
            p.drawText(at, QString::number(group));
        }
        if (drag_ == Drag::Spot && selected_) {
            p.setPen(QPen(Qt::white, 1.0, Qt::DashLine));
            p.drawLine(ToView({m_->Spots[*selected_].X, m_->Spots[*selected_].Y}), now_);
        }
    }
    // Drawn even without a measurement, since a card may be registered by hand when there is none.
    p.setPen(QPen(QColor(255, 60, 200), 2.0));
    for (const orvel::PixelPoint& c : clicks_) {
        const QPointF q = ToView(c);
        p.drawLine(q - QPointF(6, 0), q + QPointF(6, 0));
        p.drawLine(q - QPointF(0, 6), q + QPointF(0, 6));
    }
}

void TImageView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || image_.isNull()) return;
    setFocus();
    pressedAt_ = now_ = e->position();
    // The fallback, set before the test for a measurement so that a bare image still takes clicks.
    // Below, the limb's handles are tried before the spots.
    drag_ = Drag::Click;
    if (!m_) return;
    const double s = Scale();
    const orvel::Limb limb = m_->Fit.Circle;
    const QPointF centre = ToView({limb.CentreX, limb.CentreY});
    // Once limb points have been clicked the handles no longer take a press, so another point can
    // be set beside one.
    if (limbEditable_ && clicks_.empty()) {
        if (QLineF(centre, pressedAt_).length() <= ReachPx) {
            drag_ = Drag::Centre;
            draggedLimb_ = limb;
            return;
        }
        const double fromRim = std::fabs(QLineF(centre, pressedAt_).length() - limb.RadiusPx * s);
        for (const QPointF& h : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
            if (QLineF(centre + h * limb.RadiusPx * s, pressedAt_).length() <= ReachPx && fromRim <= ReachPx) {
                drag_ = Drag::Rim;
                draggedLimb_ = limb;
                return;
            }
    }
    const orvel::PixelPoint at = ToImage(pressedAt_);
    // The reach is converted to image pixels: at scale 0.5 it is 9 / 0.5 + 4 = 22.
    if (const std::optional<std::size_t> spot = orvel::SpotNear(*m_, at.X, at.Y, ReachPx / s + 4)) {
        selected_ = spot;
        drag_ = Drag::Spot;
        update();
    }
}

void TImageView::mouseMoveEvent(QMouseEvent* e) {
    if (drag_ == Drag::None) return;
    now_ = e->position();
    const orvel::PixelPoint at = ToImage(now_);
    if (drag_ == Drag::Centre) {
        // Moves the centre by the pointer's travel since the press, so the circle does not jump
        // when the handle was taken off its middle.
        const orvel::PixelPoint from = ToImage(pressedAt_);
        draggedLimb_.CentreX = m_->Fit.Circle.CentreX + at.X - from.X;
        draggedLimb_.CentreY = m_->Fit.Circle.CentreY + at.Y - from.Y;
    } else if (drag_ == Drag::Rim) {
        // The rim follows the pointer's distance from the centre; the floor of 4 image pixels
        // keeps the circle from collapsing.
        draggedLimb_.RadiusPx = std::max(4.0, std::hypot(at.X - draggedLimb_.CentreX, at.Y - draggedLimb_.CentreY));
    }
    update();
}

void TImageView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || drag_ == Drag::None) return;
    const Drag was = drag_;
    // Cleared before the signals go out, so the slots find the drag finished and ShownLimb back on
    // the measured circle.
    drag_ = Drag::None;
    now_ = e->position();
    const bool moved = QLineF(pressedAt_, now_).length() > ClickSlopPx;
    const orvel::PixelPoint at = ToImage(now_);
    switch (was) {
        case Drag::Click:
            if (!moved) emit Clicked(at.X, at.Y);
            break;
        case Drag::Spot:
            if (moved && selected_) emit SpotDropped(*selected_, at.X, at.Y);
            break;
        case Drag::Centre:
        case Drag::Rim:
            if (moved) emit LimbMoved(draggedLimb_.CentreX, draggedLimb_.CentreY, draggedLimb_.RadiusPx);
            break;
        case Drag::None: break;
    }
    update();
}

// Keys without a selection, and all others, go on to QWidget for its usual handling.
void TImageView::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) && selected_) {
        emit RemoveSelected();
        return;
    }
    if (e->key() == Qt::Key_N && selected_) {
        emit NewGroupForSelected();
        return;
    }
    QWidget::keyPressEvent(e);
}
