/*
 * Pins, character by character, the texts that the solar readout functions make from numbers, in
 * the tabulated and the untabulated form. Most cases stand in tables that CheckAll runs through
 * one function type; the diameter takes two numbers and so has a loop of its own. Further tests
 * cover the texts made together by SolarReadoutTexts, a locale with a decimal comma, and huge,
 * tiny and NaN values. Leading spaces are part of each expected text and vary with sign and size,
 * so they must not be tidied.
 */
#include <cmath>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include "readouts/Readouts.h"

using namespace orvel;

namespace {

using Readout = std::string (*)(double, bool);

// The rows below fill these fields by position, so their order here must not change. The text in
// what serves only to name the row when it fails.
struct Case {
    const char* what;
    Readout readout;
    double value;
    bool tabulated;
    const char* text;
};

const Readout RA = RAText;
const Readout Dec = DecText;
// AltText and AziText take no precision flag, so these lambdas drop it to fit Readout. They
// capture nothing, which is what lets them convert to a plain function pointer.
const Readout Alt = [](double v, bool) { return AltText(v); };
const Readout Azi = [](double v, bool) { return AziText(v); };
const Readout B0 = B0Text;
const Readout L0 = L0Text;
const Readout P = PText;

constexpr bool Tab = true;
constexpr bool Comp = false;

void CheckAll(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        // All rows fail at the same EXPECT_EQ, so the trace is what tells which one did. The check
        // does not stop the loop, and one run shows every wrong row.
        SCOPED_TRACE(testing::Message() << c->what << " (" << c->value << (c->tabulated ? ", tabulated)" : ")"));
        EXPECT_EQ(c->readout(c->value, c->tabulated), c->text);
    }
}

}  // namespace

TEST(SolarReadouts, RightAscension) {
    // Tabulated texts cut the seconds off: 12.62 is stored slightly low, so its 0.62 h gives 37
    // minutes and 11.99… seconds, shown as 11. The other form rounds to a tenth of a minute and
    // must carry: 5.99999 has 59.9994 minutes, which round to 60.0 and give 6h 00.0m. From 23.9999
    // the same carry reaches 24 and wraps to 0. The two-space prefix goes by the hour after the
    // carry.
    const Case cases[] = {
        {"half past five", RA, 5.5, Tab, "  5h 30m 00s"},
        {"truncated, never carried", RA, 5.99999, Tab, "  5h 59m 59s"},
        {"truncated seconds", RA, 12.62, Tab, "12h 37m 11s"},
        {"ten hours", RA, 10.0, Tab, "10h 00m 00s"},
        {"just under ten", RA, 9.9999, Tab, "  9h 59m 59s"},
        {"one-digit minutes, two-digit seconds", RA, 3.0 + 5.0 / 60 + 40.5 / 3600, Tab, "  3h 05m 40s"},
        {"to the tenth of a minute", RA, 12.62, Comp, "12h 37.2m"},
        {"half past five", RA, 5.5, Comp, "  5h 30.0m"},
        {"minutes carry into the hour", RA, 5.99999, Comp, "  6h 00.0m"},
        {"carry past 24 h wraps to 0 h", RA, 23.9999, Comp, "  0h 00.0m"},
        {"carry to ten drops the prefix", RA, 9.99999, Comp, "10h 00.0m"},
        {"minutes under ten", RA, 5 + 9.94 / 60, Comp, "  5h 09.9m"},
        {"minutes rounding to ten", RA, 5 + 9.96 / 60, Comp, "  5h 10.0m"},
        {"huge, from a data file", RA, 1e10, Comp, "     -"},
    };
    CheckAll(std::begin(cases), std::end(cases));
}

TEST(SolarReadouts, Declination) {
    // For -0.5 the whole degrees are 0 and hold no sign, so the minus has to come from the value
    // itself. Tabulated texts truncate, so -9.99999 stays at 9° 59' 59", while the other form
    // rounds 59.9994 minutes to 60.0 and carries to 10. Only the untabulated form gives the south
    // one space more than the north.
    const Case cases[] = {
        {"north", Dec, 23.44, Tab, "+23° 26' 24\""},
        {"south: no extra space when tabulated", Dec, -23.44, Tab, "-23° 26' 24\""},
        {"between -1 and 0", Dec, -0.5, Tab, "  -0° 30' 00\""},
        {"ten degrees", Dec, 10.0, Tab, "+10° 00' 00\""},
        {"just under ten: truncated", Dec, -9.99999, Tab, "  -9° 59' 59\""},
        {"one-digit minutes", Dec, 1.0931, Tab, "  +1° 05' 35\""},
        {"north", Dec, 23.44, Comp, "+23° 26.4'"},
        {"south, ten or more", Dec, -23.44, Comp, " -23° 26.4'"},
        {"carry to ten drops the prefix", Dec, 9.9999, Comp, "+10° 00.0'"},
        {"south carry to ten", Dec, -9.99999, Comp, " -10° 00.0'"},
        {"between -1 and 0", Dec, -0.5, Comp, "   -0° 30.0'"},
        {"between -1 and 0, few minutes", Dec, -0.03, Comp, "   -0° 01.8'"},
        {"zero", Dec, 0.0, Comp, "  +0° 00.0'"},
        {"negative zero counts as north", Dec, -0.0, Comp, "  +0° 00.0'"},
        {"minutes under ten", Dec, 5.1, Comp, "  +5° 06.0'"},
        {"minutes rounding to ten", Dec, 5 + 9.96 / 60, Comp, "  +5° 10.0'"},
    };
    CheckAll(std::begin(cases), std::end(cases));
}

TEST(SolarReadouts, AltitudeAndAzimuth) {
    // The prefix goes by the rounded value: 10.04 becomes 10.0 and takes three spaces, 10.06
    // becomes 10.1 and takes one. Exactly 10 and exactly 100 count with the smaller numbers here.
    // An azimuth of 359.96 rounds to 360.0 and is shown as 0.0, with the prefix of a small number.
    const Case cases[] = {
        {"above ten", Alt, 10.1, Comp, " 10.1°"},
        {"ten takes three spaces", Alt, 10.0, Comp, "   10.0°"},
        {"rounding down to ten", Alt, 10.04, Comp, "   10.0°"},
        {"rounding up past ten", Alt, 10.06, Comp, " 10.1°"},
        {"zero", Alt, 0.0, Comp, "   0.0°"},
        {"small negative rounding to zero", Alt, -0.04, Comp, "   0.0°"},
        {"small negative", Alt, -0.06, Comp, "  -0.1°"},
        {"minus ten takes two spaces", Alt, -10.0, Comp, "  -10.0°"},
        {"rounding up to minus ten", Alt, -10.04, Comp, "  -10.0°"},
        {"below minus ten", Alt, -10.1, Comp, "-10.1°"},
        {"the same when tabulated", Alt, 61.939624, Tab, " 61.9°"},
        {"rounding to 360 shows 0", Azi, 359.96, Comp, "    0.0°"},
        {"just under 360", Azi, 359.94, Comp, "359.9°"},
        {"above 100", Azi, 100.06, Comp, "100.1°"},
        {"100 takes the wider prefix", Azi, 100.0, Comp, "  100.0°"},
        {"rounding down to 100", Azi, 100.04, Comp, "  100.0°"},
        {"above 10", Azi, 10.06, Comp, "  10.1°"},
        {"10 takes the widest prefix", Azi, 10.0, Comp, "    10.0°"},
        {"under 10", Azi, 5.0, Comp, "    5.0°"},
        {"the same when tabulated", Azi, 180.128149, Tab, "180.1°"},
    };
    CheckAll(std::begin(cases), std::end(cases));
}

TEST(SolarReadouts, B0L0AndP) {
    // Tabulated texts have two decimals, the others one, and sign and prefix follow the rounded
    // value: -0.004 shows +0.00, and P at -9.996 becomes -10.00 with the shorter prefix. Unlike
    // the azimuth, L0 at exactly 10 or 100 counts with the larger numbers. The last row is a true
    // half, as 2.25 is exact in binary: going up from -2.25 gives -2.2, where rounding away from
    // zero would give -2.3.
    const Case cases[] = {
        {"B0 north", B0, 5.234, Tab, "+5.23°"},
        {"B0 south", B0, -5.236, Tab, " -5.24°"},
        {"B0 rounding to zero", B0, -0.004, Tab, "+0.00°"},
        {"B0 just south", B0, -0.006, Tab, " -0.01°"},
        {"B0 north", B0, 5.234, Comp, " +5.2°"},
        {"B0 south", B0, -5.236, Comp, "  -5.2°"},
        {"B0 rounding to zero", B0, -0.04, Comp, " +0.0°"},
        {"B0 just south", B0, -0.06, Comp, "  -0.1°"},

        {"L0 rounding to 360 shows 0", L0, 359.996, Tab, "    0.00°"},
        {"L0 100", L0, 100.0, Tab, "100.00°"},
        {"L0 rounding up to 100", L0, 99.996, Tab, "100.00°"},
        {"L0 under 100", L0, 99.994, Tab, "  99.99°"},
        {"L0 10", L0, 10.0, Tab, "  10.00°"},
        {"L0 rounding up to 10", L0, 9.996, Tab, "  10.00°"},
        {"L0 under 10", L0, 9.994, Tab, "    9.99°"},
        {"L0 rounding to 360 shows 0", L0, 359.96, Comp, "     0.0°"},
        {"L0 just under 360", L0, 359.94, Comp, " 359.9°"},
        {"L0 100", L0, 100.0, Comp, " 100.0°"},
        {"L0 rounding up to 100", L0, 99.96, Comp, " 100.0°"},
        {"L0 under 100", L0, 99.94, Comp, "   99.9°"},
        {"L0 10", L0, 10.0, Comp, "   10.0°"},
        {"L0 rounding up to 10", L0, 9.96, Comp, "   10.0°"},
        {"L0 under 10", L0, 9.94, Comp, "     9.9°"},
        {"L0 huge, from a data file", L0, 1e10, Comp, "     -"},

        {"P 10", P, 10.0, Tab, "+10.00°"},
        {"P rounding up to 10", P, 9.996, Tab, "+10.00°"},
        {"P under 10", P, 9.994, Tab, "  +9.99°"},
        {"P zero", P, 0.0, Tab, "  +0.00°"},
        {"P rounding to zero", P, -0.004, Tab, "  +0.00°"},
        {"P just negative", P, -0.006, Tab, "   -0.01°"},
        {"P over -10", P, -9.994, Tab, "   -9.99°"},
        {"P rounding to -10", P, -9.996, Tab, " -10.00°"},
        {"P exactly -10", P, -10.0, Tab, " -10.00°"},
        {"P 10", P, 10.0, Comp, " +10.0°"},
        {"P rounding up to 10", P, 9.96, Comp, " +10.0°"},
        {"P under 10", P, 9.94, Comp, "   +9.9°"},
        {"P rounding to zero", P, -0.04, Comp, "   +0.0°"},
        {"P just negative", P, -0.06, Comp, "    -0.1°"},
        {"P over -10", P, -9.94, Comp, "    -9.9°"},
        {"P rounding to -10", P, -9.96, Comp, "  -10.0°"},
        {"P exactly -10", P, -10.0, Comp, "  -10.0°"},
        {"P halves go up", P, -2.25, Comp, "    -2.2°"},
    };
    CheckAll(std::begin(cases), std::end(cases));
}

TEST(SolarReadouts, DiameterAndRotation) {
    struct DiamCase {
        std::int32_t minutes;
        double seconds;
        bool tabulated;
        const char* text;
    };
    // Seconds are rounded to a tenth when tabulated and to whole seconds otherwise, and 60 carries
    // into the minutes: 59.97 becomes 60.0, so 31' turns into 32' 00.0", while 59.94 stays at
    // 59.9.
    const DiamCase cases[] = {
        {31, 59.97, Tab, "32' 00.0\""},  {31, 59.94, Tab, "31' 59.9\""},     {32, 9.96, Tab, "32' 10.0\""},
        {32, 9.94, Tab, "32' 09.9\""},   {32, 0.0, Tab, "32' 00.0\""},       {32, 59.6, Comp, "  33' 00\""},
        {32, 59.4, Comp, "  32' 59\""},  {31, 9.5, Comp, "  31' 10\""},      {31, 9.4, Comp, "  31' 09\""},
        {31, 31.554386, Comp, "  31' 32\""},
        // The carry must not overflow the largest minute count.
        {std::numeric_limits<std::int32_t>::max(), 59.97, Tab, "2147483648' 00.0\""},
        {std::numeric_limits<std::int32_t>::max(), 59.6, Comp, "  2147483648' 00\""},
    };
    for (const DiamCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minutes << "' " << c.seconds << (c.tabulated ? " tabulated" : ""));
        EXPECT_EQ(DiamText(c.minutes, c.seconds, c.tabulated), c.text);
    }
    EXPECT_EQ(CRText(2098), "2098");
    EXPECT_EQ(CRText(-7), "-7");
    // The smallest 32-bit number has no positive counterpart, so code that negates it before
    // writing the digits would overflow.
    EXPECT_EQ(CRText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

// The nine texts at once, in both precisions.
TEST(SolarReadouts, AllNineTogether) {
    // One set of figures shows where the forms differ. The right ascension has 0.04176 minutes
    // past 6 h, which round to 00.0m but are 2.5 seconds, cut to 02s. The declination has 26.3802
    // minutes, rounded to 26.4' or cut to 26' 22".
    SolarFigures s;
    s.SunRA = 6.000696;
    s.SunDec = 23.43967;
    s.SunAltitude = 61.939624;
    s.SunAzimuth = 180.128149;
    s.B0 = 1.761269;
    s.L0 = 289.874625;
    s.P = -7.029508;
    s.DiamMinutes = 31;
    s.DiamSeconds = 31.554386;
    s.CRNumber = 2098;
    const SolarReadouts c = SolarReadoutTexts(s, false);
    EXPECT_EQ(c.RALabel, "  6h 00.0m");
    EXPECT_EQ(c.DecLabel, "+23° 26.4'");
    EXPECT_EQ(c.AltLabel, " 61.9°");
    EXPECT_EQ(c.AziLabel, "180.1°");
    EXPECT_EQ(c.B0Label, " +1.8°");
    EXPECT_EQ(c.L0Label, " 289.9°");
    EXPECT_EQ(c.PLabel, "    -7.0°");
    EXPECT_EQ(c.DiamLabel, "  31' 32\"");
    EXPECT_EQ(c.CRLabel, "2098");
    const SolarReadouts t = SolarReadoutTexts(s, true);
    EXPECT_EQ(t.RALabel, "  6h 00m 02s");
    EXPECT_EQ(t.DecLabel, "+23° 26' 22\"");
    EXPECT_EQ(t.AltLabel, " 61.9°");
    EXPECT_EQ(t.AziLabel, "180.1°");
    EXPECT_EQ(t.B0Label, "+1.76°");
    EXPECT_EQ(t.L0Label, "289.87°");
    EXPECT_EQ(t.PLabel, "   -7.03°");
    EXPECT_EQ(t.DiamLabel, "31' 31.6\"");
    EXPECT_EQ(t.CRLabel, "2098");
}

// The degree sign is UTF-8 and the decimal mark a point, whatever the locale.
TEST(SolarReadouts, DecimalPointAndDegreeSignWhateverTheLocale) {
    // A null locale only asks for the current one. The answer is copied because the next setlocale
    // may overwrite the text it points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A locale that is not installed gives null and changes nothing, so the second is tried only
    // when the first is missing.
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    EXPECT_EQ(B0Text(5.234, true), "+5.23\xC2\xB0");
    EXPECT_EQ(DiamText(31, 59.94, true), "31' 59.9\"");
    // The locale belongs to the whole process and is put back before the skip, which returns at
    // once. The checks above have run by then, with or without a comma locale.
    std::setlocale(LC_ALL, previous.c_str());
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed";
}

// Values from a data file can be absurd: every text stays defined and no
// negative zero appears.
TEST(SolarReadouts, AbsurdValuesStayDefined) {
    const double values[] = {1e300, -1e300, 1.7e308, -1.7e308, 1e-300, -1e-300, -0.0};
    for (const double v : values) {
        SCOPED_TRACE(v);
        for (const bool tab : {true, false}) {
            // The two zeros fill the integer fields, minutes and CRNumber, which cannot hold these
            // values. CRLabel is therefore left out of the loop below.
            const SolarFigures s{v, v, v, v, v, 0, v, 0, v, v};
            const SolarReadouts r = SolarReadoutTexts(s, tab);
            for (const std::string* text : {&r.RALabel, &r.DecLabel, &r.AltLabel, &r.AziLabel, &r.B0Label,
                                            &r.L0Label, &r.PLabel, &r.DiamLabel}) {
                EXPECT_FALSE(text->empty());
                // This also finds "-0.00", the tabulated form of a negative zero.
                EXPECT_EQ(text->find("-0.0"), std::string::npos) << *text;
                // In this list a size over 1 means 1e300 or more, which has to show the dash. The
                // tiny values need only give some text without a negative zero.
                if (std::fabs(v) > 1) {
                    EXPECT_EQ(*text, "     -");
                }
            }
        }
    }
    // NaN compares false with everything, so a test for "too large" alone would let it through.
    // Both signs are tried because the sign bit can show up when a NaN is printed.
    for (const double nan : {std::nan(""), -std::nan("")}) {
        const SolarReadouts r = SolarReadoutTexts(SolarFigures{nan, nan, nan, nan, nan, 32, nan, 0, nan, nan}, true);
        for (const std::string* text : {&r.RALabel, &r.DecLabel, &r.AltLabel, &r.AziLabel, &r.B0Label, &r.L0Label,
                                        &r.PLabel, &r.DiamLabel})
            EXPECT_EQ(*text, "     -");
    }
    EXPECT_EQ(L0Text(-0.0, true), "    0.00°");
    EXPECT_EQ(AltText(-0.0), "   0.0°");
    EXPECT_EQ(RAText(-0.0, true), "  0h 00m 00s");
}
