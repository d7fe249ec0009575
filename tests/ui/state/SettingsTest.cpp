/*
 * Checks how the settings survive the trip between memory and a nine-line text file: flip sign,
 * mirror sign, diameter unit, diameter, date style, two layouts, grid and observer position. The
 * reader tests feed bytes through a stream and compare the whole result with a base record plus
 * the changes a bad field should cause. The writer tests compare text, read back what was written,
 * and make writes fail to see that the old file stays. Reading and writing by file name take no
 * path, so those tests depend on a TempWorkDir standing as the working directory before the first
 * file is touched.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <locale>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"
#include "sunspot/EntryRules.h"
#include "sunspot/EntryText.h"
#include "ui/state/SettingsFile.h"

using namespace orvel;
using orveltest::TempWorkDir;

namespace orvel {
// googletest finds this printer by argument-dependent lookup, so it must stand in the namespace of
// StoredSettings. It runs when a comparison fails and shows each field, where a raw dump of the
// object's bytes would say little.
void PrintTo(const StoredSettings& s, std::ostream* os) {
    const auto layout = [](const DateLayout& l) {
        std::ostringstream o;
        o << l.DateLeft << " " << l.DateWidth << " " << l.TimeLeft << " " << l.TimeWidth << " " << l.UTLeft << " "
          << l.UTWidth;
        return o.str();
    };
    // An empty unit is a state of its own: the file gave no usable diameter, and the reader's 150
    // stands in. It prints as "default" so that it can be told from a stored "mm".
    const char* unit = !s.DiamUnit ? "default" : *s.DiamUnit == DiameterUnit::Inches ? "in" : "mm";
    *os << "{flip " << s.FlipSign << ", mirror " << s.MirrorSign << ", diameter " << unit << " " << s.DiamValue
        << ", style " << (s.Style == DateStyle::Long ? "long" : "short") << ", short " << layout(s.ShortLayout) << ", long " << layout(s.LongLayout)
        << ", grid " << (s.Grid == GridSize::Millimetre ? "mm" : "in") << ", observer " << s.ObserverLat << " "
        << s.ObserverLong << "}";
}
}  // namespace orvel

namespace {

// The exact bytes the writer gives for default settings. The reader's first row and several writer
// tests share this text, so a change of format or of a default has to be made here too.
const std::string DefaultFile =
    "1\n1\nmm\n150\nlong\n60 75 180 72 258 19\n29 140 200 72 278 19\nmm\n51.5 0.5\n";

// A file with no default value in it, to see what validation resets.
const std::string OwnFile = "-1\n-1\ninch\n4.5\nshort\n1 2 3 4 5 6\n7 8 9 10 11 12\ninch\n52.25 -1.5\n";

// Takes the bytes through a string stream, so the table rows need no file and may hold zero bytes
// or megabytes of text.
StoredSettings Read(const std::string& bytes) {
    std::istringstream in(bytes);
    return ReadSettings(in);
}

// The settings that OwnFile holds.
StoredSettings Own() {
    // Must agree with OwnFile value by value. No field equals its default, so a field that the
    // reader wrongly resets shows up as a difference.
    StoredSettings s;
    s.FlipSign = -1;
    s.MirrorSign = -1;
    s.DiamUnit = DiameterUnit::Inches;
    s.DiamValue = 4.5;
    s.Style = DateStyle::Short;
    s.ShortLayout = {1, 2, 3, 4, 5, 6};
    s.LongLayout = {7, 8, 9, 10, 11, 12};
    s.Grid = GridSize::TwentyFifthInch;
    s.ObserverLat = 52.25;
    s.ObserverLong = -1.5;
    return s;
}

// OwnFile with some of its lines (1 to 9) replaced.
std::string OwnWithLines(std::initializer_list<std::pair<int, std::string>> replaced) {
    std::istringstream in(OwnFile);
    std::string out, l;
    // Lines are counted from 1, as the file's fields are listed. For example {4, "0"} turns "4.5"
    // into "0" and leaves the other eight lines alone. A replacement is put in as it stands, so it
    // may hold too few numbers or words of the wrong kind.
    for (int i = 1; std::getline(in, l); ++i) {
        for (const auto& [line, text] : replaced)
            if (line == i) l = text;
        out += l + "\n";
    }
    return out;
}
std::string OwnWithLine(int line, const std::string& text) { return OwnWithLines({{line, text}}); }

// The stored diameter's unit: none, mm or inches.
constexpr std::optional<DiameterUnit> NoUnit{}, Mm{DiameterUnit::Millimetres}, In{DiameterUnit::Inches};

// The literal is split after \x7f because a hex escape takes in as many hex digits as follow, and
// the E would be one of them. The bytes include zeros, so the length has to come from sizeof less
// the terminator, not from a search for the end.
const char Garbage[] = "\x7f" "ELF\x02\x01\x01\x00\x00\x00\xff\xfe\r\n\x80\x81";

// The observer position and grid that validation rules 4 and 5 fall back to.
void DefaultGridAndObserver(StoredSettings& s) {
    // The grid and the observer fall together: a grid word that is not understood also discards
    // the observer position, even when its two numbers are good.
    s.Grid = GridSize::Millimetre;
    s.ObserverLat = 51.5;
    s.ObserverLong = 0.5;
}

}  // namespace

// Each validation rule and each odd file as one row; the expectation starts
// from the settings of the file as written and says what changes.
TEST(SettingsReader, ValidatesEveryField) {
    // The change is applied to the base record to give the expected one. A row therefore names
    // just the fields that differ from OwnFile, or from the defaults when fromOwn is false.
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(StoredSettings&)> change;
        bool fromOwn = true;  // the expectation starts from Own(), else from the defaults
    };
    std::string crlf;
    // Each line feed becomes CR LF, and the row expects the same settings as OwnFile: the carriage
    // return must not stick to a word or number.
    for (const char c : OwnFile) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const Case cases[] = {
        {"a file of the writer's defaults", DefaultFile, [](StoredSettings& s) { s.DiamUnit = DiameterUnit::Millimetres; }, false},
        {"every value its own", OwnFile, [](StoredSettings&) {}},
        {"CR LF line ends", crlf, [](StoredSettings&) {}},
        {"all on one line with tabs", "-1 -1\tinch 4.5 short 1 2 3 4 5 6 7 8 9 10 11 12 inch 52.25 -1.5",
         [](StoredSettings&) {}},
        {"leading '+' signs", OwnWithLine(9, "+52.25 -1.5"), [](StoredSettings&) {}},
        {"more after the last line", OwnFile + "junk 42\n", [](StoredSettings&) {}},
        {"signs 2 become 1", OwnWithLines({{1, "2"}, {2, "2"}}),
         [](StoredSettings& s) {
             s.FlipSign = 1;
             s.MirrorSign = 1;
         }},
        {"mirror 0 becomes 1", OwnWithLine(2, "0"), [](StoredSettings& s) { s.MirrorSign = 1; }},
        {"4 in", OwnWithLine(4, "4"), [](StoredSettings& s) { s.DiamValue = 4; }},
        {"152.123456 mm", OwnWithLines({{3, "mm"}, {4, "152.123456"}}),
         [](StoredSettings& s) {
             s.DiamUnit = DiameterUnit::Millimetres;
             s.DiamValue = 152.123456;
         }},
        {"a diameter of 0 gives 150 mm", OwnWithLine(4, "0"),
         [](StoredSettings& s) {
             // A refused diameter takes its unit with it. The file says "inch", but keeping that
             // unit beside the fallback of 150 would mean a disk of 150 inches.
             s.DiamUnit.reset();
             s.DiamValue = 150;
         }},
        {"a negative diameter gives 150 mm", OwnWithLine(4, "-25.4"),
         [](StoredSettings& s) {
             s.DiamUnit.reset();
             s.DiamValue = 150;
         }},
        {"1e-7 is not greater than 1e-7", OwnWithLine(4, "1e-7"),
         [](StoredSettings& s) {
             // The bound itself is refused. The next row, 2e-7, passes this bound but fails the
             // box's own rule, whose smallest value is 1e-6, so the two limits are tested apart.
             s.DiamUnit.reset();
             s.DiamValue = 150;
         }},
        {"2e-7 is greater than 1e-7 but not a diameter the box takes", OwnWithLine(4, "2e-7"),
         [](StoredSettings& s) {
             s.DiamUnit.reset();
             s.DiamValue = 150;
         }},
        {"1e-6 is the smallest the box takes", OwnWithLine(4, "1e-6"), [](StoredSettings& s) { s.DiamValue = 1e-6; }},
        {"unit word xyz gives 150 mm", OwnWithLine(3, "xyz"),
         [](StoredSettings& s) {
             s.DiamUnit.reset();
             s.DiamValue = 150;
         }},
        {"only the first letter of a word counts", OwnWithLine(3, "millimetres-or-so"),
         [](StoredSettings& s) { s.DiamUnit = DiameterUnit::Millimetres; }},
        // Only the first letter of the style word counts, so "sideways" is the short style.
        {"style sideways", OwnWithLine(5, "sideways"), [](StoredSettings& s) { s.Style = DateStyle::Short; }},
        {"style wide resets style, layouts, grid and observer", OwnWithLine(5, "wide"),
         [](StoredSettings& s) {
             // "wide" starts with neither l nor s. The fields after the style go back to their
             // defaults although they are well formed, while the signs and the diameter before it
             // keep the file's values.
             s.Style = DateStyle::Long;
             s.ShortLayout = DefaultShortLayout;
             s.LongLayout = DefaultLongLayout;
             DefaultGridAndObserver(s);
         }},
        {"style long", OwnWithLine(5, "long"), [](StoredSettings& s) { s.Style = DateStyle::Long; }},
        {"grid cm resets grid and observer", OwnWithLine(8, "cm"), DefaultGridAndObserver},
        {"grid mm", OwnWithLine(8, "mm"), [](StoredSettings& s) { s.Grid = GridSize::Millimetre; }},
        // A value its box refuses falls back to its default; 270 the box takes (as -90).
        {"observer values out of their boxes' range", OwnWithLine(9, "95 270"),
         [](StoredSettings& s) {
             // The two numbers are judged separately: 95 is refused and becomes 51.5, while 270 is
             // kept as written and not turned into -90 on reading.
             s.ObserverLat = 51.5;
             s.ObserverLong = 270;
         }},
        {"observer values beyond any box", OwnWithLine(9, "1.7e308 -1000"),
         [](StoredSettings& s) {
             s.ObserverLat = 51.5;
             s.ObserverLong = 0.5;
         }},
        {"absurd layout numbers", OwnWithLine(6, "-2147483648 2147483647 -5 0 9999999 -1"),
         [](StoredSettings& s) { s.ShortLayout = DefaultShortLayout; }},
        {"a layout wider than the window", OwnWithLine(7, "7 326 9 10 11 12"),
         [](StoredSettings& s) { s.LongLayout = DefaultLongLayout; }},
        {"a layout with a negative left edge", OwnWithLine(7, "7 8 -1 10 11 12"),
         [](StoredSettings& s) { s.LongLayout = DefaultLongLayout; }},
        {"a diameter its box refuses", OwnWithLine(4, "1000001"),
         [](StoredSettings& s) {
             // The largest diameter the box takes is 1000000, so this value is one step beyond it
             // and falls back as a zero diameter does.
             s.DiamUnit.reset();
             s.DiamValue = 150;
         }},
        // Reading stops at the first field that cannot be read; what follows
        // stays zeroed, and a zeroed layout falls back to its default.
        {"an empty file", "", [](StoredSettings&) {}, false},
        {"cut after the signs", "-1\n-1\n",
         [](StoredSettings& s) {
             s.FlipSign = -1;
             s.MirrorSign = -1;
         },
         false},
        {"cut after the style", "-1\n-1\ninch\n4.5\nshort\n",
         [](StoredSettings& s) {
             // With no layout read, both are zeroed and fall back. The missing grid word is not a
             // valid one either, so it brings the default grid and observer with it.
             s.ShortLayout = DefaultShortLayout;
             s.LongLayout = DefaultLongLayout;
             DefaultGridAndObserver(s);
         }},
        {"cut inside a layout", "-1\n-1\ninch\n4.5\nshort\n1 2 3",
         [](StoredSettings& s) {
             s.ShortLayout = DefaultShortLayout;
             s.LongLayout = DefaultLongLayout;
             DefaultGridAndObserver(s);
         }},
        {"cut after the grid", "-1\n-1\ninch\n4.5\nshort\n1 2 3 4 5 6\n7 8 9 10 11 12\ninch\n",
         [](StoredSettings& s) {
             // Here the grid was read, so its fallback does not apply, and the observer stays at
             // the zeros left by the stopped read. Zero is a valid latitude and longitude, hence 0
             // and 0 and not 51.5 and 0.5.
             s.ObserverLat = 0;
             s.ObserverLong = 0;
         }},
        {"cut after the latitude", "-1\n-1\ninch\n4.5\nshort\n1 2 3 4 5 6\n7 8 9 10 11 12\ninch\n52.25",
         [](StoredSettings& s) { s.ObserverLong = 0; }},
        {"a word for a sign", OwnWithLine(2, "minus"), [](StoredSettings& s) { s.FlipSign = -1; }, false},
        {"a fraction for a sign", OwnWithLine(1, "1.0"), [](StoredSettings&) {}, false},
        {"a fraction in a layout", OwnWithLine(7, "7 8.5 9 10 11 12"),
         [](StoredSettings& s) {
             // Reading an int from "8.5" takes the 8 and stops at the point, so the next number
             // fails. The short layout was complete by then and survives; the long one and what
             // follows it do not.
             s.LongLayout = DefaultLongLayout;
             DefaultGridAndObserver(s);
         }},
        {"an int beyond the int range", OwnWithLine(6, "1 2 2147483648 4 5 6"),
         [](StoredSettings& s) {
             // 2147483648 is one more than a 32-bit int holds. The failure comes in the short
             // layout, one line earlier than in the row above, so the long layout is lost as well.
             s.ShortLayout = DefaultShortLayout;
             s.LongLayout = DefaultLongLayout;
             DefaultGridAndObserver(s);
         }},
        {"a diameter beyond the double range", OwnWithLine(4, "1e400"),
         [](StoredSettings& s) {
             // 1e400 makes the read itself fail, unlike a readable number that is out of range.
             // Only the two signs before it are kept; the style "short" further on is not reached,
             // so the base is the defaults.
             s.FlipSign = -1;
             s.MirrorSign = -1;
         },
         false},
        {"inf and nan are no numbers", OwnWithLine(9, "nan inf"),
         [](StoredSettings& s) {
             // Stream input does not accept these words as numbers. The latitude fails first, so
             // the longitude is not read and both stay zero.
             s.ObserverLat = 0;
             s.ObserverLong = 0;
         }},
        {"binary garbage", std::string(Garbage, sizeof Garbage - 1),
         [](StoredSettings&) {}, false},
        {"a giant token", std::string(3 << 20, '7'), [](StoredSettings&) {}, false},
        {"a giant word for the unit", "-1 -1 " + std::string(3 << 20, 'm') + " 120 short",
         [](StoredSettings& s) {
             // The word begins with m as a good unit does, yet at three megabytes it is not
             // accepted, and neither the 120 nor "short" behind it takes effect.
             s.FlipSign = -1;
             s.MirrorSign = -1;
         },
         false},
    };
    // The whole records are compared, so a row also fails when a field it does not mention has
    // changed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoredSettings expected = c.fromOwn ? Own() : StoredSettings{};
        c.change(expected);
        EXPECT_EQ(Read(c.bytes), expected);
    }
}

namespace {

// An endless input: `head`, then `fill` for ever.
class EndlessBuf : public std::streambuf {
public:
    // The get area starts on the head. When that is used up, or at once if it is empty, the stream
    // calls underflow. The pointers lead into the two member strings, so those must not change
    // while the buffer is in use.
    EndlessBuf(std::string head, char fill) : head_(std::move(head)), block_(4096, fill) {
        setg(head_.data(), head_.data(), head_.data() + head_.size());
    }

protected:
    // Hands out the same block again each time and never reports the end of input, so a reader
    // without a limit of its own would not return. The conversion through to_int_type keeps a
    // character from being mistaken for the end mark.
    int_type underflow() override {
        setg(block_.data(), block_.data(), block_.data() + block_.size());
        return traits_type::to_int_type(block_[0]);
    }

private:
    std::string head_, block_;
};

}  // namespace

// A settings file that never ends (a device, a pipe) cannot stall the start-up.
TEST(SettingsReader, EndlessInputEnds) {
    // Each head ends where a different kind of read begins: a number, white space to skip, a word,
    // and a layout number that meets zero bytes. The fields completed before that point are
    // expected to be kept.
    struct Case {
        const char* name;
        std::string head;
        char fill;
        std::optional<DiameterUnit> diamUnit;  // as read
        DateStyle style;
    };
    const Case cases[] = {
        {"endless digits", "", '7', NoUnit, DateStyle::Long},
        {"endless white space", "-1 ", ' ', NoUnit, DateStyle::Long},
        {"an endless word", "-1 -1 ", 'i', NoUnit, DateStyle::Long},
        {"endless zero bytes", "-1 -1 mm 100 short ", '\0', Mm, DateStyle::Short},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndlessBuf buf(c.head, c.fill);
        std::istream in(&buf);
        // Coming back from this call at all is the main check; an unbounded read would hang here
        // and not fail.
        const StoredSettings s = ReadSettings(in);
        EXPECT_EQ(s.DiamUnit, c.diamUnit);
        EXPECT_EQ(s.Style, c.style);
    }
}

TEST(SettingsReader, MissingFileGivesTheDefaults) {
    TempWorkDir dir;
    EXPECT_EQ(ReadSettingsFile(), StoredSettings{});
    // A folder under the settings file's name exists but has no content to read as a file. It must
    // give the same defaults as a missing file.
    std::filesystem::create_directory(SettingsFileName);
    EXPECT_EQ(ReadSettingsFile(), StoredSettings{});
}

// Doubles are written as a default C++ stream in the classic locale writes them.
TEST(SettingsWriter, WritesDoublesAsAStreamDoes) {
    // The values cross the points where the default format changes: 123456789 becomes 1.23457e+08,
    // 0.0001 stays plain, 1e-5 becomes 1e-05, and 359.99999 rounds to 360. Negative zero and the
    // smallest double are there too.
    const double values[] = {150,  152.123456, 51.5,   0.5,     -1.5,   52.25,        1e6,    123456789,
                             1e-5, 0.0001,     -0.0,   0.1 + 0.2, 999999.5, 100000,     1e300,  5e-324,
                             -90,  359.99999,  1e-7,   2.5e-7,  6 * 25.4, 4.5 * 25.4 / 25.4};
    for (const double v : values) {
        SettingsToWrite s;
        s.ObserverLat = v;
        // The negated value goes in the second place, so both signs of each number are written,
        // zero included.
        s.ObserverLong = -v;
        std::ostringstream stream;
        // The classic locale fixes the point as decimal mark and leaves out digit grouping,
        // whatever the global locale is.
        stream.imbue(std::locale::classic());
        stream << v << ' ' << -v << '\n';
        const std::string text = FormatSettings(s);
        // Cuts out the last line, the observer's. The search starts two from the end to pass over
        // the final line feed: in "mm\n51.5 0.5\n", 12 characters long, it starts at 10, finds the
        // feed at 2 and takes the text from 3.
        EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), stream.str()) << v;
    }
}

TEST(SettingsWriter, FirstRunWritesTheNineDefaultLines) {
    EXPECT_EQ(FormatSettings(SettingsToWrite{}), DefaultFile);

    TempWorkDir dir;
    ASSERT_TRUE(WriteSettingsFile(SettingsToWrite{}));
    EXPECT_EQ(dir.Read(SettingsFileName), DefaultFile);
    // Nothing but the settings file is left in the folder.
    std::vector<std::string> names;
    // Listing the whole folder, not just asking for the settings file, is what reveals a temporary
    // left behind by a successful write.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{SettingsFileName});
}

// Whatever the writer writes, the reader reads back, within six significant digits.
TEST(SettingsWriter, RoundTripKeepsEverySetting) {
    struct Case {
        const char* name;
        SettingsToWrite written;
        std::optional<DiameterUnit> diamUnit;
        double diamValue;  // what is read back, in the written unit
    };
    // Builds a changed copy of the defaults inside the table, so a row shows just the settings it
    // is about.
    const auto with = [](auto change) {
        SettingsToWrite s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"defaults", SettingsToWrite{}, Mm, 150},
        {"4 in, flipped and mirrored, 1/25 in grid, short style",
         with([](SettingsToWrite& s) {
             s.FlipSign = -1;
             s.MirrorSign = -1;
             s.DiamUnit = DiameterUnit::Inches;
             // DiskDiameter is in millimetres whatever the unit, while the file holds the number
             // in the chosen unit: 101.6 mm with inches set is stored and read back as 4.
             s.DiskDiameter = 4 * 25.4;
             s.Style = DateStyle::Short;
             s.Grid = GridSize::TwentyFifthInch;
         }),
         In, 4},
        {"6 in comes back exactly", with([](SettingsToWrite& s) {
             s.DiamUnit = DiameterUnit::Inches;
             s.DiskDiameter = 6 * 25.4;
         }),
         In, 6},
        {"other (in) 4.5", with([](SettingsToWrite& s) {
             s.DiamUnit = DiameterUnit::Inches;
             s.DiskDiameter = 4.5 * 25.4;
         }),
         In, 4.5},
        {"other (mm) 152.123456", with([](SettingsToWrite& s) { s.DiskDiameter = 152.123456; }), Mm, 152.123},
        {"the largest diameter the box takes, in inches", with([](SettingsToWrite& s) {
             s.DiamUnit = DiameterUnit::Inches;
             s.DiskDiameter = 999999.7 * 25.4;  // six digits round it up to the largest
         }),
         In, 1e6},
        {"layouts and observer of the user's own", with([](SettingsToWrite& s) {
             s.ShortLayout = {24, 171, 216, 72, 294, 19};
             s.LongLayout = {71, 20, 158, 12, 236, 19};
             s.ObserverLat = 52.25;
             s.ObserverLong = -1.5;
         }),
         Mm, 150},
        {"observer with many digits", with([](SettingsToWrite& s) {
             s.ObserverLat = -33.918861;
             s.ObserverLong = 0.000123456789;
         }),
         Mm, 150},
        // The small end, which six digits alone once lost (0.00000010000001 mm
        // was written as 1e-07, which reads back as no diameter).
        {"the smallest diameter the box takes", with([](SettingsToWrite& s) { s.DiskDiameter = 0.000001; }), Mm,
         0.000001},
        {"the smallest, in inches", with([](SettingsToWrite& s) {
             s.DiamUnit = DiameterUnit::Inches;
             s.DiskDiameter = 0.000001 * 25.4;
         }),
         In, 0.000001},
        {"a hair above the smallest", with([](SettingsToWrite& s) { s.DiskDiameter = 0.0000010000004; }), Mm,
         0.000001},
        {"a tiny observer position", with([](SettingsToWrite& s) {
             s.ObserverLat = 0.00001;
             s.ObserverLong = -1e-300;
         }),
         Mm, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row, so that no row reads the file of the one before.
        TempWorkDir dir;
        ASSERT_TRUE(WriteSettingsFile(c.written));
        const StoredSettings r = ReadSettingsFile();
        const SettingsToWrite& w = c.written;
        EXPECT_EQ(r.FlipSign, w.FlipSign);
        EXPECT_EQ(r.MirrorSign, w.MirrorSign);
        EXPECT_EQ(r.DiamUnit, c.diamUnit);
        // An exact comparison is right here because the expected number is already the six-digit
        // one: 152.123456 is written as 152.123, and that text gives the same double as the
        // literal.
        EXPECT_EQ(r.DiamValue, c.diamValue);
        EXPECT_EQ(r.Style, w.Style);
        EXPECT_EQ(r.ShortLayout, w.ShortLayout);
        EXPECT_EQ(r.LongLayout, w.LongLayout);
        EXPECT_EQ(r.Grid, w.Grid);
        // Six significant digits err by at most half a unit in the sixth, which is 5e-6 of the
        // value when the leading digits are near 1.00000. The tolerance scales with the value, so
        // tiny positions are held to it as strictly as large ones.
        EXPECT_NEAR(r.ObserverLat, w.ObserverLat, std::fabs(w.ObserverLat) * 5e-6);
        EXPECT_NEAR(r.ObserverLong, w.ObserverLong, std::fabs(w.ObserverLong) * 5e-6);
    }
}

namespace {

// The length is given because of the zero byte inside: without it the string would end after
// "with", at 17 of its 28 bytes, and the byte for byte comparison would test less.
const std::string OldBytes = std::string("an old file\r\nwith\0odd bytes\n", 28);

// The names in the folder, to see that no temporary file is left behind.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    // The order of a directory listing is unspecified, so the result suits a comparison with a
    // single expected name; with more names it would need sorting.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    return names;
}

}  // namespace

// Every diameter the box takes comes back as one it takes, in its unit,
// from the largest to the smallest: a restart keeps the box as it was left.
TEST(SettingsWriter, EveryDiameterTheBoxTakesSurvivesARestart) {
    for (const DiameterUnit unit : {DiameterUnit::Millimetres, DiameterUnit::Inches}) {
        for (const char* typed : {"0.000001", "0.0000010000001", "0.0000012345678", "0.00123456789", "1.5",
                                  "152.123456", "999999.4", "999999.7", "1000000"}) {
            SCOPED_TRACE(std::string(typed) + (unit == DiameterUnit::Inches ? " in" : " mm"));
            // The typed text passes through the entry rule first, which gives millimetres for
            // either unit. The test thus starts from a diameter the box really takes.
            const std::optional<double> mm = AcceptDiskDiameter(typed, unit);
            ASSERT_TRUE(mm);
            TempWorkDir dir;
            SettingsToWrite s;
            s.DiamUnit = unit;
            s.DiskDiameter = *mm;
            ASSERT_TRUE(WriteSettingsFile(s));
            const StoredSettings r = ReadSettingsFile();
            // A diameter that was lost on the way reads back with no unit, so this check stops
            // there and shows the file's bytes instead of comparing against the fallback of 150.
            ASSERT_EQ(r.DiamUnit, unit) << dir.Read(SettingsFileName);
            // Being close is not enough: rounding to six digits could push a value past either
            // limit. 999999.7 is stored as 1e+06, which is still accepted because the largest
            // diameter is 1000000.
            EXPECT_TRUE(AcceptDiskDiameter(PlainDecimalText(r.DiamValue), unit));
            EXPECT_NEAR(r.DiamValue, std::stod(typed), std::stod(typed) * 5e-6);
        }
    }
}

// A write that fails at any point leaves the old file as it was, byte for
// byte, and no temporary file.
TEST(SettingsWriter, FailedWriteLeavesTheOldFile) {
    // A row sets up its failure and takes it away again. When makeFail returns false, undo is not
    // called, so it must not leave anything changed in that case.
    struct Case {
        const char* name;
        std::function<bool(const TempWorkDir&)> makeFail;  // false: cannot be arranged here
        std::function<void(const TempWorkDir&)> undo;
    };
    const Case cases[] = {
        {"a folder that cannot be written",
         [](const TempWorkDir& d) {
             // Permissions do not stop root, who must take the next rows.
             if (geteuid() == 0) return false;
             // Without write permission on the folder no name can be added or replaced in it. The
             // old file's own permissions are not touched, so a writer that simply overwrote it in
             // place would succeed and be caught.
             std::filesystem::permissions(d.Path(), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
             return true;
         },
         [](const TempWorkDir& d) { std::filesystem::permissions(d.Path(), std::filesystem::perms::owner_all); }},
        {"a disk that fills up after 8 bytes",
         [](const TempWorkDir&) {
             // The file size limit binds root too; writing past it fails as on a full disk.
             signal(SIGXFSZ, SIG_IGN);
             // SIGXFSZ is ignored first because its default action ends the process; ignored, the
             // write returns an error that the writer can report. Just the soft limit is lowered,
             // since an ordinary user could not raise the hard one again.
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = 8;
             return setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         [](const TempWorkDir&) {
             // The limit and the signal's handling belong to the whole process, so left in place
             // they would disturb later rows and tests.
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = limit.rlim_max;
             setrlimit(RLIMIT_FSIZE, &limit);
             signal(SIGXFSZ, SIG_DFL);
         }},
    };
    int arranged = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkDir dir;
        dir.Write(SettingsFileName, OldBytes);
        // A row that cannot be arranged is passed over without being counted.
        if (!c.makeFail(dir)) continue;
        ++arranged;
        // The result is kept and judged after undo, so the checks and the folder's removal run
        // under normal conditions even if the write wrongly succeeded.
        const bool written = WriteSettingsFile(SettingsToWrite{});
        c.undo(dir);
        EXPECT_FALSE(written);
        EXPECT_EQ(dir.Read(SettingsFileName), OldBytes);
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{SettingsFileName});
    }
    // Without this the test would pass with nothing checked if no failure could be arranged.
    EXPECT_GT(arranged, 0);
}

// When the new file cannot take the old one's place, the temporary goes too.
TEST(SettingsWriter, FailedRenameLeavesNoTemporary) {
    TempWorkDir dir;
    // A file cannot be renamed over a directory, so the write gets as far as its last step and
    // fails there. The file inside keeps the directory from being empty, so a plain remove could
    // not clear it out of the way either.
    std::filesystem::create_directory(SettingsFileName);
    dir.Write(std::string(SettingsFileName) + "/keep", "kept");
    EXPECT_FALSE(WriteSettingsFile(SettingsToWrite{}));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{SettingsFileName});
    EXPECT_EQ(dir.Read(std::string(SettingsFileName) + "/keep"), "kept");
}

// A user who made the file private keeps it private.
TEST(SettingsWriter, KeepsTheOldFilePermissions) {
    TempWorkDir dir;
    dir.Write(SettingsFileName, OldBytes);
    // Replacing a file by a new one would give it the new file's permissions, commonly readable by
    // others, so the old ones have to be carried over. The content check before the last one shows
    // that the file really was rewritten.
    std::filesystem::permissions(SettingsFileName, std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write);
    ASSERT_TRUE(WriteSettingsFile(SettingsToWrite{}));
    EXPECT_EQ(dir.Read(SettingsFileName), DefaultFile);
    EXPECT_EQ(std::filesystem::status(SettingsFileName).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
