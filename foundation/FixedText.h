// Numbers as text in the classic "C" form, whatever the user's locale.
#pragma once

#include <string>

namespace orvel {

// `value` with exactly `decimals` digits after the point, '-' for negatives
// but never for a zero ("0.00", not "-0.00"); any magnitude keeps all its
// digits. NaN gives "nan" and the infinities "inf" and "-inf".
std::string FixedDecimals(double value, int decimals);

// `value` rounded to `decimals` digits after the point, a half away from
// zero (23.25 gives "23.3", -0.125 gives "-0.13"), as every mean and smoothed
// number is shown. The value is first taken to 15 significant digits, the
// decimal a mean of whole numbers stands for: 23.15 is held as
// 23.1499999999999986, and rounds to "23.2". Zero is never "-0.0".
std::string HalfAwayDecimals(double value, int decimals);

// The shortest text that reads back as the same double ("0.1", "1e+300").
std::string ShortestText(double value);

}  // namespace orvel
