// The two engines behind log/LogStore.h, for its Open alone.
#pragma once

#include <memory>
#include <string>

#include "log/LogStore.h"

namespace orvel::store {

LogResult<std::unique_ptr<Connection>> OpenSqlite(const std::string& path, const OpenOptions& options);
LogResult<std::unique_ptr<Connection>> OpenPostgres(const std::string& address, const OpenOptions& options);

}  // namespace orvel::store
