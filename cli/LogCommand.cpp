// orvel-cli log: records spots and drawings in the observing log and shows
// what it holds, through log/LogFile.h; every figure is the core's.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

#include "cli/ArgumentText.h"
#include "cli/Commands.h"
#include "cli/CsvInput.h"
#include "cli/DataFileWarnings.h"
#include "cli/DrawingRows.h"
#include "cli/JsonText.h"
#include "cli/ObservationRecords.h"
#include "cli/Output.h"
#include "cli/TextTable.h"
#include "ephemeris/BuiltInYears.h"
#include "ephemeris/DataFile.h"
#include "foundation/PrintableText.h"
#include "log/LogFile.h"
#include "log/LogRecordRules.h"
#include "reports/GroupLocation.h"
#include "science/ClassChecks.h"

namespace orvelcli {

namespace {

struct Context {
    const LogArgs& Args;
    std::ostream& Out;
    std::ostream& Err;
    std::string Command;  // "log add", for the messages

    int Usage(const std::string& message) const { return UsageError(Err, Command.c_str(), message); }
    // A refusal of the request (not a log, newer, a record it does not keep,
    // no such id) is a usage error; a failure to write is a failed write.
    int Failure(const orvel::LogError& e) const {
        Say(Err, Command, e.Message);
        switch (e.Kind) {
            case orvel::LogErrorKind::Busy:
            case orvel::LogErrorKind::ReadOnly:
            case orvel::LogErrorKind::Failed: return ExitWriteFailed;
            default: return ExitUsage;
        }
    }
    std::string LogPath() const { return Args.File.value_or(orvel::DefaultLogFileName); }
    // --verbose's line on the profile, said once the action is done.
    mutable std::string ProfileNote;
    int Done() const {
        Err << ProfileNote;
        return ExitOk;
    }
};

std::string InstantText(const orvel::UTInstant& t) {
    char date[10], time[8];
    DateText(t, date);
    TimeText(t, time);
    return std::string(date, sizeof date) + " " + std::string(time, sizeof time) + " UT";
}

std::string NumbersText(const orvel::SunspotNumbers& n) {
    return "g " + std::to_string(n.g) + ", f " + std::to_string(n.f) + ", R " + std::to_string(n.R) + " (north R " +
           std::to_string(n.RN) + ", south R " + std::to_string(n.RS) + ")";
}

// With --almanac: the data file, at almanac precision, of each year that has
// neither a built-in table nor a data file, written before anything is
// recorded so that the figures come from it.
bool WriteAlmanacYears(const Context& c, const std::set<int>& years, int& status) {
    if (!c.Args.Almanac) return true;
    for (const int year : years) {
        if (orvel::HasBuiltInYear(year) || std::filesystem::exists(orvel::DataFileNameFor(year))) continue;
        if (year < FirstAlmanacYear || year > LastAlmanacYear) {
            status = c.Usage("--almanac: the almanac's data files cover " + std::to_string(FirstAlmanacYear) +
                             " to " + std::to_string(LastAlmanacYear) + ", not " + std::to_string(year));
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

// The observer and the card that the options give every observation, over
// the observer profile's.
bool ReadObservationOptions(const Context& c, orvel::Observation& o, std::string& error) {
    orvel::ObserverProfile profile;
    if (!LoadProfile(c.Args.Card, c.Command.c_str(), profile, c.ProfileNote, error)) return false;
    o.Site = profile.Site;
    o.Card = profile.Card;
    o.PersonalFactor = profile.PersonalFactor;
    if (!ReadCardOptions(c.Args.Card, o.Site, o.Card, error)) return false;
    o.Observer = c.Args.Observer.value_or(profile.Observer);
    if (std::string problem = orvel::ObserverCodeProblem(o.Observer); !problem.empty()) {
        error = "bad --observer: " + problem;
        return false;
    }
    if (c.Args.Seeing) {
        if (c.Args.Seeing->size() != 1 || !orvel::IsSeeing((*c.Args.Seeing)[0])) {
            error = "bad --seeing " + *c.Args.Seeing + " (E, G, F, P or 1 to 5)";
            return false;
        }
        o.Seeing = (*c.Args.Seeing)[0];
    }
    return true;
}

// The log, and what its opening did that the user should know of, as
// warnings: a leftover of a deleted log set aside.
orvel::LogResult<orvel::LogFile> OpenLog(const Context& c, orvel::LogAccess access) {
    orvel::LogOpenOptions options;
    options.Access = access;
    orvel::LogResult<orvel::LogFile> log = orvel::LogFile::Open(c.LogPath(), options);
    if (log)
        for (const std::string& notice : log->Notices()) Say(c.Err, c.Command, "warning: " + notice);
    return log;
}

// "N:3,11": a hemisphere's groups and spots.
bool ReadHemisphereCount(const std::string& text, orvel::CountedCard& counts, bool seen[2], std::string& error) {
    const std::size_t colon = text.find(':'), comma = text.find(',');
    const std::string hemisphere = text.substr(0, colon);
    const auto g = colon == std::string::npos || comma == std::string::npos || comma < colon
                       ? std::nullopt
                       : orvelcli::ReadCount(std::string_view(text).substr(colon + 1, comma - colon - 1));
    const auto f = g ? orvelcli::ReadCount(std::string_view(text).substr(comma + 1)) : std::nullopt;
    if ((hemisphere != "N" && hemisphere != "S") || !g || !f) {
        error = "bad --count " + text + " (N:g,f or S:g,f: the hemisphere, its groups and its spots)";
        return false;
    }
    const int h = hemisphere == "N" ? 0 : 1;
    if (seen[h]) {
        error = "--count " + hemisphere + " is given twice";
        return false;
    }
    seen[h] = true;
    (h == 0 ? counts.North : counts.South) = {*g, *f};
    return true;
}

// A spotless day or a counted card: a whole observation of no groups.
int AddWholeCard(const Context& c, orvel::Observation card) {
    std::string error;
    if (c.Args.Spotless && !c.Args.Counts.empty()) return c.Usage("a spotless day has no --count");
    if (c.Args.Group || c.Args.Spot.X || c.Args.Spot.Y || c.Args.Spot.Squares)
        return c.Usage(std::string(c.Args.Spotless ? "--spotless" : "--count") +
                       " records a whole card: it takes no --group, --x, --y or --squares");
    if (!c.Args.Spotless) {
        orvel::CountedCard counts;
        bool seen[2] = {false, false};
        for (const std::string& text : c.Args.Counts)
            if (!ReadHemisphereCount(text, counts, seen, error)) return c.Usage(error);
        card.Counted = counts;
    }
    std::set<int> years;
    AddYearsOf(card.Instant, years);
    int status = ExitOk;
    if (!WriteAlmanacYears(c, years, status)) return status;
    auto log = OpenLog(c, orvel::LogAccess::ReadWrite);
    if (!log) return c.Failure(log.Error());
    orvel::YearTables tables;
    const auto added = log->AddObservation(card, tables);
    DataFileWarnings(c.Err).NoteHeld(tables);
    if (!added) return c.Failure(added.Error());
    c.Out << "Recorded " << (c.Args.Spotless ? "a spotless day" : "a card counted, not measured") << ", observation "
          << added->Record.Id << ", " << InstantText(added->Record.Instant) << ": " << NumbersText(added->Figures.Numbers)
          << "\n";
    return c.Done();
}

int Add(const Context& c) {
    orvel::Observation card;
    std::string error;
    if (!ReadObservationOptions(c, card, error)) return c.Usage(error);
    if (!ReadInstantOptions(c.Args.Date, c.Args.Time, card.Instant, error)) return c.Usage(error);
    if (c.Args.Spotless || !c.Args.Counts.empty()) return AddWholeCard(c, std::move(card));
    orvel::SpotMeasure spot;
    if (!ReadSpotOptions(c.Args.Spot, spot, error)) return c.Usage(error);
    if (!c.Args.Group) return c.Usage("--group is required: the observer's number of the spot's group");
    const auto number = ReadCount(*c.Args.Group);
    if (!number) return c.Usage("bad --group " + *c.Args.Group + " (a whole number of 0 or more)");
    orvel::Group group;
    group.Number = *number;

    std::set<int> years;
    AddYearsOf(card.Instant, years);
    int status = ExitOk;
    if (!WriteAlmanacYears(c, years, status)) return status;

    auto log = OpenLog(c, orvel::LogAccess::ReadWrite);
    if (!log) return c.Failure(log.Error());
    orvel::YearTables tables;
    const auto recorded = log->RecordSpot(card, group, spot, tables);
    DataFileWarnings(c.Err).NoteHeld(tables);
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
    std::string error;
    if (!ReadObservationOptions(c, blank, error)) return c.Usage(error);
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
    if (!WriteAlmanacYears(c, years, status)) return status;
    auto log = OpenLog(c, orvel::LogAccess::ReadWrite);
    if (!log) return c.Failure(log.Error());
    orvel::YearTables tables;
    const auto imported = log->ImportObservations(records, tables);
    DataFileWarnings(c.Err).NoteHeld(tables);
    if (!imported) return c.Failure(imported.Error());
    c.Out << "Imported " << *imported << (*imported == 1 ? " observation" : " observations") << " with " << spots
          << (spots == 1 ? " spot" : " spots") << " into " << orvel::PrintableText(c.LogPath()) << "\n";
    return c.Done();
}

std::optional<orvel::LogDate> ReadLogDate(const std::optional<std::string>& text, const char* option,
                                          const orvel::LogDate& otherwise, std::string& error) {
    if (!text) return otherwise;
    orvel::UTInstant t;
    if (!ReadDate(*text, t)) {
        error = std::string("bad ") + option + " " + *text + " (" + std::string(DateForm) + ")";
        return std::nullopt;
    }
    return orvel::LogDate{t.UTYear, t.UTMonth, t.UTDay};
}

Format FormatOf(const OutputTexts& o) { return o.Json ? Format::Json : o.Csv ? Format::Csv : Format::Text; }

// The stored observations from `first` to `last`, oldest first.
orvel::LogResult<std::vector<orvel::LoggedObservation>> LoadPeriod(orvel::LogFile& log, const orvel::LogDate& first,
                                                                   const orvel::LogDate& last) {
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

int Show(const Context& c) {
    std::string error;
    if (!c.Args.Date) return c.Usage("--date is required");
    const auto day = ReadLogDate(c.Args.Date, "--date", {}, error);
    if (!day) return c.Usage(error);
    auto log = OpenLog(c, orvel::LogAccess::ReadOnly);
    if (!log) return c.Failure(log.Error());
    auto loaded = LoadPeriod(*log, *day, *day);
    if (!loaded) return c.Failure(loaded.Error());

    std::string text;
    ObservationRecords records(FormatOf(c.Args.Out), ObservationRecords::Origin::Log, text);
    for (const orvel::LoggedObservation& o : *loaded) {
        records.Append(text, o.Record, o.Figures);
        // A class the card's measurements contradict, with the reason; the
        // class stays as the observer gave it.
        if (FormatOf(c.Args.Out) != Format::Text) continue;
        for (const orvel::ClassFlag& flag : orvel::CheckClasses(o)) text += "Class check: " + flag.Reason + "\n";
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
    std::string error;
    const auto first = ReadLogDate(c.Args.From, "--from", {FirstYear, 1, 1}, error);
    if (!first) return c.Usage(error);
    const auto last = ReadLogDate(c.Args.To, "--to", {LastYear, 12, 31}, error);
    if (!last) return c.Usage(error);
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
            DateText(o.Record.Instant, date);
            TimeText(o.Record.Instant, time);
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
            text = "No observation in the log " + orvel::PrintableText(c.LogPath()) + " for these dates\n";
        else people.AppendTo(text);
    }
    return WriteOutput(std::move(text), c.Args.Out.File, c.Err, c.Command.c_str());
}

int Remove(const Context& c) {
    std::int64_t id = 0;
    const std::string& t = c.Args.Id;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), id);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || id <= 0)
        return c.Usage("bad id " + t + " (the number that log show gives it)");
    const std::string& what = c.Args.What;
    if (what != "spot" && what != "group" && what != "observation")
        return c.Usage("bad kind " + what + " (spot, group or observation)");
    // Opening for writing would make a log where there is none.
    if (!std::filesystem::exists(c.LogPath())) return c.Usage("there is no log " + c.LogPath());


    auto log = OpenLog(c, orvel::LogAccess::ReadWrite);
    if (!log) return c.Failure(log.Error());
    if (what == "observation") {
        const auto done = log->RemoveObservation(id);
        if (!done) return c.Failure(done.Error());
        c.Out << "Removed observation " << id << " with its groups and spots\n";
        return ExitOk;
    }
    orvel::YearTables tables;
    const auto left = what == "spot" ? log->RemoveSpot(id, tables) : log->RemoveGroup(id, tables);
    DataFileWarnings(c.Err).NoteHeld(tables);
    if (!left) return c.Failure(left.Error());
    c.Out << "Removed " << what << " " << id << "; observation " << left->Record.Id << ", "
          << InstantText(left->Record.Instant) << ", now has " << NumbersText(left->Figures.Numbers) << "\n";
    return ExitOk;
}

}  // namespace

int LogCommand(const LogArgs& args, std::ostream& out, std::ostream& err) {
    const Context c{args, out, err, "log " + args.Action, {}};
    if (args.File && args.File->empty()) return c.Usage("empty file name after --log");
    if (args.Action == "add") return Add(c);
    if (args.Action == "import") return Import(c);
    if (args.Action == "show") return Show(c);
    if (args.Action == "list") return List(c);
    return Remove(c);
}

}  // namespace orvelcli
