// orvel-cli report: the reports of reports/Reports.h, from the observations
// stored in the log, for a month or a run of days.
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

orvel::Outcome<orvel::ReportPeriod> PeriodOf(const ReportArgs& a) {
    using Refused = orvel::Outcome<orvel::ReportPeriod>;
    if (a.Month && (a.From || a.To)) return Refused::Refused("--month or --from and --to, not both");
    if (a.Month) {
        if (a.Month->size() != 7) return Refused::Refused("bad --month " + *a.Month + " (YYYY-MM)");
        return orvel::ParsePeriod(*a.Month);
    }
    if (a.From && a.To) return orvel::ParsePeriodBetween(*a.From, *a.To);
    if (a.From || a.To)
        return Refused::Refused(std::string(a.From ? "--from" : "--to") + " needs " + (a.From ? "--to" : "--from"));
    return Refused::Refused("--month YYYY-MM, or --from and --to, says which observations to report");
}

}  // namespace

int ReportCommand(const ReportArgs& args, std::ostream& err) {
    const auto kind = orvel::ReportKindNamed(args.Kind);
    if (!kind) return UsageError(err, Name, kind.Error + DidYouMean(args.Kind, KindNames()));
    const auto period = PeriodOf(args);
    if (!period) return UsageError(err, Name, period.Error);
    if (args.File && args.File->empty()) return UsageError(err, Name, "empty file name after -o");

    orvel::LogOpenOptions options;
    options.Access = orvel::LogAccess::ReadOnly;
    auto log = orvel::LogFile::Open(args.Log.value_or(orvel::DefaultLogFileName), options);
    if (!log) return UsageError(err, Name, log.Error().Message);
    const orvel::CalendarDate& first = period.Value->First;
    const orvel::CalendarDate& last = period.Value->Last;
    const auto stored = log->LoadDays({first.Year, first.Month, first.Day}, {last.Year, last.Month, last.Day});
    if (!stored) return UsageError(err, Name, stored.Error().Message);
    orvel::ObserverProfile profile;
    std::string problem, note;
    if (!LoadProfile(args.Profile, Name, profile, note, problem)) return UsageError(err, Name, problem);
    orvel::ReportOptions reportOptions;
    reportOptions.Observer = args.Observer.value_or(profile.Observer);
    if (const std::string problem = orvel::ObserverCodeProblem(reportOptions.Observer); !problem.empty())
        return UsageError(err, Name, "bad --observer: " + problem);
    // The profile's station when none is given; --station wins.
    if (*kind.Value == orvel::ReportKind::Ussps) reportOptions.Station = profile.UsspsStation;
    if (args.Station) {
        if (*kind.Value != orvel::ReportKind::Ussps) return UsageError(err, Name, "--station is for the ussps report");
        if (!orvel::IsUsspsStation(*args.Station))
            return UsageError(err, Name, "bad --station " + *args.Station + " (five figures, such as 31405)");
        reportOptions.Station = *args.Station;
    }
    const auto text = orvel::MakeReport(*kind.Value, *stored, *period.Value, reportOptions);
    if (!text) return UsageError(err, Name, text.Error);

    Output out(args.File.value_or("-"));
    std::string report = *text.Value;
    out.Take(report);
    if (out.Commit()) {
        err << note;  // --verbose: said only of a report made
        return ExitOk;
    }
    Say(err, Name, out.Failure());
    // A file that cannot be made is a bad request; a write that fails on the way is a failed write.
    return out.TargetRefused() ? ExitUsage : ExitWriteFailed;
}

}  // namespace orvelcli
