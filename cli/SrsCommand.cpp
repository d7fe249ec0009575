// orvel-cli srs import: NOAA's Solar Region Summaries kept beside the log,
// through log/RegionSummaryFolder.h.
#include "cli/ArgumentText.h"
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
        DateText(s.Summary.Issued, issued);
        DateText(s.Summary.ValidAt, valid);
        TimeText(s.Summary.ValidAt, time);
        const std::size_t n = s.Summary.Regions.size();
        out << (kept->Same ? "Already kept " : kept->Replaced ? "Replaced " : "Kept ") << kept->Path
            << ": NOAA's summary of " << std::string(issued, sizeof issued) << ", " << n
            << (n == 1 ? " region" : " regions") << " with spots at " << std::string(valid, sizeof valid) << " "
            << std::string(time, 5) << " UT"
            << (s.Summary.Corrected ? " (a corrected copy)" : "") << "\n";
    }
    return ExitOk;
}

}  // namespace orvelcli
