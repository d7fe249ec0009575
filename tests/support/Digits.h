// Comparing a computed value with a figure printed to some number of decimals.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>

namespace orveltest {

inline int DecimalsOf(const std::string& printed) {
    const std::size_t point = printed.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(printed.size() - point - 1);
}

// True when `value` rounds to `printed` at the printed number of decimals.
inline bool MatchesDigits(double value, const std::string& printed) {
    const double expected = std::strtod(printed.c_str(), nullptr);
    return std::fabs(value - expected) <= 0.5 * std::pow(10.0, -DecimalsOf(printed)) * (1 + 1e-9);
}

}  // namespace orveltest

#define EXPECT_DIGITS(value, printed) \
    EXPECT_TRUE(::orveltest::MatchesDigits((value), (printed))) << #value " = " << (value) << ", expected " << (printed)
