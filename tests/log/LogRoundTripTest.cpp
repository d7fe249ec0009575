// An observation stored and loaded back: inputs and figures to the bit,
// through every query, and through closing and opening the file again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "LogTestSupport.h"
#include "ephemeris/DataFile.h"
#include "ephemeris/FormulaYear.h"
#include "log/Sqlite.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;

TEST(LogRoundTrip, ObservationWithGroupsInBothHemispheres) {
    const TempWorkDir dir;
    const Observation sample = SampleObservation();
    YearTables years;
    const ObservationFigures reduced = ReduceObservation(sample, years);
    // The sample is what it says: groups north and south, a spot near the
    // limb, a group of no measured spot.
    ASSERT_EQ(reduced.Groups[0].Hemisphere, Hemisphere::North);
    ASSERT_EQ(reduced.Groups[1].Hemisphere, Hemisphere::South);
    ASSERT_TRUE(reduced.Spots[2][0].Reduced.Position);
    ASSERT_TRUE(reduced.Spots[2][0].Reduced.AreaLabel.red);
    ASSERT_EQ(reduced.Groups[3].Hemisphere, Hemisphere::South);
    ASSERT_EQ(reduced.Sun.Source, TableSource::BuiltIn);
    ASSERT_GT(reduced.Numbers.RN, 0);
    ASSERT_GT(reduced.Numbers.RS, 0);

    LoggedObservation stored;
    {
        LogFile log = MustOpen();
        Result<LoggedObservation, LogError> added = log.AddObservation(sample, years);
        ASSERT_LOG_OK(added);
        stored = *added;
        ExpectSameRecord(stored.Record, sample, false);
        ExpectSameFigures(stored.Figures, reduced);
        EXPECT_NE(stored.Record.Id, 0);
        for (const Group& g : stored.Record.Groups) {
            EXPECT_NE(g.Id, 0);
            for (const LoggedSpot& s : g.Spots) EXPECT_NE(s.Id, 0);
        }

        Result<LoggedObservation, LogError> byId = log.LoadObservation(stored.Record.Id);
        ASSERT_LOG_OK(byId);
        ExpectSameLogged(*byId, stored);
        Result<std::optional<LoggedObservation>, LogError> atInstant = log.FindObservationAt(sample.Instant);
        ASSERT_LOG_OK(atInstant);
        ASSERT_TRUE(atInstant->has_value());
        ExpectSameLogged(**atInstant, stored);
    }
    // Closed (the WAL checkpointed into the file) and opened again.
    LogFile log = MustOpen();
    Result<std::vector<LoggedObservation>, LogError> month = log.LoadMonth(2001, 6);
    ASSERT_LOG_OK(month);
    ASSERT_EQ(month->size(), 1u);
    ExpectSameLogged(month->front(), stored);
    // The -0.0 of a spot's x came back with its sign.
    EXPECT_TRUE(std::signbit(month->front().Record.Groups[0].Spots[1].Measure.X));
}

// The figures are those reduced when the observation was stored, from the
// ephemeris then at hand, not whatever the program would compute today.
TEST(LogRoundTrip, FiguresAreThoseOfTheTimeOfStoring) {
    const TempWorkDir dir;
    const Observation sample = SampleObservation();
    YearTables formulas;
    for (int year : {2001, 2002}) {
        EphemerisYear table;
        table.TableYear = year;
        table.DataFileName = DataFileNameFor(year);
        table.TableDays = ComputeYear(year, table.YearTable);
        formulas.Hold(table, TableSource::Computed);
    }
    const ObservationFigures then = ReduceObservation(sample, formulas);
    {
        LogFile log = MustOpen();
        ASSERT_LOG_OK(log.AddObservation(sample, formulas));
    }
    YearTables builtIn;
    const ObservationFigures now = ReduceObservation(sample, builtIn);
    ASSERT_NE(now.Sun.L0, then.Sun.L0);

    LogFile log = MustOpen();
    Result<std::optional<LoggedObservation>, LogError> loaded = log.FindObservationAt(sample.Instant);
    ASSERT_LOG_OK(loaded);
    ASSERT_TRUE(loaded->has_value());
    EXPECT_EQ((*loaded)->Figures.Sun.Source, TableSource::Computed);
    ExpectSameFigures((*loaded)->Figures, then);
    EXPECT_EQ(RawInteger(DefaultLogFileName, "SELECT count(*) FROM observation WHERE row_source = 'computed'"), 1);
}

TEST(LogRoundTrip, Queries) {
    const TempWorkDir dir;
    LogFile log = MustOpen();
    YearTables years;
    const UTInstant instants[] = {
        {2001, 5, 31, 23, 59, 59}, {2001, 6, 1, 0, 0, 0}, {2001, 6, 1, 9, 15, 0},
        {2001, 6, 30, 12, 0, 0},   {2001, 7, 1, 6, 0, 0},  {2002, 6, 10, 8, 0, 0},
    };
    for (std::size_t i = 0; i < std::size(instants); ++i)
        ASSERT_LOG_OK(log.AddObservation(SmallObservation(instants[i], static_cast<int>(i) + 1), years));

    // June 2001: the first of the month to the last, both days whole.
    Result<std::vector<ObservationSummary>, LogError> june = log.ListObservations({2001, 6, 1}, {2001, 6, 30});
    ASSERT_LOG_OK(june);
    ASSERT_EQ(june->size(), 3u);
    EXPECT_EQ((*june)[0].Instant.UTDay, 30);  // newest first
    EXPECT_EQ((*june)[1].Instant.UTHour, 9);
    EXPECT_EQ((*june)[2].Instant.UTHour, 0);
    // One group of 4 spots: R = 10 + 4, all in the north.
    EXPECT_EQ((*june)[0].Numbers.R, 14);
    EXPECT_EQ((*june)[0].Numbers.RN, 14);
    EXPECT_EQ((*june)[0].Numbers.RS, 0);
    EXPECT_EQ((*june)[0].Observer, "OBSV");

    Result<std::vector<ObservationSummary>, LogError> all = log.ListObservations({1, 1, 1}, {9999, 12, 31});
    ASSERT_LOG_OK(all);
    EXPECT_EQ(all->size(), std::size(instants));
    Result<std::vector<ObservationSummary>, LogError> none = log.ListObservations({2001, 6, 2}, {2001, 6, 29});
    ASSERT_LOG_OK(none);
    EXPECT_TRUE(none->empty());

    Result<std::vector<LoggedObservation>, LogError> month = log.LoadMonth(2001, 6);
    ASSERT_LOG_OK(month);
    ASSERT_EQ(month->size(), 3u);
    EXPECT_EQ((*month)[0].Record.Instant.UTHour, 0);  // oldest first
    EXPECT_EQ((*month)[2].Record.Instant.UTDay, 30);
    for (const LoggedObservation& lo : *month) {
        Result<LoggedObservation, LogError> one = log.LoadObservation(lo.Record.Id);
        ASSERT_LOG_OK(one);
        ExpectSameLogged(*one, lo);
    }

    Result<std::optional<LoggedObservation>, LogError> absent = log.FindObservationAt({2001, 6, 1, 9, 15, 1});
    ASSERT_LOG_OK(absent);
    EXPECT_FALSE(absent->has_value());
    Result<LoggedObservation, LogError> noSuch = log.LoadObservation(999);
    ASSERT_FALSE(noSuch);
    EXPECT_EQ(noSuch.Error().Kind, LogErrorKind::NotFound);
    EXPECT_EQ(FileNamed(noSuch.Error().Message), "there is no observation 999 in orvellog.sqlite");
}

// Doubles through a real file to the bit, those that SQLite's REAL does
// not keep as they are (NaN, -0.0) among them.
TEST(LogRoundTrip, DoublesKeepEveryBit) {
    const TempWorkDir dir;
    double payloadNaN = 0;
    const std::uint64_t payloadBits = 0x7FF8000000ABCDEFull;
    std::memcpy(&payloadNaN, &payloadBits, sizeof payloadNaN);
    const double values[] = {
        -0.0, 0.0, 1.0, -1.5, 0.1, 150.0, 1e300, std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), payloadNaN,
    };
    Result<sqlite::Database, LogError> db =
        sqlite::Database::Open("doubles.sqlite", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "doubles.sqlite");
    ASSERT_LOG_OK(db);
    ASSERT_LOG_OK(db->Execute("CREATE TABLE t (i INTEGER PRIMARY KEY, x REAL NOT NULL)"));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        sqlite::Statement st = db->Prepare("INSERT INTO t VALUES (?1, ?2)");
        st.BindInteger(1, static_cast<std::int64_t>(i));
        st.BindReal(2, values[i]);
        ASSERT_EQ(st.Step(), SQLITE_DONE);
    }
    ASSERT_TRUE(db->Close());
    Result<sqlite::Database, LogError> again = sqlite::Database::Open("doubles.sqlite", SQLITE_OPEN_READONLY, "doubles");
    ASSERT_LOG_OK(again);
    sqlite::Statement st = again->Prepare("SELECT x FROM t ORDER BY i");
    for (const double expected : values) {
        ASSERT_EQ(st.Step(), SQLITE_ROW);
        const std::optional<double> got = st.Real(0);
        ASSERT_TRUE(got);
        EXPECT_EQ(std::memcmp(&*got, &expected, sizeof expected), 0) << expected;
    }
    EXPECT_EQ(st.Step(), SQLITE_DONE);
}

// A name is only a name: one that looks like an SQLite URI, with a query
// and an escape in it, is the file of that name in the working directory.
TEST(LogRoundTrip, ANameThatLooksLikeAUri) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    const std::string name = "file:log?mode=memory&vfs=unix-none#%41 .sqlite";
    YearTables years;
    {
        LogFile log = MustOpen(name);
        ASSERT_LOG_OK(log.AddObservation(SampleObservation(), years));
    }
    const std::map<std::string, std::string> files = FolderBytes();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->first, name);
    LogFile log = MustOpen(name, {.Access = LogAccess::ReadOnly});
    Result<std::vector<LoggedObservation>, LogError> june = log.LoadMonth(2001, 6);
    ASSERT_LOG_OK(june);
    EXPECT_EQ(june->size(), 1u);
}
