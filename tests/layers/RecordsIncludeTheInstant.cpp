// Must compile: the records write the foundation's instants and dates.
#include "foundation/Instant.h"
#include "records/WriteRecords.h"

std::string ProbeDate() { return orvel::DateText({2024, 3, 5}); }
