#include "sunspot/NumericText.h"

#include <charconv>
#include <cmath>

namespace orvel {

namespace {

bool HasNumericForm(std::string_view text) {
    if (text.empty()) return false;
    if (text.front() == '-') {
        if (text.size() == 1) return false;
        text.remove_prefix(1);
    }
    int points = 0;
    for (const char c : text) {
        if (c == '.') {
            if (++points > 1) return false;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The magnitude of an unsigned digits-and-point text; infinity when it
// does not fit in a double.
double Magnitude(std::string_view digits) {
    if (digits == ".") return 0.0;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                           std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Too large, or so small that it reads as zero.
        const std::string_view whole = digits.substr(0, digits.find('.'));
        return whole.find_first_not_of('0') == std::string_view::npos ? 0.0 : HUGE_VAL;
    }
    if (ec != std::errc() || end != digits.data() + digits.size()) return 0.0;
    return value;
}

}  // namespace

double NumericTextValue(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const double value = Magnitude(text);
    return negative ? -value : value;
}

std::optional<double> ReadNumericText(std::string_view text) {
    if (!HasNumericForm(text)) return std::nullopt;
    const double value = NumericTextValue(text);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

bool IsNumericText(std::string text) { return ReadNumericText(text).has_value(); }

}  // namespace orvel
