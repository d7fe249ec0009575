// orvel-cli log: records spots and drawings in the observing log and shows
// what it holds, through log/LogFile.h; every figure is the core's.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

#include "almanac/AlmanacDataFile.h"
#include "almanac/AlmanacRows.h"
#include "cli/ArgumentText.h"
#include "cli/CommandShelf.h"
#include "cli/Commands.h"
#include "cli/CsvInput.h"
#include "cli/DataFileWarnings.h"
#include "cli/DrawingRows.h"
#include "cli/JsonText.h"
#include "cli/ObservationRecords.h"
#include "cli/Output.h"
#include "cli/TextTable.h"
#include "ephemeris/DataFile.h"
#include "foundation/FixedText.h"
#include "foundation/PrintableText.h"
#include "log/LogFile.h"
#include "log/LogRecordRules.h"
#include "log/RecordText.h"
#include "log/RegionSummaryFolder.h"
#include "reports/GroupLocation.h"
#include "science/ClassChecks.h"
#include "science/NoaaRegions.h"

namespace orvelcli {

namespace {

struct Context {
    const LogArgs& Args;
    std::ostream& Out;
    std::ostream& Err;
    std::string Command;  // "log add", for the messages

    int Usage(const std::string& message) const { return UsageError(Err, Command.c_str(), message); }
    int Failure(const orvel::LogError& e) const { return LogFailure(Err, Command, e); }
    std::string LogPath() const { return Args.File.value_or(orvel::DefaultLogFileName); }
    // As messages show it: a server's address without its password.
    std::string LogName() const { return orvel::LogName(LogPath()); }
    // A file that is not there; a server's log is looked for by opening it.
    bool NoLogFile() const { return !orvel::IsServerLog(LogPath()) && !std::filesystem::exists(LogPath()); }
    // --verbose's line on the profile, said once the action is done.
    mutable std::string ProfileNote;
    int Done() const {
        Err << ProfileNote;
        return ExitOk;
    }
};

std::string NumbersText(const orvel::SunspotNumbers& n) {
    return "g " + std::to_string(n.g) + ", f " + std::to_string(n.f) + ", R " + std::to_string(n.R) + " (north R " +
           std::to_string(n.RN) + ", south R " + std::to_string(n.RS) + ")";
}

// What `given` says of a stored group that differs from what it has, in
// words ("NOAA 13663"); empty when everything given agrees.
std::string GivenDiffers(const orvel::Group& stored, const orvel::Group& given) {
    if (given.NoaaRegion && stored.NoaaRegion != given.NoaaRegion)
        return stored.NoaaRegion ? "NOAA " + std::to_string(*stored.NoaaRegion) : "no NOAA number";
    if (given.Zurich && stored.Zurich != given.Zurich)
        return stored.Zurich ? std::string("Zurich class ") + *stored.Zurich : "no Zurich class";
    if (!given.McIntosh.empty() && stored.McIntosh != given.McIntosh)
        return stored.McIntosh.empty() ? "no McIntosh class" : "McIntosh class " + stored.McIntosh;
    if (given.CountedSpots && stored.CountedSpots != given.CountedSpots)
        return stored.CountedSpots ? std::to_string(*stored.CountedSpots) + " spots counted" : "no count of spots";
    return {};
}

// With --almanac: the data file, at almanac precision, of each year that has
// neither a built-in table nor a data file, written before anything is
// recorded so that the figures come from it.
bool WriteAlmanacYears(const Context& c, const std::set<int>& years, int& status) {
    if (!c.Args.Almanac) return true;
    for (const int year : years) {
        if (!orvel::HasNoTable(year)) continue;
        if (!orvel::IsAlmanacYear(year)) {
            status = c.Usage("--almanac: the almanac's data files cover " + std::to_string(orvel::FirstAlmanacYear) +
                             " to " + std::to_string(orvel::LastAlmanacYear) + ", not " + std::to_string(year));
            return false;
        }
        status = WriteAlmanacDataFile(year, orvel::DataFileNameFor(year), c.Command.c_str(), c.Out, c.Err);
        if (status != ExitOk) return false;
    }
    return true;
}

// The years an observation's figures come from: 31 December reaches into the next.
void AddYearsOf(const orvel::UTInstant& t, std::set<int>& years) {
    years.insert(t.UTYear);
    if (t.UTMonth == 12 && t.UTDay == 31) years.insert(t.UTYear + 1);
}

// An option's text read by a field's rule into `to`; the message when it
// is not of the field's form.
template <typename T, typename Reader>
OptionsRead ReadField(const std::optional<std::string>& text, const char* option, Reader read, std::optional<T>& to) {
    if (!text) return orvel::Done{};
    const orvel::TypedField<T> f = read(*text);
    if (!f.Read()) return "bad " + std::string(option) + " '" + *text + "': " + f.Problem;
    to = f.Value;
    return orvel::Done{};
}

// The observer and the card that the options give every observation, over
// the observer profile's.
OptionsRead ReadObservationOptions(const Context& c, orvel::Observation& o) {
    orvel::ObserverProfile profile;
    const OptionsRead read = ReadProfileCard(c.Args.Card, c.Command.c_str(), profile, c.ProfileNote, o.Site, o.Card);
    if (!read) return read;
    o.PersonalFactor = profile.PersonalFactor;
    o.Observer = c.Args.Observer.value_or(profile.Observer);
    if (std::string problem = orvel::ObserverCodeProblem(o.Observer); !problem.empty())
        return "bad --observer: " + problem;
    return ReadField<char>(c.Args.Seeing, "--seeing", orvel::SeeingFromText, o.Seeing);
}

// The group's NOAA number, classes and counted spots that the options give.
OptionsRead ReadGroupOptions(const Context& c, orvel::Group& g) {
    std::optional<std::string> mcIntosh;
    for (OptionsRead read : {ReadField<int>(c.Args.Noaa, "--noaa", orvel::NoaaRegionFromText, g.NoaaRegion),
                             ReadField<char>(c.Args.Zurich, "--zurich", orvel::ZurichFromText, g.Zurich),
                             ReadField<std::string>(c.Args.McIntosh, "--mcintosh", orvel::McIntoshFromText, mcIntosh),
                             ReadField<int>(c.Args.Spots, "--spots", orvel::CountedSpotsFromText, g.CountedSpots)})
        if (!read) return read;
    g.McIntosh = mcIntosh.value_or("");
    return orvel::Done{};
}

// The log, and what its opening did that the user should know of, as
// warnings: a leftover of a deleted log set aside.
orvel::Result<orvel::LogFile, orvel::LogError> OpenLog(const Context& c, orvel::LogAccess access) {
    orvel::LogOpenOptions options;
    options.Access = access;
    orvel::Result<orvel::LogFile, orvel::LogError> log = orvel::LogFile::Open(c.LogPath(), options);
    if (log)
        for (const std::string& notice : log->Notices()) Say(c.Err, c.Command, "warning: " + notice);
    return log;
}

// What observations are recorded with: the log, open for writing, and the
// year tables of their figures, in which the almanac's rows serve the day
// after a data file's last, as wherever else figures are stored.
struct Recorder {
    orvel::LogFile Log;
    orvel::YearTables Tables{orvel::AlmanacRows()};
};

// With --almanac, the data files of `years` written first; then the log
// opened. None, with the exit status in `status`, when either fails.
std::optional<Recorder> OpenRecorder(const Context& c, const std::set<int>& years, int& status) {
    if (!WriteAlmanacYears(c, years, status)) return std::nullopt;
    auto log = OpenLog(c, orvel::LogAccess::ReadWrite);
    if (!log) {
        status = c.Failure(log.Error());
        return std::nullopt;
    }
    return Recorder{std::move(*log)};
}

// "N:3,11": a hemisphere's groups and spots.
OptionsRead ReadHemisphereCount(const std::string& text, orvel::CountedCard& counts, bool seen[2]) {
    const std::size_t colon = text.find(':'), comma = text.find(',');
    const std::string hemisphere = text.substr(0, colon);
    const auto g = colon == std::string::npos || comma == std::string::npos || comma < colon
                       ? std::nullopt
                       : orvelcli::ReadCount(std::string_view(text).substr(colon + 1, comma - colon - 1));
    const auto f = g ? orvelcli::ReadCount(std::string_view(text).substr(comma + 1)) : std::nullopt;
    if ((hemisphere != "N" && hemisphere != "S") || !g || !f)
        return "bad --count " + text + " (N:g,f or S:g,f: the hemisphere, its groups and its spots)";
    const int h = hemisphere == "N" ? 0 : 1;
    if (seen[h]) return "--count " + hemisphere + " is given twice";
    seen[h] = true;
    (h == 0 ? counts.North : counts.South) = {*g, *f};
    return orvel::Done{};
}

// A spotless day or a counted card: a whole observation of no groups.
int AddWholeCard(const Context& c, orvel::Observation card) {
    if (c.Args.Spotless && !c.Args.Counts.empty()) return c.Usage("a spotless day has no --count");
    if (c.Args.Group || c.Args.Spot.X || c.Args.Spot.Y || c.Args.Spot.Squares)
        return c.Usage(std::string(c.Args.Spotless ? "--spotless" : "--count") +
                       " records a whole card: it takes no --group, --x, --y or --squares");
    if (!c.Args.Spotless) {
        orvel::CountedCard counts;
        bool seen[2] = {false, false};
        for (const std::string& text : c.Args.Counts)
            if (OptionsRead read = ReadHemisphereCount(text, counts, seen); !read) return c.Usage(read.Error());
        card.Counted = counts;
    }
    std::set<int> years;
    AddYearsOf(card.Instant, years);
    int status = ExitOk;
    std::optional<Recorder> recorder = OpenRecorder(c, years, status);
    if (!recorder) return status;
    const auto added = recorder->Log.AddObservation(card, recorder->Tables);
    DataFileWarnings(c.Err).NoteHeld(recorder->Tables);
    if (!added) return c.Failure(added.Error());
    c.Out << "Recorded " << (c.Args.Spotless ? "a spotless day" : "a card counted, not measured") << ", observation "
          << added->Record.Id << ", " << InstantText(added->Record.Instant) << ": " << NumbersText(added->Figures.Numbers)
          << "\n";
    return c.Done();
}

int Add(const Context& c) {
    orvel::Observation card;
    if (OptionsRead read = ReadObservationOptions(c, card); !read) return c.Usage(read.Error());
    if (OptionsRead read = ReadInstantOptions(c.Args.Date, c.Args.Time, card.Instant); !read) return c.Usage(read.Error());
    if (c.Args.Spotless || !c.Args.Counts.empty()) return AddWholeCard(c, std::move(card));
    orvel::SpotMeasure spot;
    if (OptionsRead read = ReadSpotOptions(c.Args.Spot, spot); !read) return c.Usage(read.Error());
    if (!c.Args.Group) return c.Usage("--group is required: the observer's number of the spot's group");
    const auto number = ReadCount(*c.Args.Group);
    if (!number) return c.Usage("bad --group " + *c.Args.Group + " (a whole number of 0 or more)");
    orvel::Group group;
    group.Number = *number;
    if (OptionsRead read = ReadGroupOptions(c, group); !read) return c.Usage(read.Error());

    std::set<int> years;
    AddYearsOf(card.Instant, years);
    int status = ExitOk;
    std::optional<Recorder> recorder = OpenRecorder(c, years, status);
    if (!recorder) return status;
    // A stored group keeps its own fields: those given must be what it has.
    auto stored = recorder->Log.FindObservationAt(card.Instant, card.Observer);
    if (!stored) return c.Failure(stored.Error());
    if (*stored) {
        for (const orvel::Group& g : (*stored)->Record.Groups) {
            if (g.Number != group.Number) continue;
            if (const std::string differs = GivenDiffers(g, group); !differs.empty())
                return c.Usage("group " + std::to_string(group.Number) + " of the observation of " +
                               InstantText(card.Instant) + " is stored with " + differs +
                               "; change a stored group with log set or in the log window");
        }
    }
    const auto recorded = recorder->Log.RecordSpot(card, group, spot, recorder->Tables);
    DataFileWarnings(c.Err).NoteHeld(recorder->Tables);
    if (!recorded) return c.Failure(recorded.Error());

    const orvel::SpotReduction& r = recorded->Spot.Reduced;
    c.Out << "Recorded spot " << recorded->SpotId << " in group " << recorded->GroupNumber << " (id "
          << recorded->GroupId << ") of observation " << recorded->ObservationId << ", "
          << InstantText(recorded->Instant) << ": latitude " << r.LatLabel << ", longitude " << r.LongLabel
          << ", area " << r.AreaLabel.text << "; " << NumbersText(recorded->Numbers) << "\n";
    return c.Done();
}

int Import(const Context& c) {
    orvel::Observation blank;
    if (OptionsRead read = ReadObservationOptions(c, blank); !read) return c.Usage(read.Error());
    CsvInput input(c.Args.Input);
    if (const auto problem = input.OpenProblem()) return c.Usage(*problem);

    // All of the file is read and checked before the log is opened.
    std::vector<orvel::Observation> records;
    std::set<int> years;
    std::size_t spots = 0;
    DrawingObservations observations(blank);
    const RowsOutcome r = observations.ReadAll(input.Reader(), [&](const orvel::Observation& o, const SpotLines&) {
        records.push_back(o);
        AddYearsOf(o.Instant, years);
        for (const orvel::Group& g : o.Groups) spots += g.Spots.size();
        return true;
    });
    if (r.What == RowsOutcome::Kind::BadInput) return c.Usage(r.Error.Text());
    if (r.What == RowsOutcome::Kind::ReadFailed) return c.Usage(input.Failure().Text());

    int status = ExitOk;
    std::optional<Recorder> recorder = OpenRecorder(c, years, status);
    if (!recorder) return status;
    const auto imported = recorder->Log.ImportObservations(records, recorder->Tables);
    DataFileWarnings(c.Err).NoteHeld(recorder->Tables);
    if (!imported) return c.Failure(imported.Error());
    c.Out << "Imported " << *imported << (*imported == 1 ? " observation" : " observations") << " with " << spots
          << (spots == 1 ? " spot" : " spots") << " into " << c.LogName() << "\n";
    return c.Done();
}

orvel::Result<orvel::CalendarDate, std::string> ReadLogDate(const std::optional<std::string>& text, const char* option,
                                                          const orvel::CalendarDate& otherwise) {
    if (!text) return otherwise;
    orvel::UTInstant t;
    if (!ReadDate(*text, t)) return std::string("bad ") + option + " " + *text + " (" + std::string(DateForm) + ")";
    return t.Date();
}

Format FormatOf(const OutputTexts& o) { return o.Json ? Format::Json : o.Csv ? Format::Csv : Format::Text; }

// The stored observations from `first` to `last`, oldest first.
orvel::Result<std::vector<orvel::LoggedObservation>, orvel::LogError> LoadPeriod(orvel::LogFile& log, const orvel::CalendarDate& first,
                                                                   const orvel::CalendarDate& last) {
    auto list = log.ListObservations(first, last);
    if (!list) return list.Error();
    std::vector<orvel::LoggedObservation> loaded;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        auto o = log.LoadObservation(it->Id);
        if (!o) return o.Error();
        loaded.push_back(std::move(*o));
    }
    return loaded;
}

// A day's observation with NOAA's regions matched to its groups, from the
// summary kept beside the log that is valid nearest its time.
struct NoaaDay {
    std::optional<orvel::RegionSummary> Summary;
    std::vector<orvel::NoaaMatch> Matches;  // in the order of the groups
    const orvel::NoaaMatch* Of(std::size_t group) const {
        for (const orvel::NoaaMatch& m : Matches)
            if (m.Group == group) return &m;
        return nullptr;
    }
};

orvel::Result<NoaaDay, orvel::LogError> NoaaDayOf(const Context& c, const orvel::LoggedObservation& o, orvel::YearTables& years) {
    auto summary = orvel::SummaryNearest(c.LogPath(), o.Record.Instant);
    if (!summary) return summary.Error();
    NoaaDay day;
    day.Summary = std::move(*summary);
    if (day.Summary) day.Matches = orvel::MatchNoaaRegions(o, *day.Summary, years);
    return day;
}

std::string SummaryText(const orvel::RegionSummary& s) {
    char date[10], valid[10], time[8];
    orvel::PutDate(s.Issued.Date(), date);
    orvel::PutDate(s.ValidAt.Date(), valid);
    orvel::PutClockSeconds(s.ValidAt, time);
    return "NOAA's summary of " + std::string(date, sizeof date) + " (places at " + std::string(valid, sizeof valid) +
           " " + std::string(time, 5) + " UT)";
}

// "+0.4°", "-1.2°"; a figure shown as nought has no minus.
std::string OffText(double degrees) {
    std::string t = orvel::FixedDecimals(degrees, 1);
    if (t == "-0.0") t = "0.0";
    return (t[0] == '-' ? "" : "+") + t + "\u00b0";
}

// "region 13664, S17W53 at the card's time, +0.4° in longitude and -0.2° in latitude from it"
std::string MatchText(const orvel::NoaaMatch& m) {
    const orvel::ApparentPlace& p = m.Region.At.Place;
    return "region " + std::to_string(m.Region.Region.Number) + " (" + m.Region.Region.McIntosh + "), " +
           orvel::NoaaLocation(p.Latitude, p.Cmd) + " at the card's time; the group is " + OffText(m.LongOff) +
           " in longitude and " + OffText(m.LatOff) + " in latitude from it";
}

int Noaa(const Context& c) {
    if (!c.Args.Date) return c.Usage("--date is required");
    const auto day = ReadLogDate(c.Args.Date, "--date", {});
    if (!day) return c.Usage(day.Error());
    if (c.Args.Apply && c.NoLogFile()) return c.Usage("there is no log " + c.LogName());
    auto log = OpenLog(c, c.Args.Apply ? orvel::LogAccess::ReadWrite : orvel::LogAccess::ReadOnly);
    if (!log) return c.Failure(log.Error());
    auto loaded = LoadPeriod(*log, *day, *day);
    if (!loaded) return c.Failure(loaded.Error());
    const Format format = FormatOf(c.Args.Out);
    if (loaded->empty()) return c.Usage("no observation on " + *c.Args.Date + " in " + c.LogName());

    orvel::YearTables years(orvel::AlmanacRows());
    std::string text;
    CsvTable table;
    orvel::FieldList fields;
    int kind = 0;
    bool anySummary = false;
    const auto rowFields = [&](const orvel::LoggedObservation& o, std::size_t g, const orvel::NoaaMatch* m,
                               const std::optional<orvel::RegionSummary>& s, bool taken) {
        char date[10], time[8];
        orvel::PutDate(o.Record.Instant.Date(), date);
        orvel::PutClockSeconds(o.Record.Instant, time);
        const orvel::Group& group = o.Record.Groups[g];
        fields.clear();
        fields.push_back({"observation", o.Record.Id});
        fields.push_back({"date", std::string(date, sizeof date)});
        fields.push_back({"time", std::string(time, sizeof time)});
        fields.push_back({"group", static_cast<std::int64_t>(group.Number)});
        fields.push_back({"id", group.Id});
        fields.push_back({"NoaaRegion", group.NoaaRegion ? orvel::FieldValue(std::int64_t{*group.NoaaRegion})
                                                         : orvel::FieldValue()});
        char issued[10];
        if (s) orvel::PutDate(s->Issued.Date(), issued);
        fields.push_back({"Summary", s ? orvel::FieldValue(std::string(issued, sizeof issued)) : orvel::FieldValue()});
        const auto number = [&](bool has, double v) { return has ? orvel::FieldValue(v) : orvel::FieldValue(); };
        fields.push_back({"Region", m ? orvel::FieldValue(std::int64_t{m->Region.Region.Number}) : orvel::FieldValue()});
        fields.push_back({"RegionMcIntosh", m ? orvel::FieldValue(m->Region.Region.McIntosh) : orvel::FieldValue()});
        fields.push_back({"RegionLatitude", number(m, m ? m->Region.At.Place.Latitude : 0)});
        fields.push_back({"RegionCMD", number(m, m ? m->Region.At.Place.Cmd : 0)});
        fields.push_back({"LongOff", number(m, m ? m->LongOff : 0)});
        fields.push_back({"LatOff", number(m, m ? m->LatOff : 0)});
        fields.push_back({"Stored", taken});
    };
    if (format == Format::Csv) {
        orvel::LoggedObservation blank;
        blank.Record.Groups.emplace_back();
        rowFields(blank, 0, nullptr, std::nullopt, false);
        kind = table.AddKind(fields);
        table.AppendHeader(text);
    }
    int stored = 0;
    for (const orvel::LoggedObservation& o : *loaded) {
        auto found = NoaaDayOf(c, o, years);
        if (!found) return c.Failure(found.Error());
        anySummary = anySummary || found->Summary.has_value();
        // The numbers to store: the groups that have none and were matched.
        std::vector<std::pair<std::int64_t, int>> toStore;
        for (std::size_t g = 0; g < o.Record.Groups.size(); ++g) {
            const orvel::NoaaMatch* m = found->Of(g);
            if (m && !o.Record.Groups[g].NoaaRegion) toStore.push_back({o.Record.Groups[g].Id, m->Region.Region.Number});
        }
        if (c.Args.Apply && !toStore.empty()) {
            const auto changed = log->ChangeObservation(
                o.Record.Id,
                [&](orvel::Observation& r) {
                    for (orvel::Group& g : r.Groups)
                        for (const auto& [gid, number] : toStore)
                            if (g.Id == gid) g.NoaaRegion = number;
                },
                years);
            if (!changed) return c.Failure(changed.Error());
            stored += static_cast<int>(toStore.size());
        }
        char date[10], time[8];
        orvel::PutDate(o.Record.Instant.Date(), date);
        orvel::PutClockSeconds(o.Record.Instant, time);
        if (format == Format::Text) {
            text += std::string(date, sizeof date) + " " + std::string(time, sizeof time) + " UT, observation " +
                    std::to_string(o.Record.Id) + ": " +
                    (found->Summary ? SummaryText(*found->Summary)
                                    : std::string("no NOAA summary kept within 2 days (orvel-cli srs import)")) +
                    "\n";
        }
        for (std::size_t g = 0; g < o.Record.Groups.size(); ++g) {
            const orvel::Group& group = o.Record.Groups[g];
            const orvel::NoaaMatch* m = found->Of(g);
            const bool taken = m && (group.NoaaRegion == m->Region.Region.Number || (c.Args.Apply && !group.NoaaRegion));
            if (format != Format::Text) {
                rowFields(o, g, m, found->Summary, taken);
                if (format == Format::Csv) table.AppendRow(text, kind, fields);
                else AppendJsonLine(text, fields);
                continue;
            }
            if (!found->Summary) continue;
            text += "  group " + std::to_string(group.Number) + " (id " + std::to_string(group.Id) + "): ";
            if (!m) {
                const orvel::GroupFigures& f = o.Figures.Groups[g];
                text += f.Latitude ? "no region within 5\u00b0 of longitude and 3\u00b0 of latitude"
                                   : "no spot on the disk to place it by";
            } else {
                text += MatchText(*m);
                if (!group.NoaaRegion) text += c.Args.Apply ? "; stored" : "; not stored (--apply stores it)";
                else if (*group.NoaaRegion == m->Region.Region.Number) text += "; as stored";
                else text += "; stored as " + std::to_string(*group.NoaaRegion) + ", left as it is";
            }
            text += "\n";
        }
    }
    if (format == Format::Text && c.Args.Apply)
        text += "Stored " + std::to_string(stored) + (stored == 1 ? " NOAA number" : " NOAA numbers") + " in " +
                c.LogName() + "\n";
    if (!anySummary)
        c.Err << "orvel-cli " << c.Command << ": no NOAA summary kept within 2 days of " << *c.Args.Date
              << " beside " << c.LogName() << " (orvel-cli srs import FILE)\n";
    return WriteOutput(std::move(text), c.Args.Out.File, c.Err, c.Command.c_str());
}

int Show(const Context& c) {
    if (!c.Args.Date) return c.Usage("--date is required");
    const auto day = ReadLogDate(c.Args.Date, "--date", {});
    if (!day) return c.Usage(day.Error());
    auto log = OpenLog(c, orvel::LogAccess::ReadOnly);
    if (!log) return c.Failure(log.Error());
    auto loaded = LoadPeriod(*log, *day, *day);
    if (!loaded) return c.Failure(loaded.Error());

    orvel::YearTables years(orvel::AlmanacRows());
    std::string text;
    ObservationRecords records(FormatOf(c.Args.Out), ObservationRecords::Origin::Log, text);
    for (const orvel::LoggedObservation& o : *loaded) {
        records.Append(text, o.Record, o.Figures);
        // A class the card's measurements contradict, with the reason; the
        // class stays as the observer gave it.
        if (FormatOf(c.Args.Out) != Format::Text) continue;
        for (const orvel::ClassFlag& flag : orvel::CheckClasses(o)) text += "Class check: " + flag.Reason + "\n";
        // NOAA's number where a kept summary has a region for a group.
        auto noaa = NoaaDayOf(c, o, years);
        if (!noaa) return c.Failure(noaa.Error());
        for (const orvel::NoaaMatch& m : noaa->Matches) {
            const orvel::Group& g = o.Record.Groups[m.Group];
            if (g.NoaaRegion == m.Region.Region.Number) continue;
            text += "NOAA: group " + std::to_string(g.Number) + " is " + MatchText(m);
            text += g.NoaaRegion ? "; stored as " + std::to_string(*g.NoaaRegion)
                                 : "; orvel-cli log noaa --date " + *c.Args.Date + " --apply takes it";
            text += "\n";
        }
    }
    if (loaded->empty() && FormatOf(c.Args.Out) == Format::Text) text = "No observation on " + *c.Args.Date + "\n";
    return WriteOutput(std::move(text), c.Args.Out.File, c.Err, c.Command.c_str());
}

// "1 N12E05, 2 S08W20": each group's number and place; a group with no spot
// on the disk by its hemisphere alone. A card of no groups says which it is.
std::string GroupPlaces(const orvel::LoggedObservation& o) {
    switch (orvel::CardKindOf(o.Record)) {
        case orvel::CardKind::Counted: return "(counted, not measured)";
        case orvel::CardKind::Spotless: return "(spotless)";
        case orvel::CardKind::Measured: break;
    }
    std::string s;
    for (std::size_t g = 0; g < o.Record.Groups.size(); ++g) {
        const orvel::GroupFigures& f = o.Figures.Groups[g];
        if (!s.empty()) s += ", ";
        s += std::to_string(o.Record.Groups[g].Number) + " ";
        if (f.Latitude && f.Cmd) s += orvel::NoaaLocation(*f.Latitude, *f.Cmd);
        else s += !f.Hemisphere ? "-" : *f.Hemisphere == orvel::Hemisphere::North ? "N" : "S";
    }
    return s;
}

int List(const Context& c) {
    const auto first = ReadLogDate(c.Args.From, "--from", {FirstYear, 1, 1});
    if (!first) return c.Usage(first.Error());
    const auto last = ReadLogDate(c.Args.To, "--to", {LastYear, 12, 31});
    if (!last) return c.Usage(last.Error());
    auto log = OpenLog(c, orvel::LogAccess::ReadOnly);
    if (!log) return c.Failure(log.Error());
    auto loaded = LoadPeriod(*log, *first, *last);
    if (!loaded) return c.Failure(loaded.Error());

    const Format format = FormatOf(c.Args.Out);
    std::string text;
    orvel::FieldList fields;
    CsvTable table;
    int kind = 0;
    const auto observationFields = [&](const orvel::LoggedObservation& o) {
        fields.clear();
        fields.push_back({"observation", o.Record.Id});
        orvel::AppendObservationFields(o.Record, o.Figures, fields);
    };
    if (format == Format::Csv) {
        observationFields(orvel::LoggedObservation{});
        fields.push_back({"Groups", std::string()});
        kind = table.AddKind(fields);
        table.AppendHeader(text);
    }
    using A = TextTable::Align;
    TextTable people({{"Id", A::Right},
                      {"Date", A::Left},
                      {"UT", A::Left},
                      {"Observer", A::Left},
                      {"Seeing", A::Left},
                      {"g", A::Right},
                      {"f", A::Right},
                      {"R", A::Right},
                      {"gN", A::Right},
                      {"gS", A::Right},
                      {"RN", A::Right},
                      {"RS", A::Right},
                      {"Groups", A::Left}});
    for (const orvel::LoggedObservation& o : *loaded) {
        const orvel::SunspotNumbers& n = o.Figures.Numbers;
        if (format == Format::Text) {
            char date[10], time[8];
            orvel::PutDate(o.Record.Instant.Date(), date);
            orvel::PutClockSeconds(o.Record.Instant, time);
            people.Add({std::to_string(o.Record.Id), std::string(date, sizeof date), std::string(time, 5),
                        o.Record.Observer, o.Record.Seeing ? std::string(1, *o.Record.Seeing) : "",
                        std::to_string(n.g), std::to_string(n.f), std::to_string(n.R), std::to_string(n.gN),
                        std::to_string(n.gS), std::to_string(n.RN), std::to_string(n.RS), GroupPlaces(o)});
            continue;
        }
        observationFields(o);
        if (format == Format::Csv) {
            fields.push_back({"Groups", GroupPlaces(o)});
            table.AppendRow(text, kind, fields);
            continue;
        }
        std::vector<orvel::FieldList> groups(o.Record.Groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const orvel::GroupFigures& f = o.Figures.Groups[g];
            groups[g].push_back({"id", o.Record.Groups[g].Id});
            orvel::AppendGroupFields(o.Record.Groups[g], f, groups[g]);
            if (f.Latitude && f.Cmd) groups[g].push_back({"Location", orvel::NoaaLocation(*f.Latitude, *f.Cmd)});
            else groups[g].push_back({"Location", std::monostate{}});
        }
        AppendJsonTable(text, fields, "groups", groups);
    }
    if (format == Format::Text) {
        if (loaded->empty())
            text = "No observation in the log " + c.LogName() + " for these dates\n";
        else people.AppendTo(text);
    }
    return WriteOutput(std::move(text), c.Args.Out.File, c.Err, c.Command.c_str());
}

std::optional<std::int64_t> ReadId(const std::string& t) {
    std::int64_t id = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), id);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || id <= 0) return std::nullopt;
    return id;
}

// "NOAA 13664, Zurich E, McIntosh Ekc, 14 spots counted": what the observer gave the group.
std::string GivenText(const orvel::Group& g) {
    std::string s = g.NoaaRegion ? "NOAA " + std::to_string(*g.NoaaRegion) : "no NOAA number";
    s += g.Zurich ? std::string(", Zurich ") + *g.Zurich : std::string(", no Zurich class");
    s += g.McIntosh.empty() ? std::string(", no McIntosh class") : ", McIntosh " + g.McIntosh;
    if (g.CountedSpots) s += ", " + std::to_string(*g.CountedSpots) + " spots counted";
    return s;
}

int Set(const Context& c) {
    const auto id = ReadId(c.Args.Id);
    if (!id) return c.Usage("bad id " + c.Args.Id + " (the number that log show gives it)");
    const bool group = c.Args.Noaa || c.Args.Zurich || c.Args.McIntosh || c.Args.Spots;
    const bool observation = c.Args.Observer || c.Args.Seeing || c.Args.Notes;
    if (group && observation)
        return c.Usage("a group's --noaa, --zurich, --mcintosh and --spots and an observation's --observer, --seeing "
                       "and --notes are not set together: the id is a group's or an observation's");
    if (!group && !observation)
        return c.Usage("nothing to set: give a group's --noaa, --zurich, --mcintosh or --spots, or an observation's "
                       "--observer, --seeing or --notes");
    std::optional<int> noaa, spots;
    std::optional<char> zurich, seeing;
    std::optional<std::string> mcIntosh;
    for (OptionsRead read : {ReadField<int>(c.Args.Noaa, "--noaa", orvel::NoaaRegionFromText, noaa),
                             ReadField<char>(c.Args.Zurich, "--zurich", orvel::ZurichFromText, zurich),
                             ReadField<std::string>(c.Args.McIntosh, "--mcintosh", orvel::McIntoshFromText, mcIntosh),
                             ReadField<int>(c.Args.Spots, "--spots", orvel::CountedSpotsFromText, spots),
                             ReadField<char>(c.Args.Seeing, "--seeing", orvel::SeeingFromText, seeing)})
        if (!read) return c.Usage(read.Error());
    if (c.NoLogFile()) return c.Usage("there is no log " + c.LogName());
    auto log = OpenLog(c, orvel::LogAccess::ReadWrite);
    if (!log) return c.Failure(log.Error());
    orvel::YearTables tables(orvel::AlmanacRows());
    if (group) {
        const auto changed = log->ChangeGroup(
            *id,
            [&](orvel::Group& g) {
                if (c.Args.Noaa) g.NoaaRegion = noaa;
                if (c.Args.Zurich) g.Zurich = zurich;
                if (c.Args.McIntosh) g.McIntosh = mcIntosh.value_or("");
                if (c.Args.Spots) g.CountedSpots = spots;
            },
            tables);
        DataFileWarnings(c.Err).NoteHeld(tables);
        if (!changed) return c.Failure(changed.Error());
        for (const orvel::Group& g : changed->Record.Groups) {
            if (g.Id != *id) continue;
            c.Out << "Set group " << g.Number << " (id " << g.Id << ") of observation " << changed->Record.Id << ", "
                  << InstantText(changed->Record.Instant) << ": " << GivenText(g) << "; "
                  << NumbersText(changed->Figures.Numbers) << "\n";
        }
        return ExitOk;
    }
    const auto changed = log->ChangeObservation(
        *id,
        [&](orvel::Observation& o) {
            if (c.Args.Observer) o.Observer = *c.Args.Observer;
            if (c.Args.Seeing) o.Seeing = seeing;
            if (c.Args.Notes) o.Notes = *c.Args.Notes;
        },
        tables);
    DataFileWarnings(c.Err).NoteHeld(tables);
    if (!changed) return c.Failure(changed.Error());
    const orvel::Observation& o = changed->Record;
    c.Out << "Set observation " << o.Id << ", " << InstantText(o.Instant) << ": observer "
          << (o.Observer.empty() ? std::string("none") : o.Observer) << ", seeing "
          << (o.Seeing ? std::string(1, *o.Seeing) : std::string("none")) << ", notes "
          << (o.Notes.empty() ? std::string("none") : "'" + o.Notes + "'") << "\n";
    return ExitOk;
}

int Remove(const Context& c) {
    const auto parsed = ReadId(c.Args.Id);
    if (!parsed) return c.Usage("bad id " + c.Args.Id + " (the number that log show gives it)");
    const std::int64_t id = *parsed;
    const std::string& what = c.Args.What;
    if (what != "spot" && what != "group" && what != "observation")
        return c.Usage("bad kind " + what + " (spot, group or observation)");
    // Opening for writing would make a log where there is none.
    if (c.NoLogFile()) return c.Usage("there is no log " + c.LogName());


    auto log = OpenLog(c, orvel::LogAccess::ReadWrite);
    if (!log) return c.Failure(log.Error());
    if (what == "observation") {
        const auto done = log->RemoveObservation(id);
        if (!done) return c.Failure(done.Error());
        c.Out << "Removed observation " << id << " with its groups and spots\n";
        return ExitOk;
    }
    orvel::YearTables tables(orvel::AlmanacRows());
    const auto left = what == "spot" ? log->RemoveSpot(id, tables) : log->RemoveGroup(id, tables);
    DataFileWarnings(c.Err).NoteHeld(tables);
    if (!left) return c.Failure(left.Error());
    c.Out << "Removed " << what << " " << id << "; observation " << left->Record.Id << ", "
          << InstantText(left->Record.Instant) << ", now has " << NumbersText(left->Figures.Numbers) << "\n";
    return ExitOk;
}

// ---- On the command line ----------------------------------------------------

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

constexpr const char* LogUsage = "usage: orvel-cli log add|import|show|list|remove|set|noaa [options] [--log FILE]";

constexpr const char* LogHelp =
    "The observing log, one SQLite file (orvellog.sqlite in the working directory\n"
    "unless --log names another): it keeps each observation's inputs and the\n"
    "figures reduced when it was stored, with the source of its ephemeris.\n"
    "'orvel-cli help log ACTION' lists an action's options.\n"
    "\n"
    "Status 0 on success; 2 for a request the log refuses (a file that is not a\n"
    "log or was written by a newer Orvel, a record it does not keep, no such\n"
    "id), with the file left as it was; 1 when the log could not be written.";

constexpr CommandPage LogPage{LogUsage, LogHelp};

constexpr const char* LogAddUsage =
    "usage: orvel-cli log add --date YYYY-MM-DD --group N [options]\n"
    "       orvel-cli log add --date YYYY-MM-DD --spotless [options]\n"
    "       orvel-cli log add --date YYYY-MM-DD --count N:g,f [--count S:g,f] [options]";

constexpr const char* LogAddHelp =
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

constexpr CommandPage LogAddPage{LogAddUsage, LogAddHelp};

constexpr const char* LogImportUsage = "usage: orvel-cli log import FILE|- [card options] [options]";

constexpr const char* LogImportHelp =
    "Records whole drawings: the CSV that reduce reads, the card options and the\n"
    "observer applying to every observation. All or nothing: the whole input is\n"
    "checked first, and an observation the log already holds at the same instant\n"
    "refuses the whole import.";

constexpr CommandPage LogImportPage{LogImportUsage, LogImportHelp};

constexpr const char* LogShowUsage = "usage: orvel-cli log show --date YYYY-MM-DD [--json|--csv] [-o FILE]";

constexpr const char* LogShowHelp =
    "Prints the observations of a UT date as stored, with every figure: a record\n"
    "per spot, per group and for the observation, as reduce writes them, each\n"
    "with its id (for log remove) in place of the input line.";

constexpr CommandPage LogShowPage{LogShowUsage, LogShowHelp};

constexpr const char* LogListUsage =
    "usage: orvel-cli log list [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--json|--csv] [-o FILE]";

constexpr const char* LogListHelp =
    "Prints the observations of a period, oldest first: their ids, instants,\n"
    "observers and sunspot numbers (g, f, R, by hemisphere), and each group's\n"
    "place written as NOAA does (S13E05: latitude, then central meridian\n"
    "distance). --json adds every group's figures.";

constexpr CommandPage LogListPage{LogListUsage, LogListHelp};

constexpr const char* LogSetUsage =
    "usage: orvel-cli log set GROUP-ID [--noaa N] [--zurich Z] [--mcintosh ZPC] [--spots N]\n"
    "       orvel-cli log set OBSERVATION-ID [--observer CODE] [--seeing S] [--notes TEXT]";

constexpr const char* LogSetHelp =
    "Changes what the observer gave a stored group, by the group's id (log show\n"
    "gives it): its NOAA region number, Zurich and McIntosh classes and the\n"
    "spots counted; or what the observer gave a stored observation, by its id:\n"
    "the observer's code, the seeing and the notes. The options say which: a\n"
    "group's and an observation's are not mixed. An empty value (--noaa '')\n"
    "clears the field. The record is refused by the same rules as the log\n"
    "window's, and stored with its figures reduced again, in one transaction.";

constexpr CommandPage LogSetPage{LogSetUsage, LogSetHelp};

constexpr const char* LogNoaaUsage = "usage: orvel-cli log noaa --date YYYY-MM-DD [--apply] [--json|--csv] [-o FILE]";

constexpr const char* LogNoaaHelp =
    "Finds the NOAA region of each group of the day's observations, from NOAA's\n"
    "Solar Region Summaries kept beside the log (srs import): each region of the\n"
    "summary valid nearest the card's time is moved by the differential rotation\n"
    "(Howard's) from the summary's 24:00 UT to the card's time, and a group takes\n"
    "the nearest within 5 degrees of longitude and 3 of latitude. --apply stores\n"
    "the numbers found in the groups that have none; a group whose number\n"
    "differs is named and left as it is.";

constexpr CommandPage LogNoaaPage{LogNoaaUsage, LogNoaaHelp};

constexpr const char* LogRemoveUsage = "usage: orvel-cli log remove spot|group|observation ID";

constexpr const char* LogRemoveHelp =
    "Deletes one spot, one group with its spots, or one observation with its\n"
    "groups and spots, by the id that log show gives it; the observation's\n"
    "figures are reduced again.";

constexpr CommandPage LogRemovePage{LogRemoveUsage, LogRemoveHelp};

}  // namespace

void DeclareLog(CommandShelf& shelf) {
    auto args = std::make_shared<LogArgs>();
    LogArgs& log = *args;
    CLI::App* logCommand = shelf.Add("log", "the observing log: add, import, show, list, remove, set and noaa", LogPage);
    const auto addLogAction = [&](const char* name, const char* summary, const CommandPage& page) {
        CLI::App* action = shelf.Add(name, summary, page, logCommand);
        AddLogFileOption(action, log.File);
        action->allow_extras();
        action->group("Actions");
        return action;
    };
    CLI::App* logAdd = addLogAction("add", "record one spot", LogAddPage);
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
    CLI::App* logImport = addLogAction("import", "record whole drawings: the CSV that reduce reads", LogImportPage);
    logImport->add_option("INPUT", log.Input, "a CSV file of spots, or '-' for standard input")
        ->required()
        ->type_name("");
    AddCardOptions(logImport, log.Card);
    AddObserverOptions(logImport, log);
    CLI::App* logShow = addLogAction("show", "the observations of a day, with every figure", LogShowPage);
    AddText(logShow, "--date", log.Date, "YYYY-MM-DD", "the UT date (required)");
    AddOutputOptions(logShow, log.Out, true, "one JSON object per line, with a kind key, as reduce writes",
                     "a header, then a row per record, with a kind column");
    CLI::App* logList = addLogAction("list", "the observations of a period and their numbers", LogListPage);
    AddText(logList, "--from", log.From, "YYYY-MM-DD", "the first UT date (default: the first in the log)");
    AddText(logList, "--to", log.To, "YYYY-MM-DD", "the last UT date (default: the last in the log)");
    AddOutputOptions(logList, log.Out, true, "one JSON object per observation and line, with its groups",
                     "a header, then a row per observation");
    CLI::App* logRemove = addLogAction("remove", "delete a spot, a group or an observation", LogRemovePage);
    logRemove->add_option("KIND", log.What, "spot, group or observation")->required()->type_name("");
    logRemove->add_option("ID", log.Id, "its id, as log show gives it")->required()->type_name("");
    CLI::App* logSet = addLogAction("set", "change a stored group's NOAA number, classes or count, or an observation's "
                                           "observer, seeing or notes",
                                    LogSetPage);
    logSet->add_option("ID", log.Id, "the group's or the observation's id, as log show gives it")
        ->required()
        ->type_name("");
    AddGroupOptions(logSet, log);
    AddText(logSet, "--observer", log.Observer, "CODE", "the observer's code, such as an AAVSO solar code");
    AddText(logSet, "--seeing", log.Seeing, "S", "the seeing: E, G, F or P, or 1 (best) to 5");
    AddText(logSet, "--notes", log.Notes, "TEXT", "the observation's notes");
    CLI::App* logNoaa = addLogAction("noaa", "NOAA's region numbers for the groups of a day", LogNoaaPage);
    AddText(logNoaa, "--date", log.Date, "YYYY-MM-DD", "the UT date (required)");
    logNoaa->add_flag("--apply", log.Apply, "store the numbers found in the groups that have none")
        ->disable_flag_override();
    AddOutputOptions(logNoaa, log.Out, true, "one JSON object per group and line",
                     "a header, then a row per group");
    using Action = int (*)(const Context&);
    for (const auto& [action, function] : {std::pair<CLI::App*, Action>{logAdd, Add}, {logImport, Import},
                                           {logShow, Show}, {logList, List}, {logRemove, Remove}, {logSet, Set},
                                           {logNoaa, Noaa}})
        shelf.Runs(action, [args, run = function](const std::string& name, std::ostream& out, std::ostream& err) {
            if (const auto refused = RefuseEmptyOutput(args->Out.File, name, err)) return *refused;
            const Context c{*args, out, err, name, {}};
            if (args->File && args->File->empty()) return c.Usage("empty file name after --log");
            return run(c);
        });
}

}  // namespace orvelcli
