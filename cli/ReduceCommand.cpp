#include "almanac/AlmanacRows.h"
#include "cli/Commands.h"
#include "cli/CsvInput.h"
#include "cli/DataFileWarnings.h"
#include "cli/DrawingReduction.h"
#include "cli/Output.h"

namespace orvelcli {

int ReduceCommand(const ReduceArgs& args, std::ostream& err) {
    const char* name = "reduce";
    std::string error;
    orvel::ObserverProfile profile;
    std::string note;
    if (!LoadProfile(args.Card, name, profile, note, error)) return UsageError(err, name, error);
    orvel::ObserverSite site = profile.Site;
    orvel::CardSetup card = profile.Card;
    if (!ReadCardOptions(args.Card, site, card, error)) return UsageError(err, name, error);

    CsvInput input(args.Input);
    if (const auto problem = input.OpenProblem()) return UsageError(err, name, *problem);
    Output out(args.Out.File.value_or("-"));
    orvel::YearTables years(orvel::AlmanacRows());
    DataFileWarnings warnings(err);
    const Format format = args.Out.Json ? Format::Json : args.Out.Csv ? Format::Csv : Format::Text;
    const RowsOutcome r = WriteReducedDrawing(input.Reader(), site, card, format, out, years, &warnings);
    const int status = FinishRows(r, input, out, err, name);
    if (status == ExitOk) err << note;  // --verbose, once the rows are written
    return status;
}

}  // namespace orvelcli
