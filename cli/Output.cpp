#include "cli/Output.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/FileRead.h"
#include "foundation/InputFiles.h"
#include "foundation/PrintableText.h"
#include "log/LogFile.h"

namespace orvelcli {

namespace {

bool WriteAll(int fd, const char* p, std::size_t left, int& error) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n == 0 ? ENOSPC : errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> OutputTargetProblem(const std::string& target) {
    if (target == "-") return std::nullopt;
    // Only a regular file can be replaced (Output refuses the others), and
    // only it is opened to be looked at: a device is not read here.
    struct stat info{};
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const std::optional<orvel::FileIdentity> file = orvel::IdentityOf(target);
    if (!file) return std::nullopt;
    const std::string shown = orvel::PrintableText(target);
    // A whole log of observations would be lost to a page of text.
    if (orvel::IsOrvelLogFile(target))
        return "-o " + shown + " is an Orvel log, which an output never replaces; name another file";
    if (orvel::WasReadAsInput(*file))
        return "-o " + shown + " is a file this command reads, which its output never replaces; name another file";
    return std::nullopt;
}

Output::Output(std::string target) : target_(std::move(target)) {
    if (ToStandardOutput()) return;
    refusal_ = OutputTargetProblem(target_);
    // The file is replaced by a rename, which would put a regular file in
    // place of a device, a FIFO or a folder: those are refused.
    struct stat info{};
    if (::stat(target_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) notRegular_ = true;
}

Output::~Output() {
    if (spill_) std::fclose(spill_);
}

bool Output::Spill() {
    if (ToStandardOutput()) {
        if (!spill_) spill_ = std::tmpfile();
        if (!spill_ || std::fwrite(held_.data(), 1, held_.size(), spill_) != held_.size()) {
            error_ = errno != 0 ? errno : EIO;
            spillFailed_ = true;
            return false;
        }
    } else {
        if (!file_) file_ = std::make_unique<orvel::AtomicFileWriter>(target_);
        if (!file_->Write(held_)) {
            error_ = file_->Failed();
            return false;
        }
    }
    held_.clear();
    return true;
}

bool Output::Take(std::string& text) {
    if (error_ != 0 || notRegular_ || refusal_) return false;
    // Once the text has outgrown the memory, a piece of some size goes
    // straight on to the temporary file, behind what is held.
    if ((spill_ || file_) && text.size() >= MemoryBytes / 64) {
        if (!Spill()) return false;
        held_.swap(text);
        text.clear();
        return Spill();
    }
    if (held_.empty()) held_.swap(text);
    else held_ += text;
    text.clear();
    return held_.size() < MemoryBytes || Spill();
}

bool Output::Commit() {
    if (error_ != 0 || notRegular_ || refusal_) return false;
    if (!ToStandardOutput()) {
        refusal_ = OutputTargetProblem(target_);
        if (refusal_) return false;
        if (!file_) {
            const auto written = orvel::WriteFileAtomically(target_, held_);
            error_ = written ? 0 : written.Error().Number;
            return written.HasValue();
        }
        if (!Spill()) return false;
        const auto committed = file_->Commit();
        error_ = committed ? 0 : committed.Error().Number;
        return committed.HasValue();
    }
    if (spill_) {
        if (std::fflush(spill_) != 0 || std::fseek(spill_, 0, SEEK_SET) != 0) {
            error_ = errno;
            spillFailed_ = true;
            return false;
        }
        if (!CopyToStandardOutput()) return false;
    }
    return WriteAll(STDOUT_FILENO, held_.data(), held_.size(), error_);
}

// The temporary file, from its start, to standard output: by the kernel
// where it can (sendfile), else through a buffer.
bool Output::CopyToStandardOutput() {
    const int from = ::fileno(spill_);
    struct stat info{};
    if (::fstat(from, &info) != 0) {
        error_ = errno;
        spillFailed_ = true;
        return false;
    }
    // A pipe takes the text in larger pieces, with fewer waits for its
    // reader, once it may hold more (a hint: refused, it stays as it is).
    if (info.st_size > (1 << 20)) ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
    off_t at = 0;
    while (at < info.st_size) {
        const ssize_t n = ::sendfile(STDOUT_FILENO, from, &at, static_cast<std::size_t>(info.st_size - at));
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EINVAL || errno == ENOSYS) && at == 0) break;  // not to this output: by hand
        error_ = n == 0 ? ENOSPC : errno;
        return false;
    }
    if (at >= info.st_size) return true;
    if (std::fseek(spill_, 0, SEEK_SET) != 0) {
        error_ = errno;
        spillFailed_ = true;
        return false;
    }
    char piece[64 * 1024];
    for (std::size_t n; (n = std::fread(piece, 1, sizeof piece, spill_)) > 0;)
        if (!WriteAll(STDOUT_FILENO, piece, n, error_)) return false;
    if (std::ferror(spill_)) {
        error_ = EIO;
        spillFailed_ = true;
        return false;
    }
    return true;
}

bool Output::TargetRefused() const {
    if (notRegular_ || refusal_) return true;
    if (ToStandardOutput() || spillFailed_) return false;
    switch (error_) {
        case ENOENT:
        case ENOTDIR:
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ENAMETOOLONG: return true;
        default: return false;
    }
}

std::string Output::Failure() const {
    if (refusal_) return *refusal_;
    if (notRegular_) return "cannot write " + target_ + ": not a regular file ('-o -' writes to standard output)";
    const std::string reason = orvel::SystemReason(error_);
    if (spillFailed_) return "cannot write a temporary file for standard output: " + reason;
    return "cannot write " + (ToStandardOutput() ? std::string("standard output") : target_) + ": " + reason;
}

}  // namespace orvelcli
