// The two engines behind log/LogStore.h, for its Open alone.
#pragma once

#include <memory>
#include <string>

#include "log/LogStore.h"

namespace orvel::store {

Result<std::unique_ptr<Connection>, LogError> OpenSqlite(const std::string& path, const OpenOptions& options);
Result<std::unique_ptr<Connection>, LogError> OpenPostgres(const std::string& address, const OpenOptions& options);

}  // namespace orvel::store
