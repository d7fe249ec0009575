// The log's storage on a PostgreSQL server, through libpqxx (and libpq for
// one question libpqxx does not ask: whether a server answers at all).
//
// Values travel as text: integers and doubles in the C locale, doubles in
// their shortest form that reads back to the same bits (std::to_chars), and
// the session asks the server for the same (extra_float_digits = 3), so a
// double comes back to the bit whatever the server's settings. The session
// never reconnects by itself: a connection that drops ends the transaction
// it was in, and says so, rather than carry on in a new session without it.
#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <pqxx/pqxx>
#include <unordered_map>

#include "log/LogStore.h"
#include "log/LogStoreEngines.h"
#include "log/LogStoreText.h"

namespace orvel::store {

namespace {

// The server's numbers for the types the cursor reads.
enum : pqxx::oid {
    BoolOid = 16,
    NameOid = 19,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    Float4Oid = 700,
    Float8Oid = 701,
    UnknownOid = 705,
    NumericOid = 1700,
    BpcharOid = 1042,
    VarcharOid = 1043,
};

// Changes of the tables wait for one another on this advisory lock ("ORVL").
constexpr std::int64_t SchemaLockKey = 0x4F52564C;

// The first line of a library's or the server's message, without the
// severity the server puts before it.
std::string FirstLine(std::string_view message) {
    std::string_view line = message.substr(0, message.find('\n'));
    for (std::string_view severity : {"ERROR:  ", "FATAL:  ", "PANIC:  "}) {
        const std::size_t at = line.find(severity);
        if (at != std::string_view::npos) {
            line = line.substr(at + severity.size());
            break;
        }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.remove_suffix(1);
    return std::string(line);
}

std::string SecondsText(std::chrono::milliseconds wait) {
    const long long ms = wait.count();
    if (ms % 1000 == 0) return std::to_string(ms / 1000);
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100);
}

class PgConnection;

// The SQLSTATE of a failed statement. libpqxx 6.4 throws the classes it
// maps the commonest states to (a refused right, a data exception, a full
// disk) without the state itself: those are read from the class.
std::string StateOf(const std::exception& e) {
    const auto* sql = dynamic_cast<const pqxx::sql_error*>(&e);
    if (!sql) return {};
    if (!sql->sqlstate().empty()) return sql->sqlstate();
    if (dynamic_cast<const pqxx::insufficient_privilege*>(&e)) return "42501";
    if (dynamic_cast<const pqxx::disk_full*>(&e)) return "53100";
    if (dynamic_cast<const pqxx::out_of_memory*>(&e)) return "53200";
    if (dynamic_cast<const pqxx::insufficient_resources*>(&e)) return "53000";
    if (dynamic_cast<const pqxx::data_exception*>(&e)) return "22000";
    if (dynamic_cast<const pqxx::integrity_constraint_violation*>(&e)) return "23000";
    if (dynamic_cast<const pqxx::undefined_table*>(&e)) return "42P01";
    if (dynamic_cast<const pqxx::undefined_column*>(&e)) return "42703";
    if (dynamic_cast<const pqxx::syntax_error*>(&e)) return "42601";
    return {};
}

class PgCursor final : public Cursor {
public:
    PgCursor(PgConnection& connection, std::string name) : connection_(connection), name_(std::move(name)) {}

    void BindInteger(int index, std::int64_t value) override { Slot(index) = std::to_string(value); }

    void BindReal(int index, double value) override {
        if (std::isnan(value)) {
            Slot(index) = "NaN";
            return;
        }
        char text[32];
        const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
        Slot(index) = std::string(text, r.ptr);  // "inf", "-inf" and "-0" the server reads as they are
    }

    void BindText(int index, std::string_view value) override {
        if (value.find('\0') != std::string_view::npos) zeroByte_ = true;
        Slot(index) = std::string(value);
    }

    void BindNull(int index) override { Slot(index).reset(); }

    Step Next() override;

    bool IsNull(int column) const override { return !Has(column) || Cell(column).is_null(); }

    std::optional<std::int64_t> Integer(int column) const override {
        if (!Has(column)) return std::nullopt;
        const pqxx::field f = Cell(column);
        const pqxx::oid type = result_.column_type(column);
        // A numeric is the server's SUM of bigints: a whole number there reads as one.
        if (f.is_null() || (type != Int8Oid && type != Int4Oid && type != Int2Oid && type != NumericOid))
            return std::nullopt;
        std::int64_t v = 0;
        const char* text = f.c_str();
        const std::from_chars_result r = std::from_chars(text, text + f.size(), v);
        if (r.ec != std::errc() || r.ptr != text + f.size()) return std::nullopt;
        return v;
    }

    std::optional<double> Real(int column) const override {
        if (!Has(column)) return std::nullopt;
        const pqxx::field f = Cell(column);
        const pqxx::oid type = result_.column_type(column);
        if (f.is_null() || (type != Float8Oid && type != Float4Oid)) return std::nullopt;
        double v = 0;
        const char* text = f.c_str();
        // from_chars reads "NaN", "Infinity" and "-Infinity" as the server writes them.
        const std::from_chars_result r = std::from_chars(text, text + f.size(), v);
        if (r.ec != std::errc() || r.ptr != text + f.size()) return std::nullopt;
        return v;
    }

    std::optional<std::string> Text(int column) const override {
        if (!Has(column)) return std::nullopt;
        const pqxx::field f = Cell(column);
        const pqxx::oid type = result_.column_type(column);
        const bool text = type == TextOid || type == VarcharOid || type == BpcharOid || type == NameOid ||
                          type == UnknownOid;
        if (f.is_null() || !text) return std::nullopt;
        return std::string(f.c_str(), f.size());
    }

    std::int64_t Changes() const override { return changes_; }

private:
    std::optional<std::string>& Slot(int index) {
        const std::size_t i = index < 1 ? 0 : static_cast<std::size_t>(index - 1);
        if (params_.size() <= i) params_.resize(i + 1);
        return params_[i];
    }
    // A cell of the row the last step gave; none before the first or after the last.
    bool Has(int column) const {
        return ran_ && row_ < result_.size() && column >= 0 && column < static_cast<int>(result_.columns());
    }
    pqxx::field Cell(int column) const { return result_[row_][column]; }

    PgConnection& connection_;
    std::string name_;  // of the prepared statement
    std::vector<std::optional<std::string>> params_;
    bool zeroByte_ = false;
    bool ran_ = false;
    pqxx::result result_;
    pqxx::result::size_type row_ = 0;
    std::int64_t changes_ = 0;
};

class PgConnection final : public Connection {
public:
    PgConnection(std::string address, const OpenOptions& options)
        : address_(std::move(address)), name_(RedactedAddress(address_)), busyWait_(options.BusyWait) {}

    ~PgConnection() override {
        tx_.reset();
        quiet_.reset();
        conn_.reset();
    }

    Result<Done, LogError> Connect(const OpenOptions& options) {
        try {
            conn_ = std::make_unique<pqxx::connection>(address_);
        } catch (const pqxx::too_many_connections& e) {
            return LogError{LogErrorKind::Failed, name_ + " is busy: " + WithoutPassword(FirstLine(e.what()), address_)};
        } catch (const std::exception& e) {
            return Unreached(e.what());
        }
        // The server's notices ("... does not exist, skipping") are not the user's business.
        quiet_ = std::make_unique<pqxx::quiet_errorhandler>(*conn_);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        conn_->inhibit_reactivation(true);
#pragma GCC diagnostic pop
        std::string session =
            "SET extra_float_digits = 3; SET client_encoding = 'UTF8'; SET lock_timeout = " +
            std::to_string(busyWait_.count()) + "; SET default_transaction_read_only = " +
            (options.ReadOnly ? "on" : "off");
        return Execute(session);
    }

    Engine Kind() const override { return Engine::Postgres; }
    const std::string& Name() const override { return name_; }

    Result<Done, LogError> Execute(std::string_view sql) override {
        if (!Run([&](pqxx::transaction_base& t) { t.exec(std::string(sql)); })) return last_;
        return Done{};
    }

    Statement Prepare(std::string_view sql) override {
        const std::string key(sql);
        auto it = prepared_.find(key);
        if (it == prepared_.end()) {
            std::optional<std::string> text = DollarPlaceholders(sql);
            if (!text) {
                last_ = {LogErrorKind::Failed, name_ + ": a statement has a placeholder without a number"};
                return Statement();
            }
            std::string name = "orvel" + std::to_string(prepared_.size() + 1);
            try {
                conn_->prepare(name, *text);
            } catch (const std::exception& e) {
                last_ = Translate(e);
                return Statement();
            }
            it = prepared_.emplace(key, std::move(name)).first;
        }
        return Statement(std::make_unique<PgCursor>(*this, it->second));
    }

    LogError Failed() const override { return last_; }

    Result<std::vector<std::string>, LogError> ColumnsOf(std::string_view table) override {
        Statement st = Prepare(
            "SELECT column_name::text FROM information_schema.columns"
            " WHERE table_schema = current_schema() AND table_name = ?1 ORDER BY ordinal_position");
        if (!st) return last_;
        st.BindText(1, table);
        std::vector<std::string> names;
        Step s;
        while ((s = st.Next()) == Step::Row) names.push_back(st.Text(0).value_or(""));
        if (s != Step::Done) return last_;
        return names;
    }

    Result<bool, LogError> Has(std::string_view name) override {
        Statement st = Prepare("SELECT CASE WHEN to_regclass(?1) IS NULL THEN 0 ELSE 1 END");
        if (!st) return last_;
        st.BindText(1, name);
        if (st.Next() != Step::Row) return last_;
        return st.Integer(0).value_or(0) == 1;
    }

    // The mark is the one row of orvel_mark; a database without that table has none.
    Result<Mark, LogError> ReadMark() override {
        Mark mark;
        {
            Statement st = Prepare("SELECT CASE WHEN to_regclass('orvel_mark') IS NULL THEN 0 ELSE 1 END");
            if (!st) return last_;
            if (st.Next() != Step::Row) return last_;
            if (st.Integer(0).value_or(0) == 0) return mark;
        }
        Statement st = Prepare("SELECT application_id, version FROM orvel_mark");
        if (!st) return last_;
        Step s = st.Next();
        if (s == Step::Failed) return last_;
        if (s == Step::Row) {
            mark.ApplicationId = static_cast<std::int32_t>(st.Integer(0).value_or(0));
            mark.Version = static_cast<int>(st.Integer(1).value_or(0));
        }
        return mark;
    }

    Result<Done, LogError> WriteMark(const Mark& mark) override {
        Result<Done, LogError> done = Execute(
            "CREATE TABLE IF NOT EXISTS orvel_mark (application_id BIGINT NOT NULL, version BIGINT NOT NULL);"
            // Every role that may connect reads what the database holds.
            "GRANT SELECT ON orvel_mark TO PUBLIC;"
            "DELETE FROM orvel_mark");
        if (!done) return done;
        Statement st = Prepare("INSERT INTO orvel_mark (application_id, version) VALUES (?1, ?2)");
        if (!st) return last_;
        st.BindInteger(1, mark.ApplicationId);
        st.BindInteger(2, mark.Version);
        if (st.Next() != Step::Done) return last_;
        return Done{};
    }

    // The server checks each definition as it is made.
    Result<Done, LogError> ReadSchemaAgain() override { return Done{}; }

    // Runs `f` in the open transaction, or in a statement of its own; false
    // (with the reason kept) when it throws.
    template <typename F>
    bool Run(F&& f) {
        if (!conn_) {
            last_ = {LogErrorKind::Failed, name_ + ": the connection to the server was lost"};
            return false;
        }
        try {
            if (tx_) {
                f(*tx_);
            } else {
                pqxx::nontransaction alone(*conn_);
                f(alone);
            }
            return true;
        } catch (const std::exception& e) {
            last_ = Translate(e);
            return false;
        }
    }

    void Fail(LogError error) { last_ = std::move(error); }

protected:
    Result<Done, LogError> Begin(TransactionKind kind) override {
        if (tx_) return Fail(LogErrorKind::Failed, "a transaction is already open");
        try {
            switch (kind) {
                case TransactionKind::Read:
                    tx_ = std::make_unique<pqxx::transaction<pqxx::repeatable_read, pqxx::read_only>>(*conn_);
                    break;
                case TransactionKind::Write:
                    tx_ = std::make_unique<pqxx::transaction<pqxx::serializable>>(*conn_);
                    break;
                case TransactionKind::Schema:
                    // Read committed, so that each statement after the lock sees
                    // what the program that held it before committed.
                    tx_ = std::make_unique<pqxx::work>(*conn_);
                    tx_->exec("SELECT pg_advisory_xact_lock(" + std::to_string(SchemaLockKey) + ")");
                    break;
            }
        } catch (const std::exception& e) {
            tx_.reset();
            last_ = Translate(e);
            return last_;
        }
        return Done{};
    }

    Result<Done, LogError> Commit() override {
        try {
            tx_->commit();
        } catch (const pqxx::in_doubt_error&) {
            tx_.reset();
            return Fail(LogErrorKind::Failed,
                        "the connection to the server was lost while the change was being committed: it may or may "
                        "not be stored");
        } catch (const std::exception& e) {
            tx_.reset();
            last_ = Translate(e);
            return last_;
        }
        tx_.reset();
        return Done{};
    }

    void Rollback() noexcept override { tx_.reset(); }

private:
    LogError Fail(LogErrorKind kind, const std::string& what) {
        last_ = {kind, name_ + ": " + what};
        return last_;
    }

    // Why no connection was made: a server that answered and refused the
    // login, or one that did not answer.
    LogError Unreached(const std::string& what) {
        const std::string reason = WithoutPassword(FirstLine(what), address_);
        switch (PQping(address_.c_str())) {
            case PQPING_OK: return {LogErrorKind::Refused, name_ + " refused the login: " + reason};
            case PQPING_REJECT:
                return {LogErrorKind::Failed, name_ + " is not taking connections now (is it starting or stopping?)"};
            case PQPING_NO_ATTEMPT: return {LogErrorKind::Refused, name_ + " is not a server's address: " + reason};
            case PQPING_NO_RESPONSE: break;
        }
        return {LogErrorKind::Failed, name_ + " cannot be reached: " + reason};
    }

    LogError Translate(const std::exception& e) {
        const std::string reason = WithoutPassword(FirstLine(e.what()), address_);
        if (dynamic_cast<const pqxx::broken_connection*>(&e))
            return {LogErrorKind::Failed, name_ + ": the connection to the server was lost (" + reason +
                                              "); what was not committed was not stored"};
        // libpqxx gives these two without their SQLSTATE (40001, 40P01).
        if (dynamic_cast<const pqxx::serialization_failure*>(&e) || dynamic_cast<const pqxx::deadlock_detected*>(&e))
            return {LogErrorKind::Busy,
                    name_ + " is in use: another program changed the same rows at the same time; nothing was changed"};
        if (dynamic_cast<const pqxx::statement_completion_unknown*>(&e))
            return {LogErrorKind::Failed, name_ + ": the connection to the server was lost before it said whether "
                                                  "the change was stored (" + reason + ")"};
        const std::string state = StateOf(e);
        const std::string_view cls = std::string_view(state).substr(0, 2);
        if (state == "55P03")
            return {LogErrorKind::Busy, name_ + " is in use: another program has kept it locked for writing for " +
                                            SecondsText(busyWait_) + " s; nothing was changed"};
        if (state == "25006") return {LogErrorKind::ReadOnly, name_ + " cannot be written: " + reason};
        if (state == "42501" && reason.find("row-level security") != std::string::npos)
            return {LogErrorKind::Refused, name_ + " refused the change: an observer adds and changes only "
                                                   "observations of their own code (" + reason + ")"};
        if (state == "42501" || cls == "28")
            return {LogErrorKind::Refused, name_ + " refused it: " + reason};
        if (state == "22021" || state == "22P05" || (cls == "22" && reason.find("byte sequence") != std::string::npos))
            return {LogErrorKind::Refused, name_ + " refused a text that is not UTF-8: " + reason};
        if (cls == "22" || cls == "23") return {LogErrorKind::Refused, name_ + " refused it: " + reason};
        if (state == "53100") return {LogErrorKind::Failed, name_ + " cannot be written: the server's disk is full"};
        if (cls == "08" || cls == "57")
            return {LogErrorKind::Failed, name_ + ": the connection to the server was lost (" + reason +
                                              "); what was not committed was not stored"};
        return {LogErrorKind::Failed, name_ + ": " + reason};
    }

    friend class PgCursor;
    std::string address_;  // as given, password and all: only ever handed to libpq
    std::string name_;
    std::chrono::milliseconds busyWait_;
    std::unique_ptr<pqxx::connection> conn_;
    std::unique_ptr<pqxx::quiet_errorhandler> quiet_;
    std::unique_ptr<pqxx::transaction_base> tx_;
    std::unordered_map<std::string, std::string> prepared_;  // the program's SQL, by statement name
    LogError last_;
};

Step PgCursor::Next() {
    if (!ran_) {
        ran_ = true;
        if (zeroByte_) {
            connection_.Fail({LogErrorKind::Refused,
                              connection_.Name() + " refused a text that holds a zero byte, which the server cannot keep"});
            return Step::Failed;
        }
        std::vector<const char*> values;
        values.reserve(params_.size());
        for (const std::optional<std::string>& p : params_) values.push_back(p ? p->c_str() : nullptr);
        const bool ran = connection_.Run([&](pqxx::transaction_base& t) {
            result_ = t.exec_prepared(name_, pqxx::prepare::make_dynamic_params(values));
        });
        if (!ran) return Step::Failed;
        row_ = 0;
    } else if (row_ < result_.size()) {
        ++row_;
    }
    if (row_ < result_.size()) return Step::Row;
    changes_ = result_.affected_rows();
    return Step::Done;
}

}  // namespace

Result<std::unique_ptr<Connection>, LogError> OpenPostgres(const std::string& address, const OpenOptions& options) {
    auto connection = std::make_unique<PgConnection>(address, options);
    Result<Done, LogError> connected = connection->Connect(options);
    if (!connected) return connected.Error();
    return std::unique_ptr<Connection>(std::move(connection));
}

}  // namespace orvel::store
