/*
 * Keeps daily summaries as plain files in a folder beside the log and finds the one nearest to an
 * instant. Reading a file yields both the parsed summary and its raw bytes: the parse gives the
 * issue date that names the kept copy, and the bytes are what is written. The search builds the
 * same names day by day and parses each file anew, so nothing is remembered between calls.
 */
#include "log/RegionSummaryFolder.h"

#include "log/LogFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/AtomicFile.h"
#include "foundation/Calendar.h"
#include "foundation/FileRead.h"

namespace orvel {

namespace {

constexpr const char* FolderName = "srs";

// Meant for a status other than Read. SummaryNearest passes over Missing before it calls this, so
// NotFound reaches a caller only through ReadSummaryFile.
LogError Unreadable(const std::string& path, const FileBytes& f) {
    switch (f.Status) {
        case FileStatus::Missing: return {LogErrorKind::NotFound, "there is no file " + path};
        case FileStatus::NotRegular: return {LogErrorKind::NotALog, path + " is not a regular file"};
        case FileStatus::TooLarge: return {LogErrorKind::NotALog, path + " is too large for a Solar Region Summary"};
        default: return {LogErrorKind::Failed, "cannot read " + path + ": " + SystemReason(f.Error)};
    }
}

}  // namespace

std::string RegionSummaryFolder(const std::string& logPath) {
    // A log on a server has no folder: its summaries are the working directory's.
    if (IsServerLog(logPath)) return std::string(FolderName);
    const std::filesystem::path parent = std::filesystem::path(logPath).parent_path();
    // "logs/a.sqlite" gives "logs/srs"; "a.sqlite" has an empty parent and gives "srs".
    return parent.empty() ? std::string(FolderName) : (parent / FolderName).string();
}

std::string RegionSummaryFileName(const UTInstant& issued) { return BasicDateText(issued.Date()) + "SRS.txt"; }

Result<SummaryToKeep, LogError> ReadSummaryFile(const std::string& path) {
    FileBytes f = ReadSmallFile(path, MaxRegionSummaryBytes);
    if (f.Status != FileStatus::Read) return Unreadable(path, f);
    SrsRead r = ReadRegionSummary(f.Bytes);
    if (!r) {
        std::string where = r.Error.Line > 0 ? ", line " + std::to_string(r.Error.Line) : std::string();
        return LogError{LogErrorKind::NotALog, path + where + ": " + r.Error.Message};
    }
    return SummaryToKeep{path, std::move(*r.Summary), std::move(f.Bytes)};
}

Result<SummaryKept, LogError> KeepSummary(const std::string& logPath, const SummaryToKeep& summary) {
    const std::string folder = RegionSummaryFolder(logPath);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return LogError{LogErrorKind::Failed, "cannot make the folder " + folder + ": " + ec.message()};
    SummaryKept kept;
    kept.Path = (std::filesystem::path(folder) / RegionSummaryFileName(summary.Summary.Issued)).string();
    const FileBytes old = ReadSmallFile(kept.Path, MaxRegionSummaryBytes);
    // A copy that is there but cannot be read counts as replaced too, and the write is still
    // tried. Equal bytes set both Replaced and Same and leave the file untouched.
    if (old.Status != FileStatus::Missing) {
        kept.Replaced = true;
        if (old.Status == FileStatus::Read && old.Bytes == summary.Bytes) {
            kept.Same = true;
            return kept;
        }
    }
    const auto written = WriteFileAtomically(kept.Path, summary.Bytes);
    if (!written)
        return LogError{LogErrorKind::Failed, "cannot write " + kept.Path + ": " + SystemReason(written.Error().Number)};
    return kept;
}

Result<std::optional<RegionSummary>, LogError> SummaryNearest(const std::string& logPath, const UTInstant& t,
                                                       double withinDays) {
    const std::string folder = RegionSummaryFolder(logPath);
    std::optional<RegionSummary> best;
    double bestDays = withinDays;
    // A summary issued on day D is valid at D's 00:00 UT; look a few days round.
    const int reach = static_cast<int>(std::ceil(withinDays)) + 1;
    for (int d = -reach; d <= reach; ++d) {
        const UTInstant day = UTInstant::At(DaysAfter(t.Date(), d));
        const std::string path = (std::filesystem::path(folder) / RegionSummaryFileName(day)).string();
        const FileBytes f = ReadSmallFile(path, MaxRegionSummaryBytes);
        if (f.Status == FileStatus::Missing) continue;
        // One bad file within reach ends the search with its error, even if another day's summary
        // would have served.
        if (f.Status != FileStatus::Read) return Unreadable(path, f);
        SrsRead r = ReadRegionSummary(f.Bytes);
        if (!r) return LogError{LogErrorKind::Damaged, path + " is no longer a Solar Region Summary: " + r.Error.Message};
        const double days = std::fabs(DaysBetween(t, r.Summary->ValidAt));
        // Days run upwards and equality counts, so of two equally near the later issue wins: for
        // noon on the 5th, places valid at 00:00 on the 5th and on the 6th are both 0.5 days off,
        // and the 6th's summary is returned.
        if (days <= bestDays) {
            bestDays = days;
            best = std::move(*r.Summary);
        }
    }
    return best;
}

}  // namespace orvel
