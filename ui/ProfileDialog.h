// Log > Observer Profile: the observer code, the USSPS station number and
// the personal factor k, kept with the site and the card that the main
// window's boxes and menus hold, in the one profile that orvel-cli reads.
#pragma once

#include <QDialog>

#include "foundation/Result.h"
#include "log/ObserverProfile.h"

class QLabel;
class QLineEdit;

class TProfileDialog : public QDialog {
    Q_OBJECT

public:
    // `profile` as read; `site` and `card` the main window's.
    TProfileDialog(const orvel::ObserverProfile& profile, const orvel::ObserverSite& site,
                   const orvel::CardSetup& card, const QString& path, QWidget* parent = nullptr);

    // The profile as the boxes give it, or why a box holds what the profile
    // does not keep.
    orvel::Result<orvel::ObserverProfile, QString> Edited() const;

    QLineEdit *ObserverBox = nullptr, *StationBox = nullptr, *FactorBox = nullptr, *SectionBox = nullptr;
    QLabel *CardLabel = nullptr, *PathLabel = nullptr, *ProblemLabel = nullptr;

public slots:
    void accept() override;

private:
    orvel::ObserverProfile base_;
};
