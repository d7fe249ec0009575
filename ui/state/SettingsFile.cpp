#include "ui/state/SettingsFile.h"

#include <charconv>
#include <sstream>
#include <string_view>
#include <system_error>

#include "foundation/AtomicFile.h"
#include "foundation/FileRead.h"
#include "foundation/WordReader.h"
#include "sunspot/EntryRules.h"
#include "sunspot/EntryText.h"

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
        s.DiamUnit = raw.DiamUnit == 'i' ? DiameterUnit::Inches : DiameterUnit::Millimetres;
        s.DiamValue = raw.DiamValue;
    }
    s.ShortLayout = raw.ShortLayout;
    s.LongLayout = raw.LongLayout;
    char grid = raw.GridUnitRead ? raw.GridUnit : 0;
    s.ObserverLat = raw.ObserverLat;
    s.ObserverLong = raw.ObserverLong;
    // Rule 4: an unknown date style resets the style, both layouts, the grid
    // and the observer position.
    if (raw.DateStyle == 's') {
        s.Style = DateStyle::Short;
    } else if (raw.DateStyle != 'l') {
        s.Style = DateStyle::Long;
        s.ShortLayout = DefaultShortLayout;
        s.LongLayout = DefaultLongLayout;
        grid = 'm';
        s.ObserverLat = 51.5;
        s.ObserverLong = 0.5;
    }
    // Rule 5: an unknown grid resets the grid and the observer position.
    if (grid != 'm' && grid != 'i') {
        grid = 'm';
        s.ObserverLat = 51.5;
        s.ObserverLong = 0.5;
    }
    s.Grid = grid == 'i' ? GridSize::TwentyFifthInch : GridSize::Millimetre;

    // Rule 6: a stored value must be one its box takes when start-up writes
    // it there, or it falls back to its default: a latitude of 1000 would
    // show a meaningless altitude, a diameter beyond the box a dead window.
    if (s.DiamUnit && !AcceptDiskDiameter(PlainDecimalText(s.DiamValue), *s.DiamUnit)) {
        s.DiamUnit.reset();
        s.DiamValue = 150;
    }
    if (!AcceptObserverLatitude(PlainDecimalText(s.ObserverLat))) s.ObserverLat = 51.5;
    if (!AcceptObserverLongitude(PlainDecimalText(s.ObserverLong))) s.ObserverLong = 0.5;
    // Rule 7: a layout that would put a box off the window, or make it
    // vanish or stall the start-up with its size, falls back to its default.
    if (!LayoutFitsTheWindow(s.ShortLayout)) s.ShortLayout = DefaultShortLayout;
    if (!LayoutFitsTheWindow(s.LongLayout)) s.LongLayout = DefaultLongLayout;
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

}  // namespace

StoredSettings ReadSettings(std::istream& in) {
    WordReader reader(in, MaxBytesRead);
    RawSettings raw;
    ReadFields(reader, raw);
    return Validate(raw);
}

StoredSettings ReadSettingsFile(const std::string& path) {
    // Only a regular file is read, and only its first MiB, as the reader
    // would stop there anyway.
    const FileBytes file = ReadSmallFile(path, MaxBytesRead);
    if (file.Status != FileStatus::Read && file.Status != FileStatus::TooLarge) return StoredSettings{};
    std::istringstream in(file.Bytes);
    return ReadSettings(in);
}

std::string FormatSettings(const SettingsToWrite& s) {
    std::string out;
    out += std::to_string(s.FlipSign) + '\n';
    out += std::to_string(s.MirrorSign) + '\n';
    const bool inches = s.DiamUnit == DiameterUnit::Inches;
    out += inches ? "inch\n" : "mm\n";
    out += FormatDouble(inches ? s.DiskDiameter / s.MmPerInch : s.DiskDiameter) + '\n';
    out += s.Style == DateStyle::Long ? "long\n" : "short\n";
    AppendLayout(out, s.ShortLayout);
    AppendLayout(out, s.LongLayout);
    out += s.Grid == GridSize::Millimetre ? "mm\n" : "inch\n";
    out += FormatDouble(s.ObserverLat) + ' ' + FormatDouble(s.ObserverLong) + '\n';
    return out;
}

bool WriteSettingsFile(const SettingsToWrite& s, const std::string& path) {
    return WriteFileAtomically(path, FormatSettings(s)).HasValue();
}

}  // namespace orvel
