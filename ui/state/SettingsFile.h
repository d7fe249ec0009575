// The settings file orvelsettings.dat: nine lines of text in the working
// directory, read at start-up and rewritten at every close.
#pragma once

#include <istream>
#include <string>

#include <optional>

#include "sunspot/CardUnits.h"
#include "ui/state/DateTimeLayout.h"

namespace orvel {

inline constexpr const char* SettingsFileName = "orvelsettings.dat";

// What the reader hands to the start-up, validated.
struct StoredSettings {
    int FlipSign = 1;
    int MirrorSign = 1;
    // The stored diameter's unit, or none for no usable diameter (the
    // default, 150 mm).
    std::optional<DiameterUnit> DiamUnit;
    double DiamValue = 150;   // in the unit of DiamUnit
    DateStyle Style = DateStyle::Long;
    DateLayout ShortLayout = DefaultShortLayout;
    DateLayout LongLayout = DefaultLongLayout;
    GridSize Grid = GridSize::Millimetre;
    double ObserverLat = 51.5;
    double ObserverLong = 0.5;
    bool operator==(const StoredSettings&) const = default;
};

// Reads the twenty fields, stops at the first that cannot be read, then validates.
StoredSettings ReadSettings(std::istream& in);
// The file in the working directory; all defaults when it cannot be opened.
StoredSettings ReadSettingsFile(const std::string& path = SettingsFileName);

// What the writer takes from the window at close.
struct SettingsToWrite {
    int FlipSign = 1;
    int MirrorSign = 1;
    DiameterUnit DiamUnit = DiameterUnit::Millimetres;
    double DiskDiameter = 150;  // mm
    double MmPerInch = 25.4;
    DateStyle Style = DateStyle::Long;
    DateLayout ShortLayout = DefaultShortLayout;
    DateLayout LongLayout = DefaultLongLayout;
    GridSize Grid = GridSize::Millimetre;
    double ObserverLat = 51.5;
    double ObserverLong = 0.5;
};

// The nine lines, exactly as written.
std::string FormatSettings(const SettingsToWrite& s);
// Replaces the file atomically; on any failure the old file stays whole.
bool WriteSettingsFile(const SettingsToWrite& s, const std::string& path = SettingsFileName);

}  // namespace orvel
