// Save Report: a report of the log for a month or a run of days, of the
// kind chosen, written to a file that the user picks. The text is the
// reports layer's; the dialog only gathers the choices. Before the file is
// asked for, the period's cards are checked as a programme's processing
// would, and the findings shown with the choice to save anyway.
#pragma once

#include <QDialog>

#include <vector>

#include "log/LogFile.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TObservingLog;

class TReportDialog : public QDialog {
    Q_OBJECT

public:
    // Starts at the month of `around` (this month when it has no date).
    TReportDialog(TObservingLog& log, const orvel::UTInstant& around, QWidget* parent = nullptr);

    QComboBox* Kind = nullptr;
    QRadioButton *ByMonth = nullptr, *ByDays = nullptr;
    QLineEdit *Month = nullptr, *From = nullptr, *To = nullptr, *Observer = nullptr;
    QLineEdit* Station = nullptr;  // the USSPS station indicator
    QLabel* Problem = nullptr;  // why the last Save wrote nothing
    QString SavedPath;          // the file last written

public slots:
    // Makes the report, shows the checks of its cards, asks for the file
    // and writes it; the dialog stays open with the reason when the report
    // is refused or the user stops at the checks.
    void Save();

private:
    // True to go on: no findings, or the user chose to save anyway.
    // `seeingNeeded` for a report that carries every day's seeing.
    bool ConfirmChecks(const std::vector<orvel::LoggedObservation>& cards, bool seeingNeeded);
    TObservingLog& log_;
};
