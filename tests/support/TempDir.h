// A fresh temporary folder that is the working directory for one test.
#pragma once

#include <filesystem>
#include <string>

namespace orveltest {

class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes a file in the folder, bytes as given.
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built orvel-cli with the given arguments in the working directory.
CliResult RunCli(const std::string& arguments);

}  // namespace orveltest
