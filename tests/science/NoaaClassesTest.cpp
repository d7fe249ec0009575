// The class checks held against NOAA's own classes, day by day, in the real
// Solar Region Summaries of tests/data/srs. A summary gives each region's
// McIntosh class, its longitudinal extent LL, its spots NN and the whole
// group's area, which no one spot exceeds; the checks may flag only what
// those show for certain.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "foundation/FileRead.h"
#include "log/RegionSummary.h"
#include "science/ClassChecks.h"

namespace {

using namespace orvel;

GroupMeasures MeasuresOfRegion(const SrsRegion& r) {
    GroupMeasures m;
    m.Spots = r.Spots.value_or(0);
    if (r.LongExtent) m.LongExtent = *r.LongExtent;
    if (r.Area) m.LargestSpotAreaAtMost = *r.Area;
    return m;
}

struct Flagged {
    std::string Day;
    int Region = 0;
    ClassRule Rule = ClassRule::Unipolar;
    friend auto operator<=>(const Flagged&, const Flagged&) = default;
    friend void PrintTo(const Flagged& f, std::ostream* os) {
        *os << f.Day << " region " << f.Region << " rule " << static_cast<int>(f.Rule);
    }
};

TEST(NoaaClasses, OnlyNoaasOwnSlipsAreFlagged) {
    const std::filesystem::path folder = std::filesystem::path(ORVEL_SOURCE_DIR) / "tests/data/srs";
    std::set<Flagged> flagged;
    std::set<std::string> days;
    int regions = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
        const FileBytes f = ReadSmallFile(entry.path().string(), MaxRegionSummaryBytes);
        const SrsRead r = ReadRegionSummary(f.Bytes);
        ASSERT_TRUE(r) << entry.path();
        days.insert(entry.path().filename().string());
        for (const SrsRegion& g : r.Summary->Regions) {
            ++regions;
            for (const ClassFlag& flag : CheckGroupClasses(g.Number, std::nullopt, g.McIntosh, MeasuresOfRegion(g)))
                flagged.insert({entry.path().filename().string().substr(0, 8), g.Number, flag.Rule});
        }
    }
    EXPECT_EQ(days.size(), 23u);
    EXPECT_EQ(regions, 79);
    // 12924 is "Cao 04 01", bipolar of one spot; 11110 is "Axx 06 06", six
    // spots over 6 deg called unipolar. Nothing else: not the B groups of LL
    // 01 and 02, not the D groups of LL 10 (limits met), not the h and k
    // groups of 150 to 230 millionths, not the H of one spot with LL 04 or
    // NOAA's LL 40 of one spot.
    const std::set<Flagged> expected = {
        {"20100929", 11110, ClassRule::Unipolar},
        {"20220106", 12924, ClassRule::BipolarSpots},
    };
    EXPECT_EQ(flagged, expected);
}

}  // namespace
