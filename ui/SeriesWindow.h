// The long-series window: the butterfly diagram of a range of the log, to
// zoom into and to export through the cards' drawing path, and the monthly
// and yearly means with the 13-month smoothed R, in a table and a plot. Not
// modal; it reads the log in the working directory and never writes it.
#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <vector>

#include "science/Series.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileDialog;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TButterflyPlot;
class TMeansModel;
class TMeansPlot;

class TSeriesWindow : public QWidget {
    Q_OBJECT

public:
    explicit TSeriesWindow(QWidget* parent = nullptr);

    // Reads the log again: the dates go back to the whole of it.
    void Reload();
    // Writes the butterfly diagram of the dates and the time span on show
    // to `path`, as its ending asks (.svg, .pdf or .png; none takes the
    // file dialog's chosen type). The outcome is said under the plot.
    bool ExportTo(const QString& path);
    std::size_t CardCount() const { return cardCount_; }

    QLabel* LogMessage = nullptr;
    QTabWidget* Tabs = nullptr;
    // The butterfly diagram.
    QDateEdit *FromDate = nullptr, *ToDate = nullptr;
    QComboBox* AxisBox = nullptr;
    QPushButton *ResetButton = nullptr, *ExportButton = nullptr;
    TButterflyPlot* Plot = nullptr;
    QLabel* ButterflyStatus = nullptr;
    // The means.
    QCheckBox* YearlyBox = nullptr;
    QTableView* MeansTable = nullptr;
    TMeansModel* MeansModel = nullptr;
    TMeansPlot* MeansPlot = nullptr;

public slots:
    // The file dialog of the Export... button, opened without blocking.
    void ExportClick();

private:
    QWidget* MakeButterflyTab();
    QWidget* MakeMeansTab();
    void ShowButterfly();
    void ShowMeans();
    void FitMeansTable();
    void SayPoints();

    // What the log gave: its cards' count and dates, the groups' places of
    // all of them, and the means; never the observations themselves.
    std::size_t cardCount_ = 0;
    QDate first_, last_;
    std::vector<orvel::ButterflyPoint> points_;
    std::vector<orvel::PeriodMean> monthly_, yearly_;
    QFileDialog* exportDialog_ = nullptr;
    QString exportFilter_;
};

// Opens the long-series window over `parent` (the Log menu's "Long
// Series..."), or brings the open one forward with the log read again.
TSeriesWindow* ShowSeriesWindow(QWidget* parent);
