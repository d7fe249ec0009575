// What the log refuses, each with a message that names the file and what is
// wrong, and with every file in the folder left byte for byte as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>

#include "LogTestSupport.h"
#include "log/LogSchema.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;

namespace {

// A log with one observation, closed.
void MakeLog(const std::string& path = DefaultLogFileName) {
    // The log is a local, so it closes when this function returns and the callers can then change
    // or compare the file.
    YearTables years;
    LogFile log = MustOpen(path);
    Result<LoggedObservation, LogError> added = log.AddObservation(SampleObservation(), years);
    // An ASSERT in a helper would only return from the helper and let the test run on without its
    // log; an exception ends the test.
    if (!added) throw std::runtime_error(added.Error().Message);
}

// The seed is fixed and the standard defines the output of mt19937, so each run writes the same
// bytes and a failure can be repeated.
std::string RandomBytes(std::size_t n) {
    std::mt19937 random(12345);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

}  // namespace

// Each case makes its file in a folder of its own, then opens it for writing and for reading. Both
// must fail with the same kind and message, and the folder is compared after the two attempts.
TEST(LogOpenRefuses, FilesThatAreNotALog) {
    SQLITE_FILE_ONLY();
    struct Case {
        const char* what;
        std::function<void()> make;
        LogErrorKind kind;
        std::string message;
        bool orvelLog = false;  // marked as an Orvel log: SQLite's -wal and -shm may come beside it
    };
    // The makers below hold this string by reference and run only in the loop, once the folder of
    // their case is there, so it must outlive the table.
    const std::string name = DefaultLogFileName;
    const Case cases[] = {
        {"a text file", [&] { std::ofstream(name) << "2001-06-15 10:30 group 1\n"; }, LogErrorKind::NotALog,
         "orvellog.sqlite is not an Orvel log (it is not an SQLite database)"},
        {"random bytes", [&] { std::ofstream(name, std::ios::binary) << RandomBytes(8192); }, LogErrorKind::NotALog,
         "orvellog.sqlite is not an Orvel log (it is not an SQLite database)"},
        {"an empty file", [&] { std::ofstream{name}; }, LogErrorKind::NotALog,
         "orvellog.sqlite is not an Orvel log (it is empty)"},
        {"a folder", [&] { std::filesystem::create_directory(name); }, LogErrorKind::NotALog,
         "orvellog.sqlite is not an Orvel log (it is not a regular file)"},
        {"another program's database", [&] { RawExec(name, "CREATE TABLE person (name TEXT); INSERT INTO person "
                                                           "VALUES ('Ann')"); },
         LogErrorKind::NotALog, "orvellog.sqlite is not an Orvel log (it has no observation table)"},
        {"another program's database in WAL mode",
         [&] { RawExec(name, "PRAGMA journal_mode=WAL; CREATE TABLE person (name TEXT)"); }, LogErrorKind::NotALog,
         "orvellog.sqlite is not an Orvel log (it has no observation table)"},
        {"another program's observation table",
         [&] { RawExec(name, "CREATE TABLE observation (id INTEGER PRIMARY KEY, seen TEXT)"); },
         LogErrorKind::NotALog, "orvellog.sqlite is not an Orvel log (it has no sunspot_group table)"},
        {"a log with its page of tables overwritten",
         [&] {
             // The file has to be a complete, closed log before its bytes are overwritten. Opening
             // it with both in and out keeps the rest of its contents instead of truncating it.
             MakeLog();
             std::fstream f(name, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(100);  // past the header, into the table of tables
             // 100 + 3996 = 4096, SQLite's default page size: the header still says SQLite while
             // the rest of the first page is noise. That is why the case expects Damaged and not
             // NotALog.
             f << RandomBytes(3996);
         },
         LogErrorKind::Damaged, "orvellog.sqlite is damaged: database disk image is malformed", true},
        {"a log with a table dropped",
         [&] {
             // The file began as a log, so a missing table counts as damage. The foreign database
             // above, which also lacks a table, is expected to be NotALog instead.
             MakeLog();
             RawExec(name, "DROP TABLE spot");
         },
         LogErrorKind::Damaged, "orvellog.sqlite is damaged: it has no spot table", true},
        {"a log with a column renamed",
         [&] {
             MakeLog();
             // The table is still there under its own name, so the open has to look at columns as
             // well as tables to refuse this one.
             RawExec(name, "ALTER TABLE sunspot_group RENAME COLUMN mcintosh TO mc");
         },
         LogErrorKind::Damaged, "orvellog.sqlite is damaged: its sunspot_group table has no mcintosh column", true},
        {"a log with no version",
         [&] {
             MakeLog();
             // 0 is also what SQLite gives a database whose version was never set. With the log's
             // tables in place it is expected to be damage, not a new log to fill.
             RawExec(name, "PRAGMA user_version = 0");
         },
         LogErrorKind::Damaged, "orvellog.sqlite is damaged: it has no log version", true},
        {"a log of a newer Orvel",
         [&] {
             MakeLog();
             // The number must stay above the newest version in LogSchemaSteps(), or this case no
             // longer stands for a newer log. The other number in the message is computed, so it
             // follows when a step is added.
             RawExec(name, "PRAGMA user_version = 7");
         },
         LogErrorKind::Newer,
         "orvellog.sqlite was written by a newer Orvel (log version 7; this one knows versions up to " +
             std::to_string(SchemaVersionOf(LogSchemaSteps())) + "); it is left as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempWorkDir dir;
        c.make();
        // Taken after the file is made and before the first open, so that whatever an open changes
        // shows up in the comparison.
        const std::map<std::string, std::string> before = FolderBytes();
        // Writing comes first: if that attempt repaired or altered the file, the read-only attempt
        // would meet something else and its message could differ.
        for (const LogAccess access : {LogAccess::ReadWrite, LogAccess::ReadOnly}) {
            Result<LogFile, LogError> log = LogFile::Open(DefaultLogFileName, {access});
            ASSERT_FALSE(log);
            EXPECT_EQ(log.Error().Kind, c.kind);
            EXPECT_EQ(log.Error().Message, c.message);
        }
        // For files marked as an Orvel log the flag allows SQLite's side files; for the foreign
        // ones nothing may be added.
        ExpectFolderUntouched(before, c.orvelLog);
    }
}

// A log damaged in its rows rather than its tables opens, and the load that
// meets the damage says so.
TEST(LogOpenRefuses, RowsThatAreNotWhatTheirColumnsHold) {
    // The statements depend on SQLite keeping a value whose type is not that of its column, such
    // as text in a numeric one.
    SQLITE_FILE_ONLY();
    struct Case {
        const char* what;
        const char* sql;
        std::string message;
    };
    // The grid column has a CHECK constraint, so that case switches the checks off for its own
    // connection before it stores 'cm'. The other updates go through with the checks on. Each
    // message names the row that holds the bad value, be it an observation, a group or a spot.
    const Case cases[] = {
        {"a figure that is text", "UPDATE observation SET b0 = 'north'",
         "orvellog.sqlite is damaged: observation 1: its b0 is not a number"},
        {"an unknown grid", "PRAGMA ignore_check_constraints = ON; UPDATE observation SET grid = 'cm'",
         "orvellog.sqlite is damaged: observation 1: its grid holds the unknown value 'cm'"},
        {"a spot area of two bytes", "UPDATE spot SET area = x'0102' WHERE id = 2",
         "orvellog.sqlite is damaged: spot 2: its area is not a number"},
        {"a Zurich class of two letters", "UPDATE sunspot_group SET zurich = 'DE' WHERE number = 2",
         "orvellog.sqlite is damaged: group 2: its zurich is not one letter"},
        // Found by the reports fuzzer: an integer in the column is kept as
        // its text, which the groups report showed as the class.
        {"an unknown McIntosh class", "UPDATE sunspot_group SET mcintosh = -9223372036854775808 WHERE number = 1",
         "orvellog.sqlite is damaged: group 1: its mcintosh holds the unknown value '-9223372036854775808'"},
        {"a Zurich class the scheme has not", "UPDATE sunspot_group SET zurich = 'I' WHERE number = 2",
         "orvellog.sqlite is damaged: group 2: its zurich holds the unknown value 'I'"},
        {"a spot on the disk without a position", "UPDATE spot SET rho = NULL WHERE id = 1",
         "orvellog.sqlite is damaged: spot 1 has its position and its on_disk at odds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempWorkDir dir;
        MakeLog();
        RawExec(DefaultLogFileName, c.sql);
        // This open must succeed: the tables and columns are whole, and the bad value is met only
        // when the rows are read.
        LogFile log = MustOpen();
        Result<std::vector<LoggedObservation>, LogError> month = log.LoadMonth(2001, 6);
        // One bad row fails the whole month; the caller gets an error and no partial list.
        ASSERT_FALSE(month);
        EXPECT_EQ(month.Error().Kind, LogErrorKind::Damaged);
        EXPECT_EQ(month.Error().Message, c.message);
    }
}

// Every value a load meets passes the rule it was stored by, or the log is
// damaged, with the observation and what is wrong: a file changed behind
// the log's back never shows a time of 25 hours, an observer code that
// forges a report's line, or a figure of NaN or 1e300.
TEST(LogOpenRefuses, StoredValuesThatBreakTheirRule) {
    struct Case {
        const char* what;
        const char* sql;
        std::string message;
    };
    // The prefix shows the instant as it is stored. The cases that change the hour or the day
    // therefore spell out their own, such as 25:30:00, and the last McIntosh case has a message
    // without an instant.
    const std::string where = "orvellog.sqlite is damaged: observation 1 (2001-06-15 10:30:00 UT): ";
    // The values fail in different ways. -294967296 is what 4000000000 becomes in 32 bits
    // (4000000000 - 4294967296). 9e999 is too large for a double and is read as inf, while 1e300
    // is a finite number that only a range check can catch. char(10) stores a real line break,
    // which the message must show as a backslash and an n.
    const Case cases[] = {
        {"an hour of 25", "UPDATE observation SET ut_hour = 25",
         "orvellog.sqlite is damaged: observation 1 (2001-06-15 25:30:00 UT): the time is not a time of day"},
        {"the 31st of June", "UPDATE observation SET ut_day = 31",
         "orvellog.sqlite is damaged: observation 1 (2001-06-31 10:30:00 UT): the date is not a date of the "
         "calendar"},
        {"a seeing the scales have not", "UPDATE observation SET seeing = 'X'",
         where + "unknown seeing 'X' (E, G, F, P or 1 to 5)"},
        {"an observer code with a line break", "UPDATE observation SET observer = 'A' || char(10) || 'B'",
         where + "the observer code 'A\\nB' is not one: a code has at most 8 letters and digits (A to Z, a to z, "
                 "0 to 9)"},
        {"a count past the bound", "UPDATE sunspot_group SET counted_spots = 100000 WHERE number = 2",
         where + "group 2: a group holds at most 999 spots; 100000 are counted"},
        {"an f that wrapped", "UPDATE observation SET f = -294967296",
         where + "its numbers: f -294967296 is not 0 to 999"},
        {"a latitude of inf", "UPDATE sunspot_group SET latitude = 9e999 WHERE number = 1",
         where + "group 1: its latitude inf is not -90 to 90"},
        {"a spot latitude of 1e300", "UPDATE spot SET latitude = 1e300 WHERE id = 1",
         where + "group 1, spot 1: its latitude 1e+300 is not -90 to 90"},
        // NaN is kept as the 8 bytes of its IEEE 754 form, as the log writes it.
        {"a CMD of NaN", "UPDATE sunspot_group SET cmd = x'000000000000F87F' WHERE number = 1",
         where + "group 1: its CMD nan is not -180 to 180"},
        {"an L0 past the circle", "UPDATE observation SET l0 = 400", where + "the Sun's figures: its L0 400 is not 0 to 360"},
        {"a negative area", "UPDATE spot SET area = -1 WHERE id = 2", where + "group 1, spot 2: its area -1 is not 0 or more"},
        {"a McIntosh class with a line break", "UPDATE sunspot_group SET mcintosh = 'Dac' || char(10) WHERE number = 1",
         "orvellog.sqlite is damaged: group 1: its mcintosh holds the unknown value 'Dac\\n'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempWorkDir dir;
        MakeLog();
        if (LogTestsOnServer()) {
            // A value of another type, or SQLite's own functions: the
            // server's types refuse the damage itself.
            try {
                RawExec(DefaultLogFileName, c.sql);
            } catch (const std::runtime_error&) {
                // The damage could not be stored, so there is nothing left to load. Updates that
                // the server accepts go on to the same checks as a file.
                continue;
            }
        } else {
            RawExec(DefaultLogFileName, c.sql);
        }
        LogFile log = MustOpen(DefaultLogFileName, {LogAccess::ReadOnly});
        // The month and the single day must both meet the damaged row and give the same message.
        // In the case of 31 June the stored day is 31, yet the range of the 15th is still expected
        // to find the row, so a range cannot be chosen by ut_day alone.
        for (const Result<std::vector<LoggedObservation>, LogError>& loaded :
             {log.LoadMonth(2001, 6), log.LoadDays({2001, 6, 15}, {2001, 6, 15})}) {
            ASSERT_FALSE(loaded);
            EXPECT_EQ(loaded.Error().Kind, LogErrorKind::Damaged);
            EXPECT_EQ(FileNamed(loaded.Error().Message), c.message);
            // The stored line breaks have to reach the message escaped, or one error would spread
            // over two lines.
            EXPECT_EQ(loaded.Error().Message.find('\n'), std::string::npos);
        }
        // A listing reads the observation's own row: it meets what lies there.
        Result<std::vector<ObservationSummary>, LogError> list = log.ListObservations({2001, 1, 1}, {2001, 12, 31});
        // The listing should fail for the hour, day, observer and f cases. L0 and seeing lie in
        // the same row but are not expected to stop it, and damage in a group or spot goes unseen.
        // The test goes by the text of the SQL, so a new case that names l0 or seeing anywhere
        // counts as one the listing passes.
        const bool inTheRow = std::string(c.sql).starts_with("UPDATE observation") &&
                              std::string(c.sql).find("l0") == std::string::npos &&
                              std::string(c.sql).find("seeing") == std::string::npos;
        EXPECT_EQ(!list, inTheRow) << (list ? "listed" : list.Error().Message);
    }
}

// Each case spoils one thing in a good record and offers it by all three ways of writing: add,
// import and edit. The rule and its wording must be the same whichever way is taken.
TEST(LogRefuses, RecordsThatAreNotObservations) {
    struct Case {
        const char* what;
        std::function<void(Observation&)> spoil;
        std::string problem;
        // The sample's 10:30 moved to hour 14. Only the cases that spoil the date or the time give
        // their own.
        std::string instant = "2001-06-15 14:30:00 UT";
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Some cases fix the order of the checks. With 999 spots in group 1 each group is within its
    // bound, and only the card's sum of 1006 is refused. With two groups of 2000000000 the sum
    // would be 4000000000, past the 2147483647 of a 32-bit int, so the bound on a group must be
    // applied before the counts are added; the expected message names group 1. Control characters
    // in a code are shown escaped in the message, but a letter of another script is shown as it
    // is.
    const Case cases[] = {
        {"a duplicate group number", [](Observation& o) { o.Groups[1].Number = 1; }, "group 1 is there twice"},
        {"an unknown Zurich class", [](Observation& o) { o.Groups[0].Zurich = 'I'; },
         "group 1: unknown Zurich class 'I' (A to J, no I)"},
        {"an unknown McIntosh class", [](Observation& o) { o.Groups[0].McIntosh = "Drc"; },
         "group 1: unknown McIntosh class 'Drc'"},
        {"a date not in the calendar", [](Observation& o) { o.Instant.UTDay = 31; },
         "the date is not a date of the calendar", "2001-06-31 14:30:00 UT"},
        {"a time not of the day", [](Observation& o) { o.Instant.UTMinute = 60; }, "the time is not a time of day",
         "2001-06-15 14:60:00 UT"},
        {"unknown seeing", [](Observation& o) { o.Seeing = 'X'; }, "unknown seeing 'X' (E, G, F, P or 1 to 5)"},
        {"no disk", [](Observation& o) { o.Card.DiskDiameter = 0; }, "the disk diameter must be greater than 0"},
        {"fewer spots counted than measured", [](Observation& o) { o.Groups[0].CountedSpots = 2; },
         "group 1: fewer spots counted (2) than measured (3)"},
        {"a NOAA region of 0", [](Observation& o) { o.Groups[0].NoaaRegion = 0; },
         "group 1: a NOAA region number is above 0"},
        {"a spot at NaN", [nan](Observation& o) { o.Groups[1].Spots[0].Measure.Y = nan; },
         "group 2, spot 1: its x and y must be numbers of mm"},
        {"negative squares", [](Observation& o) { o.Groups[0].Spots[2].Measure.Squares = -1; },
         "group 1, spot 3: its squares must be 0 or more"},
        {"a latitude beyond the pole", [](Observation& o) { o.Site.Latitude = 91; },
         "the observer's latitude must be -90 to 90 degrees"},
        {"a longitude of NaN", [nan](Observation& o) { o.Site.Longitude = nan; },
         "the observer's longitude must be -180 to 180 degrees"},
        {"a flip sign of 0", [](Observation& o) { o.Card.FlipSign = 0; },
         "the flip and mirror signs must be +1 or -1"},
        {"a personal factor of 0", [](Observation& o) { o.PersonalFactor = 0.0; },
         "the personal factor k must be a number above 0"},
        // An observer code is what the networks take: a line break would
        // forge a header line of the AAVSO report, a space split the USSPS
        // station group, an escape reach the terminal.
        {"a code with a line break", [](Observation& o) { o.Observer = "ABC\nSolar data from: XYZ"; },
         "the observer code 'ABC\\nSolar data from: XYZ' is not one: a code has at most 8 letters and digits (A "
         "to Z, a to z, 0 to 9)"},
        {"a code with a space", [](Observation& o) { o.Observer = "AB C"; },
         "the observer code 'AB C' is not one: a code has at most 8 letters and digits (A to Z, a to z, 0 to 9)"},
        {"a code with a terminal escape", [](Observation& o) { o.Observer = "\x1b[31mA"; },
         "the observer code '\\x1B[31mA' is not one: a code has at most 8 letters and digits (A to Z, a to z, 0 "
         "to 9)"},
        {"a code too long", [](Observation& o) { o.Observer = "ABCDEFGHI"; },
         "the observer code 'ABCDEFGHI' is not one: a code has at most 8 letters and digits (A to Z, a to z, 0 to "
         "9)"},
        {"a code of another script", [](Observation& o) { o.Observer = "\u00c5SA"; },
         "the observer code '\u00c5SA' is not one: a code has at most 8 letters and digits (A to Z, a to z, 0 to 9)"},
        // Counts bounded far above any real Sun.
        {"a group of 1000 spots", [](Observation& o) { o.Groups[1].CountedSpots = 1000; },
         "group 2: a group holds at most 999 spots; 1000 are counted"},
        {"a negative count", [](Observation& o) { o.Groups[1].CountedSpots = -5; },
         "group 2: a count of spots is 0 or more"},
        {"a card of more than 999 spots", [](Observation& o) { o.Groups[0].CountedSpots = 999; },
         "a card holds at most 999 spots; this one has 1006"},
        {"two groups of 2,000,000,000 spots, whose sum would wrap an int",
         [](Observation& o) { o.Groups[0].CountedSpots = o.Groups[1].CountedSpots = 2000000000; },
         "group 1: a group holds at most 999 spots; 2000000000 are counted"},
        {"a card of 100 groups",
         [](Observation& o) {
             // One group more than the 99 allowed.
             o.Groups.resize(100);
             // Indices 4 to 99 get the numbers 14 to 109, each different, so that the card is
             // refused for its count and not for a group number that is there twice.
             for (int i = 4; i < 100; ++i) o.Groups[i].Number = i + 10;
         },
         "a card holds at most 99 groups; this one has 100"},
    };
    // Unlike the tests above, all cases share one folder and one log, so a trace left by any
    // refusal also fails the comparisons of the cases after it.
    const TempWorkDir dir;
    MakeLog();
    const std::map<std::string, std::string> before = FolderBytes();
    YearTables years;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Observation o = SampleObservation();
        o.Instant.UTHour = 14;  // no clash with the stored one
        // Spoiling comes after the hour is set, so a case can overwrite part of the instant: a
        // minute of 60 gives 14:60:00.
        c.spoil(o);
        const std::string expected = "the observation of " + c.instant + " is refused: " + c.problem;
        {
            // The block closes the log before the folder is compared, since SQLite's side files
            // may lie beside it while it is open.
            LogFile log = MustOpen();
            Result<LoggedObservation, LogError> added = log.AddObservation(o, years);
            ASSERT_FALSE(added);
            EXPECT_EQ(added.Error().Kind, LogErrorKind::Refused);
            EXPECT_EQ(added.Error().Message, expected);
            // The first record is good and the second is not. An import is all or nothing, so the
            // good one must not stay behind either; the comparison of the folder would show it.
            Result<std::size_t, LogError> imported = log.ImportObservations({SmallObservation({2001, 1, 1, 0, 0, 0}), o}, years);
            ASSERT_FALSE(imported);
            // Only the problem and the closing words are looked for, because the import puts its
            // own text before them.
            EXPECT_TRUE(imported.Error().Message.find(c.problem + "; nothing was imported") != std::string::npos)
                << imported.Error().Message;
            // 1 is the id of the observation that MakeLog stored. The edit needs a row that
            // exists, so that the refusal is about the record and not about a missing id.
            Result<LoggedObservation, LogError> edited = log.EditObservation(1, o, years);
            ASSERT_FALSE(edited);
            EXPECT_EQ(edited.Error().Message, expected);
        }
        // A plain comparison, stricter than ExpectFolderUntouched with its allowance: after the
        // close no side file may remain.
        EXPECT_EQ(FolderBytes(), before);
    }
}

TEST(LogRefuses, WritesToALogOpenedForReading) {
    const TempWorkDir dir;
    // Opening for reading must not create the file, which the empty folder below confirms.
    Result<LogFile, LogError> missing = LogFile::Open(DefaultLogFileName, {LogAccess::ReadOnly});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error().Message, "orvellog.sqlite does not exist");
    EXPECT_TRUE(FolderBytes().empty());

    MakeLog();
    const std::map<std::string, std::string> before = FolderBytes();
    {
        LogFile log = MustOpen(DefaultLogFileName, {LogAccess::ReadOnly});
        // Reading has to work in this mode, so the refusal that follows is about writing alone.
        Result<std::vector<LoggedObservation>, LogError> june = log.LoadMonth(2001, 6);
        ASSERT_LOG_OK(june);
        EXPECT_EQ(june->size(), 1u);
        YearTables years;
        // The id comes from the record just loaded, so the removal cannot fail for want of a row.
        Result<Done, LogError> removed = log.RemoveObservation(june->front().Record.Id);
        ASSERT_FALSE(removed);
        EXPECT_EQ(removed.Error().Kind, LogErrorKind::ReadOnly);
        EXPECT_EQ(FileNamed(removed.Error().Message), "orvellog.sqlite was opened for reading only");
    }
    // The bytes of the log must be the same, but a reader may leave SQLite's -wal and -shm beside
    // it.
    ExpectFolderUntouched(before, true);
}

TEST(LogRefuses, AFileTheUserMayNotWrite) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    MakeLog();
    ::chmod(DefaultLogFileName, 0444);
    // Root may write the file whatever its mode bits say, so the protection would not take effect
    // and the test has nothing to show.
    if (::access(DefaultLogFileName, W_OK) == 0) GTEST_SKIP() << "running with the rights to write any file";
    // The default access asks for writing, and the refusal must come at the open, not at the first
    // write after it.
    Result<LogFile, LogError> protectedLog = LogFile::Open();
    ASSERT_FALSE(protectedLog);
    EXPECT_EQ(protectedLog.Error().Kind, LogErrorKind::ReadOnly);
    EXPECT_EQ(protectedLog.Error().Message, "orvellog.sqlite cannot be written (it is write-protected)");
}
