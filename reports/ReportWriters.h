// One writer per report kind, each taking the observations of the period
// (ObservationsIn, never empty); MakeReport picks the writer.
#pragma once

#include <string>

#include "foundation/Result.h"
#include "reports/ReportOptions.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportSelection.h"

namespace orvel {

Result<std::string, std::string> AavsoReport(const ObservationList& inPeriod, const ReportPeriod& period,
                                 const ReportOptions& options);
Result<std::string, std::string> BaaReport(const ObservationList& inPeriod, const ReportPeriod& period,
                               const ReportOptions& options);
Result<std::string, std::string> UsspsReport(const ObservationList& inPeriod, const ReportOptions& options);
std::string GroupsReport(const ObservationList& inPeriod, const ReportPeriod& period, const ReportOptions& options);
std::string CsvReport(const ObservationList& inPeriod);
std::string JsonReport(const ObservationList& inPeriod);

// The refusal of a monthly report for a period of more than one month.
std::string NotOneMonth(const char* report, const ReportPeriod& period);

}  // namespace orvel
