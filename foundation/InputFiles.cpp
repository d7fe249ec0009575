#include "foundation/InputFiles.h"

#include <sys/stat.h>

#include <mutex>
#include <set>
#include <utility>

namespace orvel {

namespace {

struct Inputs {
    std::mutex Lock;
    std::set<std::pair<dev_t, ino_t>> Files;
};

Inputs& TheInputs() {
    static Inputs inputs;
    return inputs;
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat info{};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

void NoteInputFile(int fd) {
    struct stat info{};
    // Only a regular file can be replaced by a rename; a pipe or a terminal
    // is no file an output could land on.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
    Inputs& inputs = TheInputs();
    const std::lock_guard<std::mutex> hold(inputs.Lock);
    inputs.Files.emplace(info.st_dev, info.st_ino);
}

bool WasReadAsInput(const FileIdentity& file) {
    Inputs& inputs = TheInputs();
    const std::lock_guard<std::mutex> hold(inputs.Lock);
    return inputs.Files.count({file.Device, file.Inode}) > 0;
}

void ForgetInputFiles() {
    Inputs& inputs = TheInputs();
    const std::lock_guard<std::mutex> hold(inputs.Lock);
    inputs.Files.clear();
}

}  // namespace orvel
