// The log under faults of the system around it: a disk that fills in the
// middle of a write, a folder or a file that may not be written, and two
// programs writing at once. Each fault is a real one: a file-size limit in
// a process of its own, real modes on real files, real processes.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "LogTestSupport.h"
#include "log/LogSchema.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;
using namespace std::chrono_literals;

namespace {

struct ChildResult {
    int Status = -1;     // the exit status, or -1 when it did not exit
    std::string Report;  // what it wrote to its pipe
};

// Runs `body` in a child process, which writes what it gives to a pipe and
// exits at once (no destructor of the parent's runs twice). `started` is
// called in the parent with the read end, before the child's report is
// read, for what the parent does while the child runs.
ChildResult InChild(const std::function<std::string()>& body,
                    const std::function<void(int readEnd)>& started = {}) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("no fork");
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("threw: ") + e.what();
        }
        (void)!::write(pipeEnds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    if (started) started(pipeEnds[0]);
    ChildResult result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.Report.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.Status = WEXITSTATUS(status);
    return result;
}

// What a call gave, as a child reports it.
template <typename T>
std::string Told(const Result<T, LogError>& result) {
    return result ? "ok" : "failed: " + result.Error().Message;
}

std::vector<Observation> Import(int year, int count, int spots) {
    std::vector<Observation> records;
    for (int i = 0; i < count; ++i) {
        const int month = 1 + i / 336, day = 1 + (i / 12) % 28, hour = 6 + i % 12;
        records.push_back(SmallObservation({year, month, day, hour, 0, 0}, spots));
    }
    return records;
}

// Every observation of the log, oldest first.
std::vector<LoggedObservation> Everything(LogFile& log) {
    std::vector<LoggedObservation> all;
    Result<std::vector<ObservationSummary>, LogError> list = log.ListObservations({1, 1, 1}, {9999, 12, 31});
    if (!list) throw std::runtime_error(list.Error().Message);
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        Result<LoggedObservation, LogError> one = log.LoadObservation(it->Id);
        if (!one) throw std::runtime_error(one.Error().Message);
        all.push_back(std::move(*one));
    }
    return all;
}

void ExpectWhole(const std::string& path) {
    EXPECT_EQ(RawText(path, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(RawInteger(path, "SELECT count(*) FROM pragma_foreign_key_check"), 0);
}

void ExpectSameLog(const std::vector<LoggedObservation>& a, const std::vector<LoggedObservation>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ExpectSameLogged(a[i], b[i]);
}

// The rights of root to read and write past a file's mode, taken from this
// thread for the scope and given back after, so that a test of modes means
// the same run by root as by anyone.
class WithoutOverrideRights {
public:
    WithoutOverrideRights() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutOverrideRights() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }
    WithoutOverrideRights(const WithoutOverrideRights&) = delete;
    WithoutOverrideRights& operator=(const WithoutOverrideRights&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool lowered_ = false;
};

}  // namespace

// A disk that fills in the middle of a write, as a file-size limit in the
// writing process: writes past it fail with EFBIG, as with ENOSPC on a full
// disk. The call fails with a message, and the log opens afterwards with
// every observation stored before it, the last of them committed in the
// same process under the limit (in the WAL, which the close could not
// checkpoint into a file that the limit kept from growing).
TEST(LogFullDisk, ARecordOrAnImportFailsAndTheLogKeepsWhatItHad) {
    SQLITE_FILE_ONLY();
    struct Case {
        const char* name;
        rlim_t headroom;  // bytes the WAL may take before the disk is full
        std::function<std::string(LogFile&, YearTables&)> write;
        const char* message;  // the system's words when SQLite kept them
    };
    const Observation card = [] {
        Observation o = SmallObservation({2001, 8, 1, 9, 0, 0}, 0);
        o.Groups.clear();
        return o;
    }();
    const Case cases[] = {
        {"a record", 0,
         [&](LogFile& log, YearTables& years) {
             Group g;
             g.Number = 7;
             return Told(log.RecordSpot(card, g, {5.0, 6.0, 2.0}, years));
         },
         "orvellog.sqlite cannot be written: disk I/O error"},
        {"an import", 200 * 1024,
         [](LogFile& log, YearTables& years) { return Told(log.ImportObservations(Import(2002, 2000, 20), years)); },
         "orvellog.sqlite cannot be written: File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempWorkDir dir;
        {
            YearTables years;
            LogFile log = MustOpen();
            for (int day = 1; day <= 3; ++day)
                ASSERT_LOG_OK(log.AddObservation(SmallObservation({2001, 1, day, 9, 0, 0}, 5), years));
        }
        const ChildResult child = InChild([&] {
            YearTables years;
            Result<LogFile, LogError> log = LogFile::Open();
            if (!log) return "open " + Told(log);
            // The limit counts from what the files hold now; a first write
            // also fits when there is headroom for it.
            const rlim_t limit = static_cast<rlim_t>(std::filesystem::file_size(DefaultLogFileName));
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit fsize{c.headroom ? limit + c.headroom : 0, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &fsize) != 0) return std::string("no limit");
            std::string report;
            if (c.headroom) {
                report = "add " + Told(log->AddObservation(SmallObservation({2001, 2, 1, 9, 0, 0}), years)) + "\n";
            }
            return report + c.write(*log, years);
        });
        ASSERT_EQ(child.Status, 0) << child.Report;
        const std::string tail = child.Report.substr(child.Report.rfind('\n') + 1);
        if (c.headroom) {
            EXPECT_EQ(child.Report.substr(0, child.Report.find('\n')), "add ok");
        }
        EXPECT_EQ(tail, std::string("failed: ") + c.message);

        YearTables years;
        LogFile log = MustOpen();
        const std::vector<LoggedObservation> all = Everything(log);
        ASSERT_EQ(all.size(), c.headroom ? 4u : 3u);
        for (int day = 1; day <= 3; ++day) {
            Result<std::optional<LoggedObservation>, LogError> kept = log.FindObservationAt({2001, 1, day, 9, 0, 0});
            ASSERT_LOG_OK(kept);
            ASSERT_TRUE(kept->has_value());
            EXPECT_EQ((*kept)->Record.Groups.at(0).Spots.size(), 5u);
        }
        ExpectWhole(DefaultLogFileName);
        // With room on the disk again, the same write goes through.
        EXPECT_EQ(c.write(log, years), "ok");
    }
}

// A log in a folder, or a log file, that may not be written: opening it for
// writing says so, and opening it for reading still reads it, leaving the
// folder as it was.
TEST(LogWriteProtected, RefusesWritingAndStillReads) {
    SQLITE_FILE_ONLY();
    struct Case {
        const char* name;
        const char* protect;  // what is made read-only
        const char* message;  // the refusal of opening it for writing
    };
    const Case cases[] = {
        {"a folder", ".", "orvellog.sqlite cannot be written (its folder is write-protected)"},
        {"a file", DefaultLogFileName, "orvellog.sqlite cannot be written (it is write-protected)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempWorkDir dir;
        std::vector<LoggedObservation> stored;
        {
            LogFile log = MustOpen();
            YearTables years;
            ASSERT_LOG_OK(log.AddObservation(SampleObservation(), years));
            stored = Everything(log);
        }
        const std::map<std::string, std::string> before = FolderBytes();
        ASSERT_EQ(::chmod(c.protect, 0555), 0);
        {
            const WithoutOverrideRights asAUser;
            // Whether it may be written after all: by trying.
            const int probe = ::open(c.protect == std::string(".") ? "probe" : c.protect, O_WRONLY | O_CREAT, 0644);
            if (probe >= 0) {
                ::close(probe);
                ::unlink("probe");
                ::chmod(c.protect, 0755);
                GTEST_SKIP() << "running with the rights to write any file";
            }
            Result<LogFile, LogError> writing = LogFile::Open();
            ASSERT_FALSE(writing);
            EXPECT_EQ(writing.Error().Kind, LogErrorKind::ReadOnly);
            EXPECT_EQ(writing.Error().Message, c.message);

            Result<LogFile, LogError> reading = LogFile::Open(DefaultLogFileName, {LogAccess::ReadOnly});
            ASSERT_LOG_OK(reading);
            ExpectSameLog(Everything(*reading), stored);
        }
        ::chmod(c.protect, 0755);
        ExpectFolderUntouched(before, true);
    }
}

// A log of an older version is brought up by a reader where the user may
// write it; write-protected, it is left as it is and the reader is told why.
TEST(LogWriteProtected, AnOlderLogIsLeftAsItIs) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    {
        LogFile log = MustOpen(DefaultLogFileName, {.Schema = std::span(&LogSchemaSteps()[0], 1)});
        YearTables years;
        ASSERT_LOG_OK(log.AddObservation(SampleObservation(), years));
    }
    const std::map<std::string, std::string> before = FolderBytes();
    ASSERT_EQ(::chmod(DefaultLogFileName, 0444), 0);
    {
        const WithoutOverrideRights asAUser;
        const int probe = ::open(DefaultLogFileName, O_WRONLY);
        if (probe >= 0) {
            ::close(probe);
            ::chmod(DefaultLogFileName, 0644);
            GTEST_SKIP() << "running with the rights to write any file";
        }
        Result<LogFile, LogError> reading = LogFile::Open(DefaultLogFileName, {LogAccess::ReadOnly});
        ASSERT_FALSE(reading);
        EXPECT_EQ(reading.Error().Kind, LogErrorKind::ReadOnly);
        EXPECT_EQ(reading.Error().Message, "orvellog.sqlite is of log version 1 and must be brought up to version " +
                                               std::to_string(SchemaVersionOf(LogSchemaSteps())) +
                                               " first: open it once for writing");
    }
    ::chmod(DefaultLogFileName, 0644);
    ExpectFolderUntouched(before, true);
}

// Two programs, each adding observations one by one through its own
// LogFile at the same time: each waits for the other's writes, and every
// observation of both is there.
TEST(LogTwoPrograms, AddingAtOnceLosesNothing) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    { LogFile log = MustOpen(); }
    constexpr int Each = 40;
    const auto program = [](int hour) {
        return [hour]() -> std::string {
            YearTables years;
            Result<LogFile, LogError> log = LogFile::Open();
            if (!log) return "open " + Told(log);
            for (int i = 0; i < Each; ++i) {
                Result<LoggedObservation, LogError> added =
                    log->AddObservation(SmallObservation({2003, 1 + i / 28, 1 + i % 28, hour, 0, 0}, 3), years);
                if (!added) return Told(added);
            }
            return std::string("ok");
        };
    };
    ChildResult second;
    const ChildResult first = InChild(program(9), [&](int) { second = InChild(program(15)); });
    EXPECT_EQ(first.Report, "ok");
    EXPECT_EQ(second.Report, "ok");

    LogFile log = MustOpen();
    const std::vector<LoggedObservation> all = Everything(log);
    ASSERT_EQ(all.size(), 2u * Each);
    for (const LoggedObservation& o : all) EXPECT_EQ(o.Record.Groups.at(0).Spots.size(), 3u);
    ExpectWhole(DefaultLogFileName);
}

// One program in a long import holds the log's write lock past the other's
// busy wait: the other's add fails with a message and changes nothing, the
// import goes in whole, and the add goes through once the import is done.
TEST(LogTwoPrograms, AWriteLongerThanTheBusyWait) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen(DefaultLogFileName, {.BusyWait = 300ms});
    ASSERT_LOG_OK(log.AddObservation(SmallObservation({2001, 1, 1, 9, 0, 0}), years));
    const std::vector<Observation> import = Import(2002, 20, 2);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    Result<LoggedObservation, LogError> during = LogError{};
    std::chrono::milliseconds waited{0};
    const ChildResult importer = InChild(
        [&] {
            YearTables own;
            Result<LogFile, LogError> other = LogFile::Open();
            if (!other) return "open " + Told(other);
            return Told(other->ImportObservations(import, own, OnExisting::Refuse, [&](std::size_t written) {
                if (written != 1) return;
                (void)!::write(ready[1], "w", 1);  // in the middle of the import, holding the lock
                std::this_thread::sleep_for(1500ms);
            }));
        },
        [&](int) {
            ::close(ready[1]);
            char signal = 0;
            if (::read(ready[0], &signal, 1) != 1) return;
            const auto start = std::chrono::steady_clock::now();
            during = log.AddObservation(SmallObservation({2001, 1, 2, 9, 0, 0}), years);
            waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        });
    ::close(ready[0]);
    EXPECT_EQ(importer.Report, "ok");
    ASSERT_FALSE(during);
    EXPECT_EQ(during.Error().Kind, LogErrorKind::Busy);
    EXPECT_EQ(during.Error().Message,
              "orvellog.sqlite is in use: another program has kept it locked for writing for 0.3 s; nothing was "
              "changed");
    EXPECT_GE(waited, 300ms);

    EXPECT_EQ(Everything(log).size(), 1u + import.size());
    ASSERT_LOG_OK(log.AddObservation(SmallObservation({2001, 1, 2, 9, 0, 0}), years));
    EXPECT_EQ(Everything(log).size(), 2u + import.size());
    ExpectWhole(DefaultLogFileName);
}

// A new log on a full disk: the open fails with a message and leaves no
// half-made file by the log's name, nor any temporary beside it.
TEST(LogFullDisk, ANewLogIsNotLeftHalfMade) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    const ChildResult child = InChild([] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &none) != 0) return std::string("no limit");
        return Told(LogFile::Open());
    });
    ASSERT_EQ(child.Status, 0);
    EXPECT_EQ(child.Report, "failed: orvellog.sqlite cannot be written: File too large");
    EXPECT_TRUE(FolderBytes().empty());
}

// A writer killed with its last commits in the WAL, and the folder then
// made read-only: reading the log reads those commits too.
TEST(LogWriteProtected, AFolderWithAWalLeftInIt) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    { LogFile log = MustOpen(); }
    const ChildResult child = InChild([] {
        YearTables years;
        Result<LogFile, LogError> log = LogFile::Open();
        if (!log) return "open " + Told(log);
        const std::string added = Told(log->AddObservation(SmallObservation({2001, 3, 1, 9, 0, 0}, 2), years));
        if (added != "ok") return added;
        ::kill(::getpid(), SIGKILL);  // no close, no checkpoint
        return std::string("not killed");
    });
    ASSERT_EQ(child.Status, -1) << child.Report;
    ASSERT_TRUE(std::filesystem::exists(std::string(DefaultLogFileName) + "-wal"));
    ASSERT_EQ(::chmod(".", 0555), 0);
    const WithoutOverrideRights asAUser;
    if (const int probe = ::open("probe", O_WRONLY | O_CREAT, 0644); probe >= 0) {
        ::close(probe);
        ::unlink("probe");
        ::chmod(".", 0755);
        GTEST_SKIP() << "running with the rights to write any file";
    }
    Result<LogFile, LogError> reading = LogFile::Open(DefaultLogFileName, {LogAccess::ReadOnly});
    ASSERT_LOG_OK(reading);
    const std::vector<LoggedObservation> all = Everything(*reading);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].Record.Groups.at(0).Spots.size(), 2u);
    ::chmod(".", 0755);
}

namespace {

// The names in the working directory.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Whether this thread may write `path` after all, past its mode: then a
// test of modes means nothing, and skips.
bool MayWriteAnyway(const std::string& path) {
    const int probe = ::open(path.c_str(), O_WRONLY);
    if (probe < 0) return false;
    ::close(probe);
    return true;
}

// A writer killed with its last commit in the WAL: the -wal and -shm stay
// beside the log, holding that observation.
void KillAWriterInTheMiddle(const Observation& o) {
    const ChildResult child = InChild([&] {
        YearTables years;
        Result<LogFile, LogError> log = LogFile::Open();
        if (!log) return "open " + Told(log);
        const std::string added = Told(log->AddObservation(o, years));
        if (added != "ok") return added;
        ::kill(::getpid(), SIGKILL);  // no close, no checkpoint
        return std::string("not killed");
    });
    if (child.Status != -1) throw std::runtime_error("the writer was not killed: " + child.Report);
}

}  // namespace

// A read of a log the user has write-protected leaves nothing beside it:
// SQLite would make its -wal and -shm write-protected too, and they would
// keep every later writer out once the log is writable again. A -shm that
// such a read left (by an older Orvel, or another program) is named, with
// how to clear it.
TEST(LogWriteProtected, AReadLeavesNothingThatKeepsAWriterOut) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    {
        YearTables years;
        LogFile log = MustOpen();
        ASSERT_LOG_OK(log.AddObservation(SampleObservation(), years));
    }
    const std::string shm = std::string(DefaultLogFileName) + "-shm";
    ASSERT_EQ(::chmod(DefaultLogFileName, 0444), 0);
    {
        const WithoutOverrideRights asAUser;
        if (MayWriteAnyway(DefaultLogFileName)) {
            ::chmod(DefaultLogFileName, 0644);
            GTEST_SKIP() << "running with the rights to write any file";
        }
        Result<LogFile, LogError> reading = LogFile::Open(DefaultLogFileName, {LogAccess::ReadOnly});
        ASSERT_LOG_OK(reading);
        EXPECT_EQ(Everything(*reading).size(), 1u);
        EXPECT_EQ(Names(), std::vector<std::string>{DefaultLogFileName});

        // What SQLite leaves when it reads such a log the usual way.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(DefaultLogFileName, &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "SELECT count(*) FROM observation", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        ASSERT_TRUE(std::filesystem::exists(shm));
    }
    ASSERT_EQ(::chmod(DefaultLogFileName, 0644), 0);
    {
        const WithoutOverrideRights asAUser;
        Result<LogFile, LogError> writing = LogFile::Open();
        ASSERT_FALSE(writing);
        EXPECT_EQ(writing.Error().Kind, LogErrorKind::ReadOnly);
        EXPECT_EQ(writing.Error().Message,
                  "orvellog.sqlite cannot be written: orvellog.sqlite-shm beside it is write-protected (a read while "
                  "the log was write-protected leaves it so); make it writable (chmod u+w orvellog.sqlite-shm) and "
                  "try again");
    }
    ASSERT_EQ(::chmod(shm.c_str(), 0644), 0);
    const WithoutOverrideRights asAUser;
    YearTables years;
    Result<LogFile, LogError> writing = LogFile::Open();
    ASSERT_LOG_OK(writing);
    ASSERT_LOG_OK(writing->AddObservation(SmallObservation({2001, 7, 1, 9, 0, 0}), years));
    EXPECT_EQ(Everything(*writing).size(), 2u);
}

// Reading writes nothing of the log: on a full disk, or under a file-size
// limit, the log is read and no -wal or -shm is left beside it. A read that
// cannot do without room, with changes in a WAL to read through a new -shm,
// says that it was a read that failed.
TEST(LogFullDisk, AReadNeedsNoRoom) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    {
        YearTables years;
        LogFile log = MustOpen();
        ASSERT_LOG_OK(log.AddObservation(SampleObservation(), years));
    }
    const auto readUnderLimit = [] {
        return InChild([] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit none{0, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &none) != 0) return std::string("no limit");
            Result<LogFile, LogError> log = LogFile::Open(DefaultLogFileName, {LogAccess::ReadOnly});
            if (!log) return Told(log);
            Result<std::vector<ObservationSummary>, LogError> list = log->ListObservations({1, 1, 1}, {9999, 12, 31});
            return list ? "listed " + std::to_string(list->size()) : Told(list);
        });
    };
    ChildResult child = readUnderLimit();
    EXPECT_EQ(child.Report, "listed 1");
    EXPECT_EQ(Names(), std::vector<std::string>{DefaultLogFileName});

    // A disk that is really full: a small tmpfs of the child's own, filled.
    const std::filesystem::path here = std::filesystem::current_path();
    child = InChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("no mount");
        std::filesystem::create_directory("disk");
        if (::mount("tmpfs", "disk", "tmpfs", 0, "size=256k") != 0) return std::string("no mount");
        std::filesystem::copy_file(DefaultLogFileName, "disk/" + std::string(DefaultLogFileName));
        {
            std::ofstream filler("disk/filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size())) {
            }
        }
        if (::chdir("disk") != 0) return std::string("no chdir");
        Result<LogFile, LogError> log = LogFile::Open(DefaultLogFileName, {LogAccess::ReadOnly});
        if (!log) return Told(log);
        Result<std::vector<ObservationSummary>, LogError> list = log->ListObservations({1, 1, 1}, {9999, 12, 31});
        std::string report = list ? "listed " + std::to_string(list->size()) : Told(list);
        for (const auto& e : std::filesystem::directory_iterator(".")) report += " " + e.path().filename().string();
        return report;
    });
    std::filesystem::remove("disk");
    if (child.Report != "no mount") {
        const std::string listed = "listed 1 ";
        ASSERT_TRUE(child.Report.starts_with(listed)) << child.Report;
        std::vector<std::string> left;
        std::istringstream names(child.Report.substr(listed.size()));
        for (std::string n; names >> n;) left.push_back(n);
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"filler", DefaultLogFileName}));
    }
    ASSERT_EQ(std::filesystem::current_path(), here);

    KillAWriterInTheMiddle(SmallObservation({2001, 3, 1, 9, 0, 0}, 2));
    std::filesystem::remove(std::string(DefaultLogFileName) + "-shm");
    child = readUnderLimit();
    EXPECT_TRUE(child.Report.starts_with("failed: orvellog.sqlite cannot be read: ")) << child.Report;
}

// A log deleted (or moved away) without its -wal and -shm: the log made new
// in its place takes in none of what they hold, sets them aside by name and
// says so; the files set aside keep every byte.
TEST(LogLeftovers, ANewLogTakesInNoWalOfADeletedOne) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    {
        YearTables years;
        LogFile log = MustOpen();
        ASSERT_LOG_OK(log.AddObservation(SampleObservation(), years));
    }
    KillAWriterInTheMiddle(SmallObservation({2001, 3, 1, 9, 0, 0}, 2));
    const std::string wal = std::string(DefaultLogFileName) + "-wal";
    ASSERT_GT(std::filesystem::file_size(wal), 0u);
    const std::map<std::string, std::string> before = FolderBytes();
    std::filesystem::remove(DefaultLogFileName);

    Result<LogFile, LogError> made = LogFile::Open();
    ASSERT_LOG_OK(made);
    EXPECT_EQ(made->Notices(),
              (std::vector<std::string>{"orvellog.sqlite-wal lay beside no log (one deleted or moved away); it is set "
                                        "aside as orvellog.sqlite-wal.set-aside, and the new log does not take in "
                                        "what it holds",
                                        "orvellog.sqlite-shm lay beside no log (one deleted or moved away); it is set "
                                        "aside as orvellog.sqlite-shm.set-aside, and the new log does not take in "
                                        "what it holds"}));
    EXPECT_TRUE(Everything(*made).empty());
    YearTables years;
    ASSERT_LOG_OK(made->AddObservation(SmallObservation({2002, 1, 1, 9, 0, 0}), years));
    EXPECT_EQ(Everything(*made).size(), 1u);
    const std::map<std::string, std::string> after = FolderBytes();
    EXPECT_EQ(after.at(wal + ".set-aside"), before.at(wal));
    EXPECT_EQ(after.at(std::string(DefaultLogFileName) + "-shm.set-aside"),
              before.at(std::string(DefaultLogFileName) + "-shm"));
}

// What a making of the log killed part-way leaves (its temporary, named by
// its process, and SQLite's journal beside that) is removed by the next
// program that opens the log for writing, once that process is gone; a
// temporary of a process still running may be a making in progress.
TEST(LogLeftovers, StaleTemporariesOfAKilledMakingAreRemoved) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string stale = std::string(DefaultLogFileName) + ".new" + std::to_string(gone);
    const std::string live = std::string(DefaultLogFileName) + ".new" + std::to_string(::getpid()) + "-7";
    const std::string other = std::string(DefaultLogFileName) + ".newer-0";
    for (const std::string& name : {stale + "-0", stale + "-0-journal", stale + "-1-wal", live, other})
        std::ofstream(name) << "left";
    {
        LogFile log = MustOpen();
    }
    std::vector<std::string> kept{DefaultLogFileName, other, live};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names(), kept);
}

// A symbolic link that points nowhere is said to, rather than refused as a
// log that "cannot be made"; nothing is made at its end or beside it.
TEST(LogOpenRefuses, ALinkThatPointsNowhere) {
    const TempWorkDir dir;
    std::filesystem::create_symlink("nowhere/orvellog.sqlite", DefaultLogFileName);
    for (const LogAccess access : {LogAccess::ReadWrite, LogAccess::ReadOnly}) {
        Result<LogFile, LogError> log = LogFile::Open(DefaultLogFileName, {access});
        ASSERT_FALSE(log);
        EXPECT_EQ(log.Error().Kind, LogErrorKind::NotFound);
        EXPECT_EQ(log.Error().Message,
                  "orvellog.sqlite is a symbolic link to nowhere/orvellog.sqlite, which points nowhere: no such file");
        EXPECT_EQ(Names(), std::vector<std::string>{DefaultLogFileName});
    }
}
