/*
 * Chooses the engine by the address's scheme alone, and ties a transaction's life to a connection
 * pointer that is set only once Begin has succeeded.
 */
#include "log/LogStore.h"

#include "log/LogStoreEngines.h"

namespace orvel::store {

bool IsServerAddress(std::string_view address) {
    for (std::string_view scheme : {"postgresql://", "postgres://"}) {
        if (address.size() < scheme.size()) continue;
        bool same = true;
        // The scheme in any case of ASCII letters, whatever the user's locale.
        for (std::size_t i = 0; i < scheme.size() && same; ++i) {
            const char c = address[i];
            // Only the address is folded, 'P' to 'p', so the schemes listed above must stay in
            // lower case.
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == scheme[i];
        }
        if (same) return true;
    }
    return false;
}

Result<std::unique_ptr<Connection>, LogError> Open(const std::string& address, const OpenOptions& options) {
    if (IsServerAddress(address)) return OpenPostgres(address, options);
    return OpenSqlite(address, options);
}

Result<Transaction, LogError> Transaction::Begin(Connection& connection, Kind kind) {
    Result<Done, LogError> begun = connection.Begin(kind);
    if (!begun) return begun.Error();
    return Transaction(connection);
}

Transaction::~Transaction() {
    // Null after Commit or a move, so only the last holder of an open transaction rolls it back.
    if (connection_) connection_->Rollback();
}

// Callable once: the pointer is cleared first, so no Rollback follows a failed commit, and the
// engine's Commit must end the transaction itself.
Result<Done, LogError> Transaction::Commit() {
    Connection* connection = connection_;
    connection_ = nullptr;  // committed or not, the transaction is over
    return connection->Commit();
}

}  // namespace orvel::store
