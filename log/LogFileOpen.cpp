// Opening the log: a file is looked at before anything may write to it.
// Its first bytes are read as plain bytes; a file that is an SQLite
// database is then read through a read-only connection; only an Orvel log
// of this program's version or an older one is opened for writing.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>
#include <exception>

#include "foundation/AtomicFile.h"
#include "foundation/FileRead.h"
#include "foundation/PrintableText.h"
#include "log/LogFile.h"
#include "log/LogRows.h"
#include "log/LogSchema.h"
#include "log/LogStore.h"
#include "log/Sqlite.h"

namespace orvel {

namespace {

// The database header: its magic string, and the user version at byte 60
// and the application id at byte 68, big-endian (sqlite.org/fileformat.html).
constexpr std::size_t SqliteHeaderBytes = 100;
constexpr std::string_view SqliteMagic{"SQLite format 3\0", 16};
constexpr std::size_t UserVersionOffset = 60;
constexpr std::size_t ApplicationIdOffset = 68;

LogError NotALog(const std::string& name, const std::string& why) {
    return {LogErrorKind::NotALog, name + " is not an Orvel log (" + why + ")"};
}

std::int32_t HeaderInteger(const std::string& header, std::size_t offset) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(header[offset + i]);
    return static_cast<std::int32_t>(v);
}

LogError NewerLog(const std::string& name, std::int64_t version, int programVersion) {
    return {LogErrorKind::Newer, name + " was written by a newer Orvel (log version " + std::to_string(version) +
                                     "; this one knows versions up to " + std::to_string(programVersion) +
                                     "); it is left as it is"};
}

Result<std::int64_t, LogError> PragmaInteger(sqlite::Database& db, const char* pragma) {
    sqlite::Statement st = db.Prepare(pragma);
    if (!st || st.Step() != SQLITE_ROW) return db.Failed();
    return st.Integer(0).value_or(0);
}

// Why an SQLite database of some other program is not a log, read as an
// immutable file: no lock, no -wal or -shm beside it, nothing written.
std::string ForeignReason(const std::string& path, const std::string& name) {
    const std::string other = "it was made by another program";
    Result<sqlite::Database, LogError> db =
        sqlite::Database::Open(path, SQLITE_OPEN_READONLY, name, "immutable=1");
    if (!db) return other;
    Result<std::string, LogError> missing = MissingSchema(*store::BorrowSqlite(*db), std::nullopt);
    return missing && !missing->empty() ? *missing : other;
}

// The connection set as every connection to the log is.
Result<Done, LogError> Configure(sqlite::Database& db, std::chrono::milliseconds busyWait) {
    db.SetBusyTimeout(busyWait);
    return db.Execute("PRAGMA foreign_keys = ON");
}

Result<Done, LogError> PutInWalMode(sqlite::Database& db) {
    {
        sqlite::Statement mode = db.Prepare("PRAGMA journal_mode");
        if (!mode || mode.Step() != SQLITE_ROW) return db.Failed();
        if (mode.Text(0).value_or("") == "wal") return Done{};
    }  // reset: a statement in progress would hold the file in a transaction
    sqlite::Statement wal = db.Prepare("PRAGMA journal_mode = WAL");
    if (!wal || wal.Step() != SQLITE_ROW) return db.Failed();
    if (wal.Text(0).value_or("") != "wal")
        return LogError{LogErrorKind::Failed, db.Name() + " cannot be put in WAL mode (is it on a network disk?)"};
    return Done{};
}

// synchronous=FULL: in WAL mode NORMAL would lose the last commits to a
// power cut (never the file); FULL keeps every commit that was reported.
Result<Done, LogError> ConfigureWriter(sqlite::Database& db, std::chrono::milliseconds busyWait, bool wal = true) {
    Result<Done, LogError> done = Configure(db, busyWait);
    if (!done) return done;
    done = db.Execute("PRAGMA synchronous = FULL");
    if (!done) return done;
    return wal ? PutInWalMode(db) : Done{};
}

void RemoveWithCompanions(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((path + suffix).c_str());
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// A WAL log needs its -wal and -shm files beside it: a folder that may not
// be written keeps it from being written, and from being read the usual way.
bool FolderWritable(const std::string& path) {
    return ::faccessat(AT_FDCWD, FolderOf(path).c_str(), W_OK, AT_EACCESS) == 0;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// May this program write the file, as its mode and owner say (for root, always)?
bool FileWritable(const std::string& path) { return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

// Room for what a read of a WAL log makes beside it, its -wal and -shm
// files (32 KiB of shared memory, and some pages): on the disk, and within
// the process's file-size limit.
constexpr unsigned long long RoomToRead = 256 * 1024;

bool HasRoomToRead(const std::string& path) {
    struct statvfs disk{};
    if (::statvfs(FolderOf(path).c_str(), &disk) == 0) {
        const unsigned long long free = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
        if (free < RoomToRead || disk.f_favail == 0) return false;
    }
    struct rlimit size{};
    if (::getrlimit(RLIMIT_FSIZE, &size) == 0 && size.rlim_cur != RLIM_INFINITY && size.rlim_cur < RoomToRead)
        return false;
    return true;
}

// An empty file, or none: no WAL that holds anything a read must see.
bool NothingIn(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) != 0 || (S_ISREG(st.st_mode) && st.st_size == 0);
}

// The folder of `path`, locked against the other programs that make a log
// in it, for as long as it lives.
class FolderLock {
public:
    explicit FolderLock(const std::string& path)
        : fd_(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // and the lock with it
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// The names SQLite gives the files beside a log.
constexpr const char* Companions[] = {"-wal", "-shm", "-journal"};

// Files of SQLite's beside a log that is not there (deleted, or moved away
// without them) belong to no log, and a new log by that name would take in
// what they hold: the deleted log's observations, from its WAL, or pages of
// its rollback journal. Each is renamed aside, never removed, and said so;
// one that cannot be (a folder full of names set aside) keeps the log from
// being made: the reason is given.
std::optional<std::string> SetAsideLeftovers(const std::string& path, std::vector<std::string>& notices) {
    for (const char* companion : Companions) {
        const std::string left = path + companion;
        if (!Exists(left)) continue;
        std::string aside;
        for (int n = 1; n < 100; ++n) {
            const std::string candidate = left + ".set-aside" + (n == 1 ? std::string() : "-" + std::to_string(n));
            if (!Exists(candidate)) {
                aside = candidate;
                break;
            }
        }
        if (aside.empty() || ::rename(left.c_str(), aside.c_str()) != 0) {
            const int error = aside.empty() ? EEXIST : errno;
            return PrintableText(left) + " lies beside no log, and a new log would take in what it holds; it "
                                         "could not be set aside: " + SystemReason(error);
        }
        notices.push_back(PrintableText(left) + " lay beside no log (one deleted or moved away); it is set aside as " +
                          PrintableText(aside) + ", and the new log does not take in what it holds");
    }
    return std::nullopt;
}

// Where `path` leads when it is a symbolic link to nothing.
std::optional<std::string> DanglingLinkTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
    if (::stat(path.c_str(), &st) == 0) return std::nullopt;
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    if (n <= 0) return std::string("?");
    return std::string(target, static_cast<std::size_t>(n));
}

// Makes a new name in the folder of `path` durable.
void SyncFolder(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new log is made whole under a temporary name and then linked to its
// own, so that a file by the log's name is always a whole log: a kill
// during the making leaves no half-made file to be refused later. When
// another program made the log first, its log stays.
Result<Done, LogError> CreateLog(const std::string& path, const std::string& name, std::span<const SchemaStep> steps,
                             std::chrono::milliseconds busyWait, std::vector<std::string>& notices) {
    static std::atomic<unsigned> serial{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".new" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return LogError{LogErrorKind::Failed, name + " cannot be made: " + SystemReason(errno)};
    ::close(fd);

    Result<Done, LogError> made = [&]() -> Result<Done, LogError> {
        Result<sqlite::Database, LogError> db = sqlite::Database::Open(temp, SQLITE_OPEN_READWRITE, name);
        if (!db) return db.Error();
        Result<Done, LogError> done = ConfigureWriter(*db, busyWait);
        if (!done) return done;
        done = MigrateLog(*store::BorrowSqlite(*db), steps);
        if (!done) return done;
        // Closing checkpoints the WAL into the file and removes it.
        if (!db->Close()) return LogError{LogErrorKind::Failed, name + " cannot be made: it did not close"};
        return Done{};
    }();
    if (!made) {
        RemoveWithCompanions(temp);
        return made;
    }
    // Under the folder's lock, so that no other program's new log, its WAL
    // already beside it, is taken for a leftover.
    const FolderLock lock(path);
    if (!Exists(path)) {
        if (const std::optional<std::string> kept = SetAsideLeftovers(path, notices)) {
            RemoveWithCompanions(temp);
            return LogError{LogErrorKind::Failed, name + " cannot be made: " + *kept};
        }
    }
    if (::link(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        // A folder without hard links (some USB and network disks): a
        // rename, unless another program made the log in the meantime.
        const bool renamed = error != EEXIST && ::access(path.c_str(), F_OK) != 0 && errno == ENOENT &&
                             ::rename(temp.c_str(), path.c_str()) == 0;
        if (!renamed) {
            RemoveWithCompanions(temp);
            if (error == EEXIST) return Done{};
            return LogError{LogErrorKind::Failed, name + " cannot be made: " + SystemReason(error)};
        }
    } else {
        ::unlink(temp.c_str());
    }
    SyncFolder(path);
    return Done{};
}

// Reads the log through a read-only connection: its marks, its version and
// its tables. Gives the connection and the file's version.
struct Checked {
    sqlite::Database Db;
    int Version = 0;
};

Result<Checked, LogError> CheckLog(const std::string& path, const std::string& name, int programVersion,
                            std::chrono::milliseconds busyWait, bool fixed) {
    Result<sqlite::Database, LogError> db =
        sqlite::Database::Open(path, SQLITE_OPEN_READONLY, name, fixed ? "immutable=1" : "");
    if (!db) return db.Error();
    Result<Done, LogError> configured = Configure(*db, busyWait);
    if (!configured) return configured.Error();
    Result<std::int64_t, LogError> id = PragmaInteger(*db, "PRAGMA application_id");
    if (!id) return id.Error();
    if (*id != LogApplicationId) return NotALog(name, ForeignReason(path, name));
    Result<std::int64_t, LogError> version = PragmaInteger(*db, "PRAGMA user_version");
    if (!version) return version.Error();
    if (*version <= 0) return db->Damaged("it has no log version");
    if (*version > programVersion) return NewerLog(name, *version, programVersion);
    // Checked at the file's own version, so that a damaged older log is
    // refused before a writer touches it.
    Result<std::string, LogError> missing = MissingSchema(*store::BorrowSqlite(*db), static_cast<int>(*version));
    if (!missing) return missing.Error();
    if (!missing->empty()) return db->Damaged(*missing);
    return Checked{std::move(*db), static_cast<int>(*version)};
}

// CheckLog, reading the file as an immutable one where the usual way would
// make files beside it that it cannot make, or should not. SQLite reads a
// WAL log through shared memory in a -shm file; with no WAL beside the log,
// no program has it open, and a program that cannot write the log cannot
// change it while it is read:
// - in a folder that may not be written, the -shm cannot be made;
// - a write-protected log would get a write-protected -wal and -shm, which
//   would keep every later writer out once the log is writable again;
// - on a full disk, or under a file-size limit, there is no room for them.
// A read that fails for want of room, with no WAL holding anything, is
// tried again that way.
Result<Checked, LogError> ReadLog(const std::string& path, const std::string& name, int programVersion,
                           std::chrono::milliseconds busyWait) {
    const std::string wal = path + "-wal";
    const bool walBefore = Exists(wal);
    const bool fixed = !walBefore && (!FolderWritable(path) || !FileWritable(path) || !HasRoomToRead(path));
    Result<Checked, LogError> checked = CheckLog(path, name, programVersion, busyWait, fixed);
    if (checked || fixed || !checked.Error().NoRoom || !NothingIn(wal)) return checked;
    return CheckLog(path, name, programVersion, busyWait, true);
}

// Why a -wal or -shm file beside the log keeps a writer out: SQLite must
// write both, and a read of the log while it was write-protected (by an
// older Orvel, or another program) may have left them write-protected.
std::optional<std::string> BlockedByCompanion(const std::string& path, const std::string& name) {
    for (const char* companion : {"-wal", "-shm"}) {
        const std::string file = path + companion;
        if (!Exists(file) || FileWritable(file)) continue;
        const std::string shown = PrintableText(file);
        return name + " cannot be written: " + shown +
               " beside it is write-protected (a read while the log was write-protected leaves it so); make it "
               "writable (chmod u+w " + shown + ") and try again";
    }
    return std::nullopt;
}

}  // namespace

Result<LogFile, LogError> LogFile::Opened(std::string path, std::unique_ptr<store::Connection> db, bool writable,
                                         std::vector<std::string> notices, std::chrono::milliseconds busyWait) {
    Result<logrows::LogTables, LogError> tables = logrows::ReadLogTables(*db);
    if (!tables) return tables.Error();
    return LogFile(std::move(path), std::move(db), *tables, writable, std::move(notices), busyWait);
}

Result<LogFile, LogError> LogFile::Open(const std::string& path, const LogOpenOptions& options) try {
    if (store::IsServerAddress(path)) return OpenOnServer(path, options);
    const std::span<const SchemaStep> steps = options.Schema.empty() ? LogSchemaSteps() : options.Schema;
    const int programVersion = SchemaVersionOf(steps);
    const bool writable = options.Access == LogAccess::ReadWrite;
    const std::string name = PrintableText(path);
    std::vector<std::string> notices;

    // What a making of the log killed part-way left: its temporary and
    // SQLite's files beside that.
    if (writable) RemoveStaleTemporaries(path, ".new", {"", "-journal", "-wal", "-shm"});
    FileBytes head = ReadSmallFile(path, SqliteHeaderBytes);
    if (head.Status == FileStatus::Missing) {
        if (const std::optional<std::string> target = DanglingLinkTarget(path))
            return LogError{LogErrorKind::NotFound, name + " is a symbolic link to " + PrintableText(*target) +
                                                        ", which points nowhere: no such file"};
        if (!writable) return LogError{LogErrorKind::NotFound, name + " does not exist"};
        Result<Done, LogError> made = CreateLog(path, name, steps, options.BusyWait, notices);
        if (!made) return made.Error();
        head = ReadSmallFile(path, SqliteHeaderBytes);
    }
    switch (head.Status) {
        case FileStatus::Read:
        case FileStatus::TooLarge: break;
        case FileStatus::Missing: return LogError{LogErrorKind::Failed, name + " cannot be made"};
        case FileStatus::NotRegular: return NotALog(name, "it is not a regular file");
        case FileStatus::Unreadable:
            return LogError{LogErrorKind::Failed, name + " cannot be read: " + SystemReason(head.Error)};
    }
    if (head.Bytes.empty()) return NotALog(name, "it is empty");
    if (head.Bytes.size() < SqliteHeaderBytes || !head.Bytes.starts_with(SqliteMagic))
        return NotALog(name, "it is not an SQLite database");
    if (HeaderInteger(head.Bytes, ApplicationIdOffset) != LogApplicationId)
        return NotALog(name, ForeignReason(path, name));
    // The header's version may lag the one in a WAL, never lead it: a newer
    // log is refused here without a connection, which would leave SQLite's
    // -wal and -shm files beside it.
    if (const std::int32_t version = HeaderInteger(head.Bytes, UserVersionOffset); version > programVersion)
        return NewerLog(name, version, programVersion);

    Result<Checked, LogError> checked = ReadLog(path, name, programVersion, options.BusyWait);
    if (!checked) return checked.Error();
    if (!writable) {
        if (checked->Version < programVersion) {
            // A reader of an older log brings it up first where it may, so that
            // the reports and listings go on working after an upgrade of the
            // program; a log the user may not write is left as it is.
            const int older = checked->Version;
            checked->Db.Close();
            if (!FolderWritable(path) || !FileWritable(path) || BlockedByCompanion(path, name))
                return LogError{LogErrorKind::ReadOnly, name + " is of log version " + std::to_string(older) +
                                                            " and must be brought up to version " +
                                                            std::to_string(programVersion) +
                                                            " first: open it once for writing"};
            LogOpenOptions bringUp = options;
            bringUp.Access = LogAccess::ReadWrite;
            {
                Result<LogFile, LogError> brought = Open(path, bringUp);  // closed before it is read again
                if (!brought) return brought.Error();
                notices = brought->Notices();
            }
            Result<LogFile, LogError> reader = Open(path, options);
            if (!reader) return reader;
            notices.push_back(name + " was brought up from log version " + std::to_string(older) + " to " +
                              std::to_string(programVersion));
            for (std::string& n : reader->notices_) notices.push_back(std::move(n));
            reader->notices_ = std::move(notices);
            return reader;
        }
        return Opened(path, store::AdoptSqlite(std::move(checked->Db)), false, std::move(notices), options.BusyWait);
    }
    const int version = checked->Version;
    checked->Db.Close();
    if (!FolderWritable(path))
        return LogError{LogErrorKind::ReadOnly, name + " cannot be written (its folder is write-protected)"};
    if (!FileWritable(path)) return LogError{LogErrorKind::ReadOnly, name + " cannot be written (it is write-protected)"};
    if (const std::optional<std::string> blocked = BlockedByCompanion(path, name))
        return LogError{LogErrorKind::ReadOnly, *blocked};

    Result<sqlite::Database, LogError> db = sqlite::Database::Open(path, SQLITE_OPEN_READWRITE, name);
    if (!db) return db.Error();
    // SQLite opens a write-protected file for reading only, without a word.
    if (sqlite3_db_readonly(db->Handle(), "main") == 1)
        return LogError{LogErrorKind::ReadOnly, name + " cannot be written (it is write-protected)"};
    // An older log is brought up before it is put in WAL mode: a step that
    // fails is rolled back from the journal, and the refused file is left
    // byte for byte as it was.
    Result<Done, LogError> configured = ConfigureWriter(*db, options.BusyWait, version == programVersion);
    if (!configured) return configured.Error();
    if (version < programVersion) {
        Result<Done, LogError> migrated = MigrateLog(*store::BorrowSqlite(*db), steps);
        if (!migrated) return migrated.Error();
        Result<Done, LogError> wal = PutInWalMode(*db);
        if (!wal) return wal.Error();
    }
    MakeReadIndexes(*db);
    return Opened(path, store::AdoptSqlite(std::move(*db)), true, std::move(notices), options.BusyWait);
} catch (const std::exception& e) {
    return LogError{LogErrorKind::Failed, PrintableText(path) + ": " + e.what()};
}

namespace {

// Whether the server's database holds tables of its own in the schema the
// log would use: an empty database is one to make a log in, another
// program's is not.
Result<bool, LogError> HoldsTables(store::Connection& db) {
    store::Statement st = db.Prepare("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema()");
    if (!st || st.Next() != store::Step::Row) return db.Failed();
    return st.Integer(0).value_or(0) > 0;
}

// Why the log cannot be made or brought up by this login: the server's own
// words, after what the user can do about it.
LogError OwnerMust(const store::Connection& db, const LogError& e, const std::string& what) {
    if (e.Kind != LogErrorKind::Refused && e.Kind != LogErrorKind::ReadOnly) return e;
    std::string reason = e.Message;
    if (reason.starts_with(db.Name())) reason = reason.substr(db.Name().size());
    while (!reason.empty() && (reason[0] == ':' || reason[0] == ' ')) reason.erase(0, 1);
    return {LogErrorKind::Refused, db.Name() + " " + what + ", which only the database's owner (the section's "
                                                            "coordinator) may do (" + reason + ")"};
}

}  // namespace

// A log on a server: the database is the server's, made by its owner; an
// empty one gets the log's tables when opened for writing by that owner.
// Every check a file has but its bytes: the mark, the version, the tables.
Result<LogFile, LogError> LogFile::OpenOnServer(const std::string& address, const LogOpenOptions& options) {
    const std::span<const SchemaStep> steps = options.Schema.empty() ? LogSchemaSteps() : options.Schema;
    const int programVersion = SchemaVersionOf(steps);
    const bool writable = options.Access == LogAccess::ReadWrite;
    store::OpenOptions connecting;
    connecting.ReadOnly = !writable;
    connecting.BusyWait = options.BusyWait;
    Result<std::unique_ptr<store::Connection>, LogError> opened = store::Open(address, connecting);
    if (!opened) return opened.Error();
    store::Connection& db = **opened;
    const std::string name = db.Name();
    std::vector<std::string> notices;

    Result<store::Mark, LogError> mark = db.ReadMark();
    if (!mark) return mark.Error();
    if (mark->ApplicationId == 0 && mark->Version == 0) {
        Result<bool, LogError> tables = HoldsTables(db);
        if (!tables) return tables.Error();
        if (*tables) return NotALog(name, "it holds another program's tables");
        if (!writable)
            return LogError{LogErrorKind::NotFound,
                            name + " holds no Orvel log yet: the section's coordinator makes it by writing to it first"};
        Result<Done, LogError> made = MigrateLog(db, steps);
        if (!made) return OwnerMust(db, made.Error(), "holds no Orvel log yet, and making one");
    } else if (mark->ApplicationId != LogApplicationId) {
        return NotALog(name, "it was made by another program");
    } else if (mark->Version <= 0) {
        return db.Damaged("it has no log version");
    } else if (mark->Version > programVersion) {
        return NewerLog(name, mark->Version, programVersion);
    } else {
        Result<std::string, LogError> missing = MissingSchema(db, mark->Version);
        if (!missing) return missing.Error();
        if (!missing->empty()) return db.Damaged(*missing);
        if (mark->Version < programVersion) {
            const std::string older = "is of log version " + std::to_string(mark->Version) +
                                      " and must be brought up to version " + std::to_string(programVersion);
            if (writable) {
                Result<Done, LogError> migrated = MigrateLog(db, steps);
                if (!migrated) return OwnerMust(db, migrated.Error(), older);
            } else {
                // As a reader of an older file does: brought up where this
                // login may, on a connection of its own that writes.
                store::OpenOptions writing = connecting;
                writing.ReadOnly = false;
                Result<std::unique_ptr<store::Connection>, LogError> writer = store::Open(address, writing);
                if (!writer) return writer.Error();
                Result<Done, LogError> migrated = MigrateLog(**writer, steps);
                if (!migrated) {
                    const LogError e = OwnerMust(db, migrated.Error(), older);
                    return LogError{e.Kind == LogErrorKind::Refused ? LogErrorKind::ReadOnly : e.Kind, e.Message};
                }
                notices.push_back(name + " was brought up from log version " + std::to_string(mark->Version) +
                                  " to " + std::to_string(programVersion));
            }
        }
    }
    if (writable) MakeReadIndexes(db);
    return Opened(name, std::move(*opened), writable, std::move(notices), options.BusyWait);
}

bool IsOrvelLogFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info{};
    char header[SqliteHeaderBytes];
    ssize_t got = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        while (got < static_cast<ssize_t>(sizeof header)) {
            const ssize_t n = ::read(fd, header + got, sizeof header - static_cast<std::size_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
        }
    }
    ::close(fd);
    const std::string bytes(header, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    return bytes.size() == SqliteHeaderBytes && bytes.starts_with(SqliteMagic) &&
           HeaderInteger(bytes, ApplicationIdOffset) == LogApplicationId;
}

}  // namespace orvel
