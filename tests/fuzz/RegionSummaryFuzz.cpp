// NOAA's Solar Region Summary reader over any bytes: what it reads is in
// range (a real date and time, latitudes and CMDs on the sphere, the rows it
// passed over named by their lines), and every region read can be moved to
// another instant and matched to a card's groups without a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "foundation/Calendar.h"
#include "log/RegionSummary.h"
#include "science/NoaaRegions.h"

namespace {

void CheckInstant(const orvel::UTInstant& t, const char* what) {
    if (t.UTYear < 1601 || t.UTYear > 10000 || t.UTMonth < 1 || t.UTMonth > 12 || t.UTDay < 1 ||
        t.UTDay > orvel::MonthLength(t.UTYear, t.UTMonth) || t.UTHour < 0 || t.UTHour > 23 || t.UTMinute < 0 ||
        t.UTMinute > 59)
        orvelfuzz::Broken(std::string(what) + " is not an instant of the calendar");
}

orvel::YearTables& Years() {
    static orvel::YearTables years;
    return years;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > orvel::MaxRegionSummaryBytes) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const orvel::SrsRead r = orvel::ReadRegionSummary(text);
    if (!r) {
        if (r.Error.Message.empty()) orvelfuzz::Broken("a refusal without a reason");
        return 0;
    }
    const orvel::RegionSummary& s = *r.Summary;
    CheckInstant(s.Issued, "the issue");
    CheckInstant(s.ValidAt, "the places' instant");
    for (const orvel::SrsRegion& g : s.Regions) {
        if (g.Latitude < -90 || g.Latitude > 90 || g.Cmd < -180 || g.Cmd > 180) orvelfuzz::Broken("a place off the sphere");
        if (g.McIntosh.size() != 3) orvelfuzz::Broken("a class not of three letters");
        if (g.Number < 0 || g.Number > 99999) orvelfuzz::Broken("a region number of more than five figures");
    }
    int last = 0;
    for (const orvel::SrsSkippedLine& line : s.Skipped) {
        if (line.Line <= last) orvelfuzz::Broken("the rows passed over are not in the order of their lines");
        last = line.Line;
    }
    // The regions moved to a day later and matched to a card of one group
    // at the centre of the disk.
    if (s.Regions.empty() || s.ValidAt.UTYear > 9998) return 0;
    orvel::LoggedObservation card;
    card.Record.Instant = s.ValidAt;
    card.Record.Instant.UTHour = 12;
    card.Figures.Sun = orvel::ComputeInstant(Years(), card.Record.Instant, 0, 0);
    card.Record.Groups.emplace_back();
    orvel::GroupFigures centre;
    centre.Latitude = card.Figures.Sun.B0;
    centre.CarringtonLong = card.Figures.Sun.L0;
    card.Figures.Groups.push_back(centre);
    card.Figures.Spots.emplace_back();
    for (const orvel::NoaaMatch& m : orvel::MatchNoaaRegions(card, s, Years())) {
        if (m.Group != 0 || std::abs(m.LongOff) > 5.0 || std::abs(m.LatOff) > 3.0)
            orvelfuzz::Broken("a match outside the tolerance");
    }
    return 0;
}
