/*
 * Moves sunspot observations between the log's SQL tables and the program's records: the
 * observation itself, its groups, their spots, an image of the card and the figures worked out
 * from them. Every table has one function that binds a row and one that reads it, and both walk
 * the table's column list from LogSchema.h in the same order, so a change of a list has to be made
 * in both. Loads go down from observation to group to spot and hang each row on its parent by id;
 * writes go the same way, because a child row needs the id its parent's insert gave back. The
 * functions begin no transaction and return at the first failure, so what was written before it is
 * left to the caller to commit or roll back.
 */
#include "log/LogRows.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "foundation/PrintableText.h"
#include "log/GroupClass.h"
#include "log/LogPeriod.h"
#include "log/LogRecordRules.h"
#include "log/LogSchema.h"
#include "log/RecordFields.h"

namespace orvel::logrows {

namespace {

// The texts the enumerations are kept as.
constexpr std::string_view MillimetresText = "mm", InchesText = "in";
// The two inch texts differ: a diameter's unit is kept as "in" and a grid as "inch", so "in" in a
// grid column is read back as an unknown value.
constexpr std::string_view MillimetreGridText = "mm", TwentyFifthInchGridText = "inch";
constexpr std::string_view NorthText = "N", SouthText = "S";

std::string_view UnitText(DiameterUnit u) { return u == DiameterUnit::Inches ? InchesText : MillimetresText; }
std::string_view GridText(GridSize g) {
    return g == GridSize::TwentyFifthInch ? TwentyFifthInchGridText : MillimetreGridText;
}
std::string_view HemisphereText(Hemisphere h) { return h == Hemisphere::North ? NorthText : SouthText; }

// "a, b, c" with each column after `prefix.`
std::string ColumnList(std::string_view prefix, std::span<const std::string_view> columns) {
    // The id goes in front so that it is cell 0 and the column at index i is cell i + 1, which
    // RowReader counts on. Prefix "g" with seq and spots gives "g.id, g.seq, g.spots".
    std::string list = std::string(prefix) + ".id";
    for (std::string_view c : columns) list += ", " + std::string(prefix) + "." + std::string(c);
    return list;
}

// The observation table's columns in a log of this program's version, or,
// without the counted card's four (a log a program given only the older
// steps writes, as the tests give it), those before them.
constexpr std::size_t CountedColumnCount = 4;
// ReadLogTables and ObservationColumnsOf both find the counted columns by their distance from the
// end of the list, so the build stops here if a column is added after them.
static_assert(ObservationColumns[ObservationColumns.size() - CountedColumnCount] == "counted_north_groups");

std::span<const std::string_view> ObservationColumnsOf(bool counted) {
    const std::span<const std::string_view> all(ObservationColumns);
    // The insert, the SELECT and the reader of one observation row must all use the list for the
    // same `counted`; with lists of different lengths the parameters or cells would not fit.
    return counted ? all : all.first(all.size() - CountedColumnCount);
}

// An insert that gives the row's id. A row that keeps its id names it in
// ?1; a new row leaves it out, for the database to number (a server
// refuses a NULL there).
std::string InsertSql(std::string_view table, std::span<const std::string_view> columns, bool withId) {
    // Whether ?1 is the id is settled here, and RowBinder::Id has to be called on the same
    // condition.
    std::string names = withId ? "id" : "", values = withId ? "?1" : "";
    const int first = withId ? 2 : 1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names += (names.empty() ? "" : ", ") + std::string(columns[i]);
        // With an id, the columns group_id and seq give "(id, group_id, seq) VALUES (?1, ?2, ?3)";
        // without one they give "(group_id, seq) VALUES (?1, ?2)".
        values += (values.empty() ? "?" : ", ?") + std::to_string(i + first);
    }
    return "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + values + ") RETURNING id";
}

// Binds the values of a row in the order of its columns, from ?1.
class RowBinder {
public:
    explicit RowBinder(store::Statement& st) : st_(st) {}
    void Integer(std::int64_t v) { st_.BindInteger(next_++, v); }
    void Real(double v) { st_.BindReal(next_++, v); }
    void Text(std::string_view v) { st_.BindText(next_++, v); }
    // A NULL still uses up its parameter number, so the values after it keep their places.
    void Null() { st_.BindNull(next_++); }
    // A row's own id, bound only where the insert names it (InsertSql).
    void Id(std::int64_t id) {
        // Id 0 stands for a row that has no id yet. InsertSql was then asked for no id column, so
        // nothing is bound here and the first column's value takes ?1.
        if (id != 0) Integer(id);
    }
    void OptionalInteger(const std::optional<int>& v) { v ? Integer(*v) : Null(); }
    void OptionalReal(const std::optional<double>& v) { v ? Real(*v) : Null(); }
    // The text is a view of the one char inside `v`, with no terminating zero behind it.
    void OptionalChar(const std::optional<char>& v) { v ? Text(std::string_view(&*v, 1)) : Null(); }
    // An empty text goes in as NULL, where Text keeps it as an empty text. ReadGroup turns the
    // NULL of a McIntosh class back into an empty string.
    void OptionalText(std::string_view v) { v.empty() ? Null() : Text(v); }
    void OptionalHemisphere(const std::optional<Hemisphere>& h) { h ? Text(HemisphereText(*h)) : Null(); }

private:
    store::Statement& st_;
    // Parameters count from 1. Each bind takes the next number, so one call left out or put in
    // would shift all the values after it.
    int next_ = 1;
};

// Reads the cells of a row in the order of its columns, after the id in
// column 0. The first cell that is not what the column holds is kept as
// the reason the file is damaged; the reads after it give defaults.
class RowReader {
public:
    // `columns` has to be the list the SELECT was built from, without the id; it serves to name
    // the cell in a message. The statement is held by reference and read where it stands, so a
    // reader is made anew for each row.
    RowReader(const store::Statement& st, std::string row, std::span<const std::string_view> columns)
        : st_(st), row_(std::move(row)), columns_(columns) {}

    // A bad or missing cell gives 0 here and leaves its message in Problem(), so the values mean
    // something only once Ok() has been checked after the last read.
    std::int64_t Integer() { return OptionalInteger().value_or(0); }
    std::optional<std::int64_t> OptionalInteger() {
        const int c = Next();
        // Whether a NULL is a fault depends on where the cell lies: Missing records it in a
        // required stretch and passes it in an optional one.
        if (st_.IsNull(c)) return Missing(c);
        if (std::optional<std::int64_t> v = st_.Integer(c)) return v;
        return Wrong(c, "is not an integer");
    }
    int Int() { return OptionalInt().value_or(0); }
    std::optional<int> OptionalInt() {
        const std::optional<std::int64_t> v = OptionalInteger();
        // The read above has already moved on, so the cell in question is next_ - 1. A stored
        // 3000000000, for one, is above INT_MAX (2147483647) and is refused rather than cut down
        // by the cast.
        if (v && (*v < INT_MIN || *v > INT_MAX)) Wrong(next_ - 1, "is out of range");
        // The test of problem_ catches the range fault just recorded, which leaves `v` itself set.
        // It also holds back the value when an earlier cell of the row has failed.
        if (!v || !problem_.empty()) return std::nullopt;
        return static_cast<int>(*v);
    }
    double Real() { return OptionalReal().value_or(0.0); }
    std::optional<double> OptionalReal() {
        const int c = Next();
        if (st_.IsNull(c)) return Missing(c);
        if (std::optional<double> v = st_.Real(c)) return v;
        return Wrong(c, "is not a number");
    }
    std::string Text() { return OptionalText().value_or(std::string()); }
    std::optional<std::string> OptionalText() {
        const int c = Next();
        if (st_.IsNull(c)) return Missing(c);
        if (std::optional<std::string> v = st_.Text(c)) return v;
        return Wrong(c, "is not a text");
    }
    std::optional<char> OptionalChar() {
        const std::optional<std::string> t = OptionalText();
        if (!t) return std::nullopt;
        // The size is in bytes, so an empty text is refused, and so is a letter that takes two
        // bytes in UTF-8.
        if (t->size() != 1) return Wrong(next_ - 1, "is not one letter");
        return (*t)[0];
    }
    // One of `names`, which stand for the values 0, 1, ... of an enumeration.
    template <typename E>
    std::optional<E> OptionalEnum(std::initializer_list<std::string_view> names) {
        const std::optional<std::string> t = OptionalText();
        if (!t) return std::nullopt;
        int i = 0;
        for (std::string_view n : names) {
            // The place in the list is the enumeration's value: "builtin", second in SourceNames,
            // gives the value 1. A list therefore has to keep the order of the enumerators.
            if (*t == n) return static_cast<E>(i);
            ++i;
        }
        // The stored text could be of any length or content, so the message takes its first 40
        // bytes and passes them through PrintableText.
        return Wrong(next_ - 1, "holds the unknown value '" + PrintableText(t->substr(0, 40)) + "'");
    }
    template <typename E>
    E Enum(std::initializer_list<std::string_view> names) {
        // The first enumerator fills in for a cell that could not be read, so that the reads can
        // go on; the caller drops the row because Problem() is set.
        return OptionalEnum<E>(names).value_or(static_cast<E>(0));
    }
    std::optional<Hemisphere> OptionalHemisphere() { return OptionalEnum<Hemisphere>({NorthText, SouthText}); }
    // The cell just read holds a value its column never holds.
    void Unknown(const std::string& value) {
        // It names the cell before next_, so it has to be called right after the read of that cell
        // and before the next one.
        Wrong(next_ - 1, "holds the unknown value '" + PrintableText(value.substr(0, 40)) + "'");
    }
    // The cells from here on are read as NULL-able: a NULL is no fault.
    void Optional() { optionalFrom_ = next_; }
    // From here a NULL is a fault again, since every column number is below INT_MAX. Optional()
    // and Required() are used as a pair around the cells that may be NULL.
    void Required() { optionalFrom_ = INT_MAX; }

    // A fault of the row as a whole, once its cells are read.
    void Fault(const std::string& what) {
        // The first problem stays. A fault of the whole row is often only the result of a cell
        // that failed before it, and that cell's message says more.
        if (problem_.empty()) problem_ = row_ + " " + what;
    }
    const std::string& Problem() const { return problem_; }
    bool Ok() const { return problem_.empty(); }

private:
    int Next() { return next_++; }
    std::nullopt_t Missing(int c) {
        // Optional() sets the mark to the next cell to be read, so cells at or after the mark may
        // be NULL and those before it may not.
        if (c < optionalFrom_) Wrong(c, "is empty");
        return std::nullopt;
    }
    // Gives nullopt so that a read can record its fault and return in one statement.
    std::nullopt_t Wrong(int c, const std::string& what) {
        if (problem_.empty()) {
            // Cell 0 is the id, so cell c has its name at c - 1: cell 3 is named by columns_[2].
            const std::string_view name = c >= 1 && c <= static_cast<int>(columns_.size()) ? columns_[c - 1] : "id";
            problem_ = row_ + ": its " + std::string(name) + " " + what;
        }
        return std::nullopt;
    }
    const store::Statement& st_;
    std::string row_;
    std::span<const std::string_view> columns_;
    // Starts after the id, which the loaders read themselves, since they need it to name the row
    // before a reader can be made.
    int next_ = 1;
    int optionalFrom_ = INT_MAX;
    std::string problem_;
};

// The order of the instants, and of the observations of one instant (a
// section's several observers) by their ids: by numbers only, so that no
// listing hangs on a server's collation.
constexpr std::string_view InstantOrder =
    "o.ut_year, o.ut_month, o.ut_day, o.ut_hour, o.ut_minute, o.ut_second, o.id";

// The conditions name the observation table as `o`, so each query that uses them has to give it
// that alias. Their parameter numbers are those BindSelection fills for the same kind.
std::string_view WhereOf(Selection::By by) {
    switch (by) {
        case Selection::By::Id: return "o.id = ?1";
        case Selection::By::Instant:
            return "o.ut_year = ?1 AND o.ut_month = ?2 AND o.ut_day = ?3 AND o.ut_hour = ?4 AND o.ut_minute = ?5 AND "
                   "o.ut_second = ?6";
        case Selection::By::Month: return "o.ut_year = ?1 AND o.ut_month = ?2";
    }
    return "0";
}

// Fills ?1 for an id, ?1 to ?6 for an instant and ?1 to ?2 for a month. LoadObservations binds the
// same selection to each of its queries, because they share one WHERE.
void BindSelection(store::Statement& st, const Selection& which) {
    const UTInstant& t = which.Instant;
    switch (which.Kind) {
        case Selection::By::Id: st.BindInteger(1, which.Id); break;
        case Selection::By::Instant:
            st.BindInteger(1, t.UTYear);
            st.BindInteger(2, t.UTMonth);
            st.BindInteger(3, t.UTDay);
            st.BindInteger(4, t.UTHour);
            st.BindInteger(5, t.UTMinute);
            st.BindInteger(6, t.UTSecond);
            break;
        case Selection::By::Month:
            st.BindInteger(1, t.UTYear);
            st.BindInteger(2, t.UTMonth);
            break;
    }
}

// Ten values in a fixed order, nine integers and then k_r, which may be NULL. The order is also
// that of the parameters ?1 to ?10 in UpdateNumbers and of the loop in ReadObservation, so the
// three change together.
void BindNumbers(RowBinder& b, const SunspotNumbers& n) {
    for (int v : {n.g, n.f, n.R, n.gN, n.gS, n.fN, n.fS, n.RN, n.RS}) b.Integer(v);
    b.OptionalReal(n.kR);
}

// Binds the values in the order of ObservationColumns, which ReadObservation follows cell by cell.
// The row's own id, if it keeps one, has to be bound before this.
void BindObservation(RowBinder& b, const Observation& o, const ObservationFigures& f, bool counted) {
    const UTInstant& t = o.Instant;
    b.Integer(t.UTYear);
    b.Integer(t.UTMonth);
    b.Integer(t.UTDay);
    b.Integer(t.UTHour);
    b.Integer(t.UTMinute);
    b.Integer(t.UTSecond);
    b.Real(o.Site.Latitude);
    b.Real(o.Site.Longitude);
    b.Real(o.Card.DiskDiameter);
    b.Text(UnitText(o.Card.Unit));
    b.Integer(o.Card.FlipSign);
    b.Integer(o.Card.MirrorSign);
    b.Text(GridText(o.Card.Grid));
    b.Text(o.Observer);
    b.OptionalChar(o.Seeing);
    b.OptionalReal(o.PersonalFactor);
    b.Text(o.Notes);
    const SolarFigures& s = f.Sun;
    b.Real(s.SunRA);
    b.Real(s.SunDec);
    b.Real(s.B0);
    b.Real(s.L0);
    b.Real(s.P);
    b.Integer(s.DiamMinutes);
    b.Real(s.DiamSeconds);
    b.Integer(s.CRNumber);
    b.Real(s.SunAltitude);
    b.Real(s.SunAzimuth);
    // The text written here is looked up in SourceNames when the row is read, so the two have to
    // agree, or the row comes back as damaged.
    b.Text(TableSourceName(s.Source));
    BindNumbers(b, f.Numbers);
    // Without the four counted columns the insert has no parameters for them, so the binding has
    // to end here.
    if (!counted) return;
    if (o.Counted) {
        for (int v : {o.Counted->North.Groups, o.Counted->North.Spots, o.Counted->South.Groups, o.Counted->South.Spots})
            b.Integer(v);
    } else {
        // Four NULLs mark a card that was measured. They are bound one by one because
        // ReadObservation takes the four counts together or not at all.
        for (int i = 0; i < 4; ++i) b.Null();
    }
}

// The enumerations' texts in the order of their values.
const std::initializer_list<std::string_view> UnitNames{MillimetresText, InchesText};
// A list declared at namespace scope keeps the array behind it for the whole run, so it can be
// handed by value to Enum and OptionalEnum.
const std::initializer_list<std::string_view> GridNames{MillimetreGridText, TwentyFifthInchGridText};
const std::initializer_list<std::string_view> SourceNames{"datafile", "builtin", "computed"};  // as TableSource
const std::initializer_list<std::string_view> QuadrantNames{"NE", "SE", "SW", "NW"};           // as Quadrant

// Fills everything but the id, which the caller has read from cell 0. The calls have to stay in
// the order of BindObservation, since a reader knows its cells by position alone.
void ReadObservation(RowReader& r, Observation& o, ObservationFigures& f, bool counted) {
    UTInstant& t = o.Instant;
    t.UTYear = r.Int();
    t.UTMonth = r.Int();
    t.UTDay = r.Int();
    t.UTHour = r.Int();
    t.UTMinute = r.Int();
    t.UTSecond = r.Int();
    o.Site.Latitude = r.Real();
    o.Site.Longitude = r.Real();
    o.Card.DiskDiameter = r.Real();
    o.Card.Unit = r.Enum<DiameterUnit>(UnitNames);
    o.Card.FlipSign = r.Int();
    o.Card.MirrorSign = r.Int();
    o.Card.Grid = r.Enum<GridSize>(GridNames);
    o.Observer = r.Text();
    // Seeing and personal factor are the cells bound as NULL when the observer gave none.
    r.Optional();
    o.Seeing = r.OptionalChar();
    o.PersonalFactor = r.OptionalReal();
    r.Required();
    // Notes are bound as a text even when there are none, so an empty text is accepted here and a
    // NULL is a fault.
    o.Notes = r.Text();
    SolarFigures& s = f.Sun;
    s.SunRA = r.Real();
    s.SunDec = r.Real();
    s.B0 = r.Real();
    s.L0 = r.Real();
    s.P = r.Real();
    s.DiamMinutes = r.Int();
    s.DiamSeconds = r.Real();
    s.CRNumber = r.Int();
    s.SunAltitude = r.Real();
    s.SunAzimuth = r.Real();
    s.Source = r.Enum<TableSource>(SourceNames);
    SunspotNumbers& n = f.Numbers;
    for (int* v : {&n.g, &n.f, &n.R, &n.gN, &n.gS, &n.fN, &n.fS, &n.RN, &n.RS}) *v = r.Int();
    r.Optional();
    n.kR = r.OptionalReal();
    r.Required();
    // The SELECT asked for no counted cells in such a log, so there is nothing more to read and
    // o.Counted stays as the caller made it.
    if (!counted) return;
    // A counted card's four counts, all of them or none.
    r.Optional();
    std::optional<int> counts[4];
    for (std::optional<int>& c : counts) c = r.OptionalInt();
    r.Required();
    // Counts of 2, 5, 1 and 3 make a card of 2 groups and 5 spots in the north, 1 and 3 in the
    // south; three numbers and a NULL are a fault. A count that could not be read also comes out
    // as missing, but its own message was recorded first and stays.
    const int given = static_cast<int>(std::count_if(std::begin(counts), std::end(counts), [](const auto& c) { return c.has_value(); }));
    if (given == 4) o.Counted = CountedCard{{*counts[0], *counts[1]}, {*counts[2], *counts[3]}};
    else if (given != 0) r.Fault("holds some of a counted card's counts but not all four");
}

void BindGroupFigures(RowBinder& b, const GroupFigures& f);

// Eight inputs come first and the figures after them. UpdateGroupFigures counts on that split, so
// a new input column also moves its FirstFigure.
void BindGroup(RowBinder& b, std::int64_t observationId, int seq, const Group& g, const GroupFigures& f) {
    b.Integer(observationId);
    b.Integer(seq);
    b.Integer(g.Number);
    b.OptionalInteger(g.NoaaRegion);
    b.OptionalChar(g.Zurich);
    b.OptionalText(g.McIntosh);
    b.OptionalInteger(g.CountedSpots);
    b.OptionalHemisphere(g.HandHemisphere);
    BindGroupFigures(b, f);
}

// Binds from wherever `b` stands, which lets it serve both an insert, where the figures follow the
// group's eight inputs, and UpdateGroupFigures, where they begin at ?1.
void BindGroupFigures(RowBinder& b, const GroupFigures& f) {
    b.Integer(f.MeasuredSpots);
    b.Integer(f.Spots);
    b.OptionalReal(f.Latitude);
    b.OptionalReal(f.Cmd);
    b.OptionalReal(f.CarringtonLong);
    b.Real(f.Area);
    b.OptionalReal(f.LongExtent);
    b.OptionalReal(f.LatExtent);
    b.OptionalHemisphere(f.Hemisphere);
}

// Gives the id of the group's observation.
std::int64_t ReadGroup(RowReader& r, Group& g, GroupFigures& f) {
    const std::int64_t observationId = r.Integer();
    r.Integer();  // seq: the order the rows come in
    g.Number = r.Int();
    r.Optional();
    g.NoaaRegion = r.OptionalInt();
    // Only the classes the log takes: the reports show them as they are.
    g.Zurich = r.OptionalChar();
    // Unknown names the cell read last, so this check has to come before the McIntosh cell is
    // read.
    if (g.Zurich && !IsZurichClass(*g.Zurich)) r.Unknown(std::string(1, *g.Zurich));
    g.McIntosh = r.OptionalText().value_or(std::string());
    // No class is kept as NULL and comes back as an empty string, so it is passed over here; a
    // text that is there has to be a class IsMcIntoshClass accepts.
    if (!g.McIntosh.empty() && !IsMcIntoshClass(g.McIntosh)) r.Unknown(g.McIntosh);
    g.CountedSpots = r.OptionalInt();
    g.HandHemisphere = r.OptionalHemisphere();
    r.Required();
    f.MeasuredSpots = r.Int();
    f.Spots = r.Int();
    // The position and, below, the extents and the hemisphere may be missing from a group's
    // figures, while the spot counts and the area have to be there.
    r.Optional();
    f.Latitude = r.OptionalReal();
    f.Cmd = r.OptionalReal();
    f.CarringtonLong = r.OptionalReal();
    r.Required();
    f.Area = r.Real();
    r.Optional();
    f.LongExtent = r.OptionalReal();
    f.LatExtent = r.OptionalReal();
    f.Hemisphere = r.OptionalHemisphere();
    r.Required();
    // This is 0 if the cell could not be read, so callers look at Ok() before they use it.
    return observationId;
}

void BindSpot(RowBinder& b, std::int64_t groupId, int seq, const SpotMeasure& s, const SpotFigures& f) {
    b.Integer(groupId);
    b.Integer(seq);
    b.Real(s.X);
    b.Real(s.Y);
    b.Real(s.Squares);
    const std::optional<SpotPosition>& p = f.Reduced.Position;
    // Whether the spot has a position is kept twice, as this flag and as three values that are all
    // set or all NULL, and ReadSpot holds one against the other.
    b.Integer(p ? 1 : 0);
    b.OptionalReal(p ? std::optional<double>(p->SpotRho) : std::nullopt);
    b.OptionalReal(p ? std::optional<double>(p->SpotLat) : std::nullopt);
    b.OptionalReal(p ? std::optional<double>(p->SpotLong) : std::nullopt);
    // The area is kept with or without a position. The labels are not kept at all: MakeSpotTexts
    // makes them again from the numbers.
    b.Real(f.Reduced.Area);
    b.OptionalReal(f.Cmd);
    if (f.Quadrant) b.Text(QuadrantName(*f.Quadrant));
    else b.Null();
}

// Gives the id of the spot's group. The texts and the grid square's area
// are left to the caller, who knows the card.
std::int64_t ReadSpot(RowReader& r, LoggedSpot& s, SpotFigures& f) {
    const std::int64_t groupId = r.Integer();
    r.Integer();  // seq
    s.Measure.X = r.Real();
    s.Measure.Y = r.Real();
    s.Measure.Squares = r.Real();
    const bool onDisk = r.Integer() != 0;
    r.Optional();
    // Variables declared in one statement are set from left to right, so the cells are read as
    // rho, latitude and longitude, the order BindSpot wrote them in.
    const std::optional<double> rho = r.OptionalReal(), lat = r.OptionalReal(), lon = r.OptionalReal();
    r.Required();
    f.Reduced.Area = r.Real();
    r.Optional();
    f.Cmd = r.OptionalReal();
    f.Quadrant = r.OptionalEnum<orvel::Quadrant>(QuadrantNames);
    r.Required();
    // A flag of 1 with a NULL latitude is a fault, and so is a flag of 0 with all three values
    // given.
    if (onDisk != (rho && lat && lon)) r.Fault("has its position and its on_disk at odds");
    // Fault only records the problem and the code goes on, so the three values are tested again
    // before they are dereferenced.
    if (onDisk && rho && lat && lon) f.Reduced.Position = SpotPosition{*rho, *lat, *lon};
    return groupId;
}

// The readouts of a spot, as ReduceSpot makes them.
void MakeSpotTexts(const CardSetup& card, SpotFigures& f) {
    // Called once the row has been read without fault, since the labels are made from the position
    // and the area just loaded. The grid square's area comes from the card, which a spot's row
    // does not hold.
    SpotReduction& r = f.Reduced;
    r.GridSquareArea = GridSquareAreaOf(card.Grid);
    r.LatLabel = LatText(r.Position);
    r.LongLabel = LongText(r.Position);
    // The area's label depends on how far the spot lies from the disk's centre, so it is given
    // rho, or nothing where the spot has no position.
    r.AreaLabel = AreaText(r.Area, r.Position ? std::optional<double>(r.Position->SpotRho) : std::nullopt);
}

std::string RowName(std::string_view table, std::int64_t id) { return std::string(table) + " " + std::to_string(id); }

// Why a loaded observation is not one the log would have stored: its
// record breaks a rule of the log (LogRecordProblem), or a figure lies
// outside what a reduction gives.
std::string StoredProblem(const LoggedObservation& lo) {
    if (std::string p = LogRecordProblem(lo.Record); !p.empty()) return p;
    // The figures are judged only for a record that has passed its own rules, so the message names
    // the record's problem first.
    return FiguresProblem(lo.Record, lo.Figures);
}

// The ids of the rows that a query of one integer column gives.
Result<std::unordered_set<std::int64_t>, LogError> IdsOf(store::Connection& db, std::string_view sql, std::int64_t param) {
    store::Statement st = db.Prepare(sql);
    if (!st) return db.Failed();
    st.BindInteger(1, param);
    std::unordered_set<std::int64_t> ids;
    store::Step rc;
    while ((rc = st.Next()) == store::Step::Row) ids.insert(st.Integer(0).value_or(0));
    // The loop ends on anything that is not a row. Without this test a query that broke off half
    // way would pass for a shorter list of ids.
    if (rc != store::Step::Done) return db.Failed();
    return ids;
}

// Tells three outcomes apart: the first cell of the first row, an empty optional when there is no
// row, and an error when the query failed.
Result<std::optional<std::int64_t>, LogError> OneId(store::Connection& db, std::string_view sql, std::int64_t param) {
    store::Statement st = db.Prepare(sql);
    if (!st) return db.Failed();
    st.BindInteger(1, param);
    const store::Step rc = st.Next();
    if (rc == store::Step::Done) return std::optional<std::int64_t>();
    if (rc != store::Step::Row) return db.Failed();
    return std::optional<std::int64_t>(st.Integer(0).value_or(0));
}

// The row id an insert (InsertSql) gets: the one it asked for, or a new one.
Result<std::int64_t, LogError> Insert(store::Connection& db, store::Statement& st) {
    if (st.Next() != store::Step::Row) return db.Failed();
    const std::optional<std::int64_t> id = st.Integer(0);
    if (!id) return db.Damaged("a new row got no id");
    // The insert is over only when the step after its one row gives Done, so a failure that shows
    // up at the end is caught here.
    if (st.Next() != store::Step::Done) return db.Failed();
    return *id;
}

// A change of a row that the caller found and the server left alone: on a
// section's server an observer reads every observation but may change only
// their own (row-level security).
LogError AnotherObservers(const store::Connection& db, std::int64_t observationId) {
    return {LogErrorKind::Refused, db.Name() + " refused the change: observation " + std::to_string(observationId) +
                                       " is another observer's"};
}

// The image's row, without its own id column: the observation's id is its key.
std::string ImageInsertSql() {
    std::string names, values;
    for (std::size_t i = 0; i < ImageColumns.size(); ++i) {
        names += (i ? ", " : "") + std::string(ImageColumns[i]);
        values += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    // There is no RETURNING, since the key is the observation's id, which the caller has.
    // WriteObservation therefore expects Done from the first step, where Insert expects a row.
    return "INSERT INTO observation_image (" + names + ") VALUES (" + values + ")";
}

void BindImage(RowBinder& b, std::int64_t observationId, const ImageSource& i) {
    b.Integer(observationId);
    b.Text(i.Name);
    b.Text(i.Kind);
    b.Integer(i.WidthPx);
    b.Integer(i.HeightPx);
    b.Real(i.CentreXPx);
    b.Real(i.CentreYPx);
    b.Real(i.RadiusPx);
    b.Real(i.NorthAngleDeg);
    b.Integer(i.Mirror ? 1 : 0);
    b.Real(i.FitRmsPx);
    b.Integer(i.LimbPoints);
}

// Gives the id of the image's observation.
std::int64_t ReadImage(RowReader& r, ImageSource& i) {
    const std::int64_t observationId = r.Integer();
    i.Name = r.Text();
    i.Kind = r.Text();
    // These two kinds are the ones accepted; any other text makes the row damaged.
    if (i.Kind != "photograph" && i.Kind != "card") r.Unknown(i.Kind);
    i.WidthPx = r.Int();
    i.HeightPx = r.Int();
    i.CentreXPx = r.Real();
    i.CentreYPx = r.Real();
    i.RadiusPx = r.Real();
    i.NorthAngleDeg = r.Real();
    i.Mirror = r.Integer() != 0;
    i.FitRmsPx = r.Real();
    i.LimbPoints = r.Int();
    return observationId;
}

}  // namespace

// Asks the database which of the later parts it has. The loaders and writers take the answer as
// `tables` and choose their columns by it, so it has to come from the same log they are used on.
Result<LogTables, LogError> ReadLogTables(store::Connection& db) {
    Result<std::vector<std::string>, LogError> columns = db.ColumnsOf("observation");
    if (!columns) return columns.Error();
    Result<bool, LogError> images = db.Has("observation_image");
    if (!images) return images.Error();
    // The first of the four counted columns stands for all of them.
    const std::string_view counted = ObservationColumns[ObservationColumns.size() - CountedColumnCount];
    return LogTables{std::find(columns->begin(), columns->end(), counted) != columns->end(), *images};
}

// Reads the selected observations in four steps: the rows themselves, then groups, spots and
// images, each by a query joined to `observation` under the same WHERE. Children find their
// parents through maps of ids, so the result keeps the order of the first query. One damaged row
// or broken rule fails the whole load.
Result<std::vector<LoggedObservation>, LogError> LoadObservations(store::Connection& db, const LogTables& tables,
                                                           const Selection& which) {
    const std::string where = " WHERE " + std::string(WhereOf(which.Kind));
    std::vector<LoggedObservation> out;
    // Holds places in `out` rather than pointers, because `out` moves its elements as it grows.
    std::unordered_map<std::int64_t, std::size_t> observationAt;
    const bool counted = tables.CountedColumns;
    const std::span<const std::string_view> columns = ObservationColumnsOf(counted);
    {
        store::Statement st = db.Prepare("SELECT " + ColumnList("o", columns) + " FROM observation o" +
                                          where + " ORDER BY " + std::string(InstantOrder));
        if (!st) return db.Failed();
        BindSelection(st, which);
        store::Step rc;
        while ((rc = st.Next()) == store::Step::Row) {
            LoggedObservation& lo = out.emplace_back();
            lo.Record.Id = st.Integer(0).value_or(0);
            RowReader r(st, RowName("observation", lo.Record.Id), columns);
            ReadObservation(r, lo.Record, lo.Figures, counted);
            if (!r.Ok()) return db.Damaged(r.Problem());
            observationAt[lo.Record.Id] = out.size() - 1;
        }
        if (rc != store::Step::Done) return db.Failed();
    }
    // With no observation there can be no children, so the other queries are spared.
    if (out.empty()) return out;

    // Where a group went: its observation's place in `out` and its own place in that record's
    // Groups.
    struct GroupPlace {
        std::size_t Observation, Group;
    };
    std::unordered_map<std::int64_t, GroupPlace> groupAt;
    {
        store::Statement st = db.Prepare("SELECT " + ColumnList("g", GroupColumns) +
                                          " FROM sunspot_group g JOIN observation o ON o.id = g.observation_id" +
                                          where + " ORDER BY g.observation_id, g.seq");
        if (!st) return db.Failed();
        BindSelection(st, which);
        store::Step rc;
        while ((rc = st.Next()) == store::Step::Row) {
            Group g;
            GroupFigures f;
            g.Id = st.Integer(0).value_or(0);
            RowReader r(st, RowName("group", g.Id), GroupColumns);
            const std::int64_t observationId = ReadGroup(r, g, f);
            if (!r.Ok()) return db.Damaged(r.Problem());
            // The join already ties the group to an observation under the same WHERE, so a miss
            // means that the first query did not give that observation.
            const auto at = observationAt.find(observationId);
            if (at == observationAt.end()) return db.Damaged(RowName("group", g.Id) + " belongs to no observation");
            LoggedObservation& lo = out[at->second];
            // A counted card has totals and no measured groups, so a group row under one
            // contradicts the card.
            if (lo.Record.Counted)
                return db.Damaged(RowName("group", g.Id) + " belongs to observation " +
                                  std::to_string(lo.Record.Id) + ", which was counted, not measured");
            // Noted before the push_back below, when the size is still the index the group is
            // about to take.
            groupAt[g.Id] = {at->second, lo.Record.Groups.size()};
            lo.Record.Groups.push_back(std::move(g));
            lo.Figures.Groups.push_back(f);
            // Record.Groups, Figures.Groups and Figures.Spots grow together, one entry a group.
            // The spots below and WriteObservation use one index for all three.
            lo.Figures.Spots.emplace_back();
        }
        if (rc != store::Step::Done) return db.Failed();
    }
    {
        store::Statement st = db.Prepare(
            "SELECT " + ColumnList("s", SpotColumns) +
            " FROM spot s JOIN sunspot_group g ON g.id = s.group_id JOIN observation o ON o.id = g.observation_id" +
            where + " ORDER BY s.group_id, s.seq");
        if (!st) return db.Failed();
        BindSelection(st, which);
        store::Step rc;
        while ((rc = st.Next()) == store::Step::Row) {
            LoggedSpot s;
            SpotFigures f;
            s.Id = st.Integer(0).value_or(0);
            RowReader r(st, RowName("spot", s.Id), SpotColumns);
            const std::int64_t groupId = ReadSpot(r, s, f);
            if (!r.Ok()) return db.Damaged(r.Problem());
            const auto at = groupAt.find(groupId);
            if (at == groupAt.end()) return db.Damaged(RowName("spot", s.Id) + " belongs to no group");
            LoggedObservation& lo = out[at->second.Observation];
            // The texts have to wait until here: a spot's row leads to its group, the group to its
            // observation, and that has the card with the grid.
            MakeSpotTexts(lo.Record.Card, f);
            lo.Record.Groups[at->second.Group].Spots.push_back(s);
            lo.Figures.Spots[at->second.Group].push_back(std::move(f));
        }
        if (rc != store::Step::Done) return db.Failed();
    }
    // A log without the image table is not asked for it, and its records come back with no image.
    if (tables.ImageTable) {
        // The id column of this table is the observation's: the reader's
        // first column is read as the row's name, then from the second on.
        std::string columns = "i.observation_id";
        for (std::string_view c : ImageColumns) columns += ", i." + std::string(c);
        store::Statement st = db.Prepare("SELECT " + columns +
                                          " FROM observation_image i JOIN observation o ON o.id = i.observation_id" +
                                          where);
        if (!st) return db.Failed();
        BindSelection(st, which);
        store::Step rc;
        while ((rc = st.Next()) == store::Step::Row) {
            ImageSource image;
            const std::int64_t id = st.Integer(0).value_or(0);
            RowReader r(st, RowName("image of observation", id), ImageColumns);
            const std::int64_t observationId = ReadImage(r, image);
            if (!r.Ok()) return db.Damaged(r.Problem());
            const auto at = observationAt.find(observationId);
            // An image whose observation the first query did not give is passed over, where a
            // group in that position ends the load.
            if (at != observationAt.end()) out[at->second].Record.Image = std::move(image);
        }
        if (rc != store::Step::Done) return db.Failed();
    }
    // The rules are applied after the last query, because they are given the whole record and its
    // figures, and those are complete only now.
    for (const LoggedObservation& lo : out)
        if (const std::string problem = StoredProblem(lo); !problem.empty())
            return db.Damaged(RowName("observation", lo.Record.Id) + " (" + InstantText(lo.Record.Instant) +
                              "): " + problem);
    return out;
}

// Finds the observation a given observer has at an instant. An equal code wins; failing that, a
// lone observation there is taken if its code or the one asked for is empty. Asked for "AB", one
// row without a code is the answer, while a row without a code beside one of "CD" gives nothing.
Result<std::optional<std::int64_t>, LogError> ObservationIdAt(store::Connection& db, const std::string& observer,
                                                       const UTInstant& t) {
    store::Statement st = db.Prepare("SELECT o.id, o.observer FROM observation o WHERE " +
                                      std::string(WhereOf(Selection::By::Instant)) + " ORDER BY o.id");
    if (!st) return db.Failed();
    BindSelection(st, Selection{Selection::By::Instant, 0, t});
    std::optional<std::int64_t> only;
    bool onlyMatches = false;
    int there = 0;
    store::Step rc;
    while ((rc = st.Next()) == store::Step::Row) {
        const std::int64_t id = st.Integer(0).value_or(0);
        const std::string code = st.Text(1).value_or("");
        // An equal code ends the search whatever rows came before it, so the guess below is
        // reached only if no row had one.
        if (code == observer) return std::optional<std::int64_t>(id);
        ++there;
        only = id;
        // Describes the latest row only, which is enough because it is used only when `there` is
        // 1.
        onlyMatches = code.empty() || observer.empty();
    }
    if (rc != store::Step::Done) return db.Failed();
    if (there == 1 && onlyMatches) return only;
    return std::optional<std::int64_t>();
}

Result<std::optional<std::int64_t>, LogError> ObservationOfGroup(store::Connection& db, std::int64_t groupId) {
    // Gives an empty optional for a group that does not exist.
    return OneId(db, "SELECT observation_id FROM sunspot_group WHERE id = ?1", groupId);
}

Result<std::optional<std::int64_t>, LogError> ObservationOfSpot(store::Connection& db, std::int64_t spotId) {
    return OneId(db, "SELECT g.observation_id FROM spot s JOIN sunspot_group g ON g.id = s.group_id WHERE s.id = ?1",
                 spotId);
}

// Writes a whole observation and gives it back with the ids its rows got. Id 0 adds a new one; any
// other id replaces the stored one by deleting it and inserting it again under that id. The
// figures have to hold one entry for each group and each spot, in the record's order, as they are
// read by the same indexes without a check.
Result<LoggedObservation, LogError> WriteObservation(store::Connection& db, const LogTables& tables, std::int64_t id,
                                              const Observation& o, const ObservationFigures& figures) {
    std::unordered_set<std::int64_t> ownGroups, ownSpots;
    if (id != 0) {
        // The ids have to be collected before the delete, since they cannot be asked for once the
        // rows are gone. For a new observation both sets stay empty.
        Result<std::unordered_set<std::int64_t>, LogError> groups =
            IdsOf(db, "SELECT id FROM sunspot_group WHERE observation_id = ?1", id);
        if (!groups) return groups.Error();
        Result<std::unordered_set<std::int64_t>, LogError> spots = IdsOf(
            db, "SELECT s.id FROM spot s JOIN sunspot_group g ON g.id = s.group_id WHERE g.observation_id = ?1", id);
        if (!spots) return spots.Error();
        ownGroups = std::move(*groups);
        ownSpots = std::move(*spots);
        // Its groups and spots go with it, and come back below in their new order.
        Result<bool, LogError> deleted = DeleteObservation(db, id);
        if (!deleted) return deleted.Error();
        // No row deleted is taken as the server's refusal, so the caller has to have found the
        // observation before it asks for a change.
        if (!*deleted) return AnotherObservers(db, id);
    }
    // An id is kept once: a second row that carries it gets a new one.
    const auto keep = [](std::unordered_set<std::int64_t>& own, std::int64_t wanted) -> std::int64_t {
        // erase gives 1 the first time and 0 after that. With own ids 4 and 5, rows that ask for
        // 5, 5 and 9 get 5, 0 and 0: the second 5 is used up and 9 was not this observation's. A
        // result of 0 means a new id.
        return wanted != 0 && own.erase(wanted) ? wanted : 0;
    };

    // A copy, so the new ids go into the result and the caller's record stays as it was.
    LoggedObservation stored{o, figures};
    {
        const bool counted = tables.CountedColumns;
        // BindObservation leaves the counts out where there are no columns for them, so without
        // this refusal the card would be stored as if it had not been counted.
        if (o.Counted && !counted)
            return LogError{LogErrorKind::Refused, "this log's version keeps no card counted but not measured"};
        store::Statement st = db.Prepare(InsertSql("observation", ObservationColumnsOf(counted), id != 0));
        if (!st) return db.Failed();
        RowBinder b(st);
        b.Id(id);
        BindObservation(b, o, figures, counted);
        Result<std::int64_t, LogError> row = Insert(db, st);
        if (!row) return row.Error();
        stored.Record.Id = *row;
    }
    if (o.Image) {
        store::Statement st = db.Prepare(ImageInsertSql());
        if (!st) return db.Failed();
        RowBinder b(st);
        BindImage(b, stored.Record.Id, *o.Image);
        if (st.Next() != store::Step::Done) return db.Failed();
    }
    // The rows that keep their ids go in first: a new row takes the id after
    // the highest in its table, which could be one that a row after it keeps.
    std::vector<Group>& groups = stored.Record.Groups;
    // The ids of all rows are settled before any is inserted, because the passes below tell a kept
    // row from a new one by whether its Id is 0.
    for (Group& g : groups) g.Id = keep(ownGroups, g.Id);
    for (Group& g : groups)
        for (LoggedSpot& s : g.Spots) s.Id = keep(ownSpots, s.Id);
    // Say the list holds a new group and then one that keeps id 7, and the table's highest id is
    // 6. In list order the new group would take 7 and the second insert would fail on it.
    for (const bool kept : {true, false}) {
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            Group& g = groups[gi];
            // A row written in the first pass had an id before and has it still, so the second
            // pass skips it. A new row gets its id in the second pass, which comes to it only
            // once.
            if ((g.Id != 0) != kept) continue;
            store::Statement st = db.Prepare(InsertSql("sunspot_group", GroupColumns, g.Id != 0));
            if (!st) return db.Failed();
            RowBinder b(st);
            b.Id(g.Id);
            // The group's seq is its place in the list, not the order of insertion, so the two
            // passes do not disturb the order that a load gives back.
            BindGroup(b, stored.Record.Id, static_cast<int>(gi), g, figures.Groups[gi]);
            Result<std::int64_t, LogError> row = Insert(db, st);
            if (!row) return row.Error();
            g.Id = *row;
        }
    }
    // The spots wait until every group has its final id. Their two passes run over all groups
    // together, because all spots take their ids from one table.
    for (const bool kept : {true, false}) {
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            for (std::size_t si = 0; si < groups[gi].Spots.size(); ++si) {
                LoggedSpot& s = groups[gi].Spots[si];
                if ((s.Id != 0) != kept) continue;
                store::Statement st = db.Prepare(InsertSql("spot", SpotColumns, s.Id != 0));
                if (!st) return db.Failed();
                RowBinder b(st);
                b.Id(s.Id);
                BindSpot(b, groups[gi].Id, static_cast<int>(si), s.Measure, figures.Spots[gi][si]);
                Result<std::int64_t, LogError> row = Insert(db, st);
                if (!row) return row.Error();
                s.Id = *row;
            }
        }
    }
    return stored;
}

// Loads the observation's own row alone: its groups, spots and image are left empty and are not
// looked for. A missing id is a NotFound error here, where LoadObservations gives an empty list.
Result<LoggedObservation, LogError> LoadObservationRow(store::Connection& db, const LogTables& tables, std::int64_t id) {
    const bool counted = tables.CountedColumns;
    const std::span<const std::string_view> columns = ObservationColumnsOf(counted);
    store::Statement st = db.Prepare("SELECT " + ColumnList("o", columns) + " FROM observation o WHERE o.id = ?1");
    if (!st) return db.Failed();
    st.BindInteger(1, id);
    const store::Step rc = st.Next();
    if (rc == store::Step::Done) return LogError{LogErrorKind::NotFound, "there is no observation " + std::to_string(id)};
    if (rc != store::Step::Row) return db.Failed();
    LoggedObservation lo;
    lo.Record.Id = id;
    RowReader r(st, RowName("observation", id), columns);
    ReadObservation(r, lo.Record, lo.Figures, counted);
    if (!r.Ok()) return db.Damaged(r.Problem());
    // The same two checks as in a whole load, but on a record without groups, so they say nothing
    // about the rows below it.
    std::string problem = LogRecordProblem(lo.Record);
    if (problem.empty()) problem = FiguresProblem(lo.Record, lo.Figures);
    if (!problem.empty())
        return db.Damaged(RowName("observation", id) + " (" + InstantText(lo.Record.Instant) + "): " + problem);
    return lo;
}

// Loads one group by its number within an observation, with its spots. The caller gives the card,
// because the spots' texts need its grid and the observation's row is not read here.
Result<std::optional<StoredGroup>, LogError> LoadGroup(store::Connection& db, std::int64_t observationId, int number,
                                                const CardSetup& card) {
    StoredGroup found;
    {
        store::Statement st = db.Prepare("SELECT " + ColumnList("g", GroupColumns) +
                                          " FROM sunspot_group g WHERE g.observation_id = ?1 AND g.number = ?2");
        if (!st) return db.Failed();
        st.BindInteger(1, observationId);
        st.BindInteger(2, number);
        const store::Step rc = st.Next();
        if (rc == store::Step::Done) return std::optional<StoredGroup>();
        if (rc != store::Step::Row) return db.Failed();
        found.Record.Id = st.Integer(0).value_or(0);
        RowReader r(st, RowName("group", found.Record.Id), GroupColumns);
        // The observation's id that this gives back is dropped, since the query was already
        // limited to it.
        ReadGroup(r, found.Record, found.Figures);
        if (!r.Ok()) return db.Damaged(r.Problem());
    }
    store::Statement st = db.Prepare("SELECT " + ColumnList("s", SpotColumns) +
                                      " FROM spot s WHERE s.group_id = ?1 ORDER BY s.seq");
    if (!st) return db.Failed();
    st.BindInteger(1, found.Record.Id);
    store::Step rc;
    while ((rc = st.Next()) == store::Step::Row) {
        LoggedSpot s;
        SpotFigures f;
        s.Id = st.Integer(0).value_or(0);
        RowReader r(st, RowName("spot", s.Id), SpotColumns);
        ReadSpot(r, s, f);
        if (!r.Ok()) return db.Damaged(r.Problem());
        MakeSpotTexts(card, f);
        found.Record.Spots.push_back(s);
        found.Spots.push_back(std::move(f));
        // Cell 2 is the seq, after the id and group_id. The spots come in order of seq, so the
        // last one leaves the highest plus one: 0, 1 and 4 give 5. The limit of INT_MAX - 1 keeps
        // the addition from overflowing. For a group without spots the value stays as StoredGroup
        // set it.
        found.NextSpotSeq = static_cast<int>(std::min<std::int64_t>(st.Integer(2).value_or(0), INT_MAX - 1)) + 1;
    }
    if (rc != store::Step::Done) return db.Failed();
    return std::optional<StoredGroup>(std::move(found));
}

// Reads the seq, spot count and hemisphere of each group in an observation, and neither its other
// figures nor its spots; the rest of each tally's Figures keeps its defaults.
Result<std::vector<GroupTally>, LogError> GroupTallies(store::Connection& db, std::int64_t observationId) {
    // The one list builds the SELECT and names the cells in messages. The reads below follow its
    // order.
    static constexpr std::string_view TallyColumns[] = {"seq", "spots", "hemisphere"};
    store::Statement st = db.Prepare("SELECT " + ColumnList("g", TallyColumns) +
                                      " FROM sunspot_group g WHERE g.observation_id = ?1 ORDER BY g.seq");
    if (!st) return db.Failed();
    st.BindInteger(1, observationId);
    std::vector<GroupTally> tallies;
    store::Step rc;
    while ((rc = st.Next()) == store::Step::Row) {
        GroupTally& t = tallies.emplace_back();
        t.Id = st.Integer(0).value_or(0);
        RowReader r(st, RowName("group", t.Id), TallyColumns);
        t.Seq = r.Int();
        t.Figures.Spots = r.Int();
        r.Optional();
        t.Figures.Hemisphere = r.OptionalHemisphere();
        r.Required();
        if (!r.Ok()) return db.Damaged(r.Problem());
    }
    if (rc != store::Step::Done) return db.Failed();
    return tallies;
}

// Adds one group under a new id and gives that id; g.Id is not used, and spots in `g` are not
// written. The observation's numbers are a separate step, UpdateNumbers.
Result<std::int64_t, LogError> InsertGroup(store::Connection& db, std::int64_t observationId, int seq, const Group& g,
                                    const GroupFigures& f) {
    store::Statement st = db.Prepare(InsertSql("sunspot_group", GroupColumns, false));
    if (!st) return db.Failed();
    RowBinder b(st);
    BindGroup(b, observationId, seq, g, f);
    return Insert(db, st);
}

Result<Done, LogError> UpdateGroupFigures(store::Connection& db, std::int64_t groupId, const GroupFigures& f) {
    // The figures are the group's columns after its inputs, from measured_spots on.
    constexpr std::size_t FirstFigure = 8;
    // Stops the build if an input column is added or removed without moving FirstFigure, which
    // would write the figures into the wrong columns.
    static_assert(GroupColumns[FirstFigure] == "measured_spots");
    std::string sql = "UPDATE sunspot_group SET ";
    for (std::size_t i = FirstFigure; i < GroupColumns.size(); ++i)
        sql += std::string(i == FirstFigure ? "" : ", ") + std::string(GroupColumns[i]) + " = ?" +
               std::to_string(i - FirstFigure + 1);
    // The id takes the number after the last figure. BindGroupFigures binds nine values, ?1 to ?9,
    // so the group's id bound after them is ?10.
    sql += " WHERE id = ?" + std::to_string(GroupColumns.size() - FirstFigure + 1);
    store::Statement st = db.Prepare(sql);
    if (!st) return db.Failed();
    RowBinder b(st);
    BindGroupFigures(b, f);
    b.Integer(groupId);
    if (st.Next() != store::Step::Done) return db.Failed();
    // No row changed is read as a refusal, so the group has to exist when this is called. Its
    // observation is looked up only to be named in the message.
    if (st.Changes() == 0) {
        Result<std::optional<std::int64_t>, LogError> owner = ObservationOfGroup(db, groupId);
        if (!owner) return owner.Error();
        return AnotherObservers(db, owner->value_or(0));
    }
    return Done{};
}

// Adds one spot at the given seq under a new id. The figures of its group and the numbers of its
// observation are left as they are; UpdateGroupFigures and UpdateNumbers write those.
Result<std::int64_t, LogError> InsertSpot(store::Connection& db, std::int64_t groupId, int seq, const SpotMeasure& spot,
                                   const SpotFigures& f) {
    store::Statement st = db.Prepare(InsertSql("spot", SpotColumns, false));
    if (!st) return db.Failed();
    RowBinder b(st);
    BindSpot(b, groupId, seq, spot, f);
    return Insert(db, st);
}

Result<Done, LogError> UpdateNumbers(store::Connection& db, std::int64_t observationId, const SunspotNumbers& n) {
    store::Statement st = db.Prepare(
        "UPDATE observation SET g = ?1, f = ?2, r = ?3, g_north = ?4, g_south = ?5, f_north = ?6, f_south = ?7,"
        " r_north = ?8, r_south = ?9, k_r = ?10 WHERE id = ?11");
    if (!st) return db.Failed();
    RowBinder b(st);
    // Fills ?1 to ?10, so the id bound next is the ?11 of the WHERE.
    BindNumbers(b, n);
    b.Integer(observationId);
    if (st.Next() != store::Step::Done) return db.Failed();
    if (st.Changes() == 0) return AnotherObservers(db, observationId);
    return Done{};
}

Result<bool, LogError> HasObservation(store::Connection& db, std::int64_t id) {
    Result<std::optional<std::int64_t>, LogError> found = OneId(db, "SELECT id FROM observation WHERE id = ?1", id);
    if (!found) return found.Error();
    return found->has_value();
}

// Names the observation table alone; the rows that belong to the observation are left to the
// database to remove with it.
Result<bool, LogError> DeleteObservation(store::Connection& db, std::int64_t id) {
    store::Statement st = db.Prepare("DELETE FROM observation WHERE id = ?1");
    if (!st) return db.Failed();
    st.BindInteger(1, id);
    if (st.Next() != store::Step::Done) return db.Failed();
    // False means that no row went, and not why. WriteObservation takes it as a refusal, having
    // been given an id that was found before.
    return st.Changes() > 0;
}

// Lists the observations of a period, newest first, from the observation table alone, so that no
// group or spot is read.
Result<std::vector<ObservationSummary>, LogError> ListObservations(store::Connection& db, const LogTables& tables,
                                                            const CalendarDate& first, const CalendarDate& last) {
    static constexpr std::string_view SummaryColumns[] = {
        "ut_year", "ut_month", "ut_day", "ut_hour", "ut_minute", "ut_second", "observer", "g", "f", "r",
        "g_north", "g_south", "f_north", "f_south", "r_north", "r_south", "k_r", "counted_north_groups"};
    // The last, a counted card's mark, is NULL in a log without it.
    store::Statement st = db.Prepare(
        "SELECT " + ColumnList("o", std::span(SummaryColumns).first(std::size(SummaryColumns) - 1)) +
        (tables.CountedColumns ? ", o.counted_north_groups" : ", NULL") + " FROM observation o WHERE " +
        InPeriodOn(db) +
        " ORDER BY o.ut_year DESC, o.ut_month DESC, o.ut_day DESC, o.ut_hour DESC, o.ut_minute DESC,"
        " o.ut_second DESC, o.id DESC");
    if (!st) return db.Failed();
    BindPeriod(st, first, last);
    std::vector<ObservationSummary> out;
    store::Step rc;
    while ((rc = st.Next()) == store::Step::Row) {
        ObservationSummary& s = out.emplace_back();
        s.Id = st.Integer(0).value_or(0);
        RowReader r(st, RowName("observation", s.Id), SummaryColumns);
        UTInstant& t = s.Instant;
        for (std::int32_t* v : {&t.UTYear, &t.UTMonth, &t.UTDay, &t.UTHour, &t.UTMinute, &t.UTSecond}) *v = r.Int();
        s.Observer = r.Text();
        SunspotNumbers& n = s.Numbers;
        for (int* v : {&n.g, &n.f, &n.R, &n.gN, &n.gS, &n.fN, &n.fS, &n.RN, &n.RS}) *v = r.Int();
        r.Optional();
        n.kR = r.OptionalReal();
        const bool countedCard = r.OptionalInt().has_value();
        r.Required();
        // g counts every group of a measured card, so a card of none has g = 0.
        s.Kind = countedCard ? CardKind::Counted : n.g > 0 ? CardKind::Measured : CardKind::Spotless;
        if (!r.Ok()) return db.Damaged(r.Problem());
        // What a listing shows is held to the rules a whole load applies.
        Observation o;
        o.Instant = s.Instant;
        o.Observer = s.Observer;
        // The rules are asked about an observation that has only its instant and observer set;
        // what else the row holds is not checked by a listing.
        std::string problem = ObservationProblem(o);
        if (problem.empty())
            if (std::string numbers = NumbersProblem(n); !numbers.empty()) problem = "its numbers: " + numbers;
        if (!problem.empty())
            return db.Damaged(RowName("observation", s.Id) + " (" + InstantText(s.Instant) + "): " + problem);
    }
    if (rc != store::Step::Done) return db.Failed();
    return out;
}

namespace {

// "INSERT INTO table (columns) VALUES (?1, ...), (...), ..." for `rows` rows.
std::string ValuesSql(std::string_view table, std::span<const std::string_view> columns, std::size_t rows,
                      std::string_view returning) {
    std::string sql = "INSERT INTO " + std::string(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + std::string(columns[i]);
    sql += ") VALUES ";
    // The numbers run on from row to row: two rows of three columns give "(?1, ?2, ?3), (?4, ?5,
    // ?6)". One RowBinder that binds the rows in turn counts the same way.
    int param = 1;
    // There has to be at least one row, or VALUES would stand with nothing after it. InsertRows
    // sees to that by sending no statement for an empty list.
    for (std::size_t r = 0; r < rows; ++r) {
        sql += r ? ", (" : "(";
        for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", ?" : "?") + std::to_string(param++);
        sql += ")";
    }
    if (!returning.empty()) sql += " RETURNING " + std::string(returning);
    return sql;
}

// The rows of one table, written `perStatement` at a time: a server takes
// a statement a round trip, so a month's spots go in a few of them. `bind`
// binds row i; `returned` reads each row a statement gives back.
template <typename Bind, typename Returned>
Result<Done, LogError> InsertRows(store::Connection& db, std::string_view table, std::span<const std::string_view> columns,
                              std::size_t rows, std::size_t perStatement, std::string_view returning, Bind&& bind,
                              Returned&& returned) {
    for (std::size_t from = 0; from < rows; from += perStatement) {
        // The last statement takes what is left: 120 rows at 50 a statement go as 50, 50 and 20.
        // With no rows the loop is not entered.
        const std::size_t n = std::min(perStatement, rows - from);
        store::Statement st = db.Prepare(ValuesSql(table, columns, n, returning));
        if (!st) return db.Failed();
        // One binder for the whole statement, so its count goes on from each row to the next as in
        // ValuesSql.
        RowBinder b(st);
        for (std::size_t i = from; i < from + n; ++i) bind(b, i);
        store::Step rc;
        // Stepping to the end runs the insert and hands each returned row over. Without a
        // RETURNING text the first step gives Done and `returned` is not called.
        while ((rc = st.Next()) == store::Step::Row)
            if (Result<Done, LogError> done = returned(st); !done) return done;
        if (rc != store::Step::Done) return db.Failed();
    }
    return Done{};
}

// An observation's key among those written together: its instant and
// observer, which the log keeps once.
std::string KeyOf(const UTInstant& t, std::string_view observer) {
    return InstantText(t) + " " + std::string(observer);
}

}  // namespace

// Adds whole observations from elsewhere, a table at a time: observations, images, groups, spots.
// Ids that the records carry are not used; the database numbers all the rows anew. Instant and
// observer together must be different for each record, and so must the group numbers within one.
// Gives the number of observations written.
Result<std::size_t, LogError> InsertStoredObservations(store::Connection& db, const LogTables& tables,
                                                 const std::vector<LoggedObservation>& records) {
    // Enough rows a statement that a month is a few round trips, few enough
    // parameters for either engine (SQLite takes 32766).
    constexpr std::size_t ObservationsAtOnce = 50, GroupsAtOnce = 200, SpotsAtOnce = 400;
    // The database promises no order for the rows RETURNING gives back, so each is matched to its
    // record by instant and observer. For a key that comes twice emplace keeps the first record.
    std::unordered_map<std::string, std::size_t> recordOf;
    for (std::size_t i = 0; i < records.size(); ++i)
        recordOf.emplace(KeyOf(records[i].Record.Instant, records[i].Record.Observer), i);
    // 0 means that no id has come back yet.
    std::vector<std::int64_t> observationIds(records.size(), 0);
    const bool counted = tables.CountedColumns;
    // Looked at before the first insert, so a refusal leaves nothing written.
    for (const LoggedObservation& lo : records)
        if (lo.Record.Counted && !counted)
            return LogError{LogErrorKind::Refused, "this log's version keeps no card counted but not measured"};
    Result<Done, LogError> done = InsertRows(
        db, "observation", ObservationColumnsOf(counted), records.size(), ObservationsAtOnce,
        "id, ut_year, ut_month, ut_day, ut_hour, ut_minute, ut_second, observer",
        [&](RowBinder& b, std::size_t i) { BindObservation(b, records[i].Record, records[i].Figures, counted); },
        [&](const store::Statement& st) -> Result<Done, LogError> {
            UTInstant t;
            // The cells are in the order of the RETURNING text above: the id in 0, the instant in
            // 1 to 6 and the observer in 7.
            int column = 1;
            for (std::int32_t* v : {&t.UTYear, &t.UTMonth, &t.UTDay, &t.UTHour, &t.UTMinute, &t.UTSecond})
                *v = static_cast<std::int32_t>(st.Integer(column++).value_or(0));
            // The key is built by the same function from the row as it came back, so it meets the
            // record's key only if the database gave back the same instant and observer.
            const auto at = recordOf.find(KeyOf(t, st.Text(7).value_or("")));
            if (at == recordOf.end()) return db.Damaged("a row written came back as another");
            observationIds[at->second] = st.Integer(0).value_or(0);
            return Done{};
        });
    if (!done) return done.Error();
    // A record whose key was there twice is still at 0, since both rows were matched to the first
    // one. It stops here, before children are written under observation 0.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (observationIds[i] == 0) return db.Damaged("a row written got no id");

    // The records that have an image, by index. If records 0 and 3 do, the list is 0 and 3, and
    // image row 1 is that of record 3. With none, InsertRows sends no statement, so the image
    // table need not exist.
    std::vector<std::size_t> imaged;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].Record.Image) imaged.push_back(i);
    done = InsertRows(
        db, "observation_image", ImageColumns, imaged.size(), ObservationsAtOnce, "",
        [&](RowBinder& b, std::size_t i) { BindImage(b, observationIds[imaged[i]], *records[imaged[i]].Record.Image); },
        [](const store::Statement&) { return Result<Done, LogError>(Done{}); });
    if (!done) return done.Error();

    // Groups of all records are laid out in one row of places, so that a statement can hold groups
    // of several observations. Each place leads back to its record and to the group within it.
    struct GroupRow {
        std::size_t Record, Group;
    };
    std::vector<GroupRow> groups;
    std::unordered_map<std::string, std::size_t> groupOf;  // by observation id and number
    for (std::size_t i = 0; i < records.size(); ++i)
        for (std::size_t g = 0; g < records[i].Record.Groups.size(); ++g) {
            // The space keeps the two numbers apart: without it observation 1 with group 23 and
            // observation 12 with group 3 would share the key "123".
            groupOf.emplace(std::to_string(observationIds[i]) + " " + std::to_string(records[i].Record.Groups[g].Number),
                            groups.size());
            groups.push_back({i, g});
        }
    std::vector<std::int64_t> groupIds(groups.size(), 0);
    done = InsertRows(
        db, "sunspot_group", GroupColumns, groups.size(), GroupsAtOnce, "id, observation_id, number",
        [&](RowBinder& b, std::size_t i) {
            const LoggedObservation& lo = records[groups[i].Record];
            BindGroup(b, observationIds[groups[i].Record], static_cast<int>(groups[i].Group),
                      lo.Record.Groups[groups[i].Group], lo.Figures.Groups[groups[i].Group]);
        },
        [&](const store::Statement& st) -> Result<Done, LogError> {
            // Looks up the observation's id and the group's number as they came back, since here
            // too the order of the returned rows is not relied on.
            const auto at = groupOf.find(std::to_string(st.Integer(1).value_or(0)) + " " +
                                         std::to_string(st.Integer(2).value_or(0)));
            if (at == groupOf.end()) return db.Damaged("a row written came back as another");
            groupIds[at->second] = st.Integer(0).value_or(0);
            return Done{};
        });
    if (!done) return done.Error();

    // Group is an index into the flat list `groups`, not into a record's own Groups.
    struct SpotRow {
        std::size_t Group, Spot;
    };
    std::vector<SpotRow> spots;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Checked before any spot is written, so no spot is bound to group 0. A number used twice
        // in one observation ends here, because the second group has had no id matched to it.
        if (groupIds[g] == 0) return db.Damaged("a row written got no id");
        const std::size_t n = records[groups[g].Record].Record.Groups[groups[g].Group].Spots.size();
        for (std::size_t s = 0; s < n; ++s) spots.push_back({g, s});
    }
    done = InsertRows(
        db, "spot", SpotColumns, spots.size(), SpotsAtOnce, "",
        [&](RowBinder& b, std::size_t i) {
            const GroupRow& g = groups[spots[i].Group];
            const LoggedObservation& lo = records[g.Record];
            // The measure and its figures are taken by the same two indexes, so the figures must
            // follow the order of the record's groups and spots.
            BindSpot(b, groupIds[spots[i].Group], static_cast<int>(spots[i].Spot),
                     lo.Record.Groups[g.Group].Spots[spots[i].Spot].Measure, lo.Figures.Spots[g.Group][spots[i].Spot]);
        },
        [](const store::Statement&) { return Result<Done, LogError>(Done{}); });
    if (!done) return done.Error();
    return records.size();
}

// Deletes one observer's observations from the first day to the last, both included. The days are
// compared as (year, month, day), the later parts counting only where the earlier are equal: from
// (2020, 11, 15), the day (2020, 12, 1) is inside because 12 is above 11. The plain bounds on the
// year follow from this and exclude nothing more.
Result<std::size_t, LogError> DeleteObserversDays(store::Connection& db, const std::string& observer, const CalendarDate& first,
                                           const CalendarDate& last) {
    store::Statement st = db.Prepare(
        "DELETE FROM observation WHERE observer = ?1 AND ut_year >= ?2 AND ut_year <= ?5"
        " AND (ut_year, ut_month, ut_day) >= (?2, ?3, ?4)"
        " AND (ut_year, ut_month, ut_day) <= (?5, ?6, ?7)");
    if (!st) return db.Failed();
    st.BindText(1, observer);
    // The observer is ?1, so the period starts at ?2: the first day takes ?2 to ?4 and the last ?5
    // to ?7.
    BindPeriod(st, first, last, 2);
    if (st.Next() != store::Step::Done) return db.Failed();
    return static_cast<std::size_t>(st.Changes());
}

}  // namespace orvel::logrows
