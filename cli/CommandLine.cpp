#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "cli/CommandShelf.h"
#include "cli/Commands.h"
#include "cli/Suggest.h"
#include "foundation/InputFiles.h"
#include "foundation/PrintableText.h"

namespace orvelcli {

namespace {

constexpr const char* Version = "orvel-cli " ORVEL_VERSION;
constexpr std::size_t OptionColumn = 24;

constexpr const char* TopUsage = "usage: orvel-cli COMMAND [options]";
constexpr const char* TopText =
    "The solar ephemeris and sunspot reduction of Orvel, for scripts and people.\n"
    "'orvel-cli help COMMAND' or 'orvel-cli COMMAND --help' lists a command's options.\n"
    "\n"
    "An option not given takes the observer profile's value where there is one:\n"
    "$XDG_CONFIG_HOME/orvel/profile (~/.config/orvel/profile), the observer code,\n"
    "site, card and k that the window's Log > Observer Profile writes. An option\n"
    "given always wins; --verbose says which profile served, --no-profile reads\n"
    "none.";

// Every command, in the order the help lists them.
constexpr void (*const Commands[])(CommandShelf&) = {
    DeclareYear,
    DeclareInstant,
    DeclareReduce,
    DeclareImage,
    DeclareDatafile,
    DeclareLog,
    DeclareSrs,
    DeclareReport,
    DeclareSection,
    DeclareTrack,
    DeclarePredict,
    DeclareMeans,
    DeclareCheck,
    DeclareButterfly,
    DeclareCard,
};

// The names a command answers to, for "did you mean".
std::vector<std::string> OptionNames(const CLI::App* command) {
    std::vector<std::string> names;
    for (const CLI::Option* opt : command->get_options()) {
        for (const std::string& n : opt->get_lnames()) names.push_back("--" + n);
        for (const std::string& n : opt->get_snames()) names.push_back("-" + n);
    }
    return names;
}

std::vector<std::string> CommandNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* sub : app.get_subcommands({})) names.push_back(sub->get_name());
    return names;
}

bool IsNumber(const std::string& w) {
    return w.size() > 1 && w[0] == '-' && (std::isdigit(static_cast<unsigned char>(w[1])) || w[1] == '.');
}

// An option is a word of a dash and a letter or more; '-' alone and
// negative numbers are values.
bool LooksLikeOption(const std::string& w) { return w.size() > 1 && w[0] == '-' && !IsNumber(w); }

// Words as CLI11 takes them: "-o=FILE" as "-o FILE", as the long options
// take "--name=value". A flag given a value is refused: --flip=1 would
// otherwise be read as a setting of the flag.
std::optional<std::string> Normalize(const CLI::App* command, std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--") {
            out.insert(out.end(), words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
            break;
        }
        const std::size_t eq = w.find('=');
        const std::string name = w.substr(0, eq);
        const CLI::Option* opt = LooksLikeOption(w) ? command->get_option_no_throw(name) : nullptr;
        if (opt && eq != std::string::npos && !TakesValue(opt)) return name + " takes no value";
        if (opt && eq != std::string::npos && w[1] != '-') {
            out.push_back(name);
            out.push_back(w.substr(eq + 1));
            continue;
        }
        out.push_back(w);
        // The next word is this option's value, whatever it looks like.
        if (opt && eq == std::string::npos && TakesValue(opt) && i + 1 < words.size()) out.push_back(words[++i]);
    }
    words = std::move(out);
    return std::nullopt;
}

// The first word CLI11 left over: an unknown option or an extra argument.
std::optional<std::string> Leftover(const CLI::App* command) {
    for (const std::string& w : command->remaining()) {
        if (w == "--") continue;
        if (LooksLikeOption(w)) {
            const std::string name = w.substr(0, w.find('='));
            return "unknown option '" + name + "'" + DidYouMean(name, OptionNames(command));
        }
        return "unexpected argument '" + w + "'";
    }
    return std::nullopt;
}

// A message of one line whatever words it echoes: an argument may hold a
// line break, and scripts read the first line as the whole message; a
// control character is escaped, so that no word reaches the terminal as a
// command.
std::string OneLine(const std::string& s) { return orvel::PrintableText(s); }

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // The files an output may not replace are those this command reads.
    orvel::ForgetInputFiles();
    CLI::App app("", "orvel-cli");
    auto formatter = std::make_shared<HelpFormatter>();
    formatter->column_width(OptionColumn);
    formatter->label("Positionals", "Arguments");
    app.formatter(formatter);
    app.set_help_flag("-h,--help", "print this help");
    app.set_version_flag("--version", Version, "print the version");
    formatter->Describe(&app, TopUsage, TopText);

    CommandShelf shelf(app, *formatter);
    for (const auto declare : Commands) declare(shelf);

    // help COMMAND is read here rather than by CLI11, which would take COMMAND for the command itself.
    app.add_subcommand("help", "a command's options: orvel-cli help COMMAND [ACTION]");

    for (CLI::App* command : app.get_subcommands({})) {
        command->allow_extras();
        command->group("Commands");
    }

    const std::vector<std::string> commands = CommandNames(app);
    const auto isCommand = [&](const std::string& w) {
        return std::find(commands.begin(), commands.end(), w) != commands.end();
    };
    if (argc < 2) {
        err << "orvel-cli: no command given; 'orvel-cli --help' lists the commands\n";
        return ExitUsage;
    }
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string& first = args[0];
    if (first == "help") {
        // help, help COMMAND, help COMMAND ACTION
        CLI::App* page = &app;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (page == &app && args[i] == "help") continue;
            const std::vector<std::string> names = CommandNames(*page);
            if (std::find(names.begin(), names.end(), args[i]) == names.end()) {
                err << "orvel-cli help: " << (page == &app ? "unknown command '" : "unknown action '")
                    << OneLine(args[i]) << "'" << (page == &app ? "" : " of " + page->get_name())
                    << DidYouMean(args[i], names) << "\n";
                return ExitUsage;
            }
            page = page->get_subcommand(args[i]);
        }
        out << page->help();
        return ExitOk;
    }
    if (first != "-h" && first != "--help" && first != "--version") {
        if (LooksLikeOption(first)) {
            err << "orvel-cli: unknown option '" << OneLine(first.substr(0, first.find('='))) << "'"
                << DidYouMean(first.substr(0, first.find('=')), OptionNames(&app)) << "\n";
            return ExitUsage;
        }
        if (!isCommand(first)) {
            err << "orvel-cli: unknown command '" << OneLine(first) << "'" << DidYouMean(first, commands) << "\n";
            return ExitUsage;
        }
    }
    CLI::App* command = isCommand(first) ? app.get_subcommand(first) : nullptr;
    // A command of actions (log) takes its action next: the leaf whose options follow.
    CLI::App* leaf = command;
    std::string name = first;
    std::size_t used = 1;
    if (command && !CommandNames(*command).empty()) {
        const std::vector<std::string> actions = CommandNames(*command);
        if (args.size() > 1 && (args[1] == "-h" || args[1] == "--help")) {
            out << command->help();
            return ExitOk;
        }
        std::string list;
        for (const std::string& a : actions) list += (list.empty() ? "" : ", ") + a;
        if (args.size() < 2 || LooksLikeOption(args[1])) {
            err << "orvel-cli " << first << ": no action given; one of " << list << "\n";
            return ExitUsage;
        }
        if (std::find(actions.begin(), actions.end(), args[1]) == actions.end()) {
            err << "orvel-cli " << first << ": unknown action '" << OneLine(args[1]) << "'"
                << DidYouMean(args[1], actions) << "\n";
            return ExitUsage;
        }
        leaf = command->get_subcommand(args[1]);
        name += " " + args[1];
        used = 2;
    }
    std::vector<std::string> words = args;
    if (leaf) {
        std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(used), args.end());
        if (const auto problem = Normalize(leaf, rest)) {
            err << "orvel-cli " << name << ": " << OneLine(*problem) << "\n";
            return ExitUsage;
        }
        words.assign(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(used));
        words.insert(words.end(), rest.begin(), rest.end());
    }
    std::reverse(words.begin(), words.end());  // CLI11 takes the words last first
    try {
        app.parse(words);
    } catch (const CLI::CallForHelp&) {
        out << (leaf ? leaf->help() : app.help());
        return ExitOk;
    } catch (const CLI::CallForVersion&) {
        out << Version << "\n";
        return ExitOk;
    } catch (const CLI::ParseError& e) {
        err << "orvel-cli" << (leaf ? " " + name : std::string()) << ": " << OneLine(e.what()) << "\n";
        return ExitUsage;
    }
    if (leaf) {
        if (const auto problem = Leftover(leaf)) {
            err << "orvel-cli " << name << ": " << OneLine(*problem) << "\n";
            return ExitUsage;
        }
    }
    if (const CommandRunner* runs = shelf.RunnerOf(leaf)) return (*runs)(name, out, err);
    out << app.help();
    return ExitOk;
}

}  // namespace orvelcli
