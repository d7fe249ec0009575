// orvel-cli srs import: NOAA's Solar Region Summaries kept beside the log,
// through log/RegionSummaryFolder.h.
#include "cli/ArgumentText.h"
#include "cli/CommandShelf.h"
#include "cli/Commands.h"
#include "log/LogFile.h"
#include "log/RegionSummaryFolder.h"

namespace orvelcli {

int SrsImportCommand(const SrsArgs& args, std::ostream& out, std::ostream& err) {
    const char* command = "srs import";
    if (args.Log && args.Log->empty()) return UsageError(err, command, "empty file name after --log");
    const std::string logPath = args.Log.value_or(orvel::DefaultLogFileName);
    // Every file is read and checked before one is kept.
    std::vector<orvel::SummaryToKeep> summaries;
    for (const std::string& file : args.Files) {
        auto read = orvel::ReadSummaryFile(file);
        if (!read) return UsageError(err, command, read.Error().Message + "; nothing was imported");
        summaries.push_back(std::move(*read));
    }
    for (const orvel::SummaryToKeep& s : summaries) {
        for (const orvel::SrsSkippedLine& line : s.Summary.Skipped)
            err << "orvel-cli " << command << ": " << s.Source << ", line " << line.Line << ": not read: " << line.Text
                << "\n";
        auto kept = orvel::KeepSummary(logPath, s);
        if (!kept) {
            err << "orvel-cli " << command << ": " << kept.Error().Message << "\n";
            return ExitWriteFailed;
        }
        char issued[10], valid[10], time[8];
        orvel::PutDate(s.Summary.Issued.Date(), issued);
        orvel::PutDate(s.Summary.ValidAt.Date(), valid);
        orvel::PutClockSeconds(s.Summary.ValidAt, time);
        const std::size_t n = s.Summary.Regions.size();
        out << (kept->Same ? "Already kept " : kept->Replaced ? "Replaced " : "Kept ") << kept->Path
            << ": NOAA's summary of " << std::string(issued, sizeof issued) << ", " << n
            << (n == 1 ? " region" : " regions") << " with spots at " << std::string(valid, sizeof valid) << " "
            << std::string(time, 5) << " UT"
            << (s.Summary.Corrected ? " (a corrected copy)" : "") << "\n";
    }
    return ExitOk;
}

// ---- On the command line ----------------------------------------------------

namespace {

// srs has one action, and its usage is the command's.
constexpr const char* SrsUsage = "usage: orvel-cli srs import FILE... [--log FILE]";

constexpr const char* SrsHelp =
    "NOAA SWPC's Solar Region Summaries (the daily SRS text, sections I, IA and\n"
    "II), kept beside the log for log noaa, the log window and the cards.";

constexpr CommandPage SrsPage{SrsUsage, SrsHelp};

constexpr const char* SrsImportHelp =
    "Reads each file as NOAA publishes it (YYYYMMDDSRS.txt, from 1996 on) and\n"
    "keeps a copy in the folder srs beside the log, named by its day of issue;\n"
    "a day already kept is replaced (a corrected copy). All or nothing: every\n"
    "file is read first, and a file that is not a summary refuses them all\n"
    "(status 2). A row NOAA mistyped is named on standard error and the rest of\n"
    "the day kept.";

constexpr CommandPage SrsImportPage{SrsUsage, SrsImportHelp};

}  // namespace

void DeclareSrs(CommandShelf& shelf) {
    auto args = std::make_shared<SrsArgs>();
    SrsArgs& srs = *args;
    CLI::App* srsCommand = shelf.Add("srs", "NOAA's Solar Region Summaries, kept beside the log", SrsPage);
    CLI::App* srsImport = shelf.Add("import", "keep NOAA's summaries beside the log", SrsImportPage, srsCommand);
    srsImport->add_option("FILE", srs.Files, "NOAA's SRS text files")->required()->type_name("");
    AddLogFileOption(srsImport, srs.Log);
    srsImport->allow_extras();
    srsImport->group("Actions");
    shelf.Runs(srsImport, [args](const std::string&, std::ostream& out, std::ostream& err) {
        return SrsImportCommand(*args, out, err);
    });
}

}  // namespace orvelcli
