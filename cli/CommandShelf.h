// How an orvel-cli command is declared: each command's file names it, gives
// its page of help, binds its options to its arguments and says what runs,
// beside its runner. RunCommandLine (CommandLine.cpp) is the list of those
// declarations and the reading of the words that they share.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/Commands.h"

namespace orvelcli {

// The help of a command or an action: its usage lines, its text and,
// where there is one, the text after its options.
struct CommandPage {
    const char* Usage;
    const char* Text;
    const char* Footer = nullptr;
};

// CLI11's help with our usage lines first and only the value's name after
// an option.
class HelpFormatter : public CLI::Formatter {
public:
    void Describe(const CLI::App* app, std::string usage, std::string text) { pages_[app] = {usage, text}; }

    std::string make_usage(const CLI::App*, std::string) const override { return ""; }
    std::string make_description(const CLI::App* app) const override;
    std::string make_option_opts(const CLI::Option* opt) const override;

private:
    std::map<const CLI::App*, std::pair<std::string, std::string>> pages_;
};

// What a command runs once its words are read: `name` is what it is
// called ("log add"), for its messages.
using CommandRunner = std::function<int(const std::string& name, std::ostream& out, std::ostream& err)>;

class CommandShelf {
public:
    CommandShelf(CLI::App& app, HelpFormatter& formatter) : app_(app), formatter_(formatter) {}

    // A command, or with `parent` one of its actions.
    CLI::App* Add(const char* name, const char* summary, const CommandPage& page, CLI::App* parent = nullptr);
    // What `leaf` runs.
    void Runs(const CLI::App* leaf, CommandRunner run) { runners_[leaf] = std::move(run); }
    // None for a command of actions, whose actions run.
    const CommandRunner* RunnerOf(const CLI::App* leaf) const;

private:
    CLI::App& app_;
    HelpFormatter& formatter_;
    std::map<const CLI::App*, CommandRunner> runners_;
};

// A flag takes none.
bool TakesValue(const CLI::Option* opt);

// ---- Options that several commands share ---------------------------------

inline constexpr const char* OutputHelp =
    "write to FILE, replaced whole once everything is written\n"
    "(default: standard output, also '-')";

// --json and --csv (when `formats`), one against the other, and -o.
void AddOutputOptions(CLI::App* command, OutputTexts& o, bool formats, const char* jsonHelp, const char* csvHelp);
// An option of one value, kept as given.
CLI::Option* AddText(CLI::App* command, const char* name, std::optional<std::string>& to, const char* type,
                     const char* help);
// A choice of two flags, one against the other (--flip and --no-flip):
// `to` is true or false when one is given, unset when neither is, and
// both at once are refused.
void AddEitherFlag(CLI::App* command, const char* yes, const char* no, std::optional<bool>& to, const char* yesHelp,
                   const char* noHelp);
// The card's options; each not given takes the observer profile's value.
// Without `orientation`, no --flip or --mirror (an image finds its own).
void AddCardOptions(CLI::App* command, CardOptionTexts& c, bool orientation = true);
// --no-profile and --verbose.
void AddProfileOptions(CLI::App* command, CardOptionTexts& c);
// A spot on the card: --x, --y and --squares.
void AddSpotOptions(CLI::App* command, SpotOptionTexts& s);
// --log FILE.
void AddLogFileOption(CLI::App* command, std::optional<std::string>& to);

// ExitUsage, said on `err`, for an -o with no file name; none otherwise.
std::optional<int> RefuseEmptyOutput(const std::optional<std::string>& file, const std::string& name,
                                     std::ostream& err);

// ---- The commands, each declared in its own file -------------------------

void DeclareYear(CommandShelf& shelf);
void DeclareInstant(CommandShelf& shelf);
void DeclareReduce(CommandShelf& shelf);
void DeclareImage(CommandShelf& shelf);
void DeclareDatafile(CommandShelf& shelf);
void DeclareLog(CommandShelf& shelf);
void DeclareSrs(CommandShelf& shelf);
void DeclareReport(CommandShelf& shelf);
void DeclareSection(CommandShelf& shelf);
void DeclareTrack(CommandShelf& shelf);
void DeclarePredict(CommandShelf& shelf);
void DeclareMeans(CommandShelf& shelf);
void DeclareCheck(CommandShelf& shelf);
void DeclareButterfly(CommandShelf& shelf);
void DeclareCard(CommandShelf& shelf);

}  // namespace orvelcli
