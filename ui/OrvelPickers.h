// The date and time pickers: fields stepped one at a time, each wrapping
// within itself without carrying (the window's handlers do the carrying),
// and Tab moving to the next control rather than to the next field.
#pragma once

#include <QDateEdit>
#include <QTimeEdit>

class TDatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit TDatePicker(QWidget* parent = nullptr);

    // Shows the date in the given format. A weekday in the format is shown
    // but steps as the day of the month does.
    void SetFormat(const QString& format);
    void SelectDayField();
    int DayFieldIndex() const { return DaySectionIndex; }

    void stepBy(int steps) override;

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int DaySectionIndex = 0;
    int WeekdaySectionIndex = -1;
};

class TTimePicker : public QTimeEdit {
    Q_OBJECT
public:
    explicit TTimePicker(QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};

// The locale's long or short date format, with a four-digit year.
QString PickerDateFormat(bool longFormat);
// The locale's time format with hours, minutes and seconds and no time zone.
QString PickerTimeFormat();
