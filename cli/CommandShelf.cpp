#include "cli/CommandShelf.h"

namespace orvelcli {

std::string HelpFormatter::make_description(const CLI::App* app) const {
    const auto page = pages_.find(app);
    if (page == pages_.end()) return CLI::Formatter::make_description(app);
    return page->second.first + "\n\n" + page->second.second + "\n";
}

std::string HelpFormatter::make_option_opts(const CLI::Option* opt) const {
    return TakesValue(opt) && !opt->get_type_name().empty() ? " " + opt->get_type_name() : "";
}

CLI::App* CommandShelf::Add(const char* name, const char* summary, const CommandPage& page, CLI::App* parent) {
    CLI::App* command = (parent ? *parent : app_).add_subcommand(name, summary);
    formatter_.Describe(command, page.Usage, page.Text);
    if (page.Footer) command->footer(page.Footer);
    return command;
}

const CommandRunner* CommandShelf::RunnerOf(const CLI::App* leaf) const {
    const auto run = runners_.find(leaf);
    return run == runners_.end() ? nullptr : &run->second;
}

bool TakesValue(const CLI::Option* opt) { return opt->get_expected_max() != 0; }

void AddOutputOptions(CLI::App* command, OutputTexts& o, bool formats, const char* jsonHelp, const char* csvHelp) {
    if (formats) {
        CLI::Option* json = command->add_flag("--json", o.Json, jsonHelp)->disable_flag_override();
        CLI::Option* csv = command->add_flag("--csv", o.Csv, csvHelp)->disable_flag_override();
        json->excludes(csv);
    }
    command->add_option_function<std::string>("-o", [&o](const std::string& v) { o.File = v; }, OutputHelp)
        ->type_name("FILE");
}

CLI::Option* AddText(CLI::App* command, const char* name, std::optional<std::string>& to, const char* type,
                     const char* help) {
    return command->add_option_function<std::string>(name, [&to](const std::string& v) { to = v; }, help)
        ->type_name(type);
}

void AddEitherFlag(CLI::App* command, const char* yes, const char* no, std::optional<bool>& to, const char* yesHelp,
                   const char* noHelp) {
    CLI::Option* a = command->add_flag_callback(yes, [&to] { to = true; }, yesHelp)->disable_flag_override();
    CLI::Option* b = command->add_flag_callback(no, [&to] { to = false; }, noHelp)->disable_flag_override();
    a->excludes(b);
}

void AddCardOptions(CLI::App* command, CardOptionTexts& c, bool orientation) {
    AddText(command, "--lat", c.Lat, "DEG", "observer latitude, -90 to 90, north positive (default 51.5)");
    AddText(command, "--long", c.Long, "DEG",
            "observer longitude, -180 to 360, east positive (west is\nnegative); above 180 counts west (default 0.5)");
    AddText(command, "--disk", c.Disk, "D", "diameter of the projected disk in --unit, above 0 (default 150)");
    AddText(command, "--unit", c.Unit, "mm|in", "unit of --disk (default mm); 1 in = 25.4 mm");
    AddText(command, "--grid", c.Grid, "mm|inch",
            "the 1 by 1 mm grid or the 1/25 by 1/25 in grid (default mm)");
    // Each default above is the observer profile's value where there is one.
    if (orientation) {
        AddEitherFlag(command, "--flip", "--no-flip", c.Flip,
                      "the top of the card is south (default the profile's,\nelse north)",
                      "the top of the card is north, whatever the profile says");
        AddEitherFlag(command, "--mirror", "--no-mirror", c.Mirror,
                      "east is on the left of the card (default the profile's,\nelse right)",
                      "east is on the right of the card, whatever the profile\nsays");
    }
    AddProfileOptions(command, c);
}

void AddProfileOptions(CLI::App* command, CardOptionTexts& c) {
    command->add_flag("--no-profile", c.NoProfile, "leave the observer profile unread: the built-in defaults")
        ->disable_flag_override();
    command->add_flag("--verbose", c.Verbose, "say which observer profile the options stand on")
        ->disable_flag_override();
}

void AddSpotOptions(CLI::App* command, SpotOptionTexts& s) {
    AddText(command, "--x", s.X, "MM", "sunspot x on the card from the disk centre, to the right\n(default 0)");
    AddText(command, "--y", s.Y, "MM", "sunspot y on the card from the disk centre, upwards (default 0)");
    AddText(command, "--squares", s.Squares, "N", "grid squares the spot covers, 0 or more (default 0)");
}

void AddLogFileOption(CLI::App* command, std::optional<std::string>& to) {
    AddText(command, "--log", to, "FILE", "the log (default orvellog.sqlite in the working directory)");
}

std::optional<int> RefuseEmptyOutput(const std::optional<std::string>& file, const std::string& name,
                                     std::ostream& err) {
    if (file && file->empty()) return UsageError(err, name.c_str(), "empty file name after -o");
    return std::nullopt;
}

}  // namespace orvelcli
