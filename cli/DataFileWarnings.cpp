#include "cli/DataFileWarnings.h"

#include "foundation/PrintableText.h"

namespace orvelcli {

void DataFileWarnings::Note(int year, const orvel::YearLoadReport& report) {
    if (report.Problem == orvel::DataFileProblem::None) return;
    if (year >= 0 && year < static_cast<int>(warned_.size())) {
        if (warned_[static_cast<std::size_t>(year)]) return;
        warned_[static_cast<std::size_t>(year)] = true;
    }
    err_ << "orvel-cli: warning: " << orvel::PrintableText(report.Describe(year)) << "\n" << std::flush;
}

void DataFileWarnings::NoteHeld(const orvel::YearTables& years) {
    years.ForEachHeld([this](const orvel::LoadedYear& y) { Note(y.Table().TableYear, y.Report()); });
}

}  // namespace orvelcli
