#include "reports/Reports.h"

#include "reports/ReportWriters.h"

namespace orvel {

namespace {

// True when the stored figures have one entry for each group and spot of the
// record, as ReduceObservation makes them.
bool FiguresMatchRecord(const LoggedObservation& o) {
    const std::vector<Group>& groups = o.Record.Groups;
    if (o.Figures.Groups.size() != groups.size() || o.Figures.Spots.size() != groups.size()) return false;
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (o.Figures.Spots[i].size() != groups[i].Spots.size()) return false;
    return true;
}

}  // namespace

std::string NotOneMonth(const char* report, const ReportPeriod& period) {
    return std::string("the ") + report + " report is of one month; " + period.Text() + " is not within one";
}

Result<std::string, std::string> MakeReport(ReportKind kind, std::span<const LoggedObservation> log, const ReportPeriod& period,
                                const ReportOptions& options) {
    const ObservationList in = ObservationsIn(log, period);
    if (in.empty()) {
        const bool run = !period.IsWholeMonth() && period.First != period.Last;  // "from D to D"
        return Fail(std::string("no observation ") + (run ? "from " : "in ") + period.Text());
    }
    for (const LoggedObservation* o : in)
        if (!FiguresMatchRecord(*o))
            return Fail("the stored figures of the observation of " +
                                                 DateClockText(o->Record.Instant) +
                                                 " do not match its groups and spots");
    switch (kind) {
        case ReportKind::Aavso: return AavsoReport(in, period, options);
        case ReportKind::Baa: return BaaReport(in, period, options);
        case ReportKind::Ussps: return UsspsReport(in, options);
        case ReportKind::Groups: return GroupsReport(in, period, options);
        case ReportKind::Csv: return CsvReport(in);
        case ReportKind::Json: return JsonReport(in);
    }
    return Fail("unknown report kind");
}

}  // namespace orvel
