// The day and the instant that every layer passes: a date of the Gregorian
// calendar, and a second of Universal Time on one. They are compared as
// they read (year, month, day, then hour, minute, second), counted in
// Julian days, and written and read in the ISO forms that the files, the
// reports and the command line use: 2024-03-05, 08:30, 0830 and 08:30:15.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvel {

struct CalendarDate {
    int Year = 0, Month = 0, Day = 0;
    friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// True when the calendar has the date: a month 1 to 12 and a day of it.
// Whatever year a caller takes is its own rule.
bool IsCalendarDate(const CalendarDate& d);

// The date `days` days after `d` (before it when negative), carried
// through the months and years.
CalendarDate DaysAfter(CalendarDate d, int days);

// The six whole fields under the names the program has always given them.
struct UTInstant {
    std::int32_t UTYear = 0, UTMonth = 0, UTDay = 0;
    std::int32_t UTHour = 0, UTMinute = 0, UTSecond = 0;

    friend auto operator<=>(const UTInstant&, const UTInstant&) = default;

    CalendarDate Date() const { return {UTYear, UTMonth, UTDay}; }
    // The Julian Day of the instant (foundation/Calendar.h's JulianDay).
    double JulianDay() const;
    // 0h UT of the date, or the time of day given.
    static UTInstant At(const CalendarDate& d, int hour = 0, int minute = 0, int second = 0) {
        return {d.Year, d.Month, d.Day, hour, minute, second};
    }
};

// True when the instant is a date of the calendar and a time of day
// (00:00:00 to 23:59:59).
bool IsCalendarInstant(const UTInstant& t);

// Days from `from` to `to`, negative when `to` is earlier: the difference
// of their Julian Days.
double DaysBetween(const UTInstant& from, const UTInstant& to);

// ---- Written ------------------------------------------------------------
// Each field with its leading zeros, as printf's %04d and %02d write it,
// whatever the values.

// "2024-03-05".
std::string DateText(const CalendarDate& d);
// "20240305", as NOAA names its files.
std::string BasicDateText(const CalendarDate& d);
// "08:30" and "0830": whole minutes, the seconds dropped; "08:30:15".
std::string ClockText(const UTInstant& t);
std::string HhmmText(const UTInstant& t);
std::string ClockSecondsText(const UTInstant& t);
// "2024-03-05 08:30", as the reports' notes name an observation.
std::string DateClockText(const UTInstant& t);
// "2024-03-05 08:30:15 UT", as messages name an instant.
std::string InstantText(const UTInstant& t);

// The same "2024-03-05" and "08:30:15" into `out`, which holds 10 and 8
// characters, for the writers of many rows; each gives the place after
// them. For years 0 to 9999 and fields 0 to 99 (the date of any record).
char* PutDate(const CalendarDate& d, char* out);
char* PutClockSeconds(const UTInstant& t, char* out);

// ---- Read ---------------------------------------------------------------

// The fields of "YYYY-MM-DD", or of "YYYY-MM" with a Day of 0, digits in
// every place: what the text writes, not yet held against the calendar.
std::optional<CalendarDate> ReadDateFields(std::string_view text);
// "YYYY-MM-DD", a date of the calendar.
std::optional<CalendarDate> ReadIsoDate(std::string_view text);
// "HH:MM" or "HH:MM:SS", 00:00 to 23:59:59, as a time of the day `on`.
std::optional<UTInstant> ReadIsoClock(std::string_view text, const CalendarDate& on = {});

}  // namespace orvel
