#include "ui/OrvelSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <system_error>

namespace orvel {

namespace {

// A real settings file is under 200 bytes. Reading stops after this many, as
// at the end of the file, so that a huge or endless file cannot stall the start-up.
constexpr std::size_t MaxBytesRead = 1 << 20;
// A number longer than this is not read as one.
constexpr std::size_t MaxNumberLength = 128;
// Diameter values not greater than this are no diameter (validation rule 3).
constexpr double SmallestDiameter = 0.0000001;

// Reads white-space separated tokens from a stream as bytes, in bounded memory.
class TokenReader {
public:
    explicit TokenReader(std::istream& in) : buf_(in.rdbuf()) {}

    // The next token, or false at the end of the input. Only the first
    // MaxNumberLength + 1 bytes are kept; longer tokens are read to their end
    // unless `stopWhenLong`, when reading gives up on them at once.
    bool Next(std::string& token, bool stopWhenLong) {
        token.clear();
        int c = Peek();
        while (c != EOF && IsSpace(c)) c = Advance();
        if (c == EOF) return false;
        while (c != EOF && !IsSpace(c)) {
            if (token.size() <= MaxNumberLength) {
                token.push_back(static_cast<char>(c));
            } else if (stopWhenLong) {
                return true;
            }
            c = Advance();
        }
        return true;
    }

private:
    // White space of the classic locale, line ends and carriage returns included.
    static bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

    // The byte at the read position, or EOF. A read error (a folder, a
    // failing disk) ends the input like the end of the file.
    int Peek() {
        if (!buf_ || used_ >= MaxBytesRead) return EOF;
        try {
            const auto c = buf_->sgetc();
            if (c != std::char_traits<char>::eof()) return static_cast<unsigned char>(c);
        } catch (...) {
        }
        buf_ = nullptr;
        return EOF;
    }
    // Moves past the byte that Peek returned, and peeks at the next.
    int Advance() {
        try {
            buf_->sbumpc();
        } catch (...) {
            buf_ = nullptr;
            return EOF;
        }
        ++used_;
        return Peek();
    }

    std::streambuf* buf_;
    std::size_t used_ = 0;
};

// Text of a number as a stream would take it: an optional '+' is allowed.
std::string_view NumberText(const std::string& token) {
    std::string_view t(token);
    if (t.size() > 1 && t[0] == '+' && t[1] != '+' && t[1] != '-') t.remove_prefix(1);
    return t;
}

// The whole token as a decimal integer that fits an int.
bool ParseInt(const std::string& token, int& value) {
    const std::string_view t = NumberText(token);
    if (t.empty() || t.size() > MaxNumberLength) return false;
    int parsed = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), parsed);
    if (ec != std::errc() || end != t.data() + t.size()) return false;
    value = parsed;
    return true;
}

// The whole token as a finite decimal double (no "inf", "nan" or hex digits).
bool ParseDouble(const std::string& token, double& value) {
    const std::string_view t = NumberText(token);
    if (t.empty() || t.size() > MaxNumberLength) return false;
    for (const char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    double parsed = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), parsed);
    if (ec != std::errc() || end != t.data() + t.size()) return false;
    value = parsed;
    return true;
}

// The twenty fields as read, before validation. Everything starts zeroed,
// as the window's members do; a value that was never read stays 0.
struct RawSettings {
    int FlipSign = 0;
    int MirrorSign = 0;
    char DiamUnit = 0;
    double DiamValue = 0;
    bool DiamValueRead = false;
    char DateStyle = 0;
    DateLayout ShortLayout{};
    DateLayout LongLayout{};
    char GridUnit = 0;
    bool GridUnitRead = false;
    double ObserverLat = 0;
    double ObserverLong = 0;
};

// Reads the fields in order; returns at the first field that cannot be read.
void ReadFields(TokenReader& reader, RawSettings& raw) {
    std::string token;
    const auto readInt = [&](int& v) { return reader.Next(token, true) && ParseInt(token, v); };
    const auto readDouble = [&](double& v) { return reader.Next(token, true) && ParseDouble(token, v); };
    // A word of any length; only its first byte is used.
    const auto readWord = [&](char& v) {
        if (!reader.Next(token, false)) return false;
        v = token[0];
        return true;
    };
    const auto readLayout = [&](DateLayout& l) {
        return readInt(l.DateLeft) && readInt(l.DateWidth) && readInt(l.TimeLeft) && readInt(l.TimeWidth) &&
               readInt(l.UTLeft) && readInt(l.UTWidth);
    };

    if (!readInt(raw.FlipSign)) return;
    if (!readInt(raw.MirrorSign)) return;
    if (!readWord(raw.DiamUnit)) return;
    if (!readDouble(raw.DiamValue)) return;
    raw.DiamValueRead = true;
    if (!readWord(raw.DateStyle)) return;
    if (!readLayout(raw.ShortLayout)) return;
    if (!readLayout(raw.LongLayout)) return;
    if (!readWord(raw.GridUnit)) return;
    raw.GridUnitRead = true;
    if (!readDouble(raw.ObserverLat)) return;
    readDouble(raw.ObserverLong);
}

// Validation rules 1 to 5, in their order.
StoredSettings Validate(const RawSettings& raw) {
    StoredSettings s;
    // Rules 1 and 2: a sign is +1 or -1.
    s.FlipSign = (raw.FlipSign == 1 || raw.FlipSign == -1) ? raw.FlipSign : 1;
    s.MirrorSign = (raw.MirrorSign == 1 || raw.MirrorSign == -1) ? raw.MirrorSign : 1;
    // Rule 3: no usable diameter gives the default 150 mm. A unit word that
    // is neither mm nor inch gives it too, rather than selecting no diameter.
    const bool diameterValid = raw.DiamValueRead && raw.DiamValue > SmallestDiameter;
    if (diameterValid && (raw.DiamUnit == 'm' || raw.DiamUnit == 'i')) {
        s.DiamUnit = raw.DiamUnit;
        s.DiamValue = raw.DiamValue;
    } else {
        s.DiamUnit = ' ';
        s.DiamValue = 150;
    }
    s.DateStyle = raw.DateStyle;
    s.ShortLayout = raw.ShortLayout;
    s.LongLayout = raw.LongLayout;
    s.GridUnit = raw.GridUnitRead ? raw.GridUnit : 0;
    s.ObserverLat = raw.ObserverLat;
    s.ObserverLong = raw.ObserverLong;
    // Rule 4: an unknown date style resets the style, both layouts, the grid
    // and the observer position.
    if (s.DateStyle != 'l' && s.DateStyle != 's') {
        s.DateStyle = 'l';
        s.ShortLayout = DefaultShortLayout;
        s.LongLayout = DefaultLongLayout;
        s.GridUnit = 'm';
        s.ObserverLat = 51.5;
        s.ObserverLong = 0.5;
    }
    // Rule 5: an unknown grid resets the grid and the observer position.
    if (s.GridUnit != 'm' && s.GridUnit != 'i') {
        s.GridUnit = 'm';
        s.ObserverLat = 51.5;
        s.ObserverLong = 0.5;
    }
    return s;
}

// A double as a default C++ stream writes it: general notation, 6 significant
// digits, no trailing zeros, '.' as the decimal point (150, 51.5, 1e+06).
std::string FormatDouble(double v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void AppendLayout(std::string& out, const DateLayout& l) {
    out += std::to_string(l.DateLeft) + ' ' + std::to_string(l.DateWidth) + ' ' + std::to_string(l.TimeLeft) + ' ' +
           std::to_string(l.TimeWidth) + ' ' + std::to_string(l.UTLeft) + ' ' + std::to_string(l.UTWidth) + '\n';
}

// Writes all of `text` to `fd`, through short writes and interruptions.
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Creates a new temporary file beside `path`; its name goes to `tempPath`.
int CreateTemporary(const std::string& path, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Makes a rename in the folder of `path` durable; a failure here loses nothing.
void SyncFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

StoredSettings ReadSettings(std::istream& in) {
    TokenReader reader(in);
    RawSettings raw;
    ReadFields(reader, raw);
    return Validate(raw);
}

StoredSettings ReadSettingsFile(const std::string& path) {
    std::filebuf file;
    if (!file.open(path, std::ios::in | std::ios::binary)) return StoredSettings{};
    std::istream in(&file);
    return ReadSettings(in);
}

std::string FormatSettings(const SettingsToWrite& s) {
    std::string out;
    out += std::to_string(s.FlipSign) + '\n';
    out += std::to_string(s.MirrorSign) + '\n';
    out += s.InchDiameter ? "inch\n" : "mm\n";
    out += FormatDouble(s.InchDiameter ? s.DiskDiameter / s.MmPerInch : s.DiskDiameter) + '\n';
    out += s.DateStyle == 'l' ? "long\n" : "short\n";
    AppendLayout(out, s.ShortLayout);
    AppendLayout(out, s.LongLayout);
    out += s.Grid1mm ? "mm\n" : "inch\n";
    out += FormatDouble(s.ObserverLat) + ' ' + FormatDouble(s.ObserverLong) + '\n';
    return out;
}

// Writes a temporary file beside the old one, forces it to the disk and
// renames it over the old file, so that a full disk, a read-only folder or a
// crash at any point leaves either the old file or the new one, whole.
bool WriteSettingsFile(const SettingsToWrite& s, const std::string& path) {
    const std::string text = FormatSettings(s);
    std::string tempPath;
    const int fd = CreateTemporary(path, tempPath);
    if (fd < 0) return false;
    // Keep the permissions a user gave the old file.
    struct stat old{};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

}  // namespace orvel
