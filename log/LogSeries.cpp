#include "log/LogSeries.h"

#include <climits>
#include <string>

#include "foundation/Calendar.h"
#include "log/LogPeriod.h"
#include "log/LogRecordRules.h"
#include "log/LogRows.h"

namespace orvel::logseries {

namespace {

using logrows::BindPeriod;
using logrows::InPeriodOn;

constexpr std::string_view InstantOrder = "o.ut_year, o.ut_month, o.ut_day, o.ut_hour, o.ut_minute, o.ut_second";

// SeeingRank of the observation `table`, as SQL: the program's own table of
// ranks written out, no outside value.
std::string RankOf(std::string_view table) {
    std::string sql = "CASE " + std::string(table) + ".seeing";
    for (const SeeingRankOf& r : SeeingRanks)
        sql += " WHEN '" + std::string(1, r.Seeing) + "' THEN " + std::to_string(r.Rank);
    return sql + " ELSE " + std::to_string(NoSeeingRank) + " END";
}

// The columns each month is summed over, in the order of SunspotNumbers'
// counts, with the most each may hold (NumbersProblem's bounds).
struct Summed {
    std::string_view Column;
    int Most;
};
constexpr int MostR = 10 * MaxGroupsPerCard + MaxSpotsPerCard;
constexpr Summed Numbers[] = {{"g", MaxGroupsPerCard},       {"f", MaxSpotsPerCard},      {"r", MostR},
                              {"g_north", MaxGroupsPerCard}, {"g_south", MaxGroupsPerCard}, {"f_north", MaxSpotsPerCard},
                              {"f_south", MaxSpotsPerCard},  {"r_north", MostR},           {"r_south", MostR}};

// Whether the values of `o` that the sums use are ones the log stores:
// each number within its bound, the instant a time of day on a day of a
// month (its month's length is checked on the month's last day), a seeing
// of either scale. A cell of another kind fails the test too.
std::string StoredAsTheLogStores() {
    std::string sql;
    for (const Summed& n : Numbers) sql += "o." + std::string(n.Column) + " BETWEEN 0 AND " + std::to_string(n.Most) + " AND ";
    sql += "o.ut_day BETWEEN 1 AND 31 AND o.ut_hour BETWEEN 0 AND 23 AND o.ut_minute BETWEEN 0 AND 59 AND "
           "o.ut_second BETWEEN 0 AND 59 AND (o.seeing IS NULL OR o.seeing IN (";
    for (std::size_t i = 0; i < std::size(SeeingRanks); ++i)
        sql += (i ? ", '" : "'") + std::string(1, SeeingRanks[i].Seeing) + "'";
    return sql + "))";
}

// A day's observation is the one a daily report takes when no other of its
// day ranks before it: a better seeing, or the same seeing earlier. The
// other is told apart by its id first, so that the ranks are worked out
// only on days of several observations. Each month gives its sums, its
// last day, and how many of its days' observations hold a value the log
// would not store; the cards passed over are not used, and not looked at.
std::string SumsSql(const store::Connection& db) {
    const std::string rankO = RankOf("o"), rankB = RankOf("b");
    std::string sql = "SELECT o.ut_year, o.ut_month, COUNT(*)";
    for (const Summed& n : Numbers) sql += ", SUM(o." + std::string(n.Column) + ")";
    sql += ", MAX(o.ut_day), SUM(CASE WHEN " + StoredAsTheLogStores() + " THEN 0 ELSE 1 END)";
    return sql + " FROM observation o WHERE " + InPeriodOn(db) +
           " AND NOT EXISTS (SELECT 1 FROM observation b"
           " WHERE b.ut_year = o.ut_year AND b.ut_month = o.ut_month AND b.ut_day = o.ut_day AND b.id <> o.id"
           " AND (" + rankB + " < " + rankO + " OR (" + rankB + " = " + rankO +
           " AND (b.ut_hour, b.ut_minute, b.ut_second) < (o.ut_hour, o.ut_minute, o.ut_second))))"
           " GROUP BY o.ut_year, o.ut_month ORDER BY o.ut_year, o.ut_month";
}

std::string Month(int year, int month) {
    char text[32];
    std::snprintf(text, sizeof text, month ? "%04d-%02d" : "%04d", year, month);
    return text;
}

// Damage found in what a series reads is told as a whole load of those
// observations tells it, naming the observation and the value; `own` where
// the load finds none.
LogError DamageOf(store::Connection& db, const logrows::LogTables& tables, const logrows::Selection& which,
                  const std::string& own) {
    Result<std::vector<LoggedObservation>, LogError> whole = logrows::LoadObservations(db, tables, which);
    return whole ? db.Damaged(own) : whole.Error();
}

}  // namespace

Result<std::vector<ObservingDaySums>, LogError> SumObservingDays(store::Connection& db, const logrows::LogTables& tables,
                                                          const CalendarDate& first, const CalendarDate& last, SumsBy by) {
    store::Statement st = db.Prepare(SumsSql(db));
    if (!st) return db.Failed();
    BindPeriod(st, first, last);
    std::vector<ObservingDaySums> out;
    store::Step rc;
    while ((rc = st.Next()) == store::Step::Row) {
        // A sum of a cell that holds no whole number (a damaged file) is no
        // whole number: SQLite sums such cells as REAL.
        bool whole = true;
        int column = 0;
        const auto integer = [&] {
            const std::optional<std::int64_t> v = st.Integer(column++);
            whole = whole && v.has_value();
            return v.value_or(0);
        };
        const auto small = [&] {
            const std::int64_t v = integer();
            whole = whole && v >= INT_MIN && v <= INT_MAX;
            return static_cast<int>(v);
        };
        ObservingDaySums s;
        s.Year = small();
        s.Month = small();
        s.Days = small();
        for (std::int64_t* v : {&s.g, &s.f, &s.R, &s.gN, &s.gS, &s.fN, &s.fS, &s.RN, &s.RS}) *v = integer();
        const int lastDay = small();
        const std::int64_t unlike = integer();
        const std::string month = Month(s.Year, s.Month);
        const logrows::Selection ofMonth{logrows::Selection::By::Month, 0, UTInstant{s.Year, s.Month}};
        if (!whole) return DamageOf(db, tables, ofMonth, "the sunspot numbers of " + month + " are not whole numbers");
        if (unlike > 0 || s.Month < 1 || s.Month > 12 || lastDay > MonthLength(s.Year, s.Month))
            return DamageOf(db, tables, ofMonth, "an observation of " + month + " holds a value the log does not store");
        if (by == SumsBy::Year && !out.empty() && out.back().Year == s.Year) {
            // A year's sums are its months'.
            ObservingDaySums& y = out.back();
            y.Days += s.Days;
            for (auto v : {&ObservingDaySums::g, &ObservingDaySums::f, &ObservingDaySums::R, &ObservingDaySums::gN,
                           &ObservingDaySums::gS, &ObservingDaySums::fN, &ObservingDaySums::fS, &ObservingDaySums::RN,
                           &ObservingDaySums::RS})
                y.*v += s.*v;
            continue;
        }
        if (by == SumsBy::Year) s.Month = 0;
        out.push_back(s);
    }
    if (rc != store::Step::Done) return db.Failed();
    return out;
}

// The groups with a place of the period's observations.
std::string PlacedGroups(const store::Connection& db) {
    return " FROM observation o JOIN sunspot_group g ON g.observation_id = o.id WHERE " + InPeriodOn(db) +
           " AND g.latitude IS NOT NULL";
}

Result<Done, LogError> ForEachGroupPlace(store::Connection& db, const logrows::LogTables& tables, const CalendarDate& first,
                                     const CalendarDate& last, const std::function<void(const GroupPlace&)>& take) {
    store::Statement st = db.Prepare(
        "SELECT o.id, o.ut_year, o.ut_month, o.ut_day, o.ut_hour, o.ut_minute, o.ut_second, o.cr_number, o.l0,"
        " g.number, g.latitude, g.area" + PlacedGroups(db) + " ORDER BY " + std::string(InstantOrder) +
        ", g.seq");
    if (!st) return db.Failed();
    BindPeriod(st, first, last);
    GroupPlace p;
    store::Step rc;
    while ((rc = st.Next()) == store::Step::Row) {
        bool read = true;
        const auto small = [&](int column) {
            const std::optional<std::int64_t> v = st.Integer(column);
            read = read && v && *v >= INT_MIN && *v <= INT_MAX;
            return v ? static_cast<std::int32_t>(*v) : 0;
        };
        const auto real = [&](int column) {
            const std::optional<double> v = st.Real(column);
            read = read && v.has_value();
            return v.value_or(0.0);
        };
        p.ObservationId = st.Integer(0).value_or(0);
        UTInstant& t = p.Instant;
        int column = 1;
        for (std::int32_t* v : {&t.UTYear, &t.UTMonth, &t.UTDay, &t.UTHour, &t.UTMinute, &t.UTSecond})
            *v = small(column++);
        p.CRNumber = small(7);
        p.L0 = real(8);
        p.GroupNumber = small(9);
        p.Latitude = real(10);
        p.Area = real(11);
        // The rules a load holds an observation to, for what the point uses.
        std::string problem = read ? InstantProblem(p.Instant)
                                   : "a group has its place or its card's figures in cells of another kind";
        if (problem.empty() && !LongitudeRange.Holds(p.L0)) problem = "the Sun's figures: its L0 is out of range";
        if (problem.empty() && !LatitudeRange.Holds(p.Latitude)) problem = "a group's latitude is out of range";
        if (problem.empty() && !AreaRange.Holds(p.Area)) problem = "a group's area is out of range";
        if (!problem.empty()) {
            return DamageOf(db, tables, {logrows::Selection::By::Id, p.ObservationId, {}},
                            "observation " + std::to_string(p.ObservationId) + ": " + problem);
        }
        take(p);
    }
    if (rc != store::Step::Done) return db.Failed();
    return Done{};
}

Result<std::int64_t, LogError> CountGroupPlaces(store::Connection& db, const CalendarDate& first, const CalendarDate& last) {
    store::Statement st = db.Prepare("SELECT COUNT(*)" + PlacedGroups(db));
    if (!st) return db.Failed();
    BindPeriod(st, first, last);
    if (st.Next() != store::Step::Row) return db.Failed();
    return st.Integer(0).value_or(0);
}

Result<LogExtent, LogError> Extent(store::Connection& db, const CalendarDate& first, const CalendarDate& last) {
    LogExtent e;
    {
        store::Statement st = db.Prepare("SELECT COUNT(*) FROM observation o WHERE " + InPeriodOn(db));
        if (!st) return db.Failed();
        BindPeriod(st, first, last);
        if (st.Next() != store::Step::Row) return db.Failed();
        e.Observations = st.Integer(0).value_or(0);
    }
    if (e.Observations == 0) return e;
    for (const bool newest : {false, true}) {
        std::string order = std::string(InstantOrder);
        if (newest) {
            order.clear();
            for (std::string_view c : {"o.ut_year", "o.ut_month", "o.ut_day", "o.ut_hour", "o.ut_minute", "o.ut_second"})
                order += (order.empty() ? "" : ", ") + std::string(c) + " DESC";
        }
        store::Statement st = db.Prepare("SELECT " + std::string(InstantOrder) + " FROM observation o WHERE " +
                                          InPeriodOn(db) + " ORDER BY " + order + " LIMIT 1");
        if (!st) return db.Failed();
        BindPeriod(st, first, last);
        if (st.Next() != store::Step::Row) return db.Failed();
        UTInstant& t = newest ? e.Last : e.First;
        int column = 0;
        for (std::int32_t* v : {&t.UTYear, &t.UTMonth, &t.UTDay, &t.UTHour, &t.UTMinute, &t.UTSecond}) {
            const std::optional<std::int64_t> x = st.Integer(column++);
            if (!x || *x < INT_MIN || *x > INT_MAX) return db.Damaged("an observation's instant is not whole numbers");
            *v = static_cast<std::int32_t>(*x);
        }
    }
    return e;
}

Result<std::vector<ObserverCount>, LogError> Counts(store::Connection& db, const logrows::LogTables& tables,
                                             const CalendarDate& first, const CalendarDate& last) {
    store::Statement st = db.Prepare(
        "SELECT o.id, o.observer, o.ut_year, o.ut_month, o.ut_day, o.ut_hour, o.ut_minute, o.ut_second, o.seeing,"
        " o.r, o.r_north, o.r_south FROM observation o WHERE " + InPeriodOn(db));
    if (!st) return db.Failed();
    BindPeriod(st, first, last);
    std::vector<ObserverCount> out;
    store::Step rc;
    while ((rc = st.Next()) == store::Step::Row) {
        ObserverCount& c = out.emplace_back();
        bool read = true;
        const auto small = [&](int column) {
            const std::optional<std::int64_t> v = st.Integer(column);
            read = read && v && *v >= INT_MIN && *v <= INT_MAX;
            return v ? static_cast<int>(*v) : 0;
        };
        c.Id = st.Integer(0).value_or(0);
        const std::optional<std::string> observer = st.Text(1);
        read = read && observer;
        c.Observer = observer.value_or("");
        UTInstant& t = c.Instant;
        int column = 2;
        for (std::int32_t* v : {&t.UTYear, &t.UTMonth, &t.UTDay, &t.UTHour, &t.UTMinute, &t.UTSecond})
            *v = small(column++);
        if (!st.IsNull(8)) {
            const std::optional<std::string> seeing = st.Text(8);
            read = read && seeing && seeing->size() == 1;
            if (seeing && !seeing->empty()) c.Seeing = (*seeing)[0];
        }
        c.R = small(9);
        c.RN = small(10);
        c.RS = small(11);
        // The rules a load holds an observation to, for what the count uses.
        std::string problem = read ? InstantProblem(t) : "its numbers, seeing or observer are in cells of another kind";
        if (problem.empty()) problem = ObserverCodeProblem(c.Observer);
        if (problem.empty() && c.Seeing && SeeingRank(c.Seeing) == NoSeeingRank) problem = "its seeing is not one";
        if (problem.empty())
            for (const int v : {c.R, c.RN, c.RS})
                if (v < 0 || v > MostR) problem = "its sunspot numbers are out of range";
        if (!problem.empty())
            return DamageOf(db, tables, {logrows::Selection::By::Id, c.Id, {}},
                            "observation " + std::to_string(c.Id) + ": " + problem);
    }
    if (rc != store::Step::Done) return db.Failed();
    return out;
}

}  // namespace orvel::logseries
