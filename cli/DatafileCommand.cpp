#include "almanac/AlmanacSun.h"
#include "cli/ArgumentText.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "ephemeris/DataFile.h"
#include "foundation/PrintableText.h"

namespace orvelcli {

int WriteAlmanacDataFile(int year, const std::string& fileName, const char* command, std::ostream& out,
                         std::ostream& err) {
    orvel::YearTableArray table{};
    const int days = orvel::AlmanacYear(year, table);
    std::string text = orvel::DataFileText(year, table, days);
    Output file(fileName);
    file.Take(text);
    if (const int status = Finish(file, err, command); status != ExitOk) return status;
    // On standard output the table is all there is to read.
    if (!file.ToStandardOutput())
        out << "Wrote " << orvel::PrintableText(fileName) << ": " << days << " rows for " << year << "\n";
    return ExitOk;
}

int DatafileCommand(const DatafileArgs& args, std::ostream& out, std::ostream& err) {
    const char* name = "datafile";
    const auto year = ReadYear(args.Year, FirstAlmanacYear, LastAlmanacYear);
    if (!year) {
        return UsageError(err, name, "bad YEAR " + args.Year + " (" + std::to_string(FirstAlmanacYear) + " to " +
                                         std::to_string(LastAlmanacYear) + ")");
    }
    const std::string fileName = args.File.value_or(orvel::DataFileNameFor(*year));
    return WriteAlmanacDataFile(*year, fileName, name, out, err);
}

}  // namespace orvelcli
