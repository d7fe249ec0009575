// What went wrong when a drawing was to be made or written, as a value: a
// request that cannot be drawn (the user's to correct), a file that could
// not be written (named, with the system's reason), or a renderer failure.
#pragma once

#include <string>

#include "foundation/Result.h"

namespace orvel {

enum class OutputProblem {
    Usage,   // the request or the file name asks for something that cannot be made
    Write,   // the file could not be written
    Render,  // the renderer failed (out of memory, a font it could not load)
};

struct OutputError {
    OutputProblem Problem = OutputProblem::Usage;
    std::string Message;  // in words for the user
};

}  // namespace orvel
