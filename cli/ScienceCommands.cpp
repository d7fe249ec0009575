// orvel-cli track, predict and butterfly: groups followed across the log's
// cards, a card's groups carried to a later instant, and the butterfly
// diagram, all from science/; this file only reads the arguments and writes.
#include <cstdlib>

#include "cards/DrawingRenderer.h"
#include "almanac/AlmanacRows.h"
#include "cli/ArgumentText.h"
#include "cli/Commands.h"
#include "cli/CsvText.h"
#include "cli/JsonText.h"
#include "cli/Output.h"
#include "cli/Suggest.h"
#include "cli/TextTable.h"
#include "foundation/FixedText.h"
#include "log/LogFile.h"
#include "foundation/Calendar.h"
#include "science/ButterflyChart.h"
#include "science/ReportChecks.h"
#include "science/ScienceRecords.h"
#include "science/Series.h"
#include "science/Tracking.h"

namespace orvelcli {

namespace {

std::vector<std::string> RateNames() {
    std::vector<std::string> names;
    for (orvel::RotationRate r : orvel::RotationRates) names.push_back(orvel::RotationRateName(r));
    return names;
}

// The rate named, or a usage error's message.
std::optional<orvel::RotationRate> RateOf(const std::optional<std::string>& name, std::string& problem) {
    if (!name) return orvel::DefaultRotationRate;
    if (const auto rate = orvel::RotationRateNamed(*name)) return rate;
    std::string list;
    for (const std::string& n : RateNames()) list += (list.empty() ? "" : ", ") + n;
    problem = "unknown --rate '" + *name + "'; one of " + list + DidYouMean(*name, RateNames());
    return std::nullopt;
}

std::optional<orvel::LogDate> DateOf(const std::optional<std::string>& text, const char* option, std::string& problem) {
    if (!text) {
        problem = std::string(option) + " YYYY-MM-DD is required";
        return std::nullopt;
    }
    orvel::UTInstant t;
    if (!ReadDate(*text, t)) {
        problem = "bad " + std::string(option) + " '" + *text + "' (YYYY-MM-DD)";
        return std::nullopt;
    }
    return orvel::LogDate{t.UTYear, t.UTMonth, t.UTDay};
}

std::string Iso(const orvel::CalendarDate& d) { return orvel::DateText(d); }

bool After(const orvel::LogDate& a, const orvel::LogDate& b) {
    return std::tie(a.Year, a.Month, a.Day) > std::tie(b.Year, b.Month, b.Day);
}

struct Days {
    orvel::LogDate First, Last;
};

// --from and --to, read and in order.
std::optional<Days> DaysOf(const std::optional<std::string>& from, const std::optional<std::string>& to,
                           std::string& problem) {
    const auto first = DateOf(from, "--from", problem);
    if (!first) return std::nullopt;
    const auto last = DateOf(to, "--to", problem);
    if (!last) return std::nullopt;
    if (After(*first, *last)) {
        problem = "--from " + Iso(*first) + " is after --to " + Iso(*last);
        return std::nullopt;
    }
    return Days{*first, *last};
}

// The log, read only; a refusal is a usage error.
std::optional<orvel::LogFile> LogOf(const std::optional<std::string>& logName, std::string& problem) {
    orvel::LogOpenOptions options;
    options.Access = orvel::LogAccess::ReadOnly;
    auto log = orvel::LogFile::Open(logName.value_or(orvel::DefaultLogFileName), options);
    if (!log) {
        problem = log.Error().Message;
        return std::nullopt;
    }
    return std::move(*log);
}

std::string NoObservation(const orvel::LogDate& first, const orvel::LogDate& last, const orvel::LogFile& log) {
    return (first.Year == last.Year && first.Month == last.Month && first.Day == last.Day
                ? "no observation on " + Iso(first)
                : "no observation from " + Iso(first) + " to " + Iso(last)) +
           " in " + log.Path();
}

// The cards from `first` to `last` of the log, read only; a refusal or an
// empty range is a usage error.
std::optional<std::vector<orvel::LoggedObservation>> CardsOf(const std::optional<std::string>& logName,
                                                             const orvel::LogDate& first, const orvel::LogDate& last,
                                                             std::string& problem) {
    auto log = LogOf(logName, problem);
    if (!log) return std::nullopt;
    auto cards = log->LoadDays(first, last);
    if (!cards) {
        problem = cards.Error().Message;
        return std::nullopt;
    }
    if (cards->empty()) {
        problem = NoObservation(first, last, *log);
        return std::nullopt;
    }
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
    std::string problem;
    const auto days = DaysOf(args.From, args.To, problem);
    if (!days) return UsageError(err, Name, problem);
    const orvel::LogDate first = days->First, last = days->Last;
    orvel::TrackOptions options;
    const auto rate = RateOf(args.Rate, problem);
    if (!rate) return UsageError(err, Name, problem);
    options.Rate = *rate;
    const auto cards = CardsOf(args.Log, first, last, problem);
    if (!cards) return UsageError(err, Name, problem);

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
        text += "Groups followed from " + Iso(first) + " to " + Iso(last) + " (" +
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
    std::string problem;
    const auto day = DateOf(args.Date, "--date", problem);
    if (!day) return UsageError(err, Name, problem);
    const auto target = DateOf(args.To, "--to", problem);
    if (!target) return UsageError(err, Name, problem);
    const auto rate = RateOf(args.Rate, problem);
    if (!rate) return UsageError(err, Name, problem);
    const auto cards = CardsOf(args.Log, *day, *day, problem);
    if (!cards) return UsageError(err, Name, problem);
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
    if (!ReadCardOptions(args.Card, site, onCard, problem)) return UsageError(err, Name, problem);

    orvel::YearTables years(orvel::AlmanacRows());
    const std::vector<orvel::GroupPrediction> predictions = orvel::PredictGroups(card, to, *rate, years);
    std::vector<orvel::FieldList> rows;
    for (const orvel::GroupPrediction& p : predictions) {
        orvel::FieldList f;
        orvel::AppendPredictionFields(p, to, onCard, f);
        rows.push_back(std::move(f));
    }
    std::string text;
    if (args.Out.Csv) {
        CsvTable table;
        if (!rows.empty()) {
            const int kind = table.AddKind(rows.front());
            table.AppendHeader(text);
            for (const orvel::FieldList& f : rows) table.AppendRow(text, kind, f);
        }
    } else if (args.Out.Json) {
        for (const orvel::FieldList& f : rows) AppendJsonLine(text, f);
    } else {
        const double days = orvel::DaysBetween(card.Record.Instant, to);
        text += "The groups of " + orvel::DateText(card.Record.Instant.Date()) + " " +
                orvel::ClockSecondsText(card.Record.Instant) + " UT at " + orvel::DateText(to.Date()) + " " +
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
std::optional<std::vector<orvel::LoggedObservation>> RangeOf(const SeriesArgs& args, std::string& problem,
                                                             orvel::LogDate& first, orvel::LogDate& last) {
    if (args.Month) {
        if (args.From || args.To) {
            problem = "--month or --from and --to, not both";
            return std::nullopt;
        }
        orvel::UTInstant t;
        if (args.Month->size() != 7 || !ReadDate(*args.Month + "-01", t)) {
            problem = "bad --month " + *args.Month + " (YYYY-MM)";
            return std::nullopt;
        }
        first = orvel::LogDate{t.UTYear, t.UTMonth, 1};
        last = orvel::LogDate{t.UTYear, t.UTMonth, orvel::MonthLength(t.UTYear, t.UTMonth)};
        return CardsOf(args.Log, first, last, problem);
    }
    const auto days = DaysOf(args.From, args.To, problem);
    if (!days) return std::nullopt;
    first = days->First;
    last = days->Last;
    return CardsOf(args.Log, first, last, problem);
}

}  // namespace

int MeansCommand(const SeriesArgs& args, std::ostream& err) {
    constexpr const char* Name = "means";
    std::string problem;
    const auto days = DaysOf(args.From, args.To, problem);
    if (!days) return UsageError(err, Name, problem);
    const orvel::LogDate first = days->First, last = days->Last;
    auto log = LogOf(args.Log, problem);
    if (!log) return UsageError(err, Name, problem);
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
    if (args.Out.Csv) {
        CsvTable table;
        const int kind = table.AddKind(rows.front());
        table.AppendHeader(text);
        for (const orvel::FieldList& f : rows) table.AppendRow(text, kind, f);
    } else if (args.Out.Json) {
        for (const orvel::FieldList& f : rows) AppendJsonLine(text, f);
    } else {
        text += std::string(args.Yearly ? "Yearly" : "Monthly") + " means from " + Iso(first) + " to " + Iso(last) +
                ", over the observing days (MDF: the mean daily number of groups)\n";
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
    std::string problem;
    orvel::LogDate first, last;
    const auto cards = RangeOf(args, problem, first, last);
    if (!cards) return UsageError(err, Name, problem);
    std::string text;
    for (const orvel::ReportCheck& c : orvel::CheckBeforeReport(*cards)) text += c.Message + "\n";
    if (text.empty()) {
        text = "Nothing to check in the " + std::to_string(cards->size()) + " observations from " + Iso(first) +
               " to " + Iso(last) + "\n";
    }
    return WriteOutput(std::move(text), args.Out.File, err, Name);
}

int ButterflyCommand(const ButterflyArgs& args, std::ostream& err) {
    constexpr const char* Name = "butterfly";
    std::string problem;
    const auto days = DaysOf(args.From, args.To, problem);
    if (!days) return UsageError(err, Name, problem);
    const orvel::LogDate first = days->First, last = days->Last;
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
    auto log = LogOf(args.Log, problem);
    if (!log) return UsageError(err, Name, problem);
    // The groups' places streamed from the log, without the observations.
    const auto extent = log->Extent(first, last);
    if (!extent) return UsageError(err, Name, extent.Error().Message);
    if (extent->Observations == 0) return UsageError(err, Name, NoObservation(first, last, *log));
    const auto points = orvel::ButterflyData(*log, first, last);
    if (!points) return UsageError(err, Name, points.Error().Message);
    options.Title = "Butterfly diagram, " + Iso(first) + " to " + Iso(last);
    orvel::YearTables years(orvel::AlmanacRows());
    const orvel::TimeSpan span = orvel::ButterflyPeriod(first, last, options.Axis, years);
    options.From = span.From;
    options.To = span.To;
    const orvel::Drawing drawing = orvel::ButterflyDrawing(*points, options);
    if (const auto problem = OutputTargetProblem(*args.File)) return UsageError(err, Name, *problem);
    if (const auto e = orvel::WriteDrawing(drawing, *args.File, *format, dpi)) {
        Say(err, Name, e->Message);
        return e->Problem == orvel::OutputProblem::Write ? ExitWriteFailed : ExitUsage;
    }
    return ExitOk;
}

}  // namespace orvelcli
