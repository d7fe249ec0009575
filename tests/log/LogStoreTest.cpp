// The log's storage on both engines, the same cases on each: an SQLite
// file, and a database on the throwaway PostgreSQL server.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "StoreTestSupport.h"
#include "log/LogSchema.h"
#include "log/LogStore.h"
#include "log/LogStoreText.h"

using namespace orvel;
using namespace orveltest;
using store::Engine;
using store::Step;
using Kind = store::Transaction::Kind;

namespace {

#define EXPECT_STORE_OK(result) EXPECT_TRUE(result) << ((result) ? std::string() : (result).Error().Message)
#define ASSERT_STORE_OK(result) ASSERT_TRUE(result) << ((result) ? std::string() : (result).Error().Message)

class StoreOnEngine : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SERVER(GetParam());
        db_ = std::make_unique<EngineDatabase>(GetParam());
        c_ = db_->Open();
    }
    // Runs the program's own SQL, or fails the test.
    void Run(const std::string& sql) { ASSERT_STORE_OK(c_->Execute(sql)); }
    void Define(const std::string& sqlite) { Run(db_->Definitions(sqlite)); }
    // The one integer a query gives.
    std::optional<std::int64_t> OneInteger(store::Connection& c, const std::string& sql) {
        store::Statement st = c.Prepare(sql);
        if (!st || st.Next() != Step::Row) return std::nullopt;
        return st.Integer(0);
    }

    std::unique_ptr<EngineDatabase> db_;
    std::unique_ptr<store::Connection> c_;
};

INSTANTIATE_TEST_SUITE_P(Engines, StoreOnEngine, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Every double through the database and back: to the bit, but for the
// payload of a NaN, which the server does not keep.
TEST_P(StoreOnEngine, DoublesComeBackToTheBit) {
    double payloadNaN = 0;
    const std::uint64_t payloadBits = 0x7FF8000000ABCDEFull;
    std::memcpy(&payloadNaN, &payloadBits, sizeof payloadNaN);
    const double values[] = {
        -0.0, 0.0, 1.0, -1.5, 0.1, 1.0 / 3.0, 150.0, 1e300, -2.2250738585072014e-308,
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), payloadNaN,
    };
    Define("CREATE TABLE t (i INTEGER PRIMARY KEY, x REAL NOT NULL)");
    for (std::size_t i = 0; i < std::size(values); ++i) {
        store::Statement st = c_->Prepare("INSERT INTO t (i, x) VALUES (?1, ?2)");
        ASSERT_TRUE(st) << c_->Failed().Message;
        st.BindInteger(1, static_cast<std::int64_t>(i));
        st.BindReal(2, values[i]);
        ASSERT_EQ(st.Next(), Step::Done) << c_->Failed().Message;
    }
    c_.reset();
    std::unique_ptr<store::Connection> again = db_->Open({.ReadOnly = true});
    store::Statement st = again->Prepare("SELECT x FROM t ORDER BY i");
    for (const double expected : values) {
        ASSERT_EQ(st.Next(), Step::Row) << again->Failed().Message;
        const std::optional<double> got = st.Real(0);
        ASSERT_TRUE(got);
        if (std::isnan(expected) && GetParam() == Engine::Postgres) EXPECT_TRUE(std::isnan(*got));
        else EXPECT_TRUE(SameBits(*got, expected)) << expected << " came back as " << *got;
    }
    EXPECT_EQ(st.Next(), Step::Done);
}

// Integers to the ends of 64 bits, texts as bytes, NULLs, and a cell of
// another type read as nothing rather than as a number that looks right.
TEST_P(StoreOnEngine, ValuesAndTypes) {
    Define("CREATE TABLE t (i INTEGER PRIMARY KEY, n INTEGER, x REAL, s TEXT)");
    const std::string quoted = "it's \"quoted\"; -- not a comment ?1 \u00b0 \u2609";
    const struct {
        std::int64_t Id;
        std::optional<std::int64_t> N;
        std::optional<double> X;
        std::optional<std::string> S;
    } rows[] = {
        {1, std::numeric_limits<std::int64_t>::max(), 0.5, quoted},
        {2, std::numeric_limits<std::int64_t>::min(), std::nullopt, std::string()},
        {3, std::nullopt, -3.25, std::nullopt},
    };
    for (const auto& r : rows) {
        store::Statement st = c_->Prepare("INSERT INTO t (i, n, x, s) VALUES (?1, ?2, ?3, ?4)");
        st.BindInteger(1, r.Id);
        r.N ? st.BindInteger(2, *r.N) : st.BindNull(2);
        r.X ? st.BindReal(3, *r.X) : st.BindNull(3);
        r.S ? st.BindText(4, *r.S) : st.BindNull(4);
        ASSERT_EQ(st.Next(), Step::Done) << c_->Failed().Message;
        EXPECT_EQ(st.Changes(), 1);
    }
    store::Statement st = c_->Prepare("SELECT i, n, x, s FROM t ORDER BY i");
    for (const auto& r : rows) {
        ASSERT_EQ(st.Next(), Step::Row) << c_->Failed().Message;
        EXPECT_EQ(st.Integer(0), r.Id);
        EXPECT_EQ(st.Integer(1), r.N);
        EXPECT_EQ(st.IsNull(1), !r.N);
        EXPECT_EQ(st.Real(2), r.X);
        EXPECT_EQ(st.Text(3), r.S);
        EXPECT_EQ(st.IsNull(3), !r.S);
        // Another type's cell is nothing, whatever it holds.
        EXPECT_FALSE(st.Real(0));
        EXPECT_FALSE(st.Text(0));
        EXPECT_FALSE(st.Integer(3));
        EXPECT_FALSE(st.Integer(2));
    }
    EXPECT_EQ(st.Next(), Step::Done);
}

// Placeholders by number, in any order and more than once; a ? inside a
// quoted text is text.
TEST_P(StoreOnEngine, NumberedPlaceholders) {
    store::Statement st = c_->Prepare("SELECT ?2 || '?1' || ?1 || ?2");
    ASSERT_TRUE(st) << c_->Failed().Message;
    st.BindText(1, "a");
    st.BindText(2, "b");
    ASSERT_EQ(st.Next(), Step::Row) << c_->Failed().Message;
    EXPECT_EQ(st.Text(0), "b?1ab");
    EXPECT_EQ(st.Next(), Step::Done);
    // The same text again is the statement prepared before, bound afresh.
    store::Statement again = c_->Prepare("SELECT ?2 || '?1' || ?1 || ?2");
    again.BindText(1, "x");
    again.BindText(2, "y");
    ASSERT_EQ(again.Next(), Step::Row);
    EXPECT_EQ(again.Text(0), "y?1xy");
}

// Ids the database gives (RETURNING, on both), ids the program keeps, and
// what a DELETE changed.
TEST_P(StoreOnEngine, RowIdsAndChanges) {
    Define("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT NOT NULL)");
    const auto insert = [&](const char* v) -> std::optional<std::int64_t> {
        store::Statement st = c_->Prepare("INSERT INTO t (v) VALUES (?1) RETURNING id");
        st.BindText(1, v);
        if (st.Next() != Step::Row) return std::nullopt;
        std::optional<std::int64_t> id = st.Integer(0);
        if (st.Next() != Step::Done) return std::nullopt;
        return id;
    };
    EXPECT_EQ(insert("a"), 1);
    EXPECT_EQ(insert("b"), 2);
    {
        store::Statement st = c_->Prepare("DELETE FROM t WHERE id = ?1");
        st.BindInteger(1, 1);
        ASSERT_EQ(st.Next(), Step::Done);
        EXPECT_EQ(st.Changes(), 1);
    }
    {
        // An id the program keeps goes back in as it was.
        store::Statement st = c_->Prepare("INSERT INTO t (id, v) VALUES (?1, ?2) RETURNING id");
        st.BindInteger(1, 1);
        st.BindText(2, "a again");
        ASSERT_EQ(st.Next(), Step::Row) << c_->Failed().Message;
        EXPECT_EQ(st.Integer(0), 1);
    }
    EXPECT_EQ(insert("c"), 3);
    store::Statement none = c_->Prepare("DELETE FROM t WHERE id = ?1");
    none.BindInteger(1, 99);
    ASSERT_EQ(none.Next(), Step::Done);
    EXPECT_EQ(none.Changes(), 0);
}

// A transaction is all or nothing: rolled back when it goes uncommitted,
// and a snapshot for a reader that a later commit does not change.
TEST_P(StoreOnEngine, TransactionsAllOrNothingAndSnapshots) {
    if (GetParam() == Engine::Sqlite) Run("PRAGMA journal_mode = WAL");
    Define("CREATE TABLE t (id INTEGER PRIMARY KEY, v INTEGER NOT NULL)");
    const auto add = [&](store::Connection& c, std::int64_t v) {
        store::Statement st = c.Prepare("INSERT INTO t (v) VALUES (?1)");
        st.BindInteger(1, v);
        return st.Next() == Step::Done;
    };
    {
        Result<store::Transaction, LogError> t = store::Transaction::Begin(*c_, Kind::Write);
        ASSERT_STORE_OK(t);
        ASSERT_TRUE(add(*c_, 1));
        ASSERT_TRUE(add(*c_, 2));
    }  // not committed
    EXPECT_EQ(OneInteger(*c_, "SELECT count(*) FROM t"), 0);
    {
        Result<store::Transaction, LogError> t = store::Transaction::Begin(*c_, Kind::Write);
        ASSERT_STORE_OK(t);
        ASSERT_TRUE(add(*c_, 1));
        ASSERT_STORE_OK(t->Commit());
    }
    std::unique_ptr<store::Connection> reader = db_->Open();
    Result<store::Transaction, LogError> snapshot = store::Transaction::Begin(*reader, Kind::Read);
    ASSERT_STORE_OK(snapshot);
    EXPECT_EQ(OneInteger(*reader, "SELECT count(*) FROM t"), 1);
    ASSERT_TRUE(add(*c_, 2));  // committed on its own
    EXPECT_EQ(OneInteger(*reader, "SELECT count(*) FROM t"), 1);
    ASSERT_STORE_OK(snapshot->Commit());
    EXPECT_EQ(OneInteger(*reader, "SELECT count(*) FROM t"), 2);
}

// A writer that finds another holding the rows it wants waits the busy
// wait, then gives up as Busy, in words, changing nothing.
TEST_P(StoreOnEngine, ASecondWriterWaitsThenIsBusy) {
    if (GetParam() == Engine::Sqlite) Run("PRAGMA journal_mode = WAL");
    Define("CREATE TABLE t (id INTEGER PRIMARY KEY, v INTEGER NOT NULL)");
    Run("INSERT INTO t (id, v) VALUES (1, 0)");
    Result<store::Transaction, LogError> holding = store::Transaction::Begin(*c_, Kind::Write);
    ASSERT_STORE_OK(holding);
    ASSERT_STORE_OK(c_->Execute("UPDATE t SET v = 1 WHERE id = 1"));

    std::unique_ptr<store::Connection> other = db_->Open({.BusyWait = std::chrono::milliseconds(300)});
    const auto start = std::chrono::steady_clock::now();
    const LogError error = [&]() -> LogError {
        Result<store::Transaction, LogError> t = store::Transaction::Begin(*other, Kind::Write);
        if (!t) return t.Error();
        Result<Done, LogError> changed = other->Execute("UPDATE t SET v = 2 WHERE id = 1");
        if (!changed) return changed.Error();
        Result<Done, LogError> committed = t->Commit();
        return committed ? LogError{LogErrorKind::Failed, "it was let through"} : committed.Error();
    }();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(error.Kind, LogErrorKind::Busy) << error.Message;
    EXPECT_NE(error.Message.find(" is in use: "), std::string::npos) << error.Message;
    EXPECT_NE(error.Message.find("for 0.3 s; nothing was changed"), std::string::npos) << error.Message;
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    ASSERT_STORE_OK(holding->Commit());
    EXPECT_EQ(OneInteger(*other, "SELECT v FROM t WHERE id = 1"), 1);
}

// Many writers at once, each on its own connection, each trying again
// while the database is busy: every row of every writer is there, once.
TEST_P(StoreOnEngine, ManyWritersLoseNothing) {
    if (GetParam() == Engine::Sqlite) Run("PRAGMA journal_mode = WAL");
    Define("CREATE TABLE t (id INTEGER PRIMARY KEY, writer INTEGER NOT NULL, n INTEGER NOT NULL,"
           " UNIQUE (writer, n))");
    constexpr int Writers = 50, Rows = 10;
    std::atomic<int> failures{0}, retries{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w) {
        threads.emplace_back([&, w] {
            std::unique_ptr<store::Connection> c = db_->Open({.BusyWait = std::chrono::milliseconds(20000)});
            for (int n = 0; n < Rows; ++n) {
                for (int attempt = 0;; ++attempt) {
                    const Result<Done, LogError> done = [&]() -> Result<Done, LogError> {
                        Result<store::Transaction, LogError> t = store::Transaction::Begin(*c, Kind::Write);
                        if (!t) return t.Error();
                        // Read, then write what the read found missing, as the log does.
                        store::Statement have = c->Prepare("SELECT count(*) FROM t WHERE writer = ?1 AND n = ?2");
                        have.BindInteger(1, w);
                        have.BindInteger(2, n);
                        if (have.Next() != Step::Row) return c->Failed();
                        if (have.Integer(0).value_or(0) == 0) {
                            store::Statement st = c->Prepare("INSERT INTO t (writer, n) VALUES (?1, ?2)");
                            st.BindInteger(1, w);
                            st.BindInteger(2, n);
                            if (st.Next() != Step::Done) return c->Failed();
                        }
                        return t->Commit();
                    }();
                    if (done) break;
                    if (done.Error().Kind != LogErrorKind::Busy || attempt > 200) {
                        ++failures;
                        ADD_FAILURE() << done.Error().Message;
                        break;
                    }
                    ++retries;
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(OneInteger(*c_, "SELECT count(*) FROM t"), Writers * Rows);
    EXPECT_EQ(OneInteger(*c_, "SELECT count(DISTINCT writer * 1000 + n) FROM t"), Writers * Rows);
    RecordProperty("retries", retries.load());
}

// The mark of which program's data a database holds and at which version,
// written in a change of the tables, and none until then.
TEST_P(StoreOnEngine, MarkAndColumns) {
    Result<store::Mark, LogError> none = c_->ReadMark();
    ASSERT_STORE_OK(none);
    EXPECT_EQ(none->ApplicationId, 0);
    EXPECT_EQ(none->Version, 0);
    {
        Result<store::Transaction, LogError> t = store::Transaction::Begin(*c_, Kind::Schema);
        ASSERT_STORE_OK(t);
        ASSERT_STORE_OK(c_->WriteMark({LogApplicationId, 7}));
    }  // rolled back
    Result<store::Mark, LogError> still = c_->ReadMark();
    ASSERT_STORE_OK(still);
    EXPECT_EQ(still->Version, 0);
    {
        Result<store::Transaction, LogError> t = store::Transaction::Begin(*c_, Kind::Schema);
        ASSERT_STORE_OK(t);
        Define("CREATE TABLE t (id INTEGER PRIMARY KEY, b REAL, a TEXT)");
        ASSERT_STORE_OK(c_->WriteMark({LogApplicationId, 7}));
        ASSERT_STORE_OK(t->Commit());
    }
    std::unique_ptr<store::Connection> other = db_->Open({.ReadOnly = true});
    Result<store::Mark, LogError> mark = other->ReadMark();
    ASSERT_STORE_OK(mark);
    EXPECT_EQ(mark->ApplicationId, LogApplicationId);
    EXPECT_EQ(mark->Version, 7);
    Result<std::vector<std::string>, LogError> columns = other->ColumnsOf("t");
    ASSERT_STORE_OK(columns);
    EXPECT_EQ(*columns, (std::vector<std::string>{"id", "b", "a"}));
    Result<std::vector<std::string>, LogError> missing = other->ColumnsOf("no_such_table");
    ASSERT_STORE_OK(missing);
    EXPECT_TRUE(missing->empty());
}

// The log's own tables, as its schema steps make them, on each engine:
// the columns the program reads and writes, its checks, and the cascade
// from an observation to its groups and spots.
TEST_P(StoreOnEngine, TheLogsTables) {
    {
        Result<store::Transaction, LogError> t = store::Transaction::Begin(*c_, Kind::Schema);
        ASSERT_STORE_OK(t);
        for (const SchemaStep& step : LogSchemaSteps()) Define(std::string(step.Sql));
        ASSERT_STORE_OK(c_->WriteMark({LogApplicationId, SchemaVersionOf(LogSchemaSteps())}));
        ASSERT_STORE_OK(t->Commit());
    }
    const struct {
        const char* Table;
        std::span<const std::string_view> Columns;
    } tables[] = {{"observation", ObservationColumns}, {"sunspot_group", GroupColumns}, {"spot", SpotColumns}};
    for (const auto& table : tables) {
        Result<std::vector<std::string>, LogError> have = c_->ColumnsOf(table.Table);
        ASSERT_STORE_OK(have);
        ASSERT_EQ(have->size(), table.Columns.size() + 1) << table.Table;
        EXPECT_EQ((*have)[0], "id");
        for (std::size_t i = 0; i < table.Columns.size(); ++i) EXPECT_EQ((*have)[i + 1], table.Columns[i]);
    }
    // An observation row of the program's columns, bound in their order.
    std::string names, values;
    for (std::size_t i = 0; i < ObservationColumns.size(); ++i) {
        names += (i ? ", " : "") + std::string(ObservationColumns[i]);
        values += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    const auto insertObservation = [&](std::string_view unit) -> std::optional<std::int64_t> {
        store::Statement st =
            c_->Prepare("INSERT INTO observation (" + names + ") VALUES (" + values + ") RETURNING id");
        int p = 1;
        for (std::int64_t v : {2001, 6, 15, 10, 30, 0}) st.BindInteger(p++, v);
        st.BindReal(p++, 51.5);
        st.BindReal(p++, -0.1);
        st.BindReal(p++, 152.4);
        st.BindText(p++, unit);
        st.BindInteger(p++, -1);
        st.BindInteger(p++, 1);
        st.BindText(p++, "inch");
        st.BindText(p++, "OBSV");
        st.BindNull(p++);
        st.BindNull(p++);
        st.BindText(p++, "");
        for (int i = 0; i < 5; ++i) st.BindReal(p++, 1.25 * i);
        st.BindInteger(p++, 15);
        st.BindReal(p++, 42.5);
        st.BindInteger(p++, 1978);
        st.BindReal(p++, 40.0);
        st.BindReal(p++, 120.0);
        st.BindText(p++, "builtin");
        for (int i = 0; i < 9; ++i) st.BindInteger(p++, i);
        st.BindNull(p++);
        // The columns of later versions (a counted card's counts): none.
        while (p <= static_cast<int>(ObservationColumns.size())) st.BindNull(p++);
        if (st.Next() != Step::Row) return std::nullopt;
        return st.Integer(0);
    };
    EXPECT_FALSE(insertObservation("furlongs")) << "a unit the check refuses was taken";
    const std::optional<std::int64_t> id = insertObservation("in");
    ASSERT_TRUE(id) << c_->Failed().Message;
    {
        store::Statement g = c_->Prepare(
            "INSERT INTO sunspot_group (observation_id, seq, number, measured_spots, spots, area)"
            " VALUES (?1, 0, 1, 1, 1, 0.0) RETURNING id");
        g.BindInteger(1, *id);
        ASSERT_EQ(g.Next(), Step::Row) << c_->Failed().Message;
        const std::int64_t group = g.Integer(0).value_or(0);
        store::Statement s = c_->Prepare(
            "INSERT INTO spot (group_id, seq, x_mm, y_mm, squares, on_disk, area) VALUES (?1, 0, -0.0, 1, 2, 0, 0)");
        s.BindInteger(1, group);
        ASSERT_EQ(s.Next(), Step::Done) << c_->Failed().Message;
    }
    Run("DELETE FROM observation");
    EXPECT_EQ(OneInteger(*c_, "SELECT count(*) FROM spot"), 0);
    EXPECT_EQ(OneInteger(*c_, "SELECT count(*) FROM sunspot_group"), 0);
}

// Opened for reading only, nothing can be written, and it says so.
TEST_P(StoreOnEngine, ReadOnlyWritesNothing) {
    Define("CREATE TABLE t (id INTEGER PRIMARY KEY, v INTEGER NOT NULL)");
    c_.reset();
    std::unique_ptr<store::Connection> reader = db_->Open({.ReadOnly = true});
    const LogError error = [&]() -> LogError {
        Result<store::Transaction, LogError> t = store::Transaction::Begin(*reader, Kind::Write);
        if (!t) return t.Error();
        Result<Done, LogError> done = reader->Execute("INSERT INTO t (v) VALUES (1)");
        if (!done) return done.Error();
        Result<Done, LogError> committed = t->Commit();
        return committed ? LogError{LogErrorKind::Failed, "it was written"} : committed.Error();
    }();
    EXPECT_EQ(error.Kind, LogErrorKind::ReadOnly) << error.Message;
    EXPECT_EQ(OneInteger(*reader, "SELECT count(*) FROM t"), 0);
}

// A statement the program got wrong fails cleanly, naming the database.
TEST_P(StoreOnEngine, AFaultyStatementSaysWhy) {
    store::Statement st = c_->Prepare("SELECT a_column FROM no_such_table");
    const bool failed = !st || st.Next() == Step::Failed;
    EXPECT_TRUE(failed);
    EXPECT_EQ(c_->Failed().Kind, LogErrorKind::Failed);
    EXPECT_NE(c_->Failed().Message.find("no_such_table"), std::string::npos) << c_->Failed().Message;
    // A placeholder without its number, which SQLite would number itself,
    // the server's engine refuses: the program's SQL always numbers them.
    if (GetParam() == Engine::Postgres) {
        EXPECT_FALSE(c_->Prepare("SELECT ?"));
    }
    // The connection goes on working.
    EXPECT_EQ(OneInteger(*c_, "SELECT 41 + 1"), 42);
}

// The server's own faults: one clear line each, never the password.
TEST(StoreOnServer, ARefusedLoginIsOneLineWithoutThePassword) {
    SKIP_WITHOUT_SERVER(Engine::Postgres);
    ServerDatabase db;
    const std::string password = "Sup3r-Secret-pw";
    const std::string role = db.MakeRole("observer", password);
    {
        Result<std::unique_ptr<store::Connection>, LogError> ok = store::Open(WithUser(db.Address(), role, password));
        ASSERT_STORE_OK(ok);
        EXPECT_EQ((*ok)->Name().find(password), std::string::npos) << (*ok)->Name();
    }
    const std::string wrong = "Wr0ng-Secret-pw";
    for (const std::string& address :
         {WithUser(db.Address(), role, wrong), WithUser(db.Address(), role, "") + "&password=" + wrong}) {
        Result<std::unique_ptr<store::Connection>, LogError> refused = store::Open(address);
        ASSERT_FALSE(refused);
        const LogError& e = refused.Error();
        EXPECT_EQ(e.Kind, LogErrorKind::Refused) << e.Message;
        EXPECT_EQ(e.Message.find('\n'), std::string::npos) << e.Message;
        EXPECT_EQ(e.Message.find(wrong), std::string::npos) << e.Message;
        EXPECT_NE(e.Message.find("refused the login: "), std::string::npos) << e.Message;
        EXPECT_NE(e.Message.find(role), std::string::npos) << e.Message;
    }
}

TEST(StoreOnServer, AServerThatIsDownIsOneLine) {
    SKIP_WITHOUT_SERVER(Engine::Postgres);
    // A folder with no server's socket in it.
    const TempWorkDir dir;
    const std::string address = "postgresql://someone:Secret-pw@/section?host=" + dir.Path().string() + "&port=5999";
    Result<std::unique_ptr<store::Connection>, LogError> c = store::Open(address);
    ASSERT_FALSE(c);
    EXPECT_EQ(c.Error().Kind, LogErrorKind::Failed) << c.Error().Message;
    EXPECT_EQ(c.Error().Message.find('\n'), std::string::npos) << c.Error().Message;
    EXPECT_EQ(c.Error().Message.find("Secret-pw"), std::string::npos) << c.Error().Message;
    EXPECT_EQ(c.Error().Message.rfind("postgresql://someone@/section?host=", 0), 0u) << c.Error().Message;
    EXPECT_NE(c.Error().Message.find(" cannot be reached: "), std::string::npos) << c.Error().Message;
}

// A connection that drops in the middle of a write: what it wrote is gone
// with it, and the next call says the connection was lost.
TEST(StoreOnServer, AConnectionDroppedMidWriteStoresNothing) {
    SKIP_WITHOUT_SERVER(Engine::Postgres);
    ServerDatabase db;
    Result<std::unique_ptr<store::Connection>, LogError> opened = store::Open(db.Address());
    ASSERT_STORE_OK(opened);
    store::Connection& c = **opened;
    ASSERT_STORE_OK(c.Execute("CREATE TABLE t (id BIGINT PRIMARY KEY, v BIGINT NOT NULL)"));
    Result<store::Transaction, LogError> t = store::Transaction::Begin(c, Kind::Write);
    ASSERT_STORE_OK(t);
    ASSERT_STORE_OK(c.Execute("INSERT INTO t VALUES (1, 1), (2, 2)"));
    std::int64_t backend = 0;
    {
        store::Statement st = c.Prepare("SELECT pg_backend_pid()");
        ASSERT_EQ(st.Next(), Step::Row);
        backend = st.Integer(0).value_or(0);
    }
    // Another program (here the superuser) ends that session from outside.
    std::unique_ptr<store::Connection> admin = ServerAdmin();
    ASSERT_STORE_OK(admin->Execute("SELECT pg_terminate_backend(" + std::to_string(backend) + ")"));
    Result<Done, LogError> next = c.Execute("INSERT INTO t VALUES (3, 3)");
    ASSERT_FALSE(next);
    EXPECT_EQ(next.Error().Kind, LogErrorKind::Failed);
    EXPECT_NE(next.Error().Message.find("the connection to the server was lost"), std::string::npos)
        << next.Error().Message;
    EXPECT_EQ(next.Error().Message.find('\n'), std::string::npos) << next.Error().Message;
    EXPECT_FALSE(t->Commit());
    Result<std::unique_ptr<store::Connection>, LogError> fresh = store::Open(db.Address());
    ASSERT_STORE_OK(fresh);
    store::Statement count = (*fresh)->Prepare("SELECT count(*) FROM t");
    ASSERT_EQ(count.Next(), Step::Row);
    EXPECT_EQ(count.Integer(0), 0);
}

// Texts the server cannot keep fail the statement, as a refusal, rather
// than go in cut short or changed; the SQLite file keeps them as bytes.
TEST_P(StoreOnEngine, TextsTheServerCannotKeep) {
    Define("CREATE TABLE t (id INTEGER PRIMARY KEY, s TEXT NOT NULL)");
    const std::string texts[] = {std::string("before\0after", 12), "not UTF-8: \xff\xfe"};
    for (const std::string& text : texts) {
        store::Statement st = c_->Prepare("INSERT INTO t (s) VALUES (?1) RETURNING s");
        st.BindText(1, text);
        const Step s = st.Next();
        if (GetParam() == Engine::Sqlite) {
            ASSERT_EQ(s, Step::Row) << c_->Failed().Message;
            EXPECT_EQ(st.Text(0), text);
        } else {
            EXPECT_EQ(s, Step::Failed);
            EXPECT_EQ(c_->Failed().Kind, LogErrorKind::Refused) << c_->Failed().Message;
        }
    }
    EXPECT_EQ(OneInteger(*c_, "SELECT count(*) FROM t"), GetParam() == Engine::Sqlite ? 2 : 0);
}

// The texts of the server engine: addresses without their passwords, the
// program's placeholders in the server's form, its tables in the server's types.
TEST(StoreText, AddressesShownWithoutPasswords) {
    const struct {
        const char* Address;
        const char* Shown;
        const char* Secret;  // never in what is shown
    } cases[] = {
        {"postgresql://section.example.org/aavso", "postgresql://section.example.org/aavso", nullptr},
        {"postgresql://abc:s3cret@host:5433/db", "postgresql://abc@host:5433/db", "s3cret"},
        {"postgres://coord:p%40ss@host/db?sslmode=require", "postgres://coord@host/db?sslmode=require", "p%40ss"},
        {"postgresql://host/db?password=hidden&sslmode=verify-full", "postgresql://host/db?sslmode=verify-full",
         "hidden"},
        {"postgresql://host/db?sslmode=require&Pass%77ord=hidden", "postgresql://host/db?sslmode=require", "hidden"},
        {"postgresql://u:pa?ss@host/db", "postgresql://u@host/db", "pa?ss"},
        {"postgresql://u:pa/ss@host/db", "postgresql://u@host/db", "pa/ss"},
        {"postgresql://u:p@ss@host/db", "postgresql://u@host/db", "p@ss"},
        {"postgresql://u@/db?host=/run/pg&password=se@cret", "postgresql://u@/db?host=/run/pg", "se@cret"},
        {"postgresql://u:@host/db", "postgresql://u@host/db", nullptr},
        {"postgresql://u:x?password=y@h/db", "postgresql://u@h/db", "x?password=y"},
        {"postgresql://u@h/db?options=a@b", "postgresql://u@h/db?options=a@b", nullptr},
        {"postgresql://h/db?x=1&password=a@b&y=2", "postgresql://h/db?x=1&y=2", "a@b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Address);
        const std::string shown = store::RedactedAddress(c.Address);
        EXPECT_EQ(shown, c.Shown);
        if (c.Secret) {
            EXPECT_EQ(shown.find(c.Secret), std::string::npos);
            const std::string said = store::WithoutPassword(
                std::string("could not use ") + c.Secret + " or " + c.Address, c.Address);
            EXPECT_EQ(said.find(c.Secret), std::string::npos) << said;
        }
    }
    // Which addresses are a server's: the scheme in any case, nothing else.
    for (const char* server : {"postgresql://h/db", "postgres://h/db", "PostgreSQL://h/db"})
        EXPECT_TRUE(store::IsServerAddress(server)) << server;
    for (const char* file : {"orvellog.sqlite", "postgresql:/h/db", "postgresql", "./postgresql://x", ""})
        EXPECT_FALSE(store::IsServerAddress(file)) << file;
    // An unescaped password is found in the library's words too.
    EXPECT_EQ(store::WithoutPassword("bad p@ss!", "postgresql://u:p%40ss%21@h/db"), "bad ***");
}

TEST(StoreText, PlaceholdersInTheServersForm) {
    const struct {
        const char* Sql;
        std::optional<std::string> Server;
    } cases[] = {
        {"SELECT ?1, ?2 FROM t WHERE a = ?1", "SELECT $1, $2 FROM t WHERE a = $1"},
        {"SELECT '?1', \"?2\", ?3 -- ?4\n, ?10 /* ?5 */", "SELECT '?1', \"?2\", $3 -- ?4\n, $10 /* ?5 */"},
        {"SELECT 'it''s ?1', ?2", "SELECT 'it''s ?1', $2"},
        {"SELECT ?", std::nullopt},
        {"SELECT ?0", std::nullopt},
        {"SELECT ?1 ?x", std::nullopt},
        {"SELECT 'open ?1", "SELECT 'open ?1"},
    };
    for (const auto& c : cases) EXPECT_EQ(store::DollarPlaceholders(c.Sql), c.Server) << c.Sql;
}

TEST(StoreText, DefinitionsInTheServersTypes) {
    EXPECT_EQ(store::PostgresDefinitions("CREATE TABLE t (id INTEGER PRIMARY KEY,\n n integer NOT NULL, x REAL, "
                                         "s TEXT CHECK (s IN ('REAL', 'INTEGER')) -- REAL numbers\n, realm TEXT)"),
              "CREATE TABLE t (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,\n n BIGINT NOT NULL, "
              "x DOUBLE PRECISION, s TEXT CHECK (s IN ('REAL', 'INTEGER')) -- REAL numbers\n, realm TEXT)");
    EXPECT_EQ(store::PostgresDefinitions("a INTEGER NOT NULL PRIMARY KEY"), "a BIGINT NOT NULL PRIMARY KEY");
}
