// The sunspot boxes and the orientation, diameter and grid menus.
#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include "sunspot/EntryRules.h"
#include "ui/MainWindow.h"

namespace {

const char* UnitText(orvel::DiameterUnit unit) { return unit == orvel::DiameterUnit::Inches ? "in" : "mm"; }

}  // namespace

void TOrvelForm::XCoordBoxChange() {
    const auto v = orvel::AcceptSpotCoordinate(XCoordBox->text().toStdString());
    if (!v) return;  // the last accepted value stays in force
    Show(Session_.SetSpotX(*v));
}

void TOrvelForm::YCoordBoxChange() {
    const auto v = orvel::AcceptSpotCoordinate(YCoordBox->text().toStdString());
    if (!v) return;
    Show(Session_.SetSpotY(*v));
}

void TOrvelForm::SizeBoxChange() {
    const auto v = orvel::AcceptSpotSquares(SizeBox->text().toStdString());
    if (!v) return;
    Show(Session_.SetSpotSquares(*v));
}

void TOrvelForm::DiamBoxChange() {
    const auto mm =
        orvel::AcceptDiskDiameter(DiamBox->text().toStdString(), Session_.Card().Unit, Session_.MmPerInch());
    if (!mm) return;
    Show(Session_.SetDiskDiameter(*mm));
}

// The orientation changes the position, not the area.
void TOrvelForm::FlipMenuClick() {
    Show(Session_.Flip());
}

void TOrvelForm::MirrorMenuClick() {
    Show(Session_.Mirror());
}

void TOrvelForm::CheckDiameterItem(QAction* item) {
    for (QAction* a : {N100mm, N125mm, N150mm, Othermm, N4in, N5in, N6in, Otherin}) a->setChecked(a == item);
}

// The unit first, so that the diameter is read in it; the box's change
// handler then recomputes and redraws, once.
void TOrvelForm::SelectPresetDiameter(QAction* item, orvel::DiameterUnit unit, const char* text) {
    Session_.SetDiameterUnit(unit);
    DiskDiamLabel->setText(UnitText(unit));
    if (DiamBox->text() != text) DiamBox->setText(text);  // runs DiamBoxChange
    else DiamBoxChange();
    DiamBox->setReadOnly(true);
    CheckDiameterItem(item);
}

void TOrvelForm::SelectOtherDiameter(QAction* item, orvel::DiameterUnit unit) {
    Session_.SetDiameterUnit(unit);
    DiskDiamLabel->setText(UnitText(unit));
    DiamBox->setReadOnly(false);  // the number in the box now counts in the new unit
    CheckDiameterItem(item);
    DiamBoxChange();
}

void TOrvelForm::N100mmClick() { SelectPresetDiameter(N100mm, orvel::DiameterUnit::Millimetres, "100.0"); }
void TOrvelForm::N125mmClick() { SelectPresetDiameter(N125mm, orvel::DiameterUnit::Millimetres, "125.0"); }
void TOrvelForm::N150mmClick() { SelectPresetDiameter(N150mm, orvel::DiameterUnit::Millimetres, "150.0"); }
void TOrvelForm::OthermmClick() { SelectOtherDiameter(Othermm, orvel::DiameterUnit::Millimetres); }
void TOrvelForm::N4inClick() { SelectPresetDiameter(N4in, orvel::DiameterUnit::Inches, "4.0"); }
void TOrvelForm::N5inClick() { SelectPresetDiameter(N5in, orvel::DiameterUnit::Inches, "5.0"); }
void TOrvelForm::N6inClick() { SelectPresetDiameter(N6in, orvel::DiameterUnit::Inches, "6.0"); }
void TOrvelForm::OtherinClick() { SelectOtherDiameter(Otherin, orvel::DiameterUnit::Inches); }

// The grid changes the area only.
void TOrvelForm::SelectGrid(orvel::GridSize grid) {
    const bool mm = grid == orvel::GridSize::Millimetre;
    SizeLabel->setText(mm ? QString::fromUtf8("1 mm\u00B2") : QString::fromUtf8("(1/25 in)\u00B2"));
    SizeLabel->adjustSize();
    N1sqmm->setChecked(mm);
    N125sqin->setChecked(!mm);
    Show(Session_.SetGrid(grid));
}

void TOrvelForm::N1sqmmClick() { SelectGrid(orvel::GridSize::Millimetre); }
void TOrvelForm::N125sqinClick() { SelectGrid(orvel::GridSize::TwentyFifthInch); }
