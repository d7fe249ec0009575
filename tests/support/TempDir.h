// A fresh temporary folder that is the working directory for one test. The
// XDG config folder (where the observer profile lives) is its "config"
// subfolder meanwhile, so that no test reads or writes the user's own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orveltest {

class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // $XDG_CONFIG_HOME for the test: not made until something writes there.
    std::filesystem::path ConfigHome() const { return path_ / "config"; }
    // Writes a file in the folder, bytes as given.
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
    std::optional<std::string> previousConfigHome_;
};

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built orvel-cli with the given arguments in the working directory.
CliResult RunCli(const std::string& arguments);

}  // namespace orveltest
