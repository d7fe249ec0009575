#include "foundation/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/InputFiles.h"

namespace orvel {

namespace {

// Opens `path` for reading when it is a regular file: the descriptor, or -1
// with `status` and `error` telling why not.
int OpenRegular(const std::string& path, FileStatus& status, int& error) {
    status = FileStatus::Missing;
    if (path.empty()) return -1;
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        status = errno == ENOENT || errno == ENOTDIR ? FileStatus::Missing : FileStatus::Unreadable;
        // A FIFO opened for writing only, or a socket: not a file to read.
        if (errno == ENXIO || errno == EOPNOTSUPP) status = FileStatus::NotRegular;
        return -1;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        status = FileStatus::NotRegular;
        return -1;
    }
    status = FileStatus::Read;
    NoteInputFile(fd);
    return fd;
}

}  // namespace

FileBytes ReadSmallFile(const std::string& path, std::size_t maxBytes) {
    FileBytes result;
    const int fd = OpenRegular(path, result.Status, result.Error);
    if (fd < 0) return result;
    char buffer[8192];
    for (;;) {
        const std::size_t room = maxBytes - result.Bytes.size();
        const ssize_t n = ::read(fd, buffer, room < sizeof buffer ? room + 1 : sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.Error = errno;
            result.Status = FileStatus::Unreadable;
            break;
        }
        if (n == 0) break;
        const auto got = static_cast<std::size_t>(n);
        if (got > room) {
            result.Bytes.append(buffer, room);
            result.Status = FileStatus::TooLarge;
            break;
        }
        result.Bytes.append(buffer, got);
    }
    ::close(fd);
    return result;
}

FileStream::FileStream(const std::string& path) {
    fd_ = OpenRegular(path, status_, error_);
    owned_ = fd_ >= 0;
}

FileStream FileStream::StandardInput() {
    FileStream s;
    s.fd_ = STDIN_FILENO;
    s.status_ = FileStatus::Read;
    // Standard input redirected from a file is read as that file.
    NoteInputFile(STDIN_FILENO);
    return s;
}

FileStream::FileStream(FileStream&& other) noexcept
    : fd_(other.fd_), owned_(other.owned_), status_(other.status_), error_(other.error_) {
    other.fd_ = -1;
    other.owned_ = false;
}

FileStream::~FileStream() {
    if (owned_) ::close(fd_);
}

std::ptrdiff_t FileStream::Read(char* into, std::size_t room) {
    if (status_ != FileStatus::Read) return -1;
    for (;;) {
        const ssize_t n = ::read(fd_, into, room);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        error_ = errno;
        status_ = FileStatus::Unreadable;
        return -1;
    }
}

std::string SystemReason(int error) { return std::strerror(error); }

}  // namespace orvel
