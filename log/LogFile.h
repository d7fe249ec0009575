// The observing log: one SQLite file, or a database on a PostgreSQL server
// (a section's shared log), that keeps each observation's inputs (the
// truth) with the figures reduced when it was stored, so that a report
// shows what was computed then.
//
// Every action is one transaction: it is all in the log or none of it,
// through a crash, a kill or a power cut. The file is in WAL mode, so that
// the window can go on reading while orvel-cli writes, and with
// synchronous=FULL, so that what a call reported stored stays stored. One
// program writes at a time; another waits for it up to a busy timeout and
// then gives up with a message, changing nothing. On a server many write
// at once, each action as if alone; one that meets another's change at the
// same rows is run again, within the busy wait.
//
// A LogFile is used from one thread at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "log/LogRecords.h"
#include "log/LogError.h"
#include "log/LogTables.h"
#include "log/ObservationFigures.h"

namespace orvel {

namespace store {
class Connection;
}
struct SchemaStep;

inline constexpr const char* DefaultLogFileName = "orvellog.sqlite";
inline constexpr std::chrono::milliseconds DefaultBusyWait{5000};

enum class LogAccess {
    ReadWrite,  // made when missing, and brought up to the program's version
    ReadOnly,   // never written: for reports
};

struct LogOpenOptions {
    LogAccess Access = LogAccess::ReadWrite;
    std::chrono::milliseconds BusyWait = DefaultBusyWait;
    // The steps the file is brought up to; the program's own when empty.
    std::span<const SchemaStep> Schema = {};
};

// What an observation already at the same UT instant means for an add.
enum class OnExisting {
    Refuse,   // the log keeps one observation per observer and instant
    Replace,  // the new record takes its place (and its row id)
};

// Called during an import with the number of observations written so far.
using ImportProgress = std::function<void(std::size_t written)>;

class LogFile {
public:
    // Opens the log at `path` (orvellog.sqlite in the working directory by
    // default), or at a server's postgresql:// address. A file that is not
    // an Orvel log, is damaged, or was written by a newer Orvel is refused
    // and left as it is: it is read through a read-only connection, and
    // checked, before anything may write to it. A log made new takes in no
    // -wal or rollback journal left by a deleted one: those are set aside,
    // and Notices() says so. A read leaves no files beside a log it cannot
    // write, nor on a disk with no room.
    //
    // On a server the database must be there (its owner makes it); a log
    // opened for writing in an empty one makes its tables there, which only
    // the database's owner may. A login the server refuses is Refused, a
    // server that does not answer Failed, each in one line that names the
    // address without its password.
    static Result<LogFile, LogError> Open(const std::string& path = DefaultLogFileName, const LogOpenOptions& options = {});

    LogFile(LogFile&&) noexcept;
    LogFile& operator=(LogFile&&) noexcept;
    ~LogFile();

    // The file's path, or the server's address without its password.
    const std::string& Path() const { return path_; }
    // True for a log on a server.
    bool OnServer() const;
    // The connection, for what reads a log in its own way (a section's
    // counts) within the log's rules; the caller holds its transaction.
    store::Connection& Database() { return *db_; }
    // What the opening did that the user should know of, in words: files of
    // a deleted log that a new one was kept from taking in, set aside.
    const std::vector<std::string>& Notices() const { return notices_; }

    // Records a spot measured on `card` (its instant, site and card; its
    // observer, seeing, k and notes when the observation is new; its groups
    // are not read) in the group numbered `group.Number` (with `group`'s
    // NOAA number, classes and counted spots when the group is new; a
    // stored group keeps its own), and stores the observation's figures
    // reduced again. The spot must be on the card the observation was
    // stored with: another site or card is refused. It costs what the spot
    // costs: only the spot's group is read, and only its rows and the
    // observation's numbers are written, unless the Sun's figures of the
    // instant have changed since the card was stored (another data file),
    // when the whole card is reduced again.
    Result<RecordedSpot, LogError> RecordSpot(const Observation& card, const Group& group, const SpotMeasure& spot,
                                       YearTables& years);

    // Stores a whole observation, reduced through `years`.
    Result<LoggedObservation, LogError> AddObservation(const Observation& o, YearTables& years,
                                                OnExisting existing = OnExisting::Refuse);
    // Stores `o` in place of observation `id`; its instant may change, to
    // one no other observation has. Group and spot ids it carries that were
    // this observation's are kept.
    Result<LoggedObservation, LogError> EditObservation(std::int64_t id, const Observation& o, YearTables& years);
    // All of them or, at the first that is refused, none.
    Result<std::size_t, LogError> ImportObservations(const std::vector<Observation>& records, YearTables& years,
                                              OnExisting existing = OnExisting::Refuse,
                                              const ImportProgress& progress = {});

    // Changes what the observer gave a stored group (its NOAA number, its
    // classes, its counted spots) or a stored observation (its observer,
    // seeing, notes) through `change`, and stores it reduced again, in one
    // transaction; a record the log does not keep is refused as any is.
    Result<LoggedObservation, LogError> ChangeGroup(std::int64_t groupId, const std::function<void(Group&)>& change,
                                             YearTables& years);
    Result<LoggedObservation, LogError> ChangeObservation(std::int64_t id, const std::function<void(Observation&)>& change,
                                                   YearTables& years);

    // Each gives the observation as it is left, reduced again.
    Result<LoggedObservation, LogError> RemoveSpot(std::int64_t spotId, YearTables& years);
    Result<LoggedObservation, LogError> RemoveGroup(std::int64_t groupId, YearTables& years);
    // With its groups and spots.
    Result<Done, LogError> RemoveObservation(std::int64_t id);

    // The observations of `observer` from `first` to `last`, both days
    // included, replaced by `records` as another log stored them (their
    // inputs and figures as they are, under new ids): what a section takes
    // in when an observer sends a month again. In one transaction, and in a
    // few statements however many rows: a record that is not the
    // observer's, lies outside the days, or is not one the log keeps is
    // refused before anything is written. Gives how many were replaced.
    Result<std::size_t, LogError> ReplaceObservations(const std::string& observer, const CalendarDate& first,
                                               const CalendarDate& last, const std::vector<LoggedObservation>& records);

    // The observations from `first` to `last`, both days included, newest first.
    Result<std::vector<ObservationSummary>, LogError> ListObservations(const CalendarDate& first, const CalendarDate& last);
    Result<LoggedObservation, LogError> LoadObservation(std::int64_t id);
    // The observation at the instant: the one that a record of `observer`
    // there is (logrows::ObservationIdAt's rule) when an observer is given;
    // else the first there (in an observer's own log, the only one).
    Result<std::optional<LoggedObservation>, LogError> FindObservationAt(const UTInstant& t,
                                                                  const std::optional<std::string>& observer = {});
    // Oldest first.
    Result<std::vector<LoggedObservation>, LogError> LoadMonth(int year, int month);
    // The observations from `first` to `last`, both days included, oldest
    // first: what a report, a series or a track of a period reads.
    Result<std::vector<LoggedObservation>, LogError> LoadDays(const CalendarDate& first, const CalendarDate& last);

    // The long series, read where the data is, from `first` to `last`, both
    // days included, without building the observations: each month's (or
    // year's) sums, oldest first, with the day's observation chosen by the
    // query; and each group's place, in the order of the observations and,
    // within one, of its groups, handed to `take` one at a time.
    Result<std::vector<ObservingDaySums>, LogError> SumObservingDays(const CalendarDate& first, const CalendarDate& last, SumsBy by);
    Result<Done, LogError> ForEachGroupPlace(const CalendarDate& first, const CalendarDate& last,
                                         const std::function<void(const GroupPlace&)>& take);
    Result<LogExtent, LogError> Extent(const CalendarDate& first, const CalendarDate& last);
    // How many groups ForEachGroupPlace would give.
    Result<std::int64_t, LogError> CountGroupPlaces(const CalendarDate& first, const CalendarDate& last);
    // Every observation's numbers from `first` to `last`, both days
    // included, in no order, read in one query.
    Result<std::vector<ObserverCount>, LogError> ListCounts(const CalendarDate& first, const CalendarDate& last);

private:
    LogFile(std::string path, std::unique_ptr<store::Connection> db, logrows::LogTables tables, bool writable,
            std::vector<std::string> notices, std::chrono::milliseconds busyWait);
    // The log as it is opened, with what its tables hold read once.
    static Result<LogFile, LogError> Opened(std::string path, std::unique_ptr<store::Connection> db, bool writable,
                                            std::vector<std::string> notices, std::chrono::milliseconds busyWait);
    static Result<LogFile, LogError> OpenOnServer(const std::string& address, const LogOpenOptions& options);
    template <typename T, typename F>
    Result<T, LogError> Write(F&& action);
    template <typename T, typename F>
    Result<T, LogError> WriteOnce(F& action);
    template <typename T, typename F>
    Result<T, LogError> Read(F&& query);
    Result<LoggedObservation, LogError> Store(std::int64_t id, const Observation& o, YearTables& years,
                                       const LoggedObservation* before = nullptr);
    Result<LoggedObservation, LogError> LoadInTransaction(std::int64_t id);
    Result<LoggedObservation, LogError> Reduced(std::int64_t observationId, YearTables& years,
                                         const std::function<bool(Observation&)>& change);
    Result<RecordedSpot, LogError> AddToStoredCard(std::int64_t id, const Observation& card, const Group& group,
                                            const SpotMeasure& spot, YearTables& years);

    std::string path_;
    std::string name_;  // path_ as messages show it
    std::unique_ptr<store::Connection> db_;
    logrows::LogTables tables_;
    bool writable_ = false;
    std::vector<std::string> notices_;
    std::chrono::milliseconds busyWait_ = DefaultBusyWait;
};

// What messages call the log at `path`: its printable path, or a server's
// address without its password.
std::string LogName(const std::string& path);
// True for a server's address rather than a file's path.
bool IsServerLog(const std::string& path);

// True when `path` is a regular file whose first bytes mark it as an Orvel
// log (SQLite's header with the log's application id), read without
// opening it as a database.
bool IsOrvelLogFile(const std::string& path);

}  // namespace orvel
