// The computing and showing steps of the main window. The core reduces the
// card; the window keeps the figures under the names it has always shown
// them by, and writes the texts into its labels.
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>

#include "ui/DiskDiagram.h"
#include "ui/MainWindow.h"
#include "ui/ReadoutAccess.h"

namespace {

// Stands in SpotRho, SpotLat and SpotLong together for a point off the disk.
constexpr double OffDisk = -999.0;

// Value labels size themselves to their text.
void SetCaption(QLabel* label, const std::string& text) {
    label->setText(QString::fromStdString(text));
    label->resize(label->sizeHint().width(), label->height());
    NameReadout(label);
}

}  // namespace

void TOrvelForm::LoadYearTable() { TellOfDataFileProblem(Years.Load(TableYear)); }

const orvel::EphemerisYear& TOrvelForm::YearTable() { return Years.Get(TableYear).Table(); }

void TOrvelForm::ComputeCard() {
    orvel::CardInputs in;
    in.Instant = {UTYear, UTMonth, UTDay, UTHour, UTMinute, UTSecond};
    in.Site = {ObserverLat, ObserverLong};
    in.Card = {DiskDiameter, DiamUnit, FlipSign, MirrorSign, Grid};
    in.Spot = {SpotX, SpotY, SpotSquares};
    Card = orvel::ReduceCard(in, Years);
    // On 31 December the instant also read the next year's table.
    if (UTMonth == 12 && UTDay == 31) TellOfDataFileProblem(Years.Get(UTYear + 1));

    const orvel::SolarFigures& s = Card.Figures.Sun;
    SunRA = s.SunRA;
    SunDec = s.SunDec;
    B0 = s.B0;
    L0 = s.L0;
    P = s.P;
    DiamMinutes = s.DiamMinutes;
    DiamSeconds = s.DiamSeconds;
    CRNumber = s.CRNumber;
    SunAltitude = s.SunAltitude;
    SunAzimuth = s.SunAzimuth;
    Tabulated = s.Tabulated();
    const orvel::SpotPosition spot = Card.Figures.Spot.value_or(orvel::SpotPosition{OffDisk, OffDisk, OffDisk});
    SpotRho = spot.SpotRho;
    SpotLat = spot.SpotLat;
    SpotLong = spot.SpotLong;
    SpotArea = Card.Figures.SpotArea;
}

// Once a session for each data file: a notice that does not stop the window.
void TOrvelForm::TellOfDataFileProblem(const orvel::LoadedYear& year) {
    const std::string text = year.Report().Describe(year.Table().TableYear);
    if (text.empty() || !ToldOfDataFiles.insert(year.Report().DataFileName).second) return;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Orvel"),
                                QStringLiteral("The year's data file could not be used as it is."), QMessageBox::Ok,
                                this);
    box->setObjectName("DataFileNotice");
    box->setInformativeText(QString::fromStdString(text));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void TOrvelForm::ShowSolarPosition() {
    const orvel::SolarReadouts& r = Card.Texts.Solar;
    SetCaption(RALabel, r.RALabel);
    SetCaption(DecLabel, r.DecLabel);
    SetCaption(AltLabel, r.AltLabel);
    SetCaption(AziLabel, r.AziLabel);
}

void TOrvelForm::ShowSolarParameters() {
    const orvel::SolarReadouts& r = Card.Texts.Solar;
    SetCaption(B0Label, r.B0Label);
    SetCaption(L0Label, r.L0Label);
    SetCaption(PLabel, r.PLabel);
    SetCaption(DiamLabel, r.DiamLabel);
    SetCaption(CRLabel, r.CRLabel);
}

void TOrvelForm::ShowSpotPosition() {
    SetCaption(LatLabel, Card.Texts.LatLabel);
    SetCaption(LongLabel, Card.Texts.LongLabel);
}

void TOrvelForm::ShowSpotArea() {
    const orvel::AreaReadout& area = Card.Texts.Area;
    QPalette palette = AreaLabel->palette();
    palette.setColor(QPalette::WindowText, area.red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    AreaLabel->setPalette(palette);
    // The red is not the only sign: a screen reader and the tooltip say it too.
    const QString warning = area.red ? QString::fromUtf8(
                                           "Foreshortened: the spot is 60\u00B0 or more from the disk centre, "
                                           "so its area is uncertain")
                                     : QString();
    AreaLabel->setToolTip(warning);
    const QString meaning = AreaLabel->property(ReadoutMeaning).toString();
    AreaLabel->setAccessibleDescription(warning.isEmpty() ? meaning : meaning + QStringLiteral(". ") + warning);
    SetCaption(AreaLabel, area.text);
}

void TOrvelForm::PaintDisk() {
    // Drawn at the screen's pixel density, so that it stays sharp at 150 % and 200 %.
    const qreal ratio = devicePixelRatioF();
    if (DiagramPicture.devicePixelRatio() != ratio) {
        DiagramPicture = QImage(QSize(277, 275) * ratio, QImage::Format_RGB32);
        DiagramPicture.setDevicePixelRatio(ratio);
    }
    const orvel::DiskView view{B0, P, DiamMinutes, DiamSeconds, FlipSign, MirrorSign};
    orvel::DrawDisk(DiagramPicture, view, PoleLabelX, PoleLabelY);
}

void TOrvelForm::DrawDisk() {
    PaintDisk();
    Image->setPixmap(QPixmap::fromImage(DiagramPicture));
}

void TOrvelForm::DrawSpotMarker() {
    PaintDisk();  // shown once, with the dot
    orvel::DrawSpotDot(DiagramPicture, SpotX, SpotY, DiskDiameter, SpotMarkerX, SpotMarkerY);
    Image->setPixmap(QPixmap::fromImage(DiagramPicture));
}

// After a change of the spot, the card or its orientation.
void TOrvelForm::ShowSpot() {
    ShowSpotPosition();
    DrawSpotMarker();
    ShowSpotArea();
}

// After a change of the date or the time.
void TOrvelForm::ShowInstant() {
    ShowSolarPosition();
    ShowSolarParameters();
    ShowSpot();
}
