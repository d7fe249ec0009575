// The conventions of orvel-cli's command line that scripts rely on: the
// version, help, statuses and one-line messages, suggestions for mistyped
// words, and output files written whole or not at all.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/OutputSupport.h"
#include "support/TempDir.h"

using orveltest::RunCli;

namespace {

std::string SourceFile(const std::string& name) {
    std::ifstream in(std::string(ORVEL_SOURCE_DIR) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Files of the working directory, so that a failed write shows no leftovers.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// While it lives, files written by child processes may not grow beyond
// `bytes`: a write past it fails with EFBIG instead of killing the writer.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace

TEST(CommandLine, VersionIsTheProjectVersion) {
    const std::string cmake = SourceFile("CMakeLists.txt");
    const std::string key = "project(Orvel VERSION ";
    const std::size_t at = cmake.find(key);
    ASSERT_NE(at, std::string::npos);
    const std::size_t from = at + key.size();
    const std::string version = cmake.substr(from, cmake.find_first_not_of("0123456789.", from) - from);
    ASSERT_FALSE(version.empty());
    const auto r = RunCli("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "orvel-cli " + version + "\n");
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, HelpCommandIsCommandHelp) {
    const auto top = RunCli("--help");
    EXPECT_EQ(top.status, 0);
    for (const char* command : {"year", "instant", "reduce", "datafile", "help"})
        EXPECT_NE(top.out.find("\n  " + std::string(command) + " "), std::string::npos) << command;
    EXPECT_EQ(RunCli("help").out, top.out);
    for (const char* command : {"year", "instant", "reduce", "datafile"}) {
        SCOPED_TRACE(command);
        const auto viaHelp = RunCli(std::string("help ") + command);
        const auto viaOption = RunCli(std::string(command) + " --help");
        EXPECT_EQ(viaHelp.status, 0);
        EXPECT_EQ(viaOption.status, 0);
        EXPECT_EQ(viaHelp.out, viaOption.out);
        EXPECT_NE(viaHelp.out.find("usage: orvel-cli " + std::string(command)), std::string::npos);
        EXPECT_NE(viaHelp.out.find("-o FILE"), std::string::npos);
    }
}

TEST(CommandLine, MistypedWordsGetTheNearestValidOne) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"instnat", "orvel-cli: unknown command 'instnat'; did you mean 'instant'?"},
        {"yaer 2024", "orvel-cli: unknown command 'yaer'; did you mean 'year'?"},
        {"solstice", "orvel-cli: unknown command 'solstice'"},
        {"--verison", "orvel-cli: unknown option '--verison'; did you mean '--version'?"},
        {"instant --dat 2010-06-21", "orvel-cli instant: unknown option '--dat'; did you mean '--date'?"},
        {"instant --date 2010-06-21 --lnog=5", "orvel-cli instant: unknown option '--lnog'; did you mean '--long'?"},
        {"instant --date 2010-06-21 --speed 3", "orvel-cli instant: unknown option '--speed'"},
        {"year 2024 --jsno", "orvel-cli year: unknown option '--jsno'; did you mean '--json'?"},
        {"reduce - --miror", "orvel-cli reduce: unknown option '--miror'; did you mean '--mirror'?"},
        {"datafile 2027 -p x.txt", "orvel-cli datafile: unknown option '-p'"},
        {"help instnat", "orvel-cli help: unknown command 'instnat'; did you mean 'instant'?"},
        {"log lst", "orvel-cli log: unknown action 'lst'; did you mean 'list'?"},
        {"log --date 2024-01-01", "orvel-cli log: no action given; one of add, import, show, list, remove, set, noaa"},
        {"help log shwo", "orvel-cli help: unknown action 'shwo' of log; did you mean 'show'?"},
        {"log show --dtae 2024-01-01", "orvel-cli log show: unknown option '--dtae'; did you mean '--date'?"},
        {"report baa --mnoth 2024-03", "orvel-cli report: unknown option '--mnoth'; did you mean '--month'?"},
        {"year 2024 2025", "orvel-cli year: unexpected argument '2025'"},
        {"instant --date 2010-06-21 --flip=1", "orvel-cli instant: --flip takes no value"},
        {"", "orvel-cli: no command given; 'orvel-cli --help' lists the commands"},
        // A line break in a word stays out of the one line of the message
        // (found by the command line's fuzzer), escaped as every control
        // character is, so that the message says what the word held.
        {"'sol\nstice'", "orvel-cli: unknown command 'sol\\nstice'"},
        {"log 'sh\r\now'", "orvel-cli log: unknown action 'sh\\r\\now'; did you mean 'show'?"},
        {"instant --date '2010-06-21\n'",
         "orvel-cli instant: bad --date 2010-06-21\\n (YYYY-MM-DD, a real date from 1601 to 9999)"},
    };
    const orveltest::TempWorkDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        orveltest::ExpectUsageError(RunCli(c.args), c.message);
    }
    EXPECT_TRUE(FolderNames(dir.Path()).empty());
}

// -o FILE writes what standard output would show, and -o - is standard output.
TEST(OutputFile, HoldsWhatStandardOutputShows) {
    const orveltest::TempWorkDir dir;
    for (const char* args : {"year 2024", "year 2024 --json", "year 1995 --csv", "instant --date 2010-06-21",
                             "instant --date 2010-06-21 --time 12:00 --x 5 --json", "instant --date 2031-01-01 --csv"}) {
        SCOPED_TRACE(args);
        const auto shown = RunCli(args);
        ASSERT_EQ(shown.status, 0) << shown.err;
        const auto toFile = RunCli(std::string(args) + " -o out.txt");
        ASSERT_EQ(toFile.status, 0) << toFile.err;
        EXPECT_EQ(toFile.out, "");
        EXPECT_EQ(dir.Read("out.txt"), shown.out);
        EXPECT_EQ(RunCli(std::string(args) + " -o -").out, shown.out);
    }
    const auto datafile = RunCli("datafile 2027 -o -");
    ASSERT_EQ(datafile.status, 0) << datafile.err;
    ASSERT_EQ(RunCli("datafile 2027").status, 0);
    EXPECT_EQ(datafile.out, dir.Read("orveldata2027.txt"));
}

TEST(OutputFile, AFailedWriteNamesTheFileAndLeavesTheOldOne) {
    const orveltest::TempWorkDir dir;
    dir.Write("out.txt", "old\n");
    {
        const FileSizeLimit limit(4096);
        for (const char* args : {"year 2024 -o out.txt", "year 2024 --json -o out.txt", "datafile 2027 -o out.txt"}) {
            SCOPED_TRACE(args);
            const auto r = RunCli(args);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, std::string("orvel-cli ") + std::string(args).substr(0, std::string(args).find(' ')) +
                                 ": cannot write out.txt: File too large\n");
        }
    }
    EXPECT_EQ(dir.Read("out.txt"), "old\n");
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"out.txt"});

    const auto missing = RunCli("instant --date 2010-06-21 -o no-such-folder/out.txt");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "orvel-cli instant: cannot write no-such-folder/out.txt: No such file or directory\n");

    // A folder is not replaced by a file.
    std::filesystem::create_directory("folder");
    const auto folder = RunCli("year 2024 -o folder");
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.err.find("cannot write folder: not a regular file"), std::string::npos) << folder.err;
    EXPECT_TRUE(std::filesystem::is_directory("folder"));
}

// Output beyond what is held in memory goes on to the file's temporary as it
// comes: the file is still replaced whole at the end, or not at all.
TEST(OutputFile, ALongStreamIsWrittenWholeOrNotAtAll) {
    const orveltest::TempWorkDir dir;
    std::string instants = "date,time\n";
    for (int i = 0; i < 40000; ++i) {
        char row[32];
        std::snprintf(row, sizeof row, "2024-%02d-%02d,%02d:%02d\n", 1 + i % 12, 1 + i % 28, i % 24, i % 60);
        instants += row;
    }
    dir.Write("instants.csv", instants);
    const auto shown = RunCli("instant instants.csv --labels");
    ASSERT_EQ(shown.status, 0) << shown.err;
    ASSERT_GT(shown.out.size(), std::size_t{10} << 20);
    ASSERT_EQ(RunCli("instant instants.csv --labels -o out.csv").status, 0);
    EXPECT_EQ(dir.Read("out.csv"), shown.out);

    dir.Write("out.csv", "old\n");
    {
        const FileSizeLimit limit(std::size_t{9} << 20);
        const auto r = RunCli("instant instants.csv --labels -o out.csv");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "orvel-cli instant: cannot write out.csv: File too large\n");
    }
    EXPECT_EQ(dir.Read("out.csv"), "old\n");
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"instants.csv", "out.csv"}));
}

TEST(OutputFile, AFullStandardOutputIsAFailedWrite) {
    const orveltest::TempWorkDir dir;
    for (const char* args : {"year 2024", "instant --date 2010-06-21 --json", "datafile 2027 -o -"}) {
        SCOPED_TRACE(args);
        const auto r = RunCli(std::string(args) + " >/dev/full");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(": cannot write standard output: No space left on device\n"), std::string::npos) << r.err;
    }
}
