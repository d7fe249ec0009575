#include <vector>

#include "cli/ArgumentText.h"
#include "cli/CommandShelf.h"
#include "cli/Commands.h"
#include "cli/CsvText.h"
#include "cli/DataFileWarnings.h"
#include "cli/JsonText.h"
#include "cli/Output.h"
#include "cli/TextTable.h"
#include "ephemeris/SolarInstant.h"
#include "foundation/FixedText.h"
#include "log/RecordFields.h"

namespace orvelcli {

namespace {

// A day of the year and where its row came from.
struct ServedRow {
    const orvel::DailyEphemeris* Row;
    orvel::TableSource Source;
};

// The rows that serve the year's dates: the table's, and where a data file
// is short, the formulas' for the dates it lacks, as instant uses them.
std::vector<ServedRow> ServedRows(const orvel::LoadedYear& loaded) {
    const orvel::EphemerisYear& table = loaded.Table();
    const orvel::YearLoadReport& report = loaded.Report();
    std::vector<ServedRow> rows;
    if (report.Problem != orvel::DataFileProblem::Short) {
        for (int i = 0; i < table.TableDays; ++i)
            rows.push_back({&table.YearTable[static_cast<std::size_t>(i)], report.Source});
        return rows;
    }
    const orvel::EphemerisYear& formulas = loaded.FormulaTable();
    for (int i = 0; i < formulas.TableDays; ++i) {
        const orvel::DailyEphemeris& f = formulas.YearTable[static_cast<std::size_t>(i)];
        const int slot = loaded.FindRow(f.Month, f.Day);
        if (slot >= 0) rows.push_back({&table.YearTable[static_cast<std::size_t>(slot)], report.Source});
        else rows.push_back({&f, orvel::TableSource::Computed});
    }
    return rows;
}

bool AllTabulated(const std::vector<ServedRow>& rows) {
    for (const ServedRow& r : rows)
        if (r.Source == orvel::TableSource::Computed) return false;
    return !rows.empty();
}

// A day of the table, under the names that instant gives the same figures.
void RowFields(const orvel::DailyEphemeris& r, orvel::TableSource source, orvel::FieldList& out) {
    out.clear();
    out.push_back({"Year", std::int64_t{r.Year}});
    out.push_back({"Month", std::int64_t{r.Month}});
    out.push_back({"Day", std::int64_t{r.Day}});
    out.push_back({"SunRA", r.RA});
    out.push_back({"SunDec", r.Dec});
    out.push_back({"B0", r.B0});
    out.push_back({"L0", r.L0});
    out.push_back({"P", r.P});
    out.push_back({"DiamMinutes", std::int64_t{r.DiamMin}});
    out.push_back({"DiamSeconds", r.DiamSec});
    out.push_back({"CRNumber", std::int64_t{r.CR}});
    out.push_back({"rowSource", std::string(orvel::TableSourceName(source))});
}

std::string Text(int year, const std::vector<ServedRow>& rows, orvel::TableSource source) {
    int fromSource = 0;
    for (const ServedRow& r : rows) fromSource += r.Source == source ? 1 : 0;
    std::string out = "Year " + std::to_string(year) + ": " + std::to_string(fromSource) + " rows from the " +
                      orvel::TableSourceName(source) + (source != orvel::TableSource::Computed ? " (tabulated)" : "") +
                      " source";
    if (fromSource < static_cast<int>(rows.size()))
        out += ", " + std::to_string(rows.size() - static_cast<std::size_t>(fromSource)) + " from the formulas";
    out += ", at 0h UT\n";
    using A = TextTable::Align;
    TextTable table({{"Date", A::Left},
                     {"RA (h)", A::Right},
                     {"Dec (°)", A::Right},
                     {"B0 (°)", A::Right},
                     {"L0 (°)", A::Right},
                     {"P (°)", A::Right},
                     {"Diam", A::Right},
                     {"CR", A::Right}});
    for (const ServedRow& served : rows) {
        const orvel::DailyEphemeris& r = *served.Row;
        char date[10];
        orvel::PutDate({r.Year, r.Month, r.Day}, date);
        table.Add({std::string(date, sizeof date), orvel::FixedDecimals(r.RA, 6), orvel::FixedDecimals(r.Dec, 6),
                   orvel::FixedDecimals(r.B0, 4), orvel::FixedDecimals(r.L0, 4), orvel::FixedDecimals(r.P, 4),
                   std::to_string(r.DiamMin) + "′ " + orvel::FixedDecimals(r.DiamSec, 4) + "″",
                   std::to_string(r.CR)});
    }
    table.AppendTo(out);
    return out;
}

}  // namespace

int YearCommand(const YearArgs& args, std::ostream& err) {
    const char* name = "year";
    const auto y = ReadYear(args.Year, FirstYear, LastYear);
    if (!y) return UsageError(err, name, "bad YEAR " + args.Year + " (1601 to 9999)");

    const orvel::LoadedYear loaded(*y);
    const orvel::EphemerisYear& year = loaded.Table();
    const orvel::YearLoadReport& report = loaded.Report();
    DataFileWarnings(err).Note(*y, report);
    const std::vector<ServedRow> served = ServedRows(loaded);

    std::string text;
    orvel::FieldList row;
    if (args.Out.Json) {
        const orvel::FieldList header = {{"TableYear", std::int64_t{year.TableYear}},
                                         {"TableDays", std::int64_t{year.TableDays}},
                                         {"Tabulated", AllTabulated(served)},
                                         {"source", std::string(orvel::TableSourceName(report.Source))}};
        std::vector<orvel::FieldList> rows(served.size());
        for (std::size_t i = 0; i < rows.size(); ++i) RowFields(*served[i].Row, served[i].Source, rows[i]);
        AppendJsonTable(text, header, "rows", rows);
    } else if (args.Out.Csv) {
        CsvTable table;
        RowFields(orvel::DailyEphemeris{}, report.Source, row);
        const int kind = table.AddKind(row);
        table.AppendHeader(text);
        for (const ServedRow& r : served) {
            RowFields(*r.Row, r.Source, row);
            table.AppendRow(text, kind, row);
        }
    } else {
        text = Text(*y, served, report.Source);
    }
    return WriteOutput(std::move(text), args.Out.File, err, name);
}

// ---- On the command line ----------------------------------------------------

namespace {

constexpr const char* YearUsage = "usage: orvel-cli year YEAR [--json|--csv] [-o FILE]";

constexpr const char* YearHelp =
    "Prints the daily ephemeris at 0h UT for YEAR (1601 to 9999) from the first\n"
    "source available: orveldataYEAR.txt in the working directory, the built-in\n"
    "table, or the formulas. A data file that is short, unreadable or refused is\n"
    "named in a warning on standard error, and what serves instead is used.";

constexpr CommandPage YearPage{YearUsage, YearHelp};

}  // namespace

void DeclareYear(CommandShelf& shelf) {
    auto args = std::make_shared<YearArgs>();
    YearArgs& year = *args;
    CLI::App* yearCommand = shelf.Add("year", "the daily ephemeris table of a year", YearPage);
    yearCommand->add_option("YEAR", year.Year, "1601 to 9999")->required()->type_name("");
    AddOutputOptions(yearCommand, year.Out, true,
                     "one JSON object: TableYear, TableDays, Tabulated, source and\n"
                     "rows, each with Year, Month, Day, SunRA, SunDec, B0, L0, P,\n"
                     "DiamMinutes, DiamSeconds, CRNumber and rowSource (where\nthe row came from: a short data file "
                     "leaves dates to the formulas)",
                     "a header, then a row per day with the fields of --json's rows");
    shelf.Runs(yearCommand, [args](const std::string& name, std::ostream&, std::ostream& err) {
        if (const auto refused = RefuseEmptyOutput(args->Out.File, name, err)) return *refused;
        return YearCommand(*args, err);
    });
}

}  // namespace orvelcli
