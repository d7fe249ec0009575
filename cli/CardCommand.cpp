// orvel-cli card: a printable observing card at true scale, blank for an
// instant or with a logged observation's spots, as PDF, SVG or PNG.
#include <charconv>

#include "cards/CardFile.h"
#include "almanac/AlmanacRows.h"
#include "cli/ArgumentText.h"
#include "cli/CommandShelf.h"
#include "cli/Commands.h"
#include "cli/DataFileWarnings.h"
#include "foundation/PrintableText.h"
#include "cli/Output.h"
#include "log/LogFile.h"
#include "log/LogRecordRules.h"
#include "log/RegionSummaryFolder.h"
#include "science/ExpectedGroups.h"
#include "science/NoaaRegions.h"

namespace orvelcli {

namespace {

constexpr const char* Name = "card";

std::optional<std::int64_t> ReadId(const std::string& t) {
    std::int64_t id = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), id);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || id <= 0) return std::nullopt;
    return id;
}

// The logged observation's card, drawn for the figures it was stored with.
orvel::Result<orvel::CardRequest, orvel::OutputError> LoggedCard(const CardArgs& a) {
    const auto id = ReadId(*a.Observation);
    if (!id) return orvel::OutputError{orvel::OutputProblem::Usage, "bad --observation " + *a.Observation +
                                                                        " (the id that log list gives it)"};
    orvel::LogOpenOptions options;
    options.Access = orvel::LogAccess::ReadOnly;
    auto log = orvel::LogFile::Open(a.Log.value_or(orvel::DefaultLogFileName), options);
    if (!log) return orvel::OutputError{orvel::OutputProblem::Usage, log.Error().Message};
    auto logged = log->LoadObservation(*id);
    if (!logged) return orvel::OutputError{orvel::OutputProblem::Usage, logged.Error().Message};
    orvel::CardRequest request = orvel::ObservationCardRequest(*logged);
    if (a.Observer) request.Header.Observer = *a.Observer;
    return request;
}

// `note`: what to say on standard error once the card is written (the
// profile with --verbose, an --expected that found no card).
orvel::Result<orvel::CardRequest, orvel::OutputError> BlankCard(const CardArgs& a, std::ostream& err, std::string& note) {
    orvel::UTInstant t;
    orvel::ObserverProfile profile;
    if (OptionsRead read = LoadProfile(a.Card, Name, profile, note); !read) return orvel::OutputError{orvel::OutputProblem::Usage, read.Error()};
    orvel::ObserverSite site = profile.Site;
    orvel::CardSetup card = profile.Card;
    if (OptionsRead read = ReadInstantOptions(a.Date, a.Time, t); !read)
        return orvel::OutputError{orvel::OutputProblem::Usage, read.Error()};
    if (OptionsRead read = ReadCardOptions(a.Card, site, card); !read)
        return orvel::OutputError{orvel::OutputProblem::Usage, read.Error()};
    orvel::YearTables years(orvel::AlmanacRows());
    orvel::CardRequest request = orvel::BlankCardRequest(t, site, card, a.Observer.value_or(profile.Observer), years);
    if (a.Expected) {
        const std::string path = a.Log.value_or(orvel::DefaultLogFileName);
        orvel::LogOpenOptions options;
        options.Access = orvel::LogAccess::ReadOnly;
        auto log = orvel::LogFile::Open(path, options);
        if (!log) return orvel::OutputError{orvel::OutputProblem::Usage, "--expected: " + log.Error().Message};
        const std::optional<orvel::LoggedObservation> before = orvel::CardBefore(*log, t);
        if (before) request.Expected = orvel::ExpectedMarks(orvel::ExpectedGroups(*before, t, card, years));
        else
            note += std::string("orvel-cli ") + Name + ": --expected: no card in " + orvel::PrintableText(path) +
                    " in the " + std::to_string(static_cast<int>(orvel::CarriedCardDays)) +
                    " days before; the card is blank\n";
    }
    DataFileWarnings(err).NoteHeld(years);
    return request;
}

}  // namespace

int CardCommand(const CardArgs& args, std::ostream& err) {
    if (!args.File || args.File->empty() || *args.File == "-")
        return UsageError(err, Name, "-o FILE.pdf, FILE.svg or FILE.png names the card's file");
    if (args.Observation && (args.Date || args.Time))
        return UsageError(err, Name, "--observation or --date and --time, not both");
    if (!args.Observation && !args.Expected && !args.Noaa && args.Log)
        return UsageError(err, Name, "--log goes with --observation, --expected or --noaa");
    if (args.Observation && args.Expected) return UsageError(err, Name, "--expected is for a blank card, not --observation");
    if (args.Observer)
        if (const std::string problem = orvel::ObserverCodeProblem(*args.Observer); !problem.empty())
            return UsageError(err, Name, "bad --observer: " + problem);

    std::string note;
    auto made = args.Observation ? LoggedCard(args) : BlankCard(args, err, note);
    if (!made) return UsageError(err, Name, made.Error().Message);
    orvel::CardRequest request = *std::move(made);
    if (args.Noaa) {
        // The day's NOAA regions where they will stand at the card's time.
        const std::string logPath = args.Log.value_or(orvel::DefaultLogFileName);
        const orvel::UTInstant& t = request.Instant;
        auto summary = orvel::SummaryNearest(logPath, t);
        if (!summary) return UsageError(err, Name, summary.Error().Message);
        if (!*summary)
            return UsageError(err, Name,
                              "no NOAA summary kept within 2 days of the card's time beside " + orvel::LogName(logPath) +
                                  " (orvel-cli srs import FILE)");
        orvel::YearTables years(orvel::AlmanacRows());
        request.Regions = orvel::NoaaCardRegions(**summary, t, request.Sun, request.Card, years);
        request.RegionsNote = orvel::NoaaRegionsNote(**summary, t);
    }
    if (args.Spacing) {
        const auto spacing = ReadCount(*args.Spacing);
        if (!spacing || !orvel::IsCardSpacing(*spacing))
            return UsageError(err, Name, "bad --spacing " + *args.Spacing + " (5, 10 or 15 degrees)");
        request.SpacingDeg = *spacing;
    }
    if (args.Paper) {
        const auto paper = orvel::PaperFromName(*args.Paper);
        if (!paper) return UsageError(err, Name, "bad --paper " + *args.Paper + " (a4 or letter)");
        request.Paper = *paper;
    }
    double dpi = orvel::kDefaultPngDpi;
    if (args.Dpi) {
        const auto given = ReadCount(*args.Dpi);
        if (!given || *given < orvel::kSmallestRasterDpi || *given > orvel::kLargestRasterDpi)
            return UsageError(err, Name, "bad --dpi " + *args.Dpi + " (10 to 600)");
        dpi = *given;
    }

    if (const auto problem = OutputTargetProblem(*args.File)) return UsageError(err, Name, *problem);
    const auto written = orvel::WriteCard(request, *args.File, dpi);
    if (written) {
        err << note;
        return ExitOk;
    }
    Say(err, Name, written.Error().Message);
    // A file that cannot be written is a bad request, as for report.
    return written.Error().Problem == orvel::OutputProblem::Render ? ExitWriteFailed : ExitUsage;
}

// ---- On the command line ----------------------------------------------------

namespace {

constexpr const char* CardUsage =
    "usage: orvel-cli card --date YYYY-MM-DD [--time HH:MM[:SS]] [card options] -o FILE.pdf|.svg|.png\n"
    "       orvel-cli card --observation ID [--log FILE] -o FILE.pdf|.svg|.png";

constexpr const char* CardHelp =
    "Writes a printable observing card: the disk at the card's diameter, true to\n"
    "scale on the paper, with the heliographic grid for the instant's B0 and P,\n"
    "as the card's flip and mirror lay it, and a header with the date, the UT,\n"
    "B0, L0, P, the rotation and boxes for the seeing and the counts. With\n"
    "--observation, the card of a logged observation with its spots numbered\n"
    "by group and its counts. The format follows the file's ending: PDF and SVG\n"
    "at true scale, PNG at --dpi. A bad request or a file that cannot be written\n"
    "gives one line on standard error and status 2.";

constexpr CommandPage CardPage{CardUsage, CardHelp};

}  // namespace

void DeclareCard(CommandShelf& shelf) {
    auto args = std::make_shared<CardArgs>();
    CardArgs& card = *args;
    CLI::App* cardCommand = shelf.Add("card", "a printable observing card at true scale", CardPage);
    AddText(cardCommand, "--date", card.Date, "YYYY-MM-DD", "UT date of the card, 1601-01-01 to 9999-12-31");
    AddText(cardCommand, "--time", card.Time, "HH:MM[:SS]", "UT time of the card (default 00:00:00)");
    AddCardOptions(cardCommand, card.Card);
    AddText(cardCommand, "--spacing", card.Spacing, "5|10|15", "degrees between the grid's lines (default 10)");
    AddText(cardCommand, "--paper", card.Paper, "a4|letter", "the paper (default a4)");
    AddText(cardCommand, "--dpi", card.Dpi, "N", "dots per inch of a PNG, 10 to 600 (default 300)");
    AddText(cardCommand, "--observer", card.Observer, "CODE", "the observer's code in the header");
    AddText(cardCommand, "--observation", card.Observation, "ID",
            "the logged observation's card, with its spots (the id\nthat log list gives)");
    cardCommand
        ->add_flag("--expected", card.Expected,
                   "on a blank card, the groups of the log's card before it\n(within 3 days) where the rotation "
                   "carries them, as\nfaint numbered circles to draw over")
        ->disable_flag_override();
    cardCommand
        ->add_flag("--noaa", card.Noaa,
                   "mark the day's NOAA regions where they will stand, from\nthe summaries kept beside the log (srs import)")
        ->disable_flag_override();
    AddLogFileOption(cardCommand, card.Log);
    cardCommand
        ->add_option_function<std::string>(
            "-o", [&card](const std::string& v) { card.File = v; }, "write the card to FILE (required)")
        ->type_name("FILE");
    shelf.Runs(cardCommand, [args](const std::string&, std::ostream&, std::ostream& err) {
        return CardCommand(*args, err);
    });
}

}  // namespace orvelcli
