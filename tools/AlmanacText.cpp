#include "tools/AlmanacText.h"

#include <charconv>

namespace orvel {

std::string FixedDecimals(double value, int decimals) {
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

namespace {

constexpr const char* MonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// `text` right-aligned in `width` columns.
std::string Pad(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string DataFileText(int year, const YearTableArray& table, int days) {
    std::string out;
    out += "Solar ephemeris for " + std::to_string(year) + " at 0h UT\n";
    out += "Year Mon Day RA Dec B0 L0 P Min Sec CR\n";
    for (int i = 0; i < days && i < YearTableSlots; ++i) {
        const DailyEphemeris& r = table[i];
        const char* month = r.Month >= 1 && r.Month <= 12 ? MonthNames[r.Month - 1] : "???";
        out += std::to_string(r.Year) + ' ' + month + ' ' + Pad(std::to_string(r.Day), 2) + ' ' +
               Pad(FixedDecimals(r.RA, 6), 9) + ' ' + Pad(FixedDecimals(r.Dec, 6), 10) + ' ' +
               Pad(FixedDecimals(r.B0, 2), 5) + ' ' + Pad(FixedDecimals(r.L0, 2), 6) + ' ' +
               Pad(FixedDecimals(r.P, 2), 6) + ' ' + std::to_string(r.DiamMin) + ' ' +
               Pad(FixedDecimals(r.DiamSec, 1), 4) + ' ' + std::to_string(r.CR) + '\n';
    }
    return out;
}

}  // namespace orvel
