#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>

#include "cli/Commands.h"
#include "cli/Suggest.h"
#include "foundation/InputFiles.h"
#include "foundation/PrintableText.h"

namespace orvelcli {

namespace {

constexpr const char* Version = "orvel-cli " ORVEL_VERSION;
constexpr std::size_t OptionColumn = 24;

constexpr const char* TopUsage = "usage: orvel-cli COMMAND [options]";
constexpr const char* TopText =
    "The solar ephemeris and sunspot reduction of Orvel, for scripts and people.\n"
    "'orvel-cli help COMMAND' or 'orvel-cli COMMAND --help' lists a command's options.\n"
    "\n"
    "An option not given takes the observer profile's value where there is one:\n"
    "$XDG_CONFIG_HOME/orvel/profile (~/.config/orvel/profile), the observer code,\n"
    "site, card and k that the window's Log > Observer Profile writes. An option\n"
    "given always wins; --verbose says which profile served, --no-profile reads\n"
    "none.";

constexpr const char* YearUsage = "usage: orvel-cli year YEAR [--json|--csv] [-o FILE]";
constexpr const char* YearText =
    "Prints the daily ephemeris at 0h UT for YEAR (1601 to 9999) from the first\n"
    "source available: orveldataYEAR.txt in the working directory, the built-in\n"
    "table, or the formulas. A data file that is short, unreadable or refused is\n"
    "named in a warning on standard error, and what serves instead is used.";

constexpr const char* InstantUsage =
    "usage: orvel-cli instant --date YYYY-MM-DD [options]\n"
    "       orvel-cli instant -|FILE [--json|--csv] [options]";
constexpr const char* InstantText =
    "Prints the Sun's figures at a UT instant for an observer, and a sunspot's\n"
    "position and area, as the window shows them.\n"
    "\n"
    "With '-' instead of --date it reads many instants from standard input (or\n"
    "FILE) as CSV: a header naming the columns, date and time required, lat and\n"
    "long optional (an empty cell or no column: --lat and --long), then one row\n"
    "per instant. It writes one CSV row (the default) or one JSON line (--json)\n"
    "per instant, with the figures of --json (and its texts with --labels); the\n"
    "other options apply to every row. Nothing is written when a row is bad: the\n"
    "message names its line and column.";
constexpr const char* InstantFooter =
    "--json's fields: date and time of the instant computed; TableYear, TableDays\n"
    "and source (datafile, builtin or computed) of the year's table; rowSource,\n"
    "where the instant's own row came from, and Tabulated, whether that row is an\n"
    "almanac's (the labels then show its precision); ObserverLat, ObserverLong;\n"
    "SunRA (h), SunDec, B0, L0, P (degrees), DiamMinutes, DiamSeconds, CRNumber,\n"
    "SunAltitude, SunAzimuth; SpotX, SpotY (mm), FlipSign, MirrorSign,\n"
    "DiskDiameter (mm), SpotSquares, GridSquareArea (mm2), OnDisk, SpotRho,\n"
    "SpotLat, SpotLong (degrees; null off the disk), SpotArea (millionths),\n"
    "AreaColor; and the readouts' texts in labels. --csv has the same columns.\n"
    "\n"
    "Numbers are written as in the window's boxes: digits with an optional\n"
    "leading '-' and at most one '.', no exponent; one leading '+' is allowed. A\n"
    "negative value may follow as --x=-12.5 or --x -12.5. The year's table comes\n"
    "from orveldataYEAR.txt in the working directory when there is one.";

constexpr const char* ImageUsage =
    "usage: orvel-cli image FILE [--date D --time T] [--north-angle DEG] [--mirror]\n"
    "       [--card] [--json|--csv] [-o FILE] [--record [--log FILE]] [card options]";
constexpr const char* ImageText =
    "Measures a white-light photograph of the whole disk (JPEG, PNG, 8- or 16-bit\n"
    "TIFF, FITS) or, with --card, a scanned or photographed drawing card, as the\n"
    "window's Log > Measure Image... does: the limb is fitted, the spots found and\n"
    "put in groups by their heliographic separation, and each spot placed on a card\n"
    "of --disk (x and y in mm, squares of --grid), so that it is reduced, reported\n"
    "and printed as any drawing is.\n"
    "\n"
    "A photograph's UT comes from FITS DATE-OBS or its EXIF time (taken as UT when\n"
    "the camera gave no zone), else --date and --time, which win over the file's.\n"
    "--north-angle is the angle of celestial north in the frame as it is shown,\n"
    "degrees from the top towards the left; with 0 and no --mirror, north is up\n"
    "and east on the left, as a photograph of the sky shows it. --mirror: the image\n"
    "is mirror-reversed. A photograph's card has north up and east on the left.\n"
    "\n"
    "A card that Orvel printed registers itself from its four marks and reads its\n"
    "date, UT, disk, orientation and grids from its printed code; its pencil spots\n"
    "are found within the printed limb. Another card needs --date, --time and\n"
    "--disk: its limb is the largest drawn circle, its top is --north-angle from\n"
    "the scan's top, and --mirror means east is on its left.\n"
    "\n"
    "Output: a record of the fit (kind fit: File, ImageKind, Width, Height, LimbX,\n"
    "LimbY, LimbRadius in pixels, LimbPoints, LimbPointsUsed, LimbRms, NorthAngle,\n"
    "Mirror, Registered, TimeFrom), then reduce's records, each spot's with PixelX\n"
    "and PixelY. --record stores the observation in the log, with the image's name\n"
    "and fit; an observation already at its instant is refused. A file that is not\n"
    "an image, an image with no disk, or a poor limb fit is refused in one line,\n"
    "status 2, and nothing is stored.";

constexpr const char* ReduceUsage = "usage: orvel-cli reduce FILE|- [--json|--csv] [-o FILE] [card options]";
constexpr const char* ReduceText =
    "Reduces whole drawings, no log involved: every spot's position and area,\n"
    "each group's position, extent and area, and the sunspot numbers of each\n"
    "observation, whole and by hemisphere.\n"
    "\n"
    "Input, from FILE or standard input ('-'): CSV with a header naming the\n"
    "columns, in any order. Required: date (YYYY-MM-DD) and time (HH:MM[:SS], UT)\n"
    "of the observation, group (the observer's number of the group), x and y (mm\n"
    "from the disk centre, to the right and upwards, as instant's --x and --y) and\n"
    "squares (the grid squares the spot covers). Optional, on any one of a\n"
    "group's rows and the same on each that gives it: spots (the group's counted\n"
    "spots; the measured spots otherwise), noaa (its NOAA region number), zurich\n"
    "and mcintosh (its classes), and hemisphere (N or S, for a group without a\n"
    "spot on the disk), each refused as the log window refuses it. A row with x, y\n"
    "and squares all empty names a group that was counted but not measured; it\n"
    "needs its spots and its hemisphere. A whole card with no groups is one row\n"
    "with group, x and y empty: gN, fN, gS and fS (the groups and spots of each\n"
    "hemisphere) for a card counted but not measured, or spotless = yes for a\n"
    "day observed with no spot.\n"
    "Rows of the same date and time are one observation and must follow one\n"
    "another; within it, the rows of a group may come in any order. The card\n"
    "options apply to every observation.\n"
    "\n"
    "Output, an observation at a time as its rows end: a record per spot (kind\n"
    "spot: date, time, line of the input, group, SpotX, SpotY, SpotSquares,\n"
    "OnDisk, SpotRho, SpotLat, SpotLong, SpotArea, CMD, Quadrant, LatLabel,\n"
    "LongLabel, AreaLabel, AreaColor), then one per group (kind group: group,\n"
    "NoaaRegion, Zurich, McIntosh, MeasuredSpots, Spots, Hemisphere, Latitude,\n"
    "CMD, CarringtonLong, Area, LongExtent, LatExtent), then the observation's\n"
    "(kind observation: the solar\n"
    "figures under instant's names, rowSource, and g, f, R, gN, gS, fN, fS, RN,\n"
    "RS). Angles are degrees, areas millionths of the hemisphere; a figure that\n"
    "cannot be computed (a spot off the disk) is null, an empty CSV field.\n"
    "--csv writes one header, the union of the three kinds' fields, with a kind\n"
    "column telling the rows apart; --json writes one object per line with a kind\n"
    "key; without either, a table per observation for people. Nothing is written\n"
    "when the input has a problem: the message names its line and column.";

constexpr const char* DatafileUsage = "usage: orvel-cli datafile YEAR [-o FILE]";
constexpr const char* DatafileText =
    "Writes the daily ephemeris at 0h UT for YEAR (1600 to 2400) as a yearly data\n"
    "file that Orvel reads: RA and Dec to 6 decimals, B0, L0 and P to 0.01 degree,\n"
    "the diameter to 0.1\", and the Carrington rotation, at the precision of the\n"
    "built-in tables of 1990 to 2005 and computed the same way, with ERFA (IAU SOFA):\n"
    "the Earth from eraEpv00, light time, aberration, IAU 2006/2000A precession and\n"
    "nutation, and the IAU rotation elements of the Sun.\n"
    "TT - UT: Delta AT + 32.184 s where ERFA's leap-second table covers the date\n"
    "(1960 to a few years after the library's release), else Delta T from the\n"
    "polynomials of Espenak and Meeus (Five Millennium Canon of Solar Eclipses,\n"
    "NASA/TP-2006-214141).";

constexpr const char* LogUsage = "usage: orvel-cli log add|import|show|list|remove|set|noaa [options] [--log FILE]";
constexpr const char* LogText =
    "The observing log, one SQLite file (orvellog.sqlite in the working directory\n"
    "unless --log names another): it keeps each observation's inputs and the\n"
    "figures reduced when it was stored, with the source of its ephemeris.\n"
    "'orvel-cli help log ACTION' lists an action's options.\n"
    "\n"
    "Status 0 on success; 2 for a request the log refuses (a file that is not a\n"
    "log or was written by a newer Orvel, a record it does not keep, no such\n"
    "id), with the file left as it was; 1 when the log could not be written.";
constexpr const char* LogAddUsage =
    "usage: orvel-cli log add --date YYYY-MM-DD --group N [options]\n"
    "       orvel-cli log add --date YYYY-MM-DD --spotless [options]\n"
    "       orvel-cli log add --date YYYY-MM-DD --count N:g,f [--count S:g,f] [options]";
constexpr const char* LogAddText =
    "Records one spot, measured on the card as instant takes it, in the group\n"
    "numbered N of the observation at the UT instant, which is made when it is\n"
    "new (with the observer and the seeing given; a spot on a card other than\n"
    "the observation's, or off its disk, is refused). One transaction: the spot\n"
    "is stored with the observation's figures reduced again, or nothing is. A\n"
    "new group takes --noaa, --zurich, --mcintosh and --spots; for a stored\n"
    "group, those given must be what it has (log set changes them).\n"
    "\n"
    "--spotless records a day observed with no spot on the disk (R = 0), and\n"
    "--count a card counted but not measured: the groups g and spots f of each\n"
    "hemisphere, N and S (a hemisphere not given counted none). Either is a\n"
    "whole observation of its own, with its time, seeing and observer, and no\n"
    "groups; the reports, the means and the MDF count it as an observing day.";
constexpr const char* LogImportUsage = "usage: orvel-cli log import FILE|- [card options] [options]";
constexpr const char* LogImportText =
    "Records whole drawings: the CSV that reduce reads, the card options and the\n"
    "observer applying to every observation. All or nothing: the whole input is\n"
    "checked first, and an observation the log already holds at the same instant\n"
    "refuses the whole import.";
constexpr const char* LogShowUsage = "usage: orvel-cli log show --date YYYY-MM-DD [--json|--csv] [-o FILE]";
constexpr const char* LogShowText =
    "Prints the observations of a UT date as stored, with every figure: a record\n"
    "per spot, per group and for the observation, as reduce writes them, each\n"
    "with its id (for log remove) in place of the input line.";
constexpr const char* LogListUsage =
    "usage: orvel-cli log list [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--json|--csv] [-o FILE]";
constexpr const char* LogListText =
    "Prints the observations of a period, oldest first: their ids, instants,\n"
    "observers and sunspot numbers (g, f, R, by hemisphere), and each group's\n"
    "place written as NOAA does (S13E05: latitude, then central meridian\n"
    "distance). --json adds every group's figures.";
constexpr const char* LogSetUsage =
    "usage: orvel-cli log set GROUP-ID [--noaa N] [--zurich Z] [--mcintosh ZPC] [--spots N]\n"
    "       orvel-cli log set OBSERVATION-ID [--observer CODE] [--seeing S] [--notes TEXT]";
constexpr const char* LogSetText =
    "Changes what the observer gave a stored group, by the group's id (log show\n"
    "gives it): its NOAA region number, Zurich and McIntosh classes and the\n"
    "spots counted; or what the observer gave a stored observation, by its id:\n"
    "the observer's code, the seeing and the notes. The options say which: a\n"
    "group's and an observation's are not mixed. An empty value (--noaa '')\n"
    "clears the field. The record is refused by the same rules as the log\n"
    "window's, and stored with its figures reduced again, in one transaction.";
constexpr const char* LogNoaaUsage = "usage: orvel-cli log noaa --date YYYY-MM-DD [--apply] [--json|--csv] [-o FILE]";
constexpr const char* LogNoaaText =
    "Finds the NOAA region of each group of the day's observations, from NOAA's\n"
    "Solar Region Summaries kept beside the log (srs import): each region of the\n"
    "summary valid nearest the card's time is moved by the differential rotation\n"
    "(Howard's) from the summary's 24:00 UT to the card's time, and a group takes\n"
    "the nearest within 5 degrees of longitude and 3 of latitude. --apply stores\n"
    "the numbers found in the groups that have none; a group whose number\n"
    "differs is named and left as it is.";
constexpr const char* LogRemoveUsage = "usage: orvel-cli log remove spot|group|observation ID";
constexpr const char* LogRemoveText =
    "Deletes one spot, one group with its spots, or one observation with its\n"
    "groups and spots, by the id that log show gives it; the observation's\n"
    "figures are reduced again.";

constexpr const char* SrsUsage = "usage: orvel-cli srs import FILE... [--log FILE]";
constexpr const char* SrsText =
    "NOAA SWPC's Solar Region Summaries (the daily SRS text, sections I, IA and\n"
    "II), kept beside the log for log noaa, the log window and the cards.";
constexpr const char* SrsImportUsage = "usage: orvel-cli srs import FILE... [--log FILE]";
constexpr const char* SrsImportText =
    "Reads each file as NOAA publishes it (YYYYMMDDSRS.txt, from 1996 on) and\n"
    "keeps a copy in the folder srs beside the log, named by its day of issue;\n"
    "a day already kept is replaced (a corrected copy). All or nothing: every\n"
    "file is read first, and a file that is not a summary refuses them all\n"
    "(status 2). A row NOAA mistyped is named on standard error and the rest of\n"
    "the day kept.";

constexpr const char* ReportUsage =
    "usage: orvel-cli report aavso|baa|ussps|groups|csv|json --month YYYY-MM [options]\n"
    "       orvel-cli report KIND --from D --to D [options]";
constexpr const char* ReportText =
    "Writes a report of the observations stored in the log, with the figures\n"
    "reduced when each was stored: aavso (the AAVSO Solar Section's monthly\n"
    "relative numbers), baa (the BAA and SPA monthly table), ussps (ISES USSPS\n"
    "messages), groups (every group, as NOAA's region summary), csv and json\n"
    "(every spot and group with its observation, under reduce's names). Where a\n"
    "day holds several observations, the one of best seeing, then the earliest,\n"
    "is reported, and the report says which. A period with no observation, an\n"
    "unknown kind or a file that cannot be written gives one line on standard\n"
    "error and status 2.";

constexpr const char* TrackUsage =
    "usage: orvel-cli track --from YYYY-MM-DD --to YYYY-MM-DD [--rate NAME]\n"
    "       [--json|--csv] [-o FILE] [--log FILE]";
constexpr const char* TrackText =
    "Follows the log's groups from card to card over the days given: each group\n"
    "is moved by the Sun's differential rotation to the next card's instant, where\n"
    "the ephemeris says which meridian faces the Earth, and linked to the nearest\n"
    "group within 5 degrees of longitude and 3 of latitude. Each followed group\n"
    "(a track) is listed with its positions day by day and what became of it:\n"
    "new, seen, rotated off (missed within 10 degrees of the west limb or beyond),\n"
    "faded (missed well on the disk), returned after its half rotation behind\n"
    "the limb, or should have returned (predicted at CMD -60 or nearer and not\n"
    "seen). A period with no observation is an error (status 2).";
constexpr const char* TrackFooter =
    "--csv: a row per track and card, with track, date, time, mark, group,\n"
    "NoaaRegion, Zurich, McIntosh, Spots, Area, Latitude, CarringtonLong, CMD (the\n"
    "sighting's; empty when not seen), PredictedLat, PredictedLong, PredictedCMD\n"
    "and PredictedOnDisk (where the last sighting was predicted; empty for a new\n"
    "track). --json: one object per track and line, with track, rate, sightings\n"
    "and its events under those names. Degrees; CMD negative to the east.\n"
    "Rates (sidereal): howard (the default), Howard, Harvey & Forgach 1990,\n"
    "2.894 - 0.428 sin^2 - 0.370 sin^4 urad/s; snodgrass, Snodgrass & Ulrich\n"
    "1990's magnetic features, 2.851 - 0.343 sin^2 - 0.474 sin^4 urad/s (as\n"
    "SunPy's diff_rot); snodgrass-doppler, the same paper's Doppler fit, 2.972 -\n"
    "0.484 sin^2 - 0.361 sin^4 urad/s; allen, Allen's Astrophysical Quantities,\n"
    "14.44 - 3.0 sin^2 deg/day.";

constexpr const char* PredictUsage =
    "usage: orvel-cli predict --date YYYY-MM-DD --to YYYY-MM-DD [--time HH:MM[:SS]]\n"
    "       [--rate NAME] [--json|--csv] [-o FILE] [--log FILE]";
constexpr const char* PredictText =
    "Says where the groups of a day's card will stand on another day: their\n"
    "latitude, central meridian distance and Carrington longitude then, and\n"
    "whether they are on the disk or behind the limb. The day's card is the one\n"
    "a daily report takes (the best seeing, then the earliest); the target is at\n"
    "its time of day unless --time gives another. A day with no observation is\n"
    "an error (status 2).";
constexpr const char* PredictFooter =
    "--csv and --json: group, NoaaRegion, Latitude, CarringtonLong, CMD (on the\n"
    "card), date, time (the target), Days, PredictedLong, PredictedCMD, Rho (from\n"
    "the disk centre, degrees), OnDisk, DiskX, DiskY (fractions of the radius,\n"
    "east and north), CardX, CardY (mm on the card, to the right and upwards, as\n"
    "the card's diameter, flip and mirror lay it: the day's own card's, or\n"
    "--disk, --unit, --flip and --mirror), and L0, B0, P at the target.";

constexpr const char* ButterflyUsage =
    "usage: orvel-cli butterfly --from YYYY-MM-DD --to YYYY-MM-DD -o FILE.svg|.pdf|.png\n"
    "       [--axis years|rotations] [--dpi N] [--log FILE]";
constexpr const char* ButterflyText =
    "Draws the butterfly diagram of the log's groups over the days given: the\n"
    "latitude of every group on every card against time, in years (the default)\n"
    "or Carrington rotations, on a landscape A4 page; north in red, south in\n"
    "blue. SVG and PDF at true size, PNG at --dpi (default 300). A period with no\n"
    "observation is an error (status 2).";

constexpr const char* MeansUsage =
    "usage: orvel-cli means --from YYYY-MM-DD --to YYYY-MM-DD [--yearly] [--json|--csv] [-o FILE] [--log FILE]";
constexpr const char* MeansText =
    "The monthly (or yearly) means of the relative sunspot number R, of its\n"
    "northern and southern parts RN and RS, and of the daily number of groups\n"
    "(MDF), over the observing days; a day with several observations counts\n"
    "once, by the one a daily report takes. Monthly means also give the\n"
    "13-month smoothed R as SILSO computes it: months -6 and +6 at half weight,\n"
    "divided by 12, where all 13 months were observed. --json and --csv: year,\n"
    "month, days, R, RN, RS, MDF, SmoothedR.";

constexpr const char* CheckUsage =
    "usage: orvel-cli check --month YYYY-MM [-o FILE] [--log FILE]\n"
    "       orvel-cli check --from YYYY-MM-DD --to YYYY-MM-DD [-o FILE] [--log FILE]";
constexpr const char* CheckText =
    "What to look at before a report of the days given is sent: a W that is not\n"
    "10g + s, gaps in the numbering of the groups, latitudes above 50 degrees, a\n"
    "group larger than its class allows, a day with two observations that\n"
    "disagree, and what an older Orvel stored and this one refuses (a spot off\n"
    "the disk, a group with no spot or no hemisphere), each on a line naming the\n"
    "day and the group.";

constexpr const char* CardUsage =
    "usage: orvel-cli card --date YYYY-MM-DD [--time HH:MM[:SS]] [card options] -o FILE.pdf|.svg|.png\n"
    "       orvel-cli card --observation ID [--log FILE] -o FILE.pdf|.svg|.png";
constexpr const char* CardText =
    "Writes a printable observing card: the disk at the card's diameter, true to\n"
    "scale on the paper, with the heliographic grid for the instant's B0 and P,\n"
    "as the card's flip and mirror lay it, and a header with the date, the UT,\n"
    "B0, L0, P, the rotation and boxes for the seeing and the counts. With\n"
    "--observation, the card of a logged observation with its spots numbered\n"
    "by group and its counts. The format follows the file's ending: PDF and SVG\n"
    "at true scale, PNG at --dpi. A bad request or a file that cannot be written\n"
    "gives one line on standard error and status 2.";

constexpr const char* OutputHelp =
    "write to FILE, replaced whole once everything is written\n"
    "(default: standard output, also '-')";

// A flag takes none.
bool TakesValue(const CLI::Option* opt) { return opt->get_expected_max() != 0; }

// CLI11's help with our usage lines first and only the value's name after
// an option.
class HelpFormatter : public CLI::Formatter {
public:
    void Describe(const CLI::App* app, std::string usage, std::string text) { pages_[app] = {usage, text}; }

    std::string make_usage(const CLI::App*, std::string) const override { return ""; }
    std::string make_description(const CLI::App* app) const override {
        const auto page = pages_.find(app);
        if (page == pages_.end()) return CLI::Formatter::make_description(app);
        return page->second.first + "\n\n" + page->second.second + "\n";
    }
    std::string make_option_opts(const CLI::Option* opt) const override {
        return TakesValue(opt) && !opt->get_type_name().empty() ? " " + opt->get_type_name() : "";
    }

private:
    std::map<const CLI::App*, std::pair<std::string, std::string>> pages_;
};

void AddOutputOptions(CLI::App* command, OutputTexts& o, bool formats, const char* jsonHelp, const char* csvHelp) {
    if (formats) {
        CLI::Option* json = command->add_flag("--json", o.Json, jsonHelp)->disable_flag_override();
        CLI::Option* csv = command->add_flag("--csv", o.Csv, csvHelp)->disable_flag_override();
        json->excludes(csv);
    }
    command->add_option_function<std::string>("-o", [&o](const std::string& v) { o.File = v; }, OutputHelp)
        ->type_name("FILE");
}

CLI::Option* AddText(CLI::App* command, const char* name, std::optional<std::string>& to, const char* type,
                     const char* help) {
    return command->add_option_function<std::string>(name, [&to](const std::string& v) { to = v; }, help)
        ->type_name(type);
}

// A choice of two flags, one against the other (--flip and --no-flip):
// `to` is true or false when one is given, unset when neither is, and
// both at once are refused.
void AddEitherFlag(CLI::App* command, const char* yes, const char* no, std::optional<bool>& to, const char* yesHelp,
                   const char* noHelp) {
    CLI::Option* a = command->add_flag_callback(yes, [&to] { to = true; }, yesHelp)->disable_flag_override();
    CLI::Option* b = command->add_flag_callback(no, [&to] { to = false; }, noHelp)->disable_flag_override();
    a->excludes(b);
}

void AddProfileOptions(CLI::App* command, CardOptionTexts& c);

// The card's options; each not given takes the observer profile's value.
// Without `orientation`, no --flip or --mirror (an image finds its own).
void AddCardOptions(CLI::App* command, CardOptionTexts& c, bool orientation = true) {
    AddText(command, "--lat", c.Lat, "DEG", "observer latitude, -90 to 90, north positive (default 51.5)");
    AddText(command, "--long", c.Long, "DEG",
            "observer longitude, -180 to 360, east positive (west is\nnegative); above 180 counts west (default 0.5)");
    AddText(command, "--disk", c.Disk, "D", "diameter of the projected disk in --unit, above 0 (default 150)");
    AddText(command, "--unit", c.Unit, "mm|in", "unit of --disk (default mm); 1 in = 25.4 mm");
    AddText(command, "--grid", c.Grid, "mm|inch",
            "the 1 by 1 mm grid or the 1/25 by 1/25 in grid (default mm)");
    // Each default above is the observer profile's value where there is one.
    if (orientation) {
        AddEitherFlag(command, "--flip", "--no-flip", c.Flip,
                      "the top of the card is south (default the profile's,\nelse north)",
                      "the top of the card is north, whatever the profile says");
        AddEitherFlag(command, "--mirror", "--no-mirror", c.Mirror,
                      "east is on the left of the card (default the profile's,\nelse right)",
                      "east is on the right of the card, whatever the profile\nsays");
    }
    AddProfileOptions(command, c);
}

void AddProfileOptions(CLI::App* command, CardOptionTexts& c) {
    command->add_flag("--no-profile", c.NoProfile, "leave the observer profile unread: the built-in defaults")
        ->disable_flag_override();
    command->add_flag("--verbose", c.Verbose, "say which observer profile the options stand on")
        ->disable_flag_override();
}

void AddSpotOptions(CLI::App* command, SpotOptionTexts& s) {
    AddText(command, "--x", s.X, "MM", "sunspot x on the card from the disk centre, to the right\n(default 0)");
    AddText(command, "--y", s.Y, "MM", "sunspot y on the card from the disk centre, upwards (default 0)");
    AddText(command, "--squares", s.Squares, "N", "grid squares the spot covers, 0 or more (default 0)");
}

void AddGroupOptions(CLI::App* command, LogArgs& log) {
    AddText(command, "--noaa", log.Noaa, "N", "the group's NOAA region number, such as 13615");
    AddText(command, "--zurich", log.Zurich, "Z", "the group's Zurich class, A to J");
    AddText(command, "--mcintosh", log.McIntosh, "ZPC", "the group's McIntosh class, such as Ekc");
    AddText(command, "--spots", log.Spots, "N", "the spots counted in the group, when more than\nthose measured");
}

void AddObserverOptions(CLI::App* command, LogArgs& log) {
    AddText(command, "--observer", log.Observer, "CODE", "the observer's code, such as an AAVSO solar code");
    AddText(command, "--seeing", log.Seeing, "S", "the seeing: E, G, F or P, or 1 (best) to 5");
    command->add_flag("--almanac", log.Almanac,
                      "for a year with neither a built-in table nor a data file,\n"
                      "write its data file at almanac precision first (as\n"
                      "datafile does), so that the figures come from it")
        ->disable_flag_override();
}

// The names a command answers to, for "did you mean".
std::vector<std::string> OptionNames(const CLI::App* command) {
    std::vector<std::string> names;
    for (const CLI::Option* opt : command->get_options()) {
        for (const std::string& n : opt->get_lnames()) names.push_back("--" + n);
        for (const std::string& n : opt->get_snames()) names.push_back("-" + n);
    }
    return names;
}

std::vector<std::string> CommandNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* sub : app.get_subcommands({})) names.push_back(sub->get_name());
    return names;
}

bool IsNumber(const std::string& w) {
    return w.size() > 1 && w[0] == '-' && (std::isdigit(static_cast<unsigned char>(w[1])) || w[1] == '.');
}

// An option is a word of a dash and a letter or more; '-' alone and
// negative numbers are values.
bool LooksLikeOption(const std::string& w) { return w.size() > 1 && w[0] == '-' && !IsNumber(w); }

// Words as CLI11 takes them: "-o=FILE" as "-o FILE", as the long options
// take "--name=value". A flag given a value is refused: --flip=1 would
// otherwise be read as a setting of the flag.
std::optional<std::string> Normalize(const CLI::App* command, std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--") {
            out.insert(out.end(), words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
            break;
        }
        const std::size_t eq = w.find('=');
        const std::string name = w.substr(0, eq);
        const CLI::Option* opt = LooksLikeOption(w) ? command->get_option_no_throw(name) : nullptr;
        if (opt && eq != std::string::npos && !TakesValue(opt)) return name + " takes no value";
        if (opt && eq != std::string::npos && w[1] != '-') {
            out.push_back(name);
            out.push_back(w.substr(eq + 1));
            continue;
        }
        out.push_back(w);
        // The next word is this option's value, whatever it looks like.
        if (opt && eq == std::string::npos && TakesValue(opt) && i + 1 < words.size()) out.push_back(words[++i]);
    }
    words = std::move(out);
    return std::nullopt;
}

// The first word CLI11 left over: an unknown option or an extra argument.
std::optional<std::string> Leftover(const CLI::App* command) {
    for (const std::string& w : command->remaining()) {
        if (w == "--") continue;
        if (LooksLikeOption(w)) {
            const std::string name = w.substr(0, w.find('='));
            return "unknown option '" + name + "'" + DidYouMean(name, OptionNames(command));
        }
        return "unexpected argument '" + w + "'";
    }
    return std::nullopt;
}

// A message of one line whatever words it echoes: an argument may hold a
// line break, and scripts read the first line as the whole message; a
// control character is escaped, so that no word reaches the terminal as a
// command.
std::string OneLine(const std::string& s) { return orvel::PrintableText(s); }

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // The files an output may not replace are those this command reads.
    orvel::ForgetInputFiles();
    CLI::App app("", "orvel-cli");
    auto formatter = std::make_shared<HelpFormatter>();
    formatter->column_width(OptionColumn);
    formatter->label("Positionals", "Arguments");
    app.formatter(formatter);
    app.set_help_flag("-h,--help", "print this help");
    app.set_version_flag("--version", Version, "print the version");
    formatter->Describe(&app, TopUsage, TopText);

    YearArgs year;
    CLI::App* yearCommand = app.add_subcommand("year", "the daily ephemeris table of a year");
    formatter->Describe(yearCommand, YearUsage, YearText);
    yearCommand->add_option("YEAR", year.Year, "1601 to 9999")->required()->type_name("");
    AddOutputOptions(yearCommand, year.Out, true,
                     "one JSON object: TableYear, TableDays, Tabulated, source and\n"
                     "rows, each with Year, Month, Day, SunRA, SunDec, B0, L0, P,\n"
                     "DiamMinutes, DiamSeconds, CRNumber and rowSource (where\nthe row came from: a short data file "
                     "leaves dates to the formulas)",
                     "a header, then a row per day with the fields of --json's rows");

    InstantArgs instant;
    CLI::App* instantCommand = app.add_subcommand("instant", "the solar figures and a spot's position at a UT instant");
    formatter->Describe(instantCommand, InstantUsage, InstantText);
    instantCommand->footer(InstantFooter);
    instantCommand->add_option_function<std::string>(
        "INPUT", [&instant](const std::string& v) { instant.Input = v; },
        "'-' (standard input) or a CSV file of instants, in place\nof --date")
        ->type_name("");
    AddText(instantCommand, "--date", instant.Date, "YYYY-MM-DD", "UT date, 1601-01-01 to 9999-12-31");
    AddText(instantCommand, "--time", instant.Time, "HH:MM[:SS]", "UT time of day (default 00:00:00)");
    AddCardOptions(instantCommand, instant.Card);
    AddSpotOptions(instantCommand, instant.Spot);
    instantCommand
        ->add_flag("--labels", instant.Labels,
                   "with '-': each row also carries the readouts' texts and\nAreaColor (the figures alone by default)")
        ->disable_flag_override();
    AddOutputOptions(instantCommand, instant.Out, true, "one JSON object instead of the readable block; see below",
                     "a header and a row with the fields of --json");

    ReduceArgs reduce;
    CLI::App* reduceCommand = app.add_subcommand("reduce", "every spot, group and sunspot number of whole drawings");
    formatter->Describe(reduceCommand, ReduceUsage, ReduceText);
    reduceCommand->add_option("INPUT", reduce.Input, "a CSV file of spots, or '-' for standard input")
        ->required()
        ->type_name("");
    AddCardOptions(reduceCommand, reduce.Card);
    AddOutputOptions(reduceCommand, reduce.Out, true, "one JSON object per line, with a kind key",
                     "a header, then a row per record, with a kind column");

    ImageArgs image;
    CLI::App* imageCommand = app.add_subcommand("image", "measure a photograph or a scanned card");
    formatter->Describe(imageCommand, ImageUsage, ImageText);
    imageCommand->add_option("FILE", image.Input, "the image: JPEG, PNG, TIFF or FITS")->required()->type_name("");
    AddText(imageCommand, "--date", image.Date, "YYYY-MM-DD", "UT date the image was taken");
    AddText(imageCommand, "--time", image.Time, "HH:MM[:SS]", "UT time the image was taken");
    AddText(imageCommand, "--north-angle", image.NorthAngle, "DEG",
            "angle of north in the frame, degrees from its top towards\nits left (default 0)");
    imageCommand->add_flag("--mirror", image.Mirror, "the image is mirror-reversed (a card: east is on its left)")
        ->disable_flag_override();
    imageCommand->add_flag("--card", image.Card, "a scanned drawing card rather than a photograph")
        ->disable_flag_override();
    imageCommand->add_flag("--record", image.Record, "store the observation in the log")->disable_flag_override();
    AddText(imageCommand, "--log", image.Log, "FILE", "the log (default orvellog.sqlite in the working directory)");
    AddText(imageCommand, "--observer", image.Observer, "CODE", "the observer's code, such as an AAVSO solar code");
    AddText(imageCommand, "--seeing", image.Seeing, "S", "the seeing: E, G, F or P, or 1 (best) to 5");
    AddCardOptions(imageCommand, image.Sheet, false);
    AddOutputOptions(imageCommand, image.Out, true, "one JSON object per line, with a kind key",
                     "a header, then a row per record, with a kind column");

    DatafileArgs datafile;
    CLI::App* datafileCommand = app.add_subcommand("datafile", "write a year's data file at almanac precision");
    formatter->Describe(datafileCommand, DatafileUsage, DatafileText);
    datafileCommand->add_option("YEAR", datafile.Year, "1600 to 2400")->required()->type_name("");
    datafileCommand->add_option_function<std::string>(
        "-o", [&datafile](const std::string& v) { datafile.File = v; },
        "write to FILE (default orveldataYEAR.txt in the working\ndirectory; '-' for standard output)")
        ->type_name("FILE");

    LogArgs log;
    CLI::App* logCommand =
        app.add_subcommand("log", "the observing log: add, import, show, list, remove, set and noaa");
    formatter->Describe(logCommand, LogUsage, LogText);
    const auto addLogAction = [&](const char* name, const char* summary, const char* usage, const char* text) {
        CLI::App* action = logCommand->add_subcommand(name, summary);
        formatter->Describe(action, usage, text);
        AddText(action, "--log", log.File, "FILE", "the log (default orvellog.sqlite in the working directory)");
        action->allow_extras();
        action->group("Actions");
        return action;
    };
    CLI::App* logAdd = addLogAction("add", "record one spot", LogAddUsage, LogAddText);
    AddText(logAdd, "--date", log.Date, "YYYY-MM-DD", "UT date of the observation, 1601-01-01 to 9999-12-31");
    AddText(logAdd, "--time", log.Time, "HH:MM[:SS]", "UT time of the observation (default 00:00:00)");
    AddCardOptions(logAdd, log.Card);
    AddSpotOptions(logAdd, log.Spot);
    AddText(logAdd, "--group", log.Group, "N", "the observer's number of the spot's group (required for a spot)");
    AddGroupOptions(logAdd, log);
    logAdd->add_flag("--spotless", log.Spotless, "a day observed with no spot on the disk, R = 0")
        ->disable_flag_override();
    logAdd
        ->add_option("--count", log.Counts,
                     "N:g,f or S:g,f: a hemisphere's groups and spots, for a card\ncounted but not measured (once each)")
        ->type_name("H:g,f")
        ->expected(1)
        ->take_all();
    AddObserverOptions(logAdd, log);
    CLI::App* logImport = addLogAction("import", "record whole drawings: the CSV that reduce reads", LogImportUsage,
                                       LogImportText);
    logImport->add_option("INPUT", log.Input, "a CSV file of spots, or '-' for standard input")
        ->required()
        ->type_name("");
    AddCardOptions(logImport, log.Card);
    AddObserverOptions(logImport, log);
    CLI::App* logShow = addLogAction("show", "the observations of a day, with every figure", LogShowUsage, LogShowText);
    AddText(logShow, "--date", log.Date, "YYYY-MM-DD", "the UT date (required)");
    AddOutputOptions(logShow, log.Out, true, "one JSON object per line, with a kind key, as reduce writes",
                     "a header, then a row per record, with a kind column");
    CLI::App* logList = addLogAction("list", "the observations of a period and their numbers", LogListUsage,
                                     LogListText);
    AddText(logList, "--from", log.From, "YYYY-MM-DD", "the first UT date (default: the first in the log)");
    AddText(logList, "--to", log.To, "YYYY-MM-DD", "the last UT date (default: the last in the log)");
    AddOutputOptions(logList, log.Out, true, "one JSON object per observation and line, with its groups",
                     "a header, then a row per observation");
    CLI::App* logRemove = addLogAction("remove", "delete a spot, a group or an observation", LogRemoveUsage,
                                       LogRemoveText);
    logRemove->add_option("KIND", log.What, "spot, group or observation")->required()->type_name("");
    logRemove->add_option("ID", log.Id, "its id, as log show gives it")->required()->type_name("");
    CLI::App* logSet = addLogAction("set", "change a stored group's NOAA number, classes or count, or an observation's "
                                           "observer, seeing or notes",
                                    LogSetUsage, LogSetText);
    logSet->add_option("ID", log.Id, "the group's or the observation's id, as log show gives it")
        ->required()
        ->type_name("");
    AddGroupOptions(logSet, log);
    AddText(logSet, "--observer", log.Observer, "CODE", "the observer's code, such as an AAVSO solar code");
    AddText(logSet, "--seeing", log.Seeing, "S", "the seeing: E, G, F or P, or 1 (best) to 5");
    AddText(logSet, "--notes", log.Notes, "TEXT", "the observation's notes");
    CLI::App* logNoaa = addLogAction("noaa", "NOAA's region numbers for the groups of a day", LogNoaaUsage, LogNoaaText);
    AddText(logNoaa, "--date", log.Date, "YYYY-MM-DD", "the UT date (required)");
    logNoaa->add_flag("--apply", log.Apply, "store the numbers found in the groups that have none")
        ->disable_flag_override();
    AddOutputOptions(logNoaa, log.Out, true, "one JSON object per group and line",
                     "a header, then a row per group");

    SrsArgs srs;
    CLI::App* srsCommand = app.add_subcommand("srs", "NOAA's Solar Region Summaries, kept beside the log");
    formatter->Describe(srsCommand, SrsUsage, SrsText);
    CLI::App* srsImport = srsCommand->add_subcommand("import", "keep NOAA's summaries beside the log");
    formatter->Describe(srsImport, SrsImportUsage, SrsImportText);
    srsImport->add_option("FILE", srs.Files, "NOAA's SRS text files")->required()->type_name("");
    AddText(srsImport, "--log", srs.Log, "FILE", "the log (default orvellog.sqlite in the working directory)");
    srsImport->allow_extras();
    srsImport->group("Actions");

    ReportArgs report;
    CLI::App* reportCommand = app.add_subcommand("report", "a report for the observing networks, from the log");
    formatter->Describe(reportCommand, ReportUsage, ReportText);
    reportCommand->add_option("KIND", report.Kind, "aavso, baa, ussps, groups, csv or json")->required()->type_name("");
    AddText(reportCommand, "--month", report.Month, "YYYY-MM", "the month to report");
    AddText(reportCommand, "--from", report.From, "D", "the first day, YYYY-MM-DD (or a month, YYYY-MM), with --to");
    AddText(reportCommand, "--to", report.To, "D", "the last day, YYYY-MM-DD (or a month, YYYY-MM), with --from");
    AddText(reportCommand, "--observer", report.Observer, "CODE",
            "the observer code for the headers and for observations\nstored without one (aavso needs one; default the\nobserver profile's)");
    AddText(reportCommand, "--station", report.Station, "NNNNN",
            "ussps: the station indicator, the five figures the network\ngave the station (default the observer profile's;\n///// when none)");
    AddText(reportCommand, "--log", report.Log, "FILE", "the log (default orvellog.sqlite in the working directory)");
    AddProfileOptions(reportCommand, report.Profile);
    reportCommand
        ->add_option_function<std::string>(
            "-o", [&report](const std::string& v) { report.File = v; }, OutputHelp)
        ->type_name("FILE");

    const auto addLogOption = [](CLI::App* command, std::optional<std::string>& to) {
        AddText(command, "--log", to, "FILE", "the log (default orvellog.sqlite in the working directory)");
    };
    const char* rateHelp =
        "the differential rotation: howard (default), snodgrass,\nsnodgrass-doppler or allen";
    TrackArgs track;
    CLI::App* trackCommand = app.add_subcommand("track", "groups followed across the log's cards");
    formatter->Describe(trackCommand, TrackUsage, TrackText);
    trackCommand->footer(TrackFooter);
    AddText(trackCommand, "--from", track.From, "YYYY-MM-DD", "the first UT date");
    AddText(trackCommand, "--to", track.To, "YYYY-MM-DD", "the last UT date");
    AddText(trackCommand, "--rate", track.Rate, "NAME", rateHelp);
    addLogOption(trackCommand, track.Log);
    AddOutputOptions(trackCommand, track.Out, true, "one JSON object per track and line; see below",
                     "a header, then a row per track and card; see below");

    PredictArgs predict;
    CLI::App* predictCommand = app.add_subcommand("predict", "where a day's groups will be on another day");
    formatter->Describe(predictCommand, PredictUsage, PredictText);
    predictCommand->footer(PredictFooter);
    AddText(predictCommand, "--date", predict.Date, "YYYY-MM-DD", "the UT date of the card");
    AddText(predictCommand, "--to", predict.To, "YYYY-MM-DD", "the UT date to predict for");
    AddText(predictCommand, "--time", predict.Time, "HH:MM[:SS]", "the UT time to predict for (default the card's)");
    AddText(predictCommand, "--rate", predict.Rate, "NAME", rateHelp);
    AddText(predictCommand, "--disk", predict.Card.Disk, "D", "the card's disk diameter in --unit (default the day's card's)");
    AddText(predictCommand, "--unit", predict.Card.Unit, "mm|in", "unit of --disk (default mm)");
    AddEitherFlag(predictCommand, "--flip", "--no-flip", predict.Card.Flip,
                  "south at the top of the card (default the day's card's)", "north at the top of the card");
    AddEitherFlag(predictCommand, "--mirror", "--no-mirror", predict.Card.Mirror,
                  "east on the left of the card (default the day's card's)", "east on the right of the card");
    addLogOption(predictCommand, predict.Log);
    AddOutputOptions(predictCommand, predict.Out, true, "one JSON object per group and line; see below",
                     "a header, then a row per group; see below");

    SeriesArgs means;
    CLI::App* meansCommand = app.add_subcommand("means", "monthly and yearly means of the sunspot numbers");
    formatter->Describe(meansCommand, MeansUsage, MeansText);
    AddText(meansCommand, "--from", means.From, "YYYY-MM-DD", "the first UT date");
    AddText(meansCommand, "--to", means.To, "YYYY-MM-DD", "the last UT date");
    meansCommand->add_flag("--yearly", means.Yearly, "yearly means rather than monthly")->disable_flag_override();
    addLogOption(meansCommand, means.Log);
    AddOutputOptions(meansCommand, means.Out, true, "one JSON object per month (or year) and line",
                     "a header, then a row per month (or year)");

    SeriesArgs check;
    CLI::App* checkCommand = app.add_subcommand("check", "what to look at before a report is sent");
    formatter->Describe(checkCommand, CheckUsage, CheckText);
    AddText(checkCommand, "--month", check.Month, "YYYY-MM", "the month to check, as report takes it");
    AddText(checkCommand, "--from", check.From, "YYYY-MM-DD", "the first UT date");
    AddText(checkCommand, "--to", check.To, "YYYY-MM-DD", "the last UT date");
    addLogOption(checkCommand, check.Log);
    AddOutputOptions(checkCommand, check.Out, false, "", "");

    ButterflyArgs butterfly;
    CLI::App* butterflyCommand = app.add_subcommand("butterfly", "the butterfly diagram of the log's groups");
    formatter->Describe(butterflyCommand, ButterflyUsage, ButterflyText);
    AddText(butterflyCommand, "--from", butterfly.From, "YYYY-MM-DD", "the first UT date");
    AddText(butterflyCommand, "--to", butterfly.To, "YYYY-MM-DD", "the last UT date");
    AddText(butterflyCommand, "--axis", butterfly.Axis, "years|rotations", "the time axis (default years)");
    AddText(butterflyCommand, "--dpi", butterfly.Dpi, "N", "the PNG's resolution, 10 to 600 (default 300)");
    addLogOption(butterflyCommand, butterfly.Log);
    AddText(butterflyCommand, "-o", butterfly.File, "FILE", "the file to write: .svg, .pdf or .png (required)");

    CardArgs card;
    CLI::App* cardCommand = app.add_subcommand("card", "a printable observing card at true scale");
    formatter->Describe(cardCommand, CardUsage, CardText);
    AddText(cardCommand, "--date", card.Date, "YYYY-MM-DD", "UT date of the card, 1601-01-01 to 9999-12-31");
    AddText(cardCommand, "--time", card.Time, "HH:MM[:SS]", "UT time of the card (default 00:00:00)");
    AddCardOptions(cardCommand, card.Card);
    AddText(cardCommand, "--spacing", card.Spacing, "5|10|15", "degrees between the grid's lines (default 10)");
    AddText(cardCommand, "--paper", card.Paper, "a4|letter", "the paper (default a4)");
    AddText(cardCommand, "--dpi", card.Dpi, "N", "dots per inch of a PNG, 10 to 600 (default 300)");
    AddText(cardCommand, "--observer", card.Observer, "CODE", "the observer's code in the header");
    AddText(cardCommand, "--observation", card.Observation, "ID",
            "the logged observation's card, with its spots (the id\nthat log list gives)");
    cardCommand
        ->add_flag("--expected", card.Expected,
                   "on a blank card, the groups of the log's card before it\n(within 3 days) where the rotation "
                   "carries them, as\nfaint numbered circles to draw over")
        ->disable_flag_override();
    cardCommand
        ->add_flag("--noaa", card.Noaa,
                   "mark the day's NOAA regions where they will stand, from\nthe summaries kept beside the log (srs import)")
        ->disable_flag_override();
    AddText(cardCommand, "--log", card.Log, "FILE", "the log (default orvellog.sqlite in the working directory)");
    cardCommand
        ->add_option_function<std::string>(
            "-o", [&card](const std::string& v) { card.File = v; }, "write the card to FILE (required)")
        ->type_name("FILE");

    // help COMMAND is read here rather than by CLI11, which would take COMMAND for the command itself.
    CLI::App* helpCommand = app.add_subcommand("help", "a command's options: orvel-cli help COMMAND [ACTION]");

    for (CLI::App* command : {yearCommand, instantCommand, reduceCommand, imageCommand, datafileCommand, logCommand,
                              srsCommand, reportCommand, trackCommand, predictCommand, meansCommand, checkCommand,
                              butterflyCommand, cardCommand, helpCommand}) {
        command->allow_extras();
        command->group("Commands");
    }

    const std::vector<std::string> commands = CommandNames(app);
    const auto isCommand = [&](const std::string& w) {
        return std::find(commands.begin(), commands.end(), w) != commands.end();
    };
    if (argc < 2) {
        err << "orvel-cli: no command given; 'orvel-cli --help' lists the commands\n";
        return ExitUsage;
    }
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string& first = args[0];
    if (first == "help") {
        // help, help COMMAND, help COMMAND ACTION
        CLI::App* page = &app;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (page == &app && args[i] == "help") continue;
            const std::vector<std::string> names = CommandNames(*page);
            if (std::find(names.begin(), names.end(), args[i]) == names.end()) {
                err << "orvel-cli help: " << (page == &app ? "unknown command '" : "unknown action '")
                    << OneLine(args[i]) << "'" << (page == &app ? "" : " of " + page->get_name())
                    << DidYouMean(args[i], names) << "\n";
                return ExitUsage;
            }
            page = page->get_subcommand(args[i]);
        }
        out << page->help();
        return ExitOk;
    }
    if (first != "-h" && first != "--help" && first != "--version") {
        if (LooksLikeOption(first)) {
            err << "orvel-cli: unknown option '" << OneLine(first.substr(0, first.find('='))) << "'"
                << DidYouMean(first.substr(0, first.find('=')), OptionNames(&app)) << "\n";
            return ExitUsage;
        }
        if (!isCommand(first)) {
            err << "orvel-cli: unknown command '" << OneLine(first) << "'" << DidYouMean(first, commands) << "\n";
            return ExitUsage;
        }
    }
    CLI::App* command = isCommand(first) ? app.get_subcommand(first) : nullptr;
    // A command of actions (log) takes its action next: the leaf whose options follow.
    CLI::App* leaf = command;
    std::string name = first;
    std::size_t used = 1;
    if (command && !CommandNames(*command).empty()) {
        const std::vector<std::string> actions = CommandNames(*command);
        if (args.size() > 1 && (args[1] == "-h" || args[1] == "--help")) {
            out << command->help();
            return ExitOk;
        }
        std::string list;
        for (const std::string& a : actions) list += (list.empty() ? "" : ", ") + a;
        if (args.size() < 2 || LooksLikeOption(args[1])) {
            err << "orvel-cli " << first << ": no action given; one of " << list << "\n";
            return ExitUsage;
        }
        if (std::find(actions.begin(), actions.end(), args[1]) == actions.end()) {
            err << "orvel-cli " << first << ": unknown action '" << OneLine(args[1]) << "'"
                << DidYouMean(args[1], actions) << "\n";
            return ExitUsage;
        }
        leaf = command->get_subcommand(args[1]);
        name += " " + args[1];
        used = 2;
    }
    std::vector<std::string> words = args;
    if (leaf) {
        std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(used), args.end());
        if (const auto problem = Normalize(leaf, rest)) {
            err << "orvel-cli " << name << ": " << OneLine(*problem) << "\n";
            return ExitUsage;
        }
        words.assign(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(used));
        words.insert(words.end(), rest.begin(), rest.end());
    }
    std::reverse(words.begin(), words.end());  // CLI11 takes the words last first
    try {
        app.parse(words);
    } catch (const CLI::CallForHelp&) {
        out << (leaf ? leaf->help() : app.help());
        return ExitOk;
    } catch (const CLI::CallForVersion&) {
        out << Version << "\n";
        return ExitOk;
    } catch (const CLI::ParseError& e) {
        err << "orvel-cli" << (leaf ? " " + name : std::string()) << ": " << OneLine(e.what()) << "\n";
        return ExitUsage;
    }
    if (leaf) {
        if (const auto problem = Leftover(leaf)) {
            err << "orvel-cli " << name << ": " << OneLine(*problem) << "\n";
            return ExitUsage;
        }
    }
    for (const OutputTexts* o : {&year.Out, &instant.Out, &reduce.Out, &image.Out, &log.Out, &track.Out, &predict.Out, &means.Out, &check.Out})
        if (o->File && o->File->empty()) return UsageError(err, name.c_str(), "empty file name after -o");
    if (datafile.File && datafile.File->empty()) return UsageError(err, "datafile", "empty file name after -o");

    if (leaf == yearCommand) return YearCommand(year, err);
    if (leaf == instantCommand) return InstantCommand(instant, err);
    if (leaf == reduceCommand) return ReduceCommand(reduce, err);
    if (leaf == imageCommand) return ImageCommand(image, err);
    if (leaf == datafileCommand) return DatafileCommand(datafile, out, err);
    if (leaf == reportCommand) return ReportCommand(report, err);
    if (leaf == trackCommand) return TrackCommand(track, err);
    if (leaf == predictCommand) return PredictCommand(predict, err);
    if (leaf == meansCommand) return MeansCommand(means, err);
    if (leaf == checkCommand) return CheckCommand(check, err);
    if (leaf == butterflyCommand) return ButterflyCommand(butterfly, err);

    if (leaf == cardCommand) return CardCommand(card, err);
    if (leaf == srsImport) return SrsImportCommand(srs, out, err);
    if (command == logCommand) {
        log.Action = leaf->get_name();
        return LogCommand(log, out, err);
    }
    out << app.help();
    return ExitOk;
}

}  // namespace orvelcli
