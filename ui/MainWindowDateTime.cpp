// The date and time pickers. Their fields wrap within themselves; the
// handlers carry a wrapped field into the next one. Every date or time set
// from code is set with the picker's signals blocked, so that only the
// user's changes reach the handlers.
#include <QSignalBlocker>

#include "ui/Pickers.h"
#include "ui/MainWindow.h"
#include "ui/state/PickerCarry.h"

void TOrvelForm::SetDateFromCode(const QDate& date) {
    const QSignalBlocker block(DatePicker);
    // Out of the picker's range the date stays as it is.
    if (date >= DatePicker->minimumDate() && date <= DatePicker->maximumDate()) DatePicker->setDate(date);
    else DatePicker->setDate(DatePicker->date());
}

void TOrvelForm::SetTimeFromCode(const QTime& time) {
    const QSignalBlocker block(TimePicker);
    TimePicker->setTime(time);
}

orvel::UTInstant TOrvelForm::WithShownDate(orvel::UTInstant t) const {
    const QDate date = DatePicker->ShownDate();
    t.UTYear = date.year();
    t.UTMonth = date.month();
    t.UTDay = date.day();
    return t;
}

orvel::UTInstant TOrvelForm::WithShownTime(orvel::UTInstant t) const {
    const QTime time = TimePicker->ShownTime();
    t.UTHour = time.hour();
    t.UTMinute = time.minute();
    t.UTSecond = time.second();
    return t;
}

void TOrvelForm::DatePickerChange() {
    const orvel::UTInstant before = Session_.Instant();
    orvel::UTInstant t = WithShownDate(before);
    const int carry = orvel::DateCarryDays(before.UTYear, before.UTMonth, before.UTDay, t.UTMonth, t.UTDay);
    // Setting the date from code also makes the picker forget a day that a
    // month step clamped (31 January to 28 February), so the next month step
    // starts from the date shown. Digits still being typed are left alone.
    const QDate shown = DatePicker->ShownDate();
    if (carry != 0 || shown == DatePicker->date()) SetDateFromCode(shown.addDays(carry));
    if (carry != 0) t = WithShownDate(t);
    Show(Session_.SetInstant(t));
}

void TOrvelForm::TimePickerChange() {
    const orvel::UTInstant before = Session_.Instant();
    orvel::UTInstant t = WithShownTime(before);
    const int carry = orvel::TimeCarrySeconds(before.UTMinute, before.UTSecond, t.UTMinute, t.UTSecond);
    if (carry != 0) {
        SetTimeFromCode(TimePicker->ShownTime().addSecs(carry));  // the time of day wraps at midnight
        t = WithShownTime(t);
    }
    if (const int days = orvel::HourCarryDays(before.UTHour, t.UTHour)) {
        SetDateFromCode(DatePicker->date().addDays(days));
        t = WithShownDate(t);
    }
    Show(Session_.SetInstant(t));
}
