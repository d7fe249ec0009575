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

#include "ephemeris/WordReader.h"

namespace orvel {

namespace {

// A real settings file is under 200 bytes. Reading stops after this many, as
// at the end of the file, so that a huge or endless file cannot stall the start-up.
constexpr std::size_t MaxBytesRead = 1 << 20;
// Diameter values not greater than this are no diameter (validation rule 3).
constexpr double SmallestDiameter = 0.0000001;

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
void ReadFields(WordReader& reader, RawSettings& raw) {
    const auto readInt = [&](int& v) {
        const auto word = reader.Next();
        const auto value = word ? WordAsInteger(*word) : std::nullopt;
        if (value) v = *value;
        return value.has_value();
    };
    const auto readDouble = [&](double& v) {
        const auto word = reader.Next();
        const auto value = word ? WordAsDecimal(*word) : std::nullopt;
        if (value) v = *value;
        return value.has_value();
    };
    // A word of any length; only its first byte is used.
    const auto readWord = [&](char& v) {
        const auto word = reader.Next();
        if (word) v = word->front();
        return word.has_value();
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
    WordReader reader(in, MaxBytesRead);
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
