#include "sunspot/EntryRules.h"

#include <cmath>

#include "sunspot/EntryText.h"

namespace orvel {

std::optional<double> AcceptSpotCoordinate(std::string_view text) { return ReadNumericText(text); }

std::optional<double> AcceptSpotSquares(std::string_view text) {
    const auto v = ReadNumericText(text);
    if (!v || !(*v >= 0.0)) return std::nullopt;
    return *v;
}

std::optional<double> AcceptDiskDiameter(std::string_view text, DiameterUnit unit, double mmPerInch) {
    const auto v = ReadNumericText(text);
    if (!v || !(*v >= MinDiskDiameter) || *v > MaxDiskDiameter) return std::nullopt;
    const double mm = DiameterInMm(*v, unit, mmPerInch);
    if (!std::isfinite(mm)) return std::nullopt;
    return mm;
}

std::optional<double> AcceptObserverLatitude(std::string_view text) {
    const auto v = ReadNumericText(text);
    if (!v || !(*v >= -90 && *v <= 90)) return std::nullopt;
    return *v;
}

std::optional<double> AcceptObserverLongitude(std::string_view text) {
    const auto v = ReadNumericText(text);
    if (!v || !(*v >= -180 && *v <= 360)) return std::nullopt;
    return *v > 180 ? *v - 360 : *v;
}

}  // namespace orvel
