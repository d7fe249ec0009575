#include "log/LogSchema.h"

#include <string>
#include <vector>

#include "log/LogStoreText.h"

namespace orvel {

namespace {

// Version 1. The inputs of each observation are the truth; the figures
// beside them are those reduced when the observation was stored, so that a
// report shows what was computed then. Angles are degrees, lengths mm, areas
// millionths of the hemisphere, RA hours. A double that SQLite's REAL would
// not keep to the bit (NaN, -0.0) is an 8-byte BLOB of its IEEE 754 form.
constexpr std::string_view SchemaVersion1 = R"sql(
CREATE TABLE observation (
    id INTEGER PRIMARY KEY,
    ut_year INTEGER NOT NULL,
    ut_month INTEGER NOT NULL,
    ut_day INTEGER NOT NULL,
    ut_hour INTEGER NOT NULL,
    ut_minute INTEGER NOT NULL,
    ut_second INTEGER NOT NULL,
    site_latitude REAL NOT NULL,   -- north positive
    site_longitude REAL NOT NULL,  -- east positive
    disk_diameter_mm REAL NOT NULL,
    diameter_unit TEXT NOT NULL CHECK (diameter_unit IN ('mm', 'in')),  -- the unit the observer gave it in
    flip_sign INTEGER NOT NULL CHECK (flip_sign IN (-1, 1)),
    mirror_sign INTEGER NOT NULL CHECK (mirror_sign IN (-1, 1)),
    grid TEXT NOT NULL CHECK (grid IN ('mm', 'inch')),
    observer TEXT NOT NULL,
    seeing TEXT,
    personal_factor REAL,
    notes TEXT NOT NULL,
    sun_ra REAL NOT NULL,
    sun_dec REAL NOT NULL,
    b0 REAL NOT NULL,
    l0 REAL NOT NULL,
    p REAL NOT NULL,
    diam_minutes INTEGER NOT NULL,
    diam_seconds REAL NOT NULL,
    cr_number INTEGER NOT NULL,
    sun_altitude REAL NOT NULL,
    sun_azimuth REAL NOT NULL,
    row_source TEXT NOT NULL CHECK (row_source IN ('builtin', 'datafile', 'computed')),
    g INTEGER NOT NULL,
    f INTEGER NOT NULL,
    r INTEGER NOT NULL,
    g_north INTEGER NOT NULL,
    g_south INTEGER NOT NULL,
    f_north INTEGER NOT NULL,
    f_south INTEGER NOT NULL,
    r_north INTEGER NOT NULL,
    r_south INTEGER NOT NULL,
    k_r REAL
);
-- One observation per UT instant; also the order of every listing.
CREATE UNIQUE INDEX observation_instant
    ON observation (ut_year, ut_month, ut_day, ut_hour, ut_minute, ut_second);

CREATE TABLE sunspot_group (
    id INTEGER PRIMARY KEY,
    observation_id INTEGER NOT NULL REFERENCES observation (id) ON DELETE CASCADE,
    seq INTEGER NOT NULL,  -- its place among the observation's groups
    number INTEGER NOT NULL,
    noaa_region INTEGER,
    zurich TEXT,
    mcintosh TEXT,
    counted_spots INTEGER,
    hand_hemisphere TEXT CHECK (hand_hemisphere IN ('N', 'S')),
    measured_spots INTEGER NOT NULL,
    spots INTEGER NOT NULL,
    latitude REAL,
    cmd REAL,
    carrington_long REAL,
    area REAL NOT NULL,
    long_extent REAL,
    lat_extent REAL,
    hemisphere TEXT CHECK (hemisphere IN ('N', 'S')),
    UNIQUE (observation_id, number)
);

CREATE TABLE spot (
    id INTEGER PRIMARY KEY,
    group_id INTEGER NOT NULL REFERENCES sunspot_group (id) ON DELETE CASCADE,
    seq INTEGER NOT NULL,  -- its place among the group's spots
    x_mm REAL NOT NULL,
    y_mm REAL NOT NULL,
    squares REAL NOT NULL,
    on_disk INTEGER NOT NULL CHECK (on_disk IN (0, 1)),
    rho REAL,
    latitude REAL,
    longitude REAL,
    area REAL NOT NULL,
    cmd REAL,
    quadrant TEXT CHECK (quadrant IN ('NE', 'SE', 'SW', 'NW'))
);
-- The cascade from a group and the loading of its spots in order.
CREATE INDEX spot_of_group ON spot (group_id, seq);
)sql";

// Standard SQL, as the statements of the series read them (log/LogSeries.cpp):
// the day's card is chosen and each month summed from the first index
// alone, and the butterfly's groups come from the second in their order.
struct ReadIndex {
    std::string_view Name, Sql;
};
constexpr ReadIndex ReadIndexes[] = {
    {"observation_series",
     "CREATE INDEX IF NOT EXISTS observation_series ON observation (ut_year, ut_month, ut_day, ut_hour, ut_minute, "
     "ut_second, seeing, g, f, r, g_north, g_south, f_north, f_south, r_north, r_south, cr_number, l0)"},
    {"sunspot_group_place",
     "CREATE INDEX IF NOT EXISTS sunspot_group_place ON sunspot_group (observation_id, seq, latitude, area, number)"},
};

// Version 2. The image an observation was measured from, and the fit of
// its limb there: one row beside the observation, which goes with it.
constexpr std::string_view SchemaVersionImages = R"sql(
CREATE TABLE observation_image (
    observation_id INTEGER NOT NULL PRIMARY KEY REFERENCES observation (id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('photograph', 'card')),
    width_px INTEGER NOT NULL,
    height_px INTEGER NOT NULL,
    limb_x_px REAL NOT NULL,   -- the limb's centre, pixels from the top-left pixel
    limb_y_px REAL NOT NULL,
    limb_radius_px REAL NOT NULL,
    north_angle REAL NOT NULL,  -- degrees from the image's top towards its left
    mirror INTEGER NOT NULL CHECK (mirror IN (0, 1)),
    limb_rms_px REAL NOT NULL,
    limb_points INTEGER NOT NULL
);
)sql";

// Version 3. A section's log holds the observations of many observers, two
// of whom may observe at the same instant: the log keeps one observation
// per observer and instant. The instant comes first in the index, which
// stays the order of every listing.
constexpr std::string_view SchemaVersionObservers = R"sql(
DROP INDEX observation_instant;
CREATE UNIQUE INDEX observation_instant
    ON observation (ut_year, ut_month, ut_day, ut_hour, ut_minute, ut_second, observer);
)sql";

// The same on a server, where a section's observers share the log, each
// logging in as a role of their own named by their observer code in lower
// case. The tables' owner (the section's coordinator, who made them) reads
// and writes every row; any other role reads every row, and adds, changes
// and removes only the observations of its own code, with their groups,
// spots and images: the server holds each row to it. Who may connect at
// all is the server's to say (the database's CONNECT right). A step that
// adds a table gives it the same rights and policies.
constexpr std::string_view SchemaVersionObserversOnServer = R"sql(
DROP INDEX observation_instant;
CREATE UNIQUE INDEX observation_instant
    ON observation (ut_year, ut_month, ut_day, ut_hour, ut_minute, ut_second, observer);

GRANT SELECT, INSERT, UPDATE, DELETE ON observation, sunspot_group, spot, observation_image TO PUBLIC;

ALTER TABLE observation ENABLE ROW LEVEL SECURITY;
CREATE POLICY orvel_reads ON observation FOR SELECT USING (true);
CREATE POLICY orvel_adds ON observation FOR INSERT WITH CHECK (lower(observer) = current_user);
CREATE POLICY orvel_changes ON observation FOR UPDATE
    USING (lower(observer) = current_user) WITH CHECK (lower(observer) = current_user);
CREATE POLICY orvel_removes ON observation FOR DELETE USING (lower(observer) = current_user);

ALTER TABLE sunspot_group ENABLE ROW LEVEL SECURITY;
CREATE POLICY orvel_reads ON sunspot_group FOR SELECT USING (true);
CREATE POLICY orvel_adds ON sunspot_group FOR INSERT WITH CHECK (EXISTS (SELECT 1 FROM observation o
    WHERE o.id = observation_id AND lower(o.observer) = current_user));
CREATE POLICY orvel_changes ON sunspot_group FOR UPDATE
    USING (EXISTS (SELECT 1 FROM observation o WHERE o.id = observation_id AND lower(o.observer) = current_user))
    WITH CHECK (EXISTS (SELECT 1 FROM observation o WHERE o.id = observation_id AND lower(o.observer) = current_user));
CREATE POLICY orvel_removes ON sunspot_group FOR DELETE USING (EXISTS (SELECT 1 FROM observation o
    WHERE o.id = observation_id AND lower(o.observer) = current_user));

ALTER TABLE spot ENABLE ROW LEVEL SECURITY;
CREATE POLICY orvel_reads ON spot FOR SELECT USING (true);
CREATE POLICY orvel_adds ON spot FOR INSERT WITH CHECK (EXISTS (SELECT 1 FROM sunspot_group g
    JOIN observation o ON o.id = g.observation_id WHERE g.id = group_id AND lower(o.observer) = current_user));
CREATE POLICY orvel_changes ON spot FOR UPDATE
    USING (EXISTS (SELECT 1 FROM sunspot_group g JOIN observation o ON o.id = g.observation_id
                   WHERE g.id = group_id AND lower(o.observer) = current_user))
    WITH CHECK (EXISTS (SELECT 1 FROM sunspot_group g JOIN observation o ON o.id = g.observation_id
                        WHERE g.id = group_id AND lower(o.observer) = current_user));
CREATE POLICY orvel_removes ON spot FOR DELETE USING (EXISTS (SELECT 1 FROM sunspot_group g
    JOIN observation o ON o.id = g.observation_id WHERE g.id = group_id AND lower(o.observer) = current_user));

ALTER TABLE observation_image ENABLE ROW LEVEL SECURITY;
CREATE POLICY orvel_reads ON observation_image FOR SELECT USING (true);
CREATE POLICY orvel_adds ON observation_image FOR INSERT WITH CHECK (EXISTS (SELECT 1 FROM observation o
    WHERE o.id = observation_id AND lower(o.observer) = current_user));
CREATE POLICY orvel_changes ON observation_image FOR UPDATE
    USING (EXISTS (SELECT 1 FROM observation o WHERE o.id = observation_id AND lower(o.observer) = current_user))
    WITH CHECK (EXISTS (SELECT 1 FROM observation o WHERE o.id = observation_id AND lower(o.observer) = current_user));
CREATE POLICY orvel_removes ON observation_image FOR DELETE USING (EXISTS (SELECT 1 FROM observation o
    WHERE o.id = observation_id AND lower(o.observer) = current_user));
)sql";

// Version 4. A card counted but not measured keeps its counts by hemisphere
// (all four or none), and has no groups; its g, f and R columns hold the
// numbers made of them. A card with neither groups nor counts is a spotless
// day, R = 0, as every card of earlier versions without groups already was.
constexpr std::string_view SchemaVersionCounts = R"sql(
ALTER TABLE observation ADD COLUMN counted_north_groups INTEGER CHECK (counted_north_groups >= 0);
ALTER TABLE observation ADD COLUMN counted_north_spots INTEGER CHECK (counted_north_spots >= 0);
ALTER TABLE observation ADD COLUMN counted_south_groups INTEGER CHECK (counted_south_groups >= 0);
ALTER TABLE observation ADD COLUMN counted_south_spots INTEGER CHECK (counted_south_spots >= 0);
)sql";

constexpr SchemaStep ProgramSteps[] = {
    {1, SchemaVersion1},
    {2, SchemaVersionImages},
    {3, SchemaVersionObservers, SchemaVersionObserversOnServer},
    {4, SchemaVersionCounts},
};

// The step's SQL in the engine's own words.
std::string StepSql(const store::Connection& db, const SchemaStep& step) {
    if (db.Kind() != store::Engine::Postgres) return std::string(step.Sql);
    return step.PostgresSql.empty() ? store::PostgresDefinitions(step.Sql) : std::string(step.PostgresSql);
}

}  // namespace

std::span<const SchemaStep> LogSchemaSteps() { return ProgramSteps; }

void MakeReadIndexes(sqlite::Database& db) {
    // Another program writing now is not waited for: the next open makes them.
    const std::chrono::milliseconds wait = db.BusyTimeout();
    db.SetBusyTimeout(std::chrono::milliseconds(0));
    struct Restore {
        sqlite::Database& Db;
        std::chrono::milliseconds Wait;
        ~Restore() { Db.SetBusyTimeout(Wait); }
    } restore{db, wait};
    for (const ReadIndex& index : ReadIndexes) {
        // Looked for first, so that a log that has them is opened without
        // taking the write lock.
        {
            sqlite::Statement st = db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1");
            if (!st) return;
            st.BindText(1, index.Name);
            const int rc = st.Step();
            if (rc == SQLITE_ROW) continue;
            if (rc != SQLITE_DONE) return;
        }
        Result<sqlite::Transaction, LogError> t = sqlite::Transaction::Begin(db, sqlite::Transaction::Kind::Write);
        if (!t) return;
        if (!db.Execute(std::string(index.Sql))) return;
        if (!t->Commit()) return;
    }
}

void MakeReadIndexes(store::Connection& db) {
    for (const ReadIndex& index : ReadIndexes) {
        Result<bool, LogError> has = db.Has(index.Name);
        if (!has || *has) continue;
        Result<store::Transaction, LogError> t = store::Transaction::Begin(db, store::Transaction::Kind::Write);
        if (!t) return;
        if (!db.Execute(std::string(index.Sql))) return;  // not the owner, or locked: the next open tries again
        if (!t->Commit()) return;
    }
}

int SchemaVersionOf(std::span<const SchemaStep> steps) { return steps.empty() ? 0 : steps.back().Version; }

Result<Done, LogError> MigrateLog(store::Connection& db, std::span<const SchemaStep> steps) {
    Result<store::Transaction, LogError> t = store::Transaction::Begin(db, store::Transaction::Kind::Schema);
    if (!t) return t.Error();
    // Read once the lock is held: another program may just have run the steps.
    Result<store::Mark, LogError> mark = db.ReadMark();
    if (!mark) return mark.Error();
    int version = mark->Version;
    bool ran = false;
    for (const SchemaStep& step : steps) {
        if (version >= step.Version) continue;  // had it already, or another program just ran it
        if (version != step.Version - 1)
            return db.Damaged("its log version " + std::to_string(version) + " has no step to version " +
                              std::to_string(step.Version));
        Result<Done, LogError> done = db.Execute(StepSql(db, step));
        if (!done) {
            // A step that fails because the definitions, with the steps
            // before it, no longer read is refused for the file's damage.
            Result<Done, LogError> reads = db.ReadSchemaAgain();
            return reads ? done.Error() : reads.Error();
        }
        version = step.Version;
        ran = true;
    }
    if (!ran) return Done{};
    Result<Done, LogError> versioned = db.WriteMark({LogApplicationId, version});
    if (!versioned) return versioned.Error();
    // A file whose tables an older version never had whole is refused before
    // anything of this program is committed to it.
    Result<std::string, LogError> missing = MissingSchema(db, version);
    if (!missing) return missing.Error();
    if (!missing->empty()) return db.Damaged(*missing);
    Result<Done, LogError> reads = db.ReadSchemaAgain();
    if (!reads) return reads.Error();
    return t->Commit();
}

Result<std::string, LogError> MissingSchema(store::Connection& db, std::optional<int> version) {
    struct Table {
        std::string_view Name;
        std::span<const std::string_view> Columns;
    };
    const Table tables[] = {
        {"observation", ObservationColumns},
        {"sunspot_group", GroupColumns},
        {"spot", SpotColumns},
    };
    for (const Table& table : tables) {
        Result<std::vector<std::string>, LogError> have = db.ColumnsOf(table.Name);
        if (!have) return have.Error();
        if (have->empty()) return "it has no " + std::string(table.Name) + " table";
        if (!version) continue;
        const auto has = [&](std::string_view name) {
            for (const std::string& c : *have)
                if (c == name) return true;
            return false;
        };
        if (!has("id")) return "its " + std::string(table.Name) + " table has no id column";
        const auto later = [&](std::string_view column) {
            for (const LaterColumn& c : LaterColumns)
                if (c.Table == table.Name && c.Column == column && c.Version > *version) return true;
            return false;
        };
        for (std::string_view column : table.Columns)
            if (!has(column) && !later(column)) return "its " + std::string(table.Name) + " table has no " + std::string(column) + " column";
    }
    return std::string();
}

}  // namespace orvel
