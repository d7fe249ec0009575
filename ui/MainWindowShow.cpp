// The showing steps of the main window: the session reduces the card, and
// the window writes the texts of its reduction into its labels.
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>

#include "ui/DiskDiagram.h"
#include "ui/MainWindow.h"
#include "ui/ReadoutAccess.h"

namespace {

// Value labels size themselves to their text.
void SetCaption(QLabel* label, const std::string& text) {
    label->setText(QString::fromStdString(text));
    label->resize(label->sizeHint().width(), label->height());
    NameReadout(label);
}

}  // namespace

// Once a session for each data file (the session keeps count): a notice
// that does not stop the window.
void TOrvelForm::TellOfDataFileNotices() {
    for (const std::string& text : Session_.TakeDataFileNotices()) {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Orvel"),
                                    QStringLiteral("The year's data file could not be used as it is."),
                                    QMessageBox::Ok, this);
        box->setObjectName("DataFileNotice");
        box->setInformativeText(QString::fromStdString(text));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    }
}

void TOrvelForm::Show(orvel::Shown shown) {
    TellOfDataFileNotices();
    if (Has(shown, orvel::Shown::SolarPosition)) ShowSolarPosition();
    if (Has(shown, orvel::Shown::SolarParameters)) ShowSolarParameters();
    if (Has(shown, orvel::Shown::SpotPosition)) ShowSpotPosition();
    if (Has(shown, orvel::Shown::SpotMarker)) DrawSpotMarker();
    if (Has(shown, orvel::Shown::SpotArea)) ShowSpotArea();
}

void TOrvelForm::ShowSolarPosition() {
    const orvel::SolarReadouts& r = Session_.Reduction().Texts.Solar;
    SetCaption(RALabel, r.RALabel);
    SetCaption(DecLabel, r.DecLabel);
    SetCaption(AltLabel, r.AltLabel);
    SetCaption(AziLabel, r.AziLabel);
}

void TOrvelForm::ShowSolarParameters() {
    const orvel::SolarReadouts& r = Session_.Reduction().Texts.Solar;
    SetCaption(B0Label, r.B0Label);
    SetCaption(L0Label, r.L0Label);
    SetCaption(PLabel, r.PLabel);
    SetCaption(DiamLabel, r.DiamLabel);
    SetCaption(CRLabel, r.CRLabel);
}

void TOrvelForm::ShowSpotPosition() {
    SetCaption(LatLabel, Session_.Reduction().Texts.LatLabel);
    SetCaption(LongLabel, Session_.Reduction().Texts.LongLabel);
}

void TOrvelForm::ShowSpotArea() {
    const orvel::AreaReadout& area = Session_.Reduction().Texts.Area;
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
    const orvel::SolarFigures& sun = Session_.Sun();
    const orvel::CardSetup& card = Session_.Card();
    const orvel::DiskView view{sun.B0, sun.P, sun.DiamMinutes, sun.DiamSeconds, card.FlipSign, card.MirrorSign};
    orvel::DrawDisk(DiagramPicture, view, PoleLabelX, PoleLabelY);
}

void TOrvelForm::DrawDisk() {
    PaintDisk();
    Image->setPixmap(QPixmap::fromImage(DiagramPicture));
}

void TOrvelForm::DrawSpotMarker() {
    PaintDisk();  // shown once, with the dot
    orvel::DrawSpotDot(DiagramPicture, Session_.Spot().X, Session_.Spot().Y, Session_.Card().DiskDiameter, SpotMarkerX,
                       SpotMarkerY);
    Image->setPixmap(QPixmap::fromImage(DiagramPicture));
}
