#include "foundation/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <string_view>

namespace orvel {

namespace {

// Writes all of `text` to `fd`, through short writes and interruptions.
bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Creates a new temporary file beside `path`; its name goes to `tempPath`.
int CreateTemporary(const std::string& path, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Makes a rename in the folder of `path` durable; a failure here loses nothing.
void SyncFolder(const std::string& path) {
    const std::string folder = FolderOf(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// "PID-N" and then one of `endings`: the process id, or 0 when `rest` is
// not of that form.
long WriterOf(std::string_view rest, std::initializer_list<std::string_view> endings) {
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos) return 0;
    long pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (ec != std::errc() || end != rest.data() + dash || pid <= 0) return 0;
    const std::string_view serialAndEnding = rest.substr(dash + 1);
    const std::size_t digits = std::min(serialAndEnding.find_first_not_of("0123456789"), serialAndEnding.size());
    if (digits == 0) return 0;
    const std::string_view ending = serialAndEnding.substr(digits);
    for (const std::string_view e : endings)
        if (ending == e) return pid;
    return 0;
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path, std::string_view mark,
                            std::initializer_list<std::string_view> endings) {
    const std::size_t slash = path.rfind('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + std::string(mark);
    DIR* dir = ::opendir(FolderOf(path).c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.substr(0, prefix.size()) != prefix) continue;
        const long pid = WriterOf(name.substr(prefix.size()), endings);
        if (pid == 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {
    RemoveStaleTemporaries(path_, ".tmp");
    fd_ = CreateTemporary(path_, tempPath_);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    // Keep the permissions a user gave the old file.
    struct stat old{};
    if (::stat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

void AtomicFileWriter::Abandon() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(tempPath_.c_str());
    fd_ = -1;
}

bool AtomicFileWriter::Write(std::string_view text) {
    if (error_ != 0) return false;
    if (!WriteAll(fd_, text)) {
        error_ = errno;
        Abandon();
        return false;
    }
    return true;
}

Result<Done, FileError> AtomicFileWriter::Commit() {
    if (error_ != 0) return FileError{error_};
    if (::fsync(fd_) != 0) error_ = errno;
    const int fd = fd_;
    fd_ = -1;  // closed below whatever happens; the temporary file is removed on failure
    if (::close(fd) != 0 && error_ == 0) error_ = errno;
    if (error_ == 0 && ::rename(tempPath_.c_str(), path_.c_str()) != 0) error_ = errno;
    if (error_ != 0) {
        ::unlink(tempPath_.c_str());
        return FileError{error_};
    }
    SyncFolder(path_);
    return Done{};
}

Result<Done, FileError> WriteFileAtomically(const std::string& path, const std::string& text) {
    AtomicFileWriter writer(path);
    writer.Write(text);
    return writer.Commit();
}

}  // namespace orvel
