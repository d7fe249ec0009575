#include "reports/UsspsCodes.h"

#include "log/GroupClass.h"
#include "reports/ReportOptions.h"

#include <algorithm>

namespace orvel {

namespace {

constexpr double SmallDiskMm = 150.0, LargeDiskMm = 300.0;

bool IsUnipolarZurich(char z) { return z == 'A' || z == 'H' || z == 'J'; }

}  // namespace

int UsspsDiskSize(double diskDiameterMm) {
    if (diskDiameterMm < SmallDiskMm) return 1;
    return diskDiameterMm <= LargeDiskMm ? 2 : 3;
}

std::optional<int> UsspsPenumbra(const Group& group) {
    if (group.McIntosh.size() == 3) {
        constexpr std::string_view Penumbrae = "xrsahk";
        const std::size_t at = Penumbrae.find(group.McIntosh[1]);
        if (at != std::string_view::npos) return static_cast<int>(at);
    }
    if (group.McIntosh.empty() && group.Zurich && (*group.Zurich == 'A' || *group.Zurich == 'B')) return 0;
    return std::nullopt;
}

std::optional<char> UsspsCompactness(const Group& group, const std::vector<SpotFigures>& spots) {
    const char c = group.McIntosh.size() == 3 ? group.McIntosh[2] : '\0';
    if (c == 'x' || (group.Zurich && IsUnipolarZurich(*group.Zurich))) return '/';
    int row;
    switch (c) {
        case 'o': row = 0; break;
        case 'i': row = 1; break;
        case 'c': row = 2; break;
        default: return std::nullopt;
    }
    const SpotFigures* leading = nullptr;
    const SpotFigures* following = nullptr;
    for (const SpotFigures& s : spots) {
        if (!s.Cmd) continue;
        if (!leading || *s.Cmd > *leading->Cmd) leading = &s;
        if (!following || *s.Cmd < *following->Cmd) following = &s;
    }
    if (!leading || leading == following) return std::nullopt;
    const double lead = leading->Reduced.Area, follow = following->Reduced.Area;
    const double larger = std::max(lead, follow);
    if (!(larger > 0)) return std::nullopt;
    int column;
    if (larger - std::min(lead, follow) <= SameSizeFraction * larger) column = 2;
    else column = lead > follow ? 0 : 1;
    return static_cast<char>('1' + 3 * row + column);
}

std::optional<int> UsspsZurich(const Group& group) {
    char z = '\0';
    if (group.Zurich) z = *group.Zurich;
    else if (group.McIntosh.size() == 3) {
        z = group.McIntosh[0];
        const char p = group.McIntosh[1];
        if (z == 'H' && (p == 'r' || p == 's' || p == 'a')) z = 'J';
    }
    const int weight = ZurichWeight(z);
    if (weight == 0) return std::nullopt;
    return weight;
}

}  // namespace orvel
