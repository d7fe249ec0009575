// orvel-cli report: the reports of reports/Reports.h, from the observations
// stored in the log, for a month or a run of days.
#include "cli/CommandShelf.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Suggest.h"
#include "log/LogFile.h"
#include "log/LogRecordRules.h"
#include "reports/Reports.h"

namespace orvelcli {

namespace {

constexpr const char* Name = "report";

std::vector<std::string> KindNames() {
    std::vector<std::string> names;
    for (const orvel::ReportKind k : orvel::AllReportKinds) names.emplace_back(orvel::ReportKindName(k));
    return names;
}

orvel::Result<orvel::ReportPeriod, std::string> PeriodOf(const ReportArgs& a) {
    if (a.Month && (a.From || a.To)) return orvel::Fail("--month or --from and --to, not both");
    if (a.Month) {
        if (a.Month->size() != 7) return orvel::Fail("bad --month " + *a.Month + " (YYYY-MM)");
        return orvel::ParsePeriod(*a.Month);
    }
    if (a.From && a.To) return orvel::ParsePeriodBetween(*a.From, *a.To);
    if (a.From || a.To)
        return orvel::Fail(std::string(a.From ? "--from" : "--to") + " needs " + (a.From ? "--to" : "--from"));
    return orvel::Fail("--month YYYY-MM, or --from and --to, says which observations to report");
}

}  // namespace

int ReportCommand(const ReportArgs& args, std::ostream& err) {
    const auto kind = orvel::ReportKindNamed(args.Kind);
    if (!kind) return UsageError(err, Name, kind.Error() + DidYouMean(args.Kind, KindNames()));
    const auto period = PeriodOf(args);
    if (!period) return UsageError(err, Name, period.Error());
    if (args.File && args.File->empty()) return UsageError(err, Name, "empty file name after -o");

    orvel::LogOpenOptions options;
    options.Access = orvel::LogAccess::ReadOnly;
    auto log = orvel::LogFile::Open(args.Log.value_or(orvel::DefaultLogFileName), options);
    if (!log) return UsageError(err, Name, log.Error().Message);
    const auto stored = log->LoadDays(period->First, period->Last);
    if (!stored) return UsageError(err, Name, stored.Error().Message);
    orvel::ObserverProfile profile;
    std::string note;
    if (OptionsRead read = LoadProfile(args.Profile, Name, profile, note); !read) return UsageError(err, Name, read.Error());
    orvel::ReportOptions reportOptions;
    reportOptions.Observer = args.Observer.value_or(profile.Observer);
    if (const std::string problem = orvel::ObserverCodeProblem(reportOptions.Observer); !problem.empty())
        return UsageError(err, Name, "bad --observer: " + problem);
    // The profile's station when none is given; --station wins.
    if (*kind == orvel::ReportKind::Ussps) reportOptions.Station = profile.UsspsStation;
    if (args.Station) {
        if (*kind != orvel::ReportKind::Ussps) return UsageError(err, Name, "--station is for the ussps report");
        if (!orvel::IsUsspsStation(*args.Station))
            return UsageError(err, Name, "bad --station " + *args.Station + " (five figures, such as 31405)");
        reportOptions.Station = *args.Station;
    }
    const auto text = orvel::MakeReport(*kind, *stored, *period, reportOptions);
    if (!text) return UsageError(err, Name, text.Error());

    Output out(args.File.value_or("-"));
    std::string report = *text;
    out.Take(report);
    if (out.Commit()) {
        err << note;  // --verbose: said only of a report made
        return ExitOk;
    }
    Say(err, Name, out.Failure());
    // A file that cannot be made is a bad request; a write that fails on the way is a failed write.
    return out.TargetRefused() ? ExitUsage : ExitWriteFailed;
}

// ---- On the command line ----------------------------------------------------

namespace {

constexpr const char* ReportUsage =
    "usage: orvel-cli report aavso|baa|ussps|groups|csv|json --month YYYY-MM [options]\n"
    "       orvel-cli report KIND --from D --to D [options]";

constexpr const char* ReportHelp =
    "Writes a report of the observations stored in the log, with the figures\n"
    "reduced when each was stored: aavso (the AAVSO Solar Section's monthly\n"
    "relative numbers), baa (the BAA and SPA monthly table), ussps (ISES USSPS\n"
    "messages), groups (every group, as NOAA's region summary), csv and json\n"
    "(every spot and group with its observation, under reduce's names). Where a\n"
    "day holds several observations, the one of best seeing, then the earliest,\n"
    "is reported, and the report says which. A period with no observation, an\n"
    "unknown kind or a file that cannot be written gives one line on standard\n"
    "error and status 2.";

constexpr CommandPage ReportPage{ReportUsage, ReportHelp};

}  // namespace

void DeclareReport(CommandShelf& shelf) {
    auto args = std::make_shared<ReportArgs>();
    ReportArgs& report = *args;
    CLI::App* reportCommand = shelf.Add("report", "a report for the observing networks, from the log", ReportPage);
    reportCommand->add_option("KIND", report.Kind, "aavso, baa, ussps, groups, csv or json")->required()->type_name("");
    AddText(reportCommand, "--month", report.Month, "YYYY-MM", "the month to report");
    AddText(reportCommand, "--from", report.From, "D", "the first day, YYYY-MM-DD (or a month, YYYY-MM), with --to");
    AddText(reportCommand, "--to", report.To, "D", "the last day, YYYY-MM-DD (or a month, YYYY-MM), with --from");
    AddText(reportCommand, "--observer", report.Observer, "CODE",
            "the observer code for the headers and for observations\nstored without one (aavso needs one; default the\nobserver profile's)");
    AddText(reportCommand, "--station", report.Station, "NNNNN",
            "ussps: the station indicator, the five figures the network\ngave the station (default the observer profile's;\n///// when none)");
    AddLogFileOption(reportCommand, report.Log);
    AddProfileOptions(reportCommand, report.Profile);
    reportCommand
        ->add_option_function<std::string>(
            "-o", [&report](const std::string& v) { report.File = v; }, OutputHelp)
        ->type_name("FILE");
    shelf.Runs(reportCommand, [args](const std::string&, std::ostream&, std::ostream& err) {
        return ReportCommand(*args, err);
    });
}

}  // namespace orvelcli
