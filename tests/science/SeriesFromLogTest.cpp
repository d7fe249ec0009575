// The long series read where the data is (the log's sums with the day's
// card chosen in the query, the butterfly's groups streamed) against the
// same series worked from the observations loaded whole, on a real log of
// days of several cards of every seeing, spotless cards and counted groups
// without a measured spot; and a day worked by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "log/LogFile.h"
#include "log/Sqlite.h"
#include "science/Series.h"
#include "support/TempDir.h"

namespace {

using namespace orvel;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameMeans(const std::vector<PeriodMean>& a, const std::vector<PeriodMean>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(std::to_string(a[i].Year) + "-" + std::to_string(a[i].Month));
        EXPECT_EQ(a[i].Year, b[i].Year);
        EXPECT_EQ(a[i].Month, b[i].Month);
        EXPECT_EQ(a[i].ObservingDays, b[i].ObservingDays);
        for (const auto m : {&PeriodMean::R, &PeriodMean::RN, &PeriodMean::RS, &PeriodMean::MDF})
            EXPECT_TRUE(SameBits(a[i].*m, b[i].*m)) << a[i].*m << " " << b[i].*m;
    }
}

void ExpectSamePoints(const std::vector<ButterflyPoint>& a, const std::vector<ButterflyPoint>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SameBits(a[i].Year, b[i].Year));
        EXPECT_TRUE(SameBits(a[i].Rotation, b[i].Rotation));
        EXPECT_TRUE(SameBits(a[i].Latitude, b[i].Latitude));
        EXPECT_TRUE(SameBits(a[i].Area, b[i].Area));
        EXPECT_EQ(a[i].GroupNumber, b[i].GroupNumber);
        EXPECT_EQ(a[i].ObservationId, b[i].ObservationId);
        EXPECT_EQ(std::tie(a[i].Day.Year, a[i].Day.Month, a[i].Day.Day),
                  std::tie(b[i].Day.Year, b[i].Day.Month, b[i].Day.Day));
    }
}

class SeriesFromLog : public ::testing::Test {
protected:
    orveltest::TempWorkDir dir;
    YearTables years;

    static constexpr std::optional<char> Seeings[] = {'E', 'G', 'F', 'P', '1', '2', '3', '4', '5', std::nullopt};

    // Days of one to three cards at random times and seeings, each card of
    // none to four groups: spots on the disk, or a group counted by hand
    // in a hemisphere with no spot measured.
    void SetUp() override {
        Result<LogFile, LogError> log = LogFile::Open();
        ASSERT_TRUE(log) << log.Error().Message;
        std::mt19937 random(1859);
        std::vector<Observation> cards;
        for (const auto& [first, days] : {std::pair{UTInstant{2001, 5, 20}, 85}, std::pair{UTInstant{2001, 12, 29}, 8}}) {
            for (int d = 0; d < days; ++d) {
                UTInstant day = first;
                for (int k = 0; k < d; ++k) {
                    if (++day.UTDay > (day.UTMonth == 2 ? 28 : (day.UTMonth == 4 || day.UTMonth == 6 || day.UTMonth == 9 || day.UTMonth == 11) ? 30 : 31)) {
                        day.UTDay = 1;
                        if (++day.UTMonth > 12) {
                            day.UTMonth = 1;
                            ++day.UTYear;
                        }
                    }
                }
                if (random() % 7 == 0) continue;  // clouded out
                const int n = 1 + static_cast<int>(random() % 3);
                for (int c = 0; c < n; ++c) {
                    Observation o;
                    o.Instant = day;
                    o.Instant.UTHour = 6 + 4 * c + static_cast<int>(random() % 4);
                    o.Instant.UTMinute = static_cast<int>(random() % 60);
                    o.Card = CardSetup{150.0, DiameterUnit::Millimetres, 1, 1, GridSize::Millimetre};
                    o.Seeing = Seeings[random() % std::size(Seeings)];
                    const int groups = static_cast<int>(random() % 5);
                    for (int g = 0; g < groups; ++g) {
                        Group group;
                        group.Number = g + 1;
                        if (random() % 6 == 0) {
                            group.CountedSpots = 2;
                            group.HandHemisphere = random() % 2 ? Hemisphere::North : Hemisphere::South;
                        } else {
                            const double x = -50.0 + static_cast<double>(random() % 100), y = -50.0 + static_cast<double>(random() % 100);
                            for (int s = 0; s <= static_cast<int>(random() % 3); ++s)
                                group.Spots.push_back({0, {x + s, y - s, static_cast<double>(random() % 9)}});
                        }
                        o.Groups.push_back(group);
                    }
                    cards.push_back(o);
                }
            }
        }
        Result<std::size_t, LogError> imported = log->ImportObservations(cards, years);
        ASSERT_TRUE(imported) << imported.Error().Message;
    }

    static LogFile Reading() {
        LogOpenOptions read;
        read.Access = LogAccess::ReadOnly;
        Result<LogFile, LogError> log = LogFile::Open(DefaultLogFileName, read);
        if (!log) throw std::runtime_error(log.Error().Message);
        return std::move(*log);
    }

    // Each series of the period both ways.
    static void ExpectBothWaysAlike(LogFile& log, const CalendarDate& first, const CalendarDate& last) {
        SCOPED_TRACE(std::to_string(first.Year) + "-" + std::to_string(first.Month) + "-" + std::to_string(first.Day) +
                     " to " + std::to_string(last.Year) + "-" + std::to_string(last.Month) + "-" +
                     std::to_string(last.Day));
        Result<std::vector<LoggedObservation>, LogError> cards = log.LoadDays(first, last);
        ASSERT_TRUE(cards) << cards.Error().Message;
        Result<std::vector<PeriodMean>, LogError> monthly = MonthlyMeans(log, first, last);
        Result<std::vector<PeriodMean>, LogError> yearly = YearlyMeans(log, first, last);
        Result<std::vector<ButterflyPoint>, LogError> points = ButterflyData(log, first, last);
        ASSERT_TRUE(monthly && yearly && points);
        ExpectSameMeans(*monthly, MonthlyMeans(*cards));
        ExpectSameMeans(*yearly, YearlyMeans(*cards));
        Result<MonthlyAndYearly, LogError> both = MonthlyAndYearlyMeans(log, first, last);
        ASSERT_TRUE(both);
        ExpectSameMeans(both->Monthly, *monthly);
        ExpectSameMeans(both->Yearly, *yearly);
        ExpectSamePoints(*points, ButterflyData(*cards));
        Result<LogExtent, LogError> extent = log.Extent(first, last);
        ASSERT_TRUE(extent);
        EXPECT_EQ(extent->Observations, static_cast<std::int64_t>(cards->size()));
    }
};

TEST_F(SeriesFromLog, TheQueriesGiveWhatTheObservationsLoadedWholeGive) {
    LogFile log = Reading();
    for (const auto& [first, last] : {std::pair{CalendarDate{2000, 1, 1}, CalendarDate{2002, 12, 31}},
                                      std::pair{CalendarDate{2001, 6, 14}, CalendarDate{2001, 7, 3}},
                                      std::pair{CalendarDate{2001, 12, 31}, CalendarDate{2002, 1, 1}},
                                      std::pair{CalendarDate{2001, 6, 1}, CalendarDate{2001, 6, 1}},
                                      std::pair{CalendarDate{2003, 1, 1}, CalendarDate{2003, 12, 31}}})
        ExpectBothWaysAlike(log, first, last);
    // The period is the days asked for and no more.
    Result<std::vector<PeriodMean>, LogError> none = MonthlyMeans(log, {2003, 1, 1}, {2003, 12, 31});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

// 1 September 2001 alone in its month, by hand: the day's card is the one of
// best seeing on the one scale (1 = E before G = 2), then the earliest of
// equal seeing; a spotless card is a day with R = 0.
//   07:00 P  R 40      (rank 4)
//   08:00 G  R 21      (rank 2)
//   09:00 2  R 99      (rank 2, later than G: passed over)
//   10:00 -  R 0       (no seeing noted: after all)
// gives G's 21 (g 1, f 11, north); 2 September, one spotless card: R 0.
//   September: 2 days, R = (21 + 0) / 2 = 10.5, RN = 10.5, RS = 0, MDF 0.5.
TEST_F(SeriesFromLog, TheDaysCardIsTheBestSeeingThenTheEarliest) {
    {
        Result<LogFile, LogError> log = LogFile::Open();
        ASSERT_TRUE(log);
        const auto card = [](int hour, std::optional<char> seeing, int groups, int spots) {
            Observation o;
            o.Instant = {2001, 9, 1, hour, 0, 0};
            o.Seeing = seeing;
            for (int g = 1; g <= groups; ++g) {
                Group group;
                group.Number = g;
                group.CountedSpots = spots;
                group.HandHemisphere = Hemisphere::North;
                o.Groups.push_back(group);
            }
            return o;
        };
        Observation spotless = card(9, 'E', 0, 0);
        spotless.Instant.UTDay = 2;
        for (const Observation& o : {card(7, 'P', 3, 10), card(8, 'G', 1, 11), card(9, '2', 9, 1), card(10, std::nullopt, 0, 0), spotless})
            ASSERT_TRUE(log->AddObservation(o, years));
    }
    LogFile log = Reading();
    Result<std::vector<PeriodMean>, LogError> m = MonthlyMeans(log, {2001, 9, 1}, {2001, 9, 30});
    ASSERT_TRUE(m);
    ASSERT_EQ(m->size(), 1u);
    EXPECT_EQ((*m)[0].ObservingDays, 2);
    EXPECT_EQ((*m)[0].R, 10.5);
    EXPECT_EQ((*m)[0].RN, 10.5);
    EXPECT_EQ((*m)[0].RS, 0.0);
    EXPECT_EQ((*m)[0].MDF, 0.5);
    ExpectBothWaysAlike(log, {2001, 9, 1}, {2001, 9, 30});
}

// The read indexes only speed the queries: a log without them (one an older
// Orvel made) reads the same, and gets them when it is opened for writing.
TEST_F(SeriesFromLog, ALogWithoutTheReadIndexesReadsTheSameAndGetsThem) {
    const auto indexes = [] {
        Result<sqlite::Database, LogError> db = sqlite::Database::Open(DefaultLogFileName, SQLITE_OPEN_READWRITE, "log");
        if (!db) throw std::runtime_error(db.Error().Message);
        sqlite::Statement st = db->Prepare(
            "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN ('observation_series', "
            "'sunspot_group_place')");
        return st && st.Step() == SQLITE_ROW ? st.Integer(0).value_or(-1) : -1;
    };
    EXPECT_EQ(indexes(), 2);
    {
        Result<sqlite::Database, LogError> db = sqlite::Database::Open(DefaultLogFileName, SQLITE_OPEN_READWRITE, "log");
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->Execute("DROP INDEX observation_series; DROP INDEX sunspot_group_place"));
    }
    ASSERT_EQ(indexes(), 0);
    {
        LogFile log = Reading();
        ExpectBothWaysAlike(log, {2000, 1, 1}, {2002, 12, 31});
    }
    EXPECT_EQ(indexes(), 0);  // reading never writes
    { Result<LogFile, LogError> log = LogFile::Open(); }
    EXPECT_EQ(indexes(), 2);
}

// A cell that holds no number, or a value the log would not have stored,
// written behind the log's back, is a damaged log, not a figure: the same
// rules a whole load holds the observations to.
TEST_F(SeriesFromLog, AValueTheLogWouldNotStoreIsADamagedLog) {
    struct Case {
        const char* Sql;
        bool Means;
        const char* Named;  // in the message
    };
    constexpr const char* First = " WHERE id = (SELECT MIN(id) FROM observation)";
    const std::string firstGroup = " WHERE id = (SELECT MIN(id) FROM sunspot_group WHERE latitude IS NOT NULL)";
    // Named as a whole load of the observation names it.
    const Case cases[] = {
        {"UPDATE observation SET r = 'many'", true, "observation 1: its r is not an integer"},
        {"UPDATE observation SET g = 100", true, "(2001-06-01 09:00:00 UT): its numbers: g 100 is not 0 to 99"},
        {"UPDATE observation SET r_south = -1", true, "its numbers: RS -1 is not 0 to"},
        {"UPDATE observation SET ut_month = 2, ut_day = 30", true, "(2001-02-30 09:00:00 UT): the date is not a date"},
        {"UPDATE observation SET ut_hour = 24", true, "(2001-06-01 24:00:00 UT): the time is not a time of day"},
        {"UPDATE observation SET seeing = 'X'", true, "unknown seeing 'X'"},
        {"UPDATE sunspot_group SET latitude = 'north'", false, "group 1: its latitude is not a number"},
        {"UPDATE sunspot_group SET latitude = 1e300", false, "group 1: its latitude 1e+300 is not -90 to 90"},
        {"UPDATE sunspot_group SET area = -4", false, "group 1: its area -4 is not 0 or more"},
        {"UPDATE observation SET l0 = 361", false, "its L0 361 is not 0 to 360"},
    };
    for (const Case& c : cases) {
        const std::string sql = c.Sql + std::string(std::string_view(c.Sql).starts_with("UPDATE sunspot") ? firstGroup : First);
        SCOPED_TRACE(sql);
        orveltest::TempWorkDir own;
        {
            Result<LogFile, LogError> log = LogFile::Open();
            ASSERT_TRUE(log);
            Observation o;
            o.Instant = {2001, 6, 1, 9, 0, 0};
            Group g;
            g.Number = 1;
            g.Spots.push_back({0, {10.0, 20.0, 4.0}});
            o.Groups.push_back(g);
            ASSERT_TRUE(log->AddObservation(o, years));
        }
        {
            Result<sqlite::Database, LogError> db = sqlite::Database::Open(DefaultLogFileName, SQLITE_OPEN_READWRITE, "log");
            ASSERT_TRUE(db);
            ASSERT_TRUE(db->Execute(sql));
        }
        LogFile log = Reading();
        const LogError error = [&] {
            if (c.Means) {
                Result<std::vector<PeriodMean>, LogError> m = YearlyMeans(log, {2001, 1, 1}, {2001, 12, 31});
                return m ? LogError{} : m.Error();
            }
            Result<std::vector<ButterflyPoint>, LogError> p = ButterflyData(log, {2001, 1, 1}, {2001, 12, 31});
            return p ? LogError{} : p.Error();
        }();
        EXPECT_EQ(error.Kind, LogErrorKind::Damaged);
        EXPECT_NE(error.Message.find(c.Named), std::string::npos) << error.Message;
    }
}

// The window keeps the whole log's points and shows the days asked for: a
// part of them, found by date.
TEST_F(SeriesFromLog, ThePointsOfSomeDaysAreAPartOfTheLogs) {
    LogFile log = Reading();
    Result<std::vector<ButterflyPoint>, LogError> all = ButterflyData(log, {1, 1, 1}, {9999, 12, 31});
    ASSERT_TRUE(all);
    for (const auto& [first, last] : {std::pair{CalendarDate{2001, 6, 14}, CalendarDate{2001, 7, 3}},
                                      std::pair{CalendarDate{2001, 12, 31}, CalendarDate{2002, 1, 1}},
                                      std::pair{CalendarDate{2000, 1, 1}, CalendarDate{2001, 5, 19}}}) {
        Result<std::vector<ButterflyPoint>, LogError> some = ButterflyData(log, first, last);
        ASSERT_TRUE(some);
        const std::span<const ButterflyPoint> part = PointsIn(*all, first, last);
        ExpectSamePoints(std::vector<ButterflyPoint>(part.begin(), part.end()), *some);
    }
}

}  // namespace
