// NOAA's Solar Region Summaries kept beside a log: a folder srs in the
// log's folder, one file a day, named as NOAA's warehouse names them by the
// day of issue (20151231SRS.txt), each as NOAA published it. They are kept
// as files, not in the log, because they are NOAA's product, not the
// observer's: shared by every log of the folder, readable by anyone, and
// replaced whole when NOAA issues a corrected copy.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "log/LogError.h"
#include "log/RegionSummary.h"

namespace orvel {

// "FOLDER/srs" for the log "FOLDER/orvellog.sqlite"; "srs" for a log in the
// working directory, or on a server.
std::string RegionSummaryFolder(const std::string& logPath);

// "20151231SRS.txt"
std::string RegionSummaryFileName(const UTInstant& issued);

struct SummaryToKeep {
    std::string Source;     // the file read
    RegionSummary Summary;
    std::string Bytes;      // as read, to keep as it is
};

// Reads a summary to keep: refused (NotFound, NotALog) with the file's name
// when it cannot be read or is no summary.
Result<SummaryToKeep, LogError> ReadSummaryFile(const std::string& path);

struct SummaryKept {
    std::string Path;   // where it is kept
    bool Replaced = false;  // another copy of the day was there
    bool Same = false;      // the same bytes were there already
};

// Keeps the summary beside the log, written whole or not at all.
Result<SummaryKept, LogError> KeepSummary(const std::string& logPath, const SummaryToKeep& summary);

// The kept summary whose places are valid nearest to `t` and within
// `withinDays` of it, if any. A kept file that is no longer a summary is an
// error naming it.
Result<std::optional<RegionSummary>, LogError> SummaryNearest(const std::string& logPath, const UTInstant& t,
                                                       double withinDays = 2.0);

}  // namespace orvel
