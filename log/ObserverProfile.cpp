#include "log/ObserverProfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "foundation/FileRead.h"
#include "foundation/FixedText.h"
#include "log/LogRecordRules.h"
#include "log/LogStore.h"
#include "log/LogStoreText.h"
#include "sunspot/EntryRules.h"

namespace orvel {

namespace {

// Far more than any profile holds; a larger file is not one.
constexpr std::size_t MaxProfileBytes = 64 * 1024;

constexpr std::string_view Heading =
    "# Orvel observer profile: read by orvel-cli for every option not given,\n"
    "# and written by the window's Log > Observer Profile.\n";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::optional<double> Number(std::string_view text) {
    double v = 0.0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> YesNo(std::string_view text) {
    if (text == "yes") return true;
    if (text == "no") return false;
    return std::nullopt;
}

std::string Join(std::string base, const std::string& name) {
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base != "/") base += '/';
    return base + name;
}

std::optional<std::string> Variable(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

}  // namespace

ConfigEnvironment ThisConfigEnvironment() { return {Variable("XDG_CONFIG_HOME"), Variable("HOME")}; }

std::string ObserverProfilePath(const ConfigEnvironment& environment) {
    const auto usable = [](const std::optional<std::string>& v) { return v && v->starts_with('/'); };
    if (usable(environment.XdgConfigHome)) return Join(Join(*environment.XdgConfigHome, "orvel"), "profile");
    if (usable(environment.Home)) return Join(Join(*environment.Home, ".config/orvel"), "profile");
    return {};
}

ProfileRead ParseObserverProfile(const std::string& text) {
    ProfileRead read;
    read.What = ProfileRead::Status::Read;
    ObserverProfile& p = read.Profile;
    const auto refuse = [&](int line, const std::string& why) {
        read.What = ProfileRead::Status::Refused;
        read.Problem = "line " + std::to_string(line) + ": " + why;
        read.Profile = ObserverProfile{};
        return read;
    };
    int lineNumber = 0;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        const std::string_view line = Trim(std::string_view(text).substr(from, end - from));
        from = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return refuse(lineNumber, "no '=' between a key and its value");
        const std::string key(Trim(line.substr(0, eq)));
        const std::string value(Trim(line.substr(eq + 1)));
        const auto bad = [&](const std::string& what) {
            return refuse(lineNumber, "bad " + key + " '" + value + "' (" + what + ")");
        };
        if (key == "observer") {
            // The log's own rule for a code, as every other way in takes it.
            if (!ObserverCodeProblem(value).empty())
                return bad("letters and digits, at most " + std::to_string(MaxObserverCodeLength));
            p.Observer = value;
        } else if (key == "ussps_station") {
            if (!value.empty() && !IsUsspsStation(value)) return bad("five figures, such as 31405");
            p.UsspsStation = value;
        } else if (key == "latitude") {
            const auto v = Number(value);
            if (!v || std::fabs(*v) > 90.0) return bad("degrees, -90 to 90, north positive");
            p.Site.Latitude = *v;
        } else if (key == "longitude") {
            const auto v = Number(value);
            if (!v || std::fabs(*v) > 180.0) return bad("degrees, -180 to 180, east positive");
            p.Site.Longitude = *v;
        } else if (key == "disk_diameter_mm") {
            const auto v = Number(value);
            if (!v || !(*v > 0.0) || *v > MaxDiskDiameter) return bad("mm, above 0");
            p.Card.DiskDiameter = *v;
        } else if (key == "disk_unit") {
            if (value != "mm" && value != "in") return bad("mm or in");
            p.Card.Unit = value == "in" ? DiameterUnit::Inches : DiameterUnit::Millimetres;
        } else if (key == "flip" || key == "mirror") {
            const auto v = YesNo(value);
            if (!v) return bad("yes or no");
            (key == "flip" ? p.Card.FlipSign : p.Card.MirrorSign) = *v ? -1 : 1;
        } else if (key == "grid") {
            if (value != "mm" && value != "inch") return bad("mm or inch");
            p.Card.Grid = value == "inch" ? GridSize::TwentyFifthInch : GridSize::Millimetre;
        } else if (key == "k") {
            if (value.empty()) {
                p.PersonalFactor.reset();
                continue;
            }
            const auto v = Number(value);
            if (!v || !(*v > 0.0)) return bad("a number above 0, or empty");
            p.PersonalFactor = *v;
        } else if (key == "section") {
            if (const std::string problem = SectionAddressProblem(value); !problem.empty()) return bad(problem);
            p.Section = value;
        } else {
            return refuse(lineNumber, "unknown key '" + key + "'");
        }
    }
    return read;
}

ProfileRead ReadObserverProfile(const std::string& path) {
    ProfileRead read;
    if (path.empty()) return read;
    const FileBytes file = ReadSmallFile(path, MaxProfileBytes);
    switch (file.Status) {
        case FileStatus::Missing: return read;
        case FileStatus::Read: return ParseObserverProfile(file.Bytes);
        case FileStatus::TooLarge: read.Problem = "it is larger than a profile"; break;
        case FileStatus::NotRegular: read.Problem = "it is not a regular file"; break;
        case FileStatus::Unreadable: read.Problem = "it cannot be read"; break;
    }
    read.What = ProfileRead::Status::Refused;
    return read;
}

std::string ObserverProfileText(const ObserverProfile& p) {
    std::string out(Heading);
    out += "observer = " + p.Observer + "\n";
    out += "ussps_station = " + p.UsspsStation + "\n";
    out += "latitude = " + ShortestText(p.Site.Latitude) + "\n";
    out += "# east positive\n";
    out += "longitude = " + ShortestText(p.Site.Longitude) + "\n";
    out += "disk_diameter_mm = " + ShortestText(p.Card.DiskDiameter) + "\n";
    out += std::string("disk_unit = ") + (p.Card.Unit == DiameterUnit::Inches ? "in" : "mm") + "\n";
    out += std::string("flip = ") + (p.Card.FlipSign == -1 ? "yes" : "no") + "\n";
    out += std::string("mirror = ") + (p.Card.MirrorSign == -1 ? "yes" : "no") + "\n";
    out += std::string("grid = ") + (p.Card.Grid == GridSize::TwentyFifthInch ? "inch" : "mm") + "\n";
    out += "k = " + (p.PersonalFactor ? ShortestText(*p.PersonalFactor) : std::string()) + "\n";
    // Written only when set, so that a profile without one reads as before.
    if (!p.Section.empty()) {
        out += "# the section's shared log: a file or postgresql://user@host/database\n";
        out += "section = " + p.Section + "\n";
    }
    return out;
}

std::string SectionAddressProblem(const std::string& address) {
    for (const unsigned char c : address)
        if (c < 0x20 || c == 0x7f) return "a file or a postgresql:// address on one line";
    // The profile is a plain file: a password in it would be one in the clear.
    if (store::IsServerAddress(address) && store::RedactedAddress(address) != address)
        return "a password is kept in ~/.pgpass, never in the address";
    return {};
}

bool MakeConfigFolders(const std::string& file) {
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        const std::string folder = file.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

Result<Done, FileError> WriteObserverProfile(const std::string& path, const ObserverProfile& profile) {
    if (!MakeConfigFolders(path)) return FileError{errno};
    return WriteFileAtomically(path, ObserverProfileText(profile));
}

}  // namespace orvel
