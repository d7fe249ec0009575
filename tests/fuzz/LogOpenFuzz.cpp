// A log file of any bytes, opened for reading and for writing. It opens or
// is refused; opening for reading changes it only by bringing an older log
// up to the program's version, and a refusal leaves it as it was. What opens is listed, loaded, reported on and written to, and
// each of those works or fails with a message.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FuzzScratch.h"
#include "log/LogFile.h"
#include "log/LogSchema.h"
#include "reports/Reports.h"

namespace {

using namespace orvel;

const orvelfuzz::Scratch& Folder() {
    static const orvelfuzz::Scratch folder;
    return folder;
}

// Every observation the log lists, loaded, then every report of each month
// they fall in.
void ReadAll(LogFile& log) {
    Result<std::vector<ObservationSummary>, LogError> all = log.ListObservations({1, 1, 1}, {9999, 12, 31});
    if (!all) return;
    std::set<std::pair<int, int>> months;
    std::size_t loaded = 0;
    for (const ObservationSummary& s : *all) {
        if (++loaded > 20) break;
        Result<LoggedObservation, LogError> one = log.LoadObservation(s.Id);
        (void)log.FindObservationAt(s.Instant);
        if (one) months.insert({one->Record.Instant.UTYear, one->Record.Instant.UTMonth});
    }
    for (const auto& [year, month] : months) {
        Result<std::vector<LoggedObservation>, LogError> list = log.LoadMonth(year, month);
        if (!list || list->empty()) continue;
        const ReportPeriod period{{year, month, 1}, {year, month, 31}};
        for (const ReportKind kind : AllReportKinds) (void)MakeReport(kind, *list, period, {"FUZZ", ""});
    }
}

void WriteSome(LogFile& log) {
    YearTables years;
    Observation o;
    o.Instant = {2001, 6, 15, 10, 30, 0};
    o.Observer = "FUZZ";
    Group g;
    g.Number = 1;
    g.Spots.push_back({0, {10.0, -20.0, 3.0}});
    Result<RecordedSpot, LogError> spot = log.RecordSpot(o, g, {12.0, -21.0, 1.0}, years);
    o.Groups.push_back(g);
    (void)log.AddObservation(o, years, OnExisting::Replace);
    Result<std::vector<ObservationSummary>, LogError> all = log.ListObservations({1, 1, 1}, {9999, 12, 31});
    if (spot) (void)log.RemoveSpot(spot->SpotId, years);
    if (all && !all->empty()) {
        Result<LoggedObservation, LogError> first = log.LoadObservation(all->back().Id);
        if (first && !first->Record.Groups.empty()) (void)log.RemoveGroup(first->Record.Groups[0].Id, years);
        (void)log.EditObservation(all->back().Id, o, years);
        (void)log.RemoveObservation(all->back().Id);
    }
}

// SQLite keeps user_version in the header, big-endian at byte 60.
std::int64_t HeaderVersion(const std::string& file) {
    if (file.size() < 64) return -1;
    std::int64_t v = 0;
    for (std::size_t i = 60; i < 64; ++i) v = (v << 8) | static_cast<unsigned char>(file[i]);
    return v;
}

std::int64_t ProgramVersion() { return SchemaVersionOf(LogSchemaSteps()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = Folder().File(DefaultLogFileName);
    const LogOpenOptions reading{LogAccess::ReadOnly, std::chrono::milliseconds(0)};
    const LogOpenOptions writing{LogAccess::ReadWrite, std::chrono::milliseconds(0)};

    Folder().Clear();
    orvelfuzz::WriteBytes(path, bytes);
    bool opened = false;
    {
        Result<LogFile, LogError> log = LogFile::Open(path, reading);
        opened = static_cast<bool>(log);
        if (log) ReadAll(*log);
        else if (log.Error().Message.empty()) orvelfuzz::Broken("a refusal without a message");
    }
    // A reader changes a file only by bringing an older log up to the
    // program's version, and only when it then opens.
    if (const std::string after = orvelfuzz::ReadBytes(path); after != bytes) {
        if (!opened) orvelfuzz::Broken("a refusal of reading changed the file");
        if (!(HeaderVersion(bytes) < ProgramVersion() && HeaderVersion(after) == ProgramVersion()))
            orvelfuzz::Broken("opening for reading changed the file, other than to bring it up");
    }

    Folder().Clear();
    orvelfuzz::WriteBytes(path, bytes);
    Result<LogFile, LogError> log = LogFile::Open(path, writing);
    if (!log) {
        if (log.Error().Message.empty()) orvelfuzz::Broken("a refusal without a message");
        if (orvelfuzz::ReadBytes(path) != bytes)
            orvelfuzz::Broken("a refused file was changed: " + log.Error().Message);
        return 0;
    }
    ReadAll(*log);
    WriteSome(*log);
    ReadAll(*log);
    return 0;
}
