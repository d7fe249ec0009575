#include "readouts/NumberText.h"

#include <charconv>
#include <cmath>

namespace orvel {

namespace {

// Room for the longest fixed rendering of a double: 309 integer digits,
// sign, point and decimals.
constexpr std::size_t TextRoom = 340;

std::string Fixed(double v, int decimals) {
    if (std::isnan(v)) return "nan";
    char buf[TextRoom];
    // Adding zero turns a negative zero into a positive one.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v + 0.0, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace

std::string WholeText(double whole) {
    if (std::isnan(whole)) return "nan";
    char buf[TextRoom];
    // Shortest fixed form: the digits of the value, no decimals for a whole number.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, whole + 0.0, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string IntText(std::int64_t n) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string Fix1(double rounded) { return Fixed(rounded, 1); }
std::string Fix2(double rounded) { return Fixed(rounded, 2); }

double TenthsCount(double x) { return std::floor(x * 10 + 0.5); }
double HundredthsCount(double x) { return std::floor(x * 100 + 0.5); }

}  // namespace orvel
