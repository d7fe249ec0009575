// The sunspot boxes and the orientation, diameter and grid menus.
#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include "sunspot/EntryRules.h"
#include "sunspot/SpotArea.h"
#include "ui/OrvelU.h"

void TOrvelForm::XCoordBoxChange() {
    const auto v = orvel::AcceptSpotCoordinate(XCoordBox->text().toStdString());
    if (!v) return;  // the last accepted value stays in force
    SpotX = *v;
    // The position comes before the area, because ComputeSpotArea reads the SpotRho that this step
    // stores.
    ComputeSpotPosition();
    ShowSpotPosition();
    DrawSpotMarker();
    ComputeSpotArea();
}

void TOrvelForm::YCoordBoxChange() {
    const auto v = orvel::AcceptSpotCoordinate(YCoordBox->text().toStdString());
    if (!v) return;
    SpotY = *v;
    ComputeSpotPosition();
    ShowSpotPosition();
    DrawSpotMarker();
    ComputeSpotArea();
}

void TOrvelForm::SizeBoxChange() {
    const auto v = orvel::AcceptSpotSquares(SizeBox->text().toStdString());
    if (!v) return;
    SpotSquares = *v;
    // The number of squares enters neither the position nor the drawing, so the area alone is
    // worked out again.
    ComputeSpotArea();
}

void TOrvelForm::DiamBoxChange() {
    // The unit is taken from the label beside the box, so whoever changes that label must have
    // this run again. The accepted value is in millimetres whichever unit was typed.
    const auto mm =
        orvel::AcceptDiskDiameter(DiamBox->text().toStdString(), DiskDiamLabel->text() == "in", MmPerInch);
    if (!mm) return;
    DiskDiameter = *mm;
    ComputeSpotPosition();
    ShowSpotPosition();
    DrawSpotMarker();
    ComputeSpotArea();
}

void TOrvelForm::FlipMenuClick() {
    // Any value other than 1 turns into 1, so repeated clicks alternate between -1 and 1.
    FlipSign = FlipSign == 1 ? -1 : 1;
    ComputeSpotPosition();
    ShowSpotPosition();
    DrawSpotMarker();
}

void TOrvelForm::MirrorMenuClick() {
    MirrorSign = MirrorSign == 1 ? -1 : 1;
    ComputeSpotPosition();
    ShowSpotPosition();
    DrawSpotMarker();
}

void TOrvelForm::CheckDiameterItem(QAction* item) {
    // Setting all eight items, not just the chosen one, clears whichever was checked before.
    for (QAction* a : {N100mm, N125mm, N150mm, Othermm, N4in, N5in, N6in, Otherin}) a->setChecked(a == item);
}

void TOrvelForm::SelectPresetDiameter(QAction* item, const char* unit, const char* text) {
    DiskDiamLabel->setText(unit);  // first, so that the diameter is read in the new unit
    // Qt sends no change signal when the text stays the same. With "4.0" typed under Othermm,
    // choosing N4in changes only the unit, so the handler has to be called directly.
    if (DiamBox->text() != text) DiamBox->setText(text);  // runs DiamBoxChange
    else DiamBoxChange();
    // Read-only stops typing but not setText, so another preset can still replace the number.
    DiamBox->setReadOnly(true);
    CheckDiameterItem(item);
    ComputeSpotPosition();
    ShowSpotPosition();
    DrawSpotMarker();
}

void TOrvelForm::SelectOtherDiameter(QAction* item, const char* unit) {
    DiskDiamLabel->setText(unit);
    DiamBox->setReadOnly(false);  // the number in the box now counts in the new unit
    CheckDiameterItem(item);
    // The text has not changed, so no signal would come. With 150.0 in the box, going from mm to
    // in makes it count as 150.0 inches; if that is refused, DiskDiameter keeps its last accepted
    // value.
    DiamBoxChange();
}

void TOrvelForm::N100mmClick() { SelectPresetDiameter(N100mm, "mm", "100.0"); }
void TOrvelForm::N125mmClick() { SelectPresetDiameter(N125mm, "mm", "125.0"); }
void TOrvelForm::N150mmClick() { SelectPresetDiameter(N150mm, "mm", "150.0"); }
void TOrvelForm::OthermmClick() { SelectOtherDiameter(Othermm, "mm"); }
void TOrvelForm::N4inClick() { SelectPresetDiameter(N4in, "in", "4.0"); }
void TOrvelForm::N5inClick() { SelectPresetDiameter(N5in, "in", "5.0"); }
void TOrvelForm::N6inClick() { SelectPresetDiameter(N6in, "in", "6.0"); }
void TOrvelForm::OtherinClick() { SelectOtherDiameter(Otherin, "in"); }

void TOrvelForm::N1sqmmClick() {
    SizeLabel->setText(QString::fromUtf8("1 mm\u00B2"));
    SizeLabel->adjustSize();
    N1sqmm->setChecked(true);
    N125sqin->setChecked(false);
    // The count in SpotSquares is kept, so the same number of squares now stands for a different
    // area.
    GridSquareArea = orvel::GridSquareArea1mm;
    ComputeSpotArea();
}

void TOrvelForm::N125sqinClick() {
    SizeLabel->setText(QString::fromUtf8("1/25\u00B2 in\u00B2"));
    SizeLabel->adjustSize();
    N1sqmm->setChecked(false);
    N125sqin->setChecked(true);
    GridSquareArea = orvel::GridSquareArea125in(MmPerInch);
    ComputeSpotArea();
}
