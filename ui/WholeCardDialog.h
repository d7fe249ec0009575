// Log > Record Spotless Day and Log > Record Counted Card: a whole card of
// no groups at the pickers' UT, with its seeing. A spotless day is data,
// R = 0; a card counted but not measured (cloud, a hurried morning) has the
// groups g and spots f of each hemisphere as the observer counted them.
#pragma once

#include <QDialog>
#include <optional>

#include "log/Observation.h"

class QComboBox;
class QLabel;
class QSpinBox;

class TWholeCardDialog : public QDialog {
    Q_OBJECT

public:
    enum class Kind { Spotless, Counted };
    TWholeCardDialog(Kind kind, const QString& instant, const QString& observer, QWidget* parent = nullptr);

    // The seeing chosen, none for "not noted".
    std::optional<char> Seeing() const;
    // Counted: the counts as given.
    orvel::CountedCard Counts() const;

    QComboBox* SeeingBox = nullptr;
    QSpinBox *NorthGroups = nullptr, *NorthSpots = nullptr, *SouthGroups = nullptr, *SouthSpots = nullptr;
    QLabel* ProblemLabel = nullptr;

public slots:
    void accept() override;

private:
    Kind kind_;
};
