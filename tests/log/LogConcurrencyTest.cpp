// Two programs at the log at once (the window and orvel-cli), and one
// killed in the middle of a write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "LogTestSupport.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;
using namespace std::chrono_literals;

namespace {

// Another connection to the log, holding its write lock as a program in
// the middle of a write does, until it commits.
class WriteLockHolder {
public:
    // BEGIN IMMEDIATE takes the write lock at once, before the UPDATE runs. The UPDATE stays
    // uncommitted, so its 'held' is a mark the tests can look for: readers must not see it before
    // Commit, and must see it after.
    explicit WriteLockHolder(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, "BEGIN IMMEDIATE; UPDATE observation SET notes = 'held'", nullptr, nullptr, nullptr) !=
                SQLITE_OK)
            throw std::runtime_error(std::string("cannot hold the log: ") + sqlite3_errmsg(db_));
    }
    // Makes 'held' visible and frees the lock. The destructor's ROLLBACK then finds no open
    // transaction, and its error is ignored.
    void Commit() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }
    ~WriteLockHolder() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

// The cast drops the fraction, so 299.9 ms counts as 299 and does not pass a check for 300 ms.
std::chrono::milliseconds Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

const Observation Card = [] {
    Observation o = SampleObservation();
    o.Groups.clear();
    return o;
}();

Group GroupOne() {
    Group g;
    g.Number = 1;
    return g;
}

}  // namespace

TEST(LogLocked, ASecondWriterWaitsThenFailsClearly) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen(DefaultLogFileName, {.BusyWait = 300ms});
    Result<LoggedObservation, LogError> stored = log.AddObservation(SampleObservation(), years);
    ASSERT_LOG_OK(stored);

    // Made after the observation is stored, so that the UPDATE has a row to mark, and before the
    // clock starts, so that only the wait is timed.
    WriteLockHolder holder(DefaultLogFileName);
    const auto start = std::chrono::steady_clock::now();
    Result<RecordedSpot, LogError> spot = log.RecordSpot(Card, GroupOne(), {1.0, 2.0, 3}, years);
    ASSERT_FALSE(spot);
    // Only a lower bound is checked, since a loaded machine may add any delay on top.
    EXPECT_GE(Since(start), 300ms);
    EXPECT_EQ(spot.Error().Kind, LogErrorKind::Busy);
    EXPECT_EQ(spot.Error().Message,
              "orvellog.sqlite is in use: another program has kept it locked for writing for 0.3 s; nothing was "
              "changed");
    // Reading goes on while the other program writes.
    Result<LoggedObservation, LogError> during = log.LoadObservation(stored->Record.Id);
    ASSERT_LOG_OK(during);
    // The record equals the one stored before the lock, so the uncommitted 'held' is not read.
    ExpectSameLogged(*during, *stored);

    holder.Commit();
    Result<RecordedSpot, LogError> after = log.RecordSpot(Card, GroupOne(), {1.0, 2.0, 3}, years);
    ASSERT_LOG_OK(after);
    Result<LoggedObservation, LogError> stored2 = log.LoadObservation(after->ObservationId);
    ASSERT_LOG_OK(stored2);
    EXPECT_EQ(stored2->Record.Notes, "held");  // the other program's write is there too
    // The spot recorded after the commit makes four; had the refused call left its spot behind as
    // well, there would be five.
    EXPECT_EQ(stored2->Record.Groups[0].Spots.size(), 4u);
}

TEST(LogLocked, ASecondWriterWaitsForTheFirstToFinish) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    ASSERT_LOG_OK(log.AddObservation(SampleObservation(), years));

    auto holder = std::make_unique<WriteLockHolder>(DefaultLogFileName);
    // Taken before the thread starts, so its 200 ms sleep lies wholly inside the measured time.
    const auto start = std::chrono::steady_clock::now();
    std::thread other([&] {
        std::this_thread::sleep_for(200ms);
        holder->Commit();
    });
    Result<RecordedSpot, LogError> spot = log.RecordSpot(Card, GroupOne(), {1.0, 2.0, 3}, years);
    // Joined before any ASSERT: one that returned early would destroy a joinable thread, which
    // ends the whole program.
    other.join();
    ASSERT_LOG_OK(spot);
    EXPECT_GE(Since(start), 200ms);
    Result<LoggedObservation, LogError> stored2 = log.LoadObservation(spot->ObservationId);
    ASSERT_LOG_OK(stored2);
    EXPECT_EQ(stored2->Record.Notes, "held");
}

// A child process imports many observations and is killed with SIGKILL in
// the middle of the import's transaction, its pages already going to the
// WAL. Every observation stored before is there afterwards, none of the
// import's, and the file is whole.
TEST(LogKilled, InTheMiddleOfALargeImport) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    std::vector<LoggedObservation> before;
    {
        YearTables years;
        // Closed at the end of this block, before the fork, as an SQLite connection must not be
        // carried into a child process.
        LogFile log = MustOpen();
        for (int day = 1; day <= 3; ++day) {
            Result<LoggedObservation, LogError> added = log.AddObservation(SmallObservation({2001, 1, day, 9, 0, 0}, 5), years);
            ASSERT_LOG_OK(added);
            before.push_back(*added);
        }
    }
    std::vector<Observation> import;
    for (int i = 0; i < 4000; ++i) {
        // Gives each record its own instant: 12 hours a day, 28 days a month, 336 a month. The
        // last, i = 3999, falls on 26 December at 9:00, and no day passes 28, so February is valid
        // too.
        const int month = 1 + i / 336, day = 1 + (i / 12) % 28, hour = 6 + i % 12;
        import.push_back(SmallObservation({2002, month, day, hour, 0, 0}, 20));
    }
    const std::size_t killedAt = 2000;

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        YearTables years;
        Result<LogFile, LogError> log = LogFile::Open();
        // The child leaves only by _exit or the kill, so it never runs the parent's destructors or
        // the remaining tests.
        if (!log) ::_exit(2);
        (void)log->ImportObservations(import, years, OnExisting::Refuse, [&](std::size_t written) {
            if (written != killedAt) return;
            (void)!::write(ready[1], "k", 1);
            // The callback must not return, or the import would go on and commit; pause itself
            // returns after a handled signal, hence the loop.
            for (;;) ::pause();  // until the SIGKILL
        });
        ::_exit(3);  // the import ended: the kill came too late
    }
    ::close(ready[1]);
    char signal = 0;
    // Blocks until the child's byte comes. If the child exits early, the read gives 0 rather than
    // hanging, because the parent has closed its own write end.
    const ssize_t got = ::read(ready[0], &signal, 1);
    ::close(ready[0]);
    // Measured while the child is still paused, before the log is opened again and the WAL
    // recovered.
    const std::uintmax_t walBytes = std::filesystem::file_size(std::string(DefaultLogFileName) + "-wal");
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only after the kill and the wait, so that a failure here leaves no child behind.
    ASSERT_EQ(got, 1) << "the child did not reach the middle of the import";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Without pages in the WAL, the kill would not show that uncommitted ones are dropped on the
    // next open.
    EXPECT_GT(walBytes, 1000000u) << "the import's pages had not reached the WAL";

    YearTables years;
    LogFile log = MustOpen();
    Result<std::vector<LoggedObservation>, LogError> january = log.LoadMonth(2001, 1);
    ASSERT_LOG_OK(january);
    ASSERT_EQ(january->size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) ExpectSameLogged((*january)[i], before[i]);
    Result<std::vector<ObservationSummary>, LogError> all = log.ListObservations({1, 1, 1}, {9999, 12, 31});
    ASSERT_LOG_OK(all);
    EXPECT_EQ(all->size(), before.size());
    EXPECT_EQ(RawInteger(DefaultLogFileName, "SELECT count(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'"),
              0);
    EXPECT_EQ(RawInteger(DefaultLogFileName, "SELECT count(*) FROM pragma_foreign_key_check"), 0);
    // And the log takes the import whole now.
    import.resize(100);
    Result<std::size_t, LogError> again = log.ImportObservations(import, years);
    ASSERT_LOG_OK(again);
    EXPECT_EQ(*again, 100u);
}
