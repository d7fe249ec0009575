// Tick marks of a plot's axis: round values, 1, 2 or 5 times a power of
// ten apart, and as many decimals as the step needs. The butterfly
// diagram's page and the windows' plots take the same ticks.
#pragma once

#include <vector>

namespace orvel {

// The smallest step of 1, 2 or 5 times a power of ten that puts at most
// `most` ticks in `span`; 1 for a span that is not above 0, and span / most
// for one below the powers of ten a double holds.
double TickStep(double span, int most);

// The multiples of `step` from `from` to `to`, both ends included, counted
// in whole steps so that no rounding creeps along the axis (at most 1000).
std::vector<double> TickValues(double from, double to, double step);

// The decimals a step of that size shows, from 0 to `most`.
int TickDecimals(double step, int most);

}  // namespace orvel
