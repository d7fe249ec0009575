#include "section/SilsoDaily.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "foundation/FileRead.h"

namespace orvel::section {

namespace {

constexpr std::size_t SilsoFields = 8;
constexpr std::size_t MaxFileBytes = std::size_t{64} << 20;
// The mark of a day without a value.
constexpr double Missing = -1.0;

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole field as a number, or none.
template <typename T>
std::optional<T> Number(std::string_view field) {
    field = Trimmed(field);
    // from_chars takes no '+' (nor does SILSO write one).
    T v{};
    const std::from_chars_result r = std::from_chars(field.data(), field.data() + field.size(), v);
    if (field.empty() || r.ec != std::errc() || r.ptr != field.data() + field.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    return v;
}

// The day of one line, or the reason it is not one.
struct LineReading {
    SilsoDay Day;
    std::string Problem;
};

LineReading ReadLine(std::string_view line) {
    LineReading r;
    std::string_view fields[SilsoFields];
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t semicolon = line.find(';', start);
        if (count == SilsoFields) {
            r.Problem = "it has more than 8 fields separated by ';'";
            return r;
        }
        fields[count++] = line.substr(start, semicolon == std::string_view::npos ? std::string_view::npos
                                                                                   : semicolon - start);
        if (semicolon == std::string_view::npos) break;
        start = semicolon + 1;
    }
    if (count != SilsoFields) {
        r.Problem = "it has " + std::to_string(count) +
                    (count == 1 ? " field" : " fields") + " separated by ';', not the 8 of SILSO's daily file";
        return r;
    }
    const std::optional<int> year = Number<int>(fields[0]), month = Number<int>(fields[1]),
                             day = Number<int>(fields[2]);
    if (!year || !month || !day) {
        r.Problem = "its date \"" + std::string(Trimmed(fields[0])) + ";" + std::string(Trimmed(fields[1])) + ";" +
                    std::string(Trimmed(fields[2])) + "\" is not a year, month and day";
        return r;
    }
    r.Day.Day = {*year, *month, *day};
    if (!IsSectionDay(r.Day.Day)) {
        r.Problem = "its date " + DateText(r.Day.Day) + " is not a day of the calendar";
        return r;
    }
    const std::optional<double> decimalYear = Number<double>(fields[3]);
    const std::optional<double> number = Number<double>(fields[4]);
    const std::optional<double> deviation = Number<double>(fields[5]);
    const std::optional<int> observations = Number<int>(fields[6]);
    const std::string_view definitive = Trimmed(fields[7]);
    if (!decimalYear) r.Problem = "its decimal year is not a number";
    else if (!number || (*number < 0 && *number != Missing)) r.Problem = "its sunspot number is not 0 or more, nor -1";
    else if (!deviation || (*deviation < 0 && *deviation != Missing))
        r.Problem = "its standard deviation is not 0 or more, nor -1";
    else if (!observations || *observations < 0) r.Problem = "its number of observations is not 0 or more";
    else if (definitive != "0" && definitive != "1")
        r.Problem = "its last field is not 1 (definitive) or 0 (provisional)";
    if (!r.Problem.empty()) return r;
    r.Day.DecimalYear = *decimalYear;
    if (*number != Missing) r.Day.Number = *number;
    if (*deviation != Missing) r.Day.Deviation = *deviation;
    r.Day.Observations = *observations;
    r.Day.Definitive = definitive == "1";
    return r;
}

}  // namespace

SilsoReading ReadSilsoDaily(std::string_view text) {
    SilsoReading reading;
    std::int64_t lineNumber = 0;
    const auto refuse = [&](const std::string& why) {
        reading.Days.clear();
        reading.Problem = "line " + std::to_string(lineNumber) + ": " + why;
        return reading;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n', at);
        std::string_view line = text.substr(at, newline == std::string_view::npos ? std::string_view::npos : newline - at);
        at = newline == std::string_view::npos ? text.size() : newline + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > SilsoMaxLineBytes)
            return refuse("it is longer than " + std::to_string(SilsoMaxLineBytes) + " bytes");
        if (Trimmed(line).empty()) continue;
        LineReading r = ReadLine(line);
        if (!r.Problem.empty()) return refuse(r.Problem);
        if (!reading.Days.empty() && !(reading.Days.back().Day < r.Day.Day))
            return refuse(DateText(r.Day.Day) + " does not follow " + DateText(reading.Days.back().Day));
        reading.Days.push_back(r.Day);
    }
    return reading;
}

SilsoReading ReadSilsoDailyFile(const std::string& path) {
    const FileBytes file = ReadSmallFile(path, MaxFileBytes);
    SilsoReading reading;
    switch (file.Status) {
        case FileStatus::Read: break;
        case FileStatus::Missing: reading.Problem = path + " does not exist"; return reading;
        case FileStatus::NotRegular: reading.Problem = path + " is not a regular file"; return reading;
        case FileStatus::Unreadable:
            reading.Problem = path + " cannot be read: " + SystemReason(file.Error);
            return reading;
        case FileStatus::TooLarge:
            reading.Problem = path + " is larger than SILSO's daily file can be (64 MiB)";
            return reading;
    }
    reading = ReadSilsoDaily(file.Bytes);
    if (!reading.Problem.empty()) reading.Problem = path + ", " + reading.Problem;
    return reading;
}

const SilsoDay* FindSilsoDay(std::span<const SilsoDay> days, const CalendarDate& day) {
    const auto it =
        std::lower_bound(days.begin(), days.end(), day, [](const SilsoDay& d, const CalendarDate& v) { return d.Day < v; });
    return it != days.end() && it->Day == day ? &*it : nullptr;
}

}  // namespace orvel::section
