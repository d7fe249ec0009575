// A password read from standard input, never from the command line, where
// ps and the shell's history would show it.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace orvelcli {

// Standard input's first line. At a terminal `prompt` goes to `err` and
// the line is typed without echo.
std::optional<std::string> ReadPassword(const std::string& prompt, std::ostream& err);

}  // namespace orvelcli
