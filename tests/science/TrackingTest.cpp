// Groups followed across a real log: five cards of June 2001 stored through
// LogFile in a temporary folder and read back.
//
// The cards (10:00 UT), each group placed by hand at a latitude and a CMD on
// its first card, and kept at that Carrington longitude (or moved by a
// degree, as a real group wanders) on later cards. The CMDs are the
// Carrington rate's 13.2 to 13.3 deg/day worked on:
//
//   card   date    group 1 (N12)  group 2 (S08)   group 3 (N05)  group 4 (S15)
//   D1     Jun 10  #1 W66         #2 W84          -              -
//   D2     Jun 11  #1 W79         (W97: off)      #3 E10 new     -
//   D3     Jun 12  (W92: off)     -               #3 W03         -
//   D4     Jun 23  (E122)         (E104)          (W162: off)    #4 E70 new
//   D5     Jun 25  (E95)          #5 E77 back     -              #4 E44
//
// So group 1 rotates off the west limb, group 2 goes off and comes back round
// the east limb as the observer's #5 with a new NOAA number, and groups 3 and
// 4 are new. Group 1 is not yet due back on D5 (still 5 deg behind the limb).
#include <gtest/gtest.h>

#include <vector>

#include "log/LogFile.h"
#include "science/Series.h"
#include "science/Tracking.h"
#include "support/TempDir.h"

namespace {

using namespace orvel;

struct Placed {
    int number;
    std::optional<int> noaa;
    double lat, carrington;
};

struct FiveDays : ::testing::Test {
    orveltest::TempWorkDir dir;
    YearTables years;
    const ObserverSite site{51.5, -0.1};
    const CardSetup card{150.0, DiameterUnit::Millimetres, 1, 1, GridSize::Millimetre};
    double L1 = 0;  // L0 on D1

    UTInstant Day(int month, int day) { return {2001, month, day, 10, 0, 0}; }

    // A card with each group as two spots a degree either side of its place.
    Observation Card(const UTInstant& t, const std::vector<Placed>& groups) {
        const SolarFigures sun = ComputeInstant(years, t, site.Latitude, site.Longitude);
        Observation o;
        o.Instant = t;
        o.Site = site;
        o.Card = card;
        o.Observer = "OBSV";
        for (const Placed& p : groups) {
            Group g;
            g.Number = p.number;
            g.NoaaRegion = p.noaa;
            g.Zurich = 'C';
            for (double d : {-1.0, 1.0}) {
                const ApparentPlace place = PlaceOnDisk(p.lat, p.carrington + d, sun);
                EXPECT_TRUE(place.OnDisk) << "group " << p.number << " on " << t.UTDay;
                const CardPoint xy = CardPointOf(place, card.DiskDiameter, card.FlipSign, card.MirrorSign);
                g.Spots.push_back({0, {xy.X, xy.Y, 3}});
            }
            o.Groups.push_back(g);
        }
        return o;
    }

    double L(double cmd) { return L1 + cmd; }

    std::vector<Observation> Cards() {
        L1 = ComputeInstant(years, Day(6, 10), 0, 0).L0;
        const Placed g1{1, 9500, 12.0, L(66)}, g2{2, 9501, -8.0, L(84)};
        const SolarFigures d2 = ComputeInstant(years, Day(6, 11), 0, 0);
        const Placed g3{3, 9502, 5.0, d2.L0 - 10};
        const SolarFigures d4 = ComputeInstant(years, Day(6, 23), 0, 0);
        const Placed g4{4, 9510, -15.0, d4.L0 - 70};
        Placed g2back{5, 9515, -8.0, g2.carrington + 1.0};
        return {
            Card(Day(6, 10), {g1, g2}), Card(Day(6, 11), {g1, g3}), Card(Day(6, 12), {g3}),
            Card(Day(6, 23), {g4}),     Card(Day(6, 25), {g4, g2back}),
        };
    }

    std::vector<LoggedObservation> Store(const std::vector<Observation>& cards) {
        Result<LogFile, LogError> log = LogFile::Open();
        EXPECT_TRUE(log) << log.Error().Message;
        for (const Observation& o : cards) {
            Result<LoggedObservation, LogError> added = log->AddObservation(o, years);
            EXPECT_TRUE(added) << added.Error().Message;
        }
        std::vector<LoggedObservation> all;
        for (int month : {6, 7}) {
            Result<std::vector<LoggedObservation>, LogError> m = log->LoadMonth(2001, month);
            EXPECT_TRUE(m) << m.Error().Message;
            all.insert(all.end(), m->begin(), m->end());
        }
        return all;
    }
};

std::vector<TrackMark> Marks(const Track& t) {
    std::vector<TrackMark> m;
    for (const TrackEvent& e : t.Events) m.push_back(e.Mark);
    return m;
}

std::vector<int> DaysSeen(const Track& t) {
    std::vector<int> d;
    for (const TrackPoint& p : t.Points) d.push_back(p.Instant.UTDay);
    return d;
}

std::vector<int> Numbers(const Track& t) {
    std::vector<int> n;
    for (const TrackPoint& p : t.Points) n.push_back(p.GroupNumber);
    return n;
}

std::vector<int> EventDays(const Track& t) {
    std::vector<int> d;
    for (const TrackEvent& e : t.Events) d.push_back(e.Instant.UTDay);
    return d;
}

using M = TrackMark;

TEST_F(FiveDays, OneRotatesOffOneComesBackTwoAreNew) {
    const std::vector<LoggedObservation> log = Store(Cards());
    ASSERT_EQ(log.size(), 5u);
    const std::vector<Track> tracks = TrackGroups(log);
    ASSERT_EQ(tracks.size(), 4u);

    const Track &g1 = tracks[0], &g2 = tracks[1], &g3 = tracks[2], &g4 = tracks[3];
    EXPECT_EQ(g1.Identity, 1);
    EXPECT_EQ(g4.Identity, 4);

    EXPECT_EQ(DaysSeen(g1), (std::vector<int>{10, 11}));
    EXPECT_EQ(Marks(g1), (std::vector<M>{M::New, M::Seen, M::RotatedOff}));
    EXPECT_EQ(EventDays(g1), (std::vector<int>{10, 11, 12}));

    EXPECT_EQ(DaysSeen(g2), (std::vector<int>{10, 25}));
    EXPECT_EQ(Marks(g2), (std::vector<M>{M::New, M::RotatedOff, M::Returned}));
    EXPECT_EQ(EventDays(g2), (std::vector<int>{10, 11, 25}));
    EXPECT_EQ(Numbers(g2), (std::vector<int>{2, 5}));
    EXPECT_EQ(g2.NoaaRegions(), (std::vector<int>{9501, 9515}));

    EXPECT_EQ(DaysSeen(g3), (std::vector<int>{11, 12}));
    EXPECT_EQ(Marks(g3), (std::vector<M>{M::New, M::Seen, M::RotatedOff}));
    EXPECT_EQ(EventDays(g3), (std::vector<int>{11, 12, 23}));

    EXPECT_EQ(DaysSeen(g4), (std::vector<int>{23, 25}));
    EXPECT_EQ(Marks(g4), (std::vector<M>{M::New, M::Seen}));

    // The positions, day by day, as the cards measured them: the CMDs of the
    // table above, and the prediction a linked sighting was matched to.
    // (A group's place is its spots' mean weighted by their foreshortened
    // areas, so it sits a little off the middle of its two spots.)
    EXPECT_NEAR(g1.Points[0].Cmd, 66.0, 0.1);
    EXPECT_NEAR(g1.Points[1].Cmd, 79.2, 0.3);
    EXPECT_NEAR(g1.Points[1].Latitude, 12.0, 0.1);
    EXPECT_NEAR(g2.Points[1].Cmd, -77.0, 1.0);
    ASSERT_TRUE(g2.Points[1].PredictedLong);
    // 15 days at S08 (Howard): sin^2 = 0.019369, sin^4 = 0.000375;
    // w = 2.894 - 0.008290 - 0.000139 = 2.885571 urad/s = 14.284597 deg/day;
    // (14.284597 - 14.184397) * 15 = +1.50300 deg from its D1 sighting.
    EXPECT_NEAR(LongitudeDifference(*g2.Points[1].PredictedLong, g2.Points[0].CarringtonLong), 1.503, 0.01);
    EXPECT_NEAR(*g2.Points[1].PredictedLat, g2.Points[0].Latitude, 1e-12);
    EXPECT_FALSE(g4.Points[0].PredictedLong);

    // An event not seen carries the place predicted on its card.
    const TrackEvent& off = g1.Events[2];
    EXPECT_EQ(off.Point, -1);
    ASSERT_TRUE(off.Predicted);
    EXPECT_FALSE(off.Predicted->OnDisk);
    EXPECT_NEAR(off.Predicted->Cmd, 92.4, 0.5);
    EXPECT_EQ(g2.Events[2].Point, 1);
    EXPECT_FALSE(g2.Events[0].Predicted);
}

// A sixth card, on 1 July: group 1 has spent half a rotation behind the
// limb and should now be near the central meridian (E15); group 4 should
// be at W36 and is not on the card either; group 2 (#5) is seen again.
TEST_F(FiveDays, ASixthCardFindsOneOverdueAndOneFaded) {
    std::vector<Observation> cards = Cards();
    const Placed g2{5, 9515, -8.0, L(84) + 1.5};
    cards.push_back(Card({2001, 7, 1, 10, 0, 0}, {g2}));
    const std::vector<Track> tracks = TrackGroups(Store(cards));
    ASSERT_EQ(tracks.size(), 4u);
    EXPECT_EQ(Marks(tracks[0]), (std::vector<M>{M::New, M::Seen, M::RotatedOff, M::ShouldHaveReturned}));
    EXPECT_EQ(Marks(tracks[1]), (std::vector<M>{M::New, M::RotatedOff, M::Returned, M::Seen}));
    EXPECT_EQ(Marks(tracks[3]), (std::vector<M>{M::New, M::Seen, M::Faded}));
    EXPECT_EQ(tracks[0].Events.back().Instant.UTMonth, 7);
    ASSERT_TRUE(tracks[0].Events.back().Predicted);
    EXPECT_NEAR(tracks[0].Events.back().Predicted->Cmd, -15.0, 1.0);
    EXPECT_TRUE(tracks[0].Events.back().Predicted->OnDisk);
    ASSERT_TRUE(tracks[3].Events.back().Predicted);
    EXPECT_NEAR(tracks[3].Events.back().Predicted->Cmd, 36.0, 1.0);
}

// A tolerance narrower than the group's own wander leaves the return
// unlinked: the comeback is a new group.
TEST_F(FiveDays, TheToleranceDecidesTheLink) {
    TrackOptions narrow;
    narrow.LongTolerance = 0.2;
    const std::vector<Track> tracks = TrackGroups(Store(Cards()), narrow);
    ASSERT_EQ(tracks.size(), 5u);
    EXPECT_EQ(DaysSeen(tracks[1]), (std::vector<int>{10}));
    EXPECT_EQ(DaysSeen(tracks[4]), (std::vector<int>{25}));
    EXPECT_EQ(Marks(tracks[4]), (std::vector<M>{M::New}));
}

// D1's groups predicted for D2: group 1 where D2's card has it, group 2
// behind the west limb. LoadDays gives a range of days across months.
TEST_F(FiveDays, PredictsACardsGroupsAtALaterInstant) {
    const std::vector<LoggedObservation> log = Store(Cards());
    const std::vector<GroupPrediction> p = PredictGroups(log[0], Day(6, 11), RotationRate::Howard, years);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].GroupNumber, 1);
    EXPECT_EQ(p[0].NoaaRegion, 9500);
    EXPECT_DOUBLE_EQ(p[0].At.Days, 1.0);
    EXPECT_TRUE(p[0].At.Place.OnDisk);
    const GroupFigures& seen = log[1].Figures.Groups[0];
    EXPECT_NEAR(p[0].At.Place.Cmd, *seen.Cmd, 0.1);
    EXPECT_NEAR(p[0].At.Place.Latitude, *seen.Latitude, 0.1);
    EXPECT_FALSE(p[1].At.Place.OnDisk);
    EXPECT_GT(p[1].At.Place.Cmd, 90.0);

    Result<LogFile, LogError> file = LogFile::Open();
    ASSERT_TRUE(file);
    Result<std::vector<LoggedObservation>, LogError> range = file->LoadDays({2001, 6, 11}, {2001, 6, 23});
    ASSERT_TRUE(range);
    ASSERT_EQ(range->size(), 3u);
    EXPECT_EQ(range->front().Record.Instant.UTDay, 11);
    EXPECT_EQ(range->back().Record.Instant.UTDay, 23);
    range = file->LoadDays({2001, 5, 1}, {2001, 6, 9});
    ASSERT_TRUE(range);
    EXPECT_TRUE(range->empty());
}

// NOAA 10486, the great region of October 2003, at S17W75 in the summary of
// 4 November (valid at 00:00 UT), came back round the east limb as NOAA
// 10508 at S17E75 in that of 20 November. Its Carrington longitude, from the
// ephemeris at 4 November 00:00 (L0 208.92), is 283.9; on the card of 5
// November it is predicted at W88, on the disk but at the limb; behind the
// limb for two weeks, it is predicted at E88 on 19 November, E75 on the
// 20th, E62 on the 21st and E49 on the 22nd. The cards are daily at 00:00,
// with no other group on them.
struct Halloween2003 : ::testing::Test {
    orveltest::TempWorkDir dir;
    YearTables years;
    const ObserverSite site{51.5, -0.1};
    const CardSetup card{150.0, DiameterUnit::Millimetres, 1, 1, GridSize::Millimetre};

    // One group of two spots a degree either side of latitude and CMD.
    Observation Card(int month, int day, std::optional<int> noaa, double cmd) {
        const UTInstant t{2003, month, day, 0, 0, 0};
        const SolarFigures sun = ComputeInstant(years, t, site.Latitude, site.Longitude);
        Observation o;
        o.Instant = t;
        o.Site = site;
        o.Card = card;
        if (!noaa) return o;
        Group g;
        g.Number = 1;
        g.NoaaRegion = noaa;
        for (double d : {-1.0, 1.0}) {
            const CardPoint xy = CardPointOf(PlaceOnDisk(-17.0, sun.L0 + cmd + d, sun), card.DiskDiameter, 1, 1);
            g.Spots.push_back({0, {xy.X, xy.Y, 6}});
        }
        o.Groups.push_back(g);
        return o;
    }

    // 10486 on 2 to 4 November, then cards with no group until `back`,
    // from which 10508 is on every card at its place.
    std::vector<LoggedObservation> Run(int back, int last) {
        const double lon = ComputeInstant(years, {2003, 11, 4, 0, 0, 0}, 0, 0).L0 + 75.0;
        Result<LogFile, LogError> log = LogFile::Open();
        EXPECT_TRUE(log) << log.Error().Message;
        for (int day = 2; day <= last; ++day) {
            const double l0 = ComputeInstant(years, {2003, 11, day, 0, 0, 0}, 0, 0).L0;
            const double cmd = LongitudeDifference(lon, l0);
            std::optional<int> noaa;
            if (day <= 4) noaa = 10486;
            if (day >= back) noaa = 10508;
            Result<LoggedObservation, LogError> added = log->AddObservation(Card(11, day, noaa, cmd), years);
            EXPECT_TRUE(added) << added.Error().Message;
        }
        Result<std::vector<LoggedObservation>, LogError> all = log->LoadDays({2003, 11, 1}, {2003, 11, 30});
        EXPECT_TRUE(all) << all.Error().Message;
        return *all;
    }
};

TEST_F(Halloween2003, AGroupAtTheWestLimbRotatesOffAndIsMetOnItsReturn) {
    const std::vector<Track> tracks = TrackGroups(Run(20, 21));
    ASSERT_EQ(tracks.size(), 1u);
    const Track& t = tracks[0];
    EXPECT_EQ(DaysSeen(t), (std::vector<int>{2, 3, 4, 20, 21}));
    EXPECT_EQ(Marks(t), (std::vector<M>{M::New, M::Seen, M::Seen, M::RotatedOff, M::Returned, M::Seen}));
    EXPECT_EQ(EventDays(t), (std::vector<int>{2, 3, 4, 5, 20, 21}));
    EXPECT_EQ(t.NoaaRegions(), (std::vector<int>{10486, 10508}));
    // On 5 November it is predicted on the disk, at the limb.
    ASSERT_TRUE(t.Events[3].Predicted);
    EXPECT_TRUE(t.Events[3].Predicted->OnDisk);
    EXPECT_NEAR(t.Events[3].Predicted->Cmd, 88.1, 0.3);
    // No card on the way round marks it overdue: at E88 and E75 it is not yet due.
    for (const TrackEvent& e : t.Events) EXPECT_NE(e.Mark, M::ShouldHaveReturned);
}

TEST_F(Halloween2003, ShouldHaveReturnedOnlyWellInsideTheDisk) {
    // 10508 not on the cards of 19 to 22 November.
    const std::vector<Track> tracks = TrackGroups(Run(23, 22));
    ASSERT_EQ(tracks.size(), 1u);
    const Track& t = tracks[0];
    EXPECT_EQ(Marks(t), (std::vector<M>{M::New, M::Seen, M::Seen, M::RotatedOff, M::ShouldHaveReturned}));
    EXPECT_EQ(t.Events.back().Instant.UTDay, 22);
    ASSERT_TRUE(t.Events.back().Predicted);
    EXPECT_NEAR(t.Events.back().Predicted->Cmd, -48.6, 0.5);
}

}  // namespace
