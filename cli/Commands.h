// The subcommands of orvel-cli. Each takes the words after its name, writes
// its result to `out` and returns the exit status; a bad argument gives a
// one-line message on `err`, status 2 and nothing on `out`.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ephemeris/DailyEphemeris.h"

namespace orvelcli {

inline constexpr int ExitBadArgument = 2;

int YearCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int InstantCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int DatafileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const char* SourceName(orvel::TableSource source);
std::string Fixed(double v, int decimals);

}  // namespace orvelcli
