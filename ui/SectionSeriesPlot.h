// The long series' section tab: the section's monthly index and the
// observer's own monthly mean R against time, two curves with their key
// and labelled axes. It draws what section/SectionLog.h gives.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

#include "section/SectionLog.h"

class TSectionPlot : public QWidget {
    Q_OBJECT

public:
    static const QColor IndexColour, OwnColour;

    explicit TSectionPlot(QWidget* parent = nullptr);

    // The months in order; `observer` names the own curve in the key.
    void SetMonths(std::vector<orvel::section::IndexAgainstOwn> months, const QString& observer);
    const std::vector<orvel::section::IndexAgainstOwn>& Months() const { return months_; }

    // The time of a month's mean: the middle of the month, as a decimal year.
    static double MonthTime(int year, int month);
    QRectF PlotArea() const;
    // The widget pixel of a decimal year and a sunspot number.
    QPointF ScreenPoint(double year, double r) const;
    double RTop() const { return rTop_; }

    QSize sizeHint() const override { return {760, 300}; }
    QSize minimumSizeHint() const override { return {240, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<orvel::section::IndexAgainstOwn> months_;
    QString observer_;
    double t0_ = 0.0, t1_ = 1.0, rTop_ = 100.0;
};
