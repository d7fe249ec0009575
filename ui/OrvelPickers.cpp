#include "ui/OrvelPickers.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// The sections of a date/time format in display order, as Qt splits it:
// runs of one pattern letter; quoted text and other characters separate them.
struct FormatSection {
    QChar letter;
    int length;
};

QList<FormatSection> SectionsOf(const QString& format) {
    static const QString Letters = QStringLiteral("dMyhHmszaAPt");
    QList<FormatSection> sections;
    bool quoted = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == '\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted || !Letters.contains(c)) {
            ++i;
            continue;
        }
        int j = i;
        while (j < format.size() && format[j] == c) ++j;
        // "AP" / "ap" is one section.
        if ((c == 'A' || c == 'a') && j < format.size() && (format[j] == 'P' || format[j] == 'p')) ++j;
        sections.append({c, j - i});
        i = j;
    }
    return sections;
}

// The minimum and maximum dates of the Windows date picker, which the
// program's users know.
const QDate FirstPickerDate(1601, 1, 1);
const QDate LastPickerDate(9999, 12, 31);

}  // namespace

TDatePicker::TDatePicker(QWidget* parent) : QDateEdit(parent) {
    setWrapping(true);
    setCalendarPopup(false);
    setDateRange(FirstPickerDate, LastPickerDate);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
}

void TDatePicker::SetFormat(const QString& format) {
    setDisplayFormat(format);
    DaySectionIndex = 0;
    WeekdaySectionIndex = -1;
    const QList<FormatSection> sections = SectionsOf(format);
    for (int i = 0; i < sections.size(); ++i) {
        if (sections[i].letter != 'd') continue;
        if (sections[i].length >= 3) WeekdaySectionIndex = i;
        else DaySectionIndex = i;
    }
    SelectDayField();
}

void TDatePicker::SelectDayField() {
    if (DaySectionIndex < sectionCount()) setCurrentSectionIndex(DaySectionIndex);
}

void TDatePicker::stepBy(int steps) {
    // The weekday is not a field of its own: it steps the day of the month.
    if (WeekdaySectionIndex >= 0 && currentSectionIndex() == WeekdaySectionIndex) {
        setCurrentSectionIndex(DaySectionIndex);
        QDateEdit::stepBy(steps);
        setCurrentSectionIndex(WeekdaySectionIndex);
        return;
    }
    QDateEdit::stepBy(steps);
}

bool TDatePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

void TDatePicker::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    if (currentSectionIndex() == WeekdaySectionIndex) SelectDayField();
}

TTimePicker::TTimePicker(QWidget* parent) : QTimeEdit(parent) {
    setWrapping(true);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setDisplayFormat(PickerTimeFormat());
}

bool TTimePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

QString PickerDateFormat(bool longFormat) {
    QString format = QLocale::system().dateFormat(longFormat ? QLocale::LongFormat : QLocale::ShortFormat);
    // A two-digit year would put typed years in the wrong century.
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QRegularExpression("y+"), "yyyy");
    return format;
}

QString PickerTimeFormat() {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Drop the time zone, which the picker cannot step, and its separator.
    format.remove(QRegularExpression("\\s*t+\\s*"));
    if (!format.contains('s')) format = QStringLiteral("HH:mm:ss");
    return format.trimmed();
}
