// The "Date & Time Display" menu: the date style and the widths of the boxes.
#include <QAction>
#include <QLabel>

#include "ui/Pickers.h"
#include "ui/MainWindow.h"

namespace {

// Widgets take sizes from 0 to Qt's maximum; a layout from a hand-edited
// file is applied as it stands within those bounds.
int Extent(int pixels) { return std::clamp(pixels, 0, QWIDGETSIZE_MAX); }
int Place(int pixels) { return std::clamp(pixels, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); }

}  // namespace

void TOrvelForm::ApplyLayout() {
    const QDate date = DatePicker->date();
    DatePicker->SetFormat(PickerDateFormat(Session_.Style() == orvel::DateStyle::Long));
    SetDateFromCode(date);  // a new format keeps the date
    PlaceLayout();
}

void TOrvelForm::PlaceLayout() {
    const orvel::DateLayout& l = Session_.Layout();
    DatePicker->setGeometry(Place(l.DateLeft), DatePicker->y(), Extent(l.DateWidth), DatePicker->height());
    DatePicker->FitTextToWidth();
    TimePicker->setGeometry(Place(l.TimeLeft), TimePicker->y(), Extent(l.TimeWidth), TimePicker->height());
    UTCaption->setGeometry(Place(l.UTLeft), UTCaption->y(), Extent(l.UTWidth), UTCaption->height());
}

void TOrvelForm::DateShortClick() {
    Session_.SetStyle(orvel::DateStyle::Short);
    ApplyLayout();
    DateShort->setChecked(true);
    DateLong->setChecked(false);
}

void TOrvelForm::DateLongClick() {
    Session_.SetStyle(orvel::DateStyle::Long);
    ApplyLayout();
    DateLong->setChecked(true);
    DateShort->setChecked(false);
}

namespace {

void ShowMenuState(const orvel::LayoutMenuState& s, QAction* increaseDate, QAction* decreaseDate,
                   QAction* increaseTime, QAction* decreaseTime) {
    increaseDate->setEnabled(s.IncreaseDateEnabled);
    decreaseDate->setEnabled(s.DecreaseDateEnabled);
    increaseTime->setEnabled(s.IncreaseTimeEnabled);
    decreaseTime->setEnabled(s.DecreaseTimeEnabled);
}

}  // namespace

void TOrvelForm::IncreaseDateWindow1Click() {
    orvel::IncreaseDateWindow(Session_.Layout(), Session_.LayoutMenus());
    ShowMenuState(Session_.LayoutMenus(), IncreaseDateWindow1, DecreaseDateWindow1, IncreaseTimeWindow1, DecreaseTimeWindow1);
    PlaceLayout();
}

void TOrvelForm::DecreaseDateWindow1Click() {
    orvel::DecreaseDateWindow(Session_.Layout(), Session_.LayoutMenus());
    ShowMenuState(Session_.LayoutMenus(), IncreaseDateWindow1, DecreaseDateWindow1, IncreaseTimeWindow1, DecreaseTimeWindow1);
    PlaceLayout();
}

void TOrvelForm::IncreaseTimeWindow1Click() {
    orvel::IncreaseTimeWindow(Session_.Layout(), Session_.LayoutMenus());
    ShowMenuState(Session_.LayoutMenus(), IncreaseDateWindow1, DecreaseDateWindow1, IncreaseTimeWindow1, DecreaseTimeWindow1);
    PlaceLayout();
}

void TOrvelForm::DecreaseTimeWindow1Click() {
    orvel::DecreaseTimeWindow(Session_.Layout(), Session_.LayoutMenus());
    ShowMenuState(Session_.LayoutMenus(), IncreaseDateWindow1, DecreaseDateWindow1, IncreaseTimeWindow1, DecreaseTimeWindow1);
    PlaceLayout();
}
