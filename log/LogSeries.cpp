#include "log/LogSeries.h"

#include <climits>
#include <string>

namespace orvel::logseries {

namespace {

// The days from ?1-?2-?3 to ?4-?5-?6 of the observations `o`.
constexpr std::string_view InPeriod =
    "(o.ut_year, o.ut_month, o.ut_day) >= (?1, ?2, ?3) AND (o.ut_year, o.ut_month, o.ut_day) <= (?4, ?5, ?6)";
constexpr std::string_view InstantOrder = "o.ut_year, o.ut_month, o.ut_day, o.ut_hour, o.ut_minute, o.ut_second";

void BindPeriod(sqlite::Statement& st, const LogDate& first, const LogDate& last) {
    int param = 1;
    for (const LogDate* d : {&first, &last}) {
        st.BindInteger(param++, d->Year);
        st.BindInteger(param++, d->Month);
        st.BindInteger(param++, d->Day);
    }
}

// SeeingRank of the observation `table`, as SQL: the program's own table of
// ranks written out, no outside value.
std::string RankOf(std::string_view table) {
    std::string sql = "CASE " + std::string(table) + ".seeing";
    for (const SeeingRankOf& r : SeeingRanks)
        sql += " WHEN '" + std::string(1, r.Seeing) + "' THEN " + std::to_string(r.Rank);
    return sql + " ELSE " + std::to_string(NoSeeingRank) + " END";
}

// A day's observation is the one a daily report takes when no other of its
// day ranks before it: a better seeing, or the same seeing earlier. The
// other is told apart by its id first, so that the ranks are worked out
// only on days of several observations.
std::string SumsSql(SumsBy by) {
    const std::string period = by == SumsBy::Month ? "o.ut_year, o.ut_month" : "o.ut_year";
    const std::string rankO = RankOf("o"), rankB = RankOf("b");
    return "SELECT " + period + (by == SumsBy::Month ? "" : ", 0") +
           ", COUNT(*), SUM(o.g), SUM(o.f), SUM(o.r), SUM(o.g_north), SUM(o.g_south), SUM(o.f_north),"
           " SUM(o.f_south), SUM(o.r_north), SUM(o.r_south)"
           " FROM observation o WHERE " + std::string(InPeriod) +
           " AND NOT EXISTS (SELECT 1 FROM observation b"
           " WHERE b.ut_year = o.ut_year AND b.ut_month = o.ut_month AND b.ut_day = o.ut_day AND b.id <> o.id"
           " AND (" + rankB + " < " + rankO + " OR (" + rankB + " = " + rankO +
           " AND (b.ut_hour, b.ut_minute, b.ut_second) < (o.ut_hour, o.ut_minute, o.ut_second))))"
           " GROUP BY " + period + " ORDER BY " + period;
}

std::string Month(int year, int month) {
    char text[32];
    std::snprintf(text, sizeof text, month ? "%04d-%02d" : "%04d", year, month);
    return text;
}

}  // namespace

LogResult<std::vector<ObservingDaySums>> SumObservingDays(sqlite::Database& db, const LogDate& first,
                                                          const LogDate& last, SumsBy by) {
    sqlite::Statement st = db.Prepare(SumsSql(by));
    if (!st) return db.Failed();
    BindPeriod(st, first, last);
    std::vector<ObservingDaySums> out;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        ObservingDaySums& s = out.emplace_back();
        // A sum of a cell that holds no whole number (a damaged file) is no
        // whole number: SQLite sums such cells as REAL.
        bool whole = true;
        const auto integer = [&](int column) {
            const std::optional<std::int64_t> v = st.Integer(column);
            whole = whole && v.has_value();
            return v.value_or(0);
        };
        const auto small = [&](int column) {
            const std::int64_t v = integer(column);
            whole = whole && v >= INT_MIN && v <= INT_MAX;
            return static_cast<int>(v);
        };
        s.Year = small(0);
        s.Month = small(1);
        s.Days = small(2);
        int column = 3;
        for (std::int64_t* v : {&s.g, &s.f, &s.R, &s.gN, &s.gS, &s.fN, &s.fS, &s.RN, &s.RS}) *v = integer(column++);
        if (!whole) return db.Damaged("the sunspot numbers of " + Month(s.Year, s.Month) + " are not whole numbers");
    }
    if (rc != SQLITE_DONE) return db.Failed();
    return out;
}

// The groups with a place of the period's observations.
constexpr std::string_view PlacedGroups =
    " FROM observation o JOIN sunspot_group g ON g.observation_id = o.id WHERE "
    "(o.ut_year, o.ut_month, o.ut_day) >= (?1, ?2, ?3) AND (o.ut_year, o.ut_month, o.ut_day) <= (?4, ?5, ?6) "
    "AND g.latitude IS NOT NULL";

LogResult<LogDone> ForEachGroupPlace(sqlite::Database& db, const LogDate& first, const LogDate& last,
                                     const std::function<void(const GroupPlace&)>& take) {
    sqlite::Statement st = db.Prepare(
        "SELECT o.id, o.ut_year, o.ut_month, o.ut_day, o.ut_hour, o.ut_minute, o.ut_second, o.cr_number, o.l0,"
        " g.number, g.latitude, g.area" + std::string(PlacedGroups) + " ORDER BY " + std::string(InstantOrder) +
        ", g.seq");
    if (!st) return db.Failed();
    BindPeriod(st, first, last);
    GroupPlace p;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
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
        if (!read)
            return db.Damaged("a group of observation " + std::to_string(p.ObservationId) +
                              " has its place or its card's figures in cells of another kind");
        take(p);
    }
    if (rc != SQLITE_DONE) return db.Failed();
    return LogDone{};
}

LogResult<std::int64_t> CountGroupPlaces(sqlite::Database& db, const LogDate& first, const LogDate& last) {
    sqlite::Statement st = db.Prepare("SELECT COUNT(*)" + std::string(PlacedGroups));
    if (!st) return db.Failed();
    BindPeriod(st, first, last);
    if (st.Step() != SQLITE_ROW) return db.Failed();
    return st.Integer(0).value_or(0);
}

LogResult<LogExtent> Extent(sqlite::Database& db, const LogDate& first, const LogDate& last) {
    LogExtent e;
    {
        sqlite::Statement st = db.Prepare("SELECT COUNT(*) FROM observation o WHERE " + std::string(InPeriod));
        if (!st) return db.Failed();
        BindPeriod(st, first, last);
        if (st.Step() != SQLITE_ROW) return db.Failed();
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
        sqlite::Statement st = db.Prepare("SELECT " + std::string(InstantOrder) + " FROM observation o WHERE " +
                                          std::string(InPeriod) + " ORDER BY " + order + " LIMIT 1");
        if (!st) return db.Failed();
        BindPeriod(st, first, last);
        if (st.Step() != SQLITE_ROW) return db.Failed();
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

}  // namespace orvel::logseries
