#include "almanac/AlmanacRows.h"
#include "cli/CommandShelf.h"
#include "cli/Commands.h"
#include "cli/CsvInput.h"
#include "cli/DataFileWarnings.h"
#include "cli/DrawingReduction.h"
#include "cli/Output.h"

namespace orvelcli {

int ReduceCommand(const ReduceArgs& args, std::ostream& err) {
    const char* name = "reduce";
    orvel::ObserverProfile profile;
    std::string note;
    orvel::ObserverSite site;
    orvel::CardSetup card;
    if (OptionsRead read = ReadProfileCard(args.Card, name, profile, note, site, card); !read)
        return UsageError(err, name, read.Error());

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

// ---- On the command line ----------------------------------------------------

namespace {

constexpr const char* ReduceUsage = "usage: orvel-cli reduce FILE|- [--json|--csv] [-o FILE] [card options]";

constexpr const char* ReduceHelp =
    "Reduces whole drawings, no log involved: every spot's position and area,\n"
    "each group's position, extent and area, and the sunspot numbers of each\n"
    "observation, whole and by hemisphere.\n"
    "\n"
    "Input, from FILE or standard input ('-'): CSV with a header naming the\n"
    "columns, in any order. Required: date (YYYY-MM-DD) and time (HH:MM[:SS], UT)\n"
    "of the observation, group (the observer's number of the group), x and y (mm\n"
    "from the disk centre, to the right and upwards, as instant's --x and --y) and\n"
    "squares (the grid squares the spot covers). Optional, on any one of a\n"
    "group's rows and the same on each that gives it: spots (the group's counted\n"
    "spots; the measured spots otherwise), noaa (its NOAA region number), zurich\n"
    "and mcintosh (its classes), and hemisphere (N or S, for a group without a\n"
    "spot on the disk), each refused as the log window refuses it. A row with x, y\n"
    "and squares all empty names a group that was counted but not measured; it\n"
    "needs its spots and its hemisphere. A whole card with no groups is one row\n"
    "with group, x and y empty: gN, fN, gS and fS (the groups and spots of each\n"
    "hemisphere) for a card counted but not measured, or spotless = yes for a\n"
    "day observed with no spot.\n"
    "Rows of the same date and time are one observation and must follow one\n"
    "another; within it, the rows of a group may come in any order. The card\n"
    "options apply to every observation.\n"
    "\n"
    "Output, an observation at a time as its rows end: a record per spot (kind\n"
    "spot: date, time, line of the input, group, SpotX, SpotY, SpotSquares,\n"
    "OnDisk, SpotRho, SpotLat, SpotLong, SpotArea, CMD, Quadrant, LatLabel,\n"
    "LongLabel, AreaLabel, AreaColor), then one per group (kind group: group,\n"
    "NoaaRegion, Zurich, McIntosh, MeasuredSpots, Spots, Hemisphere, Latitude,\n"
    "CMD, CarringtonLong, Area, LongExtent, LatExtent), then the observation's\n"
    "(kind observation: the solar\n"
    "figures under instant's names, rowSource, and g, f, R, gN, gS, fN, fS, RN,\n"
    "RS). Angles are degrees, areas millionths of the hemisphere; a figure that\n"
    "cannot be computed (a spot off the disk) is null, an empty CSV field.\n"
    "--csv writes one header, the union of the three kinds' fields, with a kind\n"
    "column telling the rows apart; --json writes one object per line with a kind\n"
    "key; without either, a table per observation for people. Nothing is written\n"
    "when the input has a problem: the message names its line and column.";

constexpr CommandPage ReducePage{ReduceUsage, ReduceHelp};

}  // namespace

void DeclareReduce(CommandShelf& shelf) {
    auto args = std::make_shared<ReduceArgs>();
    ReduceArgs& reduce = *args;
    CLI::App* reduceCommand = shelf.Add("reduce", "every spot, group and sunspot number of whole drawings", ReducePage);
    reduceCommand->add_option("INPUT", reduce.Input, "a CSV file of spots, or '-' for standard input")
        ->required()
        ->type_name("");
    AddCardOptions(reduceCommand, reduce.Card);
    AddOutputOptions(reduceCommand, reduce.Out, true, "one JSON object per line, with a kind key",
                     "a header, then a row per record, with a kind column");
    shelf.Runs(reduceCommand, [args](const std::string& name, std::ostream&, std::ostream& err) {
        if (const auto refused = RefuseEmptyOutput(args->Out.File, name, err)) return *refused;
        return ReduceCommand(*args, err);
    });
}

}  // namespace orvelcli
