// The kinds of report, and their names as orvel-cli and the log window take
// them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "foundation/Result.h"

namespace orvel {

enum class ReportKind {
    Aavso,   // the AAVSO Solar Section's monthly relative-number report
    Baa,     // the BAA / SPA white-light monthly table
    Ussps,   // ISES USSPS messages, one per observed day
    Groups,  // every group, in the style of NOAA's region summary
    Csv,     // every group and spot with its observation, as CSV
    Json,    // the same as one JSON array
};

inline constexpr std::array<ReportKind, 6> AllReportKinds = {ReportKind::Aavso,  ReportKind::Baa, ReportKind::Ussps,
                                                             ReportKind::Groups, ReportKind::Csv, ReportKind::Json};

// "aavso", "baa", "ussps", "groups", "csv", "json".
const char* ReportKindName(ReportKind kind);

// "aavso, baa, ussps, groups, csv, json".
std::string ReportKindNames();

// The kind in words, as the window offers it: "AAVSO monthly report".
const char* ReportKindTitle(ReportKind kind);

// The kind of that exact name; an unknown name is refused with a message
// that lists the kinds.
Result<ReportKind, std::string> ReportKindNamed(std::string_view name);

}  // namespace orvel
