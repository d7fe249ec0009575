// A folder of the fuzzer's own for the files a run writes, made once per
// process and removed at its exit. In memory where the system has a tmpfs,
// so that the log's fsync at every commit does not set the pace.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace orvelfuzz {

class Scratch {
public:
    Scratch() {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "orvel-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Removes everything in the folder.
    void Clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the process writes to its standard output (file descriptor 1, where
// orvel-cli's -o - goes) while this lives: a file in memory in its place.
class StandardOutputCapture {
public:
    StandardOutputCapture() : file_(::memfd_create("orvel-fuzz-stdout", MFD_CLOEXEC)), saved_(::dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        if (file_ < 0 || saved_ < 0 || ::dup2(file_, STDOUT_FILENO) < 0) std::abort();
    }
    ~StandardOutputCapture() {
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
        ::close(file_);
    }
    StandardOutputCapture(const StandardOutputCapture&) = delete;
    StandardOutputCapture& operator=(const StandardOutputCapture&) = delete;
    // Everything written so far.
    std::string Text() const {
        std::fflush(stdout);
        std::string text;
        char buffer[65536];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(file_, buffer, sizeof buffer, at);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
        return text;
    }

private:
    int file_, saved_;
};

// True when `text` holds a byte a terminal may take for a command: a
// control character other than a line end or a tab.
inline bool HasControlBytes(const std::string& text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\n' && b != '\r' && b != '\t') || b == 0x7F) return true;
    }
    return false;
}

// True when `text` holds a run of more digits than any figure writes (an
// int64 id has 19): a NaN or an infinity cast to an integer, or a huge
// figure written in full.
inline bool HasRunawayDigits(const std::string& text) {
    std::size_t run = 0;
    for (const char c : text) {
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        if (run > 20) return true;
    }
    return false;
}

// True when `text` holds `word` (lower case) as a whole word, whatever its case.
inline bool HasWord(std::string text, const char* word) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string w(word);
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1)) {
        const bool before = at == 0 || !letter(text[at - 1]);
        const bool after = at + w.size() == text.size() || !letter(text[at + w.size()]);
        if (before && after) return true;
    }
    return false;
}

// True when `text` shows a figure that is no number: nan or inf, as C and
// C++ write them.
inline bool ShowsNanOrInf(const std::string& text) {
    return HasWord(text, "nan") || HasWord(text, "inf") || HasWord(text, "infinity");
}

// A broken invariant: says which, and stops the run with the input saved.
[[noreturn]] inline void Broken(const std::string& what) {
    std::fputs("invariant broken: ", stderr);
    std::fwrite(what.data(), 1, what.size(), stderr);  // whole, whatever bytes it holds
    std::fputc('\n', stderr);
    std::abort();
}

}  // namespace orvelfuzz
