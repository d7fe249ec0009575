// orvel-cli instant with the sunspot options, end to end.
#include <gtest/gtest.h>

#include <string>

#include "support/Json.h"
#include "support/TempDir.h"

using orveltest::JsonNumber;
using orveltest::JsonRaw;
using orveltest::RunCli;

namespace {

// The tests append their own options to this string. No test using it writes a 2010 data file, so
// the labels come in the computed form; such a file would switch them to the tabulated form and
// its precision.
constexpr const char* Midsummer = "instant --date 2010-06-21 --time 12:00:00 --json";

// A string value of the JSON output, with its escapes undone.
std::string Text(const std::string& json, const std::string& key) {
    const auto raw = JsonRaw(json, key);
    // A missing key yields a marker such as "<no RALabel>", so the comparison fails with the key's
    // name in the message instead of dereferencing an empty optional.
    if (!raw) return "<no " + key + ">";
    std::string out;
    for (std::size_t i = 0; i < raw->size(); ++i) {
        if ((*raw)[i] == '\\' && i + 1 < raw->size()) ++i;
        out += (*raw)[i];
    }
    return out;
}

}  // namespace

TEST(InstantSpot, LabelsOfAComputedInstant) {
    const orveltest::TempWorkDir dir;
    const auto r = RunCli(Midsummer);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(JsonRaw(r.out, "Tabulated"), "false");
    // Leading spaces are part of the expected text here and below, so a change in a label's
    // padding fails the test as much as a wrong figure.
    EXPECT_EQ(Text(r.out, "RALabel"), "  6h 00.0m");
    EXPECT_EQ(Text(r.out, "DecLabel"), "+23° 26.4'");
    EXPECT_EQ(Text(r.out, "AltLabel"), " 61.9°");
    EXPECT_EQ(Text(r.out, "AziLabel"), "180.1°");
    EXPECT_EQ(Text(r.out, "B0Label"), " +1.8°");
    EXPECT_EQ(Text(r.out, "L0Label"), " 289.9°");
    EXPECT_EQ(Text(r.out, "PLabel"), "    -7.0°");
    EXPECT_EQ(Text(r.out, "DiamLabel"), "  31' 32\"");
    EXPECT_EQ(Text(r.out, "CRLabel"), "2098");
    // The default spot is the disk centre: B0 and L0 to the whole degree.
    EXPECT_EQ(JsonNumber(r.out, "SpotRho"), 0.0);
    // B0 of +1.8 becomes +2° and L0 of 289.9 becomes 290°.
    EXPECT_EQ(Text(r.out, "LatLabel"), "+2°");
    EXPECT_EQ(Text(r.out, "LongLabel"), "290°");
    EXPECT_EQ(Text(r.out, "AreaLabel"), "      0");
    EXPECT_EQ(Text(r.out, "AreaColor"), "black");
    EXPECT_EQ(JsonNumber(r.out, "DiskDiameter"), 150.0);
    EXPECT_EQ(JsonNumber(r.out, "GridSquareArea"), 1.0);
}

TEST(InstantSpot, SpotFiguresFollowTheOptions) {
    struct Case {
        const char* args;
        const char* key;
        double value;
        const char* areaLabel;
        const char* areaColor;
    };
    // At the centre of a 100 mm disk, 10 squares of 1 mm² are 10 / (2π · 50²) of the hemisphere,
    // which is 636.62 millionths, shown to the nearest ten as 640. The inch grid gives 1.032256
    // times as much, the square of 1.016 mm. Inch disks are reported in millimetres: 4 · 25.4 =
    // 101.6. The last two cases are on the default 150 mm disk near its edge (66 of 75) and
    // outside a 100 mm disk (60 of 50).
    const Case cases[] = {
        {"--disk 100 --squares 10", "SpotArea", 636.6197723675814, "  640", "black"},
        {"--disk 100 --squares 10 --grid inch", "SpotArea", 657.1545797450701, "  660", "black"},
        {"--disk 100 --squares 10 --grid mm", "GridSquareArea", 1.0, "  640", "black"},
        {"--unit in --disk 4", "DiskDiameter", 101.6, "      0", "black"},
        {"--unit in --disk 100", "DiskDiameter", 2540.0, "      0", "black"},
        {"--unit mm --disk 4", "DiskDiameter", 4.0, "      0", "black"},
        {"--x 66 --squares 10", "SpotX", 66.0, nullptr, "red"},
        {"--disk 100 --x 60 --squares 10", "SpotArea", 0.0, "     -", "black"},
    };
    const orveltest::TempWorkDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = RunCli(std::string(Midsummer) + " " + c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        // The comparison is exact, so even a reordering of the floating-point steps that changes
        // the last bit of an area shows up here.
        EXPECT_EQ(JsonNumber(r.out, c.key), c.value);
        // A null areaLabel leaves that text unchecked for the case; comparing a string with a null
        // pointer would be undefined.
        if (c.areaLabel) {
            EXPECT_EQ(Text(r.out, "AreaLabel"), c.areaLabel);
        }
        EXPECT_EQ(Text(r.out, "AreaColor"), c.areaColor);
    }
}

TEST(InstantSpot, OffTheDiskMarksEverything) {
    const orveltest::TempWorkDir dir;
    // The radius is 50 and the spot lies at 60. The position becomes null, but the area stays a
    // number, 0, and it is the label that turns to a dash.
    const auto r = RunCli(std::string(Midsummer) + " --disk 100 --x 60 --squares 10");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* key : {"SpotRho", "SpotLat", "SpotLong"}) EXPECT_EQ(JsonRaw(r.out, key), "null") << key;
    EXPECT_EQ(JsonRaw(r.out, "OnDisk"), "false");
    EXPECT_EQ(JsonNumber(r.out, "SpotArea"), 0.0);
    for (const char* key : {"LatLabel", "LongLabel", "AreaLabel"}) EXPECT_EQ(Text(r.out, key), "     -") << key;
}

// Negative values after '=' and as the next word; Flip and Mirror together
// reflect the point through the centre.
TEST(InstantSpot, NegativeValuesInBothForms) {
    const orveltest::TempWorkDir dir;
    const auto joined = RunCli(std::string(Midsummer) + " --x=-12.5 --y=-7.25");
    const auto apart = RunCli(std::string(Midsummer) + " --x -12.5 --y -7.25");
    const auto turned = RunCli(std::string(Midsummer) + " --x 12.5 --y 7.25 --flip --mirror");
    ASSERT_EQ(joined.status, 0) << joined.err;
    ASSERT_EQ(apart.status, 0) << apart.err;
    ASSERT_EQ(turned.status, 0) << turned.err;
    // The form of the option must leave no trace, so the whole outputs are compared, not just the
    // spot.
    EXPECT_EQ(joined.out, apart.out);
    EXPECT_EQ(JsonNumber(apart.out, "SpotX"), -12.5);
    EXPECT_EQ(JsonNumber(apart.out, "SpotY"), -7.25);
    EXPECT_EQ(JsonNumber(turned.out, "FlipSign"), -1);
    EXPECT_EQ(JsonNumber(turned.out, "MirrorSign"), -1);
    // The two runs differ in their sign fields, so only the resulting position is compared. Raw
    // JSON text is used, which would also tell -0.0 from 0.0.
    for (const char* key : {"SpotRho", "SpotLat", "SpotLong", "LatLabel", "LongLabel"})
        EXPECT_EQ(JsonRaw(turned.out, key), JsonRaw(apart.out, key)) << key;
}

TEST(InstantSpot, RefusesWhatTheBoxesRefuse) {
    struct Case {
        const char* args;
        const char* named;
    };
    // Besides bad characters, the cases cover a missing value (--x at the end), a value given to a
    // switch (--flip=1), and a double sign that is refused even when the number is zero (--squares
    // +-0). A plain -0 is accepted, as AbsurdEntriesStayDefined shows. A disk must be above zero,
    // so "0.0" fails although it is well formed.
    const Case cases[] = {
        {"--x 1e3", "--x"},          {"--x ++5", "--x"},           {"--y 1,5", "--y"},
        {"--y -", "--y"},            {"--squares -1", "--squares"}, {"--disk 0", "--disk"},
        {"--disk -5", "--disk"},     {"--disk .", "--disk"},      {"--disk 0.0", "--disk"},
        {"--unit cm", "--unit"},     {"--grid in", "--grid"},     {"--flip=1", "--flip"},
        {"--x", "--x"},              {"--x +-5", "--x"},          {"--squares +-0", "--squares"},
    };
    const orveltest::TempWorkDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = RunCli(std::string("instant --date 2010-06-21 ") + c.args);
        EXPECT_EQ(r.status, 2);
        // A refusal prints nothing to standard output, so a script reading it never takes half a
        // result for a whole one.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
}

// A data file makes the year tabulated, and the labels change precision.
TEST(InstantSpot, TabulatedLabelsFromADataFile) {
    const orveltest::TempWorkDir dir;
    // The row's values sit just beside rounding limits, to show which labels truncate, carry or
    // wrap. The command below gives no time, and the labels show the row's own figures.
    dir.Write("orveldata2010.txt",
              "Orvel ephemeris 2010 at 0h UT daily\n"
              "Year Month Day RA Dec B0 L0 P DiamMin DiamSec CR\n"
              "2010 Jun 21 5.99999 -0.5 -5.236 359.996 -10.0 31 59.97 2098\n");
    const auto r = RunCli("instant --date 2010-06-21 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(JsonRaw(r.out, "Tabulated"), "true");
    // 5.99999 h is 5h 59m 59.96s: the seconds are cut off, not rounded up to 6h.
    EXPECT_EQ(Text(r.out, "RALabel"), "  5h 59m 59s");
    // The minus sign has to survive although the whole degrees are zero.
    EXPECT_EQ(Text(r.out, "DecLabel"), "  -0° 30' 00\"");
    EXPECT_EQ(Text(r.out, "B0Label"), " -5.24°");
    // 359.996 rounds to 360.00 and is wrapped to 0.00, whereas LongLabel below, rounded to a whole
    // degree, stays at 360°.
    EXPECT_EQ(Text(r.out, "L0Label"), "    0.00°");
    EXPECT_EQ(Text(r.out, "PLabel"), " -10.00°");
    // 59.97 seconds round to 60.0, which carries into the minutes: 31' becomes 32' 00.0".
    EXPECT_EQ(Text(r.out, "DiamLabel"), "32' 00.0\"");
    EXPECT_EQ(Text(r.out, "CRLabel"), "2098");
    EXPECT_EQ(Text(r.out, "LatLabel"), "-5°");
    EXPECT_EQ(Text(r.out, "LongLabel"), "360°");
}

// For a person: the label texts, grouped as in the window.
TEST(InstantSpot, PlainOutputGroupsTheLabels) {
    const orveltest::TempWorkDir dir;
    const auto r = RunCli("instant --date 2010-06-21 --time 12:00:00 --x 66 --squares 10");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t position = r.out.find("Solar Position\n");
    const std::size_t parameters = r.out.find("Solar Parameters\n");
    const std::size_t spot = r.out.find("Heliographic Latitude/Longitude & Sunspot Area\n");
    // These checks must stop the test: substr below throws when its start is npos.
    ASSERT_NE(position, std::string::npos) << r.out;
    ASSERT_NE(parameters, std::string::npos) << r.out;
    ASSERT_NE(spot, std::string::npos) << r.out;
    EXPECT_LT(position, parameters);
    EXPECT_LT(parameters, spot);
    // Searching only the slice between two headings proves that a label stands in its own group,
    // not merely somewhere in the output.
    for (const char* text : {"  6h 00.0m", "+23° 26.4'", " 61.9°", "180.1°"})
        EXPECT_NE(r.out.substr(position, parameters - position).find(text), std::string::npos) << text;
    for (const char* text : {" +1.8°", " 289.9°", "    -7.0°", "  31' 32\"", "2098", "Diam."})
        EXPECT_NE(r.out.substr(parameters, spot - parameters).find(text), std::string::npos) << text;
    // 66 on the default disk is the case whose AreaColor is red; plain text spells the colour out.
    EXPECT_NE(r.out.find("(red)", spot), std::string::npos) << r.out;
}

// Huge, tiny and negative-zero entries run through without a fault (the
// sanitizer build watches) and give defined texts.
TEST(InstantSpot, AbsurdEntriesStayDefined) {
    const orveltest::TempWorkDir dir;
    // Written out as 301 digits, because the exponent form 1e300 is refused.
    const std::string huge = "1" + std::string(300, '0');
    auto r = RunCli(std::string(Midsummer) + " --squares " + huge);
    ASSERT_EQ(r.status, 0) << r.err;
    // No label shows hundreds of digits, nor "inf".
    EXPECT_EQ(Text(r.out, "AreaLabel"), "     -");

    // A square on the default disk is about 28.3 millionths, so 1e308 squares pass the largest
    // double, near 1.8e308, and the area is written as null. The 1e300 above still gives a finite
    // area, but its label is a dash too.
    r = RunCli(std::string(Midsummer) + " --squares 1" + std::string(308, '0'));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(JsonRaw(r.out, "SpotArea"), "null");
    EXPECT_EQ(Text(r.out, "AreaLabel"), "     -");

    // The smallest disk the box takes (and a tinier one, which it refuses).
    r = RunCli(std::string(Midsummer) + " --disk 0.000001 --x " + huge + " --squares " + huge);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Text(r.out, "AreaLabel"), "     -");

    r = RunCli(std::string(Midsummer) + " --disk 0.000001");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Text(r.out, "LatLabel"), "+2°");
    r = RunCli(std::string(Midsummer) + " --disk 0." + std::string(300, '0') + "1");
    EXPECT_EQ(r.status, 2);

    // "-." counts as zero here, while a bare "-" is refused. With flip and mirror negating the
    // zeros again, the labels must still show no stray minus sign.
    r = RunCli(std::string(Midsummer) + " --x -0 --y -. --squares -0 --flip --mirror");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(JsonNumber(r.out, "SpotRho"), 0.0);
    EXPECT_EQ(Text(r.out, "LatLabel"), "+2°");
    EXPECT_EQ(Text(r.out, "AreaLabel"), "      0");
}
