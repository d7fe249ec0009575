// Reading a small file whole, safely: only a regular file is read (never a
// FIFO, a device or a folder, which could block or never end), and never more
// than a bound. Every file opened is noted as an input (InputFiles.h).
#pragma once

#include <cstddef>
#include <string>

namespace orvel {

enum class FileStatus {
    Read,        // Bytes holds the whole file
    Missing,     // no such file
    NotRegular,  // a folder, FIFO, device or socket: not opened for reading
    Unreadable,  // it exists but cannot be opened or read; Error tells why
    TooLarge,    // longer than the bound; Bytes holds its first maxBytes
};

struct FileBytes {
    FileStatus Status = FileStatus::Missing;
    std::string Bytes;
    int Error = 0;  // errno of a failed open or read
};

FileBytes ReadSmallFile(const std::string& path, std::size_t maxBytes);

// A file read in pieces, for input of any length held a piece at a time:
// a regular file by the same rules as ReadSmallFile, or standard input.
class FileStream {
public:
    // Opens a regular file; Status() tells whether it could be.
    explicit FileStream(const std::string& path);
    // Standard input, whatever it is (a pipe, a terminal or a file).
    static FileStream StandardInput();
    ~FileStream();
    FileStream(FileStream&& other) noexcept;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    FileStream& operator=(FileStream&&) = delete;

    // Read while the stream is open; otherwise Missing, NotRegular or Unreadable.
    FileStatus Status() const { return status_; }
    int Error() const { return error_; }  // errno of a failed open or read
    // Reads up to `room` bytes into `into`: how many, 0 at the end, -1 on a
    // failure (Status() becomes Unreadable).
    std::ptrdiff_t Read(char* into, std::size_t room);

private:
    FileStream() = default;
    int fd_ = -1;
    bool owned_ = false;
    FileStatus status_ = FileStatus::Missing;
    int error_ = 0;
};

// The system's words for an errno value ("Permission denied").
std::string SystemReason(int error);

}  // namespace orvel
