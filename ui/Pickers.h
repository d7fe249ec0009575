// The date and time pickers: fields stepped one at a time, each wrapping
// within itself without carrying (the window's handlers do the carrying),
// and Tab moving to the next control rather than to the next field.
//
// Typed digits are reported one keystroke at a time. Qt holds a first digit
// such as the 2 of 23 as an unfinished text and reports one change, from 00
// to 23, which the carry rules would take for a wrap. The pickers report
// the value that the fields show after every digit (00, 02, 23), so that the
// carry rules see what the user typed.
//
// What the fields show is compared with the last value reported, not with
// the editor's own value: Qt leaves that value alone while a field holds an
// unfinished digit, so typing 30 over the minutes of 11:30 went 11:30,
// 11:03 (reported) and back to 11:30, which Qt had never left and did not
// report, and the window went on using 11:03. A time or date set from code
// (signals blocked) is the one the handlers hold from then on.
#pragma once

#include <QDateEdit>
#include <QLocale>
#include <QTimeEdit>

class TDatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit TDatePicker(QWidget* parent = nullptr);
    // QDateEdit::setDate, noting the date as the one the handlers hold.
    void setDate(const QDate& date);

    // Shows the date in the given format, with the day field selected.
    void SetFormat(const QString& format);
    void SelectDayField();
    // Narrows the font, down to a limit, until the widest date of the format
    // fits the box as it is laid out: a short date in a narrow box must not
    // lose its year's last digits.
    void FitTextToWidth();
    // The date as the fields show it, digits typed so far included where
    // they make a date of the picker's range.
    QDate ShownDate() const;

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Reports the date shown when the handlers were last told another.
    void ReportShown();

    int DaySectionIndex = 0;
    QFont BaseFont;
    QDate Reported;
};

class TTimePicker : public QTimeEdit {
    Q_OBJECT
public:
    explicit TTimePicker(QWidget* parent = nullptr);
    // QTimeEdit::setTime, noting the time as the one the handlers hold.
    void setTime(const QTime& time);
    // The time as the fields show it, digits typed so far included.
    QTime ShownTime() const;

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Reports the time shown when the handlers were last told another.
    void ReportShown();

    QTime Reported;
};

// The locale's long or short date format, with a four-digit year and
// without the weekday: the fields are day, month and year.
QString PickerDateFormat(bool longFormat, const QLocale& locale = QLocale::system());
// The locale's time format with hours, minutes and seconds and no time zone.
QString PickerTimeFormat();
