// One observation a day for the daily reports: best seeing, then the
// earliest, and the note that says so.
#include <gtest/gtest.h>

#include "reports/ReportFixture.h"
#include "reports/ReportSelection.h"
#include "reports/Reports.h"
#include "support/TempDir.h"

using namespace orvel;

namespace {

// An empty seeing means that none was noted, which ranks below every noted one in the cases here.
struct Sighting {
    int hour;
    std::optional<char> seeing;
};

}  // namespace

TEST(DailyChoice, BestSeeingThenEarliest) {
    const struct {
        const char* what;
        std::vector<Sighting> day;  // in the order given to the report
        int takenHour;
    } cases[] = {
        {"one alone", {{9, 'P'}}, 9},
        {"a later, better one", {{7, 'F'}, {11, 'G'}}, 11},
        {"an earlier, better one given last", {{11, 'G'}, {7, 'E'}}, 7},
        {"a tie: the earliest", {{12, 'G'}, {8, 'G'}, {10, 'G'}}, 8},
        {"the scales compare as one", {{10, '2'}, {9, 'G'}}, 9},
        {"a digit beats a worse letter", {{10, 'F'}, {11, '1'}}, 11},
        {"P beats 5", {{8, '5'}, {9, 'P'}}, 9},
        {"no seeing ranks last", {{8, std::nullopt}, {9, '5'}}, 9},
        {"none noted at all: the earliest", {{9, std::nullopt}, {8, std::nullopt}}, 8},
    };
    // The rows give their sightings in mixed order, so the choice cannot rest on which came first
    // in the log. In the tie, 12, 8 and 10 h all have G and 8 h is taken; a 1 at 11 h beats an F
    // at 10 h though it is later.
    const orveltest::TempWorkDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LoggedObservation> log;
        for (const Sighting& s : c.day) log.push_back(orveltest::SimpleObservation(2024, 3, 5, s.hour, 0, s.seeing));
        const ReportPeriod march = *ParsePeriod("2024-03");
        const std::vector<DayChoice> days = ChooseOnePerDay(ObservationsIn(log, march));
        // An assertion that stops the test, because the next lines read days[0].
        ASSERT_EQ(days.size(), 1u);
        EXPECT_EQ(days[0].Taken->Record.Instant.UTHour, c.takenHour);
        // All but the taken one count as passed over: three sightings in the tie give 2.
        EXPECT_EQ(days[0].PassedOver, static_cast<int>(c.day.size()) - 1);
    }
}

TEST(DailyChoice, OneLinePerDayAndANoteForThePassedOver) {
    const orveltest::TempWorkDir dir;
    // On 6 March the F of 08:00 ties with that of 14:00 and wins as the earlier, and 10:00 has no
    // seeing, so two are passed over. 5 March has a single observation.
    std::vector<LoggedObservation> log = {
        orveltest::SimpleObservation(2024, 3, 6, 14, 0, 'F'),
        orveltest::SimpleObservation(2024, 3, 5, 9, 0, 'G'),
        orveltest::SimpleObservation(2024, 3, 6, 8, 0, 'F'),
        orveltest::SimpleObservation(2024, 3, 6, 10, 0, std::nullopt),
    };
    const Result<std::string, std::string> r = MakeReport(ReportKind::Aavso, log, *ParsePeriod("2024-03"), {});
    ASSERT_TRUE(r) << r.Error();
    // The leading line break ties the match to the start of a line, where the day stands.
    EXPECT_NE(r->find("\n  5   G 0900   1    1   11"), std::string::npos) << *r;
    EXPECT_NE(r->find("\n  6   F 0800   1    1   11"), std::string::npos) << *r;
    EXPECT_EQ(r->find(" 1400 "), std::string::npos) << *r;
    EXPECT_NE(r->find("Note: 2024-03-06: took the observation of 08:00 UT (seeing F, the best, then the "
                            "earliest) and passed over 2 others\n"),
              std::string::npos)
        << *r;
    EXPECT_EQ(r->find("Note: 2024-03-05"), std::string::npos) << "a day of one observation has no note";
}
