// The files around orvel-cli's writes, as a user meets them: the WAL of a
// log deleted without it, a file-size limit (ulimit -f), and a symbolic
// link that points nowhere. Each is said in one line, and nothing of one
// log turns up in another.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/OutputSupport.h"
#include "support/TempDir.h"

using orveltest::RunCli;

namespace {

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("."))
        if (e.path().filename() != "cli-stderr.txt") names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs a shell line with orvel-cli at $CLI, under a file-size limit of
// `blocks` 512-byte blocks (ulimit -f).
orveltest::CliResult UnderSizeLimit(int blocks, const std::string& arguments) {
    orveltest::CliResult r;
    const std::string command = "ulimit -f " + std::to_string(blocks) + "; '" + ORVEL_CLI_PATH + "' " + arguments +
                                " 2>cli-stderr.txt";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::FILE* err = std::fopen("cli-stderr.txt", "r");
    for (std::size_t n; err && (n = std::fread(buffer, 1, sizeof buffer, err)) > 0;) r.err.append(buffer, n);
    if (err) std::fclose(err);
    std::remove("cli-stderr.txt");
    return r;
}

}  // namespace

// The log deleted while its last commit was still in its WAL (the writer
// killed before it closed): the next log add makes a new log that holds
// only what it adds, and says what it set aside.
TEST(LogFiles, ANewLogTakesInNoWalOfADeletedOne) {
    const orveltest::TempWorkDir dir;
    dir.Write("card.csv", "date,time,group,x,y,squares\n2024-03-10,09:15,1,20.5,30,12\n");
    ASSERT_EQ(RunCli("log import card.csv --observer ABC").status, 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open("orvellog.sqlite", &db) != SQLITE_OK) ::_exit(1);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; UPDATE observation SET notes = 'in the WAL'", nullptr, nullptr,
                     nullptr);
        ::_exit(0);  // no close, no checkpoint: the commit stays in the WAL
    }
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(std::filesystem::file_size("orvellog.sqlite-wal"), 0u);
    std::filesystem::remove("orvellog.sqlite");

    const auto added = RunCli("log add --date 2024-05-01 --group 1 --x 1 --y 1");
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.err,
              "orvel-cli log add: warning: orvellog.sqlite-wal lay beside no log (one deleted or moved away); it is "
              "set aside as orvellog.sqlite-wal.set-aside, and the new log does not take in what it holds\n"
              "orvel-cli log add: warning: orvellog.sqlite-shm lay beside no log (one deleted or moved away); it is "
              "set aside as orvellog.sqlite-shm.set-aside, and the new log does not take in what it holds\n");
    const auto listed = RunCli("log list --csv");
    ASSERT_EQ(listed.status, 0) << listed.err;
    const std::vector<orveltest::CsvRow> rows = orveltest::ReadCsv(listed.out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("date"), "2024-05-01");
    EXPECT_TRUE(std::filesystem::exists("orvellog.sqlite-wal.set-aside"));
}

// A write past the file-size limit fails with a message naming the file,
// as on a full disk, instead of dying by SIGXFSZ without a word, and
// leaves neither a half file nor its temporary.
TEST(LogFiles, AFileSizeLimitIsAFailedWriteWithAMessage) {
    const orveltest::TempWorkDir dir;
    const auto year = UnderSizeLimit(1, "year 2024 --csv -o year.csv");
    EXPECT_EQ(year.status, 1);
    EXPECT_EQ(year.err, "orvel-cli year: cannot write year.csv: File too large\n");
    EXPECT_EQ(Names(), std::vector<std::string>{});

    dir.Write("card.csv", "date,time,group,x,y,squares\n2024-03-10,09:15,1,20.5,30,12\n");
    ASSERT_EQ(RunCli("log import card.csv").status, 0);
    const std::string logBefore = dir.Read("orvellog.sqlite");
    std::string many = "date,time,group,x,y,squares\n";
    for (int d = 1; d <= 28; ++d)
        for (int s = 0; s < 40; ++s) many += "2024-02-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + ",10:00,1," + std::to_string(s % 30) + ",1,1\n";
    dir.Write("many.csv", many);
    const auto imported = UnderSizeLimit(int(std::filesystem::file_size("orvellog.sqlite") / 512 + 8), "log import many.csv");
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(std::count(imported.err.begin(), imported.err.end(), '\n'), 1) << imported.err;
    EXPECT_TRUE(imported.err.starts_with("orvel-cli log import: orvellog.sqlite cannot be written: ")) << imported.err;
    const auto listed = RunCli("log list --csv");
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(orveltest::ReadCsv(listed.out).size(), 1u);
}

// A log named by a symbolic link to nothing is said to point nowhere; no
// log is made at its end or beside it.
TEST(LogFiles, ALinkThatPointsNowhere) {
    const orveltest::TempWorkDir dir;
    std::filesystem::create_symlink("gone/orvellog.sqlite", "orvellog.sqlite");
    for (const char* command : {"log add --date 2024-05-01 --group 1", "log list", "report csv --month 2024-05"}) {
        SCOPED_TRACE(command);
        const auto r = RunCli(command);
        EXPECT_EQ(r.status, 2);
        const std::string name = std::string(command).substr(0, std::string(command).find(' ', 4));
        EXPECT_EQ(r.err, "orvel-cli " + (name.starts_with("report") ? std::string("report") : name) +
                             ": orvellog.sqlite is a symbolic link to gone/orvellog.sqlite, which points nowhere: no "
                             "such file\n");
        EXPECT_EQ(Names(), std::vector<std::string>{"orvellog.sqlite"});
    }
}
