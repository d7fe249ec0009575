// Start-up, the observer boxes, and the way out.
#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTime>

#include "sunspot/EntryRules.h"
#include "sunspot/EntryText.h"
#include "ui/Pickers.h"
#include "ui/state/SettingsFile.h"
#include "ui/MainWindow.h"

void TOrvelForm::FormCreate() {
    // 1. The diagram's remembered places (the session holds the constants).
    SpotMarkerX = SpotMarkerY = PoleLabelX = PoleLabelY = 0;

    // 2. The stored settings (defaults when there is no file).
    const orvel::StoredSettings stored = orvel::ReadSettingsFile();
    Session_.SetOrientation(stored.FlipSign, stored.MirrorSign);
    Session_.SetStyle(stored.Style);
    Session_.ShortLayout() = stored.ShortLayout;
    Session_.LongLayout() = stored.LongLayout;

    // 3. The layout of the stored date style.
    ApplyLayout();
    const bool longStyle = Session_.Style() == orvel::DateStyle::Long;
    (longStyle ? DateLong : DateShort)->setChecked(true);
    (longStyle ? DateShort : DateLong)->setChecked(false);

    // 4, 5. Today, at 00:00:00 UT.
    SetDateFromCode(QDate::currentDate());
    SetTimeFromCode(QTime(0, 0, 0));

    // 6, 7. The year's table and the figures of the instant, for the stored site.
    Session_.SetInstant(WithShownTime(WithShownDate({})));
    Session_.SetObserverLatitude(stored.ObserverLat);
    Session_.SetObserverLongitude(stored.ObserverLong);
    TellOfDataFileNotices();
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
    Session_.SetSpotX(0);
    Session_.SetSpotY(0);
    DrawDisk();

    // 10. Start texts; each runs its box's handler.
    XCoordBox->setText("0.0");
    YCoordBox->setText("0.0");
    ObserverLatBox->setText(QString::fromStdString(orvel::PlainDecimalText(stored.ObserverLat)));
    ObserverLongBox->setText(QString::fromStdString(orvel::PlainDecimalText(stored.ObserverLong)));
    SizeBox->setText("0.0");

    // 11. The grid.
    if (stored.Grid == orvel::GridSize::Millimetre) N1sqmmClick();
    else N125sqinClick();

    // 12. The spot's position.
    ShowSpotPosition();

    // The observer's profile, beside the settings.
    ReadProfile();
}

void TOrvelForm::ObserverLatBoxChange() {
    const auto v = orvel::AcceptObserverLatitude(ObserverLatBox->text().toStdString());
    if (!v) return;
    Show(Session_.SetObserverLatitude(*v));
}

void TOrvelForm::ObserverLongBoxChange() {
    const auto v = orvel::AcceptObserverLongitude(ObserverLongBox->text().toStdString());
    if (!v) return;
    Show(Session_.SetObserverLongitude(*v));  // above 180 already folded to the west
}

void TOrvelForm::ExitClick() { close(); }

void TOrvelForm::FormClose() {
    orvel::SettingsToWrite s;
    const orvel::CardSetup& card = Session_.Card();
    s.FlipSign = card.FlipSign;
    s.MirrorSign = card.MirrorSign;
    s.DiamUnit = card.Unit;
    s.DiskDiameter = card.DiskDiameter;
    s.MmPerInch = Session_.MmPerInch();
    s.Style = Session_.Style();
    s.ShortLayout = Session_.ShortLayout();
    s.LongLayout = Session_.LongLayout();
    s.Grid = card.Grid;
    s.ObserverLat = Session_.Site().Latitude;
    s.ObserverLong = Session_.Site().Longitude;
    orvel::WriteSettingsFile(s);  // a failed write keeps the old file; nothing to tell
    WriteProfileAtClose();
}
