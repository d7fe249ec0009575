// The roles of a section's observers on its server: each observer logs in
// as a role of their own, named by their observer code in lower case, and
// the log's row-level security (log/LogSchema.cpp, version 3) lets that
// role add and change only the observations of its code.
#pragma once

#include <string>

#include "log/LogError.h"

namespace orvel {

// "abc" for the code "ABC": letters A to Z in lower case, digits as they are.
std::string RoleOfObserver(const std::string& code);

struct ObserverRole {
    bool Made = false;  // false: the role was there, and its password is set anew
};

// Makes the observer's role at the server's address (the coordinator's
// login, which needs the right to make roles), or sets its password, and
// gives it the right to connect to the database. The password goes to the
// server only as a SCRAM verifier made here, never as it is.
Result<ObserverRole, LogError> MakeObserverRole(const std::string& address, const std::string& code,
                                         const std::string& password);

}  // namespace orvel
