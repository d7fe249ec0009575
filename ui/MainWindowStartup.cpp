// Start-up, the observer boxes, and the way out.
#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTime>

#include "ephemeris/DataFile.h"
#include "sunspot/EntryRules.h"
#include "sunspot/EntryText.h"
#include "ui/Pickers.h"
#include "ui/state/SettingsFile.h"
#include "ui/MainWindow.h"

void TOrvelForm::FormCreate() {
    // 1. Constants and the diagram's remembered places.
    MmPerInch = orvel::DefaultMmPerInch;
    SpotMarkerX = SpotMarkerY = PoleLabelX = PoleLabelY = 0;

    // 2. The stored settings (defaults when there is no file).
    const orvel::StoredSettings stored = orvel::ReadSettingsFile();
    FlipSign = stored.FlipSign;
    MirrorSign = stored.MirrorSign;
    DateStyle = stored.Style == orvel::DateStyle::Long ? 'l' : 's';
    ShortLayout = stored.ShortLayout;
    LongLayout = stored.LongLayout;
    ObserverLat = stored.ObserverLat;
    ObserverLong = stored.ObserverLong;

    // 3. The layout of the stored date style.
    ApplyLayout();
    (DateStyle == 'l' ? DateLong : DateShort)->setChecked(true);
    (DateStyle == 'l' ? DateShort : DateLong)->setChecked(false);

    // 4, 5. Today, at 00:00:00 UT.
    SetDateFromCode(QDate::currentDate());
    SetTimeFromCode(QTime(0, 0, 0));
    DecodeDate();
    DecodeTime();

    // 6, 7. The year's table and the figures of the instant.
    TableYear = UTYear;
    DataFileName = orvel::DataFileNameFor(TableYear);
    LoadYearTable();
    ComputeCard();
    ShowSolarParameters();
    // The observer boxes of step 10 show the position again; this covers a
    // stored observer value that they refuse, which would leave the labels
    // with their design placeholders.
    ShowSolarPosition();

    // 8. The disk diameter, through the menu item that matches it.
    const double d = stored.DiamValue;
    const bool mm = stored.DiamUnit == orvel::DiameterUnit::Millimetres;
    const bool in = stored.DiamUnit == orvel::DiameterUnit::Inches;
    if (mm && d == 100) N100mmClick();
    else if (mm && d == 125) N125mmClick();
    else if (mm && d == 150) N150mmClick();
    else if (mm) {
        DiamBox->setText(QString::fromStdString(orvel::PlainDecimalText(d)));
        OthermmClick();
    } else if (in && d == 4) N4inClick();
    else if (in && d == 5) N5inClick();
    else if (in && d == 6) N6inClick();
    else if (in) {
        DiamBox->setText(QString::fromStdString(orvel::PlainDecimalText(d)));
        OtherinClick();
    } else {
        N150mmClick();  // no usable stored diameter
    }

    // 9. The spot at the centre, and the diagram.
    SpotX = 0;
    SpotY = 0;
    DrawDisk();

    // 10. Start texts; each runs its box's handler.
    XCoordBox->setText("0.0");
    YCoordBox->setText("0.0");
    ObserverLatBox->setText(QString::fromStdString(orvel::PlainDecimalText(ObserverLat)));
    ObserverLongBox->setText(QString::fromStdString(orvel::PlainDecimalText(ObserverLong)));
    SizeBox->setText("0.0");

    // 11. The grid.
    if (stored.Grid == orvel::GridSize::Millimetre) N1sqmmClick();
    else N125sqinClick();

    // 12. The spot's position.
    ComputeCard();
    ShowSpotPosition();

    // The observer's profile, beside the settings.
    ReadProfile();
}

void TOrvelForm::ObserverLatBoxChange() {
    const auto v = orvel::AcceptObserverLatitude(ObserverLatBox->text().toStdString());
    if (!v) return;
    ObserverLat = *v;
    ComputeCard();
    ShowSolarPosition();
}

void TOrvelForm::ObserverLongBoxChange() {
    const auto v = orvel::AcceptObserverLongitude(ObserverLongBox->text().toStdString());
    if (!v) return;
    ObserverLong = *v;  // above 180 already folded to the west
    ComputeCard();
    ShowSolarPosition();
}

void TOrvelForm::ExitClick() { close(); }

void TOrvelForm::FormClose() {
    orvel::SettingsToWrite s;
    s.FlipSign = FlipSign;
    s.MirrorSign = MirrorSign;
    s.DiamUnit = DiamUnit;
    s.DiskDiameter = DiskDiameter;
    s.MmPerInch = MmPerInch;
    s.Style = DateStyle == 'l' ? orvel::DateStyle::Long : orvel::DateStyle::Short;
    s.ShortLayout = ShortLayout;
    s.LongLayout = LongLayout;
    s.Grid = Grid;
    s.ObserverLat = ObserverLat;
    s.ObserverLong = ObserverLong;
    orvel::WriteSettingsFile(s);  // a failed write keeps the old file; nothing to tell
    WriteProfileAtClose();
}
