#include "log/Observation.h"

#include <cstdint>
#include <set>

#include "foundation/Instant.h"
#include "foundation/PrintableText.h"
#include "log/GroupClass.h"
#include "log/LogRecordRules.h"

namespace orvel {

bool IsSeeing(char c) { return c == 'E' || c == 'G' || c == 'F' || c == 'P' || (c >= '1' && c <= '5'); }

CardKind CardKindOf(const Observation& o) {
    if (o.Counted) return CardKind::Counted;
    return o.Groups.empty() ? CardKind::Spotless : CardKind::Measured;
}

const char* CardKindName(CardKind kind) {
    switch (kind) {
        case CardKind::Measured: return "measured";
        case CardKind::Counted: return "counted";
        case CardKind::Spotless: return "spotless";
    }
    return "measured";
}

bool CountsWithoutSpots(const Group& g) { return g.CountedSpots.value_or(0) >= 1 && g.HandHemisphere.has_value(); }

namespace {

// Each group counts at least one spot, so a hemisphere of g groups has at
// least g spots, and none without a group.
std::string CountProblem(const char* hemisphere, const HemisphereCount& c) {
    const std::string which = std::string("the ") + hemisphere + " count";
    if (c.Groups < 0 || c.Spots < 0) return which + " is below 0";
    if (c.Spots < c.Groups)
        return which + " has fewer spots (" + std::to_string(c.Spots) + ") than groups (" +
               std::to_string(c.Groups) + "): each group counts at least one spot";
    if (c.Groups == 0 && c.Spots > 0)
        return which + " has " + std::to_string(c.Spots) + " spots in no group";
    return {};
}

}  // namespace

int SeeingRank(std::optional<char> seeing) {
    if (seeing)
        for (const SeeingRankOf& r : SeeingRanks)
            if (r.Seeing == *seeing) return r.Rank;
    return NoSeeingRank;
}

std::string InstantProblem(const UTInstant& t) {
    if (!IsCalendarDate(t.Date())) return "the date is not a date of the calendar";
    if (!IsCalendarInstant(t)) return "the time is not a time of day";
    return {};
}

std::string ObservationProblem(const Observation& o) {
    if (std::string instant = InstantProblem(o.Instant); !instant.empty()) return instant;
    if (o.Seeing && !IsSeeing(*o.Seeing))
        return "unknown seeing '" + PrintableText(std::string(1, *o.Seeing)) + "' (E, G, F, P or 1 to 5)";
    if (std::string code = ObserverCodeProblem(o.Observer); !code.empty()) return code;
    if (!(o.Card.DiskDiameter > 0)) return "the disk diameter must be greater than 0";
    if (o.Counted) {
        if (!o.Groups.empty()) return "a card counted, not measured, has no groups of its own";
        std::string problem = CountProblem("north", o.Counted->North);
        if (problem.empty()) problem = CountProblem("south", o.Counted->South);
        if (problem.empty())
            problem = CardCountsProblem(
                static_cast<std::size_t>(o.Counted->North.Groups) + static_cast<std::size_t>(o.Counted->South.Groups),
                std::int64_t{o.Counted->North.Spots} + o.Counted->South.Spots);
        return problem;
    }
    if (std::string counts = CardCountsProblem(o.Groups.size(), 0); !counts.empty()) return counts;
    std::set<int> numbers;
    std::int64_t cardSpots = 0;
    for (const Group& g : o.Groups) {
        const std::string which = "group " + std::to_string(g.Number);
        if (!numbers.insert(g.Number).second) return which + " is there twice";
        if (g.Zurich && !IsZurichClass(*g.Zurich))
            return which + ": unknown Zurich class '" + PrintableText(std::string(1, *g.Zurich)) + "' (A to J, no I)";
        if (!g.McIntosh.empty() && !IsMcIntoshClass(g.McIntosh))
            return which + ": unknown McIntosh class '" + PrintableText(g.McIntosh.substr(0, 40)) + "'";
        if (g.Spots.size() > static_cast<std::size_t>(MaxSpotsPerGroup))
            return which + ": a group holds at most " + std::to_string(MaxSpotsPerGroup) + " spots; " +
                   std::to_string(g.Spots.size()) + " are measured";
        if (g.CountedSpots && *g.CountedSpots < 0) return which + ": a count of spots is 0 or more";
        if (g.CountedSpots && *g.CountedSpots > MaxSpotsPerGroup)
            return which + ": a group holds at most " + std::to_string(MaxSpotsPerGroup) + " spots; " +
                   std::to_string(*g.CountedSpots) + " are counted";
        if (g.CountedSpots && *g.CountedSpots < static_cast<int>(g.Spots.size()))
            return which + ": fewer spots counted (" + std::to_string(*g.CountedSpots) + ") than measured (" +
                   std::to_string(g.Spots.size()) + ")";
        if (g.NoaaRegion && *g.NoaaRegion <= 0) return which + ": a NOAA region number is above 0";
        cardSpots += g.CountedSpots.value_or(static_cast<int>(g.Spots.size()));
    }
    return CardCountsProblem(o.Groups.size(), cardSpots);
}

std::string GroupsCountProblem(const Observation& o) {
    for (const Group& g : o.Groups) {
        const std::string which = "group " + std::to_string(g.Number);
        // A group is counted in R: it has a spot, and a hemisphere to count in.
        if (g.CountedSpots.value_or(static_cast<int>(g.Spots.size())) < 1)
            return which + " has no spot: a group counts at least one";
        if (g.Spots.empty() && !g.HandHemisphere)
            return which + " has no spot measured and no hemisphere: give N or S for a group only counted";
    }
    return {};
}

}  // namespace orvel
