// The log's storage on each engine: a thousand rows of a spot's shape
// written in one transaction, as a month's submission of one observer
// writes about that many, and read back. On the server the cost is mostly
// one round trip a statement. The server is the throwaway one scripts/test
// starts (ORVEL_TEST_PG); without it the server's benchmarks are skipped.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "log/LogStore.h"
#include "log/LogStoreText.h"

namespace {

using namespace orvel;

constexpr int Rows = 1000;

constexpr const char* SpotTable =
    "CREATE TABLE bench_spot (id INTEGER PRIMARY KEY, group_id INTEGER NOT NULL, seq INTEGER NOT NULL,"
    " x_mm REAL NOT NULL, y_mm REAL NOT NULL, squares REAL NOT NULL, on_disk INTEGER NOT NULL,"
    " rho REAL, latitude REAL, longitude REAL, area REAL NOT NULL, cmd REAL, quadrant TEXT)";

// A database of the benchmark's own: a file in a temporary folder, or a
// schema of its own on the server; removed at the end.
class BenchDatabase {
public:
    explicit BenchDatabase(store::Engine engine) : engine_(engine) {
        if (engine == store::Engine::Sqlite) {
            std::string pattern = (std::filesystem::temp_directory_path() / "orvel-bench-XXXXXX").string();
            if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
            folder_ = pattern;
            connection_ = Must(store::Open((folder_ / "bench.sqlite").string()));
            MustRun("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL");
            MustRun(SpotTable);
        } else {
            const char* server = std::getenv("ORVEL_TEST_PG");
            if (!server || !*server) return;
            schema_ = "orvelbench_" + std::to_string(::getpid());
            connection_ = Must(store::Open(server));
            MustRun("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE; CREATE SCHEMA " + schema_ + "; SET search_path TO " +
                    schema_);
            MustRun(store::PostgresDefinitions(SpotTable));
        }
    }
    ~BenchDatabase() {
        if (!schema_.empty() && connection_) (void)connection_->Execute("DROP SCHEMA " + schema_ + " CASCADE");
        connection_.reset();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    store::Connection* Connection() { return connection_.get(); }

private:
    static std::unique_ptr<store::Connection> Must(Result<std::unique_ptr<store::Connection>, LogError> c) {
        if (!c) throw std::runtime_error(c.Error().Message);
        return std::move(*c);
    }
    void MustRun(const std::string& sql) {
        Result<Done, LogError> done = connection_->Execute(sql);
        if (!done) throw std::runtime_error(done.Error().Message);
    }
    store::Engine engine_;
    std::filesystem::path folder_;
    std::string schema_;
    std::unique_ptr<store::Connection> connection_;
};

void WriteRows(store::Connection& c, std::int64_t group) {
    Result<store::Transaction, LogError> t = store::Transaction::Begin(c, store::Transaction::Kind::Write);
    if (!t) throw std::runtime_error(t.Error().Message);
    for (int i = 0; i < Rows; ++i) {
        store::Statement st = c.Prepare(
            "INSERT INTO bench_spot (group_id, seq, x_mm, y_mm, squares, on_disk, rho, latitude, longitude, area,"
            " cmd, quadrant) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
        st.BindInteger(1, group);
        st.BindInteger(2, i);
        st.BindReal(3, 12.5 + i * 0.01);
        st.BindReal(4, -30.25 + i * 0.02);
        st.BindReal(5, 14);
        st.BindInteger(6, 1);
        st.BindReal(7, 0.41);
        st.BindReal(8, -12.75);
        st.BindReal(9, 213.5);
        st.BindReal(10, 120.0);
        st.BindReal(11, -33.5);
        st.BindText(12, "SE");
        if (st.Next() != store::Step::Done) throw std::runtime_error(c.Failed().Message);
    }
    Result<Done, LogError> committed = t->Commit();
    if (!committed) throw std::runtime_error(committed.Error().Message);
}

void BM_WriteThousandRows(benchmark::State& state) {
    BenchDatabase db(static_cast<store::Engine>(state.range(0)));
    if (!db.Connection()) {
        state.SkipWithError("ORVEL_TEST_PG is not set: no server to measure");
        return;
    }
    std::int64_t group = 0;
    for (auto _ : state) WriteRows(*db.Connection(), ++group);
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_WriteThousandRows)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadThousandRows(benchmark::State& state) {
    BenchDatabase db(static_cast<store::Engine>(state.range(0)));
    if (!db.Connection()) {
        state.SkipWithError("ORVEL_TEST_PG is not set: no server to measure");
        return;
    }
    store::Connection& c = *db.Connection();
    WriteRows(c, 1);
    for (auto _ : state) {
        Result<store::Transaction, LogError> t = store::Transaction::Begin(c, store::Transaction::Kind::Read);
        store::Statement st = c.Prepare(
            "SELECT id, seq, x_mm, y_mm, squares, rho, latitude, longitude, area, cmd, quadrant FROM bench_spot"
            " WHERE group_id = ?1 ORDER BY seq");
        st.BindInteger(1, 1);
        double sum = 0;
        int rows = 0;
        while (st.Next() == store::Step::Row) {
            for (int col = 2; col <= 9; ++col) sum += st.Real(col).value_or(0);
            benchmark::DoNotOptimize(st.Text(10));
            ++rows;
        }
        if (rows != Rows) throw std::runtime_error("rows missing");
        benchmark::DoNotOptimize(sum);
        (void)t->Commit();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_ReadThousandRows)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
