// orvel-cli: the solar ephemeris and sunspot reduction of Orvel, for scripts.
#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"

namespace {

constexpr const char* Help =
    "usage: orvel-cli COMMAND [options]\n"
    "Commands:\n"
    "  year YEAR [--json]                 the daily ephemeris table of a year\n"
    "  instant --date YYYY-MM-DD [...]    the solar figures at a UT instant\n"
    "  datafile YEAR [-o FILE]            write a year's data file at almanac precision\n"
    "Run 'orvel-cli COMMAND --help' for a command's options.\n";

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + (argc > 1 ? 2 : argc), argv + argc);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << Help;
        return 0;
    }
    if (command == "year") return orvelcli::YearCommand(args, std::cout, std::cerr);
    if (command == "instant") return orvelcli::InstantCommand(args, std::cout, std::cerr);
    if (command == "datafile") return orvelcli::DatafileCommand(args, std::cout, std::cerr);
    if (command.empty()) std::cerr << "orvel-cli: no command given\n" << Help;
    else std::cerr << "orvel-cli: unknown command " << command << "\n";
    return orvelcli::ExitBadArgument;
}
