// Reading files safely and replacing them atomically, on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/AtomicFile.h"
#include "foundation/FileRead.h"
#include "support/TempDir.h"

using namespace orvel;

// A file name that would stall or never end a plain read is refused at once.
TEST(ReadSmallFile, OnlyARegularFileIsRead) {
    const orveltest::TempWorkDir dir;
    dir.Write("plain.txt", "twelve bytes");
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    std::filesystem::create_symlink("/dev/zero", "zeros");
    std::filesystem::create_symlink("plain.txt", "link");
    std::filesystem::create_directory("folder");
    struct Case {
        const char* name;
        FileStatus status;
        const char* bytes;
    } cases[] = {
        {"plain.txt", FileStatus::Read, "twelve bytes"},
        {"link", FileStatus::Read, "twelve bytes"},  // a link to a regular file is that file
        {"fifo", FileStatus::NotRegular, ""},
        {"zeros", FileStatus::NotRegular, ""},
        {"folder", FileStatus::NotRegular, ""},
        {"missing.txt", FileStatus::Missing, ""},
        {"", FileStatus::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileBytes f = ReadSmallFile(c.name, 100);
        EXPECT_EQ(f.Status, c.status);
        EXPECT_EQ(f.Bytes, c.bytes);
    }
    const FileBytes head = ReadSmallFile("plain.txt", 6);
    EXPECT_EQ(head.Status, FileStatus::TooLarge);
    EXPECT_EQ(head.Bytes, "twelve");
    EXPECT_EQ(ReadSmallFile("plain.txt", 12).Status, FileStatus::Read);
}

TEST(ReadSmallFile, AFileThatCannotBeOpenedSaysWhy) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const orveltest::TempWorkDir dir;
    dir.Write("secret.txt", "x");
    ::chmod("secret.txt", 0);
    const FileBytes f = ReadSmallFile("secret.txt", 100);
    EXPECT_EQ(f.Status, FileStatus::Unreadable);
    EXPECT_EQ(SystemReason(f.Error), "Permission denied");
}

// A write killed part-way leaves its temporary; the next write of the same
// file removes it, but not a temporary of a write still running, nor any
// other file.
TEST(WriteFileAtomically, RemovesTheStaleTemporariesOfItsFile) {
    const orveltest::TempWorkDir dir;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);  // a process that is gone
    const std::string dead = "orvelsettings.dat.tmp" + std::to_string(child) + "-0";
    const std::string alive = "orvelsettings.dat.tmp" + std::to_string(::getpid()) + "-7";
    const std::string other = "orvellog.sqlite.tmp" + std::to_string(child) + "-0";
    for (const std::string& name : {dead, alive, other, std::string("orvelsettings.dat.tmpnotes")}) dir.Write(name, "x");

    ASSERT_TRUE(WriteFileAtomically("orvelsettings.dat", "new\n"));
    EXPECT_EQ(dir.Read("orvelsettings.dat"), "new\n");
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(alive));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::exists("orvelsettings.dat.tmpnotes"));
}

TEST(WriteFileAtomically, AFailedWriteSaysWhyAndKeepsTheOldFile) {
    const orveltest::TempWorkDir dir;
    dir.Write("kept.txt", "old");
    std::filesystem::create_directory("kept.txt.d");
    // A folder in the way of the rename.
    const auto r = WriteFileAtomically("kept.txt.d", "new");
    ASSERT_FALSE(r);
    EXPECT_NE(r.Error().Number, 0);
    EXPECT_TRUE(std::filesystem::is_directory("kept.txt.d"));
    // No folder to write into.
    EXPECT_EQ(WriteFileAtomically("no/such/folder/file.txt", "new").Error().Number, ENOENT);
    EXPECT_EQ(dir.Read("kept.txt"), "old");
}
