#include <charconv>

#include "almanac/AlmanacRows.h"
#include "cli/ArgumentText.h"
#include "cli/CommandShelf.h"
#include "cli/Commands.h"
#include "cli/CsvText.h"
#include "cli/DataFileWarnings.h"
#include "cli/InstantFields.h"
#include "cli/InstantRows.h"
#include "cli/JsonText.h"
#include "cli/Output.h"
#include "cli/TextTable.h"
#include "foundation/Instant.h"
#include "foundation/FixedText.h"

namespace orvelcli {

namespace {

constexpr const char* Name = "instant";

// A value for a person: twelve significant digits hide the binary noise
// of conversions such as 6 in = 152.39999999999998 mm.
std::string Readable(double v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 12);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// One group box of the window: its caption, then the captions of its
// readouts over their texts, in columns.
void AppendGroup(std::string& out, const char* caption, const std::vector<std::pair<std::string, std::string>>& cells) {
    out += caption;
    out += '\n';
    std::vector<TextTable::Column> columns;
    std::vector<std::string> texts;
    for (const auto& [name, text] : cells) {
        columns.push_back({name, TextTable::Align::Left});
        texts.push_back(text);
    }
    TextTable table(std::move(columns));
    table.Add(std::move(texts));
    table.AppendTo(out, "  ");
}

std::string Text(const orvel::CardInputs& in, const orvel::CardReduction& r, const orvel::LoadedYear& year) {
    const orvel::EphemerisYear& table = year.Table();
    const orvel::SolarReadouts& labels = r.Texts.Solar;
    char date[10], time[8];
    orvel::PutDate(in.Instant.Date(), date);
    orvel::PutClockSeconds(in.Instant, time);
    const bool inchGrid = in.Card.Grid == orvel::GridSize::TwentyFifthInch;
    const char* rowSource = orvel::TableSourceName(r.Figures.Sun.Source);
    std::string out;
    out += "Instant   " + std::string(date, sizeof date) + " " + std::string(time, sizeof time) + " UT\n";
    out += "Observer  latitude " + orvel::FixedDecimals(in.Site.Latitude, 4) + "°, longitude " +
           orvel::FixedDecimals(in.Site.Longitude, 4) + "° (east positive)\n";
    out += "Table     " + std::to_string(table.TableYear) + ", " + std::to_string(table.TableDays) + " rows, " +
           orvel::TableSourceName(year.Report().Source) + "; the instant's row: " + rowSource + "\n";
    out += "Spot      x " + Readable(in.Spot.X) + " mm, y " + Readable(in.Spot.Y) + " mm, " + Readable(in.Spot.Squares) +
           (inchGrid ? " squares of the 1/25 in grid" : " squares of the 1 mm grid") + ", disk " +
           Readable(in.Card.DiskDiameter) + " mm, " + (in.Card.FlipSign == 1 ? "north" : "south") +
           " at the top, east on the " + (in.Card.MirrorSign == 1 ? "right" : "left") + "\n\n";
    AppendGroup(out, "Solar Position",
                {{"RA", labels.RALabel}, {"Dec", labels.DecLabel}, {"Alt", labels.AltLabel}, {"Azi", labels.AziLabel}});
    AppendGroup(out, "Solar Parameters",
                {{"Bo", labels.B0Label},
                 {"Lo", labels.L0Label},
                 {"P", labels.PLabel},
                 {"Diam.", labels.DiamLabel},
                 {"CR", labels.CRLabel}});
    AppendGroup(out, "Heliographic Latitude/Longitude & Sunspot Area",
                {{"Latitude", r.Texts.LatLabel},
                 {"Longitude", r.Texts.LongLabel},
                 {"Area (millionths)", r.Texts.Area.red ? r.Texts.Area.text + " (red)" : r.Texts.Area.text}});
    return out;
}

int OneInstant(const InstantArgs& args, orvel::CardInputs& in, std::ostream& err) {
    if (!args.Date) return UsageError(err, Name, "--date is required (or '-' to read instants from standard input)");
    if (OptionsRead read = ReadInstantOptions(args.Date, args.Time, in.Instant); !read)
        return UsageError(err, Name, read.Error());

    orvel::YearTables years(orvel::AlmanacRows());
    const orvel::CardReduction r = orvel::ReduceCard(in, years);
    DataFileWarnings(err).NoteHeld(years);
    const orvel::LoadedYear& year = years.Get(in.Instant.UTYear);

    std::string text;
    if (args.Out.Json || args.Out.Csv) {
        orvel::FieldList fields, labels;
        InstantFields({in, r.Figures, &r.Texts, year}, fields, labels);
        if (args.Out.Json) {
            AppendJsonLine(text, fields, &labels);
        } else {
            CsvTable table;
            const int kind = table.AddKind(fields, &labels);
            table.AppendHeader(text);
            table.AppendRow(text, kind, fields, &labels);
        }
    } else {
        text = Text(in, r, year);
    }
    return WriteOutput(std::move(text), args.Out.File, err, Name);
}

int ManyInstants(const InstantArgs& args, const orvel::CardInputs& defaults, std::ostream& err) {
    if (args.Date || args.Time)
        return UsageError(err, Name, std::string(args.Date ? "--date" : "--time") + " with " + *args.Input +
                                         ": each row gives its date and time");
    CsvInput input(*args.Input);
    if (const auto problem = input.OpenProblem()) return UsageError(err, Name, *problem);
    Output out(args.Out.File.value_or("-"));
    orvel::YearTables years(orvel::AlmanacRows());
    DataFileWarnings warnings(err);
    const Format format = args.Out.Json ? Format::Json : Format::Csv;
    const RowsOutcome r = WriteInstantRows(input.Reader(), defaults, format, args.Labels, out, years, &warnings);
    return FinishRows(r, input, out, err, Name);
}

}  // namespace

int InstantCommand(const InstantArgs& args, std::ostream& err) {
    orvel::CardInputs in;
    orvel::ObserverProfile profile;
    std::string note;
    if (OptionsRead read = ReadProfileCard(args.Card, Name, profile, note, in.Site, in.Card); !read)
        return UsageError(err, Name, read.Error());
    if (OptionsRead read = ReadSpotOptions(args.Spot, in.Spot); !read) return UsageError(err, Name, read.Error());
    const int status = args.Input ? ManyInstants(args, in, err) : OneInstant(args, in, err);
    // --verbose: said once the command has done its work, so that a refusal stays one line.
    if (status == ExitOk) err << note;
    return status;
}

// ---- On the command line ----------------------------------------------------

namespace {

constexpr const char* InstantUsage =
    "usage: orvel-cli instant --date YYYY-MM-DD [options]\n"
    "       orvel-cli instant -|FILE [--json|--csv] [options]";

constexpr const char* InstantHelp =
    "Prints the Sun's figures at a UT instant for an observer, and a sunspot's\n"
    "position and area, as the window shows them.\n"
    "\n"
    "With '-' instead of --date it reads many instants from standard input (or\n"
    "FILE) as CSV: a header naming the columns, date and time required, lat and\n"
    "long optional (an empty cell or no column: --lat and --long), then one row\n"
    "per instant. It writes one CSV row (the default) or one JSON line (--json)\n"
    "per instant, with the figures of --json (and its texts with --labels); the\n"
    "other options apply to every row. Nothing is written when a row is bad: the\n"
    "message names its line and column.";

constexpr const char* InstantFooter =
    "--json's fields: date and time of the instant computed; TableYear, TableDays\n"
    "and source (datafile, builtin or computed) of the year's table; rowSource,\n"
    "where the instant's own row came from, and Tabulated, whether that row is an\n"
    "almanac's (the labels then show its precision); ObserverLat, ObserverLong;\n"
    "SunRA (h), SunDec, B0, L0, P (degrees), DiamMinutes, DiamSeconds, CRNumber,\n"
    "SunAltitude, SunAzimuth; SpotX, SpotY (mm), FlipSign, MirrorSign,\n"
    "DiskDiameter (mm), SpotSquares, GridSquareArea (mm2), OnDisk, SpotRho,\n"
    "SpotLat, SpotLong (degrees; null off the disk), SpotArea (millionths),\n"
    "AreaColor; and the readouts' texts in labels. --csv has the same columns.\n"
    "\n"
    "Numbers are written as in the window's boxes: digits with an optional\n"
    "leading '-' and at most one '.', no exponent; one leading '+' is allowed. A\n"
    "negative value may follow as --x=-12.5 or --x -12.5. The year's table comes\n"
    "from orveldataYEAR.txt in the working directory when there is one.";

constexpr CommandPage InstantPage{InstantUsage, InstantHelp, InstantFooter};

}  // namespace

void DeclareInstant(CommandShelf& shelf) {
    auto args = std::make_shared<InstantArgs>();
    InstantArgs& instant = *args;
    CLI::App* instantCommand = shelf.Add("instant", "the solar figures and a spot's position at a UT instant", InstantPage);
    instantCommand->add_option_function<std::string>(
        "INPUT", [&instant](const std::string& v) { instant.Input = v; },
        "'-' (standard input) or a CSV file of instants, in place\nof --date")
        ->type_name("");
    AddText(instantCommand, "--date", instant.Date, "YYYY-MM-DD", "UT date, 1601-01-01 to 9999-12-31");
    AddText(instantCommand, "--time", instant.Time, "HH:MM[:SS]", "UT time of day (default 00:00:00)");
    AddCardOptions(instantCommand, instant.Card);
    AddSpotOptions(instantCommand, instant.Spot);
    instantCommand
        ->add_flag("--labels", instant.Labels,
                   "with '-': each row also carries the readouts' texts and\nAreaColor (the figures alone by default)")
        ->disable_flag_override();
    AddOutputOptions(instantCommand, instant.Out, true, "one JSON object instead of the readable block; see below",
                     "a header and a row with the fields of --json");
    shelf.Runs(instantCommand, [args](const std::string& name, std::ostream&, std::ostream& err) {
        if (const auto refused = RefuseEmptyOutput(args->Out.File, name, err)) return *refused;
        return InstantCommand(*args, err);
    });
}

}  // namespace orvelcli
