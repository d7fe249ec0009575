/*
 * Turns a CSV of spots into whole observations. A reader takes the header on its first call, then
 * checks one row per call by itself. The gatherer joins the rows of one instant into a single
 * observation that it reuses, and checks what takes several rows to see: fields that disagree,
 * limits, mixed kinds of card. A changed instant or the end of the input closes the open
 * observation, which is checked and handed to the callback before its storage is emptied for the
 * next. The first bad row or failed check ends the reading with an input line for the message.
 */
#include "cli/DrawingRows.h"

#include <algorithm>

#include "cli/ArgumentText.h"
#include "log/LogRecordRules.h"
#include "log/Observation.h"
#include "log/RecordText.h"
#include "sunspot/EntryRules.h"

namespace orvelcli {

namespace {

constexpr std::size_t RequiredColumns = 6;
constexpr const char* BoundsNote = "far above any real Sun";

// An instant as one number that orders like the instant.
std::uint64_t KeyOf(const orvel::UTInstant& t) {
    const auto y = static_cast<std::uint64_t>(t.UTYear);
    // Each multiplier is above the largest value of the field added after it (12 months under 13,
    // 31 days under 32), so no field spills into the next and the order of keys is the order of
    // time. 2024-03-05 10:20:30 gives 72756181230, which needs more than 32 bits.
    return ((((y * 13 + static_cast<std::uint64_t>(t.UTMonth)) * 32 + static_cast<std::uint64_t>(t.UTDay)) * 24 +
             static_cast<std::uint64_t>(t.UTHour)) * 60 + static_cast<std::uint64_t>(t.UTMinute)) * 60 +
           static_cast<std::uint64_t>(t.UTSecond);
}

}  // namespace

// The names stand in the order of the DrawingColumn enum, because Next looks a column up by its
// enum number. A column added or moved here must be added or moved there too.
DrawingReader::DrawingReader(orvel::CsvReader& in)
    : in_(in),
      header_({"date", "time", "group", "x", "y", "squares", "spots", "hemisphere", "noaa", "zurich", "mcintosh",
               "gN", "fN", "gS", "fS", "spotless"},
              RequiredColumns) {}

DrawingReader::Result DrawingReader::Bad(InputError& error, std::size_t column, std::string message) const {
    error = {in_.Line(), header_.Name(column), std::move(message)};
    return Result::Bad;
}

// The caller may pass the same row again and again, so a path that returns Row has to set or reset
// each optional field, or a value of the row before would leak in. Checks run in a fixed order and
// the first failure is the one reported.
DrawingReader::Result DrawingReader::Next(DrawingRow& row, InputError& error) {
    using Csv = orvel::CsvReader::Result;
    if (!started_) {
        started_ = true;
        const Csv first = in_.Next();
        if (first == Csv::Failed) return Result::ReadFailed;
        if (first == Csv::End) {
            error = {1, "", "no header: the first line names the columns, date,time,group,x,y,squares at least"};
            return Result::Bad;
        }
        if (auto e = header_.Read(in_)) {
            error = *e;
            return Result::Bad;
        }
        // Looked up once, so that columns may stand in any order in the input. A negative entry
        // marks a column the header lacks.
        for (std::size_t c = 0; c < DrawingColumns; ++c) field_[c] = header_.FieldOf(c);
    }
    const Csv next = in_.Next();
    if (next == Csv::End) return Result::End;
    if (next == Csv::Failed) return Result::ReadFailed;
    if (auto e = header_.CheckWidth(in_)) {
        error = *e;
        return Result::Bad;
    }
    const auto field = [&](std::size_t column) -> std::string_view {
        // An optional column missing from the header reads like an empty cell, so the checks below
        // need no case of their own for it.
        return field_[column] < 0 ? std::string_view() : in_.Field(static_cast<std::size_t>(field_[column]));
    };
    row.Line = in_.Line();

    const std::string_view date = field(DateColumn), time = field(TimeColumn);
    if (!ReadDate(date, row.Instant))
        return Bad(error, DateColumn, "bad date " + Quoted(date) + " (" + std::string(DateForm) + ")");
    if (!ReadTime(time, row.Instant))
        return Bad(error, TimeColumn, "bad time " + Quoted(time) + " (" + std::string(TimeForm) + ")");
    // A row of the whole card: its counts, or the mark of a spotless day.
    row.Counts.reset();
    const std::string_view spotless = field(SpotlessColumn);
    if (!spotless.empty() && spotless != "yes")
        return Bad(error, SpotlessColumn, "bad spotless " + Quoted(spotless) + " (yes, or empty)");
    row.Spotless = !spotless.empty();
    bool counted = false;
    int counts[4] = {};
    // The four count columns are consecutive in the enum, which the index relies on. One filled
    // cell makes the row a row of counts, and the empty ones stay 0: gN=2 and fN=7 alone give 2
    // and 7 in the north, 0 and 0 in the south. Four written zeros still count as given.
    for (std::size_t c = NorthGroupsColumn; c <= SouthSpotsColumn; ++c) {
        const std::string_view text = field(c);
        if (text.empty()) continue;
        const auto n = ReadCount(text);
        if (!n) return Bad(error, c, "bad count " + Quoted(text) + " (a whole number of 0 or more)");
        counts[c - NorthGroupsColumn] = *n;
        counted = true;
    }
    if (counted) row.Counts = orvel::CountedCard{{counts[0], counts[1]}, {counts[2], counts[3]}};
    const std::string_view group = field(GroupColumn);
    const std::string_view x = field(XColumn), y = field(YColumn), squares = field(SquaresColumn);
    // A whole-card row leaves row.Group as the previous row had it. Add returns for such a row
    // before it looks at the group.
    if (row.Spotless || counted) {
        const char* what = row.Spotless ? "a spotless day's row" : "a row of counts";
        if (row.Spotless && counted) return Bad(error, SpotlessColumn, "a spotless day has no counts");
        for (const std::size_t c : {GroupColumn, XColumn, YColumn, SquaresColumn, SpotsColumn, HemisphereColumn,
                                    NoaaColumn, ZurichColumn, McIntoshColumn})
            if (!field(c).empty()) return Bad(error, c, std::string(what) + " has no group or spot of its own");
        row.Spot.reset();
        row.Spots.reset();
        row.Hemisphere.reset();
        row.Noaa.reset();
        row.Zurich.reset();
        row.McIntosh.reset();
        return Result::Row;
    }
    const auto number = ReadCount(group);
    if (!number) return Bad(error, GroupColumn, "bad group " + Quoted(group) + " (a whole number of 0 or more)");
    row.Group = *number;

    // Only all three empty means a group without a measured spot. Once one of them is filled, all
    // three are read as numbers, and the first that fails is reported.
    if (x.empty() && y.empty() && squares.empty()) {
        row.Spot.reset();
    } else {
        orvel::SpotMeasure m;
        const auto vx = ReadNumber(x, orvel::AcceptSpotCoordinate);
        if (!vx) return Bad(error, XColumn, "bad number " + Quoted(x));
        const auto vy = ReadNumber(y, orvel::AcceptSpotCoordinate);
        if (!vy) return Bad(error, YColumn, "bad number " + Quoted(y));
        const auto vs = ReadNumber(squares, orvel::AcceptSpotSquares);
        if (!vs) return Bad(error, SquaresColumn, "bad squares " + Quoted(squares) + " (a number of 0 or more)");
        m.X = *vx;
        m.Y = *vy;
        m.Squares = *vs;
        row.Spot = m;
    }

    // The group's fields, by the rules of the log window's cells.
    const orvel::TypedField<int> spots = orvel::CountedSpotsFromText(field(SpotsColumn));
    if (!spots.Read()) return Bad(error, SpotsColumn, "bad count " + Quoted(field(SpotsColumn)) + ": " + spots.Problem);
    row.Spots = spots.Value;
    const orvel::TypedField<int> noaa = orvel::NoaaRegionFromText(field(NoaaColumn));
    if (!noaa.Read()) return Bad(error, NoaaColumn, "bad NOAA number " + Quoted(field(NoaaColumn)) + ": " + noaa.Problem);
    row.Noaa = noaa.Value;
    const orvel::TypedField<char> zurich = orvel::ZurichFromText(field(ZurichColumn));
    if (!zurich.Read()) return Bad(error, ZurichColumn, "bad class " + Quoted(field(ZurichColumn)) + ": " + zurich.Problem);
    row.Zurich = zurich.Value;
    row.McIntosh = orvel::McIntoshFromText(field(McIntoshColumn)).Value;
    row.Hemisphere.reset();
    if (const std::string_view h = field(HemisphereColumn); !h.empty()) {
        if (h == "N") row.Hemisphere = orvel::Hemisphere::North;
        else if (h == "S") row.Hemisphere = orvel::Hemisphere::South;
        else return Bad(error, HemisphereColumn, "bad hemisphere " + Quoted(h) + " (N or S)");
    }
    return Result::Row;
}

// Add closes an observation when a row of another instant arrives, so the last one has no row to
// close it and needs the Finish after the loop. A callback that returns false comes back as
// WriteFailed, and after an error the open observation is not handed over.
RowsOutcome DrawingObservations::ReadAll(orvel::CsvReader& in, const Complete& complete) {
    DrawingReader reader(in);
    DrawingRow row;
    InputError error;
    bool stopped = false;
    for (;;) {
        const DrawingReader::Result r = reader.Next(row, error);
        if (r == DrawingReader::Result::Bad) return {RowsOutcome::Kind::BadInput, error};
        if (r == DrawingReader::Result::ReadFailed) return {RowsOutcome::Kind::ReadFailed, {}};
        if (r == DrawingReader::Result::End) break;
        if (auto e = Add(row, complete, stopped)) return {RowsOutcome::Kind::BadInput, *e};
        if (stopped) return {RowsOutcome::Kind::WriteFailed, {}};
    }
    if (auto e = Finish(complete, stopped)) return {RowsOutcome::Kind::BadInput, *e};
    if (stopped) return {RowsOutcome::Kind::WriteFailed, {}};
    return {};
}

// Places one row. A new instant first finishes the open observation, so a problem of the earlier
// one is reported before any of this row. An empty result with `stopped` set means that the
// callback declined and the row was not taken.
std::optional<InputError> DrawingObservations::Add(const DrawingRow& row, const Complete& complete, bool& stopped) {
    const std::uint64_t key = KeyOf(row.Instant);
    if (open_ && key != key_) {
        if (auto e = Finish(complete, stopped)) return e;
        if (stopped) return std::nullopt;
    }
    if (!open_) {
        // Looked up only when an observation begins, not on each row. The binary search needs
        // ordered_ sorted, which Finish keeps.
        const bool seen = std::binary_search(ordered_.begin(), ordered_.end(), key) || others_.count(key) > 0;
        if (seen)
            return InputError{row.Line, "",
                              "the observation of " + orvel::DateText(row.Instant.Date()) + " " +
                                  orvel::ClockSecondsText(row.Instant) +
                                  " comes back after another began; the rows of an observation must follow "
                                  "one another"};
        Start(row, key);
    }
    // A card is measured, counted or spotless, on every row of it; it is
    // none of them until a row has been taken.
    using orvel::CardKind;
    const CardKind kind = row.Counts ? CardKind::Counted : row.Spotless ? CardKind::Spotless : CardKind::Measured;
    const bool begun = observation_.Counted || wholeCardLine_ != 0 || !observation_.Groups.empty();
    const CardKind held = orvel::CardKindOf(observation_);
    if (begun && (held != kind || kind != CardKind::Measured)) {
        const std::int64_t line =
            held == CardKind::Measured ? (spotLines_.empty() || spotLines_[0].empty() ? firstLine_ : spotLines_[0][0])
                                       : wholeCardLine_;
        return InputError{row.Line, "",
                          "the observation of " + orvel::DateText(row.Instant.Date()) + " " +
                              orvel::ClockSecondsText(row.Instant) + " is " + orvel::CardKindName(held) + " on line " +
                              std::to_string(line) + "; a " + orvel::CardKindName(kind) + " row cannot join it"};
    }
    if (kind != CardKind::Measured) {
        if (row.Counts) observation_.Counted = row.Counts;
        wholeCardLine_ = row.Line;
        return std::nullopt;
    }
    // Bounded as the rows come, so that a drawing past what an observer can
    // count is refused at its line, before it is held whole.
    const auto tooMany = [&](const char* column, const std::string& what, int most) {
        return InputError{row.Line, column,
                          what + " (at most " + std::to_string(most) + "; " + std::string(BoundsNote) + ")"};
    };
    // Only a new number is held to the limit, so a full card still takes more rows of the groups
    // it has. The check comes before GroupOf, which would add the group.
    if (groupIndex_.count(row.Group) == 0 && observation_.Groups.size() >= std::size_t{orvel::MaxGroupsPerCard})
        return tooMany("group", "the observation has more groups than a card holds", orvel::MaxGroupsPerCard);
    const std::size_t g = GroupOf(row.Group);
    // These references are taken after GroupOf, which may grow both vectors and so move their
    // elements. Nothing below adds a group, so they hold to the end.
    orvel::Group& group = observation_.Groups[g];
    GroupLines& lines = lines_[g];
    if (row.Spot) {
        if (group.Spots.size() >= std::size_t{orvel::MaxSpotsPerGroup})
            return tooMany("", "group " + std::to_string(row.Group) + " has more spots than a group holds",
                           orvel::MaxSpotsPerGroup);
        if (measuredSpots_ >= std::size_t{orvel::MaxSpotsPerCard})
            return tooMany("", "the observation has more spots than a card holds", orvel::MaxSpotsPerCard);
        group.Spots.push_back({0, *row.Spot});
        // Grows in step with group.Spots, so that spotLines_[g][i] is the input line of the
        // group's spot i.
        spotLines_[g].push_back(row.Line);
        ++measuredSpots_;
    }
    if (row.Spots && *row.Spots > orvel::MaxSpotsPerGroup)
        return tooMany("spots", "group " + std::to_string(row.Group) + " counts more spots than a group holds",
                       orvel::MaxSpotsPerGroup);
    if (row.Spots) {
        if (group.CountedSpots && *group.CountedSpots != *row.Spots) {
            return InputError{row.Line, "spots",
                              "group " + std::to_string(row.Group) + " has " + std::to_string(*group.CountedSpots) +
                                  " spots on line " + std::to_string(lines.SpotsLine) + " and " +
                                  std::to_string(*row.Spots) + " here"};
        }
        group.CountedSpots = row.Spots;
        lines.SpotsLine = row.Line;
    }
    // A field of the group given on more than one row must say the same on each.
    const auto agree = [&](const auto& value, auto& into, std::int64_t& line, const char* column,
                           const std::string& what) -> std::optional<InputError> {
        // An empty cell says nothing and leaves the held value and its line alone.
        if (!value) return std::nullopt;
        if (into && *into != *value)
            return InputError{row.Line, column,
                              "group " + std::to_string(row.Group) + " has another " + what + " on line " +
                                  std::to_string(line)};
        into = value;
        line = row.Line;
        return std::nullopt;
    };
    if (auto e = agree(row.Noaa, group.NoaaRegion, lines.NoaaLine, "noaa", "NOAA number")) return e;
    if (auto e = agree(row.Zurich, group.Zurich, lines.ZurichLine, "zurich", "Zurich class")) return e;
    if (row.McIntosh) {
        // The group keeps its McIntosh class as a plain string, empty for none, while agree
        // compares optionals. The class is lifted into one and written back afterwards; stored
        // holds a value by then, since row.McIntosh does.
        std::optional<std::string> stored;
        if (!group.McIntosh.empty()) stored = group.McIntosh;
        if (auto e = agree(row.McIntosh, stored, lines.McIntoshLine, "mcintosh", "McIntosh class")) return e;
        group.McIntosh = *stored;
    }
    if (row.Hemisphere) {
        if (group.HandHemisphere && *group.HandHemisphere != *row.Hemisphere) {
            return InputError{row.Line, "hemisphere",
                              "group " + std::to_string(row.Group) + " is in the other hemisphere on line " +
                                  std::to_string(lines.HemisphereLine)};
        }
        group.HandHemisphere = row.Hemisphere;
        lines.HemisphereLine = row.Line;
    }
    return std::nullopt;
}

// Closes the open observation: checks it whole, notes its key, then hands it over. With nothing
// open, as after a header without rows, it does nothing. On a problem the callback is not called.
std::optional<InputError> DrawingObservations::Finish(const Complete& complete, bool& stopped) {
    if (!open_) return std::nullopt;
    for (std::size_t g = 0; g < observation_.Groups.size(); ++g) {
        const orvel::Group& group = observation_.Groups[g];
        // Checked only here, because the count may come on a row before the spots. A count above
        // the measured spots is fine, such as 5 counted and 3 measured; 3 counted and 5 measured
        // is refused at the count's line.
        if (group.CountedSpots && *group.CountedSpots < static_cast<int>(group.Spots.size())) {
            return InputError{lines_[g].SpotsLine, "spots",
                              "group " + std::to_string(group.Number) + " counts " +
                                  std::to_string(*group.CountedSpots) + " spots but " +
                                  std::to_string(group.Spots.size()) + " are measured"};
        }
    }
    std::string problem = orvel::ObservationProblem(observation_);
    if (problem.empty()) problem = orvel::GroupsCountProblem(observation_);
    // A problem of the whole has no single row to blame, so it is placed on the observation's
    // first line.
    if (!problem.empty()) return InputError{firstLine_, "", problem};
    // Only a key above the last one is appended, which keeps ordered_ sorted. Observations at
    // 10:00, 12:00 and 11:00 leave 10:00 and 12:00 in ordered_ and 11:00 in others_.
    if (ordered_.empty() || key_ > ordered_.back()) ordered_.push_back(key_);
    else others_.insert(key_);
    open_ = false;
    // The callback gets references to storage that the next observation overwrites, so it must
    // copy what it keeps. spotLines_ can be longer than Groups: after a card of five groups, a
    // card of two leaves three old entries at its end.
    stopped = !complete(observation_, spotLines_);
    return std::nullopt;
}

// Empties what belongs to one observation and leaves the site, card, observer and seeing of the
// blank. The old groups go to spare_ for their memory; lines_ and spotLines_ are left alone, as
// GroupOf resets each slot when it takes it.
void DrawingObservations::Start(const DrawingRow& row, std::uint64_t key) {
    for (orvel::Group& g : observation_.Groups) spare_.push_back(std::move(g));
    observation_.Groups.clear();
    observation_.Counted.reset();
    wholeCardLine_ = 0;
    groupIndex_.clear();
    observation_.Instant = row.Instant;
    measuredSpots_ = 0;
    key_ = key;
    firstLine_ = row.Line;
    open_ = true;
}

// The group of the observer's number, added when it is new; a group kept
// from an earlier observation keeps the room of its spots.
std::size_t DrawingObservations::GroupOf(int number) {
    // The size before the push is the index the new group will get, so one lookup both finds a
    // known number and registers a new one.
    const auto [it, added] = groupIndex_.emplace(number, observation_.Groups.size());
    if (!added) return it->second;
    orvel::Group g;
    if (!spare_.empty()) {
        // Only the emptied spot vector is carried over, into a fresh Group, so no class, count or
        // hemisphere of an earlier observation can come with it.
        std::vector<orvel::LoggedSpot> spots = std::move(spare_.back().Spots);
        spare_.pop_back();
        spots.clear();
        g.Spots = std::move(spots);
    }
    g.Number = number;
    observation_.Groups.push_back(std::move(g));
    const std::size_t n = observation_.Groups.size();
    // Grown but not shrunk, so the inner vectors keep their room from card to card.
    if (lines_.size() < n) lines_.resize(n);
    if (spotLines_.size() < n) spotLines_.resize(n);
    lines_[n - 1] = GroupLines{};
    spotLines_[n - 1].clear();
    return it->second;
}

}  // namespace orvelcli
