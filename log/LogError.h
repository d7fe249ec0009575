// Why a call on the log gave no value, in words for the user. The log
// never throws; every refusal comes back as one of these, in the one
// Result (foundation/Result.h), with the file left as it was.
#pragma once

#include <string>

#include "foundation/Result.h"

namespace orvel {

enum class LogErrorKind {
    NotALog,   // the file is something else: another database, a text file, random bytes
    Damaged,   // an Orvel log whose pages or rows cannot be read
    Newer,     // written by a newer Orvel; left as it is
    Busy,      // another program kept it locked for writing
    ReadOnly,  // it cannot be written, or was opened for reading only
    Refused,   // the record given is not one the log keeps
    NotFound,  // no such observation, group or spot, or no such file
    Failed,    // the system failed: a full disk, an input/output error
};

struct LogError {
    LogErrorKind Kind = LogErrorKind::Failed;
    std::string Message;  // names the file and what is wrong
    // The system had no room for what SQLite wrote: a full disk, a quota or
    // a file-size limit.
    bool NoRoom = false;
};

}  // namespace orvel
