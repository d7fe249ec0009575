#include <algorithm>
#include <charconv>
#include <iomanip>
#include <utility>

#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "ephemeris/SolarInstant.h"
#include "ephemeris/YearTable.h"
#include "readouts/Readouts.h"
#include "sunspot/EntryRules.h"
#include "sunspot/SpotArea.h"
#include "sunspot/SpotPosition.h"

namespace orvelcli {

namespace {

constexpr const char* InstantHelp =
    "usage: orvel-cli instant --date YYYY-MM-DD [options]\n"
    "Prints the Sun's figures at a UT instant for an observer, and a sunspot's\n"
    "position and area, as the window shows them.\n"
    "  --date YYYY-MM-DD  UT date, 1601-01-01 to 9999-12-31 (required)\n"
    "  --time HH:MM:SS    UT time of day (default 00:00:00)\n"
    "  --lat DEG          observer latitude, -90 to 90, north positive (default 51.5)\n"
    "  --long DEG         observer longitude, -180 to 360, east positive; above 180\n"
    "                     counts west (default 0.5)\n"
    "  --x MM             sunspot x on the card from the disk centre, to the right (default 0)\n"
    "  --y MM             sunspot y on the card from the disk centre, upwards (default 0)\n"
    "  --squares N        grid squares the spot covers, 0 or more (default 0)\n"
    "  --disk D           diameter of the projected disk in --unit, above 0 (default 150)\n"
    "  --unit mm|in       unit of --disk (default mm); 1 in = 25.4 mm\n"
    "  --grid mm|inch     the 1 by 1 mm grid or the 1/25 by 1/25 in grid (default mm)\n"
    "  --flip             the top of the card is south (default north)\n"
    "  --mirror           east is on the left of the card (default right)\n"
    "  --json             one JSON object instead of the readable block\n"
    "Numbers are written as in the window's boxes: digits with an optional '-' and\n"
    "one '.', no '+', no exponent; a negative value may follow as --x=-12.5 or\n"
    "--x -12.5. The year's table comes from orveldataYEAR.txt in the working\n"
    "directory when there is one.\n";

bool Fail(std::ostream& err, const std::string& message) {
    err << "orvel-cli instant: " << message << "\n";
    return false;
}

// The sunspot as the window's boxes and menus would hold it.
struct SpotSettings {
    orvel::SpotInput spot;
    double SpotSquares = 0.0;
    double GridSquareArea = orvel::GridSquareArea1mm;
    bool inchDisk = false;
    bool inchGrid = false;
};

bool ReadSpotSettings(const ParsedArgs& parsed, SpotSettings& s, std::ostream& err) {
    constexpr const char* NumberForm = "digits with an optional leading '-' and at most one '.'";
    s.spot.DiskDiameter = 150.0;
    if (const auto text = parsed.Get("--x")) {
        const auto v = orvel::AcceptSpotCoordinate(*text);
        if (!v) return Fail(err, "bad --x " + *text + " (a number in mm: " + NumberForm + ")");
        s.spot.SpotX = *v;
    }
    if (const auto text = parsed.Get("--y")) {
        const auto v = orvel::AcceptSpotCoordinate(*text);
        if (!v) return Fail(err, "bad --y " + *text + " (a number in mm: " + NumberForm + ")");
        s.spot.SpotY = *v;
    }
    if (const auto text = parsed.Get("--squares")) {
        const auto v = orvel::AcceptSpotSquares(*text);
        if (!v) return Fail(err, "bad --squares " + *text + " (a number of 0 or more: " + NumberForm + ")");
        s.SpotSquares = *v;
    }
    if (const auto text = parsed.Get("--unit")) {
        if (*text != "mm" && *text != "in") return Fail(err, "bad --unit " + *text + " (mm or in)");
        s.inchDisk = *text == "in";
    }
    const std::string disk = parsed.Get("--disk").value_or("150");
    const auto mm = orvel::AcceptDiskDiameter(disk, s.inchDisk, orvel::DefaultMmPerInch);
    if (!mm) return Fail(err, "bad --disk " + disk + " (a number greater than 0: " + NumberForm + ")");
    s.spot.DiskDiameter = *mm;
    if (const auto text = parsed.Get("--grid")) {
        if (*text != "mm" && *text != "inch") return Fail(err, "bad --grid " + *text + " (mm or inch)");
        s.inchGrid = *text == "inch";
    }
    s.GridSquareArea = s.inchGrid ? orvel::GridSquareArea125in(orvel::DefaultMmPerInch) : orvel::GridSquareArea1mm;
    s.spot.FlipSign = parsed.Has("--flip") ? -1 : 1;
    s.spot.MirrorSign = parsed.Has("--mirror") ? -1 : 1;
    return true;
}

// A value for a person: twelve significant digits hide the binary noise
// of conversions such as 6 in = 152.39999999999998 mm.
std::string Readable(double v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 12);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// Characters as seen on screen: UTF-8 continuation bytes take no room.
std::size_t Width(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string Padded(const std::string& text, std::size_t width) {
    const std::size_t w = Width(text);
    return w >= width ? text : text + std::string(width - w, ' ');
}

// One group box of the window: its caption, then the captions of its
// readouts over their texts, in columns.
void PrintGroup(std::ostream& out, const char* caption,
                const std::vector<std::pair<std::string, std::string>>& columns) {
    std::size_t width = 0;
    for (const auto& [name, text] : columns) width = std::max({width, Width(name), Width(text)});
    width += 3;
    std::string names = "  ", texts = "  ";
    for (const auto& [name, text] : columns) {
        names += Padded(name, width);
        texts += Padded(text, width);
    }
    while (!names.empty() && names.back() == ' ') names.pop_back();
    while (!texts.empty() && texts.back() == ' ') texts.pop_back();
    out << caption << "\n" << names << "\n" << texts << "\n";
}

}  // namespace

int InstantCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto parsed = ParseArgs(args,
                                  {{"--date", true},
                                   {"--time", true},
                                   {"--lat", true},
                                   {"--long", true},
                                   {"--x", true},
                                   {"--y", true},
                                   {"--squares", true},
                                   {"--disk", true},
                                   {"--unit", true},
                                   {"--grid", true},
                                   {"--flip", false},
                                   {"--mirror", false},
                                   {"--json", false},
                                   {"--help", false}},
                                  error);
    if (!parsed) {
        Fail(err, error);
        return ExitBadArgument;
    }
    if (parsed->Has("--help")) {
        out << InstantHelp;
        return 0;
    }
    if (!parsed->positional.empty()) {
        Fail(err, "unexpected argument " + parsed->positional[0]);
        return ExitBadArgument;
    }

    orvel::UTInstant t;
    const auto date = parsed->Get("--date");
    if (!date) {
        Fail(err, "--date is required");
        return ExitBadArgument;
    }
    if (!ParseDate(*date, t)) {
        Fail(err, "bad --date " + *date + " (YYYY-MM-DD, a real date from 1601 to 9999)");
        return ExitBadArgument;
    }
    if (const auto time = parsed->Get("--time"); time && !ParseTime(*time, t)) {
        Fail(err, "bad --time " + *time + " (HH:MM:SS, 00:00:00 to 23:59:59)");
        return ExitBadArgument;
    }
    double lat = 51.5;
    double lon = 0.5;
    if (const auto text = parsed->Get("--lat")) {
        const auto v = orvel::AcceptObserverLatitude(*text);
        if (!v) {
            Fail(err, "bad --lat " + *text + " (a number from -90 to 90)");
            return ExitBadArgument;
        }
        lat = *v;
    }
    if (const auto text = parsed->Get("--long")) {
        const auto v = orvel::AcceptObserverLongitude(*text);
        if (!v) {
            Fail(err, "bad --long " + *text + " (a number from -180 to 360)");
            return ExitBadArgument;
        }
        lon = *v;
    }
    SpotSettings spot;
    if (!ReadSpotSettings(*parsed, spot, err)) return ExitBadArgument;

    orvel::TableSource source;
    const orvel::EphemerisYear year = orvel::LoadYear(t.UTYear, &source);
    const orvel::SolarFigures s = orvel::ComputeInstant(year, t, lat, lon);
    const orvel::SpotPosition pos =
        orvel::ComputeSpotPosition(spot.spot, s.B0, s.L0, s.P, s.DiamMinutes, s.DiamSeconds);
    const double area = orvel::ComputeSpotArea(spot.SpotSquares, spot.GridSquareArea, spot.spot.DiskDiameter,
                                               pos.SpotRho);
    const orvel::SolarReadouts labels = orvel::SolarReadoutTexts(s, year.Tabulated);
    const std::string latLabel = orvel::LatText(pos);
    const std::string longLabel = orvel::LongText(pos);
    const orvel::AreaReadout areaLabel = orvel::AreaText(area, pos.SpotRho);

    if (parsed->Has("--json")) {
        JsonWriter j;
        j.BeginObject();
        j.Field("TableYear", year.TableYear);
        j.Field("TableDays", year.TableDays);
        j.Field("Tabulated", year.Tabulated);
        j.Field("source", SourceName(source));
        j.Field("ObserverLat", lat);
        j.Field("ObserverLong", lon);
        j.Field("SunRA", s.SunRA);
        j.Field("SunDec", s.SunDec);
        j.Field("B0", s.B0);
        j.Field("L0", s.L0);
        j.Field("P", s.P);
        j.Field("DiamMinutes", s.DiamMinutes);
        j.Field("DiamSeconds", s.DiamSeconds);
        j.Field("CRNumber", s.CRNumber);
        j.Field("SunAltitude", s.SunAltitude);
        j.Field("SunAzimuth", s.SunAzimuth);
        j.Field("SpotX", spot.spot.SpotX);
        j.Field("SpotY", spot.spot.SpotY);
        j.Field("FlipSign", spot.spot.FlipSign);
        j.Field("MirrorSign", spot.spot.MirrorSign);
        j.Field("DiskDiameter", spot.spot.DiskDiameter);
        j.Field("SpotSquares", spot.SpotSquares);
        j.Field("GridSquareArea", spot.GridSquareArea);
        j.Field("SpotRho", pos.SpotRho);
        j.Field("SpotLat", pos.SpotLat);
        j.Field("SpotLong", pos.SpotLong);
        j.Field("SpotArea", area);
        j.Field("AreaColor", areaLabel.red ? "red" : "black");
        j.BeginObject("labels");
        j.Field("RALabel", labels.RALabel);
        j.Field("DecLabel", labels.DecLabel);
        j.Field("AltLabel", labels.AltLabel);
        j.Field("AziLabel", labels.AziLabel);
        j.Field("B0Label", labels.B0Label);
        j.Field("L0Label", labels.L0Label);
        j.Field("PLabel", labels.PLabel);
        j.Field("DiamLabel", labels.DiamLabel);
        j.Field("CRLabel", labels.CRLabel);
        j.Field("LatLabel", latLabel);
        j.Field("LongLabel", longLabel);
        j.Field("AreaLabel", areaLabel.text);
        j.EndObject();
        j.EndObject();
        out << j.Text() << "\n";
        return 0;
    }

    out << "Instant   " << *date << ' ' << std::setfill('0') << std::setw(2) << t.UTHour << ':' << std::setw(2)
        << t.UTMinute << ':' << std::setw(2) << t.UTSecond << std::setfill(' ') << " UT\n";
    out << "Observer  latitude " << Fixed(lat, 4) << ", longitude " << Fixed(lon, 4) << "\n";
    out << "Table     " << year.TableYear << ", " << year.TableDays << " rows, " << SourceName(source) << "\n";
    out << "Spot      x " << Readable(spot.spot.SpotX) << " mm, y " << Readable(spot.spot.SpotY) << " mm, "
        << Readable(spot.SpotSquares) << (spot.inchGrid ? " squares of the 1/25 in grid" : " squares of the 1 mm grid")
        << ", disk " << Readable(spot.spot.DiskDiameter) << " mm, "
        << (spot.spot.FlipSign == 1 ? "north" : "south") << " at the top, east on the "
        << (spot.spot.MirrorSign == 1 ? "right" : "left") << "\n\n";
    PrintGroup(out, "Solar Position",
               {{"RA", labels.RALabel}, {"Dec", labels.DecLabel}, {"Alt", labels.AltLabel}, {"Azi", labels.AziLabel}});
    PrintGroup(out, "Solar Parameters",
               {{"Bo", labels.B0Label},
                {"Lo", labels.L0Label},
                {"P", labels.PLabel},
                {"Diam.", labels.DiamLabel},
                {"CR", labels.CRLabel}});
    PrintGroup(out, "Heliographic Latitude/Longitude & Sunspot Area",
               {{"Latitude", latLabel},
                {"Longitude", longLabel},
                {"Area", areaLabel.red ? areaLabel.text + " (red)" : areaLabel.text}});
    return 0;
}

}  // namespace orvelcli
