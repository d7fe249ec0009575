// Opening the log: a file is looked at before anything may write to it.
// Its first bytes are read as plain bytes; a file that is an SQLite
// database is then read through a read-only connection; only an Orvel log
// of this program's version or an older one is opened for writing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <exception>

#include "foundation/FileRead.h"
#include "log/LogFile.h"
#include "log/LogSchema.h"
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

LogResult<std::int64_t> PragmaInteger(sqlite::Database& db, const char* pragma) {
    sqlite::Statement st = db.Prepare(pragma);
    if (!st || st.Step() != SQLITE_ROW) return db.Failed();
    return st.Integer(0).value_or(0);
}

// Why an SQLite database of some other program is not a log, read as an
// immutable file: no lock, no -wal or -shm beside it, nothing written.
std::string ForeignReason(const std::string& path, const std::string& name) {
    const std::string other = "it was made by another program";
    LogResult<sqlite::Database> db =
        sqlite::Database::Open(path, SQLITE_OPEN_READONLY, name, "immutable=1");
    if (!db) return other;
    LogResult<std::string> missing = MissingSchema(*db, false);
    return missing && !missing->empty() ? *missing : other;
}

// The connection set as every connection to the log is.
LogResult<LogDone> Configure(sqlite::Database& db, std::chrono::milliseconds busyWait) {
    db.SetBusyTimeout(busyWait);
    return db.Execute("PRAGMA foreign_keys = ON");
}

// synchronous=FULL: in WAL mode NORMAL would lose the last commits to a
// power cut (never the file); FULL keeps every commit that was reported.
LogResult<LogDone> ConfigureWriter(sqlite::Database& db, std::chrono::milliseconds busyWait) {
    LogResult<LogDone> done = Configure(db, busyWait);
    if (!done) return done;
    done = db.Execute("PRAGMA synchronous = FULL");
    if (!done) return done;
    {
        sqlite::Statement mode = db.Prepare("PRAGMA journal_mode");
        if (!mode || mode.Step() != SQLITE_ROW) return db.Failed();
        if (mode.Text(0).value_or("") == "wal") return LogDone{};
    }  // reset: a statement in progress would hold the file in a transaction
    sqlite::Statement wal = db.Prepare("PRAGMA journal_mode = WAL");
    if (!wal || wal.Step() != SQLITE_ROW) return db.Failed();
    if (wal.Text(0).value_or("") != "wal")
        return LogError{LogErrorKind::Failed, db.Name() + " cannot be put in WAL mode (is it on a network disk?)"};
    return LogDone{};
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
LogResult<LogDone> CreateLog(const std::string& path, std::span<const SchemaStep> steps,
                             std::chrono::milliseconds busyWait) {
    static std::atomic<unsigned> serial{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".new" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return LogError{LogErrorKind::Failed, path + " cannot be made: " + SystemReason(errno)};
    ::close(fd);

    LogResult<LogDone> made = [&]() -> LogResult<LogDone> {
        LogResult<sqlite::Database> db = sqlite::Database::Open(temp, SQLITE_OPEN_READWRITE, path);
        if (!db) return db.Error();
        LogResult<LogDone> done = ConfigureWriter(*db, busyWait);
        if (!done) return done;
        done = MigrateLog(*db, steps);
        if (!done) return done;
        // Closing checkpoints the WAL into the file and removes it.
        if (!db->Close()) return LogError{LogErrorKind::Failed, path + " cannot be made: it did not close"};
        return LogDone{};
    }();
    if (!made) {
        RemoveWithCompanions(temp);
        return made;
    }
    if (::link(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        // A folder without hard links (some USB and network disks): a
        // rename, unless another program made the log in the meantime.
        const bool renamed = error != EEXIST && ::access(path.c_str(), F_OK) != 0 && errno == ENOENT &&
                             ::rename(temp.c_str(), path.c_str()) == 0;
        if (!renamed) {
            RemoveWithCompanions(temp);
            if (error == EEXIST) return LogDone{};
            return LogError{LogErrorKind::Failed, path + " cannot be made: " + SystemReason(error)};
        }
    } else {
        ::unlink(temp.c_str());
    }
    SyncFolder(path);
    return LogDone{};
}

// Reads the log through a read-only connection: its marks, its version and
// its tables. Gives the connection and the file's version.
struct Checked {
    sqlite::Database Db;
    int Version = 0;
};

LogResult<Checked> CheckLog(const std::string& path, int programVersion, std::chrono::milliseconds busyWait) {
    // In a folder that may not be written and with no WAL beside the log,
    // SQLite cannot make the shared memory it reads a WAL file through, and
    // no program that may not write the folder can change the log: it is
    // read as an immutable file.
    const bool fixed = !FolderWritable(path) && !Exists(path + "-wal");
    LogResult<sqlite::Database> db =
        sqlite::Database::Open(path, SQLITE_OPEN_READONLY, path, fixed ? "immutable=1" : "");
    if (!db) return db.Error();
    LogResult<LogDone> configured = Configure(*db, busyWait);
    if (!configured) return configured.Error();
    LogResult<std::int64_t> id = PragmaInteger(*db, "PRAGMA application_id");
    if (!id) return id.Error();
    if (*id != LogApplicationId) return NotALog(path, ForeignReason(path, path));
    LogResult<std::int64_t> version = PragmaInteger(*db, "PRAGMA user_version");
    if (!version) return version.Error();
    if (*version <= 0) return db->Damaged("it has no log version");
    if (*version > programVersion) return NewerLog(path, *version, programVersion);
    // The columns are those of the program's version only once brought up to it.
    LogResult<std::string> missing = MissingSchema(*db, *version >= ProgramColumnsVersion());
    if (!missing) return missing.Error();
    if (!missing->empty()) return db->Damaged(*missing);
    return Checked{std::move(*db), static_cast<int>(*version)};
}

}  // namespace

LogResult<LogFile> LogFile::Open(const std::string& path, const LogOpenOptions& options) try {
    const std::span<const SchemaStep> steps = options.Schema.empty() ? LogSchemaSteps() : options.Schema;
    const int programVersion = SchemaVersionOf(steps);
    const bool writable = options.Access == LogAccess::ReadWrite;

    FileBytes head = ReadSmallFile(path, SqliteHeaderBytes);
    if (head.Status == FileStatus::Missing) {
        if (!writable) return LogError{LogErrorKind::NotFound, path + " does not exist"};
        LogResult<LogDone> made = CreateLog(path, steps, options.BusyWait);
        if (!made) return made.Error();
        head = ReadSmallFile(path, SqliteHeaderBytes);
    }
    switch (head.Status) {
        case FileStatus::Read:
        case FileStatus::TooLarge: break;
        case FileStatus::Missing: return LogError{LogErrorKind::Failed, path + " cannot be made"};
        case FileStatus::NotRegular: return NotALog(path, "it is not a regular file");
        case FileStatus::Unreadable:
            return LogError{LogErrorKind::Failed, path + " cannot be read: " + SystemReason(head.Error)};
    }
    if (head.Bytes.empty()) return NotALog(path, "it is empty");
    if (head.Bytes.size() < SqliteHeaderBytes || !head.Bytes.starts_with(SqliteMagic))
        return NotALog(path, "it is not an SQLite database");
    if (HeaderInteger(head.Bytes, ApplicationIdOffset) != LogApplicationId)
        return NotALog(path, ForeignReason(path, path));
    // The header's version may lag the one in a WAL, never lead it: a newer
    // log is refused here without a connection, which would leave SQLite's
    // -wal and -shm files beside it.
    if (const std::int32_t version = HeaderInteger(head.Bytes, UserVersionOffset); version > programVersion)
        return NewerLog(path, version, programVersion);

    LogResult<Checked> checked = CheckLog(path, programVersion, options.BusyWait);
    if (!checked) return checked.Error();
    if (!writable) {
        if (checked->Version < programVersion)
            return LogError{LogErrorKind::ReadOnly, path + " is of log version " + std::to_string(checked->Version) +
                                                        " and must be brought up to version " +
                                                        std::to_string(programVersion) +
                                                        " first: open it once for writing"};
        return LogFile(path, std::make_unique<sqlite::Database>(std::move(checked->Db)), false);
    }
    const int version = checked->Version;
    checked->Db.Close();
    if (!FolderWritable(path))
        return LogError{LogErrorKind::ReadOnly, path + " cannot be written (its folder is write-protected)"};

    LogResult<sqlite::Database> db = sqlite::Database::Open(path, SQLITE_OPEN_READWRITE, path);
    if (!db) return db.Error();
    // SQLite opens a write-protected file for reading only, without a word.
    if (sqlite3_db_readonly(db->Handle(), "main") == 1)
        return LogError{LogErrorKind::ReadOnly, path + " cannot be written (it is write-protected)"};
    LogResult<LogDone> configured = ConfigureWriter(*db, options.BusyWait);
    if (!configured) return configured.Error();
    if (version < programVersion) {
        LogResult<LogDone> migrated = MigrateLog(*db, steps);
        if (!migrated) return migrated.Error();
        LogResult<std::string> missing = MissingSchema(*db, programVersion >= ProgramColumnsVersion());
        if (!missing) return missing.Error();
        if (!missing->empty()) return db->Damaged(*missing);
    }
    return LogFile(path, std::make_unique<sqlite::Database>(std::move(*db)), true);
} catch (const std::exception& e) {
    return LogError{LogErrorKind::Failed, path + ": " + e.what()};
}

}  // namespace orvel
