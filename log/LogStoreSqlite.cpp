// The log's storage on an SQLite file, through log/Sqlite.h.
#include <optional>

#include "log/LogStore.h"
#include "log/LogStoreEngines.h"
#include "log/Sqlite.h"

namespace orvel::store {

namespace {

// Runs one prepared statement: binds and column reads go straight to st_, and Next turns SQLite's
// result code into a Step. db_ is a plain handle that the cursor does not own, so the database
// must stay open while the cursor is being stepped.
class SqliteCursor final : public Cursor {
public:
    SqliteCursor(sqlite::Statement st, sqlite3* db) : st_(std::move(st)), db_(db) {}

    void BindInteger(int index, std::int64_t value) override { st_.BindInteger(index, value); }
    void BindReal(int index, double value) override { st_.BindReal(index, value); }
    void BindText(int index, std::string_view value) override { st_.BindText(index, value); }
    void BindNull(int index) override { st_.BindNull(index); }

    Step Next() override {
        switch (st_.Step()) {
            case SQLITE_ROW: return Step::Row;
            // SQLite keeps this count per connection, for the latest finished INSERT, UPDATE or
            // DELETE, so it is copied here before another statement can replace it. An UPDATE of 3
            // rows gives 3; a SELECT leaves the earlier write's count standing.
            case SQLITE_DONE: changes_ = sqlite3_changes64(db_); return Step::Done;
            // No reason is kept in the cursor; the connection's Failed() reads it from the
            // database.
            default: return Step::Failed;
        }
    }

    bool IsNull(int column) const override { return st_.IsNull(column); }
    std::optional<std::int64_t> Integer(int column) const override { return st_.Integer(column); }
    std::optional<double> Real(int column) const override { return st_.Real(column); }
    std::optional<std::string> Text(int column) const override { return st_.Text(column); }
    std::int64_t Changes() const override { return changes_; }

private:
    sqlite::Statement st_;
    sqlite3* db_;
    std::int64_t changes_ = 0;
};

class SqliteConnection final : public Connection {
public:
    // db_ must refer to the member own_, not to the parameter, which ends with the constructor.
    // The object therefore has to stay where it was built.
    explicit SqliteConnection(sqlite::Database db) : own_(std::move(db)), db_(own_) {}
    // The pointer must not be null, and the caller's database must outlive this connection.
    explicit SqliteConnection(sqlite::Database* borrowed) : db_(*borrowed) {}
    ~SqliteConnection() override { tx_.reset(); }

    Engine Kind() const override { return Engine::Sqlite; }
    const std::string& Name() const override { return db_.Name(); }

    Result<Done, LogError> Execute(std::string_view sql) override { return db_.Execute(std::string(sql)); }

    Statement Prepare(std::string_view sql) override {
        sqlite::Statement st = db_.Prepare(sql);
        if (!st) return Statement();
        return Statement(std::make_unique<SqliteCursor>(std::move(st), db_.Handle()));
    }

    LogError Failed() const override { return db_.Failed(); }

    Result<std::vector<std::string>, LogError> ColumnsOf(std::string_view table) override {
        sqlite::Statement st = db_.Prepare("SELECT name FROM pragma_table_info(?1)");
        if (!st) return db_.Failed();
        st.BindText(1, table);
        std::vector<std::string> names;
        int rc;
        while ((rc = st.Step()) == SQLITE_ROW) names.push_back(st.Text(0).value_or(""));
        // An error midway also ends the loop, so names gathered before it are dropped rather than
        // returned as a full list.
        if (rc != SQLITE_DONE) return db_.Failed();
        return names;
    }

    Result<bool, LogError> Has(std::string_view name) override {
        // sqlite_master lists tables, indexes, views and triggers alike, so a match of any kind
        // counts.
        sqlite::Statement st = db_.Prepare("SELECT 1 FROM sqlite_master WHERE name = ?1");
        if (!st) return db_.Failed();
        st.BindText(1, name);
        const int rc = st.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return db_.Failed();
        return rc == SQLITE_ROW;
    }

    // Both numbers are 32-bit fields of the file's header, so the casts lose nothing; a file never
    // marked reads as 0 and 0.
    Result<Mark, LogError> ReadMark() override {
        Mark mark;
        Result<std::int64_t, LogError> id = Pragma("PRAGMA application_id");
        if (!id) return id.Error();
        Result<std::int64_t, LogError> version = Pragma("PRAGMA user_version");
        if (!version) return version.Error();
        mark.ApplicationId = static_cast<std::int32_t>(*id);
        mark.Version = static_cast<int>(*version);
        return mark;
    }

    Result<Done, LogError> WriteMark(const Mark& mark) override {
        Result<Done, LogError> done = db_.Execute("PRAGMA application_id = " + std::to_string(mark.ApplicationId));
        if (!done) return done;
        return db_.Execute("PRAGMA user_version = " + std::to_string(mark.Version));
    }

    // SQLite changes the definitions it holds in memory one by one, and so
    // takes, say, a dropped index for gone while its row, its name stored as
    // no text, is left in the file beside the new one; RESET parses them all
    // again from the file's rows, uncommitted ones included.
    Result<Done, LogError> ReadSchemaAgain() override {
        Result<Done, LogError> reset = db_.Execute("PRAGMA writable_schema = RESET");
        if (!reset) return reset;
        // RESET only discards the definitions in memory. This query makes SQLite parse them now,
        // so a broken one is reported here; the count itself is not used.
        sqlite::Statement st = db_.Prepare("SELECT count(*) FROM sqlite_master");
        if (!st || st.Step() != SQLITE_ROW) return db_.Failed();
        return Done{};
    }

protected:
    Result<Done, LogError> Begin(TransactionKind kind) override {
        // Writers take the file's write lock at once, changes of the tables too.
        const auto k = kind == TransactionKind::Read ? sqlite::Transaction::Kind::Read : sqlite::Transaction::Kind::Write;
        Result<sqlite::Transaction, LogError> t = sqlite::Transaction::Begin(db_, k);
        if (!t) return t.Error();
        tx_.emplace(std::move(*t));
        return Done{};
    }

    Result<Done, LogError> Commit() override {
        // Begin must have succeeded first, as tx_ is used unchecked. It is emptied even when the
        // commit fails, and the result outlives it.
        Result<Done, LogError> done = tx_->Commit();
        tx_.reset();
        return done;
    }

    void Rollback() noexcept override { tx_.reset(); }

private:
    Result<std::int64_t, LogError> Pragma(const char* pragma) {
        sqlite::Statement st = db_.Prepare(pragma);
        if (!st || st.Step() != SQLITE_ROW) return db_.Failed();
        return st.Integer(0).value_or(0);
    }

    sqlite::Database own_;  // none when borrowed
    sqlite::Database& db_;
    std::optional<sqlite::Transaction> tx_;
};

}  // namespace

std::unique_ptr<Connection> AdoptSqlite(sqlite::Database database) {
    return std::make_unique<SqliteConnection>(std::move(database));
}

std::unique_ptr<Connection> BorrowSqlite(sqlite::Database& database) {
    return std::make_unique<SqliteConnection>(&database);
}

Result<std::unique_ptr<Connection>, LogError> OpenSqlite(const std::string& path, const OpenOptions& options) {
    // Without the create flag, a read-only open of a missing file fails instead of making an empty
    // one.
    const int flags = options.ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    Result<sqlite::Database, LogError> db = sqlite::Database::Open(path, flags, path);
    if (!db) return db.Error();
    db->SetBusyTimeout(options.BusyWait);
    // SQLite holds this setting per connection, not in the file, and ignores it inside a
    // transaction, so it is set at each open before any work begins.
    Result<Done, LogError> keys = db->Execute("PRAGMA foreign_keys = ON");
    if (!keys) return keys.Error();
    return AdoptSqlite(std::move(*db));
}

}  // namespace orvel::store
