// The log on a PostgreSQL server when things go wrong: the connection
// dropped in the middle of an import, fifty observers writing at once, a
// server that is not there. Each against the throwaway server.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "LogTestSupport.h"
#include "StoreTestSupport.h"

using namespace orvel;
using namespace orveltest;

namespace {

// Ends every session on `database` but the caller's own, as a server
// restarted or a network cut would.
void DropConnectionsTo(const std::string& database) {
    std::unique_ptr<store::Connection> admin = ServerAdmin();
    store::Statement st = admin->Prepare(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ?1 AND pid <> pg_backend_pid()");
    ASSERT_TRUE(st);
    st.BindText(1, database);
    store::Step rc;
    while ((rc = st.Next()) == store::Step::Row) {
    }
    ASSERT_EQ(rc, store::Step::Done);
}

std::size_t ObservationsIn(const std::string& address) {
    LogFile log = MustOpen(address, {.Access = LogAccess::ReadOnly});
    Result<std::vector<ObservationSummary>, LogError> listed = log.ListObservations({1, 1, 1}, {9999, 12, 31});
    EXPECT_LOG_OK(listed);
    return listed ? listed->size() : 0;
}

}  // namespace

// The connection goes halfway through an import: the server ends the
// import's transaction with it, so none of it is stored, and the import
// says so in one line rather than counting what it had sent.
TEST(LogOnServer, AnImportCutOffMidwayStoresNothing) {
    SKIP_WITHOUT_SERVER(store::Engine::Postgres);
    ServerDatabase db;
    { LogFile made = MustOpen(db.Address()); }
    std::vector<Observation> month;
    for (int day = 1; day <= 20; ++day) month.push_back(SmallObservation({2001, 6, day, 10, 0, 0}, 3));
    LogFile log = MustOpen(db.Address());
    YearTables years;
    std::size_t reached = 0;
    Result<std::size_t, LogError> imported =
        log.ImportObservations(month, years, OnExisting::Refuse, [&](std::size_t written) {
            reached = written;
            if (written == 10) DropConnectionsTo(db.Name());
        });
    ASSERT_FALSE(imported);
    EXPECT_EQ(reached, 10u);  // not run again on a lost connection
    EXPECT_EQ(imported.Error().Kind, LogErrorKind::Failed) << imported.Error().Message;
    EXPECT_NE(imported.Error().Message.find("the connection to the server was lost"), std::string::npos)
        << imported.Error().Message;
    EXPECT_EQ(imported.Error().Message.find('\n'), std::string::npos) << imported.Error().Message;
    EXPECT_EQ(ObservationsIn(db.Address()), 0u);
    // The log is whole: the same import on a new connection stores all.
    LogFile again = MustOpen(db.Address());
    Result<std::size_t, LogError> second = again.ImportObservations(month, years, OnExisting::Refuse);
    ASSERT_LOG_OK(second);
    EXPECT_EQ(*second, 20u);
    EXPECT_EQ(ObservationsIn(db.Address()), 20u);
}

// Fifty observers, each on a connection of their own, add their cards of
// the same instants at once and change one of them: every card is there
// once, with its change, though the server turned some writes back as
// meeting another's (the log runs those again).
TEST(LogOnServer, FiftyObserversWritingAtOnceLoseNothing) {
    SKIP_WITHOUT_SERVER(store::Engine::Postgres);
    ServerDatabase db;
    { LogFile made = MustOpen(db.Address()); }
    constexpr int Observers = 50, Cards = 4;
    std::atomic<int> failures{0};
    std::vector<std::string> problems(Observers);
    std::vector<std::thread> threads;
    for (int n = 0; n < Observers; ++n)
        threads.emplace_back([&, n] {
            Result<LogFile, LogError> log = LogFile::Open(db.Address(), {.BusyWait = std::chrono::seconds(30)});
            if (!log) {
                problems[n] = log.Error().Message;
                ++failures;
                return;
            }
            YearTables years;
            std::int64_t first = 0;
            for (int c = 0; c < Cards; ++c) {
                Observation o = SmallObservation({2001, 6, 15, 8 + c, 0, 0}, 2);
                o.Observer = "OB" + std::to_string(n);
                Result<LoggedObservation, LogError> added = log->AddObservation(o, years);
                if (!added) {
                    problems[n] = added.Error().Message;
                    ++failures;
                    return;
                }
                if (c == 0) first = added->Record.Id;
            }
            Result<LoggedObservation, LogError> changed =
                log->ChangeObservation(first, [&](Observation& o) { o.Notes = "seen by " + o.Observer; }, years);
            if (!changed) {
                problems[n] = changed.Error().Message;
                ++failures;
            }
        });
    for (std::thread& t : threads) t.join();
    for (const std::string& p : problems) EXPECT_EQ(p, "");
    ASSERT_EQ(failures, 0);

    LogFile log = MustOpen(db.Address(), {.Access = LogAccess::ReadOnly});
    Result<std::vector<LoggedObservation>, LogError> all = log.LoadDays({2001, 6, 15}, {2001, 6, 15});
    ASSERT_LOG_OK(all);
    ASSERT_EQ(all->size(), static_cast<std::size_t>(Observers * Cards));
    std::set<std::pair<std::string, int>> seen;
    int notes = 0;
    for (const LoggedObservation& lo : *all) {
        EXPECT_TRUE(seen.emplace(lo.Record.Observer, lo.Record.Instant.UTHour).second) << lo.Record.Observer;
        EXPECT_EQ(lo.Record.Groups.size(), 1u);
        EXPECT_EQ(lo.Record.Groups.front().Spots.size(), 2u);
        if (lo.Record.Instant.UTHour == 8) {
            EXPECT_EQ(lo.Record.Notes, "seen by " + lo.Record.Observer);
            ++notes;
        }
    }
    EXPECT_EQ(notes, Observers);
}

// A server that is not there: opening the log is one line naming it
// without its password, and nothing is written anywhere.
TEST(LogOnServer, AServerThatIsDownIsOneLineAndWritesNothing) {
    SKIP_WITHOUT_SERVER(store::Engine::Postgres);
    const TempWorkDir dir;
    const auto before = FolderBytes();
    const std::string address = "postgresql://abc:Hidden-pw@/section?host=" + dir.Path().string() + "&port=5999";
    Result<LogFile, LogError> log = LogFile::Open(address);
    ASSERT_FALSE(log);
    EXPECT_EQ(log.Error().Kind, LogErrorKind::Failed) << log.Error().Message;
    EXPECT_EQ(log.Error().Message.find('\n'), std::string::npos) << log.Error().Message;
    EXPECT_EQ(log.Error().Message.find("Hidden-pw"), std::string::npos) << log.Error().Message;
    EXPECT_NE(log.Error().Message.find("cannot be reached"), std::string::npos) << log.Error().Message;
    ExpectFolderUntouched(before, false);
}
