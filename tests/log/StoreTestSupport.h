// The log's storage under test on both engines: an SQLite file in the
// test's folder, or a database of the test's own on the throwaway
// PostgreSQL server that scripts/test starts (its address in ORVEL_TEST_PG),
// made for the test and dropped after it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "log/LogStore.h"
#include "support/TempDir.h"

namespace orveltest {

// The server's address, or none when ORVEL_TEST_PG is not set.
std::optional<std::string> TestServer();

// `address` (a postgresql:// URI) naming another database, or another user
// with a password (none when `password` is empty).
std::string WithDatabase(const std::string& address, const std::string& database);
std::string WithUser(const std::string& address, const std::string& user, const std::string& password);

// Connects to the test server's own database as its superuser, or fails
// the test (by an exception) with the store's message.
std::unique_ptr<orvel::store::Connection> ServerAdmin();

// A database for one test on the server, dropped (with every connection to
// it) when it goes; and roles made for the test, dropped after it.
class ServerDatabase {
public:
    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    const std::string& Name() const { return name_; }
    // Its address, as the server's superuser.
    std::string Address() const;
    // Makes a role that may log in with `password` and use the database;
    // its name is `role` after the test's own prefix. Gives that name.
    std::string MakeRole(const std::string& role, const std::string& password);
    // The role of an observer's code (its lower case, as a section names
    // it), made as MakeRole makes one.
    std::string MakeObserverRole(const std::string& code, const std::string& password);
    // Makes a role as MakeRole does and gives it the database, as a
    // section's coordinator owns theirs. Gives its name.
    std::string MakeOwner(const std::string& role, const std::string& password);
    // The database's address as `role`.
    std::string AddressAs(const std::string& role, const std::string& password) const;

private:
    std::string MakeLoginRole(const std::string& name, const std::string& password);
    std::string name_;
    std::vector<std::string> roles_;
};

// One engine's database for a test: a file in a fresh working folder, or
// a database on the server.
class EngineDatabase {
public:
    // The test's working folder is a fresh one on either engine; the file
    // is `file` there.
    explicit EngineDatabase(orvel::store::Engine engine, const std::string& file = "store.sqlite");
    // The server's database; none on SQLite.
    ServerDatabase* Server() const { return server_.get(); }
    // Where the engine's database is, for store::Open.
    const std::string& Address() const { return address_; }
    std::unique_ptr<orvel::store::Connection> Open(const orvel::store::OpenOptions& options = {}) const;
    // SQLite's table definitions, in the engine's own words.
    std::string Definitions(const std::string& sqlite) const;
    orvel::store::Engine Engine() const { return engine_; }

private:
    orvel::store::Engine engine_;
    std::unique_ptr<TempWorkDir> dir_;
    std::unique_ptr<ServerDatabase> server_;
    std::string address_;
};

// An observer code of its own for each call in this process, `first`
// then letters and digits (at most 8 in all): a role made for it on the
// server meets no other test's.
std::string UniqueObserverCode(char first);

// The engines a parameterized test runs on, named for the test's name.
std::string EngineName(const testing::TestParamInfo<orvel::store::Engine>& info);

}  // namespace orveltest

// In a test on `engine`: skips, with the reason, when there is no server.
#define SKIP_WITHOUT_SERVER(engine)                                                                             \
    do {                                                                                                        \
        if ((engine) == orvel::store::Engine::Postgres && !orveltest::TestServer())                             \
            GTEST_SKIP() << "ORVEL_TEST_PG is not set: no PostgreSQL server to test on (scripts/test starts one)"; \
    } while (0)
