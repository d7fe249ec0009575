// The log's storage as one interface over two engines: an SQLite file (the
// default) and a PostgreSQL server, for a section's shared log. The SQL is
// the same on both: placeholders are written ?1, ?2, ..., values only ever
// go in as bound parameters, and every double comes back to the bit (on the
// server, but for a NaN's payload: see BindReal).
//
// It follows log/Sqlite.h, which the SQLite engine wraps: a connection, a
// statement that is bound, stepped and read, and a transaction that rolls
// back unless it is committed. A call that fails keeps its reason in the
// connection, as Failed() gives it, in words for the user that never hold a
// password.
//
// A Connection is used from one thread at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/LogError.h"

namespace orvel {

namespace sqlite {
class Database;
}

namespace store {

enum class Engine {
    Sqlite,    // a file
    Postgres,  // a server, at a postgresql:// address
};

// What a step of a statement came to.
enum class Step {
    Row,     // a row to read
    Done,    // it ran to its end
    Failed,  // Failed() on the connection tells why
};

struct OpenOptions {
    // Never written: every transaction is read-only.
    bool ReadOnly = false;
    // How long a write waits for another program's lock before it gives up.
    std::chrono::milliseconds BusyWait{5000};
};

// Which program's data a database holds and at which version of its tables:
// SQLite's PRAGMA application_id and user_version, a table of one row on
// the server. Zero for both in a database that has none.
struct Mark {
    std::int32_t ApplicationId = 0;
    int Version = 0;
};

// The engine's side of a statement; Statement below is what callers hold.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual void BindInteger(int index, std::int64_t value) = 0;
    virtual void BindReal(int index, double value) = 0;
    virtual void BindText(int index, std::string_view value) = 0;
    virtual void BindNull(int index) = 0;
    virtual Step Next() = 0;
    virtual bool IsNull(int column) const = 0;
    virtual std::optional<std::int64_t> Integer(int column) const = 0;
    virtual std::optional<double> Real(int column) const = 0;
    virtual std::optional<std::string> Text(int column) const = 0;
    virtual std::int64_t Changes() const = 0;
};

// One use of a prepared statement: bound, stepped to its end, read. Its
// parameters count from 1, its columns from 0.
class Statement {
public:
    Statement() = default;
    explicit Statement(std::unique_ptr<Cursor> cursor) : cursor_(std::move(cursor)) {}

    // False when the text did not prepare; the connection's Failed() tells why.
    explicit operator bool() const { return cursor_ != nullptr; }

    void BindInteger(int index, std::int64_t value) { cursor_->BindInteger(index, value); }
    // Every double goes in to the bit: SQLite's REAL keeps them all but NaN
    // and -0.0, which go in as the 8 bytes of their IEEE 754 form; the
    // server's double precision keeps them all, but gives every NaN back as
    // the one quiet NaN.
    void BindReal(int index, double value) { cursor_->BindReal(index, value); }
    // The server takes only UTF-8 without a zero byte: any other text fails
    // the statement, and nothing of it is stored.
    void BindText(int index, std::string_view value) { cursor_->BindText(index, value); }
    void BindNull(int index) { cursor_->BindNull(index); }

    // The first call runs the statement; each gives the next row, then Done.
    Step Next() { return cursor_->Next(); }

    // Empty when the cell is NULL or of another type.
    bool IsNull(int column) const { return cursor_->IsNull(column); }
    std::optional<std::int64_t> Integer(int column) const { return cursor_->Integer(column); }
    std::optional<double> Real(int column) const { return cursor_->Real(column); }
    std::optional<std::string> Text(int column) const { return cursor_->Text(column); }

    // The rows an INSERT, UPDATE or DELETE changed, once it is Done.
    std::int64_t Changes() const { return cursor_->Changes(); }

private:
    std::unique_ptr<Cursor> cursor_;
};

class Connection {
public:
    enum class TransactionKind {
        // A snapshot that writers do not change under it.
        Read,
        // Reads and writes as if no other writer ran at the same time; waits
        // for another writer up to the busy wait (SQLite: BEGIN IMMEDIATE; the
        // server: SERIALIZABLE, where a conflict fails it as Busy, to be tried
        // again).
        Write,
        // A change of the tables: one at a time across every program, and it
        // sees what the one before it committed.
        Schema,
    };

    virtual ~Connection() = default;

    virtual Engine Kind() const = 0;
    // What messages call the database: the file's path, or the server's
    // address without its password.
    virtual const std::string& Name() const = 0;

    // Runs the program's own SQL, which takes no parameters and may hold
    // several statements; never outside input.
    virtual Result<Done, LogError> Execute(std::string_view sql) = 0;
    // The statement, prepared on first use and kept for the next.
    virtual Statement Prepare(std::string_view sql) = 0;
    // The reason the last call failed.
    virtual LogError Failed() const = 0;
    LogError Damaged(const std::string& what) const { return {LogErrorKind::Damaged, Name() + " is damaged: " + what}; }

    // The columns of `table`, in their order; none when there is no such table.
    virtual Result<std::vector<std::string>, LogError> ColumnsOf(std::string_view table) = 0;
    // Whether the table or index `name` is there.
    virtual Result<bool, LogError> Has(std::string_view name) = 0;
    virtual Result<Mark, LogError> ReadMark() = 0;
    // Within a Schema transaction.
    virtual Result<Done, LogError> WriteMark(const Mark& mark) = 0;
    // Within a Schema transaction: reads the tables' definitions again from
    // what it has written, as the next program to open the log will, so
    // that a log whose definitions would no longer read is never committed.
    virtual Result<Done, LogError> ReadSchemaAgain() = 0;

protected:
    friend class Transaction;
    virtual Result<Done, LogError> Begin(TransactionKind kind) = 0;
    virtual Result<Done, LogError> Commit() = 0;
    virtual void Rollback() noexcept = 0;
};

// BEGIN ... COMMIT, rolled back when it goes out of scope uncommitted.
class Transaction {
public:
    using Kind = Connection::TransactionKind;
    static Result<Transaction, LogError> Begin(Connection& connection, Kind kind);
    Transaction(Transaction&& other) noexcept : connection_(other.connection_) { other.connection_ = nullptr; }
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    Result<Done, LogError> Commit();

private:
    explicit Transaction(Connection& connection) : connection_(&connection) {}
    Connection* connection_ = nullptr;  // null once committed or rolled back
};

// A server's address ("postgresql://..." or "postgres://...") rather than
// the path of a file.
bool IsServerAddress(std::string_view address);

// Opens the database at `address`: a server's, or an SQLite file's path
// (made when missing, unless read-only). A server that does not answer is
// Failed; one that answers and refuses the login is Refused; each is one
// line that names the address without its password.
Result<std::unique_ptr<Connection>, LogError> Open(const std::string& address, const OpenOptions& options = {});

// An SQLite connection the caller opened and set up, behind the interface.
std::unique_ptr<Connection> AdoptSqlite(sqlite::Database database);
// The same for a connection the caller keeps, and which outlives what it gives.
std::unique_ptr<Connection> BorrowSqlite(sqlite::Database& database);

}  // namespace store
}  // namespace orvel
