// Which card of a real log is the one before an instant: the latest
// strictly before it, when no more than the days given before; across a
// month's and a year's end, to the second at either bound.
#include <gtest/gtest.h>

#include <optional>

#include "log/LogFile.h"
#include "science/ExpectedGroups.h"
#include "support/TempDir.h"

namespace {

using namespace orvel;

TEST(CardBefore, IsTheLatestStrictlyBeforeWithinTheDaysGiven) {
    orveltest::TempWorkDir dir;
    Result<LogFile, LogError> log = LogFile::Open();
    ASSERT_TRUE(log) << log.Error().Message;
    YearTables years;
    for (const UTInstant& t : {UTInstant{2003, 12, 30, 23, 0, 0}, UTInstant{2003, 12, 31, 12, 0, 0},
                               UTInstant{2004, 1, 2, 12, 0, 0}, UTInstant{2004, 1, 5, 12, 0, 0}}) {
        Observation o;
        o.Instant = t;
        ASSERT_TRUE(log->AddObservation(o, years));
    }

    struct Case {
        UTInstant At;
        double Within;
        std::optional<UTInstant> Before;
    };
    const Case cases[] = {
        {{2003, 12, 30, 23, 0, 0}, CarriedCardDays, std::nullopt},  // the first card
        {{2003, 12, 31, 12, 0, 0}, CarriedCardDays, UTInstant{2003, 12, 30, 23, 0, 0}},
        {{2004, 1, 2, 12, 0, 0}, CarriedCardDays, UTInstant{2003, 12, 31, 12, 0, 0}},  // not itself
        {{2004, 1, 2, 12, 0, 1}, CarriedCardDays, UTInstant{2004, 1, 2, 12, 0, 0}},
        {{2004, 1, 2, 11, 59, 59}, CarriedCardDays, UTInstant{2003, 12, 31, 12, 0, 0}},
        {{2004, 1, 3, 22, 59, 59}, CarriedCardDays, UTInstant{2004, 1, 2, 12, 0, 0}},
        {{2004, 1, 8, 12, 0, 0}, CarriedCardDays, UTInstant{2004, 1, 5, 12, 0, 0}},  // 3 days to the second
        {{2004, 1, 8, 12, 0, 1}, CarriedCardDays, std::nullopt},
        {{2004, 1, 2, 12, 0, 0}, 1.0, std::nullopt},
        {{2004, 1, 3, 12, 0, 0}, 1.0, UTInstant{2004, 1, 2, 12, 0, 0}},
        {{2004, 1, 3, 12, 0, 0}, 0.5, std::nullopt},
        {{2004, 1, 3, 23, 0, 0}, 4.0, UTInstant{2004, 1, 2, 12, 0, 0}},
        {{2003, 12, 30, 22, 0, 0}, 30.0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(InstantText(c.At) + " within " + std::to_string(c.Within));
        const std::optional<LoggedObservation> before = CardBefore(*log, c.At, c.Within);
        ASSERT_EQ(before.has_value(), c.Before.has_value());
        if (!before) continue;
        EXPECT_EQ(InstantText(before->Record.Instant), InstantText(*c.Before));
        EXPECT_GT(before->Record.Id, 0);
    }
}

}  // namespace
