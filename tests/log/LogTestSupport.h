// What the log's tests share: sample records, comparisons to the bit, and
// raw SQLite on the file for what a test does behind the log's back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "log/LogFile.h"

namespace orveltest {

// An observation of 15 June 2001 (a built-in year) with groups in both
// hemispheres: one with a spot at x = -0.0 and a NOAA region, one with more
// spots counted than measured, one with a spot near the limb, one with no
// spot measured, its count and hemisphere given by hand.
orvel::Observation SampleObservation();

// A small observation at the instant, with `spots` spots in one group.
orvel::Observation SmallObservation(const orvel::UTInstant& t, int spots = 1);

// Inputs and figures equal to the bit (doubles compared by their bytes);
// the ids too when `ids`.
void ExpectSameRecord(const orvel::Observation& a, const orvel::Observation& b, bool ids);
void ExpectSameFigures(const orvel::ObservationFigures& a, const orvel::ObservationFigures& b);
void ExpectSameLogged(const orvel::LoggedObservation& a, const orvel::LoggedObservation& b);

// Whether the log's tests run on the throwaway server (ORVEL_LOG_TEST_ENGINE
// is "postgres", as ctest's second run of them sets it): each log file a
// test names through MustOpen, LogAddress and the Raw functions is then a
// database of its own there, dropped when the test ends. A test of what
// only a file can show (its bytes, SQLite's companions, its header) says
// SQLITE_FILE_ONLY().
bool LogTestsOnServer();
std::string LogAddress(const std::string& path);
// A message of the log with each server's log named by the file it stands
// for, so that one expected text serves both engines.
std::string FileNamed(std::string message);

// The log, or the test fails (by an exception) with the log's message.
orvel::LogFile MustOpen(const std::string& path = orvel::DefaultLogFileName, const orvel::LogOpenOptions& options = {});

// Every file in the working directory with its size and a hash of its bytes.
std::map<std::string, std::string> FolderBytes();

// The files of the folder as `before`: none changed, none gone, and none
// new, except (when `companions`) SQLite's -wal and -shm beside an Orvel
// log, which any connection to a WAL file makes, one that only reads too.
void ExpectFolderUntouched(const std::map<std::string, std::string>& before, bool companions);

// SQL run on the file through a connection of its own.
void RawExec(const std::string& path, const std::string& sql);
std::int64_t RawInteger(const std::string& path, const std::string& sql);
std::string RawText(const std::string& path, const std::string& sql);

}  // namespace orveltest

#define SQLITE_FILE_ONLY()                                                          \
    do {                                                                            \
        if (orveltest::LogTestsOnServer()) GTEST_SKIP() << "a test of the SQLite file itself"; \
    } while (0)

#define EXPECT_LOG_OK(result) EXPECT_TRUE(result) << (result ? std::string() : (result).Error().Message)
#define ASSERT_LOG_OK(result) ASSERT_TRUE(result) << (result ? std::string() : (result).Error().Message)
