// Command-line parsing for orvel-cli: positional words and --options, with a
// value given as "--name=value" or as the next word (which may start with '-').
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ephemeris/SolarInstant.h"

namespace orvelcli {

struct OptionSpec {
    std::string name;  // with its dashes: "--lat", "-o"
    bool takesValue;
};

struct ParsedArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;  // options with a value
    std::map<std::string, bool> flags;          // options without
    bool Has(const std::string& name) const { return values.count(name) || flags.count(name); }
    std::optional<std::string> Get(const std::string& name) const;
};

// Parses args against the known options; on failure returns nothing and sets
// `error` to a one-line message that names the argument.
std::optional<ParsedArgs> ParseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& known,
                                    std::string& error);

// YYYY-MM-DD, a real date of the Gregorian calendar from 1601 to 9999.
bool ParseDate(const std::string& text, orvel::UTInstant& t);
// HH:MM:SS, 00:00:00 to 23:59:59.
bool ParseTime(const std::string& text, orvel::UTInstant& t);
// A year from `first` to `last`, digits only.
std::optional<int> ParseYear(const std::string& text, int first, int last);

}  // namespace orvelcli
