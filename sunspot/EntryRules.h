// What each numeric edit box of the window accepts. The window and the
// command line both take their inputs through these.
#pragma once

#include <optional>
#include <string_view>

#include "sunspot/CardUnits.h"

namespace orvel {

// Sunspot x or y on the card, mm, any sign.
std::optional<double> AcceptSpotCoordinate(std::string_view text);

// Grid squares covered by the spot: 0 or more.
std::optional<double> AcceptSpotSquares(std::string_view text);

// The largest disk diameter the box takes, in its unit: far beyond any
// card, and small enough that every figure it gives fits its label and that
// the settings file's six digits read back as a diameter the box takes.
inline constexpr double MaxDiskDiameter = 1000000.0;
// The smallest, in its unit: far below any card, and large enough that the
// settings file's six digits read back as a diameter the box takes (the
// settings reader takes none at or below 0.0000001; between that and this
// six digits could round a diameter down to one it refuses).
inline constexpr double MinDiskDiameter = 0.000001;

// Disk diameter in the unit shown beside the box; the result is in mm.
// Refuses values below MinDiskDiameter (0 and negative ones too) and above
// MaxDiskDiameter.
std::optional<double> AcceptDiskDiameter(std::string_view text, DiameterUnit unit,
                                         double mmPerInch = DefaultMmPerInch);

// Observer latitude, -90..90 degrees.
std::optional<double> AcceptObserverLatitude(std::string_view text);

// Observer longitude, -180..360 degrees east; above 180 folds to the west.
std::optional<double> AcceptObserverLongitude(std::string_view text);

}  // namespace orvel
