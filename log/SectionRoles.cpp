/*
 * Gives an observer a login role on a PostgreSQL server, or a new password for the role already
 * there. The password is first turned into a verifier over a separate libpq connection; a second
 * connection then creates or alters the role and grants it access to the current database, in one
 * transaction committed only after both have succeeded. Names and the verifier enter the SQL
 * through the server's own quoting.
 */
#include "log/SectionRoles.h"

#include <libpq-fe.h>

#include <memory>

#include "log/LogStore.h"
#include "log/LogStoreText.h"

namespace orvel {

std::string RoleOfObserver(const std::string& code) {
    std::string role = code;
    // Only ASCII capitals change, whatever the locale; every other byte passes through.
    for (char& c : role)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return role;
}

namespace {

// The password as the server keeps it, made by libpq on a connection of
// its own to the same server.
Result<std::string, LogError> Verifier(const std::string& address, const std::string& role, const std::string& password) {
    const std::string name = store::RedactedAddress(address);
    // PQconnectdb can return a connection that failed, and that too must go to PQfinish, so it is
    // owned before its status is looked at.
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(address.c_str()), &PQfinish);
    if (!conn || PQstatus(conn.get()) != CONNECTION_OK)
        return LogError{LogErrorKind::Failed, name + " cannot be reached to make the password's verifier"};
    // Naming the method keeps the result independent of the server's password_encryption setting.
    char* made = PQencryptPasswordConn(conn.get(), password.c_str(), role.c_str(), "scram-sha-256");
    if (!made) return LogError{LogErrorKind::Failed, name + ": the password's verifier could not be made"};
    std::string verifier(made);
    PQfreemem(made);
    return verifier;
}

// A statement written by the server from bound values (format's %I and %L
// quote a name and a text), then run.
Result<Done, LogError> RunFormatted(store::Connection& db, const std::string& format, const std::string& first,
                                const std::string& second) {
    // CREATE ROLE and GRANT take no bound parameters, hence the two steps. The casts give types to
    // parameters that format, which accepts any type, would leave undetermined. "GRANT CONNECT ON
    // DATABASE %I TO %I" with log and abc becomes GRANT CONNECT ON DATABASE log TO abc.
    store::Statement st = db.Prepare("SELECT format(?1::text, ?2::text, ?3::text)");
    if (!st) return db.Failed();
    st.BindText(1, format);
    st.BindText(2, first);
    st.BindText(3, second);
    if (st.Next() != store::Step::Row) return db.Failed();
    const std::optional<std::string> sql = st.Text(0);
    if (!sql) return db.Damaged("the server wrote no statement");
    return db.Execute(*sql);
}

}  // namespace

Result<ObserverRole, LogError> MakeObserverRole(const std::string& address, const std::string& code,
                                         const std::string& password) {
    const std::string role = RoleOfObserver(code);
    Result<std::string, LogError> verifier = Verifier(address, role, password);
    if (!verifier) return verifier.Error();
    Result<std::unique_ptr<store::Connection>, LogError> opened = store::Open(address);
    if (!opened) return opened.Error();
    store::Connection& db = **opened;
    if (db.Kind() != store::Engine::Postgres)
        return LogError{LogErrorKind::Refused, db.Name() + " is not a server's address"};
    Result<store::Transaction, LogError> t = store::Transaction::Begin(db, store::Transaction::Kind::Schema);
    if (!t) return t.Error();
    ObserverRole result;
    {
        // count(*) yields a row even when no role matches, so a missing row is a failure and a
        // count of 0 means the role has to be made.
        store::Statement st = db.Prepare("SELECT count(*) FROM pg_catalog.pg_roles WHERE rolname = ?1");
        if (!st) return db.Failed();
        st.BindText(1, role);
        if (st.Next() != store::Step::Row) return db.Failed();
        result.Made = st.Integer(0).value_or(0) == 0;
    }
    Result<Done, LogError> done = RunFormatted(
        db, result.Made ? "CREATE ROLE %I LOGIN PASSWORD %L" : "ALTER ROLE %I PASSWORD %L", role, *verifier);
    if (!done) return done.Error();
    {
        store::Statement st = db.Prepare("SELECT current_database()::text");
        if (!st || st.Next() != store::Step::Row) return db.Failed();
        // Comes after the role's creation, since a grant needs its role to exist. Granting again
        // to a role that has the right does no harm.
        done = RunFormatted(db, "GRANT CONNECT ON DATABASE %I TO %I", st.Text(0).value_or(""), role);
        if (!done) return done.Error();
    }
    Result<Done, LogError> committed = t->Commit();
    if (!committed) return committed.Error();
    return result;
}

}  // namespace orvel
