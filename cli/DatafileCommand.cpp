#include "almanac/AlmanacDataFile.h"
#include "cli/ArgumentText.h"
#include "cli/CommandShelf.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "ephemeris/DataFile.h"
#include "foundation/PrintableText.h"

namespace orvelcli {

int WriteAlmanacDataFile(int year, const std::string& fileName, const char* command, std::ostream& out,
                         std::ostream& err) {
    orvel::AlmanacDataFile almanac = orvel::AlmanacDataFileOf(year);
    Output file(fileName);
    file.Take(almanac.Text);
    if (const int status = Finish(file, err, command); status != ExitOk) return status;
    // On standard output the table is all there is to read.
    if (!file.ToStandardOutput())
        out << "Wrote " << orvel::PrintableText(fileName) << ": " << almanac.Rows << " rows for " << year << "\n";
    return ExitOk;
}

int DatafileCommand(const DatafileArgs& args, std::ostream& out, std::ostream& err) {
    const char* name = "datafile";
    const auto year = ReadYear(args.Year, orvel::FirstAlmanacYear, orvel::LastAlmanacYear);
    if (!year) {
        return UsageError(err, name, "bad YEAR " + args.Year + " (" + std::to_string(orvel::FirstAlmanacYear) + " to " +
                                         std::to_string(orvel::LastAlmanacYear) + ")");
    }
    const std::string fileName = args.File.value_or(orvel::DataFileNameFor(*year));
    return WriteAlmanacDataFile(*year, fileName, name, out, err);
}

// ---- On the command line ----------------------------------------------------

namespace {

constexpr const char* DatafileUsage = "usage: orvel-cli datafile YEAR [-o FILE]";

constexpr const char* DatafileHelp =
    "Writes the daily ephemeris at 0h UT for YEAR (1600 to 2400) as a yearly data\n"
    "file that Orvel reads: RA and Dec to 6 decimals, B0, L0 and P to 0.01 degree,\n"
    "the diameter to 0.1\", and the Carrington rotation, at the precision of the\n"
    "built-in tables of 1990 to 2005 and computed the same way, with ERFA (IAU SOFA):\n"
    "the Earth from eraEpv00, light time, aberration, IAU 2006/2000A precession and\n"
    "nutation, and the IAU rotation elements of the Sun.\n"
    "TT - UT: Delta AT + 32.184 s where ERFA's leap-second table covers the date\n"
    "(1960 to a few years after the library's release), else Delta T from the\n"
    "polynomials of Espenak and Meeus (Five Millennium Canon of Solar Eclipses,\n"
    "NASA/TP-2006-214141).";

constexpr CommandPage DatafilePage{DatafileUsage, DatafileHelp};

}  // namespace

void DeclareDatafile(CommandShelf& shelf) {
    auto args = std::make_shared<DatafileArgs>();
    DatafileArgs& datafile = *args;
    CLI::App* datafileCommand = shelf.Add("datafile", "write a year's data file at almanac precision", DatafilePage);
    datafileCommand->add_option("YEAR", datafile.Year, "1600 to 2400")->required()->type_name("");
    datafileCommand->add_option_function<std::string>(
        "-o", [&datafile](const std::string& v) { datafile.File = v; },
        "write to FILE (default orveldataYEAR.txt in the working\ndirectory; '-' for standard output)")
        ->type_name("FILE");
    shelf.Runs(datafileCommand, [args](const std::string&, std::ostream& out, std::ostream& err) {
        if (const auto refused = RefuseEmptyOutput(args->File, "datafile", err)) return *refused;
        return DatafileCommand(*args, out, err);
    });
}

}  // namespace orvelcli
