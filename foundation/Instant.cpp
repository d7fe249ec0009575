#include "foundation/Instant.h"

#include <cstdio>

#include "foundation/Calendar.h"
#include "foundation/Digits.h"

namespace orvel {

namespace {

// Fields that the fixed-width writers take as they are.
bool PlainDate(const CalendarDate& d) {
    return d.Year >= 0 && d.Year <= 9999 && d.Month >= 0 && d.Month <= 99 && d.Day >= 0 && d.Day <= 99;
}

bool PlainClock(const UTInstant& t) {
    return t.UTHour >= 0 && t.UTHour <= 99 && t.UTMinute >= 0 && t.UTMinute <= 99 && t.UTSecond >= 0 &&
           t.UTSecond <= 99;
}

}  // namespace

bool IsCalendarDate(const CalendarDate& d) {
    return d.Month >= 1 && d.Month <= 12 && d.Day >= 1 && d.Day <= MonthLength(d.Year, d.Month);
}

CalendarDate DaysAfter(CalendarDate d, int days) {
    d.Day += days;
    while (d.Day > MonthLength(d.Year, d.Month)) {
        d.Day -= MonthLength(d.Year, d.Month);
        if (++d.Month > 12) {
            d.Month = 1;
            ++d.Year;
        }
    }
    while (d.Day < 1) {
        if (--d.Month < 1) {
            d.Month = 12;
            --d.Year;
        }
        d.Day += MonthLength(d.Year, d.Month);
    }
    return d;
}

double UTInstant::JulianDay() const { return orvel::JulianDay(UTYear, UTMonth, UTDay, UTHour, UTMinute, UTSecond); }

bool IsCalendarInstant(const UTInstant& t) {
    return IsCalendarDate(t.Date()) && t.UTHour >= 0 && t.UTHour <= 23 && t.UTMinute >= 0 && t.UTMinute <= 59 &&
           t.UTSecond >= 0 && t.UTSecond <= 59;
}

double DaysBetween(const UTInstant& from, const UTInstant& to) { return to.JulianDay() - from.JulianDay(); }

char* PutDate(const CalendarDate& d, char* out) {
    out = PutFourDigits(d.Year, out);
    *out++ = '-';
    out = PutTwoDigits(d.Month, out);
    *out++ = '-';
    return PutTwoDigits(d.Day, out);
}

char* PutClockSeconds(const UTInstant& t, char* out) {
    out = PutTwoDigits(t.UTHour, out);
    *out++ = ':';
    out = PutTwoDigits(t.UTMinute, out);
    *out++ = ':';
    return PutTwoDigits(t.UTSecond, out);
}

std::string DateText(const CalendarDate& d) {
    char text[40];
    if (PlainDate(d)) return std::string(text, PutDate(d, text));
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
    return text;
}

std::string BasicDateText(const CalendarDate& d) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.Year, d.Month, d.Day);
    return text;
}

std::string ClockText(const UTInstant& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(t.UTHour), static_cast<int>(t.UTMinute));
    return text;
}

std::string HhmmText(const UTInstant& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d", static_cast<int>(t.UTHour), static_cast<int>(t.UTMinute));
    return text;
}

std::string ClockSecondsText(const UTInstant& t) {
    char text[40];
    if (PlainClock(t)) return std::string(text, PutClockSeconds(t, text));
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(t.UTHour), static_cast<int>(t.UTMinute),
                  static_cast<int>(t.UTSecond));
    return text;
}

std::string DateClockText(const UTInstant& t) { return DateText(t.Date()) + " " + ClockText(t); }

std::string InstantText(const UTInstant& t) { return DateText(t.Date()) + " " + ClockSecondsText(t) + " UT"; }

std::optional<CalendarDate> ReadDateFields(std::string_view text) {
    const bool month = text.size() == 7, day = text.size() == 10;
    if ((!month && !day) || text[4] != '-' || (day && text[7] != '-')) return std::nullopt;
    const auto y = DigitsAt(text, 0, 4), m = DigitsAt(text, 5, 2);
    const auto d = day ? DigitsAt(text, 8, 2) : std::optional<int>(0);
    if (!y || !m || !d) return std::nullopt;
    return CalendarDate{*y, *m, *d};
}

std::optional<CalendarDate> ReadIsoDate(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    const auto d = ReadDateFields(text);
    if (!d || !IsCalendarDate(*d)) return std::nullopt;
    return d;
}

std::optional<UTInstant> ReadIsoClock(std::string_view text, const CalendarDate& on) {
    if ((text.size() != 5 && text.size() != 8) || text[2] != ':') return std::nullopt;
    if (text.size() == 8 && text[5] != ':') return std::nullopt;
    const auto h = DigitsAt(text, 0, 2), n = DigitsAt(text, 3, 2);
    const auto s = text.size() == 8 ? DigitsAt(text, 6, 2) : std::optional<int>(0);
    if (!h || !n || !s || *h > 23 || *n > 59 || *s > 59) return std::nullopt;
    return UTInstant::At(on, *h, *n, *s);
}

}  // namespace orvel
