/*
 * Gives storage tests a database of their own on either engine, with PostgreSQL databases and
 * login roles made and dropped around each test. Addresses are taken apart by Parse, changed in
 * one part and put together again by Join, so a test can reach the same server under another
 * database or user. Administrative statements go through a new connection from ServerAdmin each
 * time a method needs one. Trouble while setting up is thrown as std::runtime_error, which fails
 * the test, while the clean-up in the destructor lets it pass.
 */
#include "StoreTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "log/LogStoreText.h"
#include "log/SectionRoles.h"

namespace orveltest {

using namespace orvel;

namespace {

struct UriParts {
    std::string Scheme, UserInfo, Host, Path, Query;  // UserInfo without '@', Path with '/', Query with '?'
};

// After the scheme, u:p@h:5432/db?x=1 gives UserInfo "u:p", Host "h:5432", Path "/db" and Query
// "?x=1". The query is cut off first, so a slash or an @ inside it is not taken for the path or
// the user. Missing parts stay empty, and only a missing "://" throws.
UriParts Parse(const std::string& address) {
    UriParts p;
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string::npos) throw std::runtime_error("not a postgresql:// address: " + address);
    p.Scheme = address.substr(0, schemeEnd + 3);
    const std::string rest = address.substr(schemeEnd + 3);
    const std::size_t query = rest.find('?');
    p.Query = query == std::string::npos ? "" : rest.substr(query);
    std::string authorityAndPath = rest.substr(0, query);
    const std::size_t slash = authorityAndPath.find('/');
    p.Path = slash == std::string::npos ? "" : authorityAndPath.substr(slash);
    std::string authority = authorityAndPath.substr(0, slash);
    // The last @ divides user from host, so an earlier one stays part of the password.
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos) {
        p.UserInfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
    }
    p.Host = authority;
    return p;
}

std::string Join(const UriParts& p) {
    return p.Scheme + (p.UserInfo.empty() ? "" : p.UserInfo + "@") + p.Host + p.Path + p.Query;
}

std::string Prefix() { return "orveltest_" + std::to_string(::getpid()); }

void MustExecute(store::Connection& c, const std::string& sql) {
    Result<Done, LogError> done = c.Execute(sql);
    if (!done) throw std::runtime_error(done.Error().Message);
}

}  // namespace

std::optional<std::string> TestServer() {
    const char* address = std::getenv("ORVEL_TEST_PG");
    if (!address || !*address) return std::nullopt;
    return std::string(address);
}

std::string WithDatabase(const std::string& address, const std::string& database) {
    UriParts p = Parse(address);
    p.Path = "/" + database;
    return Join(p);
}

std::string WithUser(const std::string& address, const std::string& user, const std::string& password) {
    UriParts p = Parse(address);
    p.UserInfo = password.empty() ? user : user + ":" + password;
    return Join(p);
}

std::unique_ptr<store::Connection> ServerAdmin() {
    const std::optional<std::string> server = TestServer();
    if (!server) throw std::runtime_error("ORVEL_TEST_PG is not set");
    Result<std::unique_ptr<store::Connection>, LogError> c = store::Open(*server);
    if (!c) throw std::runtime_error(c.Error().Message);
    return std::move(*c);
}

ServerDatabase::ServerDatabase() {
    // One counter serves all objects in the process, and being atomic it gives threads different
    // numbers. Process 4711 makes orveltest_4711_0, then orveltest_4711_1.
    static std::atomic<int> serial{0};
    name_ = Prefix() + "_" + std::to_string(serial++);
    std::unique_ptr<store::Connection> admin = ServerAdmin();
    // Process ids come round again, so a run that was killed may have left this very name behind.
    // FORCE ends any sessions still open on it, which would otherwise make the server refuse the
    // drop.
    MustExecute(*admin, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    MustExecute(*admin, "CREATE DATABASE " + name_);
}

ServerDatabase::~ServerDatabase() {
    try {
        std::unique_ptr<store::Connection> admin = ServerAdmin();
        (void)admin->Execute("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        // The roles go after the database: PostgreSQL refuses to drop a role that owns a database
        // or still holds rights on one, and MakeLoginRole grants such rights to each role.
        for (const std::string& role : roles_) (void)admin->Execute("DROP ROLE IF EXISTS " + role);
    } catch (const std::exception&) {
        // The server has gone: scripts/test removes its folder, databases and all.
    }
}

std::string ServerDatabase::Address() const { return WithDatabase(*TestServer(), name_); }

std::string ServerDatabase::MakeRole(const std::string& role, const std::string& password) {
    return MakeLoginRole(Prefix() + "_" + role, password);
}

std::string ServerDatabase::MakeObserverRole(const std::string& code, const std::string& password) {
    return MakeLoginRole(RoleOfObserver(code), password);
}

std::string ServerDatabase::MakeOwner(const std::string& role, const std::string& password) {
    const std::string name = MakeRole(role, password);
    MustExecute(*ServerAdmin(), "ALTER DATABASE " + name_ + " OWNER TO " + name);
    return name;
}

std::string ServerDatabase::AddressAs(const std::string& role, const std::string& password) const {
    return WithUser(Address(), role, password);
}

std::string ServerDatabase::MakeLoginRole(const std::string& name, const std::string& password) {
    std::unique_ptr<store::Connection> admin = ServerAdmin();
    // Roles belong to the whole server, not to one database, so a leftover of this name would make
    // CREATE ROLE fail. A name can be made only once for each ServerDatabase: after the GRANT
    // below this drop is refused, and MustExecute throws.
    MustExecute(*admin, "DROP ROLE IF EXISTS " + name);
    // The password is the test's own text, quoted as SQL quotes it.
    std::string quoted = "'";
    for (const char c : password) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    quoted += "'";
    MustExecute(*admin, "CREATE ROLE " + name + " LOGIN PASSWORD " + quoted);
    // On a database ALL means connecting, creating schemas and making temporary tables; it gives
    // no rights on tables that others own.
    MustExecute(*admin, "GRANT ALL ON DATABASE " + name_ + " TO " + name);
    roles_.push_back(name);
    return name;
}

EngineDatabase::EngineDatabase(store::Engine engine, const std::string& file) : engine_(engine) {
    dir_ = std::make_unique<TempWorkDir>();
    if (engine == store::Engine::Sqlite) {
        address_ = file;
    } else {
        server_ = std::make_unique<ServerDatabase>();
        address_ = server_->Address();
    }
}

std::unique_ptr<store::Connection> EngineDatabase::Open(const store::OpenOptions& options) const {
    Result<std::unique_ptr<store::Connection>, LogError> c = store::Open(address_, options);
    if (!c) throw std::runtime_error(c.Error().Message);
    return std::move(*c);
}

std::string EngineDatabase::Definitions(const std::string& sqlite) const {
    return engine_ == store::Engine::Postgres ? store::PostgresDefinitions(sqlite) : sqlite;
}

std::string UniqueObserverCode(char first) {
    static std::atomic<int> serial{0};
    // Puts the lowest digit in last place by inserting each one at the front: 4711 gives V, then
    // M, then 3, so "3MV". The loop tests at its end so that 0 gives "0" and not an empty text.
    const auto base36 = [](unsigned long v) {
        const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::string text;
        do {
            text.insert(text.begin(), digits[v % 36]);
            v /= 36;
        } while (v);
        return text;
    };
    // A pid below 36^5 and 36 codes a process: at most 1 + 5 + 2.
    return std::string(1, first) + base36(static_cast<unsigned long>(::getpid()) % 60466176ul) +
           base36(static_cast<unsigned long>(serial++) % 1296ul);
}

std::string EngineName(const testing::TestParamInfo<store::Engine>& info) {
    return info.param == store::Engine::Sqlite ? "Sqlite" : "Postgres";
}

}  // namespace orveltest
