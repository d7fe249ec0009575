#include "reports/ReportKind.h"

namespace orvel {

const char* ReportKindName(ReportKind kind) {
    switch (kind) {
        case ReportKind::Aavso: return "aavso";
        case ReportKind::Baa: return "baa";
        case ReportKind::Ussps: return "ussps";
        case ReportKind::Groups: return "groups";
        case ReportKind::Csv: return "csv";
        case ReportKind::Json: return "json";
    }
    return "aavso";
}

const char* ReportKindTitle(ReportKind kind) {
    switch (kind) {
        case ReportKind::Aavso: return "AAVSO monthly report";
        case ReportKind::Baa: return "BAA / SPA monthly table";
        case ReportKind::Ussps: return "USSPS messages";
        case ReportKind::Groups: return "Groups, as NOAA's region summary";
        case ReportKind::Csv: return "Every group and spot, CSV";
        case ReportKind::Json: return "Every group and spot, JSON";
    }
    return "";
}

std::string ReportKindNames() {
    std::string names;
    for (ReportKind k : AllReportKinds) {
        if (!names.empty()) names += ", ";
        names += ReportKindName(k);
    }
    return names;
}

Result<ReportKind, std::string> ReportKindNamed(std::string_view name) {
    for (ReportKind k : AllReportKinds)
        if (name == ReportKindName(k)) return k;
    return Fail("unknown report kind '" + std::string(name) + "' (" + ReportKindNames() + ")");
}

}  // namespace orvel
