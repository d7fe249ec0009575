// Must not compile: the instant and the date are the foundation's, below
// every layer that passes them, and know nothing of the ephemeris.
#include "foundation/Instant.h"
#include "ephemeris/DailyEphemeris.h"
