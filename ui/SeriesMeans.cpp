#include "ui/SeriesMeans.h"

#include "foundation/FixedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/PlotAxes.h"

using namespace orvel;

namespace {

int MonthIndex(const PeriodMean& m) { return m.Year * 12 + m.Month - 1; }

// Rounded as every mean is, in both faces: a half away from zero.
QString Fixed(double v, int decimals) { return QString::fromStdString(orvel::HalfAwayDecimals(v, decimals)); }

}  // namespace

// ---------------------------------------------------------------- the table

TMeansModel::TMeansModel(QObject* parent) : QAbstractTableModel(parent) {}

void TMeansModel::SetMeans(std::vector<PeriodMean> monthly, std::vector<std::optional<double>> smoothed,
                           std::vector<PeriodMean> yearly) {
    beginResetModel();
    monthly_ = std::move(monthly);
    smoothed_ = std::move(smoothed);
    smoothed_.resize(monthly_.size());
    yearly_rows_ = std::move(yearly);
    endResetModel();
}

void TMeansModel::SetYearly(bool yearly) {
    if (yearly == yearly_) return;
    beginResetModel();
    yearly_ = yearly;
    endResetModel();
}

int TMeansModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Rows().size());
}

// A year has no smoothed R of its own: its table stops at the MDF.
int TMeansModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : (yearly_ ? SmoothedR : SmoothedR + 1);
}

QVariant TMeansModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == Period ? Qt::AlignLeft | Qt::AlignVCenter
                                                            : Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const PeriodMean& m = Rows()[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case Period:
        return yearly_ ? QString::number(m.Year)
                       : QStringLiteral("%1-%2").arg(m.Year, 4, 10, QLatin1Char('0')).arg(m.Month, 2, 10, QLatin1Char('0'));
    case Days:
        return QString::number(m.ObservingDays);
    case R:
        return Fixed(m.R, 1);
    case RN:
        return Fixed(m.RN, 1);
    case RS:
        return Fixed(m.RS, 1);
    case MDF:
        return Fixed(m.MDF, 2);
    case SmoothedR: {
        const std::optional<double>& s = smoothed_[static_cast<std::size_t>(index.row())];
        return s ? Fixed(*s, 1) : QString();
    }
    }
    return {};
}

QVariant TMeansModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case Days: return tr("Observing days");
        case MDF: return tr("The mean daily number of groups");
        case SmoothedR: return tr("The 13-month smoothed R: empty where a month of the 13 has no observation");
        default: return {};
        }
    }
    if (role != Qt::DisplayRole) return {};
    switch (section) {
    case Period: return yearly_ ? tr("Year") : tr("Month");
    case Days: return tr("Days");
    case R: return tr("R");
    case RN: return tr("RN");
    case RS: return tr("RS");
    case MDF: return tr("MDF");
    case SmoothedR: return tr("Smoothed R");
    }
    return {};
}

// ----------------------------------------------------------------- the plot

const QColor TMeansPlot::MonthlyColour = QColor(90, 110, 160);
const QColor TMeansPlot::SmoothedColour = QColor(200, 30, 30);
const QColor TMeansPlot::YearlyColour = QColor(40, 140, 60);

TMeansPlot::TMeansPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("meansPlot"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double TMeansPlot::MonthTime(const PeriodMean& m) { return m.Year + (m.Month - 0.5) / 12.0; }

void TMeansPlot::SetMeans(std::vector<PeriodMean> monthly, std::vector<std::optional<double>> smoothed,
                          std::vector<PeriodMean> yearly) {
    monthly_ = std::move(monthly);
    smoothed_ = std::move(smoothed);
    smoothed_.resize(monthly_.size());
    yearly_rows_ = std::move(yearly);
    // Whole years across, and a round number at the top.
    double most = 0.0;
    for (const PeriodMean& m : monthly_) most = std::max(most, m.R);
    if (monthly_.empty()) {
        t0_ = 0.0;
        t1_ = 1.0;
    } else {
        t0_ = monthly_.front().Year;
        t1_ = monthly_.back().Year + 1.0;
    }
    const double step = orvelplot::TickStep(std::max(most, 10.0), 5);
    rTop_ = std::max(10.0, std::ceil(most / step) * step);
    if (rTop_ <= most) rTop_ += step;
    update();
}

void TMeansPlot::SetYearly(bool yearly) {
    yearly_ = yearly;
    update();
}

QRectF TMeansPlot::PlotArea() const {
    const QFontMetricsF fm(font());
    const double left = fm.horizontalAdvance(QStringLiteral("0000")) + 14.0;
    const double bottom = fm.height() + 12.0;
    const double top = fm.height() + 10.0;
    const double right = fm.horizontalAdvance(QStringLiteral("0000.0")) / 2.0 + 6.0;
    return QRectF(left, top, std::max(1.0, width() - left - right), std::max(1.0, height() - top - bottom));
}

QPointF TMeansPlot::ScreenPoint(double year, double r) const {
    const QRectF a = PlotArea();
    return {a.left() + (year - t0_) / (t1_ - t0_) * a.width(), a.bottom() - r / rTop_ * a.height()};
}

void TMeansPlot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QRectF a = PlotArea();
    const QFontMetricsF fm(font());
    const QColor ink = palette().text().color();
    const QColor grid = palette().mid().color();

    orvelplot::DrawTimeValueAxes(p, a, fm, ink, grid, t0_, t1_, rTop_, QStringLiteral("0000.0"));

    p.save();
    p.setClipRect(a.adjusted(-1, -1, 1, 1));
    p.setRenderHint(QPainter::Antialiasing);
    // A line through consecutive months, broken where a month is missing.
    const auto runs = [&](auto value, const QPen& pen) {
        p.setPen(pen);
        QPainterPath path;
        int previous = -2;
        for (std::size_t i = 0; i < monthly_.size(); ++i) {
            const std::optional<double> v = value(i);
            const int index = MonthIndex(monthly_[i]);
            if (!v) {
                previous = -2;
                continue;
            }
            const QPointF s = ScreenPoint(MonthTime(monthly_[i]), *v);
            if (index == previous + 1) path.lineTo(s);
            else path.moveTo(s);
            previous = index;
        }
        p.drawPath(path);
    };
    if (yearly_) {
        p.setPen(QPen(YearlyColour, 2.0));
        for (const PeriodMean& y : yearly_rows_)
            p.drawLine(ScreenPoint(y.Year, y.R), ScreenPoint(y.Year + 1.0, y.R));
    }
    runs([&](std::size_t i) { return std::optional<double>(monthly_[i].R); }, QPen(MonthlyColour, 1.0));
    p.setPen(Qt::NoPen);
    p.setBrush(MonthlyColour);
    for (const PeriodMean& m : monthly_) p.drawEllipse(ScreenPoint(MonthTime(m), m.R), 2.0, 2.0);
    p.setBrush(Qt::NoBrush);
    runs([&](std::size_t i) { return smoothed_[i]; }, QPen(SmoothedColour, 2.5));
    p.restore();

    p.setPen(QPen(ink, 1.0));
    p.drawRect(a);
    // The key, above the plot on the right.
    struct Key {
        QString Name;
        QColor Colour;
    };
    std::vector<Key> keys{{tr("Monthly R"), MonthlyColour}, {tr("Smoothed R"), SmoothedColour}};
    if (yearly_) keys.push_back({tr("Yearly R"), YearlyColour});
    double x = a.right();
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
        const double w = fm.horizontalAdvance(k->Name);
        x -= w;
        p.setPen(ink);
        p.drawText(QRectF(x, 2.0, w + 2.0, fm.height() + 4.0), Qt::AlignLeft | Qt::AlignVCenter, k->Name);
        x -= 24.0;
        p.setPen(QPen(k->Colour, 2.5));
        p.drawLine(QPointF(x, 4.0 + fm.height() / 2), QPointF(x + 18.0, 4.0 + fm.height() / 2));
        x -= 14.0;
    }
    p.setPen(ink);
    p.drawText(QRectF(4.0, 2.0, 40.0, fm.height() + 4.0), Qt::AlignLeft | Qt::AlignVCenter, tr("R"));
    if (monthly_.empty()) p.drawText(a, Qt::AlignCenter, tr("No observations in the log."));
}
