// What a report takes besides the observations and the period.
#pragma once

#include <string>

#include "log/LogRecordRules.h"  // IsUsspsStation

namespace orvel {

struct ReportOptions {
    // The observer code for the headers and lines of the observations that
    // carry none, such as an AAVSO solar code.
    std::string Observer;
    // The USSPS station indicator: the five figures the network gave the
    // station (IIIII), not the observer's code; empty when none is set.
    std::string Station;
};

}  // namespace orvel
