// Log > Measure Image...: a photograph or a scanned card measured, shown
// with its fitted limb, the heliographic grid and its spots by group. The
// user corrects what the measuring found (a spot put in with a click, one
// removed with Delete, one dragged into another group or away to start a
// group, the limb moved by its handles); the figures follow each change,
// and Record stores the card as one observation, with the image's name and
// fit. Every figure comes from the image layer and the reduction.
#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "diagram/DiskGrid.h"
#include "image/CardScan.h"
#include "image/ImageFile.h"
#include "log/ObservationFigures.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TImageView;
class TObservingLog;

class TImageWindow : public QWidget {
    Q_OBJECT

public:
    // `card` gives the instant (the pickers'), the site and the card
    // (diameter, unit and grid) that an image without its own are measured for.
    TImageWindow(TObservingLog& log, const orvel::Observation& card, QWidget* parent = nullptr);

    // Opens and measures the file, as Open... and Enter in the path box do.
    void OpenPath(const QString& path);
    const std::optional<orvel::ImageMeasurement>& Measurement() const { return m_; }
    const orvel::ObservationFigures& Figures() const { return figures_; }

private:
    void MakeControls();
    void OpenClick();
    void MeasureClick();
    void RecordClick();
    void RegisterByClicksClick();
    void OrientationChange();
    void InstantChange();
    void ImageClicked(double x, double y);
    void SpotDropped(qulonglong spot, double x, double y);
    void LimbMoved(double x, double y, double radius);
    void RemoveSelected();
    void NewGroupForSelected();
    void Measure();
    void Refresh();
    void Status(const QString& text);
    orvel::UTInstant ShownInstant() const;
    void ShowInstant(const orvel::UTInstant& t);
    bool IsCard() const;

    TObservingLog& log_;
    orvel::Observation defaults_;
    std::string path_;
    std::optional<orvel::ImageFile> file_;
    std::optional<orvel::ImageMeasurement> m_;
    std::optional<orvel::QuietSun> quiet_;
    std::vector<orvel::GridRun> grid_;
    orvel::Observation observation_;
    orvel::ObservationFigures figures_;
    // Registering a card by hand: its limb's points, then its axis's ends.
    enum class Registering { No, Limb, North, South } registering_ = Registering::No;
    std::vector<orvel::PixelPoint> clicks_;
    orvel::PixelPoint north_;

    QLineEdit* ImagePath = nullptr;
    QPushButton *OpenImage = nullptr, *FindSpots = nullptr, *RegisterByClicks = nullptr, *RecordImage = nullptr;
    QComboBox* ImageKind = nullptr;
    QDateTimeEdit* ImageInstant = nullptr;
    QDoubleSpinBox* NorthAngle = nullptr;
    QCheckBox* MirrorImage = nullptr;
    TImageView* View = nullptr;
    QLabel *ImageFigures = nullptr, *ImageStatus = nullptr;
    QTableWidget* ImageSpots = nullptr;
};

// Opens the window over the main window, or raises the one already open.
TImageWindow* ShowImageWindow(TObservingLog& log, const orvel::Observation& card, QWidget* parent);
