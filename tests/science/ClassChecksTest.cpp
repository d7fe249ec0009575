// The class checks on a table of groups, one row for each rule (and the
// other side of its boundary), the classes suggested, and the Quality number.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "science/ClassChecks.h"

namespace {

using namespace orvel;
using R = ClassRule;

// A group of `spots` spots over `extent` degrees of longitude whose largest
// spot covers `area` millionths (every spot measured).
GroupMeasures Measured(int spots, double extent, double area, double latExtent = 0.0) {
    GroupMeasures m;
    m.Spots = spots;
    m.LongExtent = extent;
    m.LatExtent = latExtent;
    m.LargestSpotAreaAtLeast = area;
    m.LargestSpotAreaAtMost = area;
    return m;
}

// The same with a spot counted but not measured: the largest may be larger.
GroupMeasures PartlyMeasured(int spots, double extent, double area) {
    GroupMeasures m = Measured(spots, extent, area);
    m.LargestSpotAreaAtMost.reset();
    return m;
}

// What was measured, as plain figures (a table of them compiles where one
// of GroupMeasures trips GCC 12).
struct Measures {
    int spots;
    double extent, area;
    bool partly = false;  // a spot counted but not measured
    GroupMeasures Of() const { return partly ? PartlyMeasured(spots, extent, area) : Measured(spots, extent, area); }
};

struct Row {
    const char* what;
    std::optional<char> zurich;
    const char* mcIntosh;
    Measures measured;
    std::vector<R> flags;
    bool tooLarge;
};

// SpotSizeOfArea d: 100 millionths is 1.62 deg across, 150 is 1.99, 230
// 2.46, 400 3.24, 500 3.62. A penumbra's north-south size lies within d /
// sqrt 2 and d sqrt 2: for 100, 1.15 to 2.29; for 150, 1.40 to 2.81; for
// 400, 2.29 to 4.58; for 500, 2.56 to 5.12. A spot's diameter lies within d
// and d sqrt 2. A figure is judged as shown, to 0.1 deg.
const Row Rows[] = {
    {"unipolar A spread over 4 deg", 'A', "", Measures{2, 4.0, 20}, {R::Unipolar}, true},
    {"unipolar A within 3 deg", 'A', "", Measures{2, 3.0, 20}, {}, false},
    {"unipolar A over 3.04 deg, shown 3.0", 'A', "", Measures{2, 3.04, 20}, {}, false},
    {"unipolar A over 3.06 deg, shown 3.1", 'A', "", Measures{2, 3.06, 20}, {R::Unipolar}, true},
    {"H of one spot 4 deg long (NOAA's 11108, Hsx LL 04 NN 01)", std::nullopt, "Hsx", Measures{1, 4.0, 140}, {},
     false},
    {"bipolar B of one spot", 'B', "", Measures{1, 4.0, 20}, {R::BipolarSpots}, false},
    {"bipolar B within 2 deg (NOAA's Bxo with LL 02)", 'B', "Bxo", Measures{3, 2.0, 20}, {}, false},
    {"D at 10 deg", 'D', "", Measures{6, 10.0, 80}, {}, false},
    {"D at 10.04 deg, shown 10.0", 'D', "", Measures{6, 10.04, 80}, {}, false},
    {"D at 10.06 deg, shown 10.1", 'D', "", Measures{6, 10.06, 80}, {R::ExtentD}, true},
    {"D at 9.9 deg", 'D', "", Measures{6, 9.9, 80}, {}, false},
    {"E at 9.5 deg", 'E', "", Measures{8, 9.5, 80}, {R::ExtentE}, false},
    {"E at 10 deg", 'E', "", Measures{8, 10.0, 80}, {}, false},
    {"E at 15 deg", 'E', "", Measures{8, 15.0, 80}, {}, false},
    {"E at 15.5 deg", 'E', "", Measures{8, 15.5, 80}, {R::ExtentE}, true},
    {"E at 12 deg", 'E', "", Measures{8, 12.0, 80}, {}, false},
    {"F at 15 deg", 'F', "", Measures{12, 15.0, 80}, {}, false},
    {"F at 14.9 deg", 'F', "", Measures{12, 14.9, 80}, {R::ExtentF}, false},
    {"F at 16 deg", 'F', "", Measures{12, 16.0, 80}, {}, false},
    {"G at 10 deg", 'G', "", Measures{2, 10.0, 300}, {}, false},
    {"G at 9.9 deg", 'G', "", Measures{2, 9.9, 300}, {R::ExtentG}, false},
    {"H of 100 millionths, 2.3 deg at most", 'H', "", Measures{1, 0.0, 100}, {R::SizeH}, false},
    {"H of 150 millionths, up to 2.8 deg", 'H', "", Measures{1, 0.0, 150}, {}, false},
    {"H of 3.2 deg", 'H', "", Measures{1, 0.0, 400}, {}, false},
    {"J of 3.2 deg", 'J', "", Measures{1, 0.0, 400}, {R::SizeJ}, true},
    {"J whose spots spread over 2.8 deg", 'J', "", Measures{2, 2.8, 50}, {R::SizeJ}, true},
    {"J of 1.6 deg", 'J', "", Measures{1, 0.0, 100}, {}, false},
    {"Zurich C, McIntosh D", 'C', "Dao", Measures{4, 5.0, 60}, {R::ZurichMcIntosh}, false},
    {"Zurich G is McIntosh F", 'G', "Fkc", Measures{20, 18.0, 400}, {}, false},
    {"Zurich J is McIntosh H", 'J', "Hsx", Measures{1, 0.0, 100}, {}, false},
    {"not a McIntosh class", std::nullopt, "Bxc", Measures{3, 5.0, 10}, {R::McIntoshValid}, false},
    {"McIntosh D wider than 10 deg", std::nullopt, "Dao", Measures{6, 11.0, 80}, {R::ExtentD}, true},
    {"small penumbra on 400 millionths, 2.3 deg or more", std::nullopt, "Hsx", Measures{1, 0.0, 400}, {}, false},
    {"small penumbra on 500 millionths, 2.6 deg or more", std::nullopt, "Hsx", Measures{1, 0.0, 500},
     {R::PenumbraSmall}, true},
    {"large penumbra on 100 millionths, 2.3 deg at most", std::nullopt, "Hkx", Measures{1, 0.0, 100},
     {R::PenumbraLarge}, false},
    {"large penumbra of 230 millionths (NOAA's Hhx)", std::nullopt, "Hhx", Measures{1, 0.0, 230}, {}, false},
    {"large penumbra of 150 millionths (NOAA's 10001, Cko)", std::nullopt, "Cko", Measures{5, 5.0, 150}, {}, false},
    {"large penumbra of 100 millionths where a spot was not measured", std::nullopt, "Dko",
     Measures{5, 5.0, 100, true}, {}, false},
};

TEST(ClassChecks, EachRuleOnItsRow) {
    for (const Row& row : Rows) {
        const std::vector<ClassFlag> flags = CheckGroupClasses(7, row.zurich, row.mcIntosh, row.measured.Of());
        std::vector<R> rules;
        for (const ClassFlag& f : flags) rules.push_back(f.Rule);
        EXPECT_EQ(rules, row.flags) << row.what;
        for (const ClassFlag& f : flags) {
            EXPECT_EQ(f.GroupNumber, 7);
            EXPECT_EQ(f.Reason.rfind("group 7: ", 0), 0u) << f.Reason;
        }
        if (!flags.empty()) {
            EXPECT_EQ(flags.front().TooLarge, row.tooLarge) << row.what;
        }
    }
}

TEST(ClassChecks, TheReasonNamesTheRuleAndTheMeasurement) {
    const std::vector<ClassFlag> f = CheckGroupClasses(3, 'D', "", Measured(6, 12.44, 80));
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].Reason, "group 3: Zurich D needs an extent of 10\u00b0 or less; measured 12.4\u00b0");
    const std::vector<ClassFlag> k = CheckGroupClasses(3, std::nullopt, "Hkx", Measured(1, 0.0, 100));
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].Reason, "group 3: McIntosh k is a large penumbra, more than 2.5\u00b0 north-south; the largest spot, "
                           "of 100 millionths, is at most 2.3\u00b0");
}

TEST(ClassChecks, WithNoSpotOnTheDiskNoMeasuredRuleApplies) {
    GroupMeasures offDisk;
    offDisk.Spots = 3;
    EXPECT_TRUE(CheckGroupClasses(1, 'F', "Fkc", offDisk).empty());
    // The count still tells.
    offDisk.Spots = 1;
    EXPECT_EQ(CheckGroupClasses(1, 'D', "", offDisk).size(), 1u);
}

TEST(ClassChecks, SuggestsWhatTheMeasurementsAllow) {
    EXPECT_EQ(ZurichClassesAllowed(Measured(1, 0.0, 100)), (std::vector<char>{'A', 'J'}));
    EXPECT_EQ(ZurichClassesAllowed(Measured(1, 0.0, 400)), (std::vector<char>{'A', 'H'}));
    EXPECT_EQ(ZurichClassesAllowed(Measured(5, 12.0, 300)), (std::vector<char>{'B', 'C', 'E', 'G'}));
    EXPECT_EQ(McIntoshClassesAllowed(Measured(5, 12.0, 300)),
              (std::vector<std::string>{"Bxi", "Bxo", "Cai", "Cao", "Chi", "Cho", "Cki", "Cko", "Cri", "Cro", "Csi",
                                        "Cso", "Eac", "Eai", "Eao", "Ehc", "Ehi", "Eho", "Ekc", "Eki", "Eko", "Eri",
                                        "Ero", "Esc", "Esi", "Eso"}));
    // A spot of 500 millionths is a large penumbra whatever its shape; one of 100 a small one.
    for (const std::string& c : McIntoshClassesAllowed(Measured(1, 0.0, 500))) EXPECT_TRUE(c[1] == 'h' || c[1] == 'k' || c[1] == 'x') << c;
    for (const std::string& c : McIntoshClassesAllowed(Measured(1, 0.0, 100))) EXPECT_TRUE(c[1] != 'h' && c[1] != 'k') << c;
    // Every suggestion is a valid class that then raises no flag.
    for (const std::string& c : McIntoshClassesAllowed(Measured(2, 5.0, 50))) {
        EXPECT_TRUE(CheckGroupClasses(1, std::nullopt, c, Measured(2, 5.0, 50)).empty()) << c;
    }
}

TEST(ClassChecks, SuggestionsOnlyForTheGroupsWithoutAClass) {
    LoggedObservation o;
    for (int n : {1, 2, 3}) {
        Group g;
        g.Number = n;
        o.Record.Groups.push_back(g);
        GroupFigures f;
        f.Spots = 1;
        f.LongExtent = 0.0;
        f.LatExtent = 0.0;
        o.Figures.Groups.push_back(f);
        o.Figures.Spots.emplace_back();
    }
    o.Record.Groups[0].Zurich = 'J';
    o.Record.Groups[0].McIntosh = "Hsx";
    o.Record.Groups[1].Zurich = 'J';
    const std::vector<ClassSuggestion> s = SuggestClasses(o);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].GroupNumber, 2);
    EXPECT_TRUE(s[0].Zurich.empty());
    EXPECT_FALSE(s[0].McIntosh.empty());
    EXPECT_EQ(s[1].GroupNumber, 3);
    EXPECT_FALSE(s[1].Zurich.empty());
}

// The log window's cells: a flag against the class it is against, one
// against both in both, each rule once, and suggestions only for a class
// not given.
TEST(ClassChecks, TheNotesOfAGroupMarkEachClassAlone) {
    Group g;
    g.Number = 4;
    g.Zurich = 'D';
    g.McIntosh = "Axx";
    const GroupMeasures m = Measured(6, 12.44, 80);
    const GroupClassNotes n = ClassNotesOf(g, m);
    const std::vector<ClassFlag> zurich = CheckGroupClasses(4, 'D', "", m);
    ASSERT_EQ(zurich.size(), 1u);
    const std::vector<ClassFlag> both = CheckGroupClasses(4, 'D', "Axx", m);
    std::string disagree;
    for (const ClassFlag& f : both)
        if (f.Rule == R::ZurichMcIntosh) disagree = f.Reason;
    ASSERT_FALSE(disagree.empty());
    EXPECT_EQ(n.ZurichFlags, (std::vector<std::string>{zurich[0].Reason, disagree}));
    EXPECT_EQ(n.McIntoshFlags.back(), disagree);
    EXPECT_EQ(std::count(n.Rules.begin(), n.Rules.end(), R::ZurichMcIntosh), 1);
    EXPECT_EQ(n.Rules.size(), std::set<R>(n.Rules.begin(), n.Rules.end()).size());
    EXPECT_TRUE(n.ZurichAllowed.empty());
    EXPECT_TRUE(n.McIntoshAllowed.empty());

    Group bare;
    bare.Number = 5;
    const GroupClassNotes b = ClassNotesOf(bare, m);
    EXPECT_TRUE(b.ZurichFlags.empty() && b.McIntoshFlags.empty() && b.Rules.empty());
    EXPECT_EQ(b.ZurichAllowed, ZurichClassesAllowed(m));
    EXPECT_EQ(b.McIntoshAllowed, McIntoshClassesAllowed(m));
}

TEST(ClassChecks, QualityNumberSumsTheClasses) {
    EXPECT_EQ(ZurichWeight('A'), 1);
    EXPECT_EQ(ZurichWeight('H'), 8);
    EXPECT_EQ(ZurichWeight('J'), 9);
    EXPECT_EQ(ZurichWeight('I'), 0);
    Observation o;
    for (std::optional<char> z : {std::optional<char>('A'), std::optional<char>('C'), std::optional<char>('E'),
                                  std::optional<char>('J'), std::optional<char>()}) {
        Group g;
        g.Zurich = z;
        o.Groups.push_back(g);
    }
    const QualityNumber q = QualityOf(o);
    EXPECT_EQ(q.Q, 1 + 3 + 5 + 9);
    EXPECT_EQ(q.Unclassified, 1);
}

TEST(ClassChecks, SpotSizeOfArea) {
    // 250e-6 of 2 pi sr is a circle of radius sqrt(5e-4) rad: 2 x 1.28118 deg.
    EXPECT_NEAR(SpotSizeOfArea(250), 2.5624, 1e-4);
    EXPECT_NEAR(SpotSizeOfArea(100), 1.6206, 1e-4);
    EXPECT_EQ(SpotSizeOfArea(0), 0.0);
}

}  // namespace
