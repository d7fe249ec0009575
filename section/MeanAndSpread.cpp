/*
 * The first pass over the values gives the mean, the second the squared distances from it: 2, 4
 * and 6 give mean 4 and spread sqrt(8 / 2) = 2.
 */
#include "section/MeanAndSpread.h"

#include <cmath>

namespace orvel::section {

MeanAndSpread MeanAndSpreadOf(std::span<const double> values) {
    MeanAndSpread m;
    double sum = 0;
    for (const double v : values) sum += v;
    m.Mean = sum / static_cast<double>(values.size());
    if (values.size() >= 2) {
        double squares = 0;
        for (const double v : values) squares += (v - m.Mean) * (v - m.Mean);
        m.Spread = std::sqrt(squares / static_cast<double>(values.size() - 1));
    }
    return m;
}

}  // namespace orvel::section
