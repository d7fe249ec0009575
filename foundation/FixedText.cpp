#include "foundation/FixedText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace orvel {

namespace {

// Room for the longest fixed rendering of a double: 309 integer digits,
// sign, point and up to 60 decimals.
constexpr std::size_t TextRoom = 380;

}  // namespace

std::string FixedDecimals(double value, int decimals) {
    if (std::isnan(value)) return "nan";
    char buf[TextRoom];
    // Adding zero turns a negative zero into a positive one.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value + 0.0, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

std::string HalfAwayDecimals(double value, int decimals) {
    if (!std::isfinite(value) || value == 0.0) return FixedDecimals(value, decimals);
    // The decimal exponent, from the value's 15 significant digits.
    constexpr int Significant = 15;
    char sci[64];
    const auto [sciEnd, sciEc] =
        std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, Significant - 1);
    if (sciEc != std::errc()) return FixedDecimals(value, decimals);
    const std::string_view sciText(sci, static_cast<std::size_t>(sciEnd - sci));
    const std::size_t e = sciText.find('e');
    const char* from = sciText.data() + e + 1;
    if (*from == '+') ++from;  // from_chars takes a '-' only
    int exponent = 0;
    if (e == std::string_view::npos || std::from_chars(from, sciEnd, exponent).ec != std::errc())
        return FixedDecimals(value, decimals);
    const int digits = std::max(decimals, Significant - 1 - exponent);
    if (digits == decimals || digits > 340) return FixedDecimals(value, decimals);

    std::string text = FixedDecimals(value, digits);
    const std::size_t point = text.find('.');
    const std::size_t end = decimals == 0 ? point : point + 1 + static_cast<std::size_t>(decimals);
    const bool up = text[decimals == 0 ? point + 1 : end] >= '5';
    text.resize(end);
    if (up) {
        std::size_t i = end;
        bool carry = true;
        while (carry && i-- > 0) {
            if (text[i] == '.' || text[i] == '-') continue;
            if (text[i] == '9') {
                text[i] = '0';
            } else {
                ++text[i];
                carry = false;
            }
        }
        if (carry) text.insert(text[0] == '-' ? 1 : 0, 1, '1');
    }
    // A negative that rounds to zero is zero.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string ShortestText(double value) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

}  // namespace orvel
