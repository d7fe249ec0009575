// The commands of orvel-cli, each with its arguments as given on the
// command line (each command's file declares its options and help beside
// its runner, CommandShelf.h; CommandLine.cpp reads the words with CLI11). A command checks
// its arguments, writes its result through Output (Output.h) and returns
// the exit status: 0 on success, 1 when the output could not be written,
// 2 on a usage error, which prints one line on `err` and nothing on
// standard output.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CardOptions.h"
#include "log/LogError.h"

namespace orvelcli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitWriteFailed = 1;
inline constexpr int ExitUsage = 2;

enum class Format { Text, Json, Csv };

struct OutputTexts {
    bool Json = false, Csv = false;
    std::optional<std::string> File;  // -o; "-" is standard output
};

struct YearArgs {
    std::string Year;
    OutputTexts Out;
};

struct InstantArgs {
    std::optional<std::string> Input;  // "-" or a file: many instants, one per CSV row
    std::optional<std::string> Date, Time;
    CardOptionTexts Card;
    SpotOptionTexts Spot;
    bool Labels = false;  // `instant -`: the readouts' texts too
    OutputTexts Out;
};

struct DatafileArgs {
    std::string Year;
    std::optional<std::string> File;
};

struct ReduceArgs {
    std::string Input;  // "-" or a file
    CardOptionTexts Card;
    OutputTexts Out;
};

// orvel-cli log ACTION: the observing log.
struct LogArgs {
    std::optional<std::string> File;   // --log; orvellog.sqlite in the working directory
    std::optional<std::string> Date, Time;  // add's instant; show's --date
    CardOptionTexts Card;
    SpotOptionTexts Spot;
    std::optional<std::string> Group, Observer, Seeing;
    // add's and set's group fields, and set's notes; "" clears on set.
    std::optional<std::string> Noaa, Zurich, McIntosh, Spots, Notes;
    bool Almanac = false;
    bool Spotless = false;            // add: a day observed with no spot
    std::vector<std::string> Counts;  // add: N:g,f and S:g,f, a card counted but not measured
    std::string Input;                 // import: a file or "-"
    std::optional<std::string> From, To;  // list
    std::string What, Id;              // remove: spot, group or observation, and its id; set: the id
    bool Apply = false;                // noaa: store the numbers found
    OutputTexts Out;
};

// orvel-cli srs import FILE...: NOAA's Solar Region Summaries kept beside the log.
struct SrsArgs {
    std::vector<std::string> Files;
    std::optional<std::string> Log;
};
int SrsImportCommand(const SrsArgs& args, std::ostream& out, std::ostream& err);

// orvel-cli report KIND: a report for the observing networks, from the log.
struct ReportArgs {
    std::string Kind;
    std::optional<std::string> Month, From, To, Observer, Log;
    std::optional<std::string> Station;  // ussps: the station indicator
    std::optional<std::string> File;  // -o
    CardOptionTexts Profile;          // --no-profile and --verbose: the observer code's profile
};

// orvel-cli track, predict and butterfly: the science from the log.
struct TrackArgs {
    std::optional<std::string> From, To, Rate, Log;
    OutputTexts Out;
};

struct PredictArgs {
    std::optional<std::string> Date, To, Time, Rate, Log;
    CardOptionTexts Card;  // the card to place the groups on: the day's own unless given
    OutputTexts Out;
};

struct ButterflyArgs {
    std::optional<std::string> From, To, Axis, Log, Dpi;
    std::optional<std::string> File;  // -o: .svg, .pdf or .png
};

struct SeriesArgs {
    std::optional<std::string> From, To, Log;
    std::optional<std::string> Month;  // check: YYYY-MM, as report takes it
    bool Yearly = false;
    OutputTexts Out;
};

int TrackCommand(const TrackArgs& args, std::ostream& err);
int MeansCommand(const SeriesArgs& args, std::ostream& err);
int CheckCommand(const SeriesArgs& args, std::ostream& err);
int PredictCommand(const PredictArgs& args, std::ostream& err);
int ButterflyCommand(const ButterflyArgs& args, std::ostream& err);

// orvel-cli card: a printable observing card, blank or of a logged observation.
struct CardArgs {
    std::optional<std::string> Date, Time;
    CardOptionTexts Card;
    std::optional<std::string> Spacing, Paper, Dpi, Observer, Observation, Log;
    bool Noaa = false;  // the day's NOAA regions, from the summaries kept beside the log
    std::optional<std::string> File;  // -o
    bool Expected = false;  // a blank card: the groups expected from the card before, faintly
};

// orvel-cli image FILE: a photograph or a scanned card measured.
struct ImageArgs {
    std::string Input;
    std::optional<std::string> Date, Time, NorthAngle;
    bool Mirror = false;  // the image is mirror-reversed (a card: east on its left)
    bool Card = false;    // a scanned card rather than a photograph
    bool Record = false;
    CardOptionTexts Sheet;  // --lat, --long, --disk, --unit, --grid and the profile's options
    std::optional<std::string> Log, Observer, Seeing;
    OutputTexts Out;
};

int ImageCommand(const ImageArgs& args, std::ostream& err);

// orvel-cli section ACTION: an observing section's shared log.
struct SectionArgs {
    std::optional<std::string> Section; // --section: a file or a postgresql:// address
    std::string Log;                    // submit: the observer's own log
    std::string Code;                   // observer: the observer's code
    std::optional<std::string> Observer, Month, From, To, Silso, MinimumDays, Plot, Dpi;
    OutputTexts Out;
};

int YearCommand(const YearArgs& args, std::ostream& err);
int CardCommand(const CardArgs& args, std::ostream& err);
int ReportCommand(const ReportArgs& args, std::ostream& err);
int InstantCommand(const InstantArgs& args, std::ostream& err);
int DatafileCommand(const DatafileArgs& args, std::ostream& out, std::ostream& err);
int ReduceCommand(const ReduceArgs& args, std::ostream& err);

// Writes YEAR's data file at almanac precision to `fileName` ("-" for
// standard output), whole or not at all; on a failure says so on `err`
// for `command`. Gives the exit status, as Finish does.
int WriteAlmanacDataFile(int year, const std::string& fileName, const char* command, std::ostream& out,
                         std::ostream& err);

// "orvel-cli COMMAND: MESSAGE" on `err`, on one line with every control
// character of the words it quotes escaped (foundation/PrintableText.h).
void Say(std::ostream& err, const std::string& command, const std::string& message);
// Says the message; returns ExitUsage.
int UsageError(std::ostream& err, const char* command, const std::string& message);
// Says the log's message; returns ExitWriteFailed when the log could not be
// written (busy, read only, the system failed) and ExitUsage when the
// request was refused (not a log, newer, a record it does not keep, a
// login or a right, no such id).
int LogFailure(std::ostream& err, const std::string& command, const orvel::LogError& e);

class Output;
class CsvInput;
struct RowsOutcome;
// Commits `out`; on a failure says so on `err` and returns ExitWriteFailed,
// or ExitUsage when the file named may not be replaced (Output.h).
int Finish(Output& out, std::ostream& err, const char* command);
// Writes the whole `text` to -o FILE or standard output, as Finish does.
int WriteOutput(std::string text, const std::optional<std::string>& file, std::ostream& err, const char* command);
// The status of a command that read `input` row by row into `out`: the
// output committed when every row was read, else the message of the row,
// of the input or of the output.
int FinishRows(const RowsOutcome& r, const CsvInput& input, Output& out, std::ostream& err, const char* command);

}  // namespace orvelcli
