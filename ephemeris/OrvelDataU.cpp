#include "ephemeris/OrvelDataU.h"

namespace orvel {

// The generated tables are not in yet: every year falls through to the formulas.
bool HasBuiltInYear(int) { return false; }

int CopyBuiltInYear(int, YearTableArray&) { return 0; }

}  // namespace orvel
