// A mean, with the spread of the values it is the mean of.
#pragma once

#include <optional>
#include <span>

namespace orvel::section {

struct MeanAndSpread {
    double Mean = 0;
    std::optional<double> Spread;  // the standard deviation (n - 1), from 2 values
};

// The values' mean (NaN when there are none) and standard deviation, each
// sum taken in the values' order.
MeanAndSpread MeanAndSpreadOf(std::span<const double> values);

}  // namespace orvel::section
