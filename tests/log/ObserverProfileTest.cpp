// The observer profile: its place in the XDG config folder, its text read
// back to the bit, and a file that is not one refused by line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "log/ObserverProfile.h"
#include "support/TempDir.h"

using namespace orvel;

TEST(ObserverProfile, LivesInTheXdgConfigFolder) {
    EXPECT_EQ(ObserverProfilePath({"/x/conf", "/home/o"}), "/x/conf/orvel/profile");
    EXPECT_EQ(ObserverProfilePath({"/x/conf/", "/home/o"}), "/x/conf/orvel/profile");
    // A relative or empty XDG_CONFIG_HOME is none, by the XDG rules.
    EXPECT_EQ(ObserverProfilePath({"conf", "/home/o"}), "/home/o/.config/orvel/profile");
    EXPECT_EQ(ObserverProfilePath({"", "/home/o"}), "/home/o/.config/orvel/profile");
    EXPECT_EQ(ObserverProfilePath({std::nullopt, std::nullopt}), "");
}

TEST(ObserverProfile, WritesAndReadsBackEveryField) {
    const orveltest::TempWorkDir dir;
    ObserverProfile p;
    p.Observer = "ZRH2";
    p.UsspsStation = "01234";  // a leading 0 is a figure
    p.Site = {47.376888, -0.1};
    p.Card = {6 * 25.4, DiameterUnit::Inches, -1, -1, GridSize::TwentyFifthInch};
    p.PersonalFactor = 0.63;
    const std::string path = ObserverProfilePath();
    ASSERT_EQ(path, (dir.ConfigHome() / "orvel" / "profile").string());
    ASSERT_TRUE(WriteObserverProfile(path, p));
    struct stat st {};
    ASSERT_EQ(stat((dir.ConfigHome() / "orvel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const ProfileRead read = ReadObserverProfile(path);
    ASSERT_EQ(read.What, ProfileRead::Status::Read) << read.Problem;
    EXPECT_EQ(read.Profile, p);
    // None of the optional ones: they read back as none.
    ASSERT_TRUE(WriteObserverProfile(path, ObserverProfile{}));
    EXPECT_EQ(ReadObserverProfile(path).Profile, ObserverProfile{});
    EXPECT_EQ(ReadObserverProfile(path + ".none").What, ProfileRead::Status::Missing);
}

TEST(ObserverProfile, RefusesByLineWhatIsNotAProfile) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"latitude = 95\n", "line 1: bad latitude '95' (degrees, -90 to 90, north positive)"},
        {"# mine\nlongitude = 1e400\n", "line 2: bad longitude '1e400' (degrees, -180 to 180, east positive)"},
        {"observer = A B\n", "line 1: bad observer 'A B' (letters and digits, at most 8)"},
        {"disk_diameter_mm = 0\n", "line 1: bad disk_diameter_mm '0' (mm, above 0)"},
        {"flip = 1\n", "line 1: bad flip '1' (yes or no)"},
        {"ussps_station = 123456\n", "line 1: bad ussps_station '123456' (five figures, such as 31405)"},
        {"k = -1\n", "line 1: bad k '-1' (a number above 0, or empty)"},
        {"colour = red\n", "line 1: unknown key 'colour'"},
        {"observer\n", "line 1: no '=' between a key and its value"},
    };
    for (const Case& c : cases) {
        const ProfileRead read = ParseObserverProfile(c.text);
        EXPECT_EQ(read.What, ProfileRead::Status::Refused) << c.text;
        EXPECT_EQ(read.Problem, c.problem);
        EXPECT_EQ(read.Profile, ObserverProfile{});
    }
    // What a hand may write: spaces about the '=', CRLF line ends, comments.
    const ProfileRead read = ParseObserverProfile("# site\r\n  latitude=-33.9\r\n\r\nobserver =ABC\r\n");
    ASSERT_EQ(read.What, ProfileRead::Status::Read) << read.Problem;
    EXPECT_EQ(read.Profile.Site.Latitude, -33.9);
    EXPECT_EQ(read.Profile.Observer, "ABC");
}
