// The texts that orvel-cli reads from its arguments and from the columns of
// its CSV input: dates, times, years, counts and numbers. The numbers follow
// the window's boxes (sunspot/EntryRules.h), with one leading '+' allowed.
#pragma once

#include <optional>
#include <string_view>

#include "ephemeris/SolarInstant.h"

namespace orvelcli {

inline constexpr int FirstYear = 1601;
inline constexpr int LastYear = 9999;

// What a date and a time may be, for the messages.
inline constexpr const char* DateForm = "YYYY-MM-DD, a real date from 1601 to 9999";
inline constexpr const char* TimeForm = "HH:MM or HH:MM:SS, 00:00 to 23:59:59";

// YYYY-MM-DD, a real date of the Gregorian calendar from 1601 to 9999.
bool ReadDate(std::string_view text, orvel::UTInstant& t);
// YYYY-MM, a month of a year from 1601 to 9999: its first and last days.
struct MonthDays {
    orvel::CalendarDate First, Last;
};
std::optional<MonthDays> ReadMonth(std::string_view text);
// HH:MM or HH:MM:SS, 00:00:00 to 23:59:59.
bool ReadTime(std::string_view text, orvel::UTInstant& t);
// A year from `first` to `last`, digits only.
std::optional<int> ReadYear(std::string_view text, int first, int last);
// A whole number of 0 or more that fits an int, digits only.
std::optional<int> ReadCount(std::string_view text);

// A number by one of the window's rules (orvel::AcceptSpotCoordinate and
// the like), after one leading '+': "+12.5" is 12.5; "+", "++5" and "+-5"
// are no number.
template <typename Rule>
std::optional<double> ReadNumber(std::string_view text, Rule rule) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    }
    return rule(text);
}

}  // namespace orvelcli
