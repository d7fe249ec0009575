// The reports for the observing networks, each a pure function of the
// stored observations of a period: the figures are those reduced when each
// observation was stored (LoggedObservation::Figures), never computed again.
#pragma once

#include <span>
#include <string>

#include "log/ObservationFigures.h"
#include "foundation/Result.h"
#include "reports/ReportKind.h"
#include "reports/ReportOptions.h"
#include "reports/ReportPeriod.h"

namespace orvel {

// The report's text, from the observations of `log` whose UT date lies in
// the period (the others are passed over, so the whole log may be given).
// Refused when none lies in it, when a monthly report's period is not within
// one month, when the AAVSO report has no observer code or a day no seeing,
// and when a USSPS station indicator is not five figures.
Result<std::string, std::string> MakeReport(ReportKind kind, std::span<const LoggedObservation> log, const ReportPeriod& period,
                                const ReportOptions& options);

}  // namespace orvel
