// A thin hold on the SQLite C library: a connection that closes itself,
// statements prepared once per connection and reset after each use, and a
// transaction that rolls back unless it is committed. The SQL stays in
// view where it is used; values only ever go in as bound parameters.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "log/LogError.h"

namespace orvel::sqlite {

class Statement;

class Database {
public:
    Database() = default;
    // sqlite3_open_v2 with `flags`; `name` is what messages call the file
    // (its control characters escaped, foundation/PrintableText.h).
    // The path goes in as a URI with every special byte escaped, so that no
    // name (Debian's SQLite takes "file:" names as URIs) changes how it
    // opens; `query` adds URI parameters of the program's own ("immutable=1").
    static Result<Database, LogError> Open(const std::string& path, int flags, std::string name,
                                    std::string_view query = {});
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // Closes now; false (with Failed() telling why) when SQLite could not.
    bool Close();

    sqlite3* Handle() const { return db_; }
    const std::string& Name() const { return name_; }

    // How long a statement waits for another connection's lock before it
    // gives up with SQLITE_BUSY.
    void SetBusyTimeout(std::chrono::milliseconds wait);
    std::chrono::milliseconds BusyTimeout() const { return busyTimeout_; }

    // Runs statements that take no parameters: the program's own text, never
    // outside input.
    Result<Done, LogError> Execute(const std::string& sql);
    // The statement, prepared on first use and kept. An empty Statement when
    // the text does not prepare; Failed() tells why.
    Statement Prepare(std::string_view sql);

    // The connection's last error, as the user reads it: a failure of a
    // connection opened for reading only, or within a read, says that the
    // log could not be read.
    LogError Failed() const;
    LogError Damaged(const std::string& what) const;

private:
    struct Cached {
        sqlite3_stmt* Stmt = nullptr;
        bool InUse = false;
    };
    void FinalizeAll();
    sqlite3* db_ = nullptr;
    std::string name_;
    std::chrono::milliseconds busyTimeout_{0};
    bool readOnly_ = false;
    bool reading_ = false;  // within a read transaction
    friend class Transaction;
    // Each entry is its own allocation, so that a Statement's pointer to its
    // flag survives a rehash.
    std::unordered_map<std::string, std::unique_ptr<Cached>> cache_;
};

// One use of a prepared statement: bound, stepped, read, and reset when it
// goes out of scope (which also ends any read that it holds open).
class Statement {
public:
    Statement() = default;
    Statement(sqlite3_stmt* stmt, bool* inUse);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    explicit operator bool() const { return stmt_ != nullptr; }

    // Parameters count from 1.
    void BindInteger(int index, std::int64_t value);
    // Every double comes back to the bit: SQLite's REAL keeps all of them but
    // NaN (which it takes as NULL) and -0.0 (which it writes as integer 0);
    // those two go in as the 8 bytes of their IEEE 754 form.
    void BindReal(int index, double value);
    void BindText(int index, std::string_view value);
    void BindNull(int index);

    // SQLITE_ROW, SQLITE_DONE or the error code.
    int Step();

    // Columns count from 0. Empty when the cell is NULL or of another type.
    bool IsNull(int column) const;
    std::optional<std::int64_t> Integer(int column) const;
    std::optional<double> Real(int column) const;  // as BindReal wrote it
    std::optional<std::string> Text(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool* inUse_ = nullptr;  // the cache's flag; null for a statement of its own
};

// BEGIN ... COMMIT, rolled back when it goes out of scope uncommitted.
class Transaction {
public:
    enum class Kind {
        Read,   // a snapshot that other writers do not disturb
        Write,  // takes the write lock at once (BEGIN IMMEDIATE), waiting the busy timeout for it
    };
    static Result<Transaction, LogError> Begin(Database& db, Kind kind);
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    Result<Done, LogError> Commit();

private:
    explicit Transaction(Database& db) : db_(&db) {}
    void End();
    Database* db_ = nullptr;  // null once committed or rolled back
};

}  // namespace orvel::sqlite
