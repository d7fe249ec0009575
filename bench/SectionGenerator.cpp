// A section's shared log at the size of a large section, for the section's
// benchmarks: OBSERVERS observers (300) over YEARS years (50) of daily
// cards, each observer on about nine days in ten, about 20 spots a card
// over the cycle: some 5 million observations and 100 million spots.
//
//   orvel_bench_make_section ADDRESS [OBSERVERS [YEARS [WORKERS]]]
//
// ADDRESS is an empty PostgreSQL database (postgresql://...). The log's
// tables are made as the program makes them; their indexes and keys are
// set aside while the rows go in by COPY, several streams at once, and
// made again after (with the keys checked), so the database is a log like
// any other. The counts follow one activity curve (an 11-year cycle, a
// day-to-day noise that every observer sees) scaled per observer; the
// ephemeris and the spots' figures are drawn near their true ranges, not
// reduced: the benchmarks read counts, and the log checks figures only
// when it loads a card. Ids are given here: observation observer·20000 +
// day, group observation·16 + seq, spot group·64 + seq.
#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Calendar.h"
#include "log/LogFile.h"

namespace {

// Day index 0 is 1 January of this year. The limit of 54 YEARS in main depends on it: 1975 to 2028
// holds 19724 days, which stays below the 20000 ids set apart for each observer.
constexpr int FirstYear = 1975;

// Callable from a worker thread as well: exit ends the whole process, so the other threads stop
// too. Destructors of local objects do not run; the server drops unfinished COPYs when the
// connections close.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "orvel_bench_make_section: %s\n", what.c_str());
    std::exit(1);
}

// Gives back an open connection that the caller must close with PQfinish. A failed attempt never
// returns.
PGconn* Connect(const std::string& address) {
    PGconn* c = PQconnectdb(address.c_str());
    if (PQstatus(c) != CONNECTION_OK) Fail(std::string("cannot connect: ") + PQerrorMessage(c));
    return c;
}

// Accepts both kinds of success, because the setval statements are SELECTs and return a row while
// the DDL returns none.
void Run(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) Fail(sql + ": " + PQerrorMessage(c));
    PQclear(r);
}

// Gives the first column of each row as text. The values are copied into strings before PQclear,
// which frees the memory PQgetvalue points into. No rows give an empty vector, so front() is only
// for queries sure to return one, such as count(*).
std::vector<std::string> Column(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) Fail(sql + ": " + PQerrorMessage(c));
    std::vector<std::string> out;
    for (int i = 0; i < PQntuples(r); ++i) out.push_back(PQgetvalue(r, i, 0));
    PQclear(r);
    return out;
}

// One COPY FROM STDIN stream, its text written by hand.
class CopyStream {
public:
    // The connection stays in COPY mode from here until Finish, so it can carry no other
    // statement; that is why each table being filled needs a stream of its own.
    CopyStream(const std::string& address, const std::string& copy) : c_(Connect(address)) {
        // The commit that ends the COPY need not wait for the disk. A server crash could lose the
        // last rows, which here only means making the database again.
        Run(c_, "SET synchronous_commit = off");
        PGresult* r = PQexec(c_, copy.c_str());
        if (PQresultStatus(r) != PGRES_COPY_IN) Fail(copy + ": " + PQerrorMessage(c_));
        PQclear(r);
        // EndRow flushes at Chunk, so a row starts with less than Chunk bytes in the buffer. The
        // extra 4096 leave room for that one row without the buffer growing.
        buffer_.reserve(Chunk + 4096);
    }
    ~CopyStream() { PQfinish(c_); }

    // to_chars ignores the locale and 24 characters hold any 64-bit integer with its sign.
    void Int(std::int64_t v) {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, v).ptr;
        Field(text, end);
    }
    // With `decimals` digits after the point: a measured figure's own.
    void Real(double v, int decimals) {
        char text[40];
        const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals).ptr;
        Field(text, end);
    }
    // The text goes in unescaped, so it must hold no tab, newline or backslash, which COPY's text
    // format reads as its own signs. An empty string is stored as an empty text, not as NULL.
    void Text(const char* v) { Field(v, v + std::strlen(v)); }
    void Null() { Field("\\N", "\\N" + 2); }
    // Field leaves a tab after each value, so the row's last tab is turned into its newline. At
    // least one field must come first. Flushing only here means that a chunk ends at a row's end.
    void EndRow() {
        buffer_.back() = '\n';
        if (buffer_.size() >= Chunk) Flush();
    }
    // Must be called once after the last row; the destructor only closes the connection. Errors in
    // the rows, such as a wrong column count, come back in the results read here, and libpq wants
    // them read until null.
    void Finish() {
        Flush();
        if (PQputCopyEnd(c_, nullptr) != 1) Fail(std::string("COPY: ") + PQerrorMessage(c_));
        PGresult* r;
        while ((r = PQgetResult(c_)) != nullptr) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK) Fail(std::string("COPY: ") + PQerrorMessage(c_));
            PQclear(r);
        }
    }

private:
    static constexpr std::size_t Chunk = 1 << 20;
    void Field(const char* from, const char* to) {
        buffer_.append(from, to);
        buffer_.push_back('\t');
    }
    void Flush() {
        if (!buffer_.empty() && PQputCopyData(c_, buffer_.data(), static_cast<int>(buffer_.size())) != 1)
            Fail(std::string("COPY: ") + PQerrorMessage(c_));
        buffer_.clear();
    }
    PGconn* c_;
    std::string buffer_;
};

// COPY matches values to columns by position alone, so the order of the names in these three
// statements must be the order of the calls in Work. A column added here needs its call at the
// same place there.
const char* ObservationCopy =
    "COPY observation (id, ut_year, ut_month, ut_day, ut_hour, ut_minute, ut_second, site_latitude, site_longitude, "
    "disk_diameter_mm, diameter_unit, flip_sign, mirror_sign, grid, observer, seeing, personal_factor, notes, sun_ra, "
    "sun_dec, b0, l0, p, diam_minutes, diam_seconds, cr_number, sun_altitude, sun_azimuth, row_source, g, f, r, "
    "g_north, g_south, f_north, f_south, r_north, r_south, k_r) FROM STDIN";
const char* GroupCopy =
    "COPY sunspot_group (id, observation_id, seq, number, measured_spots, spots, latitude, cmd, carrington_long, area, "
    "long_extent, lat_extent, hemisphere) FROM STDIN";
const char* SpotCopy =
    "COPY spot (id, group_id, seq, x_mm, y_mm, squares, on_disk, rho, latitude, longitude, area, cmd, quadrant) "
    "FROM STDIN";

struct Day {
    int Year, Month, DayOfMonth;
    double Groups;  // the day's mean number of groups before an observer's scale
};

// Made once and shared by all observers, so that a busy day is busy for everyone. The cycle's
// level is steady within a month and the noise changes daily.
std::vector<Day> Days(int years, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::lognormal_distribution<double> noise(0.0, 0.25);
    std::vector<Day> days;
    for (int y = FirstYear; y < FirstYear + years; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= orvel::MonthLength(y, m); ++d) {
                // January 1975 gives t = (-1.5 + 0.04) / 11 = -0.13. Subtracting the floor turns
                // that into phase 0.87, late in a cycle, where the level is about 0.16 and the
                // mean about 1.8 groups before noise. At phase 0.5 it peaks at 9.3.
                const double t = (y - 1976.5 + (m - 0.5) / 12) / 11.0;  // cycles since a minimum
                const double phase = t - std::floor(t);
                const double level = std::pow(std::sin(M_PI * phase), 2);
                days.push_back({y, m, d, (0.3 + 9.0 * level) * noise(random)});
            }
    return days;
}

// Each worker fills one of its own and main adds them up. At the largest sizes allowed the spots
// can pass what 32 bits hold.
struct Totals {
    std::int64_t Observations = 0, Groups = 0, Spots = 0;
};

// Observers w, w + workers, ... on their own three streams.
Totals Work(const std::string& address, const std::vector<Day>& days, int observers, int w, int workers,
            std::uint64_t seed) {
    CopyStream obs(address, ObservationCopy), groups(address, GroupCopy), spots(address, SpotCopy);
    Totals t;
    static const char* Seeing[] = {"E", "G", "G", "F", "F", "P"};
    static const char* Quadrant[] = {"NE", "SE", "SW", "NW"};
    for (int o = w; o < observers; o += workers) {
        // Seeding by observer rather than by worker gives each observer the same rows whatever
        // WORKERS is. A draw added or moved below changes everything drawn after it for that
        // observer.
        std::mt19937_64 random(seed * 1000003 + static_cast<std::uint64_t>(o));
        std::uniform_real_distribution<double> unit(0, 1);
        const double scale = 0.6 + 0.6 * unit(random);
        const double latitude = -40 + 100 * unit(random), longitude = -180 + 360 * unit(random);
        char code[16];
        std::snprintf(code, sizeof code, "OBS%03d", o);
        std::geometric_distribution<int> extra(0.25);  // spots beyond the first: mean 3
        for (std::size_t d = 0; d < days.size(); ++d) {
            // A skipped day still counts in d, so ids have gaps but a day keeps its place in each
            // observer's range.
            if (unit(random) > 0.91) continue;
            const Day& day = days[d];
            // The day part runs from 1, so observer 2 on the first day gets 40001. Ids never meet
            // between workers, and no stream has to ask the database for one.
            const std::int64_t id = static_cast<std::int64_t>(o) * 20000 + static_cast<std::int64_t>(d) + 1;
            // The Poisson distribution needs a mean above zero, which the floor of 0.01
            // guarantees.
            std::poisson_distribution<int> count(std::max(0.01, day.Groups * scale));
            // At most 15 groups keeps i within 0 to 14, inside the 16 ids that each observation
            // has for its groups.
            const int g = std::min(15, count(random));
            int f = 0, gn = 0, fn = 0;
            for (int i = 0; i < g; ++i) {
                // The cap of 63 keeps s below the 64 ids of a group. Without it a rare long draw
                // would run into the next group's spot ids.
                const int n = std::min(63, 1 + extra(random));
                const bool north = unit(random) < 0.5;
                const double lat = (north ? 1 : -1) * (5 + 25 * unit(random)), cmd = -70 + 140 * unit(random);
                // Observation 40001 has groups from 640016, and the first of these has spots from
                // 40961024. Large sections pass 32 bits, so the arithmetic is done in 64.
                const std::int64_t gid = id * 16 + i;
                groups.Int(gid);
                groups.Int(id);
                groups.Int(i);
                groups.Int(i + 1);
                groups.Int(n);
                groups.Int(n);
                groups.Real(lat, 2);
                groups.Real(cmd, 2);
                groups.Real(360 * unit(random), 2);
                groups.Real(n * 15 * (0.5 + unit(random)), 1);
                groups.Real(4 * unit(random), 2);
                groups.Real(2 * unit(random), 2);
                groups.Text(north ? "N" : "S");
                groups.EndRow();
                for (int s = 0; s < n; ++s) {
                    // 75 is the radius in millimetres of the 150 mm disk written in the
                    // observation's row. The small random shift spreads a group's spots apart.
                    const double x = 75 * std::sin(cmd * M_PI / 180) + 3 * unit(random);
                    const double y = 75 * std::sin(lat * M_PI / 180) + 3 * unit(random);
                    spots.Int(gid * 64 + s);
                    spots.Int(gid);
                    spots.Int(s);
                    spots.Real(x, 1);
                    spots.Real(y, 1);
                    spots.Real(0.5 + 4 * unit(random), 1);
                    spots.Int(1);
                    spots.Real(std::hypot(x, y) / 75, 4);
                    spots.Real(lat + unit(random), 2);
                    spots.Real(360 * unit(random), 2);
                    spots.Real(15 * (0.5 + unit(random)), 1);
                    spots.Real(cmd + unit(random), 2);
                    spots.Text(Quadrant[(north ? 0 : 1) + (cmd > 0 ? 2 : 0)]);
                    spots.EndRow();
                }
                // These sums must agree with the group and spot rows just written, since the
                // observation's counts are taken from them and not from the database.
                f += n;
                gn += north ? 1 : 0;
                fn += north ? n : 0;
                t.Spots += n;
            }
            t.Groups += g;
            ++t.Observations;
            const double yearAngle = 2 * M_PI * (d % 365) / 365.25;
            // The observation's row goes out after its groups and on another connection. This
            // works only because the foreign keys are off during the load.
            obs.Int(id);
            obs.Int(day.Year);
            obs.Int(day.Month);
            obs.Int(day.DayOfMonth);
            obs.Int(8 + static_cast<int>(8 * unit(random)));
            obs.Int(static_cast<int>(60 * unit(random)));
            obs.Int(0);
            obs.Real(latitude, 4);
            obs.Real(longitude, 4);
            obs.Real(150, 1);
            obs.Text("mm");
            obs.Int(1);
            obs.Int(1);
            obs.Text("mm");
            obs.Text(code);
            obs.Text(Seeing[static_cast<int>(6 * unit(random))]);
            obs.Null();
            obs.Text("");
            obs.Real(24 * (d % 365) / 365.25, 6);
            obs.Real(23.44 * std::sin(yearAngle), 6);
            obs.Real(7.25 * std::sin(yearAngle), 6);
            // The outer fmod turns the 360 that day 0 gives into 0, so the longitude stays from 0
            // up to but not including 360. Day 30 gives 396, then 36, then 324.
            obs.Real(std::fmod(360 - std::fmod(13.2 * static_cast<double>(d), 360), 360), 6);
            obs.Real(26.3 * std::sin(yearAngle + 1), 6);
            obs.Int(16);
            obs.Real(0.5 + 59 * unit(random), 3);
            obs.Int(1625 + static_cast<int>(static_cast<double>(d) / 27.2753));
            obs.Real(10 + 50 * unit(random), 4);
            obs.Real(90 + 180 * unit(random), 4);
            obs.Text("computed");
            obs.Int(g);
            obs.Int(f);
            // Groups of 4 north, 1 south and 7 north give g = 3, f = 12 and r = 42. The north then
            // has 10·2 + 11 = 31 and the south 10·1 + 1 = 11, which add up to r.
            obs.Int(10 * g + f);
            obs.Int(gn);
            obs.Int(g - gn);
            obs.Int(fn);
            obs.Int(f - fn);
            obs.Int(10 * gn + fn);
            obs.Int(10 * (g - gn) + (f - fn));
            obs.Null();
            obs.EndRow();
        }
    }
    obs.Finish();
    groups.Finish();
    spots.Finish();
    return t;
}

// Runs each statement on a connection of its own, `at` at once.
void RunAtOnce(const std::string& address, const std::vector<std::string>& statements, int at) {
    std::vector<std::thread> threads;
    // The threads share this index into the statements and move it only under the lock. Statements
    // start in order but may end in another, so one that needs another finished belongs in a later
    // call, after the join.
    std::size_t next = 0;
    std::mutex lock;
    for (int i = 0; i < at; ++i)
        threads.emplace_back([&] {
            PGconn* c = Connect(address);
            // The setting is per connection, so four at once may use about 4 GB between them for
            // building indexes.
            Run(c, "SET maintenance_work_mem = '1GB'");
            for (;;) {
                std::string sql;
                {
                    std::lock_guard<std::mutex> hold(lock);
                    if (next == statements.size()) break;
                    sql = statements[next++];
                }
                // Run after the lock is released; held any longer, it would make the statements go
                // one by one.
                Run(c, sql);
            }
            PQfinish(c);
        });
    for (std::thread& t : threads) t.join();
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 5) Fail("usage: orvel_bench_make_section ADDRESS [OBSERVERS [YEARS [WORKERS]]]");
    const std::string address = argv[1];
    const int observers = argc > 2 ? std::atoi(argv[2]) : 300;
    const int years = argc > 3 ? std::atoi(argv[3]) : 50;
    const int workers = argc > 4 ? std::atoi(argv[4]) : 4;
    // atoi gives 0 for text that is no number, and the lower limits refuse it.
    if (observers < 1 || observers > 9999 || years < 1 || years > 54 || workers < 1 || workers > 32)
        Fail("OBSERVERS 1 to 9999, YEARS 1 to 54, WORKERS 1 to 32");
    const auto start = std::chrono::steady_clock::now();
    {
        // Opening the log makes its tables, and the block closes it again before their constraints
        // are changed.
        orvel::Result<orvel::LogFile, orvel::LogError> made = orvel::LogFile::Open(address);
        if (!made) Fail(made.Error().Message);
    }
    PGconn* c = Connect(address);
    // The ids are fixed, so a second run into the same database would repeat them, and with the
    // keys dropped nothing would stop it during the load.
    if (Column(c, "SELECT count(*) FROM observation").front() != "0") Fail("the database holds observations already");
    // The keys and indexes of the three tables, set aside while the rows go in.
    const std::string tables = "('observation'::regclass, 'sunspot_group'::regclass, 'spot'::regclass)";
    // The definitions must be read before anything is dropped. Keys of other tables that point at
    // these three are included, as they would block dropping the primary keys. regclass text comes
    // already quoted where needed, hence %s, while the bare constraint name takes %I.
    const std::vector<std::string> foreign = Column(
        c, "SELECT format('ALTER TABLE %s ADD CONSTRAINT %I %s', conrelid::regclass, conname, pg_get_constraintdef(oid))"
           " FROM pg_constraint WHERE contype = 'f' AND (conrelid IN " + tables + " OR confrelid IN " + tables + ")");
    const std::vector<std::string> keys = Column(
        c, "SELECT format('ALTER TABLE %s ADD CONSTRAINT %I %s', conrelid::regclass, conname, pg_get_constraintdef(oid))"
           " FROM pg_constraint WHERE contype IN ('p', 'u') AND conrelid IN " + tables);
    // Indexes behind a constraint are left out, because adding the constraint makes them again.
    const std::vector<std::string> indexes = Column(
        c, "SELECT pg_get_indexdef(i.indexrelid) FROM pg_index i WHERE i.indrelid IN " + tables +
               " AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid)");
    // One transaction, so a failed drop leaves all the constraints in place. Foreign keys go
    // first, since a key they refer to cannot be dropped before them.
    Run(c, "BEGIN");
    for (const std::string& sql : Column(
             c, "SELECT format('ALTER TABLE %s DROP CONSTRAINT %I', conrelid::regclass, conname) FROM pg_constraint"
                " WHERE contype = 'f' AND (conrelid IN " + tables + " OR confrelid IN " + tables + ")"))
        Run(c, sql);
    for (const std::string& sql : Column(
             c, "SELECT format('ALTER TABLE %s DROP CONSTRAINT %I', conrelid::regclass, conname) FROM pg_constraint"
                " WHERE contype IN ('p', 'u') AND conrelid IN " + tables))
        Run(c, sql);
    for (const std::string& sql : Column(
             c, "SELECT format('DROP INDEX %s', i.indexrelid::regclass) FROM pg_index i WHERE i.indrelid IN " + tables +
                    " AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid)"))
        Run(c, sql);
    // From here until RunAtOnce has made them again, the definitions exist only in this process's
    // three vectors.
    Run(c, "COMMIT");

    const std::vector<Day> days = Days(years, 1949);
    std::vector<Totals> totals(static_cast<std::size_t>(workers));
    {
        std::vector<std::thread> threads;
        // Each thread writes only its own element of a vector already at full size, so no lock is
        // needed. Each opens three connections: with the one held here, 4 workers make 13 and 32
        // make 97.
        for (int w = 0; w < workers; ++w)
            threads.emplace_back([&, w] { totals[static_cast<std::size_t>(w)] = Work(address, days, observers, w, workers, 1949); });
        for (std::thread& t : threads) t.join();
    }
    Totals all;
    for (const Totals& t : totals) {
        all.Observations += t.Observations;
        all.Groups += t.Groups;
        all.Spots += t.Spots;
    }
    const double loaded = Seconds(start);
    std::fprintf(stderr, "rows in after %.1f s: %lld observations, %lld groups, %lld spots\n", loaded,
                 static_cast<long long>(all.Observations), static_cast<long long>(all.Groups),
                 static_cast<long long>(all.Spots));
    // Keys first (the foreign keys need them), indexes beside them.
    std::vector<std::string> again = keys;
    again.insert(again.end(), indexes.begin(), indexes.end());
    RunAtOnce(address, again, workers);
    const double indexed = Seconds(start);
    // A separate call, as its statements need the primary keys finished. Adding each foreign key
    // makes the server check the rows already there.
    RunAtOnce(address, foreign, workers);
    const double checked = Seconds(start);
    // COPY with given ids does not move the sequences, so without this the next insert would start
    // among ids in use. With false, the next id is exactly the maximum plus one, or 1 for an empty
    // table.
    for (const char* table : {"observation", "sunspot_group", "spot"})
        Run(c, std::string("SELECT setval(pg_get_serial_sequence('") + table + "', 'id'), (SELECT coalesce(max(id), 0) + 1 FROM " +
                   table + "), false)");
    // Gives the planner statistics on the new rows, so that timed queries do not depend on when
    // autovacuum comes by.
    RunAtOnce(address, {"ANALYZE observation", "ANALYZE sunspot_group", "ANALYZE spot"}, 3);
    // All the times count from the start of the run; a step's own time is the difference between
    // two of them.
    std::fprintf(stderr, "keys and indexes after %.1f s, foreign keys checked after %.1f s, done after %.1f s\n",
                 indexed, checked, Seconds(start));
    PQfinish(c);
    {
        // Opened as a reader would open it, so a database that the program does not accept as a
        // log ends in failure here.
        orvel::Result<orvel::LogFile, orvel::LogError> log = orvel::LogFile::Open(address, {.Access = orvel::LogAccess::ReadOnly});
        if (!log) Fail("the log made is refused: " + log.Error().Message);
    }
    std::printf("%lld observations, %lld groups, %lld spots in %.1f s\n", static_cast<long long>(all.Observations),
                static_cast<long long>(all.Groups), static_cast<long long>(all.Spots), Seconds(start));
    return 0;
}
