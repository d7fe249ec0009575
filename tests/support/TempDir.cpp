#include "support/TempDir.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orveltest {

TempWorkDir::TempWorkDir() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
    if (const char* home = std::getenv("XDG_CONFIG_HOME")) previousConfigHome_ = home;
    setenv("XDG_CONFIG_HOME", ConfigHome().c_str(), 1);
}

TempWorkDir::~TempWorkDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    if (previousConfigHome_) setenv("XDG_CONFIG_HOME", previousConfigHome_->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    // A test may have made the folder read-only; give the owner rights back first.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void TempWorkDir::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream f(path_ / name, std::ios::binary);
    f << bytes;
}

std::string TempWorkDir::Read(const std::string& name) const {
    std::ifstream f(path_ / name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

#ifdef ORVEL_CLI_PATH
CliResult RunCli(const std::string& arguments) {
    CliResult r;
    const std::string errFile = "cli-stderr.txt";
    const std::string command = std::string("'") + ORVEL_CLI_PATH + "' " + arguments + " 2>" + errFile;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(errFile);
    std::stringstream s;
    s << e.rdbuf();
    r.err = s.str();
    std::remove(errFile.c_str());
    return r;
}
#endif

}  // namespace orveltest
