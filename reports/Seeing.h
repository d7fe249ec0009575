// The seeing on the log's two scales, letters E (best), G, F, P and digits
// 1 (best) to 5, read as one: 1 is E, 2 G, 3 F, 4 and 5 P; the other way E
// is 1, G 2, F 3, P 4. The daily reports rank a day's observations by this
// digit and write the seeing in the scale their network asks for.
#pragma once

#include <optional>

#include "log/Observation.h"

namespace orvel {

// 1 (best) to 5: a digit as it is, E 1, G 2, F 3, P 4. Empty for a
// character of neither scale.
std::optional<int> SeeingDigit(char seeing);

// E, G, F or P: a letter as it is, 1 E, 2 G, 3 F, 4 and 5 P.
std::optional<char> SeeingLetter(char seeing);

// How a day's observations are ranked (SeeingRank, NoSeeingRank) is the
// log's, which chooses the day's observation where the data is.

// The ISES USSPS code's seeing b runs the other way, 1 very poor to 5
// exceptional: 6 less the digit, so E is 5, G 4, F 3, P 2, and the log's 5
// is 1.
std::optional<int> UsspsSeeing(char seeing);

// The note that states the mapping, for the reports that rank or convert.
inline constexpr const char* SeeingScaleNote =
    "seeing: E (best), G, F, P and 1 (best) to 5 are read as one scale: 1=E 2=G 3=F 4=P 5=P, E=1 G=2 F=3 P=4";

}  // namespace orvel
