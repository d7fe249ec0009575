/*
 * Checks how typed text becomes a number, which numbers the entry boxes take, and how a number is
 * written back as text. IsNumericText decides, NumericTextValue converts and ReadNumericText does
 * both, returning an empty optional on refusal, so the tests hold the three to the same answers.
 * The Accept functions add a range, and in places a conversion, on top of that. PlainDecimalText
 * goes the other way, and its output must pass IsNumericText again. Two tests change the locale of
 * the whole process and have to set it back before they end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <cmath>
#include <string>

#include "sunspot/EntryRules.h"
#include "sunspot/EntryText.h"

using namespace orvel;

TEST(IsNumericText, AcceptsDigitsWithOnePointAndALeadingMinus) {
    struct Case {
        const char* text;
        double value;
    };
    // Digits may be missing on either side of the point, or on both: a lone point is accepted and
    // reads as 0.
    const Case accepted[] = {
        {"5", 5},      {"05", 5},       {"5.", 5},     {".5", 0.5},     {"-5", -5},
        {"-0.5", -0.5}, {".", 0},       {"-.", 0},     {"-12.", -12},   {"1.23", 1.23},
        {"150.0", 150}, {"0.0", 0},     {"-0", 0},     {"007.250", 7.25},
    };
    for (const Case& c : accepted) {
        EXPECT_TRUE(IsNumericText(c.text)) << c.text;
        EXPECT_EQ(NumericTextValue(c.text), c.value) << c.text;
        EXPECT_EQ(ReadNumericText(c.text), c.value) << c.text;
    }
    // The loop cannot see this, since -0.0 == 0 holds; only the sign bit tells them apart.
    EXPECT_TRUE(std::signbit(NumericTextValue("-.")));  // a negative zero, equal to zero
}

TEST(IsNumericText, RefusesEverythingElse) {
    // The strings are std::string so that one can hold a NUL: "5\0" with its length of 2 must be
    // refused, whereas as a C string it would end after the 5 and be accepted.
    const std::string refused[] = {
        "", "-", "+5", " 12", "12 ", "1 2", "1e3", "1,5", "--5", "5-", "1.2.3", "..", "-.-", "0x10",
        "\xB0", "5\xB2", std::string("5\0", 2), "inf", "nan",
    };
    for (const std::string& text : refused) {
        EXPECT_FALSE(IsNumericText(text)) << '"' << text << '"';
        EXPECT_FALSE(ReadNumericText(text).has_value()) << '"' << text << '"';
    }
}

TEST(IsNumericText, RefusesAValueBeyondADouble) {
    // The largest double is about 1.8e308, so 400 nines overflow while 300 nines still fit.
    const std::string big(400, '9');
    EXPECT_FALSE(IsNumericText(big));
    EXPECT_FALSE(IsNumericText("-" + big + ".5"));
    EXPECT_TRUE(IsNumericText(std::string(300, '9')));
    // A tiny value is no overflow: it reads as (nearly) zero.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    // The value is 1e-401, below the smallest subnormal double of about 4.9e-324, so it becomes
    // exactly 0.
    ASSERT_TRUE(IsNumericText(tiny));
    EXPECT_EQ(NumericTextValue(tiny), 0.0);
}

namespace {
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};
}  // namespace

TEST(IsNumericText, IgnoresTheProgramsLocale) {
    // The new locale owns the facet and deletes it. Having no name, it changes C++ streams but
    // leaves the C library's locale alone, which is why the next test uses setlocale.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    EXPECT_EQ(NumericTextValue("2.5"), 2.5);
    EXPECT_FALSE(IsNumericText("2,5"));
    std::locale::global(previous);
}

TEST(IsNumericText, IgnoresTheRegionalSettings) {
    const char* comma = nullptr;
    // setlocale returns null and changes nothing when a locale is not installed, so the first name
    // that works is used, and skipping below leaves nothing to undo.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
        if ((comma = std::setlocale(LC_ALL, name))) break;
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma on this machine";
    EXPECT_TRUE(IsNumericText("2.5"));
    EXPECT_EQ(NumericTextValue("2.5"), 2.5);
    EXPECT_FALSE(IsNumericText("2,5"));
    // "C" is the locale every program starts in; without this, later tests would run with a
    // decimal comma.
    std::setlocale(LC_ALL, "C");
}

TEST(EntryRules, ObserverRangesAndTheLongitudeFold) {
    EXPECT_EQ(AcceptObserverLatitude("90"), 90.0);
    EXPECT_EQ(AcceptObserverLatitude("-90"), -90.0);
    EXPECT_FALSE(AcceptObserverLatitude("90.5"));
    EXPECT_FALSE(AcceptObserverLatitude("-90.01"));
    // Input runs from -180 to 360, and values above 180 lose 360: 200 becomes -160 and 360 becomes
    // 0, while 180 and -180 stay as they are.
    EXPECT_EQ(AcceptObserverLongitude("360"), 0.0);
    EXPECT_EQ(AcceptObserverLongitude("-180"), -180.0);
    EXPECT_EQ(AcceptObserverLongitude("200"), -160.0);
    EXPECT_EQ(AcceptObserverLongitude("180"), 180.0);
    EXPECT_EQ(AcceptObserverLongitude("270"), -90.0);
    EXPECT_FALSE(AcceptObserverLongitude("-181"));
    EXPECT_FALSE(AcceptObserverLongitude("360.5"));
}

TEST(EntryRules, SpotBoxes) {
    EXPECT_EQ(AcceptSpotCoordinate("-12.5"), -12.5);
    EXPECT_FALSE(AcceptSpotCoordinate("-"));
    EXPECT_EQ(AcceptSpotSquares("-0"), 0.0);
    EXPECT_EQ(AcceptSpotSquares("-."), 0.0);
    EXPECT_FALSE(AcceptSpotSquares("-1"));
    // A diameter must be above zero, so "." is refused here although it is numeric, because it
    // reads as 0.
    for (const char* refused : {"0", "0.0", ".", "-5", "12a"})
        EXPECT_FALSE(AcceptDiskDiameter(refused, DiameterUnit::Millimetres)) << refused;
    // The result is in millimetres whatever the unit typed: 4 inches give 101.6.
    EXPECT_EQ(AcceptDiskDiameter("4", DiameterUnit::Inches), 4 * 25.4);
    EXPECT_EQ(AcceptDiskDiameter("4", DiameterUnit::Millimetres), 4.0);
    // Beyond a million in its unit no diameter is a card's, and its figures
    // could not be shown; the settings file's six digits of one still read back.
    for (const DiameterUnit unit : {DiameterUnit::Millimetres, DiameterUnit::Inches}) {
        // The limit applies to the figure as typed, before conversion, so a million inches is
        // accepted too.
        EXPECT_TRUE(AcceptDiskDiameter("1000000", unit));
        EXPECT_FALSE(AcceptDiskDiameter("1000000.5", unit));
        EXPECT_FALSE(AcceptDiskDiameter("1" + std::string(308, '0'), unit));
        // Below a millionth no diameter is a card's either, and the settings
        // file could not keep one (it takes none at or below 1e-7).
        EXPECT_TRUE(AcceptDiskDiameter("0.000001", unit));
        EXPECT_FALSE(AcceptDiskDiameter("0.00000099999", unit));
        // Just above the settings file's own limit of 1e-7, yet still refused, because the box's
        // limit of a millionth is the stricter one.
        EXPECT_FALSE(AcceptDiskDiameter("0.00000010000001", unit));
        EXPECT_FALSE(AcceptDiskDiameter("0." + std::string(300, '0') + "1", unit));
    }
}

TEST(PlainDecimalText, WritesWhatTheBoxesAccept) {
    struct Case {
        double value;
        const char* text;
    };
    // At most fifteen significant digits are written, so 0.1 + 0.2 loses its trailing error and
    // gives "0.3". Very small and very large values are written out in full, because the boxes
    // refuse an exponent, and negative zero loses its sign.
    const Case cases[] = {
        {51.5, "51.5"},   {0.5, "0.5"},         {52, "52"},          {-1.5, "-1.5"},        {0, "0"},
        {-0.0, "0"},      {150, "150"},         {152.123, "152.123"}, {1e-7, "0.0000001"},  {2e20, "200000000000000000000"},
        {0.1 + 0.2, "0.3"}, {123456.789012345678, "123456.789012346"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlainDecimalText(c.value), c.text) << c.value;
        EXPECT_TRUE(IsNumericText(PlainDecimalText(c.value))) << c.value;
    }
    // Fifteen significant digits read back to the value they came from, within a part in 1e15.
    for (const double v : {51.477928, -0.001475, 89.99999999, 4.5}) EXPECT_NEAR(NumericTextValue(PlainDecimalText(v)), v, std::fabs(v) * 1e-14);
}
