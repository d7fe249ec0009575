/*
 * Wraps SQLite's C interface in three owners: a connection, a borrowed statement and a
 * transaction. Prepare lends out a cached statement, whose destructor resets it and hands it back;
 * a transaction marks its connection as reading so that Failed can word the error to suit. Errors
 * live in the connection, so Failed has to be asked before another call on it replaces them.
 * Statements and transactions hold plain pointers and must be gone before their connection is
 * closed.
 */
#include "log/Sqlite.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/FileRead.h"

namespace orvel::sqlite {

namespace {

// Also the mark by which Real knows a blob that BindReal wrote.
constexpr int Ieee754Bytes = 8;

// NaN and -0.0 are the doubles that SQLite's REAL does not give back as
// they went in.
bool RealLosesBits(double v) { return std::isnan(v) || (v == 0.0 && std::signbit(v)); }

// Little-endian whatever the machine, so that the file reads the same everywhere.
void BitsToBytes(double v, unsigned char out[Ieee754Bytes]) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // The lowest byte goes first: -0.0, whose only set bit is the sign, becomes seven 00 bytes and
    // then 80.
    for (int i = 0; i < Ieee754Bytes; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

double BytesToBits(const unsigned char in[Ieee754Bytes]) {
    std::uint64_t bits = 0;
    // Widened before the shift, because a byte would otherwise be promoted to int, too narrow for
    // shifts up to 56.
    for (int i = 0; i < Ieee754Bytes; ++i) bits |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Every byte but the unreserved ones and '/' escaped, so that a '?', '#'
// or '%' in a name stays part of the name.
std::string UriOf(const std::string& path) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    // "file:" then a relative path, or "file://" (no authority) then an absolute one.
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (const char c : path) {
        // Where char is signed, a byte above 7F would be negative and index outside Hex. The UTF-8
        // bytes C3 A9 come out as "%C3%A9", a space as "%20".
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                           u == '.' || u == '_' || u == '~' || u == '/';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += Hex[u >> 4];
            uri += Hex[u & 0xF];
        }
    }
    return uri;
}

}  // namespace

Result<Database, LogError> Database::Open(const std::string& path, int flags, std::string name, std::string_view query) {
    sqlite3* handle = nullptr;
    std::string uri = UriOf(path);
    if (!query.empty()) {
        // The query is added unescaped, so its text must already be valid in a URI.
        uri += '?';
        uri += query;
    }
    // SQLITE_OPEN_URI makes SQLite undo the escapes of UriOf. With SQLITE_OPEN_NOMUTEX the
    // connection may be used by only one thread at a time.
    const int rc = sqlite3_open_v2(uri.c_str(), &handle, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db;
    // Taken over before rc is checked: a failed open usually still leaves a handle, which Failed
    // needs for its reason and the destructor has to close.
    db.db_ = handle;
    db.name_ = std::move(name);
    db.readOnly_ = (flags & SQLITE_OPEN_READONLY) != 0;
    if (rc != SQLITE_OK) {
        if (!handle) return LogError{LogErrorKind::Failed, db.name_ + " cannot be opened: out of memory"};
        return db.Failed();
    }
    // From here Step may return an extended code, such as SQLITE_BUSY_SNAPSHOT instead of
    // SQLITE_BUSY; compare the low byte when only the kind matters.
    sqlite3_extended_result_codes(handle, 1);
    // A file from elsewhere may carry a schema made to harm: refuse the
    // writes to sqlite_schema and the functions in views and triggers that
    // a defensive connection refuses.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return db;
}

// Live Statements survive the move, as the Cached entries they point to stay where they are. An
// open Transaction does not: it points to the Database object itself.
Database::Database(Database&& other) noexcept
    : db_(other.db_),
      name_(std::move(other.name_)),
      busyTimeout_(other.busyTimeout_),
      readOnly_(other.readOnly_),
      cache_(std::move(other.cache_)) {
    other.db_ = nullptr;
    other.cache_.clear();
}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        // This object's old connection is closed first, so none of its Statements may still be
        // alive.
        Close();
        db_ = other.db_;
        name_ = std::move(other.name_);
        busyTimeout_ = other.busyTimeout_;
        readOnly_ = other.readOnly_;
        reading_ = false;
        cache_ = std::move(other.cache_);
        other.db_ = nullptr;
        other.cache_.clear();
    }
    return *this;
}

Database::~Database() { Close(); }

// Finalizes statements whether or not they are in use. It has to come before sqlite3_close, which
// refuses with SQLITE_BUSY while a statement remains.
void Database::FinalizeAll() {
    for (auto& [sql, cached] : cache_) sqlite3_finalize(cached->Stmt);
    cache_.clear();
}

bool Database::Close() {
    if (!db_) return true;
    FinalizeAll();
    // The last connection to a WAL file checkpoints it here and removes the WAL.
    if (sqlite3_close(db_) != SQLITE_OK) {
        sqlite3_close_v2(db_);  // closes when the last statement goes; none is left here
        db_ = nullptr;
        return false;
    }
    db_ = nullptr;
    return true;
}

void Database::SetBusyTimeout(std::chrono::milliseconds wait) {
    // Kept only so that Failed can say how long the wait was; SQLite has its own copy.
    busyTimeout_ = wait;
    sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
}

Result<Done, LogError> Database::Execute(const std::string& sql) {
    // Runs several statements separated by semicolons, stops at the first that fails, and drops
    // any rows.
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return Failed();
    return Done{};
}

// An idle cached statement is lent again; an unknown text is compiled and cached; a text whose
// cached statement is busy, as in a nested use, gets a temporary one that its Statement finalizes.
Statement Database::Prepare(std::string_view sql) {
    auto it = cache_.find(std::string(sql));
    if (it != cache_.end() && !it->second->InUse) {
        it->second->InUse = true;
        return Statement(it->second->Stmt, &it->second->InUse);
    }
    sqlite3_stmt* stmt = nullptr;
    const bool keep = it == cache_.end();
    const unsigned int flags = keep ? SQLITE_PREPARE_PERSISTENT : 0;
    // A text with nothing but blanks or a comment compiles to SQLITE_OK with a null statement,
    // hence the second test. Only the first statement of the text is compiled.
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), flags, &stmt, nullptr) != SQLITE_OK ||
        !stmt) {
        sqlite3_finalize(stmt);
        return Statement();
    }
    if (!keep) return Statement(stmt, nullptr);  // the kept one is in use further up
    auto cached = std::make_unique<Cached>();
    cached->Stmt = stmt;
    cached->InUse = true;
    // Taken before the unique_ptr moves into the map; the Cached itself stays at the same address.
    bool* inUse = &cached->InUse;
    cache_.emplace(std::string(sql), std::move(cached));
    return Statement(stmt, inUse);
}

LogError Database::Failed() const {
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    const int error = db_ ? sqlite3_system_errno(db_) : 0;
    // Reading writes nothing of the log, but SQLite's shared memory for a
    // log in WAL mode (its -shm file) needs room on the disk.
    const bool reading = readOnly_ || reading_;
    const std::string cannot = reading ? " cannot be read: " : " cannot be written: ";
    const std::string full =
        reading ? "the disk is full, and reading the log needs room for its -shm file beside it" : "the disk is full";
    // A file-size limit and a used-up quota count as lack of room, just like a full disk.
    const bool noRoom = error == ENOSPC || error == EFBIG || error == EDQUOT;
    // The low byte is the primary code: SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10,
    // SQLITE_IOERR. The full code is still needed below to tell writes apart.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: {
            char seconds[32];
            // Whole seconds are shown plain, others cut to one decimal: 2000 gives "2", 2550 gives
            // "2.5".
            const long long ms = busyTimeout_.count();
            if (ms % 1000 == 0) std::snprintf(seconds, sizeof seconds, "%lld", ms / 1000);
            else std::snprintf(seconds, sizeof seconds, "%lld.%lld", ms / 1000, ms % 1000 / 100);
            return {LogErrorKind::Busy, name_ + " is in use: another program has kept it locked for writing for " +
                                            seconds + " s; nothing was changed"};
        }
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return Damaged(reason);
        case SQLITE_READONLY: return {LogErrorKind::ReadOnly, name_ + " cannot be written: " + reason};
        case SQLITE_FULL: return {LogErrorKind::Failed, name_ + cannot + full, true};
        case SQLITE_IOERR: {
            // SQLite's "disk I/O error" hides what the system said: a full
            // disk, a quota, a file-size limit or a failing device.
            if (error == ENOSPC) return {LogErrorKind::Failed, name_ + cannot + full, true};
            const bool writing = code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_FSYNC ||
                                 code == SQLITE_IOERR_DIR_FSYNC || code == SQLITE_IOERR_TRUNCATE ||
                                 code == SQLITE_IOERR_SHMSIZE || code == SQLITE_IOERR_SHMOPEN;
            if (writing)
                return {LogErrorKind::Failed, name_ + cannot + (error ? SystemReason(error) : reason), noRoom};
            return {LogErrorKind::Failed, name_ + ": " + reason + (error ? " (" + SystemReason(error) + ")" : ""),
                    noRoom};
        }
        case SQLITE_CANTOPEN: return {LogErrorKind::Failed, name_ + " cannot be opened: " + reason};
        default: return {LogErrorKind::Failed, name_ + ": " + reason};
    }
}

LogError Database::Damaged(const std::string& what) const {
    return {LogErrorKind::Damaged, name_ + " is damaged: " + what};
}

Statement::Statement(sqlite3_stmt* stmt, bool* inUse) : stmt_(stmt), inUse_(inUse) {}

Statement::Statement(Statement&& other) noexcept : stmt_(other.stmt_), inUse_(other.inUse_) {
    other.stmt_ = nullptr;
    other.inUse_ = nullptr;
}

// A cached statement is reset before its flag drops, so the next borrower can bind it at once.
// Bindings are cleared separately because sqlite3_reset keeps them.
Statement::~Statement() {
    if (!stmt_) return;
    if (!inUse_) {
        sqlite3_finalize(stmt_);
        return;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    *inUse_ = false;
}

void Statement::BindInteger(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void Statement::BindReal(int index, double value) {
    if (!RealLosesBits(value)) {
        sqlite3_bind_double(stmt_, index, value);
        return;
    }
    unsigned char bytes[Ieee754Bytes];
    BitsToBytes(value, bytes);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone when this method returns.
    sqlite3_bind_blob(stmt_, index, bytes, Ieee754Bytes, SQLITE_TRANSIENT);
}

void Statement::BindText(int index, std::string_view value) {
    sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::BindNull(int index) { sqlite3_bind_null(stmt_, index); }

int Statement::Step() { return sqlite3_step(stmt_); }

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::optional<std::int64_t> Statement::Integer(int column) const {
    // Checked first because sqlite3_column_int64 converts: the text "12" would otherwise read as
    // 12.
    if (sqlite3_column_type(stmt_, column) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_int64(stmt_, column);
}

std::optional<double> Statement::Real(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_FLOAT: return sqlite3_column_double(stmt_, column);
        case SQLITE_BLOB: {
            const void* blob = sqlite3_column_blob(stmt_, column);
            // A blob of any other length was not written by BindReal and counts as no value.
            if (sqlite3_column_bytes(stmt_, column) != Ieee754Bytes || !blob) return std::nullopt;
            return BytesToBits(static_cast<const unsigned char*>(blob));
        }
        default: return std::nullopt;
    }
}

std::optional<std::string> Statement::Text(int column) const {
    if (sqlite3_column_type(stmt_, column) != SQLITE_TEXT) return std::nullopt;
    // The text is fetched before its length, so that the count belongs to the form returned. Using
    // the count keeps any zero bytes inside the text.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    const int bytes = sqlite3_column_bytes(stmt_, column);
    if (!text) return std::string();
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

Result<Transaction, LogError> Transaction::Begin(Database& db, Kind kind) {
    // Set before BEGIN runs, so that a failure to begin is already worded as a read or a write.
    db.reading_ = kind == Kind::Read;
    Result<Done, LogError> begun = db.Execute(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
    if (!begun) {
        db.reading_ = false;
        return begun.Error();
    }
    return Transaction(db);
}

Transaction::Transaction(Transaction&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }

void Transaction::End() {
    if (db_) db_->reading_ = false;
    db_ = nullptr;
}

// After a commit or a move db_ is null and nothing happens. SQLite's autocommit is off only while
// a transaction is open, so ROLLBACK is sent only when there is one to undo.
Transaction::~Transaction() {
    // A failed COMMIT or a failed statement may already have ended it.
    if (db_ && !sqlite3_get_autocommit(db_->Handle())) sqlite3_exec(db_->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    End();
}

Result<Done, LogError> Transaction::Commit() {
    Database* db = db_;
    Result<Done, LogError> done = db->Execute("COMMIT");
    // A failed COMMIT, such as one that met a lock, keeps db_, so the caller may try again or let
    // the destructor roll back. After a success db_ is null and Commit must not be called again.
    if (done) End();
    return done;
}

}  // namespace orvel::sqlite
