// The user's actions on the log, each one transaction: recording a spot,
// adding, replacing, editing and importing observations, and removing a
// spot, a group or an observation with what hangs from it.
#include <gtest/gtest.h>

#include <limits>

#include "LogTestSupport.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;

namespace {

constexpr UTInstant Noon{2001, 6, 15, 12, 0, 0};

// The card a spot is measured on: the sample's instant, site and card.
Observation CardOf(const Observation& o) {
    Observation card = o;
    card.Groups.clear();
    return card;
}

Group GroupNumbered(int number) {
    Group g;
    g.Number = number;
    return g;
}

std::int64_t Rows(const char* table) {
    return RawInteger(DefaultLogFileName, std::string("SELECT count(*) FROM ") + table);
}

}  // namespace

TEST(LogRecordSpot, IntoANewObservationThenAnExistingOne) {
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    const Observation card = CardOf(SampleObservation());

    Group first = GroupNumbered(7);
    first.Zurich = 'B';
    first.McIntosh = "Bxo";
    Result<RecordedSpot, LogError> one = log.RecordSpot(card, first, {10.0, -20.0, 3}, years);
    ASSERT_LOG_OK(one);
    Result<LoggedObservation, LogError> afterOne = log.LoadObservation(one->ObservationId);
    ASSERT_LOG_OK(afterOne);
    const Observation& o1 = afterOne->Record;
    ASSERT_EQ(o1.Groups.size(), 1u);
    EXPECT_EQ(o1.Groups[0].Number, 7);
    EXPECT_EQ(o1.Groups[0].McIntosh, "Bxo");  // a new group takes the classes given
    ASSERT_EQ(o1.Groups[0].Spots.size(), 1u);
    EXPECT_EQ(o1.Groups[0].Spots[0].Id, one->SpotId);
    EXPECT_EQ(one->GroupId, o1.Groups[0].Id);
    EXPECT_EQ(one->GroupNumber, 7);
    EXPECT_EQ(o1.Observer, card.Observer);
    EXPECT_EQ(one->Numbers.R, 11);

    // The same group again: its classes stay those stored.
    Group again = GroupNumbered(7);
    again.Zurich = 'H';
    Result<RecordedSpot, LogError> two = log.RecordSpot(card, again, {12.0, -21.0, 2}, years);
    ASSERT_LOG_OK(two);
    // Another group of the same observation.
    Result<RecordedSpot, LogError> three = log.RecordSpot(card, GroupNumbered(8), {-15.0, 25.0, 4}, years);
    ASSERT_LOG_OK(three);
    EXPECT_EQ(three->ObservationId, o1.Id);
    EXPECT_EQ(three->Numbers.R, 2 * 10 + 3);

    Result<LoggedObservation, LogError> loaded = log.LoadObservation(o1.Id);
    ASSERT_LOG_OK(loaded);
    const LoggedObservation& last = *loaded;
    ASSERT_EQ(last.Record.Groups.size(), 2u);
    const Group& seven = last.Record.Groups[0];
    EXPECT_EQ(seven.Id, o1.Groups[0].Id);
    EXPECT_EQ(seven.Zurich, 'B');
    ASSERT_EQ(seven.Spots.size(), 2u);
    EXPECT_EQ(seven.Spots[0].Id, one->SpotId);  // the spots recorded before keep their ids
    EXPECT_EQ(seven.Spots[1].Id, two->SpotId);
    EXPECT_EQ(last.Record.Groups[1].Spots[0].Id, three->SpotId);
    EXPECT_EQ(last.Figures.Numbers.R, 2 * 10 + 3);
    // What the record gave back is what is stored.
    ExpectSameFigures(ObservationFigures{last.Figures.Sun, {last.Figures.Groups[1]}, {last.Figures.Spots[1]},
                                         last.Figures.Numbers},
                      ObservationFigures{last.Figures.Sun, {three->Group}, {{three->Spot}}, three->Numbers});

    // The stored figures are those of the whole observation reduced again.
    ExpectSameFigures(loaded->Figures, ReduceObservation(loaded->Record, years));
    EXPECT_EQ(Rows("observation"), 1);
    EXPECT_EQ(Rows("sunspot_group"), 2);
    EXPECT_EQ(Rows("spot"), 3);
}

TEST(LogRecordSpot, RefusesAnotherCardAndABadSpot) {
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    const Observation card = CardOf(SampleObservation());
    ASSERT_LOG_OK(log.RecordSpot(card, GroupNumbered(1), {10.0, -20.0, 3}, years));

    Observation otherCard = card;
    otherCard.Card.DiskDiameter = 150.0;
    Result<RecordedSpot, LogError> refused = log.RecordSpot(otherCard, GroupNumbered(1), {1.0, 1.0, 1}, years);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().Kind, LogErrorKind::Refused);
    EXPECT_EQ(refused.Error().Message,
              "the observation of 2001-06-15 10:30:00 UT was stored with another site or card; "
              "edit that observation to change them");

    Group badClass = GroupNumbered(2);
    badClass.McIntosh = "Drc";
    Result<RecordedSpot, LogError> bad = log.RecordSpot(card, badClass, {1.0, 1.0, 1}, years);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Error().Message,
              "the observation of 2001-06-15 10:30:00 UT is refused: group 2: unknown McIntosh class 'Drc'");
    EXPECT_EQ(Rows("spot"), 1);
    EXPECT_EQ(Rows("sunspot_group"), 1);
}

// A spot added to a stored card reads only its group and writes only its
// rows and the card's numbers; what it leaves is the whole card reduced
// again, to the bit, whichever groups the spots go to and in what order.
TEST(LogRecordSpot, IntoALargeCardAsIfTheWholeCardWereReducedAgain) {
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    Observation stored = SampleObservation();
    for (int g = 10; g < 40; ++g) {
        Group& group = stored.Groups.emplace_back();
        group.Number = g;
        group.Zurich = 'C';
        for (int s = 0; s < 12; ++s) group.Spots.push_back({0, {-50.0 + g + s * 0.3, 40.0 - g - s * 0.2, 1.0 + s}});
        if (g % 3 == 0) group.CountedSpots = 20;
    }
    Result<LoggedObservation, LogError> added = log.AddObservation(stored, years);
    ASSERT_LOG_OK(added);
    const Observation card = CardOf(stored);
    // Into groups with spots counted by hand and without, a group of one
    // spot near the limb, and new groups, one of them twice.
    const std::pair<int, SpotMeasure> spots[] = {{12, {5.0, 6.0, 2}},   {13, {-7.5, 2.25, 0}}, {3, {1.0, -1.0, 4}},
                                                 {50, {30.0, 10.0, 3}}, {4, {2.0, 2.0, 1}},    {50, {31.0, 9.0, 1}},
                                                 {51, {-60.0, 44.0, 1}}, {1, {12.0, -30.0, 7}}};
    for (const auto& [number, measure] : spots) {
        SCOPED_TRACE("group " + std::to_string(number));
        Result<RecordedSpot, LogError> recorded = log.RecordSpot(card, GroupNumbered(number), measure, years);
        ASSERT_LOG_OK(recorded);
        Result<LoggedObservation, LogError> loaded = log.LoadObservation(recorded->ObservationId);
        ASSERT_LOG_OK(loaded);
        ExpectSameFigures(loaded->Figures, ReduceObservation(loaded->Record, years));
        std::size_t g = 0;
        while (loaded->Record.Groups[g].Number != number) ++g;
        EXPECT_EQ(loaded->Record.Groups[g].Id, recorded->GroupId);
        EXPECT_EQ(loaded->Record.Groups[g].Spots.back().Id, recorded->SpotId);
        ExpectSameFigures(ObservationFigures{loaded->Figures.Sun, {loaded->Figures.Groups[g]},
                                             {{loaded->Figures.Spots[g].back()}}, loaded->Figures.Numbers},
                          ObservationFigures{loaded->Figures.Sun, {recorded->Group}, {{recorded->Spot}},
                                             recorded->Numbers});
    }
    EXPECT_EQ(Rows("spot"), 6 + 30 * 12 + static_cast<std::int64_t>(std::size(spots)));
}

// A card whose Sun's figures are not those its instant gives now (another
// data file, or a figure changed behind the log's back) is reduced again
// whole when a spot is added to it, as when it is edited.
TEST(LogRecordSpot, ACardOfOtherSunFiguresIsReducedAgainWhole) {
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    ASSERT_LOG_OK(log.AddObservation(SampleObservation(), years));
    RawExec(DefaultLogFileName, "UPDATE observation SET b0 = b0 + 0.25, g = 7");
    Result<RecordedSpot, LogError> recorded = log.RecordSpot(CardOf(SampleObservation()), GroupNumbered(2), {1, 2, 3}, years);
    ASSERT_LOG_OK(recorded);
    Result<LoggedObservation, LogError> loaded = log.LoadObservation(recorded->ObservationId);
    ASSERT_LOG_OK(loaded);
    ExpectSameFigures(loaded->Figures, ReduceObservation(loaded->Record, years));
    EXPECT_EQ(loaded->Figures.Numbers.g, 4);
}

// A spot added to a group whose stored figures break their rule meets the
// damage, as a load of the card would, and writes nothing over it.
TEST(LogRecordSpot, IntoADamagedGroupSaysSo) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    ASSERT_LOG_OK(log.AddObservation(SampleObservation(), years));
    RawExec(DefaultLogFileName, "UPDATE sunspot_group SET latitude = 9e999 WHERE number = 1");
    Result<RecordedSpot, LogError> refused = log.RecordSpot(CardOf(SampleObservation()), GroupNumbered(1), {1, 2, 3}, years);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().Kind, LogErrorKind::Damaged);
    EXPECT_EQ(refused.Error().Message,
              "orvellog.sqlite is damaged: observation 1 (2001-06-15 10:30:00 UT): group 1: its latitude inf is not "
              "-90 to 90");
    EXPECT_EQ(RawText(DefaultLogFileName, "SELECT latitude FROM sunspot_group WHERE number = 1"), "Inf");
    EXPECT_EQ(Rows("spot"), 6);
}

// The bounds of what an observer can count hold for a spot added one at a
// time too: a group full, a card of all its groups, a card of all its spots.
TEST(LogRecordSpot, RefusesASpotPastTheCountsBounds) {
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    Observation full = SmallObservation(Noon, 999);
    Result<LoggedObservation, LogError> added = log.AddObservation(full, years);
    ASSERT_LOG_OK(added);
    const Observation card = CardOf(full);
    Result<RecordedSpot, LogError> refused = log.RecordSpot(card, GroupNumbered(1), {1, 1, 1}, years);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().Message,
              "the observation of 2001-06-15 12:00:00 UT is refused: group 1: a group holds at most 999 spots; 1000 "
              "are measured");
    refused = log.RecordSpot(card, GroupNumbered(2), {1, 1, 1}, years);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().Message,
              "the observation of 2001-06-15 12:00:00 UT is refused: a card holds at most 999 spots; this one has "
              "1000");

    Observation many = SmallObservation({2001, 6, 16, 12, 0, 0}, 0);
    many.Groups.resize(99);
    for (int g = 0; g < 99; ++g) {
        // Each counted by hand: a group counts a spot, in a hemisphere.
        many.Groups[g].Number = g + 1;
        many.Groups[g].CountedSpots = 1;
        many.Groups[g].HandHemisphere = Hemisphere::North;
    }
    ASSERT_LOG_OK(log.AddObservation(many, years));
    refused = log.RecordSpot(CardOf(many), GroupNumbered(100), {1, 1, 1}, years);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().Message,
              "the observation of 2001-06-16 12:00:00 UT is refused: a card holds at most 99 groups; this one has "
              "100");
    ASSERT_LOG_OK(log.RecordSpot(CardOf(many), GroupNumbered(99), {1, 1, 1}, years));
    EXPECT_EQ(Rows("spot"), 999 + 1);
}

TEST(LogRemove, SpotGroupAndObservationWithWhatHangsFromThem) {
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    Result<LoggedObservation, LogError> added = log.AddObservation(SampleObservation(), years);
    ASSERT_LOG_OK(added);
    const Observation& o = added->Record;
    ASSERT_EQ(Rows("spot"), 6);

    // A spot: the observation is reduced again without it.
    Result<LoggedObservation, LogError> lessSpot = log.RemoveSpot(o.Groups[0].Spots[1].Id, years);
    ASSERT_LOG_OK(lessSpot);
    ASSERT_EQ(lessSpot->Record.Groups[0].Spots.size(), 2u);
    EXPECT_EQ(lessSpot->Record.Groups[0].Spots[1].Id, o.Groups[0].Spots[2].Id);
    EXPECT_EQ(lessSpot->Figures.Numbers.f, added->Figures.Numbers.f - 1);
    ExpectSameFigures(lessSpot->Figures, ReduceObservation(lessSpot->Record, years));
    EXPECT_EQ(Rows("spot"), 5);

    // A group: its spots go with it.
    Result<LoggedObservation, LogError> lessGroup = log.RemoveGroup(o.Groups[1].Id, years);
    ASSERT_LOG_OK(lessGroup);
    ASSERT_EQ(lessGroup->Record.Groups.size(), 3u);
    EXPECT_EQ(lessGroup->Figures.Numbers.gS, added->Figures.Numbers.gS - 1);
    EXPECT_EQ(Rows("sunspot_group"), 3);
    EXPECT_EQ(Rows("spot"), 3);
    Result<LoggedObservation, LogError> loaded = log.LoadObservation(o.Id);
    ASSERT_LOG_OK(loaded);
    ExpectSameLogged(*loaded, *lessGroup);

    // The observation: its groups and spots go with it.
    ASSERT_LOG_OK(log.RemoveObservation(o.Id));
    EXPECT_EQ(Rows("observation"), 0);
    EXPECT_EQ(Rows("sunspot_group"), 0);
    EXPECT_EQ(Rows("spot"), 0);

    struct Case {
        const char* what;
        LogError error;
    };
    const Case cases[] = {
        {"spot", log.RemoveSpot(o.Groups[0].Spots[0].Id, years).Error()},
        {"group", log.RemoveGroup(o.Groups[0].Id, years).Error()},
        {"observation", log.RemoveObservation(o.Id).Error()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.error.Kind, LogErrorKind::NotFound);
        EXPECT_TRUE(c.error.Message.starts_with(std::string("there is no ") + c.what + " ")) << c.error.Message;
    }
}

TEST(LogAddAndEdit, OneObservationPerInstant) {
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    Result<LoggedObservation, LogError> first = log.AddObservation(SampleObservation(), years);
    ASSERT_LOG_OK(first);

    Result<LoggedObservation, LogError> twice = log.AddObservation(SampleObservation(), years);
    ASSERT_FALSE(twice);
    EXPECT_EQ(FileNamed(twice.Error().Message), "there is already an observation at 2001-06-15 10:30:00 UT in orvellog.sqlite");

    // Replace: the new record takes the place and the row id of the old.
    Observation replacement = SmallObservation(SampleObservation().Instant, 2);
    Result<LoggedObservation, LogError> replaced = log.AddObservation(replacement, years, OnExisting::Replace);
    ASSERT_LOG_OK(replaced);
    EXPECT_EQ(replaced->Record.Id, first->Record.Id);
    EXPECT_EQ(Rows("observation"), 1);
    EXPECT_EQ(Rows("spot"), 2);

    // Edit: the groups and spots keep their ids, in their new order, and the
    // instant moves.
    Observation edited = replaced->Record;
    edited.Instant = Noon;
    edited.Notes = "moved to noon";
    Group added = GroupNumbered(9);
    added.Spots = {{0, {5.0, 5.0, 1}}};
    edited.Groups.insert(edited.Groups.begin(), added);
    std::swap(edited.Groups[1].Spots[0], edited.Groups[1].Spots[1]);
    Result<LoggedObservation, LogError> done = log.EditObservation(edited.Id, edited, years);
    ASSERT_LOG_OK(done);
    EXPECT_EQ(done->Record.Groups[1].Id, replaced->Record.Groups[0].Id);
    EXPECT_EQ(done->Record.Groups[1].Spots[0].Id, replaced->Record.Groups[0].Spots[1].Id);
    EXPECT_EQ(done->Record.Groups[1].Spots[1].Id, replaced->Record.Groups[0].Spots[0].Id);
    ExpectSameRecord(done->Record, edited, false);
    Result<std::optional<LoggedObservation>, LogError> atNoon = log.FindObservationAt(Noon);
    ASSERT_LOG_OK(atNoon);
    ASSERT_TRUE(atNoon->has_value());
    ExpectSameLogged(**atNoon, *done);
    Result<std::optional<LoggedObservation>, LogError> atOld = log.FindObservationAt(SampleObservation().Instant);
    ASSERT_LOG_OK(atOld);
    EXPECT_FALSE(atOld->has_value());

    // An edit onto the instant of another observation is refused.
    ASSERT_LOG_OK(log.AddObservation(SampleObservation(), years));
    edited = done->Record;
    edited.Instant = SampleObservation().Instant;
    Result<LoggedObservation, LogError> clash = log.EditObservation(edited.Id, edited, years);
    ASSERT_FALSE(clash);
    EXPECT_EQ(FileNamed(clash.Error().Message),
              "there is already another observation at 2001-06-15 10:30:00 UT in orvellog.sqlite");
    Result<LoggedObservation, LogError> missing = log.EditObservation(12345, edited, years);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error().Kind, LogErrorKind::NotFound);
}

TEST(LogImport, AllOrNothing) {
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    ASSERT_LOG_OK(log.AddObservation(SmallObservation({2001, 3, 1, 8, 0, 0}), years));

    std::vector<Observation> records;
    for (int day = 1; day <= 20; ++day) records.push_back(SmallObservation({2001, 4, day, 9, 0, 0}, day));
    // One at the instant of the observation already stored, last.
    records.push_back(SmallObservation({2001, 3, 1, 8, 0, 0}, 3));
    std::size_t progressed = 0;
    Result<std::size_t, LogError> clash =
        log.ImportObservations(records, years, OnExisting::Refuse, [&](std::size_t n) { progressed = n; });
    ASSERT_FALSE(clash);
    EXPECT_EQ(progressed, 20u);  // all twenty went into the transaction, and came out of it
    EXPECT_EQ(clash.Error().Message,
              "observation 21 of 21 (2001-03-01 08:00:00 UT) is refused: there is already an observation at that "
              "instant; nothing was imported");
    EXPECT_EQ(Rows("observation"), 1);
    EXPECT_EQ(Rows("spot"), 1);

    // A record refused for what it is.
    records.back().Groups[0].Zurich = 'I';
    Result<std::size_t, LogError> bad = log.ImportObservations(records, years);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Error().Message,
              "observation 21 of 21 (2001-03-01 08:00:00 UT) is refused: group 1: unknown Zurich class 'I' (A to J, "
              "no I); nothing was imported");
    EXPECT_EQ(Rows("observation"), 1);

    // With replacing, all of them.
    records.back().Groups[0].Zurich = 'J';
    Result<std::size_t, LogError> imported = log.ImportObservations(records, years, OnExisting::Replace);
    ASSERT_LOG_OK(imported);
    EXPECT_EQ(*imported, 21u);
    EXPECT_EQ(Rows("observation"), 21);
    EXPECT_EQ(Rows("spot"), 20 * 21 / 2 + 3);
    Result<std::vector<LoggedObservation>, LogError> april = log.LoadMonth(2001, 4);
    ASSERT_LOG_OK(april);
    ASSERT_EQ(april->size(), 20u);
    for (std::size_t i = 0; i < april->size(); ++i) ExpectSameRecord((*april)[i].Record, records[i], false);
}

// The numbers of groups that nothing has bounded (a drawing before the
// log's rules see it) never wrap round to a forged number: two groups of
// 2,000,000,000 spots made f = -294967296.
TEST(SunspotNumbers, SumsThatCannotWrap) {
    std::vector<GroupFigures> groups(2);
    for (GroupFigures& g : groups) {
        g.Spots = 2000000000;
        g.Hemisphere = Hemisphere::North;
    }
    const SunspotNumbers n = NumbersOf(groups, 1.0);
    EXPECT_EQ(n.g, 2);
    EXPECT_EQ(n.f, std::numeric_limits<int>::max());
    EXPECT_EQ(n.fN, std::numeric_limits<int>::max());
    EXPECT_EQ(n.R, std::numeric_limits<int>::max());
    EXPECT_EQ(n.fS, 0);
    groups.assign(3, GroupFigures{});
    groups[0].Spots = 5;
    groups[0].Hemisphere = Hemisphere::South;
    groups[1].Spots = 7;
    EXPECT_EQ(NumbersOf(groups, std::nullopt).R, 30 + 12);
}
