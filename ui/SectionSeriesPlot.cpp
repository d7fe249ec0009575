#include "ui/SectionSeriesPlot.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/FixedText.h"
#include "ui/PlotAxes.h"

using orvel::section::IndexAgainstOwn;

namespace {

std::optional<double> IndexOf(const IndexAgainstOwn& m) {
    return m.Section.Total ? std::optional<double>(m.Section.Total->Mean) : std::nullopt;
}

QString Fixed(double v) { return QString::fromStdString(orvel::HalfAwayDecimals(v, 1)); }

}  // namespace

const QColor TSectionPlot::IndexColour = QColor(200, 30, 30);
const QColor TSectionPlot::OwnColour = QColor(40, 90, 190);

TSectionPlot::TSectionPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sectionPlot"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(tr("Section index against own R"));
}

double TSectionPlot::MonthTime(int year, int month) { return year + (month - 0.5) / 12.0; }

void TSectionPlot::SetMonths(std::vector<IndexAgainstOwn> months, const QString& observer) {
    months_ = std::move(months);
    observer_ = observer;
    double most = 0.0;
    for (const IndexAgainstOwn& m : months_) {
        if (const auto v = IndexOf(m)) most = std::max(most, *v);
        if (m.OwnR) most = std::max(most, *m.OwnR);
    }
    if (months_.empty()) {
        t0_ = 0.0;
        t1_ = 1.0;
    } else {
        // From the first month's start to the last one's end.
        t0_ = months_.front().Section.Year + (months_.front().Section.Month - 1) / 12.0;
        t1_ = months_.back().Section.Year + months_.back().Section.Month / 12.0;
    }
    const double step = orvelplot::TickStep(std::max(most, 10.0), 5);
    rTop_ = std::max(10.0, std::ceil(most / step) * step);
    if (rTop_ <= most) rTop_ += step;

    // What the plot shows, month by month, for a reader that cannot see it.
    QStringList said;
    for (const IndexAgainstOwn& m : months_) {
        const auto v = IndexOf(m);
        said << tr("%1-%2: index %3, own R %4")
                    .arg(m.Section.Year, 4, 10, QLatin1Char('0'))
                    .arg(m.Section.Month, 2, 10, QLatin1Char('0'))
                    .arg(v ? Fixed(*v) : tr("none"), m.OwnR ? Fixed(*m.OwnR) : tr("none"));
    }
    setAccessibleDescription(said.join(QStringLiteral("; ")));
    update();
}

QRectF TSectionPlot::PlotArea() const {
    const QFontMetricsF fm(font());
    // Room on the left for the R labels and the axis's title turned upright.
    const double left = fm.horizontalAdvance(QStringLiteral("0000")) + fm.height() + 18.0;
    const double bottom = 2.0 * fm.height() + 14.0;
    const double top = fm.height() + 10.0;
    const double right = fm.horizontalAdvance(QStringLiteral("0000.00")) / 2.0 + 6.0;
    return QRectF(left, top, std::max(1.0, width() - left - right), std::max(1.0, height() - top - bottom));
}

QPointF TSectionPlot::ScreenPoint(double year, double r) const {
    const QRectF a = PlotArea();
    return {a.left() + (year - t0_) / (t1_ - t0_) * a.width(), a.bottom() - r / rTop_ * a.height()};
}

void TSectionPlot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QRectF a = PlotArea();
    const QFontMetricsF fm(font());
    const QColor ink = palette().text().color();
    const QColor grid = palette().mid().color();

    orvelplot::DrawTimeValueAxes(p, a, fm, ink, grid, t0_, t1_, rTop_, QStringLiteral("0000.00"));
    // The axes' titles.
    p.setPen(ink);
    p.drawText(QRectF(a.left(), a.bottom() + fm.height() + 8.0, a.width(), fm.height() + 4.0),
               Qt::AlignHCenter | Qt::AlignTop, tr("Year"));
    p.save();
    p.translate(4.0, a.center().y());
    p.rotate(-90.0);
    p.drawText(QRectF(-a.height() / 2, 0.0, a.height(), fm.height() + 2.0), Qt::AlignHCenter | Qt::AlignTop,
               tr("Sunspot number (monthly mean)"));
    p.restore();

    p.save();
    p.setClipRect(a.adjusted(-1, -1, 1, 1));
    p.setRenderHint(QPainter::Antialiasing);
    // A line through consecutive months that have a value, with a dot on
    // each: a month alone still shows.
    const auto curve = [&](auto value, const QColor& colour) {
        QPainterPath path;
        bool joined = false;
        for (const IndexAgainstOwn& m : months_) {
            const std::optional<double> v = value(m);
            if (!v) {
                joined = false;
                continue;
            }
            const QPointF s = ScreenPoint(MonthTime(m.Section.Year, m.Section.Month), *v);
            if (joined) path.lineTo(s);
            else path.moveTo(s);
            joined = true;
        }
        p.setPen(QPen(colour, 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (const IndexAgainstOwn& m : months_)
            if (const std::optional<double> v = value(m))
                p.drawEllipse(ScreenPoint(MonthTime(m.Section.Year, m.Section.Month), *v), 3.5, 3.5);
        p.setBrush(Qt::NoBrush);
    };
    curve([](const IndexAgainstOwn& m) { return m.OwnR; }, OwnColour);
    curve(IndexOf, IndexColour);
    p.restore();

    p.setPen(QPen(ink, 1.0));
    p.drawRect(a);
    struct Key {
        QString Name;
        QColor Colour;
    };
    const Key keys[] = {{tr("Section index"), IndexColour},
                        {observer_.isEmpty() ? tr("Own R") : tr("Own R (%1)").arg(observer_), OwnColour}};
    double x = a.right();
    for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) {
        const double w = fm.horizontalAdvance(k->Name);
        x -= w;
        p.setPen(ink);
        p.drawText(QRectF(x, 2.0, w + 2.0, fm.height() + 4.0), Qt::AlignLeft | Qt::AlignVCenter, k->Name);
        x -= 24.0;
        p.setPen(QPen(k->Colour, 2.5));
        p.drawLine(QPointF(x, 4.0 + fm.height() / 2), QPointF(x + 18.0, 4.0 + fm.height() / 2));
        x -= 14.0;
    }
    if (months_.empty()) {
        p.setPen(ink);
        p.drawText(a, Qt::AlignCenter, tr("No months to show."));
    }
}
