// The files this process has read as input, known by device and inode, so
// that an output never replaces one of them: not by its own name, nor by
// another name, a hard link or a symbolic link that leads to it. The
// readers note what they open (FileRead.h); a command that writes asks
// before it replaces a file.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace orvel {

struct FileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The file that `path` names, through symbolic links; empty when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Notes the regular file open on `fd` as read.
void NoteInputFile(int fd);
bool WasReadAsInput(const FileIdentity& file);
// Forgets them all: a new command of a process that runs several begins.
void ForgetInputFiles();

}  // namespace orvel
