// The file's marks and versions: a new log is marked as Orvel's and is of
// the program's version; an older one is brought up a step at a time, each
// step whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LogTestSupport.h"
#include "log/LogSchema.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;

namespace {

// The steps of version 1 as the first program wrote them, and a second
// step as a later program might add one.
const SchemaStep* VersionOneStep() { return &LogSchemaSteps()[0]; }

const SchemaStep WithWeather[] = {
    *VersionOneStep(),
    {2, "ALTER TABLE observation ADD COLUMN cloud_cover REAL; "
        "CREATE INDEX observation_observer ON observation (observer);"},
};

const SchemaStep WithFailingStep[] = {
    *VersionOneStep(),
    {2, "ALTER TABLE observation ADD COLUMN cloud_cover REAL; ALTER TABLE no_such_table ADD COLUMN x REAL;"},
};

std::int64_t Version() { return RawInteger(DefaultLogFileName, "PRAGMA user_version"); }

}  // namespace

TEST(LogSchema, ANewLogIsMarkedAndOfTheProgramsVersion) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    { LogFile log = MustOpen(); }
    EXPECT_EQ(RawInteger(DefaultLogFileName, "PRAGMA application_id"), LogApplicationId);
    EXPECT_EQ(Version(), SchemaVersionOf(LogSchemaSteps()));
    EXPECT_EQ(LogSchemaSteps().front().Version, 1);
    EXPECT_EQ(RawText(DefaultLogFileName, "PRAGMA journal_mode"), "wal");  // WAL mode is kept in the file
    // Nothing but the log is left beside it once it is closed: the making
    // went through a temporary name.
    const std::map<std::string, std::string> files = FolderBytes();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->first, DefaultLogFileName);
}

TEST(LogSchema, MigratesAVersionOneLog) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    YearTables years;
    LoggedObservation stored;
    {
        LogFile log = MustOpen(DefaultLogFileName, {.Schema = std::span(VersionOneStep(), 1)});
        Result<LoggedObservation, LogError> added = log.AddObservation(SampleObservation(), years);
        ASSERT_LOG_OK(added);
        stored = *added;
    }
    ASSERT_EQ(Version(), 1);

    {
        LogFile log = MustOpen(DefaultLogFileName, {.Schema = WithWeather});
        EXPECT_EQ(Version(), 2);
        Result<LoggedObservation, LogError> loaded = log.LoadObservation(stored.Record.Id);
        ASSERT_LOG_OK(loaded);
        ExpectSameLogged(*loaded, stored);
        // And the log goes on taking records at its new version.
        ASSERT_LOG_OK(log.AddObservation(SmallObservation({2001, 6, 16, 9, 0, 0}), years));
    }
    EXPECT_EQ(RawInteger(DefaultLogFileName, "SELECT count(*) FROM pragma_table_info('observation') "
                                             "WHERE name = 'cloud_cover'"),
              1);
    // Opening it again runs no step twice.
    { LogFile log = MustOpen(DefaultLogFileName, {.Schema = WithWeather}); }
    EXPECT_EQ(RawInteger(DefaultLogFileName, "SELECT count(*) FROM observation"), 2);

    // The program that knows only version 1 now refuses it, and leaves it.
    const std::map<std::string, std::string> before = FolderBytes();
    Result<LogFile, LogError> older = LogFile::Open(DefaultLogFileName, {.Schema = std::span(VersionOneStep(), 1)});
    ASSERT_FALSE(older);
    EXPECT_EQ(older.Error().Kind, LogErrorKind::Newer);
    EXPECT_EQ(FolderBytes(), before);
}

TEST(LogSchema, AFailedStepLeavesTheVersionBefore) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    YearTables years;
    {
        LogFile log = MustOpen(DefaultLogFileName, {.Schema = std::span(VersionOneStep(), 1)});
        ASSERT_LOG_OK(log.AddObservation(SampleObservation(), years));
    }
    const std::map<std::string, std::string> before = FolderBytes();
    Result<LogFile, LogError> failed = LogFile::Open(DefaultLogFileName, {.Schema = WithFailingStep});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.Error().Message, "orvellog.sqlite: no such table: no_such_table");
    EXPECT_EQ(FolderBytes(), before);
    EXPECT_EQ(Version(), 1);
    EXPECT_EQ(RawInteger(DefaultLogFileName, "SELECT count(*) FROM pragma_table_info('observation') "
                                             "WHERE name = 'cloud_cover'"),
              0);
    // A reader of version 2 brings it up before it reads, and says so.
    Result<LogFile, LogError> reader =
        LogFile::Open(DefaultLogFileName, {.Access = LogAccess::ReadOnly, .Schema = WithWeather});
    ASSERT_LOG_OK(reader);
    EXPECT_EQ(Version(), 2);
    ASSERT_FALSE(reader->Notices().empty());
    EXPECT_EQ(reader->Notices().back(), "orvellog.sqlite was brought up from log version 1 to 2");
    Result<std::vector<LoggedObservation>, LogError> june = reader->LoadMonth(2001, 6);
    ASSERT_LOG_OK(june);
    EXPECT_EQ(june->size(), 1u);
}

// An older log whose tables are not whole (a column dropped by another
// program) is refused as damaged when it is brought up, and nothing of the
// new version is left in it (a fuzzer's finding).
TEST(LogSchema, AnOlderLogWithADamagedTableIsLeftAsItWas) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    { LogFile log = MustOpen(DefaultLogFileName, {.Schema = std::span(VersionOneStep(), 1)}); }
    RawExec(DefaultLogFileName, "ALTER TABLE observation DROP COLUMN site_latitude");
    // Out of WAL mode, as another program may leave it: the writer would put
    // it back in WAL mode, which is a change too.
    RawExec(DefaultLogFileName, "PRAGMA journal_mode = DELETE");
    const std::map<std::string, std::string> before = FolderBytes();
    Result<LogFile, LogError> opened = LogFile::Open(DefaultLogFileName);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.Error().Kind, LogErrorKind::Damaged);
    EXPECT_EQ(opened.Error().Message,
              "orvellog.sqlite is damaged: its observation table has no site_latitude column");
    EXPECT_EQ(FolderBytes(), before);
    EXPECT_EQ(Version(), 1);
}

// A log of version 1 that lacks a column of its version is refused before
// the step to version 2 writes to it: the file stays as it was (found by
// the fuzzer of the log's opening).
TEST(LogSchema, AnOlderLogRefusedIsLeftAtItsVersion) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    { LogFile log = MustOpen(DefaultLogFileName, {.Schema = std::span(VersionOneStep(), 1)}); }
    RawExec(DefaultLogFileName, "ALTER TABLE sunspot_group DROP COLUMN cmd");
    const std::map<std::string, std::string> before = FolderBytes();
    Result<LogFile, LogError> log = LogFile::Open(DefaultLogFileName);
    ASSERT_FALSE(log);
    EXPECT_EQ(log.Error().Kind, LogErrorKind::Damaged);
    EXPECT_EQ(log.Error().Message, "orvellog.sqlite is damaged: its sunspot_group table has no cmd column");
    EXPECT_EQ(Version(), 1);
    ExpectFolderUntouched(before, true);
}

// A log of version 1 whose index has its name stored as no text (a
// fuzzer's finding): the step to version 3 drops the index that SQLite
// read from it, but its row stays, beside the new index of that name, so
// that the log would no longer open. Bringing it up is refused as damage
// before anything is committed, by a writer and by a reader alike.
TEST(LogSchema, AnOlderLogWhoseStepWouldLeaveItUnreadableIsLeftAsItWas) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    { LogFile log = MustOpen(DefaultLogFileName, {.Schema = std::span(VersionOneStep(), 1)}); }
    RawExec(DefaultLogFileName, "PRAGMA journal_mode = DELETE; PRAGMA writable_schema = ON; "
                                "UPDATE sqlite_master SET name = CAST(name AS BLOB) WHERE name = 'observation_instant'");
    ASSERT_EQ(RawText(DefaultLogFileName, "SELECT typeof(name) FROM sqlite_master WHERE tbl_name = 'observation' "
                                          "AND type = 'index'"),
              "blob");
    const std::map<std::string, std::string> before = FolderBytes();
    for (const LogAccess access : {LogAccess::ReadWrite, LogAccess::ReadOnly}) {
        Result<LogFile, LogError> log = LogFile::Open(DefaultLogFileName, {.Access = access});
        ASSERT_FALSE(log);
        EXPECT_EQ(log.Error().Kind, LogErrorKind::Damaged);
        EXPECT_EQ(log.Error().Message.rfind("orvellog.sqlite is damaged: malformed database schema", 0), 0u)
            << log.Error().Message;
        EXPECT_EQ(FolderBytes(), before);
    }
    EXPECT_EQ(Version(), 1);
}

// A log of version 3 as the Orvel of that version wrote it (two observers
// at one instant): brought up to the counted cards' version, it keeps
// every observation, and then takes a counted card.
TEST(LogSchema, ALogWrittenByTheOrvelOfVersionThreeIsBroughtUp) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    std::filesystem::copy_file(std::string(ORVEL_SOURCE_DIR) + "/tests/data/logs/version3.sqlite", DefaultLogFileName);
    ASSERT_EQ(Version(), 3);
    {
        Result<LogFile, LogError> reader = LogFile::Open(DefaultLogFileName, {.Access = LogAccess::ReadOnly});
        ASSERT_LOG_OK(reader);
        ASSERT_FALSE(reader->Notices().empty());
        EXPECT_EQ(reader->Notices().back(),
                  "orvellog.sqlite was brought up from log version 3 to " + std::to_string(SchemaVersionOf(LogSchemaSteps())));
        Result<std::vector<LoggedObservation>, LogError> march = reader->LoadMonth(2024, 3);
        ASSERT_LOG_OK(march);
        ASSERT_EQ(march->size(), 3u);
        struct Seen {
            std::string Observer;
            int Day, g, f, R;
            std::size_t Spots;
        };
        const Seen expected[] = {{"ABC", 5, 2, 3, 23, 3}, {"XYZ", 5, 1, 1, 11, 1}, {"ABC", 6, 1, 1, 11, 1}};
        for (std::size_t i = 0; i < 3; ++i) {
            const LoggedObservation& lo = (*march)[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(lo.Record.Observer, expected[i].Observer);
            EXPECT_EQ(lo.Record.Instant.UTDay, expected[i].Day);
            EXPECT_EQ(lo.Figures.Numbers.g, expected[i].g);
            EXPECT_EQ(lo.Figures.Numbers.f, expected[i].f);
            EXPECT_EQ(lo.Figures.Numbers.R, expected[i].R);
            std::size_t spots = 0;
            for (const Group& g : lo.Record.Groups) spots += g.Spots.size();
            EXPECT_EQ(spots, expected[i].Spots);
            EXPECT_EQ(CardKindOf(lo.Record), CardKind::Measured);
        }
        EXPECT_EQ((*march)[0].Record.Groups[0].NoaaRegion, 13599);
    }
    EXPECT_EQ(Version(), SchemaVersionOf(LogSchemaSteps()));
    YearTables years;
    Observation counted = SmallObservation({2024, 3, 7, 8, 0, 0}, 0);
    counted.Groups.clear();
    counted.Observer = "ABC";
    counted.Counted = CountedCard{{2, 5}, {1, 1}};
    LogFile log = MustOpen();
    Result<LoggedObservation, LogError> added = log.AddObservation(counted, years);
    ASSERT_LOG_OK(added);
    EXPECT_EQ(CardKindOf(added->Record), CardKind::Counted);
    EXPECT_EQ(added->Figures.Numbers.R, 36);
}

// Rows as the first version of the program wrote them, in its own SQL, open
// and load in this one: what every later step must keep true.
TEST(LogSchema, RowsWrittenByVersionOneLoad) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    { LogFile log = MustOpen(DefaultLogFileName, {.Schema = std::span(VersionOneStep(), 1)}); }
    RawExec(DefaultLogFileName, R"sql(
        INSERT INTO observation VALUES (5, 1995, 3, 9, 8, 15, 30, 47.25, 8.5, 150.0, 'mm', 1, 1, 'mm', 'ZRH', 'E',
            0.6, '', 0.12, 1.5, -7.2, 300.5, -24.1, 32, 9.5, 1893, 35.0, 130.0, 'datafile',
            1, 2, 12, 1, 0, 2, 0, 12, 0, 7.2);
        INSERT INTO sunspot_group VALUES (8, 5, 0, 3, 7440, 'C', 'Cao', NULL, NULL,
            2, 2, 12.5, -20.0, 280.5, 24.0, 3.0, 1.5, 'N');
        INSERT INTO spot VALUES (11, 8, 0, -20.0, 25.0, 4.0, 1, 21.0, 12.0, 281.0, 16.0, -19.5, 'NE');
        INSERT INTO spot VALUES (12, 8, 1, -22.0, 24.0, 2.0, 1, 22.0, 13.0, 279.0, 8.0, -21.5, 'NE');
    )sql");
    LogFile log = MustOpen();
    Result<std::vector<LoggedObservation>, LogError> march = log.LoadMonth(1995, 3);
    ASSERT_LOG_OK(march);
    ASSERT_EQ(march->size(), 1u);
    const LoggedObservation& lo = march->front();
    EXPECT_EQ(lo.Record.Id, 5);
    EXPECT_EQ(lo.Record.Observer, "ZRH");
    EXPECT_EQ(lo.Record.Seeing, 'E');
    EXPECT_EQ(lo.Figures.Sun.Source, TableSource::DataFile);
    EXPECT_EQ(lo.Figures.Sun.CRNumber, 1893);
    EXPECT_EQ(lo.Figures.Numbers.R, 12);
    EXPECT_EQ(lo.Figures.Numbers.kR, 7.2);
    ASSERT_EQ(lo.Record.Groups.size(), 1u);
    EXPECT_EQ(lo.Record.Groups[0].McIntosh, "Cao");
    EXPECT_EQ(lo.Figures.Groups[0].Hemisphere, Hemisphere::North);
    ASSERT_EQ(lo.Record.Groups[0].Spots.size(), 2u);
    EXPECT_EQ(lo.Record.Groups[0].Spots[1].Id, 12);
    ASSERT_TRUE(lo.Figures.Spots[0][0].Reduced.Position);
    EXPECT_EQ(lo.Figures.Spots[0][0].Reduced.Position->SpotLat, 12.0);
    EXPECT_EQ(lo.Figures.Spots[0][0].Quadrant, Quadrant::NE);
    EXPECT_EQ(lo.Figures.Spots[0][0].Reduced.LatLabel, LatText(lo.Figures.Spots[0][0].Reduced.Position));
}
