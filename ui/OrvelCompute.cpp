// The computing and showing steps of the main window. Each is a thin call
// into the core: it stores the result in the members or writes captions.
#include <QLabel>
#include <QPixmap>

#include "ephemeris/YearTable.h"
#include "readouts/Readouts.h"
#include "sunspot/SpotArea.h"
#include "ui/DiskDiagram.h"
#include "ui/OrvelU.h"

namespace {

// Value labels size themselves to their text.
void SetCaption(QLabel* label, const std::string& text) {
    label->setText(QString::fromStdString(text));
    // The width hint depends on the text, so this must follow setText. The height is left as it
    // was.
    label->resize(label->sizeHint().width(), label->height());
}

}  // namespace

void TOrvelForm::LoadYearTable() { orvel::LoadYearTable(*this); }

void TOrvelForm::ComputeInstant() {
    // Assigning through the base class replaces the solar figures alone and leaves the rest of the
    // window's state untouched. The captions keep their old text until the Show steps run.
    static_cast<orvel::SolarFigures&>(*this) =
        orvel::ComputeInstant(*this, static_cast<const orvel::UTInstant&>(*this), ObserverLat, ObserverLong);
}

void TOrvelForm::ShowSolarPosition() {
    SetCaption(RALabel, orvel::RAText(SunRA, Tabulated));
    SetCaption(DecLabel, orvel::DecText(SunDec, Tabulated));
    SetCaption(AltLabel, orvel::AltText(SunAltitude));
    SetCaption(AziLabel, orvel::AziText(SunAzimuth));
}

void TOrvelForm::ShowSolarParameters() {
    SetCaption(B0Label, orvel::B0Text(B0, Tabulated));
    SetCaption(L0Label, orvel::L0Text(L0, Tabulated));
    SetCaption(PLabel, orvel::PText(P, Tabulated));
    SetCaption(DiamLabel, orvel::DiamText(DiamMinutes, DiamSeconds, Tabulated));
    SetCaption(CRLabel, orvel::CRText(CRNumber));
}

void TOrvelForm::ComputeSpotPosition() {
    // Uses B0, L0, P and the solar diameter that ComputeInstant stored, so after a change of time
    // that step must run first.
    static_cast<orvel::SpotPosition&>(*this) =
        orvel::ComputeSpotPosition(*this, B0, L0, P, DiamMinutes, DiamSeconds);
}

void TOrvelForm::ShowSpotPosition() {
    SetCaption(LatLabel, orvel::LatText(*this));
    SetCaption(LongLabel, orvel::LongText(*this));
}

void TOrvelForm::PaintDisk() {
    // Both callers copy the picture to the label themselves, since painting here changes
    // DiagramPicture only.
    const orvel::DiskView view{B0, P, DiamMinutes, DiamSeconds, FlipSign, MirrorSign};
    orvel::DrawDisk(DiagramPicture, view, PoleLabelX, PoleLabelY);
}

void TOrvelForm::DrawDisk() {
    PaintDisk();
    // The label holds a pixmap made from the picture, not the picture itself, so it must be set
    // again after each painting.
    Image->setPixmap(QPixmap::fromImage(DiagramPicture));
}

void TOrvelForm::DrawSpotMarker() {
    PaintDisk();  // shown once, with the dot
    orvel::DrawSpotDot(DiagramPicture, SpotX, SpotY, DiskDiameter, SpotMarkerX, SpotMarkerY);
    Image->setPixmap(QPixmap::fromImage(DiagramPicture));
}

void TOrvelForm::ComputeSpotArea() {
    // SpotRho comes from ComputeSpotPosition, so a moved spot or a new disk diameter needs that
    // step first.
    SpotArea = orvel::ComputeSpotArea(SpotSquares, GridSquareArea, DiskDiameter, SpotRho);
    const orvel::AreaReadout area = orvel::AreaText(SpotArea, SpotRho);
    QPalette palette = AreaLabel->palette();
    // Black is set as explicitly as red, otherwise the label would stay red after one red reading.
    // Starting from the label's own palette keeps its other colours.
    palette.setColor(QPalette::WindowText, area.red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    AreaLabel->setPalette(palette);
    SetCaption(AreaLabel, area.text);
}
