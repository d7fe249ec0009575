// Replacing a file atomically: the new text goes to a temporary file beside
// it, is forced to the disk, and is renamed over the old file. A full disk,
// a read-only folder or a crash at any moment leaves either the old file or
// the new one, whole. A temporary that an earlier write killed part-way left
// beside the file is removed at the next write.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/Result.h"

namespace orvel {

// Why a file could not be written: the errno of the step that failed
// (SystemReason gives its words).
struct FileError {
    int Number = 0;
};

Result<Done, FileError> WriteFileAtomically(const std::string& path, const std::string& text);

// Removes what writes of `path` that were killed part-way left beside it:
// the files named `path`, then `mark`, the writer's process id, '-' and a
// serial number, then one of `endings` ("" for none), whose process is
// gone. A temporary of a process still running may be a write in progress
// and stays. The writer below uses the mark ".tmp" and no endings.
void RemoveStaleTemporaries(const std::string& path, std::string_view mark,
                            std::initializer_list<std::string_view> endings = {""});

// The same replacement for text too large to hold whole: written in pieces
// to the temporary file, which becomes the file only at Commit. A writer
// destroyed before Commit, or whose writes failed, removes the temporary
// file and leaves the old file as it was.
class AtomicFileWriter {
public:
    // Creates the temporary file beside `path`; see Failed().
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends to the temporary file; false once anything has failed.
    bool Write(std::string_view text);
    // Forces the text to the disk and renames it over the file.
    Result<Done, FileError> Commit();
    // The errno of the first failure, 0 while there is none.
    int Failed() const { return error_; }

private:
    void Abandon();
    std::string path_, tempPath_;
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace orvel
