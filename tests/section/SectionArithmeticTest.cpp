// A small section's personal factors and index, against values worked by
// hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "section/PersonalFactors.h"
#include "section/SectionIndex.h"

using namespace orvel::section;
using orvel::CalendarDate;

namespace {

CalendarDate March(int day) { return {2024, 3, day}; }

const PersonalFactor& FactorOf(const SectionFactors& f, const std::string& observer) {
    for (const PersonalFactor& p : f.Factors)
        if (p.Observer == observer) return p;
    throw std::runtime_error("no factor for " + observer);
}

std::vector<SilsoDay> Silso(std::initializer_list<std::pair<CalendarDate, double>> days) {
    std::vector<SilsoDay> out;
    for (const auto& [day, number] : days) {
        SilsoDay d;
        d.Day = day;
        if (number >= 0) d.Number = number;
        d.Definitive = true;
        out.push_back(d);
    }
    return out;
}

}  // namespace

TEST(SectionCounts, RefusesCountsTheArithmeticCannotTake) {
    const struct {
        std::vector<ObserverDay> Counts;
        const char* Problem;
    } cases[] = {
        {{{"ABC", March(1), 10, 5, 5}, {"XYZ", March(1), 12, 6, 6}}, ""},
        {{{"ABC", March(1), 10, 5, 5}, {"XYZ", March(2), 12, 6, 6}, {"ABC", March(1), 11, 5, 6}},
         "ABC has two counts of 2024-03-01"},
        {{{"ABC", {2023, 2, 29}, 10, 5, 5}}, "ABC's count of 2023-02-29 is of a day the calendar does not have"},
        {{{"ABC", March(1), -1, 0, 0}}, "ABC's count of 2024-03-01 is below 0"},
        {{{"", March(1), 10, 5, 5}}, "a count of 2024-03-01 has no observer's code"},
    };
    for (const auto& c : cases) EXPECT_EQ(CountsProblem(c.Counts), c.Problem);
}

// Against SILSO: each day's factor is SILSO's number over the observer's R.
TEST(PersonalFactors, AgainstSilso) {
    const std::vector<SilsoDay> silso = Silso({
        {March(1), 94}, {March(2), 118}, {March(3), 127}, {March(4), -1}, {March(5), 80}, {March(6), 60},
    });
    const std::vector<ObserverDay> counts = {
        // 94/47 = 2, 118/59 = 2, 127/127 = 1; the 4th has no SILSO number,
        // the 5th no spots of ABC's own, and the 7th no SILSO line at all.
        {"ABC", March(1), 47, 27, 20}, {"ABC", March(2), 59, 30, 29}, {"ABC", March(3), 127, 60, 67},
        {"ABC", March(4), 50, 25, 25}, {"ABC", March(5), 0, 0, 0},    {"ABC", {2024, 3, 7}, 33, 33, 0},
        // Two common days only: too few for a k at a minimum of 3.
        {"XYZ", March(5), 40, 20, 20}, {"XYZ", March(6), 30, 10, 20}, {"XYZ", March(4), 22, 11, 11},
    };
    const SectionFactors f = FactorsAgainstSilso(counts, silso, {.MinimumDays = 3});
    ASSERT_EQ(f.Factors.size(), 2u);
    const PersonalFactor& abc = FactorOf(f, "ABC");
    EXPECT_EQ(abc.CommonDays, 3);
    ASSERT_TRUE(abc.K);
    EXPECT_DOUBLE_EQ(*abc.K, 5.0 / 3.0);
    // The deviations 1/3, 1/3, -2/3: sqrt((1/9 + 1/9 + 4/9) / 2) = sqrt(1/3).
    ASSERT_TRUE(abc.Spread);
    EXPECT_DOUBLE_EQ(*abc.Spread, std::sqrt(1.0 / 3.0));
    const PersonalFactor& xyz = FactorOf(f, "XYZ");
    EXPECT_EQ(xyz.CommonDays, 2);
    EXPECT_FALSE(xyz.K);
    EXPECT_FALSE(xyz.Spread);
}

// Three observers whose counts stand in fixed proportions (B twice A, C
// half of A) have factors in the inverse proportions, 1 : 1/2 : 2, scaled
// so that the section's k·R add up to its R: kA·(1 + 2 + 1/2)·ΣS = 3·kA·ΣS
// gives kA = 7/6, kB = 7/12, kC = 7/3; and every day's index is kA·S.
TEST(PersonalFactors, OfTheSectionInProportion) {
    const int s[] = {40, 12, 0, 88, 64, 20};
    std::vector<ObserverDay> counts;
    for (int d = 0; d < 6; ++d) {
        counts.push_back({"A", March(d + 1), s[d], s[d] / 2, s[d] / 2});
        counts.push_back({"B", March(d + 1), 2 * s[d], s[d], s[d]});
        counts.push_back({"C", March(d + 1), s[d] / 2, s[d] / 4, s[d] / 4});
    }
    const SectionFactors f = FactorsOfTheSection(counts, {.MinimumDays = 5});
    EXPECT_TRUE(f.Converged);
    const double expected[] = {7.0 / 6.0, 7.0 / 12.0, 7.0 / 3.0};
    for (int i = 0; i < 3; ++i) {
        const PersonalFactor& p = f.Factors[i];
        EXPECT_EQ(p.CommonDays, 5) << p.Observer;  // the day of no spots is no common day
        ASSERT_TRUE(p.K) << p.Observer;
        EXPECT_NEAR(*p.K, expected[i], 1e-12) << p.Observer;
        ASSERT_TRUE(p.Spread);
        EXPECT_NEAR(*p.Spread, 0.0, 1e-12) << p.Observer;
    }
    const std::vector<DailyIndex> index = DailySectionIndex(counts, f.Factors);
    ASSERT_EQ(index.size(), 6u);
    for (int d = 0; d < 6; ++d) {
        EXPECT_EQ(index[d].Observers, 3);
        EXPECT_NEAR(index[d].Total.Mean, 7.0 / 6.0 * s[d], 1e-9);
        EXPECT_NEAR(index[d].North.Mean, 7.0 / 12.0 * s[d], 1e-9);
    }
}

// Two observers on three days, A: 10, 20, 30 and B: 20, 30, 30. A's day
// factors against B are 2, 3/2, 1 (mean a = 3/2) times kB; B's against A
// 1/2, 2/3, 1 (mean b = 13/18) times kA. They hold still when kA / kB =
// sqrt(a / b) = sqrt(27/13), and 60·kA + 80·kB = 140 keeps the section's
// total. The day factors scaled to the k: A's kA·(4/3, 1, 2/3), spread kA/3;
// B's kB·(9/13, 12/13, 18/13), spread kB·sqrt(21)/13.
TEST(PersonalFactors, OfTheSectionTwoObserversByHand) {
    const std::vector<ObserverDay> counts = {
        {"A", March(1), 10, 10, 0}, {"A", March(2), 20, 5, 15}, {"A", March(3), 30, 30, 0},
        {"B", March(1), 20, 20, 0}, {"B", March(2), 30, 10, 20}, {"B", March(3), 30, 20, 10},
    };
    const SectionFactors f = FactorsOfTheSection(counts, {.MinimumDays = 3});
    EXPECT_TRUE(f.Converged);
    const double r = std::sqrt(27.0 / 13.0);
    const double kB = 140.0 / (60.0 * r + 80.0), kA = r * kB;  // 1.21200..., 0.84099...
    const PersonalFactor &a = FactorOf(f, "A"), &b = FactorOf(f, "B");
    ASSERT_TRUE(a.K && b.K);
    EXPECT_NEAR(*a.K, kA, 1e-12);
    EXPECT_NEAR(*b.K, kB, 1e-12);
    ASSERT_TRUE(a.Spread && b.Spread);
    EXPECT_NEAR(*a.Spread, kA / 3.0, 1e-12);
    EXPECT_NEAR(*b.Spread, kB * std::sqrt(21.0) / 13.0, 1e-12);

    // The index of 2 March: the mean of 20·kA and 30·kB, their spread
    // |20·kA - 30·kB| / sqrt(2); of the north, 5·kA and 10·kB.
    const std::vector<DailyIndex> index = DailySectionIndex(counts, f.Factors);
    ASSERT_EQ(index.size(), 3u);
    const DailyIndex& second = index[1];
    EXPECT_EQ(second.Day, March(2));
    EXPECT_EQ(second.Observers, 2);
    EXPECT_NEAR(second.Total.Mean, (20 * kA + 30 * kB) / 2, 1e-12);
    ASSERT_TRUE(second.Total.Spread);
    EXPECT_NEAR(*second.Total.Spread, std::fabs(20 * kA - 30 * kB) / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(second.North.Mean, (5 * kA + 10 * kB) / 2, 1e-12);
    EXPECT_NEAR(second.South.Mean, (15 * kA + 20 * kB) / 2, 1e-12);
}

// An observer with too few days shared with others is left out, and the
// days shared with them alone no longer count for the others.
TEST(PersonalFactors, OfTheSectionLeavesOutWhomTooFewDaysBack) {
    std::vector<ObserverDay> counts;
    for (int d = 1; d <= 4; ++d) {
        counts.push_back({"A", March(d), 10 * d, 5 * d, 5 * d});
        counts.push_back({"B", March(d), 20 * d, 10 * d, 10 * d});
    }
    // C shares two days with A and B, and D shares three with C alone.
    counts.push_back({"C", March(1), 15, 15, 0});
    counts.push_back({"C", March(2), 30, 15, 15});
    for (int d = 10; d <= 12; ++d) {
        counts.push_back({"C", March(d), 10, 10, 0});
        counts.push_back({"D", March(d), 12, 12, 0});
    }
    // E observes alone.
    for (int d = 20; d <= 25; ++d) counts.push_back({"E", March(d), 40, 20, 20});
    const SectionFactors f = FactorsOfTheSection(counts, {.MinimumDays = 4});
    // C has 5 common days with everyone in, D 3: D goes, then C has 2 and goes.
    EXPECT_FALSE(FactorOf(f, "C").K);
    EXPECT_EQ(FactorOf(f, "C").CommonDays, 2);
    EXPECT_FALSE(FactorOf(f, "D").K);
    EXPECT_EQ(FactorOf(f, "D").CommonDays, 0);
    EXPECT_FALSE(FactorOf(f, "E").K);
    EXPECT_EQ(FactorOf(f, "E").CommonDays, 0);
    // A and B alone, B counting twice A: kA = 2·kB, and 100·kA + 200·kB = 300.
    ASSERT_TRUE(FactorOf(f, "A").K && FactorOf(f, "B").K);
    EXPECT_NEAR(*FactorOf(f, "A").K, 1.5, 1e-12);
    EXPECT_NEAR(*FactorOf(f, "B").K, 0.75, 1e-12);
    EXPECT_EQ(FactorOf(f, "A").CommonDays, 4);
    // The index counts only observers with a k.
    const std::vector<DailyIndex> index = DailySectionIndex(counts, f.Factors);
    ASSERT_EQ(index.size(), 4u);
    EXPECT_EQ(index[0].Observers, 2);
}

// The same counts in any order give the same factors to the bit: the two
// engines' queries need not return their rows in one order.
TEST(PersonalFactors, TheOrderOfTheCountsChangesNoBit) {
    std::mt19937 random(23);
    std::vector<ObserverDay> counts;
    for (int o = 0; o < 6; ++o)
        for (int d = 1; d <= 31; ++d)
            if (random() % 3 != 0) {
                const int r = static_cast<int>(random() % 150);
                counts.push_back({"OBS" + std::to_string(o), March(d), r, r / 2, r - r / 2});
            }
    const SectionFactors first = FactorsOfTheSection(counts, {.MinimumDays = 5});
    const std::vector<DailyIndex> firstIndex = DailySectionIndex(counts, first.Factors);
    std::shuffle(counts.begin(), counts.end(), random);
    const SectionFactors again = FactorsOfTheSection(counts, {.MinimumDays = 5});
    const std::vector<DailyIndex> againIndex = DailySectionIndex(counts, again.Factors);
    EXPECT_TRUE(first.Converged);
    ASSERT_EQ(first.Factors.size(), again.Factors.size());
    for (std::size_t i = 0; i < first.Factors.size(); ++i) {
        ASSERT_TRUE(first.Factors[i].K) << first.Factors[i].Observer;
        EXPECT_EQ(std::memcmp(&*first.Factors[i].K, &*again.Factors[i].K, sizeof(double)), 0);
    }
    ASSERT_EQ(firstIndex.size(), againIndex.size());
    for (std::size_t i = 0; i < firstIndex.size(); ++i)
        EXPECT_EQ(std::memcmp(&firstIndex[i].Total.Mean, &againIndex[i].Total.Mean, sizeof(double)), 0);
}

// The daily index and its monthly mean, by hemisphere, with given factors:
// A's k is 1, B's 1/2, and C has none.
TEST(SectionIndex, DailyAndMonthlyByHemisphere) {
    const PersonalFactor factors[] = {{"A", 40, 1.0, 0.1}, {"B", 40, 0.5, 0.1}, {"C", 3, std::nullopt, std::nullopt}};
    const std::vector<ObserverDay> counts = {
        // 1 March: A 30 (20 N, 10 S), B 80 (60 N, 20 S) scaled to 40 (30, 10).
        {"A", March(1), 30, 20, 10}, {"B", March(1), 80, 60, 20}, {"C", March(1), 50, 25, 25},
        // 2 March: A alone.
        {"A", March(2), 12, 12, 0},
        // 3 March: C alone, who has no k: no index that day.
        {"C", March(3), 70, 35, 35},
        // April is another month.
        {"B", {2024, 4, 1}, 10, 10, 0},
    };
    const std::vector<DailyIndex> days = DailySectionIndex(counts, factors);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].Day, March(1));
    EXPECT_EQ(days[0].Observers, 2);
    EXPECT_DOUBLE_EQ(days[0].Total.Mean, 35);
    EXPECT_DOUBLE_EQ(*days[0].Total.Spread, std::sqrt(50.0));
    EXPECT_DOUBLE_EQ(days[0].North.Mean, 25);
    EXPECT_DOUBLE_EQ(*days[0].North.Spread, std::sqrt(50.0));
    EXPECT_DOUBLE_EQ(days[0].South.Mean, 10);
    EXPECT_DOUBLE_EQ(*days[0].South.Spread, 0);
    EXPECT_EQ(days[1].Observers, 1);
    EXPECT_DOUBLE_EQ(days[1].Total.Mean, 12);
    EXPECT_FALSE(days[1].Total.Spread);

    const MonthlyIndex march = MonthlySectionIndex(days, 2024, 3);
    EXPECT_EQ(march.Days, 2);
    ASSERT_TRUE(march.Total && march.North && march.South);
    EXPECT_DOUBLE_EQ(march.Total->Mean, 23.5);
    EXPECT_DOUBLE_EQ(*march.Total->Spread, std::sqrt(2 * 11.5 * 11.5));
    EXPECT_DOUBLE_EQ(march.North->Mean, 18.5);
    EXPECT_DOUBLE_EQ(march.South->Mean, 5);
    const MonthlyIndex april = MonthlySectionIndex(days, 2024, 4);
    EXPECT_EQ(april.Days, 1);
    EXPECT_DOUBLE_EQ(april.Total->Mean, 5);
    const MonthlyIndex may = MonthlySectionIndex(days, 2024, 5);
    EXPECT_EQ(may.Days, 0);
    EXPECT_FALSE(may.Total);
}
