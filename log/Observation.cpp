#include "log/Observation.h"

#include <cstdint>
#include <set>

#include "foundation/Calendar.h"
#include "foundation/PrintableText.h"
#include "log/GroupClass.h"
#include "log/LogRecordRules.h"

namespace orvel {

bool IsSeeing(char c) { return c == 'E' || c == 'G' || c == 'F' || c == 'P' || (c >= '1' && c <= '5'); }

int SeeingRank(std::optional<char> seeing) {
    if (seeing)
        for (const SeeingRankOf& r : SeeingRanks)
            if (r.Seeing == *seeing) return r.Rank;
    return NoSeeingRank;
}

std::string ObservationProblem(const Observation& o) {
    const UTInstant& t = o.Instant;
    if (t.UTMonth < 1 || t.UTMonth > 12 || t.UTDay < 1 || t.UTDay > MonthLength(t.UTYear, t.UTMonth))
        return "the date is not a date of the calendar";
    if (t.UTHour < 0 || t.UTHour > 23 || t.UTMinute < 0 || t.UTMinute > 59 || t.UTSecond < 0 || t.UTSecond > 59)
        return "the time is not a time of day";
    if (o.Seeing && !IsSeeing(*o.Seeing))
        return "unknown seeing '" + PrintableText(std::string(1, *o.Seeing)) + "' (E, G, F, P or 1 to 5)";
    if (std::string code = ObserverCodeProblem(o.Observer); !code.empty()) return code;
    if (!(o.Card.DiskDiameter > 0)) return "the disk diameter must be greater than 0";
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

}  // namespace orvel
