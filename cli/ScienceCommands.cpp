// orvel-cli track, predict and butterfly: groups followed across the log's
// cards, a card's groups carried to a later instant, and the butterfly
// diagram, all from science/; this file only reads the arguments and writes.
#include <cstdlib>

#include "cards/DrawingRenderer.h"
#include "almanac/AlmanacRows.h"
#include "cli/ArgumentText.h"
#include "cli/CommandShelf.h"
#include "cli/Commands.h"
#include "cli/CsvText.h"
#include "cli/JsonText.h"
#include "cli/Output.h"
#include "cli/Suggest.h"
#include "cli/TextTable.h"
#include "foundation/FixedText.h"
#include "records/WriteRecords.h"
#include "log/LogFile.h"
#include "science/ButterflyChart.h"
#include "science/ReportChecks.h"
#include "science/ScienceRecords.h"
#include "science/Series.h"
#include "science/Tracking.h"

namespace orvelcli {

namespace {

using orvel::DateText;

// A value the options give, or the message of a usage error.
template <typename T>
using Checked = orvel::Result<T, std::string>;

std::vector<std::string> RateNames() {
    std::vector<std::string> names;
    for (orvel::RotationRate r : orvel::RotationRates) names.push_back(orvel::RotationRateName(r));
    return names;
}

// The rate named, or a usage error's message.
Checked<orvel::RotationRate> RateOf(const std::optional<std::string>& name) {
    if (!name) return orvel::DefaultRotationRate;
    if (const auto rate = orvel::RotationRateNamed(*name)) return *rate;
    std::string list;
    for (const std::string& n : RateNames()) list += (list.empty() ? "" : ", ") + n;
    return "unknown --rate '" + *name + "'; one of " + list + DidYouMean(*name, RateNames());
}

Checked<orvel::CalendarDate> DateOf(const std::optional<std::string>& text, const char* option) {
    if (!text) return std::string(option) + " YYYY-MM-DD is required";
    orvel::UTInstant t;
    if (!ReadDate(*text, t)) return "bad " + std::string(option) + " '" + *text + "' (YYYY-MM-DD)";
    return t.Date();
}

struct Days {
    orvel::CalendarDate First, Last;
};

// --from and --to, read and in order.
Checked<Days> DaysOf(const std::optional<std::string>& from, const std::optional<std::string>& to) {
    const auto first = DateOf(from, "--from");
    if (!first) return first.Error();
    const auto last = DateOf(to, "--to");
    if (!last) return last.Error();
    if (*first > *last) return "--from " + DateText(*first) + " is after --to " + DateText(*last);
    return Days{*first, *last};
}

// The log, read only; a refusal is a usage error.
Checked<orvel::LogFile> LogOf(const std::optional<std::string>& logName) {
    orvel::LogOpenOptions options;
    options.Access = orvel::LogAccess::ReadOnly;
    auto log = orvel::LogFile::Open(logName.value_or(orvel::DefaultLogFileName), options);
    if (!log) return log.Error().Message;
    return std::move(*log);
}

std::string NoObservation(const orvel::CalendarDate& first, const orvel::CalendarDate& last, const orvel::LogFile& log) {
    return (first.Year == last.Year && first.Month == last.Month && first.Day == last.Day
                ? "no observation on " + DateText(first)
                : "no observation from " + DateText(first) + " to " + DateText(last)) +
           " in " + log.Path();
}

// The cards from `first` to `last` of the log, read only; a refusal or an
// empty range is a usage error.
Checked<std::vector<orvel::LoggedObservation>> CardsOf(const std::optional<std::string>& logName,
                                                       const orvel::CalendarDate& first, const orvel::CalendarDate& last) {
    auto log = LogOf(logName);
    if (!log) return log.Error();
    auto cards = log->LoadDays(first, last);
    if (!cards) return cards.Error().Message;
    if (cards->empty()) return NoObservation(first, last, *log);
    return std::move(*cards);
}

std::string Deg(double v) { return orvel::FixedDecimals(v, 1); }

std::string Text(const orvel::FieldValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) return Deg(*d);
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "yes" : "no";
    return "";
}

const orvel::FieldValue& Field(const orvel::FieldList& f, std::string_view name) {
    static const orvel::FieldValue none;
    for (const orvel::Field& x : f) {
        if (x.Name == name) return x.Value;
    }
    return none;
}

}  // namespace

int TrackCommand(const TrackArgs& args, std::ostream& err) {
    constexpr const char* Name = "track";
    const auto days = DaysOf(args.From, args.To);
    if (!days) return UsageError(err, Name, days.Error());
    const orvel::CalendarDate first = days->First, last = days->Last;
    orvel::TrackOptions options;
    const auto rate = RateOf(args.Rate);
    if (!rate) return UsageError(err, Name, rate.Error());
    options.Rate = *rate;
    const auto cards = CardsOf(args.Log, first, last);
    if (!cards) return UsageError(err, Name, cards.Error());

    const std::vector<orvel::Track> tracks = orvel::TrackGroups(*cards, options);
    std::string text;
    if (args.Out.Csv) {
        CsvTable table;
        int kind = -1;
        std::vector<orvel::FieldList> rows;
        for (const orvel::Track& t : tracks) {
            for (const orvel::TrackEvent& e : t.Events) {
                orvel::FieldList f;
                orvel::AppendTrackEventFields(t, e, f);
                if (kind < 0) kind = table.AddKind(f);
                rows.push_back(std::move(f));
            }
        }
        if (kind >= 0) table.AppendHeader(text);
        for (const orvel::FieldList& f : rows) table.AppendRow(text, kind, f);
    } else if (args.Out.Json) {
        for (const orvel::Track& t : tracks) {
            orvel::FieldList head{{"track", std::int64_t{t.Identity}},
                                  {"rate", std::string(orvel::RotationRateName(options.Rate))},
                                  {"sightings", static_cast<std::int64_t>(t.Points.size())}};
            std::vector<orvel::FieldList> rows;
            for (const orvel::TrackEvent& e : t.Events) {
                orvel::FieldList f;
                orvel::AppendTrackEventFields(t, e, f);
                f.erase(f.begin());  // the track's number is the object's
                rows.push_back(std::move(f));
            }
            AppendJsonTable(text, head, "events", rows);
        }
    } else {
        text += "Groups followed from " + DateText(first) + " to " + DateText(last) + " (" +
                std::to_string(cards->size()) + " observations, rotation " + orvel::RotationRateName(options.Rate) +
                "; degrees, CMD negative to the east)\n";
        for (const orvel::Track& t : tracks) {
            std::string noaa;
            for (int n : t.NoaaRegions()) noaa += (noaa.empty() ? ", NOAA " : " ") + std::to_string(n);
            text += "\ntrack " + std::to_string(t.Identity) + noaa + "\n";
            using A = TextTable::Align;
            TextTable table({{"date", A::Left}, {"time", A::Left}, {"mark", A::Left}, {"group", A::Right},
                             {"NOAA", A::Right}, {"latitude", A::Right}, {"CMD", A::Right}, {"Carrington", A::Right},
                             {"predicted CMD", A::Right}});
            for (const orvel::TrackEvent& e : t.Events) {
                orvel::FieldList f;
                orvel::AppendTrackEventFields(t, e, f);
                const bool seen = e.Point >= 0;
                std::string predicted = Text(Field(f, "PredictedCMD"));
                if (!predicted.empty() && !std::get<bool>(Field(f, "PredictedOnDisk"))) predicted += " (behind)";
                table.Add({Text(Field(f, "date")), Text(Field(f, "time")), Text(Field(f, "mark")),
                           seen ? Text(Field(f, "group")) : "", Text(Field(f, "NoaaRegion")),
                           Text(Field(f, "Latitude")), Text(Field(f, "CMD")), Text(Field(f, "CarringtonLong")),
                           predicted});
            }
            table.AppendTo(text, "  ");
        }
    }
    return WriteOutput(std::move(text), args.Out.File, err, Name);
}

int PredictCommand(const PredictArgs& args, std::ostream& err) {
    constexpr const char* Name = "predict";
    const auto day = DateOf(args.Date, "--date");
    if (!day) return UsageError(err, Name, day.Error());
    const auto target = DateOf(args.To, "--to");
    if (!target) return UsageError(err, Name, target.Error());
    const auto rate = RateOf(args.Rate);
    if (!rate) return UsageError(err, Name, rate.Error());
    const auto cards = CardsOf(args.Log, *day, *day);
    if (!cards) return UsageError(err, Name, cards.Error());
    const orvel::LoggedObservation& card = *orvel::CardOfTheDay(*cards);

    // At the card's time of day unless --time says another.
    orvel::UTInstant to = card.Record.Instant;
    to.UTYear = target->Year;
    to.UTMonth = target->Month;
    to.UTDay = target->Day;
    if (args.Time && !ReadTime(*args.Time, to)) return UsageError(err, Name, "bad --time '" + *args.Time + "' (HH:MM[:SS])");

    // The card the groups are placed on: the day's own, unless the options say another.
    orvel::ObserverSite site = card.Record.Site;
    orvel::CardSetup onCard = card.Record.Card;
    if (OptionsRead read = ReadCardOptions(args.Card, site, onCard); !read) return UsageError(err, Name, read.Error());

    orvel::YearTables years(orvel::AlmanacRows());
    const std::vector<orvel::GroupPrediction> predictions = orvel::PredictGroups(card, to, *rate, years);
    std::vector<orvel::FieldList> rows;
    for (const orvel::GroupPrediction& p : predictions) {
        orvel::FieldList f;
        orvel::AppendPredictionFields(p, to, onCard, f);
        rows.push_back(std::move(f));
    }
    std::string text;
    if (args.Out.Csv || args.Out.Json) {
        orvel::WriteRecords(args.Out.Csv ? orvel::RecordFormat::Csv : orvel::RecordFormat::Json,
                            {.Rows = std::move(rows)}, text);
    } else {
        const double days = orvel::DaysBetween(card.Record.Instant, to);
        text += "The groups of " + DateText(card.Record.Instant.Date()) + " " +
                orvel::ClockSecondsText(card.Record.Instant) + " UT at " + DateText(to.Date()) + " " +
                orvel::ClockSecondsText(to) + " UT (" + orvel::FixedDecimals(days, 2) + " days, rotation " +
                orvel::RotationRateName(*rate) + "; degrees, CMD negative to the east; x and y on a card of " +
                orvel::ShortestText(onCard.DiskDiameter) + " mm, " + (onCard.FlipSign == -1 ? "south" : "north") +
                " up, east " + (onCard.MirrorSign == -1 ? "left" : "right") + ")\n";
        using A = TextTable::Align;
        TextTable table({{"group", A::Right}, {"NOAA", A::Right}, {"latitude", A::Right}, {"CMD", A::Right},
                         {"Carrington", A::Right}, {"CMD then", A::Right}, {"Carrington then", A::Right},
                         {"x (mm)", A::Right}, {"y (mm)", A::Right}, {"", A::Left}});
        for (const orvel::FieldList& f : rows) {
            table.Add({Text(Field(f, "group")), Text(Field(f, "NoaaRegion")), Text(Field(f, "Latitude")),
                       Text(Field(f, "CMD")), Text(Field(f, "CarringtonLong")), Text(Field(f, "PredictedCMD")),
                       Text(Field(f, "PredictedLong")), Text(Field(f, "CardX")), Text(Field(f, "CardY")),
                       std::get<bool>(Field(f, "OnDisk")) ? "on the disk" : "behind the limb"});
        }
        table.AppendTo(text, "  ");
        if (rows.empty()) text += "  (no group with a spot on the disk)\n";
    }
    return WriteOutput(std::move(text), args.Out.File, err, Name);
}

namespace {

// --from and --to (or --month), checked, and the cards between them.
Checked<std::vector<orvel::LoggedObservation>> RangeOf(const SeriesArgs& args, orvel::CalendarDate& first,
                                                       orvel::CalendarDate& last) {
    if (args.Month) {
        if (args.From || args.To) return std::string("--month or --from and --to, not both");
        const std::optional<MonthDays> month = ReadMonth(*args.Month);
        if (!month) return "bad --month " + *args.Month + " (YYYY-MM)";
        first = month->First;
        last = month->Last;
        return CardsOf(args.Log, first, last);
    }
    const auto days = DaysOf(args.From, args.To);
    if (!days) return days.Error();
    first = days->First;
    last = days->Last;
    return CardsOf(args.Log, first, last);
}

}  // namespace

int MeansCommand(const SeriesArgs& args, std::ostream& err) {
    constexpr const char* Name = "means";
    const auto days = DaysOf(args.From, args.To);
    if (!days) return UsageError(err, Name, days.Error());
    const orvel::CalendarDate first = days->First, last = days->Last;
    auto log = LogOf(args.Log);
    if (!log) return UsageError(err, Name, log.Error());
    // Summed where the data is: only the months' sums are read.
    auto read = args.Yearly ? orvel::YearlyMeans(*log, first, last) : orvel::MonthlyMeans(*log, first, last);
    if (!read) return UsageError(err, Name, read.Error().Message);
    if (read->empty()) return UsageError(err, Name, NoObservation(first, last, *log));
    const std::vector<orvel::PeriodMean> means = std::move(*read);
    const std::vector<std::optional<double>> smoothed =
        args.Yearly ? std::vector<std::optional<double>>(means.size()) : orvel::SmoothedR(means);
    std::vector<orvel::FieldList> rows;
    for (std::size_t i = 0; i < means.size(); ++i) {
        orvel::FieldList f;
        orvel::AppendMeanFields(means[i], smoothed[i], f);
        rows.push_back(std::move(f));
    }
    std::string text;
    if (args.Out.Csv || args.Out.Json) {
        orvel::WriteRecords(args.Out.Csv ? orvel::RecordFormat::Csv : orvel::RecordFormat::Json,
                            {.Rows = std::move(rows)}, text);
    } else {
        text += std::string(args.Yearly ? "Yearly" : "Monthly") + " means from " + DateText(first) + " to " +
                DateText(last) + ", over the observing days (MDF: the mean daily number of groups)\n";
        using A = TextTable::Align;
        std::vector<TextTable::Column> columns{{"year", A::Right}};
        if (!args.Yearly) columns.push_back({"month", A::Right});
        for (const char* c : {"days", "R", "RN", "RS", "MDF"}) columns.push_back({c, A::Right});
        if (!args.Yearly) columns.push_back({"smoothed R", A::Right});
        TextTable table(columns);
        for (std::size_t i = 0; i < means.size(); ++i) {
            const orvel::PeriodMean& m = means[i];
            std::vector<std::string> cells{std::to_string(m.Year)};
            if (!args.Yearly) cells.push_back(std::to_string(m.Month));
            cells.push_back(std::to_string(m.ObservingDays));
            // Rounded as the window's Means tab rounds them.
            for (double v : {m.R, m.RN, m.RS}) cells.push_back(orvel::HalfAwayDecimals(v, 1));
            cells.push_back(orvel::HalfAwayDecimals(m.MDF, 2));
            if (!args.Yearly) cells.push_back(smoothed[i] ? orvel::HalfAwayDecimals(*smoothed[i], 1) : "");
            table.Add(std::move(cells));
        }
        table.AppendTo(text);
    }
    return WriteOutput(std::move(text), args.Out.File, err, Name);
}

int CheckCommand(const SeriesArgs& args, std::ostream& err) {
    constexpr const char* Name = "check";
    orvel::CalendarDate first, last;
    const auto cards = RangeOf(args, first, last);
    if (!cards) return UsageError(err, Name, cards.Error());
    std::string text;
    for (const orvel::ReportCheck& c : orvel::CheckBeforeReport(*cards)) text += c.Message + "\n";
    if (text.empty()) {
        text = "Nothing to check in the " + std::to_string(cards->size()) + " observations from " + DateText(first) +
               " to " + DateText(last) + "\n";
    }
    return WriteOutput(std::move(text), args.Out.File, err, Name);
}

int ButterflyCommand(const ButterflyArgs& args, std::ostream& err) {
    constexpr const char* Name = "butterfly";
    const auto days = DaysOf(args.From, args.To);
    if (!days) return UsageError(err, Name, days.Error());
    const orvel::CalendarDate first = days->First, last = days->Last;
    if (!args.File || args.File->empty() || *args.File == "-") {
        return UsageError(err, Name, "-o FILE.svg, FILE.pdf or FILE.png is required");
    }
    const auto format = orvel::FileFormatFromName(*args.File);
    if (!format) return UsageError(err, Name, format.Error().Message);
    orvel::ButterflyOptions options;
    if (args.Axis) {
        if (*args.Axis == "years") options.Axis = orvel::TimeAxis::Years;
        else if (*args.Axis == "rotations") options.Axis = orvel::TimeAxis::Rotations;
        else return UsageError(err, Name, "unknown --axis '" + *args.Axis + "'; years or rotations" +
                                              DidYouMean(*args.Axis, {"years", "rotations"}));
    }
    double dpi = orvel::kDefaultPngDpi;
    if (args.Dpi) {
        const auto n = ReadCount(*args.Dpi);
        if (!n || *n < orvel::kSmallestRasterDpi || *n > orvel::kLargestRasterDpi) {
            return UsageError(err, Name, "bad --dpi '" + *args.Dpi + "' (a whole number from 10 to 600)");
        }
        dpi = *n;
    }
    auto log = LogOf(args.Log);
    if (!log) return UsageError(err, Name, log.Error());
    // The groups' places streamed from the log, without the observations.
    const auto extent = log->Extent(first, last);
    if (!extent) return UsageError(err, Name, extent.Error().Message);
    if (extent->Observations == 0) return UsageError(err, Name, NoObservation(first, last, *log));
    const auto points = orvel::ButterflyData(*log, first, last);
    if (!points) return UsageError(err, Name, points.Error().Message);
    options.Title = "Butterfly diagram, " + DateText(first) + " to " + DateText(last);
    orvel::YearTables years(orvel::AlmanacRows());
    const orvel::TimeSpan span = orvel::ButterflyPeriod(first, last, options.Axis, years);
    options.From = span.From;
    options.To = span.To;
    const orvel::Drawing drawing = orvel::ButterflyDrawing(*points, options);
    if (const auto problem = OutputTargetProblem(*args.File)) return UsageError(err, Name, *problem);
    if (const auto written = orvel::WriteDrawing(drawing, *args.File, *format, dpi); !written) {
        Say(err, Name, written.Error().Message);
        return written.Error().Problem == orvel::OutputProblem::Write ? ExitWriteFailed : ExitUsage;
    }
    return ExitOk;
}

// ---- On the command line ----------------------------------------------------

namespace {

constexpr const char* TrackUsage =
    "usage: orvel-cli track --from YYYY-MM-DD --to YYYY-MM-DD [--rate NAME]\n"
    "       [--json|--csv] [-o FILE] [--log FILE]";

constexpr const char* TrackHelp =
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

constexpr CommandPage TrackPage{TrackUsage, TrackHelp, TrackFooter};

constexpr const char* PredictUsage =
    "usage: orvel-cli predict --date YYYY-MM-DD --to YYYY-MM-DD [--time HH:MM[:SS]]\n"
    "       [--rate NAME] [--json|--csv] [-o FILE] [--log FILE]";

constexpr const char* PredictHelp =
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

constexpr CommandPage PredictPage{PredictUsage, PredictHelp, PredictFooter};

constexpr const char* MeansUsage =
    "usage: orvel-cli means --from YYYY-MM-DD --to YYYY-MM-DD [--yearly] [--json|--csv] [-o FILE] [--log FILE]";

constexpr const char* MeansHelp =
    "The monthly (or yearly) means of the relative sunspot number R, of its\n"
    "northern and southern parts RN and RS, and of the daily number of groups\n"
    "(MDF), over the observing days; a day with several observations counts\n"
    "once, by the one a daily report takes. Monthly means also give the\n"
    "13-month smoothed R as SILSO computes it: months -6 and +6 at half weight,\n"
    "divided by 12, where all 13 months were observed. --json and --csv: year,\n"
    "month, days, R, RN, RS, MDF, SmoothedR.";

constexpr CommandPage MeansPage{MeansUsage, MeansHelp};

constexpr const char* CheckUsage =
    "usage: orvel-cli check --month YYYY-MM [-o FILE] [--log FILE]\n"
    "       orvel-cli check --from YYYY-MM-DD --to YYYY-MM-DD [-o FILE] [--log FILE]";

constexpr const char* CheckHelp =
    "What to look at before a report of the days given is sent: a W that is not\n"
    "10g + s, gaps in the numbering of the groups, latitudes above 50 degrees, a\n"
    "group larger than its class allows, a day with two observations that\n"
    "disagree, and what an older Orvel stored and this one refuses (a spot off\n"
    "the disk, a group with no spot or no hemisphere), each on a line naming the\n"
    "day and the group.";

constexpr CommandPage CheckPage{CheckUsage, CheckHelp};

constexpr const char* ButterflyUsage =
    "usage: orvel-cli butterfly --from YYYY-MM-DD --to YYYY-MM-DD -o FILE.svg|.pdf|.png\n"
    "       [--axis years|rotations] [--dpi N] [--log FILE]";

constexpr const char* ButterflyHelp =
    "Draws the butterfly diagram of the log's groups over the days given: the\n"
    "latitude of every group on every card against time, in years (the default)\n"
    "or Carrington rotations, on a landscape A4 page; north in red, south in\n"
    "blue. SVG and PDF at true size, PNG at --dpi (default 300). A period with no\n"
    "observation is an error (status 2).";

constexpr CommandPage ButterflyPage{ButterflyUsage, ButterflyHelp};

constexpr const char* RateHelp = "the differential rotation: howard (default), snodgrass,\nsnodgrass-doppler or allen";

}  // namespace

void DeclareTrack(CommandShelf& shelf) {
    auto args = std::make_shared<TrackArgs>();
    TrackArgs& track = *args;
    CLI::App* trackCommand = shelf.Add("track", "groups followed across the log's cards", TrackPage);
    AddText(trackCommand, "--from", track.From, "YYYY-MM-DD", "the first UT date");
    AddText(trackCommand, "--to", track.To, "YYYY-MM-DD", "the last UT date");
    AddText(trackCommand, "--rate", track.Rate, "NAME", RateHelp);
    AddLogFileOption(trackCommand, track.Log);
    AddOutputOptions(trackCommand, track.Out, true, "one JSON object per track and line; see below",
                     "a header, then a row per track and card; see below");
    shelf.Runs(trackCommand, [args](const std::string& name, std::ostream&, std::ostream& err) {
        if (const auto refused = RefuseEmptyOutput(args->Out.File, name, err)) return *refused;
        return TrackCommand(*args, err);
    });
}

void DeclarePredict(CommandShelf& shelf) {
    auto args = std::make_shared<PredictArgs>();
    PredictArgs& predict = *args;
    CLI::App* predictCommand = shelf.Add("predict", "where a day's groups will be on another day", PredictPage);
    AddText(predictCommand, "--date", predict.Date, "YYYY-MM-DD", "the UT date of the card");
    AddText(predictCommand, "--to", predict.To, "YYYY-MM-DD", "the UT date to predict for");
    AddText(predictCommand, "--time", predict.Time, "HH:MM[:SS]", "the UT time to predict for (default the card's)");
    AddText(predictCommand, "--rate", predict.Rate, "NAME", RateHelp);
    AddText(predictCommand, "--disk", predict.Card.Disk, "D", "the card's disk diameter in --unit (default the day's card's)");
    AddText(predictCommand, "--unit", predict.Card.Unit, "mm|in", "unit of --disk (default mm)");
    AddEitherFlag(predictCommand, "--flip", "--no-flip", predict.Card.Flip,
                  "south at the top of the card (default the day's card's)", "north at the top of the card");
    AddEitherFlag(predictCommand, "--mirror", "--no-mirror", predict.Card.Mirror,
                  "east on the left of the card (default the day's card's)", "east on the right of the card");
    AddLogFileOption(predictCommand, predict.Log);
    AddOutputOptions(predictCommand, predict.Out, true, "one JSON object per group and line; see below",
                     "a header, then a row per group; see below");
    shelf.Runs(predictCommand, [args](const std::string& name, std::ostream&, std::ostream& err) {
        if (const auto refused = RefuseEmptyOutput(args->Out.File, name, err)) return *refused;
        return PredictCommand(*args, err);
    });
}

void DeclareMeans(CommandShelf& shelf) {
    auto args = std::make_shared<SeriesArgs>();
    SeriesArgs& means = *args;
    CLI::App* meansCommand = shelf.Add("means", "monthly and yearly means of the sunspot numbers", MeansPage);
    AddText(meansCommand, "--from", means.From, "YYYY-MM-DD", "the first UT date");
    AddText(meansCommand, "--to", means.To, "YYYY-MM-DD", "the last UT date");
    meansCommand->add_flag("--yearly", means.Yearly, "yearly means rather than monthly")->disable_flag_override();
    AddLogFileOption(meansCommand, means.Log);
    AddOutputOptions(meansCommand, means.Out, true, "one JSON object per month (or year) and line",
                     "a header, then a row per month (or year)");
    shelf.Runs(meansCommand, [args](const std::string& name, std::ostream&, std::ostream& err) {
        if (const auto refused = RefuseEmptyOutput(args->Out.File, name, err)) return *refused;
        return MeansCommand(*args, err);
    });
}

void DeclareCheck(CommandShelf& shelf) {
    auto args = std::make_shared<SeriesArgs>();
    SeriesArgs& check = *args;
    CLI::App* checkCommand = shelf.Add("check", "what to look at before a report is sent", CheckPage);
    AddText(checkCommand, "--month", check.Month, "YYYY-MM", "the month to check, as report takes it");
    AddText(checkCommand, "--from", check.From, "YYYY-MM-DD", "the first UT date");
    AddText(checkCommand, "--to", check.To, "YYYY-MM-DD", "the last UT date");
    AddLogFileOption(checkCommand, check.Log);
    AddOutputOptions(checkCommand, check.Out, false, "", "");
    shelf.Runs(checkCommand, [args](const std::string& name, std::ostream&, std::ostream& err) {
        if (const auto refused = RefuseEmptyOutput(args->Out.File, name, err)) return *refused;
        return CheckCommand(*args, err);
    });
}

void DeclareButterfly(CommandShelf& shelf) {
    auto args = std::make_shared<ButterflyArgs>();
    ButterflyArgs& butterfly = *args;
    CLI::App* butterflyCommand = shelf.Add("butterfly", "the butterfly diagram of the log's groups", ButterflyPage);
    AddText(butterflyCommand, "--from", butterfly.From, "YYYY-MM-DD", "the first UT date");
    AddText(butterflyCommand, "--to", butterfly.To, "YYYY-MM-DD", "the last UT date");
    AddText(butterflyCommand, "--axis", butterfly.Axis, "years|rotations", "the time axis (default years)");
    AddText(butterflyCommand, "--dpi", butterfly.Dpi, "N", "the PNG's resolution, 10 to 600 (default 300)");
    AddLogFileOption(butterflyCommand, butterfly.Log);
    AddText(butterflyCommand, "-o", butterfly.File, "FILE", "the file to write: .svg, .pdf or .png (required)");
    shelf.Runs(butterflyCommand, [args](const std::string&, std::ostream&, std::ostream& err) {
        return ButterflyCommand(*args, err);
    });
}

}  // namespace orvelcli
