// The long-series window: the butterfly diagram of a range of the log, to
// zoom into and to export through the cards' drawing path, the monthly
// and yearly means with the 13-month smoothed R, in a table and a plot, and
// the section's monthly index against the observer's own R. Not modal; it
// reads the log in the working directory, and the section's log, and never
// writes either.
#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "science/Series.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TButterflyPlot;
class TMeansModel;
class TMeansPlot;
class TSectionPlot;

class TSeriesWindow : public QWidget {
    Q_OBJECT

public:
    // `section` and `observer`: the profile's section log and observer code.
    explicit TSeriesWindow(QWidget* parent = nullptr, const std::string& section = {},
                           const std::string& observer = {});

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
    // The section's index against the observer's own R: the section's log
    // (the profile's, or one typed), the months, what was read, the plot.
    QLineEdit* SectionAddress = nullptr;
    QDateEdit *SectionFrom = nullptr, *SectionTo = nullptr;
    QLabel* SectionStatus = nullptr;
    TSectionPlot* SectionPlot = nullptr;

    // The profile's section log and observer code, the address box taking
    // the log; Reload reads them.
    void SetSection(const std::string& address, const std::string& observer);

public slots:
    // The file dialog of the Export... button, opened without blocking.
    void ExportClick();

private:
    QWidget* MakeButterflyTab();
    QWidget* MakeMeansTab();
    QWidget* MakeSectionTab();
    void ShowButterfly();
    void ShowMeans();
    void ShowSection();
    void FitMeansTable();
    void SayPoints();

    // What the log gave: its cards' count and dates, the groups' places of
    // all of them, and the means; never the observations themselves.
    std::size_t cardCount_ = 0;
    QDate first_, last_;
    std::vector<orvel::ButterflyPoint> points_;
    std::vector<orvel::PeriodMean> monthly_, yearly_;
    std::string observer_;  // the profile's code
    orvel::YearTables years_;  // the butterfly's time axis, from one picker step to the next
    QFileDialog* exportDialog_ = nullptr;
    QString exportFilter_;
};

// Opens the long-series window over `parent` (the Log menu's "Long
// Series..."), or brings the open one forward with the log read again;
// `section` and `observer` are the profile's section log and code.
TSeriesWindow* ShowSeriesWindow(QWidget* parent, const std::string& section = {}, const std::string& observer = {});
