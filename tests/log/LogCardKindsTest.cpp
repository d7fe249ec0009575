// Every clear day in the log: a spot off the disk and a group that counts
// nothing are refused by name, a card counted but not measured keeps its
// counts, and a spotless day is an observation of R = 0.
#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;

namespace {

constexpr UTInstant Morning{2001, 6, 15, 9, 0, 0};

// A 150 mm card of 15 June 2001 (a built-in year), with no groups.
Observation Card(const UTInstant& t = Morning) {
    Observation o;
    o.Instant = t;
    o.Observer = "OBSV";
    o.Seeing = 'G';
    return o;
}

Group GroupOf(int number, std::vector<SpotMeasure> spots) {
    Group g;
    g.Number = number;
    for (const SpotMeasure& s : spots) g.Spots.push_back({0, s});
    return g;
}

std::int64_t Rows(const char* table) {
    return RawInteger(DefaultLogFileName, std::string("SELECT count(*) FROM ") + table);
}

}  // namespace

// x 80 mm on a card whose disk is 150 mm across lies 5 mm beyond the limb:
// it was stored, counted in f, and shown only as "-".
TEST(LogOffDisk, ASpotOffTheDiskIsRefusedByEveryWayIn) {
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    const std::string refusal =
        "the observation of 2001-06-15 09:00:00 UT is refused: group 1, spot 1 lies off the disk: x 80 mm, y 0 mm "
        "is 80 mm from the centre of a disk 150 mm across";

    Result<RecordedSpot, LogError> recorded = log.RecordSpot(Card(), GroupOf(1, {}), {80.0, 0.0, 3}, years);
    ASSERT_FALSE(recorded);
    EXPECT_EQ(recorded.Error().Kind, LogErrorKind::Refused);
    EXPECT_EQ(recorded.Error().Message, refusal);
    EXPECT_EQ(Rows("observation"), 0);

    Observation whole = Card();
    whole.Groups = {GroupOf(1, {{80.0, 0.0, 3}})};
    Result<LoggedObservation, LogError> added = log.AddObservation(whole, years);
    ASSERT_FALSE(added);
    EXPECT_EQ(added.Error().Message, refusal);
    Result<std::size_t, LogError> imported = log.ImportObservations({Card({2001, 6, 14, 9, 0, 0}), whole}, years);
    ASSERT_FALSE(imported);
    EXPECT_EQ(Rows("observation"), 0);

    // A spot on the limb itself lies on the disk; one moved off it by an edit is refused.
    whole.Groups = {GroupOf(1, {{75.0, 0.0, 3}, {10.0, 10.0, 2}})};
    added = log.AddObservation(whole, years);
    ASSERT_LOG_OK(added);
    Observation moved = added->Record;
    moved.Groups[0].Spots[1].Measure.Y = -76.0;
    Result<LoggedObservation, LogError> edited = log.EditObservation(added->Record.Id, moved, years);
    ASSERT_FALSE(edited);
    EXPECT_NE(edited.Error().Message.find("group 1, spot 2 lies off the disk"), std::string::npos);
    // A smaller disk would put the limb's spot off it too.
    Observation smaller = added->Record;
    smaller.Card.DiskDiameter = 140.0;
    ASSERT_FALSE(log.EditObservation(added->Record.Id, smaller, years));
}

// A spot that an older Orvel stored off the disk stays in the log: the rest
// of its card can still be edited, and only a change to the spot itself is
// held to the rule.
TEST(LogOffDisk, ASpotStoredOffTheDiskBeforeLeavesItsCardEditable) {
    const TempWorkDir dir;
    YearTables years;
    std::int64_t id = 0;
    {
        LogFile log = MustOpen();
        Observation o = Card();
        o.Groups = {GroupOf(1, {{20.0, 10.0, 4}, {22.0, 11.0, 2}}), GroupOf(2, {{-30.0, -20.0, 5}})};
        Result<LoggedObservation, LogError> added = log.AddObservation(o, years);
        ASSERT_LOG_OK(added);
        id = added->Record.Id;
    }
    // As an older Orvel kept it: x 80 mm, off the disk, with no position.
    RawExec(DefaultLogFileName,
            "UPDATE spot SET x_mm = 80.0, on_disk = 0, rho = NULL, latitude = NULL, longitude = NULL, area = 0, "
            "cmd = NULL, quadrant = NULL WHERE seq = 1 AND group_id = (SELECT id FROM sunspot_group WHERE number = 1)");
    LogFile log = MustOpen();
    Result<LoggedObservation, LogError> loaded = log.LoadObservation(id);
    ASSERT_LOG_OK(loaded);
    ASSERT_FALSE(loaded->Figures.Spots[0][1].Reduced.Position);

    Observation o = loaded->Record;
    o.Seeing = 'E';
    o.Groups[1].Zurich = 'H';
    ASSERT_LOG_OK(log.EditObservation(id, o, years));
    ASSERT_LOG_OK(log.RemoveSpot(o.Groups[1].Spots[0].Id + 0, years));
    loaded = log.LoadObservation(id);
    ASSERT_LOG_OK(loaded);
    o = loaded->Record;
    o.Groups[0].Spots[1].Measure.X = 81.0;
    Result<LoggedObservation, LogError> edited = log.EditObservation(id, o, years);
    ASSERT_FALSE(edited);
    EXPECT_NE(edited.Error().Message.find("group 1, spot 2 lies off the disk"), std::string::npos);

    // A change of one field (`log set`, `noaa --apply`) lets the old spot be
    // as a whole edit does, and holds a move of it to the rule the same.
    Result<LoggedObservation, LogError> changed =
        log.ChangeObservation(id, [](Observation& r) { r.Notes = "seen through cloud"; }, years);
    ASSERT_LOG_OK(changed);
    EXPECT_EQ(changed->Record.Notes, "seen through cloud");
    EXPECT_FALSE(changed->Figures.Spots[0][1].Reduced.Position);
    const std::int64_t group = changed->Record.Groups[0].Id;
    Result<LoggedObservation, LogError> regrouped = log.ChangeGroup(group, [](Group& g) { g.Zurich = 'D'; }, years);
    ASSERT_LOG_OK(regrouped);
    EXPECT_EQ(regrouped->Record.Groups[0].Zurich, 'D');
    EXPECT_EQ(regrouped->Record.Groups[0].Spots[1].Measure.X, 80.0);
    edited = log.ChangeGroup(group, [](Group& g) { g.Spots[1].Measure.X = 81.0; }, years);
    ASSERT_FALSE(edited);
    EXPECT_NE(edited.Error().Message.find("group 1, spot 2 lies off the disk"), std::string::npos);
    edited = log.ChangeObservation(id, [](Observation& r) { r.Card.DiskDiameter = 140.0; }, years);
    ASSERT_FALSE(edited);
    EXPECT_NE(edited.Error().Message.find("lies off the disk"), std::string::npos);
}

// A group counts in R only with a spot and a hemisphere to count in: a row
// with the group, x, y and squares all empty gave "1 observation with 0
// spots" and R = 10.
TEST(LogGroupRules, AGroupCountsAtLeastOneSpotInAKnownHemisphere) {
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    struct Case {
        const char* what;
        std::optional<int> counted;
        std::optional<Hemisphere> hand;
        const char* refusal;  // empty: taken
    } cases[] = {
        {"nothing at all", std::nullopt, std::nullopt, "group 2 has no spot: a group counts at least one"},
        {"no spot, a hemisphere", std::nullopt, Hemisphere::South, "group 2 has no spot: a group counts at least one"},
        {"spots counted, no hemisphere", 3, std::nullopt,
         "group 2 has no spot measured and no hemisphere: give N or S for a group only counted"},
        {"a count of none", 0, Hemisphere::North, "group 2 has no spot: a group counts at least one"},
        {"spots counted in a hemisphere", 3, Hemisphere::North, ""},
    };
    int minute = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Observation o = Card({2001, 6, 15, 9, minute++, 0});
        o.Groups = {GroupOf(1, {{10.0, 10.0, 2}}), GroupOf(2, {})};
        o.Groups[1].CountedSpots = c.counted;
        o.Groups[1].HandHemisphere = c.hand;
        Result<LoggedObservation, LogError> added = log.AddObservation(o, years);
        if (*c.refusal == '\0') {
            ASSERT_LOG_OK(added);
            EXPECT_EQ(added->Figures.Numbers.R, 10 * 2 + 1 + 3);
            EXPECT_EQ(added->Figures.Numbers.RN, added->Figures.Numbers.R);
        } else {
            ASSERT_FALSE(added);
            EXPECT_EQ(added.Error().Message, "the observation of 2001-06-15 09:0" + std::to_string(minute - 1) +
                                                 ":00 UT is refused: " + c.refusal);
        }
    }
}

TEST(LogGroupRules, RemovingAGroupsLastSpotRemovesTheGroup) {
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    Observation o = Card();
    o.Groups = {GroupOf(1, {{10.0, 10.0, 2}}), GroupOf(2, {{-20.0, -10.0, 1}}), GroupOf(3, {{30.0, -5.0, 1}})};
    o.Groups[2].CountedSpots = 4;
    o.Groups[2].HandHemisphere = Hemisphere::South;
    Result<LoggedObservation, LogError> added = log.AddObservation(o, years);
    ASSERT_LOG_OK(added);
    Result<LoggedObservation, LogError> left = log.RemoveSpot(added->Record.Groups[1].Spots[0].Id, years);
    ASSERT_LOG_OK(left);
    ASSERT_EQ(left->Record.Groups.size(), 2u);
    EXPECT_EQ(left->Figures.Numbers.R, 10 + 1 + 10 + 4);
    // One counted by hand keeps its count without its measured spot.
    left = log.RemoveSpot(added->Record.Groups[2].Spots[0].Id, years);
    ASSERT_LOG_OK(left);
    ASSERT_EQ(left->Record.Groups.size(), 2u);
    EXPECT_EQ(left->Figures.Numbers.gS, 1);
    EXPECT_EQ(left->Figures.Numbers.fS, 4);
}

TEST(LogCountedCard, KeepsItsCountsAndMakesItsNumbersOfThem) {
    const TempWorkDir dir;
    YearTables years;
    Observation o = Card();
    o.Counted = CountedCard{{3, 11}, {1, 2}};
    o.PersonalFactor = 0.6;
    LoggedObservation stored;
    {
        LogFile log = MustOpen();
        Result<LoggedObservation, LogError> added = log.AddObservation(o, years);
        ASSERT_LOG_OK(added);
        stored = *added;
        const SunspotNumbers& n = stored.Figures.Numbers;
        EXPECT_EQ(n.g, 4);
        EXPECT_EQ(n.f, 13);
        EXPECT_EQ(n.R, 53);
        EXPECT_EQ(n.RN, 41);
        EXPECT_EQ(n.RS, 12);
        EXPECT_EQ(n.kR, 0.6 * 53);
        EXPECT_EQ(CardKindOf(stored.Record), CardKind::Counted);
        // Its spots are not recorded one by one.
        Result<RecordedSpot, LogError> spot = log.RecordSpot(o, GroupOf(1, {}), {10.0, 10.0, 1}, years);
        ASSERT_FALSE(spot);
        EXPECT_EQ(spot.Error().Message,
                  "the observation of 2001-06-15 09:00:00 UT was counted, not measured; its spots cannot be "
                  "recorded one by one");
    }
    LogFile log = MustOpen(DefaultLogFileName, {LogAccess::ReadOnly});
    Result<LoggedObservation, LogError> loaded = log.LoadObservation(stored.Record.Id);
    ASSERT_LOG_OK(loaded);
    ExpectSameLogged(*loaded, stored);
    Result<std::vector<ObservationSummary>, LogError> list = log.ListObservations({2001, 6, 15}, {2001, 6, 15});
    ASSERT_LOG_OK(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().Kind, CardKind::Counted);
    EXPECT_EQ(list->front().Numbers.R, 53);
}

TEST(LogCountedCard, RefusesCountsNoCardCouldGive) {
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    struct Case {
        const char* what;
        CountedCard counts;
        bool withGroup;
        const char* refusal;
    } cases[] = {
        {"fewer spots than groups", {{3, 2}, {0, 0}}, false,
         "the north count has fewer spots (2) than groups (3): each group counts at least one spot"},
        {"spots in no group", {{0, 0}, {0, 4}}, false, "the south count has 4 spots in no group"},
        {"a negative count", {{-1, 0}, {0, 0}}, false, "the north count is below 0"},
        {"groups as well as counts", {{1, 1}, {0, 0}}, true, "a card counted, not measured, has no groups of its own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Observation o = Card();
        o.Counted = c.counts;
        if (c.withGroup) o.Groups = {GroupOf(1, {{10.0, 10.0, 1}})};
        Result<LoggedObservation, LogError> added = log.AddObservation(o, years);
        ASSERT_FALSE(added);
        EXPECT_EQ(added.Error().Message, std::string("the observation of 2001-06-15 09:00:00 UT is refused: ") + c.refusal);
    }
    EXPECT_EQ(Rows("observation"), 0);
}

TEST(LogSpotless, ADayWithNoSpotIsAnObservationOfRZero) {
    const TempWorkDir dir;
    YearTables years;
    LogFile log = MustOpen();
    Result<LoggedObservation, LogError> added = log.AddObservation(Card(), years);
    ASSERT_LOG_OK(added);
    EXPECT_EQ(CardKindOf(added->Record), CardKind::Spotless);
    EXPECT_EQ(added->Figures.Numbers.R, 0);
    EXPECT_EQ(RawInteger(DefaultLogFileName, "SELECT count(*) FROM observation WHERE g = 0 AND f = 0 AND r = 0"), 1);
    Result<std::vector<ObservationSummary>, LogError> list = log.ListObservations({2001, 6, 15}, {2001, 6, 15});
    ASSERT_LOG_OK(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().Kind, CardKind::Spotless);
    EXPECT_EQ(list->front().Observer, "OBSV");
    // A spot recorded later at its instant makes it a measured card.
    Result<RecordedSpot, LogError> spot = log.RecordSpot(Card(), GroupOf(1, {}), {10.0, 10.0, 1}, years);
    ASSERT_LOG_OK(spot);
    EXPECT_EQ(spot->ObservationId, added->Record.Id);
    Result<LoggedObservation, LogError> measured = log.LoadObservation(added->Record.Id);
    ASSERT_LOG_OK(measured);
    EXPECT_EQ(CardKindOf(measured->Record), CardKind::Measured);
}

// A counted card's counts are kept whole: a file with some of them, or with
// groups under a counted card, is damaged.
TEST(LogCountedCard, PartOfTheCountsInTheFileIsDamage) {
    const TempWorkDir dir;
    YearTables years;
    std::int64_t counted = 0;
    {
        LogFile log = MustOpen();
        Observation o = Card();
        o.Counted = CountedCard{{1, 2}, {0, 0}};
        Result<LoggedObservation, LogError> added = log.AddObservation(o, years);
        ASSERT_LOG_OK(added);
        counted = added->Record.Id;
    }
    RawExec(DefaultLogFileName, "UPDATE observation SET counted_south_spots = NULL");
    {
        LogFile log = MustOpen();
        Result<LoggedObservation, LogError> loaded = log.LoadObservation(counted);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.Error().Kind, LogErrorKind::Damaged);
        EXPECT_NE(loaded.Error().Message.find("observation " + std::to_string(counted) +
                                              " holds some of a counted card's counts but not all four"),
                  std::string::npos)
            << loaded.Error().Message;
    }
    RawExec(DefaultLogFileName,
            "UPDATE observation SET counted_south_spots = 0;"
            "INSERT INTO sunspot_group (observation_id, seq, number, measured_spots, spots, area) "
            "VALUES (" + std::to_string(counted) + ", 0, 1, 0, 1, 0)");
    LogFile log = MustOpen();
    Result<LoggedObservation, LogError> loaded = log.LoadObservation(counted);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.Error().Message.find("which was counted, not measured"), std::string::npos);
}

// A group an older Orvel took with no spot and no hemisphere still loads:
// the log refuses it only in what is given to it now, and names it then.
TEST(LogGroupRules, AGroupStoredWithoutSpotsStillLoads) {
    const TempWorkDir dir;
    YearTables years;
    std::int64_t id = 0;
    {
        LogFile log = MustOpen();
        Observation o = Card();
        o.Groups = {GroupOf(1, {{10.0, 10.0, 2}})};
        Result<LoggedObservation, LogError> added = log.AddObservation(o, years);
        ASSERT_LOG_OK(added);
        id = added->Record.Id;
    }
    RawExec(DefaultLogFileName,
            "INSERT INTO sunspot_group (observation_id, seq, number, measured_spots, spots, area) "
            "VALUES (" + std::to_string(id) + ", 1, 2, 0, 0, 0);"
            "UPDATE observation SET g = 2, r = 21, g_north = 1, r_north = 11");
    LogFile log = MustOpen();
    Result<LoggedObservation, LogError> loaded = log.LoadObservation(id);
    ASSERT_LOG_OK(loaded);
    ASSERT_EQ(loaded->Record.Groups.size(), 2u);
    Observation o = loaded->Record;
    o.Seeing = 'E';
    Result<LoggedObservation, LogError> edited = log.EditObservation(id, o, years);
    ASSERT_FALSE(edited);
    EXPECT_EQ(edited.Error().Message,
              "the observation of 2001-06-15 09:00:00 UT is refused: group 2 has no spot: a group counts at least one");
    // Its removal is taken, and leaves the card as the rules have it.
    ASSERT_LOG_OK(log.RemoveGroup(o.Groups[1].Id, years));
}
