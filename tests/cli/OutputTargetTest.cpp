// What -o never replaces: the log a command reads, any other file it reads
// (its input, a data file, standard input redirected from a file), and any
// Orvel log at all, by whatever name, symbolic link or hard link leads to
// it. The command is refused in one line with status 2 before anything is
// written, and every file stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/OutputSupport.h"
#include "support/TempDir.h"

using orveltest::RunCli;

namespace {

constexpr const char* March =
    "date,time,group,x,y,squares,spots,hemisphere\n"
    "2024-03-10,09:15,1,20.5,30,12,,\n"
    "2024-03-10,09:15,2,-40,-25.5,4,3,\n"
    "2024-03-12,11:00,1,10,10,5,,\n";

// Every file of the folder and its bytes, but SQLite's -wal and -shm,
// which any read of a log may leave beside it, and the file RunCli keeps
// standard error in.
std::map<std::string, std::string> Files(const orveltest::TempWorkDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = e.path().filename();
        if (name.ends_with("-wal") || name.ends_with("-shm") || name == "cli-stderr.txt") continue;
        files[name] = e.is_symlink() ? "-> " + std::filesystem::read_symlink(e.path()).string()
                                     : dir.Read(name);
    }
    return files;
}

void ExpectRefusedInOneLine(const orveltest::CliResult& r, const std::string& says) {
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
}

}  // namespace

TEST(OutputTarget, NeverTheLogByAnyName) {
    const orveltest::TempWorkDir dir;
    dir.Write("march.csv", March);
    ASSERT_EQ(RunCli("log import march.csv --observer ABC --seeing G").status, 0);  // the AAVSO's report needs the seeing
    std::filesystem::create_symlink("orvellog.sqlite", "link.sqlite");
    std::filesystem::create_hard_link("orvellog.sqlite", "hard.sqlite");
    std::filesystem::create_directory("sub");
    std::filesystem::copy_file("orvellog.sqlite", "o.svg");  // a log by any name is a log
    const std::map<std::string, std::string> before = Files(dir);

    const char* commands[] = {
        "report csv --month 2024-03",
        "report aavso --month 2024-03 --observer ABC",
        "log list",
        "log show --date 2024-03-10",
        "means --from 2024-03-01 --to 2024-03-31",
        "track --from 2024-03-01 --to 2024-03-31",
        "check --from 2024-03-01 --to 2024-03-31",
        "predict --date 2024-03-10 --to 2024-03-12",
        "year 2024",
        "datafile 2027",
    };
    for (const char* command : commands) {
        for (const char* target : {"orvellog.sqlite", "./orvellog.sqlite", "link.sqlite", "hard.sqlite",
                                   "sub/../orvellog.sqlite", "o.svg"}) {
            SCOPED_TRACE(std::string(command) + " -o " + target);
            ExpectRefusedInOneLine(RunCli(std::string(command) + " -o " + target),
                                   std::string("-o ") + target + " is an Orvel log, which an output never replaces");
            EXPECT_EQ(Files(dir), before);
        }
    }
    // The butterfly diagram and the card write their own kinds of file.
    ExpectRefusedInOneLine(RunCli("butterfly --from 2024-03-01 --to 2024-03-31 --log o.svg -o o.svg"),
                           "-o o.svg is an Orvel log");
    std::filesystem::create_symlink("orvellog.sqlite", "card.pdf");
    ExpectRefusedInOneLine(RunCli("card --observation 1 -o card.pdf"), "-o card.pdf is an Orvel log");
    std::filesystem::remove("card.pdf");
    EXPECT_EQ(Files(dir), before);
    // Any other file is written as before.
    ASSERT_EQ(RunCli("report csv --month 2024-03 -o march-report.csv").status, 0);
    EXPECT_FALSE(dir.Read("march-report.csv").empty());
}

TEST(OutputTarget, NeverAFileTheCommandReads) {
    const orveltest::TempWorkDir dir;
    dir.Write("march.csv", March);
    dir.Write("instants.csv", "date,time\n2024-03-10,09:15\n2024-03-11,10:00\n");
    std::filesystem::create_symlink("march.csv", "march-link.csv");
    // Data files of the years the commands read, written as datafile writes them.
    ASSERT_EQ(RunCli("datafile 2006").status, 0);
    ASSERT_EQ(RunCli("datafile 2024").status, 0);
    const std::map<std::string, std::string> before = Files(dir);
    const std::string says = "is a file this command reads, which its output never replaces";
    const char* commands[] = {
        "reduce march.csv -o march.csv",
        "reduce march.csv -o march-link.csv",
        "reduce - -o march.csv < march.csv",
        "instant instants.csv -o instants.csv",
        "year 2006 -o orveldata2006.txt",
        "instant --date 2006-03-01 -o orveldata2006.txt",
        // Read only as the rows come: the data file of their year.
        "reduce march.csv -o orveldata2024.txt",
        "instant - --csv -o orveldata2024.txt < instants.csv",
    };
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        ExpectRefusedInOneLine(RunCli(command), says);
        EXPECT_EQ(Files(dir), before);
    }
    // A file only written is written.
    ASSERT_EQ(RunCli("reduce march.csv -o reduced.csv").status, 0);
    ASSERT_EQ(RunCli("datafile 2006 -o orveldata2006.txt").status, 0);
}
