/*
 * Builds sample observations, compares records and figures bit by bit, and runs raw SQL behind the
 * log, for tests that use SQLite files or a PostgreSQL server. LogTestsOnServer picks the engine.
 * In server mode a file name is turned into a database held in the map behind ServerLogs, so that
 * MustOpen and the Raw functions given the same path within one test reach the same data. A
 * listener registered before the tests start empties that map after each test. The comparisons
 * report through gtest expectations, while MustOpen and RawExec throw when the log or the SQL
 * fails.
 */
#include "LogTestSupport.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <stdexcept>

#include "StoreTestSupport.h"
#include "foundation/FixedText.h"

namespace orveltest {

using namespace orvel;

namespace {

// On the server, each log file a test names is a database of its own,
// dropped when the test ends.
struct ServerLog {
    std::string Path;  // as the test named it
    // Null only in an entry that operator[] has just made, until ServerLogAddress fills it; the
    // entry owns the database object, so clearing the map destroys it.
    std::unique_ptr<ServerDatabase> Db;
};
std::map<std::string, ServerLog>& ServerLogs() {
    // A local static is built on the first call, so the map does not depend on the order in which
    // globals are initialized.
    static std::map<std::string, ServerLog> logs;
    return logs;
}

// gtest calls OnTestEnd after the test body has finished and its fixture is destroyed, so logs and
// connections held there are gone before their databases are.
class DropServerLogs : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { ServerLogs().clear(); }
};

// Every test skipped when the tests are to run on a server there is not.
class NeedsServer : public testing::Environment {
public:
    void SetUp() override {
        if (!TestServer())
            GTEST_SKIP() << "ORVEL_TEST_PG is not set: no PostgreSQL server to run the log's tests on";
    }
};

// A constant whose initializer is run for its effect: the listener and the environment have to be
// registered before RUN_ALL_TESTS. gtest takes ownership of both objects, so nothing here deletes
// them. On SQLite neither is registered.
const bool ServerModeSetUp = [] {
    if (LogTestsOnServer()) {
        testing::UnitTest::GetInstance()->listeners().Append(new DropServerLogs);
        testing::AddGlobalTestEnvironment(new NeedsServer);
    }
    return true;
}();

// The server's database that stands for the file `path` of the working folder.
std::string ServerLogAddress(const std::string& path) {
    // The key is the full path tidied as text, so "a.db" and "./a.db" in one folder share a
    // database, while the same name in another working folder gets its own. Nothing has to exist
    // on disk for this.
    const std::string key = (std::filesystem::current_path() / path).lexically_normal().string();
    ServerLog& log = ServerLogs()[key];
    // Only the first use of a key makes a database; later uses keep it, along with the spelling of
    // the path first given.
    if (!log.Db) log = {path, std::make_unique<ServerDatabase>()};
    return log.Db->Address();
}

// Each call opens a new connection, which the caller owns and which closes when the pointer goes.
std::unique_ptr<store::Connection> ServerLogConnection(const std::string& path) {
    Result<std::unique_ptr<store::Connection>, LogError> c = store::Open(ServerLogAddress(path));
    if (!c) throw std::runtime_error("cannot open the server's log: " + c.Error().Message);
    return std::move(*c);
}

// Compares bytes because == would not do: it holds 0.0 and -0.0 equal, and a NaN unequal to
// itself.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// 17 significant digits tell any two different finite doubles apart, so a mismatch in the last bit
// still prints as two different numbers. The sign is noted apart from the digits, so -1.5 prints
// as "-1.5 (sign set)".
std::string Bits(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v << (std::signbit(v) ? " (sign set)" : "");
    return s.str();
}

void ExpectBits(double a, double b, const char* what) {
    EXPECT_TRUE(SameBits(a, b)) << what << ": " << Bits(a) << " against " << Bits(b);
}

void ExpectBits(const std::optional<double>& a, const std::optional<double>& b, const char* what) {
    // ASSERT leaves this function only, not the caller's test; it has to come before *b is read,
    // since b may be empty when a is not.
    ASSERT_EQ(a.has_value(), b.has_value()) << what;
    if (a) ExpectBits(*a, *b, what);
}

sqlite3* RawOpen(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite may hand back a handle even when the open fails, and it still has to be closed.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path);
    }
    // Waits up to 5 seconds for a lock that another connection holds, such as that of a log the
    // test has open, before giving up as busy.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

}  // namespace

Observation SampleObservation() {
    Observation o;
    o.Instant = UTInstant{2001, 6, 15, 10, 30, 0};
    o.Site = ObserverSite{51.5, -0.1};
    o.Card = CardSetup{152.4, DiameterUnit::Inches, -1, 1, GridSize::TwentyFifthInch};
    o.Observer = "OBSV";
    o.Seeing = 'G';
    o.PersonalFactor = 0.85;
    // A comma, double quotes, a semicolon and a character outside ASCII: text that a mistake in
    // quoting or encoding would change.
    o.Notes = "Thin cirrus, \"seeing\" 3; 5\u00b0 haze in the east";

    Group north;
    north.Number = 1;
    north.NoaaRegion = 9502;
    north.Zurich = 'D';
    north.McIntosh = "Dac";
    // The -0.0 shows a lost sign only because ExpectBits compares bytes, and the last spot has an
    // area of 0 squares.
    north.Spots = {{0, {12.5, -30.25, 14}}, {0, {-0.0, -33.0, 3}}, {0, {15.75, -28.5, 0}}};

    Group south;
    south.Number = 2;
    south.Zurich = 'C';
    south.McIntosh = "Cso";
    south.CountedSpots = 5;
    south.Spots = {{0, {-20.0, 35.5, 6}}, {0, {-22.5, 33.0, 2.5}}};

    // Near the limb, where the area is foreshortened; its hand hemisphere
    // gives way to the spot's own.
    Group nearLimb;
    nearLimb.Number = 4;
    nearLimb.HandHemisphere = Hemisphere::North;
    nearLimb.Spots = {{0, {74.0, 10.0, 1}}};

    Group byHand;
    byHand.Number = 3;
    byHand.Zurich = 'A';
    byHand.McIntosh = "Axx";
    byHand.CountedSpots = 1;
    byHand.HandHemisphere = Hemisphere::South;

    // The numbers run 1, 2, 4, 3 on purpose of order: ExpectSameRecord compares groups by
    // position, so a copy sorted by number would fail.
    o.Groups = {north, south, nearLimb, byHand};
    return o;
}

// Spots step along a line from x = -30, y = 20: spot 99 is at 19.5, -4.75. Spot 100 starts again
// at x = -30 with y = 19.9, because i / 100 is a whole-number division that adds a step of 0.1 for
// each round. Squares cycle from 1 to 7, so spot 100 has 3. Site and card keep their defaults, and
// 0 spots leaves a group with none.
Observation SmallObservation(const UTInstant& t, int spots) {
    Observation o;
    o.Instant = t;
    o.Observer = "OBSV";
    Group& g = o.Groups.emplace_back();
    g.Number = 1;
    // On the disk however many: the run goes round again after 100 spots.
    for (int i = 0; i < spots; ++i)
        g.Spots.push_back({0, {-30.0 + (i % 100) * 0.5, 20.0 - (i % 100) * 0.25 - i / 100 * 0.1, 1.0 + i % 7}});
    return o;
}

// With `ids` false the ids of the observation, its groups and its spots are left out, so equal
// inputs stored under different ids compare as the same. Groups and spots are matched by position.
void ExpectSameRecord(const Observation& a, const Observation& b, bool ids) {
    if (ids) {
        EXPECT_EQ(a.Id, b.Id);
    }
    EXPECT_EQ(a.Instant.UTYear, b.Instant.UTYear);
    EXPECT_EQ(a.Instant.UTMonth, b.Instant.UTMonth);
    EXPECT_EQ(a.Instant.UTDay, b.Instant.UTDay);
    EXPECT_EQ(a.Instant.UTHour, b.Instant.UTHour);
    EXPECT_EQ(a.Instant.UTMinute, b.Instant.UTMinute);
    EXPECT_EQ(a.Instant.UTSecond, b.Instant.UTSecond);
    ExpectBits(a.Site.Latitude, b.Site.Latitude, "site latitude");
    ExpectBits(a.Site.Longitude, b.Site.Longitude, "site longitude");
    ExpectBits(a.Card.DiskDiameter, b.Card.DiskDiameter, "disk diameter");
    EXPECT_EQ(a.Card.Unit, b.Card.Unit);
    EXPECT_EQ(a.Card.FlipSign, b.Card.FlipSign);
    EXPECT_EQ(a.Card.MirrorSign, b.Card.MirrorSign);
    EXPECT_EQ(a.Card.Grid, b.Card.Grid);
    EXPECT_EQ(a.Observer, b.Observer);
    EXPECT_EQ(a.Seeing, b.Seeing);
    ExpectBits(a.PersonalFactor, b.PersonalFactor, "personal factor");
    EXPECT_EQ(a.Notes, b.Notes);
    EXPECT_EQ(a.Counted, b.Counted);
    // Stops here when only one side has an image, since both are dereferenced below.
    ASSERT_EQ(a.Image.has_value(), b.Image.has_value());
    if (a.Image) {
        const ImageSource &x = *a.Image, &y = *b.Image;
        EXPECT_EQ(x.Name, y.Name);
        EXPECT_EQ(x.Kind, y.Kind);
        EXPECT_EQ(x.WidthPx, y.WidthPx);
        EXPECT_EQ(x.HeightPx, y.HeightPx);
        ExpectBits(x.CentreXPx, y.CentreXPx, "limb x");
        ExpectBits(x.CentreYPx, y.CentreYPx, "limb y");
        ExpectBits(x.RadiusPx, y.RadiusPx, "limb radius");
        ExpectBits(x.NorthAngleDeg, y.NorthAngleDeg, "north angle");
        EXPECT_EQ(x.Mirror, y.Mirror);
        ExpectBits(x.FitRmsPx, y.FitRmsPx, "limb rms");
        EXPECT_EQ(x.LimbPoints, y.LimbPoints);
    }
    // The loop runs to a's size and indexes b with it, so unequal sizes must end the comparison
    // first; the spots are guarded in the same way.
    ASSERT_EQ(a.Groups.size(), b.Groups.size());
    for (std::size_t i = 0; i < a.Groups.size(); ++i) {
        const Group &x = a.Groups[i], &y = b.Groups[i];
        // Puts the group's number into each failure message raised within this turn of the loop.
        SCOPED_TRACE("group " + std::to_string(x.Number));
        if (ids) {
            EXPECT_EQ(x.Id, y.Id);
        }
        EXPECT_EQ(x.Number, y.Number);
        EXPECT_EQ(x.NoaaRegion, y.NoaaRegion);
        EXPECT_EQ(x.Zurich, y.Zurich);
        EXPECT_EQ(x.McIntosh, y.McIntosh);
        EXPECT_EQ(x.CountedSpots, y.CountedSpots);
        EXPECT_EQ(x.HandHemisphere, y.HandHemisphere);
        ASSERT_EQ(x.Spots.size(), y.Spots.size());
        for (std::size_t j = 0; j < x.Spots.size(); ++j) {
            SCOPED_TRACE("spot " + std::to_string(j));
            if (ids) {
                EXPECT_EQ(x.Spots[j].Id, y.Spots[j].Id);
            }
            ExpectBits(x.Spots[j].Measure.X, y.Spots[j].Measure.X, "x");
            ExpectBits(x.Spots[j].Measure.Y, y.Spots[j].Measure.Y, "y");
            ExpectBits(x.Spots[j].Measure.Squares, y.Spots[j].Measure.Squares, "squares");
        }
    }
}

void ExpectSameFigures(const ObservationFigures& a, const ObservationFigures& b) {
    const SolarFigures &s = a.Sun, &t = b.Sun;
    ExpectBits(s.SunRA, t.SunRA, "SunRA");
    ExpectBits(s.SunDec, t.SunDec, "SunDec");
    ExpectBits(s.B0, t.B0, "B0");
    ExpectBits(s.L0, t.L0, "L0");
    ExpectBits(s.P, t.P, "P");
    EXPECT_EQ(s.DiamMinutes, t.DiamMinutes);
    ExpectBits(s.DiamSeconds, t.DiamSeconds, "DiamSeconds");
    EXPECT_EQ(s.CRNumber, t.CRNumber);
    ExpectBits(s.SunAltitude, t.SunAltitude, "SunAltitude");
    ExpectBits(s.SunAzimuth, t.SunAzimuth, "SunAzimuth");
    EXPECT_EQ(s.Source, t.Source);

    const SunspotNumbers &m = a.Numbers, &n = b.Numbers;
    EXPECT_EQ(m.g, n.g);
    EXPECT_EQ(m.f, n.f);
    EXPECT_EQ(m.R, n.R);
    EXPECT_EQ(m.gN, n.gN);
    EXPECT_EQ(m.gS, n.gS);
    EXPECT_EQ(m.fN, n.fN);
    EXPECT_EQ(m.fS, n.fS);
    EXPECT_EQ(m.RN, n.RN);
    EXPECT_EQ(m.RS, n.RS);
    ExpectBits(m.kR, n.kR, "kR");

    ASSERT_EQ(a.Groups.size(), b.Groups.size());
    // Spots is a list of lists indexed by group, so the loop below needs one inner list for each
    // group on both sides.
    ASSERT_EQ(a.Spots.size(), b.Spots.size());
    for (std::size_t i = 0; i < a.Groups.size(); ++i) {
        SCOPED_TRACE("group figures " + std::to_string(i));
        const GroupFigures &g = a.Groups[i], &h = b.Groups[i];
        EXPECT_EQ(g.MeasuredSpots, h.MeasuredSpots);
        EXPECT_EQ(g.Spots, h.Spots);
        ExpectBits(g.Latitude, h.Latitude, "Latitude");
        ExpectBits(g.Cmd, h.Cmd, "Cmd");
        ExpectBits(g.CarringtonLong, h.CarringtonLong, "CarringtonLong");
        ExpectBits(g.Area, h.Area, "Area");
        ExpectBits(g.LongExtent, h.LongExtent, "LongExtent");
        ExpectBits(g.LatExtent, h.LatExtent, "LatExtent");
        EXPECT_EQ(g.Hemisphere, h.Hemisphere);
        ASSERT_EQ(a.Spots[i].size(), b.Spots[i].size());
        for (std::size_t j = 0; j < a.Spots[i].size(); ++j) {
            SCOPED_TRACE("spot figures " + std::to_string(j));
            const SpotFigures &p = a.Spots[i][j], &q = b.Spots[i][j];
            // A spot's position may be absent; both sides must agree on that before either is
            // dereferenced.
            ASSERT_EQ(p.Reduced.Position.has_value(), q.Reduced.Position.has_value());
            if (p.Reduced.Position) {
                ExpectBits(p.Reduced.Position->SpotRho, q.Reduced.Position->SpotRho, "SpotRho");
                ExpectBits(p.Reduced.Position->SpotLat, q.Reduced.Position->SpotLat, "SpotLat");
                ExpectBits(p.Reduced.Position->SpotLong, q.Reduced.Position->SpotLong, "SpotLong");
            }
            ExpectBits(p.Reduced.GridSquareArea, q.Reduced.GridSquareArea, "GridSquareArea");
            ExpectBits(p.Reduced.Area, q.Reduced.Area, "Area");
            EXPECT_EQ(p.Reduced.LatLabel, q.Reduced.LatLabel);
            EXPECT_EQ(p.Reduced.LongLabel, q.Reduced.LongLabel);
            EXPECT_EQ(p.Reduced.AreaLabel.text, q.Reduced.AreaLabel.text);
            EXPECT_EQ(p.Reduced.AreaLabel.red, q.Reduced.AreaLabel.red);
            ExpectBits(p.Cmd, q.Cmd, "Cmd");
            EXPECT_EQ(p.Quadrant, q.Quadrant);
        }
    }
}

void ExpectSameLogged(const LoggedObservation& a, const LoggedObservation& b) {
    ExpectSameRecord(a.Record, b.Record, true);
    ExpectSameFigures(a.Figures, b.Figures);
}

bool LogTestsOnServer() {
    const char* engine = std::getenv("ORVEL_LOG_TEST_ENGINE");
    // The view makes this a comparison of text, not of pointers. Only exactly "postgres" selects
    // the server; an unset variable or another value means SQLite files.
    return engine && std::string_view(engine) == "postgres";
}

// Works on its own copy of the message. On SQLite the map is empty, so the message comes back
// unchanged.
std::string FileNamed(std::string message) {
    for (const auto& [key, log] : ServerLogs()) {
        const std::string name = LogName(log.Db->Address());
        // Each search starts again from the front, so the loop relies on the test's path not
        // containing the database's name.
        for (std::size_t at; (at = message.find(name)) != std::string::npos;) message.replace(at, name.size(), log.Path);
    }
    return message;
}

std::string LogAddress(const std::string& path) {
    // A path that is already a server address is passed through, not taken for a file name.
    return LogTestsOnServer() && !IsServerLog(path) ? ServerLogAddress(path) : path;
}

LogFile MustOpen(const std::string& path, const LogOpenOptions& options) {
    Result<LogFile, LogError> log = LogFile::Open(LogAddress(path), options);
    if (!log) throw std::runtime_error("the log did not open: " + log.Error().Message);
    return std::move(*log);
}

std::map<std::string, std::string> FolderBytes() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path())) {
        std::string& digest = files[entry.path().filename().string()];
        // The listing does not go into subfolders: one shows up by name only, and changes inside
        // it are not noticed.
        if (!entry.is_regular_file()) {
            digest = "not a file";
            continue;
        }
        std::ifstream f(entry.path(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        // FNV-1a: enough to tell a changed byte, and short to print.
        std::uint64_t hash = 0xcbf29ce484222325ull;
        // The cast matters where char is signed: a byte of 0x80 or above would otherwise be
        // sign-extended and flip the hash's upper bits too. The product is meant to wrap at 64
        // bits.
        for (const char c : s.str()) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        // An empty file gives "0 bytes" and the hash's starting value.
        digest = std::to_string(s.str().size()) + " bytes, " + std::to_string(hash);
    }
    return files;
}

void ExpectFolderUntouched(const std::map<std::string, std::string>& before, bool companions) {
    std::map<std::string, std::string> after = FolderBytes();
    if (companions) {
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::string name = std::string(DefaultLogFileName) + suffix;
            // Only a companion that is new is forgiven. One that was there before stays in the
            // comparison, so its change or loss still fails.
            if (!before.contains(name)) after.erase(name);
        }
    }
    EXPECT_EQ(after, before);
}

void RawExec(const std::string& path, const std::string& sql) {
    if (LogTestsOnServer()) {
        Result<Done, LogError> done = ServerLogConnection(path)->Execute(sql);
        if (!done) throw std::runtime_error(sql + ": " + done.Error().Message);
        return;
    }
    sqlite3* db = RawOpen(path);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases SQLite's text; the handle is closed before the throw
    // below, so a failed statement leaves no connection open.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(sql + ": " + message);
}

// Gives the first column of the first row. SQL that does not prepare gives "(no row)" just as an
// empty result does, so a typing slip in the query does not throw.
std::string RawText(const std::string& path, const std::string& sql) {
    if (LogTestsOnServer()) {
        // Declared before the statement, so that it is destroyed after it.
        std::unique_ptr<store::Connection> c = ServerLogConnection(path);
        store::Statement st = c->Prepare(sql);
        if (!st || st.Next() != store::Step::Row) return "(no row)";
        // Integer, real and text are tried in turn, the first with a value deciding the form.
        // Infinities are spelled as SQLite spells them, so that one expected text serves both
        // engines.
        if (const std::optional<std::int64_t> i = st.Integer(0)) return std::to_string(*i);
        if (const std::optional<double> r = st.Real(0)) return std::isinf(*r) ? (*r > 0 ? "Inf" : "-Inf") : ShortestText(*r);
        return st.Text(0).value_or("");
    }
    sqlite3* db = RawOpen(path);
    sqlite3_stmt* st = nullptr;
    std::string value = "(no row)";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The text was copied into `value` first, as finalizing frees the column's buffer. Finalizing
    // comes before closing, because sqlite3_close refuses while a statement is open; on a null
    // statement it does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

// -1 stands for no row and for SQL that does not prepare, so a query whose true answer may be -1
// cannot be told from a failed one. SQLite converts what is not an integer, a NULL to 0, while the
// server's branch gives -1 when Integer has no value.
std::int64_t RawInteger(const std::string& path, const std::string& sql) {
    if (LogTestsOnServer()) {
        std::unique_ptr<store::Connection> c = ServerLogConnection(path);
        store::Statement st = c->Prepare(sql);
        if (!st || st.Next() != store::Step::Row) return -1;
        return st.Integer(0).value_or(-1);
    }
    sqlite3* db = RawOpen(path);
    sqlite3_stmt* st = nullptr;
    std::int64_t value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

}  // namespace orveltest
