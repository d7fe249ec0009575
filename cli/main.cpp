// orvel-cli: the solar ephemeris and sunspot reduction of Orvel, for scripts.
#include <csignal>
#include <iostream>

#include "cli/CommandLine.h"

int main(int argc, char** argv) {
    // A write past the file-size limit (ulimit -f) then fails with EFBIG,
    // which the command reports, naming the file, and cleans up after, as
    // for a full disk; the signal would kill it without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    std::ios::sync_with_stdio(false);
    const int status = orvelcli::RunCommandLine(argc, argv, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
