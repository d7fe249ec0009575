// The checks before a report is sent, on a real log: each fault put on a
// card stored through LogFile and found, named by its day and group.
#include <gtest/gtest.h>

#include <algorithm>

#include "log/LogFile.h"
#include "science/ReportChecks.h"
#include "science/Rotation.h"
#include "support/TempDir.h"

namespace {

using namespace orvel;

struct ReportChecks : ::testing::Test {
    orveltest::TempWorkDir dir;
    YearTables years;

    // A card with groups at (latitude, CMD), each of `spots` spots spread
    // over `extent` degrees of longitude.
    struct G {
        int number;
        double lat, cmd, extent;
        char zurich;
        int spots = 2;
    };
    Observation Card(UTInstant t, const std::vector<G>& groups) {
        Observation o;
        o.Instant = t;
        o.Card = CardSetup{150.0, DiameterUnit::Millimetres, 1, 1, GridSize::Millimetre};
        const SolarFigures sun = ComputeInstant(years, t, o.Site.Latitude, o.Site.Longitude);
        for (const G& g : groups) {
            Group group;
            group.Number = g.number;
            group.Zurich = g.zurich;
            for (int i = 0; i < g.spots; ++i) {
                const double d = g.spots == 1 ? 0.0 : -g.extent / 2 + g.extent * i / (g.spots - 1);
                const CardPoint xy = CardPointOf(PlaceOnDisk(g.lat, sun.L0 + g.cmd + d, sun), 150.0, 1, 1);
                group.Spots.push_back({0, {xy.X, xy.Y, 2}});
            }
            o.Groups.push_back(group);
        }
        return o;
    }

    std::vector<LoggedObservation> Stored(const std::vector<Observation>& cards) {
        Result<LogFile, LogError> log = LogFile::Open();
        EXPECT_TRUE(log) << log.Error().Message;
        std::vector<LoggedObservation> out;
        for (const Observation& o : cards) {
            Result<LoggedObservation, LogError> a = log->AddObservation(o, years);
            EXPECT_TRUE(a) << a.Error().Message;
            out.push_back(*log->LoadObservation(a->Record.Id));
        }
        return out;
    }
};

std::vector<std::string> MessagesOf(const std::vector<ReportCheck>& checks, ReportCheckKind kind) {
    std::vector<std::string> m;
    for (const ReportCheck& c : checks) {
        if (c.Kind == kind) m.push_back(c.Message);
    }
    return m;
}

TEST_F(ReportChecks, ACleanMonthHasNothingToSay) {
    const auto cards = Stored({Card({2001, 6, 1, 9, 0, 0}, {{1, 10, -20, 4, 'C'}, {2, -15, 30, 6, 'D'}}),
                               Card({2001, 6, 2, 9, 0, 0}, {{1, 10, -7, 4, 'C'}, {2, -15, 43, 6, 'D'}, {3, 5, 0, 0, 'A', 1}})});
    EXPECT_TRUE(CheckBeforeReport(cards).empty());
}

TEST_F(ReportChecks, EachFaultNamesItsDayAndGroup) {
    std::vector<LoggedObservation> cards = Stored({
        Card({2001, 6, 1, 9, 0, 0}, {{1, 52.5, -20, 4, 'C'}, {2, -49.5, 30, 4, 'C'}}),  // 52.5 too high; 49.5 is not
        Card({2001, 6, 2, 9, 0, 0}, {{1, 10, -7, 12.5, 'D'}, {4, 10, 40, 12.5, 'F'}}),  // D too wide; F too narrow only
        Card({2001, 6, 3, 8, 0, 0}, {{5, 10, 0, 4, 'C'}}),
        Card({2001, 6, 3, 11, 30, 0}, {{5, 10, 3, 4, 'C'}, {6, -10, 10, 4, 'C'}}),  // one group more
        Card({2001, 6, 4, 8, 0, 0}, {{5, 10, 13, 4, 'C'}}),
        Card({2001, 6, 4, 12, 0, 0}, {{5, 10, 15, 4, 'C'}}),  // agrees with the morning's
    });
    // A W that is not 10 g + s: the figures as a damaged or hand-edited
    // record would carry them.
    cards[4].Figures.Numbers.R = 21;

    const std::vector<ReportCheck> checks = CheckBeforeReport(cards);
    EXPECT_EQ(MessagesOf(checks, ReportCheckKind::HighLatitude),
              (std::vector<std::string>{"2001-06-01 group 1: latitude 52.5\u00b0 is above 50\u00b0"}));
    const auto larger = MessagesOf(checks, ReportCheckKind::LargerThanClass);
    ASSERT_EQ(larger.size(), 1u);
    EXPECT_EQ(larger[0].rfind("2001-06-02 group 1: Zurich D needs an extent of 10\u00b0 or less; measured 12.", 0), 0u)
        << larger[0];
    EXPECT_EQ(MessagesOf(checks, ReportCheckKind::CardsDisagree),
              (std::vector<std::string>{"2001-06-03: the cards of 08:00 and 11:30 disagree: g 1 against 2; s 2 "
                                        "against 4; the groups or their classes differ"}));
    EXPECT_EQ(MessagesOf(checks, ReportCheckKind::WrongW),
              (std::vector<std::string>{"2001-06-04: W is 21 but 10 g + s is 12 (g 1, s 2)"}));
    EXPECT_EQ(MessagesOf(checks, ReportCheckKind::NumberingGap),
              (std::vector<std::string>{"2001-06-01 to 2001-06-04: no group numbered 3 between 1 and 6"}));

    const auto high = std::find_if(checks.begin(), checks.end(),
                                   [](const ReportCheck& c) { return c.Kind == ReportCheckKind::HighLatitude; });
    EXPECT_EQ(high->GroupNumber, 1);
    EXPECT_EQ(high->Instant.UTDay, 1);
}

// Group numbers far apart (found by the reports fuzzer): the gap between
// 2 and 2,000,000,000 is named as its first twenty numbers and a count, at
// once, not stepped through number by number for minutes.
TEST_F(ReportChecks, AGapOfBillionsIsCountedNotWalked) {
    const auto cards = Stored({Card({2001, 6, 1, 9, 0, 0}, {{-2000000000, 10, -20, 4, 'C'}, {2, -15, 30, 6, 'D'},
                                                            {2000000000, 10, 30, 4, 'C'}})});
    const std::vector<std::string> gaps = MessagesOf(CheckBeforeReport(cards), ReportCheckKind::NumberingGap);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_TRUE(gaps[0].starts_with("2001-06-01 to 2001-06-01: no group numbered -1999999999, -1999999998, "))
        << gaps[0];
    EXPECT_TRUE(gaps[0].ends_with(", -1999999980 and 3999999978 more between -2000000000 and 2000000000")) << gaps[0];
}

}  // namespace
