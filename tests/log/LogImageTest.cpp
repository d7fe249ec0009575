// An observation measured from an image keeps the image's name and the fit
// of its limb, to the bit, through a load, an edit and a migration from an
// older log; it goes with its observation.
#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "log/LogSchema.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;

namespace {

// 2047.3176234 and 2051.0000001 have no exact binary form, so a store that kept too few digits
// would change them, while 1803.25, -23.5 and 0.0625 are exact.
ImageSource Fit() {
    ImageSource i;
    i.Name = "2024-03-15 sun.fits";
    i.Kind = "photograph";
    i.WidthPx = 4096;
    i.HeightPx = 4096;
    i.CentreXPx = 2047.3176234;
    i.CentreYPx = 2051.0000001;
    i.RadiusPx = 1803.25;
    i.NorthAngleDeg = -23.5;
    i.Mirror = true;
    i.FitRmsPx = 0.0625;
    i.LimbPoints = 718;
    return i;
}

}  // namespace

TEST(LogImage, TheImageAndItsFitStayWithTheObservation) {
    const TempWorkDir dir;
    YearTables years;
    Observation o = SampleObservation();
    o.Image = Fit();
    LogFile log = MustOpen();
    Result<LoggedObservation, LogError> added = log.AddObservation(o, years);
    ASSERT_LOG_OK(added);
    Result<LoggedObservation, LogError> loaded = log.LoadObservation(added->Record.Id);
    ASSERT_LOG_OK(loaded);
    ExpectSameLogged(*loaded, *added);
    // Two records that had both lost the image could still agree with each other, so its presence
    // is checked by itself.
    ASSERT_TRUE(loaded->Record.Image);

    // An edit of its groups keeps it, and an observation without one has none.
    Observation edited = loaded->Record;
    // Only the groups change. The image travels in the copied record, and the reload is held
    // against that copy.
    edited.Groups.pop_back();
    ASSERT_LOG_OK(log.EditObservation(edited.Id, edited, years));
    Result<LoggedObservation, LogError> again = log.LoadObservation(edited.Id);
    ASSERT_LOG_OK(again);
    ExpectSameRecord(again->Record, edited, false);
    Result<LoggedObservation, LogError> plain = log.AddObservation(SmallObservation({2001, 6, 16, 9, 0, 0}), years);
    ASSERT_LOG_OK(plain);
    EXPECT_FALSE(plain->Record.Image);

    ASSERT_LOG_OK(log.RemoveObservation(edited.Id));
    // The plain observation is still in the log but has no image, so a count of 0 shows that the
    // image row went with the removed observation.
    EXPECT_EQ(RawInteger(DefaultLogFileName, "SELECT count(*) FROM observation_image"), 0);
}

TEST(LogImage, ALogOfVersionOneIsBroughtUpAndTakesImages) {
    SQLITE_FILE_ONLY();
    const TempWorkDir dir;
    YearTables years;
    std::int64_t older = 0;
    {
        // The span holds the first schema step alone, so the log is made as an older one. The
        // block closes it before the next open.
        LogFile log = MustOpen(DefaultLogFileName, {.Schema = std::span(&LogSchemaSteps()[0], 1)});
        Result<LoggedObservation, LogError> added = log.AddObservation(SampleObservation(), years);
        ASSERT_LOG_OK(added);
        older = added->Record.Id;
    }
    LogFile log = MustOpen();
    // Opening with the default steps has already brought the file up, before any record is read or
    // added.
    EXPECT_EQ(RawInteger(DefaultLogFileName, "PRAGMA user_version"), SchemaVersionOf(LogSchemaSteps()));
    Result<LoggedObservation, LogError> loaded = log.LoadObservation(older);
    ASSERT_LOG_OK(loaded);
    EXPECT_FALSE(loaded->Record.Image);
    Observation o = SmallObservation({2001, 6, 16, 9, 0, 0});
    o.Image = Fit();
    Result<LoggedObservation, LogError> added = log.AddObservation(o, years);
    ASSERT_LOG_OK(added);
    Result<LoggedObservation, LogError> newer = log.LoadObservation(added->Record.Id);
    ASSERT_LOG_OK(newer);
    ASSERT_TRUE(newer->Record.Image);
    EXPECT_EQ(newer->Record.Image->Name, "2024-03-15 sun.fits");
}
