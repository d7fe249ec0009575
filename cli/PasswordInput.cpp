#include "cli/PasswordInput.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace orvelcli {

std::optional<std::string> ReadPassword(const std::string& prompt, std::ostream& err) {
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    termios saved{};
    const bool quiet = terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) err << prompt << std::flush;
    if (quiet) {
        termios silent = saved;
        silent.c_lflag &= static_cast<tcflag_t>(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (quiet) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    if (terminal) err << "\n";
    if (!read) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace orvelcli
