#include "ui/ButterflyPlot.h"

#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/PlotAxes.h"

using namespace orvel;

// The drawing's own inks, so that the screen and the exported page agree.
const QColor TButterflyPlot::NorthColour = QColor::fromRgbF(0.75f, 0.1f, 0.1f);
const QColor TButterflyPlot::SouthColour = QColor::fromRgbF(0.1f, 0.2f, 0.75f);

namespace {

// The narrowest views: a day of time and a degree of latitude, below which
// the dots would only spread apart; and the widest, a few times the whole.
constexpr double SmallestYears = 1.0 / 365.25, SmallestRotations = 1.0 / 27.3, SmallestLatitude = 1.0;
constexpr double WidestOfWhole = 4.0;

QString LatitudeLabel(double lat, double step) {
    const QString v = orvelplot::TickLabel(std::abs(lat), step);
    if (std::abs(lat) < step * 1e-6) return QStringLiteral("0");
    return (lat > 0 ? QStringLiteral("N") : QStringLiteral("S")) + v;
}

}  // namespace

TButterflyPlot::TButterflyPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("butterflyPlot"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
    setMouseTracking(true);  // for the tooltips
    ResetView();
}

void TButterflyPlot::SetPoints(std::span<const ButterflyPoint> points) {
    points_ = points;
    years_.reset();
    rotations_.reset();
    ResetView();
}

void TButterflyPlot::SetPoints(std::span<const ButterflyPoint> points, TimeSpan years, TimeSpan rotations) {
    points_ = points;
    years_ = years;
    rotations_ = rotations;
    ResetView();
}

void TButterflyPlot::SetAxis(TimeAxis axis) {
    axis_ = axis;
    ResetView();
}

double TButterflyPlot::TimeOf(const ButterflyPoint& p) const { return axis_ == TimeAxis::Years ? p.Year : p.Rotation; }

void TButterflyPlot::ResetView() {
    ButterflyOptions options;
    options.Axis = axis_;
    if (const std::optional<TimeSpan>& span = axis_ == TimeAxis::Years ? years_ : rotations_) {
        options.From = span->From;
        options.To = span->To;
    }
    whole_ = ButterflyFrameOf(points_, options);
    SetView(whole_.TimeFrom, whole_.TimeTo, -whole_.Latitude, whole_.Latitude);
}

bool TButterflyPlot::Zoomed() const {
    return t0_ != whole_.TimeFrom || t1_ != whole_.TimeTo || lat0_ != -whole_.Latitude || lat1_ != whole_.Latitude;
}

void TButterflyPlot::SetView(double t0, double t1, double lat0, double lat1) {
    t0_ = t0;
    t1_ = t1;
    lat0_ = lat0;
    lat1_ = lat1;
    update();
    emit ViewChanged();
}

QRectF TButterflyPlot::PlotArea() const {
    const QFontMetricsF fm(font());
    const double left = fm.horizontalAdvance(QStringLiteral("S50.5")) + 14.0;
    const double bottom = 2.0 * fm.height() + 14.0;
    const double top = fm.height() + 10.0;
    const double right = fm.horizontalAdvance(QStringLiteral("0000.0")) / 2.0 + 6.0;
    return QRectF(left, top, std::max(1.0, width() - left - right), std::max(1.0, height() - top - bottom));
}

QPointF TButterflyPlot::ScreenPoint(double time, double latitude) const { return PlaceIn(PlotArea(), time, latitude); }

QPointF TButterflyPlot::PlaceIn(const QRectF& a, double time, double latitude) const {
    return {a.left() + (time - t0_) / (t1_ - t0_) * a.width(), a.top() + (lat1_ - latitude) / (lat1_ - lat0_) * a.height()};
}

double TButterflyPlot::TimeAt(const QPointF& pixel) const {
    const QRectF a = PlotArea();
    return t0_ + (pixel.x() - a.left()) / a.width() * (t1_ - t0_);
}

double TButterflyPlot::LatitudeAt(const QPointF& pixel) const {
    const QRectF a = PlotArea();
    return lat1_ - (pixel.y() - a.top()) / a.height() * (lat1_ - lat0_);
}

void TButterflyPlot::ZoomAbout(const QPointF& pixel, double factor) {
    if (!(factor > 0.0)) return;
    const QRectF a = PlotArea();
    const QPointF p(std::clamp(pixel.x(), a.left(), a.right()), std::clamp(pixel.y(), a.top(), a.bottom()));
    const double t = TimeAt(p), lat = LatitudeAt(p);
    const double smallest = axis_ == TimeAxis::Years ? SmallestYears : SmallestRotations;
    const double wholeTime = whole_.TimeTo - whole_.TimeFrom, wholeLat = 2.0 * whole_.Latitude;
    // One factor for both axes, held so that neither goes past its limits:
    // the point under the cursor stays put.
    double f = factor;
    const double span = t1_ - t0_, latSpan = lat1_ - lat0_;
    if (f > 1.0) f = std::min({f, span / smallest, latSpan / SmallestLatitude});
    else f = std::max({f, span / (WidestOfWhole * wholeTime), latSpan / (WidestOfWhole * wholeLat)});
    if (f == 1.0 || !(f > 0.0)) return;
    SetView(t - (t - t0_) / f, t + (t1_ - t) / f, lat - (lat - lat0_) / f, lat + (lat1_ - lat) / f);
}

void TButterflyPlot::PanBy(const QPointF& pixels) {
    const QRectF a = PlotArea();
    const double dt = -pixels.x() / a.width() * (t1_ - t0_);
    const double dlat = pixels.y() / a.height() * (lat1_ - lat0_);
    SetView(t0_ + dt, t1_ + dt, lat0_ + dlat, lat1_ + dlat);
}

std::vector<TButterflyPlot::Tick> TButterflyPlot::TimeTicks() const {
    // Room for each label and a gap as wide again.
    const QFontMetricsF fm(font());
    const double room = 2.0 * fm.horizontalAdvance(QStringLiteral("0000.00"));
    const int most = std::max(2, static_cast<int>(PlotArea().width() / room));
    const double step = orvelplot::TickStep(t1_ - t0_, most);
    std::vector<Tick> out;
    for (double v : orvelplot::TickValues(t0_, t1_, step)) out.push_back({v, orvelplot::TickLabel(v, step)});
    return out;
}

std::vector<TButterflyPlot::Tick> TButterflyPlot::LatitudeTicks() const {
    const QFontMetricsF fm(font());
    const int most = std::max(2, static_cast<int>(PlotArea().height() / (2.2 * fm.height())));
    const double step = orvelplot::TickStep(lat1_ - lat0_, most);
    std::vector<Tick> out;
    for (double v : orvelplot::TickValues(lat0_, lat1_, step)) out.push_back({v, LatitudeLabel(v, step)});
    return out;
}

QStringList TButterflyPlot::TimeLabels() const {
    QStringList out;
    for (const Tick& t : TimeTicks()) out << t.Label;
    return out;
}

QStringList TButterflyPlot::LatitudeLabels() const {
    QStringList out;
    for (const Tick& t : LatitudeTicks()) out << t.Label;
    return out;
}

QString TButterflyPlot::TimeTitle() const {
    return axis_ == TimeAxis::Years ? tr("Year") : tr("Carrington rotation");
}

QString TButterflyPlot::GroupNear(const QPointF& pixel) const {
    const QRectF a = PlotArea();
    if (!a.contains(pixel)) return {};
    const ButterflyPoint* nearest = nullptr;
    double best = (DotRadius + 2.0) * (DotRadius + 2.0);
    for (const ButterflyPoint& p : points_) {
        const QPointF d = PlaceIn(a, TimeOf(p), p.Latitude) - pixel;
        const double squared = QPointF::dotProduct(d, d);
        if (squared <= best) {
            best = squared;
            nearest = &p;
        }
    }
    if (!nearest) return {};
    const double lat = nearest->Latitude;
    return tr("Group %1: %2%3°, %4 millionths\nYear %5, rotation %6")
        .arg(nearest->GroupNumber)
        .arg(lat >= 0 ? QStringLiteral("N") : QStringLiteral("S"))
        .arg(std::abs(lat), 0, 'f', 1)
        .arg(nearest->Area, 0, 'f', 0)
        .arg(nearest->Year, 0, 'f', 3)
        .arg(nearest->Rotation, 0, 'f', 2);
}

void TButterflyPlot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QRectF a = PlotArea();
    const QFontMetricsF fm(font());
    const QColor ink = palette().text().color();
    const QColor grid = palette().mid().color();

    p.setPen(ink);
    for (const Tick& t : LatitudeTicks()) {
        const double y = ScreenPoint(t0_, t.Value).y();
        p.setPen(QPen(std::abs(t.Value) < 1e-9 ? ink : grid, std::abs(t.Value) < 1e-9 ? 1.0 : 0.0));
        p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
        p.setPen(ink);
        p.drawText(QRectF(0, y - fm.height() / 2, a.left() - 6.0, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   t.Label);
    }
    for (const Tick& t : TimeTicks()) {
        const double x = ScreenPoint(t.Value, lat0_).x();
        p.setPen(QPen(grid, 0.0, Qt::DotLine));
        p.drawLine(QPointF(x, a.top()), QPointF(x, a.bottom()));
        p.setPen(ink);
        p.drawLine(QPointF(x, a.bottom()), QPointF(x, a.bottom() + 4.0));
        const double w = fm.horizontalAdvance(t.Label);
        p.drawText(QRectF(x - w, a.bottom() + 5.0, 2.0 * w, fm.height()), Qt::AlignHCenter | Qt::AlignTop, t.Label);
    }
    p.drawText(QRectF(a.left(), a.bottom() + 6.0 + fm.height(), a.width(), fm.height() + 4.0),
               Qt::AlignHCenter | Qt::AlignTop, TimeTitle());
    p.drawText(QRectF(4.0, 2.0, width() - 8.0, fm.height() + 4.0), Qt::AlignLeft | Qt::AlignVCenter, tr("Latitude"));

    // Fifty years of daily cards are some 150 000 dots: each is a blit of
    // a dot drawn once, centred on its pixel, and only the first of a
    // hemisphere on a pixel is drawn at all, so that zooming stays smooth.
    const int r = static_cast<int>(std::ceil(DotRadius));
    const auto sprite = [r](const QColor& ink) {
        QImage dot(2 * r + 1, 2 * r + 1, QImage::Format_ARGB32_Premultiplied);
        dot.fill(Qt::transparent);
        QPainter d(&dot);
        d.setRenderHint(QPainter::Antialiasing);
        d.setPen(Qt::NoPen);
        d.setBrush(ink);
        d.drawEllipse(QPointF(r + 0.5, r + 0.5), DotRadius, DotRadius);
        return dot;
    };
    const QImage north = sprite(NorthColour), south = sprite(SouthColour);
    const QRect pixels = a.toAlignedRect().adjusted(-r, -r, r, r);
    std::vector<unsigned char> drawn(static_cast<std::size_t>(pixels.width()) * pixels.height());
    p.save();
    p.setClipRect(a);
    for (const ButterflyPoint& pt : points_) {
        const QPointF s = PlaceIn(a, TimeOf(pt), pt.Latitude);
        // A point zoomed far off the screen (or of no number) is cast to no pixel.
        if (!(std::abs(s.x()) < 1e9 && std::abs(s.y()) < 1e9)) continue;
        const int x = static_cast<int>(std::floor(s.x())), y = static_cast<int>(std::floor(s.y()));
        if (!pixels.contains(x, y)) continue;
        const unsigned char hemisphere = pt.Latitude >= 0 ? 1 : 2;
        unsigned char& seen = drawn[static_cast<std::size_t>(y - pixels.top()) * pixels.width() + (x - pixels.left())];
        if (seen & hemisphere) continue;
        seen |= hemisphere;
        p.drawImage(x - r, y - r, hemisphere == 1 ? north : south);
    }
    p.restore();

    p.setPen(QPen(ink, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(a);
    if (points_.empty())
        p.drawText(a, Qt::AlignCenter | Qt::TextWordWrap, tr("No group with a place on the disk in these dates."));
}

void TButterflyPlot::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0.0) return event->ignore();
    ZoomAbout(event->position(), std::pow(ZoomStep, notches));
    event->accept();
}

void TButterflyPlot::keyPressEvent(QKeyEvent* event) {
    const QPointF centre = PlotArea().center();
    const QRectF a = PlotArea();
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        ZoomAbout(centre, ZoomStep);
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        ZoomAbout(centre, 1.0 / ZoomStep);
        break;
    case Qt::Key_0:
    case Qt::Key_Home:
        ResetView();
        break;
    case Qt::Key_Left:
        PanBy({a.width() / 10.0, 0.0});
        break;
    case Qt::Key_Right:
        PanBy({-a.width() / 10.0, 0.0});
        break;
    case Qt::Key_Up:
        PanBy({0.0, a.height() / 10.0});
        break;
    case Qt::Key_Down:
        PanBy({0.0, -a.height() / 10.0});
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void TButterflyPlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    dragFrom_ = event->position();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void TButterflyPlot::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        const QString text = GroupNear(event->position());
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(event->globalPosition().toPoint(), text, this);
        return QWidget::mouseMoveEvent(event);
    }
    PanBy(event->position() - dragFrom_);
    dragFrom_ = event->position();
    event->accept();
}

void TButterflyPlot::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    PanBy(event->position() - dragFrom_);
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
    event->accept();
}
