#include <iomanip>

#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "ephemeris/SolarInstant.h"
#include "ephemeris/YearTable.h"
#include "sunspot/EntryRules.h"

namespace orvelcli {

namespace {

constexpr const char* InstantHelp =
    "usage: orvel-cli instant --date YYYY-MM-DD [options]\n"
    "Prints the Sun's figures at a UT instant for an observer, as the window shows them.\n"
    "  --date YYYY-MM-DD  UT date, 1601-01-01 to 9999-12-31 (required)\n"
    "  --time HH:MM:SS    UT time of day (default 00:00:00)\n"
    "  --lat DEG          observer latitude, -90 to 90, north positive (default 51.5)\n"
    "  --long DEG         observer longitude, -180 to 360, east positive; above 180\n"
    "                     counts west (default 0.5)\n"
    "  --json             one JSON object instead of the readable block\n"
    "Numbers are written as in the window's boxes: digits with an optional '-' and\n"
    "one '.', no '+', no exponent. The year's table comes from orveldataYEAR.txt in\n"
    "the working directory when there is one.\n";

bool Fail(std::ostream& err, const std::string& message) {
    err << "orvel-cli instant: " << message << "\n";
    return false;
}

}  // namespace

int InstantCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto parsed = ParseArgs(
        args, {{"--date", true}, {"--time", true}, {"--lat", true}, {"--long", true}, {"--json", false}, {"--help", false}},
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

    orvel::EphemerisYear year;
    year.TableYear = t.UTYear;
    year.DataFileName = orvel::DataFileNameFor(year.TableYear);
    const orvel::TableSource source = orvel::LoadYearTable(year);
    const orvel::SolarFigures s = orvel::ComputeInstant(year, t, lat, lon);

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
        j.EndObject();
        out << j.Text() << "\n";
        return 0;
    }

    out << "Instant   " << *date << ' ' << std::setfill('0') << std::setw(2) << t.UTHour << ':' << std::setw(2)
        << t.UTMinute << ':' << std::setw(2) << t.UTSecond << std::setfill(' ') << " UT\n";
    out << "Observer  latitude " << Fixed(lat, 4) << ", longitude " << Fixed(lon, 4) << "\n";
    out << "Table     " << year.TableYear << ", " << year.TableDays << " rows, " << SourceName(source) << "\n";
    out << "RA        " << Fixed(s.SunRA, 6) << " h\n";
    out << "Dec       " << Fixed(s.SunDec, 6) << "\n";
    out << "Alt       " << Fixed(s.SunAltitude, 6) << "\n";
    out << "Azi       " << Fixed(s.SunAzimuth, 6) << "\n";
    out << "B0        " << Fixed(s.B0, 6) << "\n";
    out << "L0        " << Fixed(s.L0, 6) << "\n";
    out << "P         " << Fixed(s.P, 6) << "\n";
    out << "Diameter  " << s.DiamMinutes << "' " << Fixed(s.DiamSeconds, 6) << "\"\n";
    out << "CR        " << s.CRNumber << "\n";
    return 0;
}

}  // namespace orvelcli
