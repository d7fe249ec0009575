#include "cli/Commands.h"

#include <algorithm>

#include "foundation/PrintableText.h"

#include "cli/Output.h"
#include "cli/RowsOutcome.h"

namespace orvelcli {

void Say(std::ostream& err, const std::string& command, const std::string& message) {
    // One line, whatever the words it echoes hold: scripts read it as the
    // whole message, and a terminal takes none of it for a command.
    err << "orvel-cli " << command << ": " << orvel::PrintableText(message) << "\n";
}

int UsageError(std::ostream& err, const char* command, const std::string& message) {
    Say(err, command, message);
    return ExitUsage;
}

int LogFailure(std::ostream& err, const std::string& command, const orvel::LogError& e) {
    Say(err, command, e.Message);
    switch (e.Kind) {
        case orvel::LogErrorKind::Busy:
        case orvel::LogErrorKind::ReadOnly:
        case orvel::LogErrorKind::Failed: return ExitWriteFailed;
        default: return ExitUsage;
    }
}

int Finish(Output& out, std::ostream& err, const char* command) {
    if (out.Commit()) return ExitOk;
    Say(err, command, out.Failure());
    return out.Refused() ? ExitUsage : ExitWriteFailed;
}

int WriteOutput(std::string text, const std::optional<std::string>& file, std::ostream& err, const char* command) {
    Output out(file.value_or("-"));
    out.Take(text);
    return Finish(out, err, command);
}

int FinishRows(const RowsOutcome& r, const CsvInput& input, Output& out, std::ostream& err, const char* command) {
    switch (r.What) {
        case RowsOutcome::Kind::Done: return Finish(out, err, command);
        case RowsOutcome::Kind::BadInput: return UsageError(err, command, r.Error.Text());
        case RowsOutcome::Kind::ReadFailed: return UsageError(err, command, input.Failure().Text());
        case RowsOutcome::Kind::WriteFailed: break;
    }
    Say(err, command, out.Failure());
    return out.Refused() ? ExitUsage : ExitWriteFailed;
}

}  // namespace orvelcli
