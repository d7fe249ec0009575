#include "ui/Pickers.h"

#include <QEvent>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <optional>
#include <QLineEdit>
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

// A click in the text selects the whole field under it, so that typed
// digits replace the field. The click itself reaches the picker's line edit.
void SelectClickedField(QDateTimeEdit* picker, QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched == picker->findChild<QLineEdit*>())
        picker->setSelectedSection(picker->currentSection());
}

// The number that a field's digits show, or nothing for a field being typed
// into that holds no digits yet, or a name.
std::optional<int> FieldNumber(const QDateTimeEdit* picker, QDateTimeEdit::Section section) {
    bool ok = false;
    const int value = picker->sectionText(section).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool IsDigitKey(const QKeyEvent* event) {
    return event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9 &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

TDatePicker::TDatePicker(QWidget* parent) : QDateEdit(parent) {
    setWrapping(true);
    setCalendarPopup(false);
    setDateRange(FirstPickerDate, LastPickerDate);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    lineEdit()->installEventFilter(this);
    // Connected before any handler, so that a handler that carries (and
    // sets the date from code) leaves its own date as the one reported.
    connect(this, &QDateEdit::dateChanged, this, [this](QDate d) { Reported = d; });
    Reported = date();
}

void TDatePicker::setDate(const QDate& d) {
    QDateEdit::setDate(d);
    Reported = date();
}

void TDatePicker::SetFormat(const QString& format) {
    setDisplayFormat(format);
    DaySectionIndex = 0;
    const QList<FormatSection> sections = SectionsOf(format);
    for (int i = 0; i < sections.size(); ++i)
        if (sections[i].letter == 'd' && sections[i].length <= 2) DaySectionIndex = i;
    SelectDayField();
}

void TDatePicker::FitTextToWidth() {
    if (BaseFont.family().isEmpty()) BaseFont = font();
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    constexpr int TextMargins = 4;  // the edit field's frame and the text's margins, pixels
    const int room = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this).width() -
                     TextMargins;
    // The widest of the year's months on a two-digit day.
    const auto widest = [this](const QFont& f) {
        const QFontMetrics metrics(f);
        int w = 0;
        for (int month = 1; month <= 12; ++month)
            w = std::max(w, metrics.horizontalAdvance(textFromDateTime(QDateTime(QDate(date().year(), month, 28),
                                                                                   QTime(0, 0)))));
        return w;
    };
    constexpr int NarrowestStretch = 60;
    QFont fitted = BaseFont;
    int stretch = fitted.stretch() > 0 ? fitted.stretch() : 100;
    while (widest(fitted) > room && stretch > NarrowestStretch) fitted.setStretch(stretch -= 2);
    setFont(fitted);
}

QDate TDatePicker::ShownDate() const {
    const QDate now = date();
    const int year = FieldNumber(this, YearSection).value_or(now.year());
    const int month = FieldNumber(this, MonthSection).value_or(now.month());
    const int day = FieldNumber(this, DaySection).value_or(now.day());
    const QDate shown(year, month, day);
    return shown.isValid() && shown >= minimumDate() && shown <= maximumDate() ? shown : now;
}

void TDatePicker::ReportShown() {
    if (ShownDate() != Reported) emit dateChanged(ShownDate());
}

void TDatePicker::keyPressEvent(QKeyEvent* event) {
    QDateEdit::keyPressEvent(event);
    // A digit that Qt holds as unfinished: report what the fields show.
    if (IsDigitKey(event)) ReportShown();
}

// Leaving the picker may put an unfinished field back as it was.
void TDatePicker::focusOutEvent(QFocusEvent* event) {
    QDateEdit::focusOutEvent(event);
    ReportShown();
}

void TDatePicker::SelectDayField() {
    if (DaySectionIndex < sectionCount()) setCurrentSectionIndex(DaySectionIndex);
}

bool TDatePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

bool TDatePicker::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = QDateEdit::eventFilter(watched, event);
    SelectClickedField(this, watched, event);
    return handled;
}

TTimePicker::TTimePicker(QWidget* parent) : QTimeEdit(parent) {
    setWrapping(true);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setDisplayFormat(PickerTimeFormat());
    lineEdit()->installEventFilter(this);
    connect(this, &QTimeEdit::timeChanged, this, [this](QTime t) { Reported = t; });
    Reported = time();
}

void TTimePicker::setTime(const QTime& t) {
    QTimeEdit::setTime(t);
    Reported = time();
}

QTime TTimePicker::ShownTime() const {
    const QTime now = time();
    const QTime shown(FieldNumber(this, HourSection).value_or(now.hour()),
                      FieldNumber(this, MinuteSection).value_or(now.minute()),
                      FieldNumber(this, SecondSection).value_or(now.second()));
    return shown.isValid() ? shown : now;
}

void TTimePicker::ReportShown() {
    if (ShownTime() != Reported) emit timeChanged(ShownTime());
}

void TTimePicker::keyPressEvent(QKeyEvent* event) {
    QTimeEdit::keyPressEvent(event);
    if (IsDigitKey(event)) ReportShown();
}

void TTimePicker::focusOutEvent(QFocusEvent* event) {
    QTimeEdit::focusOutEvent(event);
    ReportShown();
}

bool TTimePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

bool TTimePicker::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = QTimeEdit::eventFilter(watched, event);
    SelectClickedField(this, watched, event);
    return handled;
}

QString PickerDateFormat(bool longFormat, const QLocale& locale) {
    QString format = locale.dateFormat(longFormat ? QLocale::LongFormat : QLocale::ShortFormat);
    // A two-digit year would put typed years in the wrong century.
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QRegularExpression("y+"), "yyyy");
    // Qt makes a weekday a field of its own, one that steps within the week,
    // and whose changing name upsets typing in the other fields.
    format.replace(QRegularExpression("\\s*d{3,4}[,.]?\\s*"), " ");
    static const QRegularExpression ends("^[\\s,;]+|[\\s,;]+$");
    return format.remove(ends);
}

QString PickerTimeFormat() {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Drop the time zone, which the picker cannot step, and its separator.
    format.remove(QRegularExpression("\\s*t+\\s*"));
    if (!format.contains('s')) format = QStringLiteral("HH:mm:ss");
    return format.trimmed();
}
