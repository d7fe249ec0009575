// The main window's card as a plain session, without a window: its figures
// are the core's reduction of what it holds, each setter says what must be
// shown again, a new year loads its table first (and a data file's problem
// is told once), the carried pickers give the instant, and the group that
// Record Spot adds to follows the instant.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "almanac/AlmanacDataFile.h"
#include "ephemeris/DataFile.h"
#include "support/TempDir.h"
#include "ui/state/CardSession.h"
#include "ui/state/PickerCarry.h"

using namespace orvel;

namespace {

class CardSessionTest : public ::testing::Test {
protected:
    orveltest::TempWorkDir dir;
    CardSession session;

    // The session as the window starts it: the settings' site, a 150 mm card.
    void SetUp() override {
        session.SetObserverLatitude(51.5);
        session.SetObserverLongitude(0.5);
        session.SetDiskDiameter(150.0);
        session.SetInstant({2024, 3, 5, 10, 30, 0});
    }
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Whatever the order of the changes, the session's figures are the core's
// reduction of the inputs as they stand, to the bit.
TEST_F(CardSessionTest, TheFiguresAreTheCoresReductionOfTheInputs) {
    session.SetSpotX(-42.5);
    session.SetSpotY(18.25);
    session.SetSpotSquares(12);
    session.Flip();
    session.SetGrid(GridSize::TwentyFifthInch);
    session.SetInstant({2003, 12, 31, 23, 59, 59});

    CardInputs in;
    in.Instant = {2003, 12, 31, 23, 59, 59};
    in.Site = {51.5, 0.5};
    in.Card = {150.0, DiameterUnit::Millimetres, -1, 1, GridSize::TwentyFifthInch};
    in.Spot = {-42.5, 18.25, 12};
    YearTables years;
    const CardReduction expected = ReduceCard(in, years);
    const CardReduction& got = session.Reduction();
    for (const auto& [a, b] : {std::pair{got.Figures.Sun.L0, expected.Figures.Sun.L0},
                               std::pair{got.Figures.Sun.B0, expected.Figures.Sun.B0},
                               std::pair{got.Figures.Sun.SunAzimuth, expected.Figures.Sun.SunAzimuth},
                               std::pair{got.Figures.Spot->SpotLat, expected.Figures.Spot->SpotLat},
                               std::pair{got.Figures.SpotArea, expected.Figures.SpotArea}})
        EXPECT_TRUE(SameBits(a, b)) << a << " " << b;
    EXPECT_EQ(got.Texts.Solar.L0Label, expected.Texts.Solar.L0Label);
    EXPECT_EQ(got.Texts.Area.text, expected.Texts.Area.text);
    EXPECT_DOUBLE_EQ(session.GridSquareArea(), 1.032256);
    EXPECT_EQ(session.CardAtInstant().Card.FlipSign, -1);
}

// Each change shows again what it changes, and no more.
TEST_F(CardSessionTest, EachSetterSaysWhatToShowAgain) {
    const Shown position = Shown::SpotPosition | Shown::SpotMarker;
    EXPECT_EQ(session.SetSpotX(10), SpotShown);
    EXPECT_EQ(session.SetSpotY(10), SpotShown);
    EXPECT_EQ(session.SetDiskDiameter(125), SpotShown);
    EXPECT_EQ(session.SetSpotSquares(3), Shown::SpotArea);
    EXPECT_EQ(session.SetGrid(GridSize::Millimetre), Shown::SpotArea);
    EXPECT_EQ(session.Flip(), position);
    EXPECT_EQ(session.Mirror(), position);
    EXPECT_EQ(session.SetObserverLatitude(40), Shown::SolarPosition);
    EXPECT_EQ(session.SetObserverLongitude(-105), Shown::SolarPosition);
    EXPECT_EQ(session.SetInstant({2024, 3, 5, 10, 31, 0}), InstantShown);
    EXPECT_TRUE(Has(InstantShown, Shown::SolarParameters));
    EXPECT_FALSE(Has(SpotShown, Shown::SolarPosition));
}

// A day stepped past 31 December carries into the year after, whose table
// is loaded before the figures are computed; a broken data file of that
// year, and of the year after a 31 December, is told once a session.
TEST_F(CardSessionTest, ACarriedDayLoadsTheNewYearsTableAndTellsOfItsFileOnce) {
    dir.Write(DataFileNameFor(2025), "not a data file\n");
    dir.Write(DataFileNameFor(2026), "nor this\n");
    EXPECT_TRUE(session.TakeDataFileNotices().empty());

    session.SetInstant({2024, 12, 31, 0, 0, 0});
    // The day field stepped up from 31 wraps to 1 within December; the
    // carry takes it into January of the next year.
    const int carry = DateCarryDays(2024, 12, 31, 12, 1);
    const CalendarDate next = DaysAfter({2024, 12, 1}, carry);
    EXPECT_EQ(next, (CalendarDate{2025, 1, 1}));
    EXPECT_EQ(session.SetInstant(UTInstant::At(next)), InstantShown);
    EXPECT_EQ(session.TableYear(), 2025);
    EXPECT_EQ(session.DataFileName(), "orveldata2025.txt");
    EXPECT_EQ(session.YearTable().TableYear, 2025);
    EXPECT_EQ(session.Sun().Source, TableSource::Computed);  // the file is refused; the formulas serve

    std::vector<std::string> told = session.TakeDataFileNotices();
    ASSERT_EQ(told.size(), 1u);  // 2025's, told on 31 December 2024 already
    EXPECT_NE(told[0].find("orveldata2025.txt"), std::string::npos) << told[0];
    session.SetInstant({2025, 12, 31, 0, 0, 0});
    told = session.TakeDataFileNotices();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("orveldata2026.txt"), std::string::npos) << told[0];
    session.SetInstant({2025, 1, 1, 0, 0, 0});
    session.SetInstant({2026, 1, 1, 0, 0, 0});
    EXPECT_TRUE(session.TakeDataFileNotices().empty());
}

// Record Spot's group: the current one while the instant is its own; at
// another instant the last one stored there, or 1.
TEST_F(CardSessionTest, TheGroupToRecordFollowsTheInstant) {
    int asked = 0;
    const auto stored = [&](int last) {
        return [&asked, last] {
            ++asked;
            return last;
        };
    };
    EXPECT_EQ(session.GroupToRecord(stored(0)), 1);
    EXPECT_EQ(session.GroupToRecord(stored(7)), 1);  // still the current one: the log is not asked
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(session.StartNewGroup(3), 4);
    EXPECT_EQ(session.GroupToRecord(stored(0)), 4);
    session.SetInstant({2024, 3, 5, 11, 0, 0});
    EXPECT_EQ(session.GroupToRecord(stored(6)), 6);
    EXPECT_EQ(session.CurrentGroupInstant(), (UTInstant{2024, 3, 5, 11, 0, 0}));
    EXPECT_EQ(session.StartNewGroup(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
}

// The almanac's data file is offered once a session for a year of its
// range with neither a built-in table nor a data file.
TEST_F(CardSessionTest, TheAlmanacOfferIsDueOnceForAYearWithoutATable) {
    EXPECT_FALSE(session.AlmanacOfferDue(1995));  // a built-in year
    EXPECT_FALSE(session.AlmanacOfferDue(LastAlmanacYear + 1));
    dir.Write(DataFileNameFor(2030), "anything\n");
    EXPECT_FALSE(session.AlmanacOfferDue(2030));
    EXPECT_TRUE(session.AlmanacOfferDue(2031));
    EXPECT_FALSE(session.AlmanacOfferDue(2031));
    EXPECT_TRUE(session.AlmanacOfferDue(FirstAlmanacYear));
}
