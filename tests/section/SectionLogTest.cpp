// A section's shared log on both engines: observers' own logs sent to it,
// the factors and the index worked out from what it holds against values
// worked by hand, the same bits from either engine, and on the server each
// observer held to their own observations by the server itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "log/LogStore.h"
#include "log/LogTestSupport.h"
#include "log/SectionRoles.h"
#include "log/StoreTestSupport.h"
#include "section/SectionLog.h"

using namespace orvel;
using namespace orvel::section;
using namespace orveltest;

namespace {

const std::string SilsoExcerpt = std::string(ORVEL_SOURCE_DIR) + "/tests/data/section/SN_d_tot_V2.0-excerpt.csv";

// A card of `north` and `south` groups, each counted with one spot and
// given its hemisphere by hand: R = 11 for each group.
Observation Card(const std::string& observer, int day, int hour, int north, int south) {
    Observation o;
    o.Instant = UTInstant{2014, 2, day, hour, 0, 0};
    o.Observer = observer;
    o.Seeing = 'G';
    for (int i = 0; i < north + south; ++i) {
        Group& g = o.Groups.emplace_back();
        g.Number = i + 1;
        g.CountedSpots = 1;
        g.HandHemisphere = i < north ? Hemisphere::North : Hemisphere::South;
    }
    return o;
}

// Three observers whose counts stand in fixed proportions on 1 to 5
// February 2014: A's R is 44m (2m groups in each hemisphere) on the m-th
// day, B's twice that, C's half; the 6th is a spotless day for all, and A's
// card of the 4th was counted, not measured. A has a second, worse card of
// each day, which the day's choice passes over.
struct SmallSection {
    std::string A, B, C;  // their codes
};

void WriteOwnLogs(const SmallSection& s) {
    YearTables years;
    for (const std::string* code : {&s.A, &s.B, &s.C}) {
        LogFile own = MustOpen(*code + ".sqlite");
        const int per = code == &s.A ? 2 : code == &s.B ? 4 : 1;  // groups a hemisphere, times m
        for (int m = 1; m <= 6; ++m) {
            const int n = m == 6 ? 0 : per * m;
            Observation card = Card(*code, m, 10, n, n);
            if (code == &s.A && m == 4) {
                // Counted, not measured: the same counts go as g and f.
                card.Groups.clear();
                card.Counted = CountedCard{{n, n}, {n, n}};
            }
            ASSERT_LOG_OK(own.AddObservation(card, years));
            if (code == &s.A) {
                Observation worse = Card(*code, m, 9, 1, 0);
                worse.Seeing = 'P';
                ASSERT_LOG_OK(own.AddObservation(worse, years));
            }
        }
    }
}

class SectionOnEngine : public testing::TestWithParam<store::Engine> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SERVER(GetParam());
        db_ = std::make_unique<EngineDatabase>(GetParam(), "section.sqlite");
        section_ = {UniqueObserverCode('A'), UniqueObserverCode('B'), UniqueObserverCode('C')};
        if (ServerDatabase* server = db_->Server()) {
            coordinator_ = server->AddressAs(server->MakeOwner("coordinator", "coordinator's secret"),
                                             "coordinator's secret");
            for (const std::string* code : {&section_.A, &section_.B, &section_.C})
                observer_[*code] = server->AddressAs(server->MakeObserverRole(*code, *code + " secret"),
                                                     *code + " secret");
        }
    }

    bool OnServer() const { return db_->Server() != nullptr; }
    // The section as its coordinator, and as an observer, opens it.
    std::string Coordinator() const { return OnServer() ? coordinator_ : db_->Address(); }
    std::string As(const std::string& code) const { return OnServer() ? observer_.at(code) : db_->Address(); }

    // Every observer's own log sent by the observer, once the coordinator
    // has made the section.
    void Submit() {
        WriteOwnLogs(section_);
        { LogFile made = MustOpen(Coordinator()); }
        for (const std::string* code : {&section_.A, &section_.B, &section_.C}) {
            LogFile own = MustOpen(*code + ".sqlite", {.Access = LogAccess::ReadOnly});
            LogFile section = MustOpen(As(*code));
            Result<Submission, LogError> sent = SubmitToSection(own, section, *code, std::nullopt);
            ASSERT_LOG_OK(sent);
            EXPECT_EQ(sent->Sent, code == &section_.A ? 12u : 6u);
            EXPECT_EQ(sent->Replaced, 0u);
        }
    }

    std::unique_ptr<EngineDatabase> db_;
    SmallSection section_;
    std::string coordinator_;
    std::map<std::string, std::string> observer_;
};

const PersonalFactor& FactorOf(const SectionFactors& f, const std::string& code) {
    for (const PersonalFactor& p : f.Factors)
        if (p.Observer == code) return p;
    throw std::runtime_error("no factor of " + code);
}

INSTANTIATE_TEST_SUITE_P(Engines, SectionOnEngine, testing::Values(store::Engine::Sqlite, store::Engine::Postgres),
                         EngineName);

}  // namespace

// The section's own factors are those of counts in fixed proportions (B
// twice A, C half of A): 1 : 1/2 : 2, scaled so that the section's k·R add
// up to its R, 3·kA·ΣA = 3.5·ΣA: kA = 7/6, kB = 7/12, kC = 7/3, with no
// spread; and every day's index is kA·R of A: 7/6·44m, its north half that.
// Against SILSO (94, 118, 127, 144, 167 on 1 to 5 February 2014), A's
// day factors are 47/22, 59/44, 127/132, 9/11, 167/220: kA = 361/300, its
// spread sqrt(1408457/4356000); B's half those, C's twice.
TEST_P(SectionOnEngine, FactorsAndIndexOfASmallSectionByHand) {
    ASSERT_NO_FATAL_FAILURE(Submit());
    LogFile section = MustOpen(Coordinator(), {.Access = LogAccess::ReadOnly});
    Result<std::vector<ObserverDay>, LogError> counts = ReadObserverDays(section, {2014, 2, 1}, {2014, 2, 28});
    ASSERT_LOG_OK(counts);
    ASSERT_EQ(counts->size(), 18u);  // A's worse cards passed over
    EXPECT_EQ(CountsProblem(*counts), "");
    const auto& [a, b, c] = section_;

    const SectionFactors own = FactorsOf(*counts, Reference::Section, {}, {.MinimumDays = 5});
    EXPECT_TRUE(own.Converged);
    const std::pair<const std::string*, double> expected[] = {{&a, 7.0 / 6.0}, {&b, 7.0 / 12.0}, {&c, 7.0 / 3.0}};
    for (const auto& [code, k] : expected) {
        const PersonalFactor& f = FactorOf(own, *code);
        EXPECT_EQ(f.CommonDays, 5) << *code;  // the spotless day is no common day
        ASSERT_TRUE(f.K && f.Spread) << *code;
        EXPECT_NEAR(*f.K, k, 1e-12) << *code;
        EXPECT_NEAR(*f.Spread, 0.0, 1e-12) << *code;
    }
    const std::vector<DailyIndex> days = DailySectionIndex(*counts, own.Factors);
    ASSERT_EQ(days.size(), 6u);
    for (int m = 1; m <= 6; ++m) {
        const DailyIndex& d = days[m - 1];
        EXPECT_EQ(d.Day, (orvel::CalendarDate{2014, 2, m}));
        EXPECT_EQ(d.Observers, 3);
        const double index = m == 6 ? 0.0 : 7.0 / 6.0 * 44 * m;
        EXPECT_NEAR(d.Total.Mean, index, 1e-9);
        EXPECT_NEAR(d.North.Mean, index / 2, 1e-9);
        EXPECT_NEAR(d.South.Mean, index / 2, 1e-9);
    }
    const MonthlyIndex february = MonthlySectionIndex(days, 2014, 2);
    EXPECT_EQ(february.Days, 6);
    ASSERT_TRUE(february.Total);
    EXPECT_NEAR(february.Total->Mean, 7.0 / 6.0 * 44 * 15 / 6, 1e-9);  // (1 + ... + 5 + 0) / 6 days

    const SilsoReading silso = ReadSilsoDailyFile(SilsoExcerpt);
    ASSERT_EQ(silso.Problem, "");
    const SectionFactors against = FactorsOf(*counts, Reference::Silso, silso.Days, {.MinimumDays = 5});
    const double kA = 361.0 / 300.0, spreadA = std::sqrt(1408457.0 / 4356000.0);
    const std::pair<const std::string*, double> scale[] = {{&a, 1.0}, {&b, 0.5}, {&c, 2.0}};
    for (const auto& [code, times] : scale) {
        const PersonalFactor& f = FactorOf(against, *code);
        EXPECT_EQ(f.CommonDays, 5) << *code;
        ASSERT_TRUE(f.K && f.Spread) << *code;
        EXPECT_NEAR(*f.K, kA * times, 1e-12) << *code;
        EXPECT_NEAR(*f.Spread, spreadA * times, 1e-12) << *code;
    }
    // Too few days: the k is refused, its days given.
    const SectionFactors strict = FactorsOf(*counts, Reference::Silso, silso.Days, {.MinimumDays = 6});
    for (const PersonalFactor& f : strict.Factors) {
        EXPECT_EQ(f.CommonDays, 5);
        EXPECT_FALSE(f.K);
    }
}

// The long series' two monthly series of a period: the section's index of
// each month (its factors over the twelve months up to it) beside A's own
// mean R. A's days are 44m for m = 1 to 5 and the spotless 6th (the worse
// cards passed over): 110 in February, and the index kA times that,
// 7/6 · 110 = 385/3. January and March have neither; a card in A's log
// under another's code is not A's. With the default 30 common days no one
// has a k, and the index is none while A's R stays.
TEST_P(SectionOnEngine, TheIndexAgainstAnObserversOwnRByMonth) {
    ASSERT_NO_FATAL_FAILURE(Submit());
    const std::string& a = section_.A;
    {
        YearTables years;
        LogFile own = MustOpen(a + ".sqlite");
        ASSERT_LOG_OK(own.AddObservation(Card(section_.B, 7, 10, 9, 9), years));
    }
    LogFile section = MustOpen(As(a), {.Access = LogAccess::ReadOnly});
    LogFile own = MustOpen(a + ".sqlite", {.Access = LogAccess::ReadOnly});
    for (const int minimum : {5, 30}) {
        Result<std::vector<IndexAgainstOwn>, LogError> months =
            SectionIndexAgainstOwn(section, own, a, {2014, 1}, {2014, 3}, Reference::Section, {},
                                   {.MinimumDays = minimum});
        ASSERT_LOG_OK(months);
        ASSERT_EQ(months->size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const IndexAgainstOwn& m = (*months)[i];
            EXPECT_EQ(m.Section.Year, 2014);
            EXPECT_EQ(m.Section.Month, i + 1);
            const bool february = i == 1;
            EXPECT_EQ(m.OwnDays, february ? 6 : 0);
            EXPECT_EQ(m.OwnR.has_value(), february);
            if (m.OwnR) {
                EXPECT_NEAR(*m.OwnR, 110.0, 1e-12);
            }
            const bool indexed = february && minimum == 5;
            EXPECT_EQ(m.Section.Days, indexed ? 6 : 0) << minimum;
            ASSERT_EQ(m.Section.Total.has_value(), indexed) << minimum;
            if (indexed) {
                EXPECT_NEAR(m.Section.Total->Mean, 385.0 / 3.0, 1e-9);
            }
        }
    }
    // An observer the own log does not hold: the index alone.
    Result<std::vector<IndexAgainstOwn>, LogError> other =
        SectionIndexAgainstOwn(section, own, section_.C, {2014, 2}, {2014, 2}, Reference::Section, {},
                               {.MinimumDays = 5});
    ASSERT_LOG_OK(other);
    ASSERT_EQ(other->size(), 1u);
    EXPECT_FALSE(other->front().OwnR);
    ASSERT_TRUE(other->front().Section.Total);
    EXPECT_NEAR(other->front().Section.Total->Mean, 385.0 / 3.0, 1e-9);
}

// Sending a month again replaces what the section held of it: a card the
// observer has since removed goes, none is doubled, and another observer's
// month and the observer's other months stay as they were.
TEST_P(SectionOnEngine, SendingAMonthAgainReplacesIt) {
    ASSERT_NO_FATAL_FAILURE(Submit());
    const auto rows = [&](const std::string& code) {
        LogFile section = MustOpen(Coordinator(), {.Access = LogAccess::ReadOnly});
        Result<std::vector<ObservationSummary>, LogError> listed = section.ListObservations({2014, 1, 1}, {2014, 3, 31});
        EXPECT_LOG_OK(listed);
        int n = 0;
        for (const ObservationSummary& s : *listed) n += s.Observer == code ? 1 : 0;
        return n;
    };
    const std::string& a = section_.A;
    {
        YearTables years;
        LogFile own = MustOpen(a + ".sqlite");
        Observation march = Card(a, 3, 12, 0, 1);
        march.Instant.UTMonth = 3;
        ASSERT_LOG_OK(own.AddObservation(march, years));
        Result<std::optional<LoggedObservation>, LogError> worse = own.FindObservationAt({2014, 2, 1, 9, 0, 0}, a);
        ASSERT_LOG_OK(worse);
        ASSERT_TRUE(*worse);
        ASSERT_LOG_OK(own.RemoveObservation((*worse)->Record.Id));
    }
    for (int again = 0; again < 2; ++again) {
        LogFile own = MustOpen(a + ".sqlite", {.Access = LogAccess::ReadOnly});
        LogFile section = MustOpen(As(a));
        Result<Submission, LogError> sent = SubmitToSection(own, section, a, Month{2014, 2});
        ASSERT_LOG_OK(sent);
        EXPECT_EQ(sent->Sent, 11u);
        EXPECT_EQ(sent->Replaced, again ? 11u : 12u);
        EXPECT_EQ(rows(a), 11);  // the March card was never sent
        EXPECT_EQ(rows(section_.B), 6);
    }
    // The whole log: the March card too.
    LogFile own = MustOpen(a + ".sqlite", {.Access = LogAccess::ReadOnly});
    LogFile section = MustOpen(As(a));
    Result<Submission, LogError> sent = SubmitToSection(own, section, a, std::nullopt);
    ASSERT_LOG_OK(sent);
    EXPECT_EQ(sent->Sent, 12u);
    EXPECT_EQ(sent->Replaced, 11u);
    EXPECT_EQ(rows(a), 12);
    // What went is what the observer's log holds, to the bit.
    Result<std::vector<LoggedObservation>, LogError> mine = own.LoadDays({2014, 2, 1}, {2014, 2, 28});
    Result<std::vector<LoggedObservation>, LogError> theirs = section.LoadDays({2014, 2, 1}, {2014, 2, 28});
    ASSERT_LOG_OK(mine);
    ASSERT_LOG_OK(theirs);
    std::vector<LoggedObservation> sectionsOfA;
    for (LoggedObservation& lo : *theirs)
        if (lo.Record.Observer == a) sectionsOfA.push_back(std::move(lo));
    ASSERT_EQ(sectionsOfA.size(), mine->size());
    for (std::size_t i = 0; i < mine->size(); ++i) {
        ExpectSameRecord((*mine)[i].Record, sectionsOfA[i].Record, false);
        ExpectSameFigures((*mine)[i].Figures, sectionsOfA[i].Figures);
    }
}

// The same section on both engines gives the same factors and index to the
// bit: the arithmetic sorts what it reads, whatever order the rows came in.
TEST(SectionOnBothEngines, TheSameCountsGiveTheSameBits) {
    SKIP_WITHOUT_SERVER(store::Engine::Postgres);
    const SmallSection s{UniqueObserverCode('A'), UniqueObserverCode('B'), UniqueObserverCode('C')};
    const TempWorkDir dir;
    WriteOwnLogs(s);
    const ServerDatabase server;
    const std::string addresses[] = {"section.sqlite", server.Address()};
    std::vector<SectionFactors> factors;
    std::vector<std::vector<DailyIndex>> indices;
    for (const std::string& address : addresses) {
        LogFile section = MustOpen(address);
        for (const std::string* code : {&s.C, &s.A, &s.B}) {
            LogFile own = MustOpen(*code + ".sqlite", {.Access = LogAccess::ReadOnly});
            ASSERT_LOG_OK(SubmitToSection(own, section, *code, Month{2014, 2}));
        }
        Result<std::vector<ObserverDay>, LogError> counts = ReadObserverDays(section, {2014, 2, 1}, {2014, 2, 28});
        ASSERT_LOG_OK(counts);
        factors.push_back(FactorsOf(*counts, Reference::Section, {}, {.MinimumDays = 5}));
        indices.push_back(DailySectionIndex(*counts, factors.back().Factors));
    }
    const auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    ASSERT_EQ(factors[0].Factors.size(), factors[1].Factors.size());
    EXPECT_EQ(factors[0].Passes, factors[1].Passes);
    for (std::size_t i = 0; i < factors[0].Factors.size(); ++i) {
        const PersonalFactor &x = factors[0].Factors[i], &y = factors[1].Factors[i];
        EXPECT_EQ(x.Observer, y.Observer);
        ASSERT_TRUE(x.K && y.K);
        EXPECT_TRUE(same(*x.K, *y.K)) << x.Observer;
        EXPECT_TRUE(same(*x.Spread, *y.Spread)) << x.Observer;
    }
    ASSERT_EQ(indices[0].size(), indices[1].size());
    for (std::size_t d = 0; d < indices[0].size(); ++d) {
        EXPECT_TRUE(same(indices[0][d].Total.Mean, indices[1][d].Total.Mean));
        EXPECT_TRUE(same(indices[0][d].North.Mean, indices[1][d].North.Mean));
        EXPECT_TRUE(same(*indices[0][d].Total.Spread, *indices[1][d].Total.Spread));
    }
}

// Each observer logs in as their own role and may change only their own
// observations; the coordinator, the database's owner, changes any. The
// server refuses the rest, whatever the program asks: raw SQL too.
TEST_P(SectionOnEngine, AnObserverChangesOnlyTheirOwnObservations) {
    if (GetParam() != store::Engine::Postgres) GTEST_SKIP() << "a file has no logins: its rights are the file's";
    ASSERT_NO_FATAL_FAILURE(Submit());
    const std::string &a = section_.A, &b = section_.B;
    YearTables years;
    LogFile asB = MustOpen(As(b));
    Result<std::optional<LoggedObservation>, LogError> ofA = asB.FindObservationAt({2014, 2, 2, 10, 0, 0}, a);
    ASSERT_LOG_OK(ofA);
    ASSERT_TRUE(*ofA);  // read: the section lets its observers compare
    const std::int64_t id = (*ofA)->Record.Id;
    const std::int64_t group = (*ofA)->Record.Groups.front().Id;

    const auto refused = [](const LogError& e) {
        EXPECT_EQ(e.Kind, LogErrorKind::Refused) << e.Message;
        EXPECT_EQ(e.Message.find('\n'), std::string::npos);
        EXPECT_EQ(e.Message.find("secret"), std::string::npos);
    };
    Result<LoggedObservation, LogError> changed =
        asB.ChangeObservation(id, [](Observation& o) { o.Notes = "changed by another"; }, years);
    ASSERT_FALSE(changed);
    refused(changed.Error());
    EXPECT_NE(changed.Error().Message.find("another observer's"), std::string::npos) << changed.Error().Message;
    Result<LoggedObservation, LogError> regrouped = asB.ChangeGroup(group, [](Group& g) { g.CountedSpots = 9; }, years);
    ASSERT_FALSE(regrouped);
    refused(regrouped.Error());
    Result<Done, LogError> removed = asB.RemoveObservation(id);
    ASSERT_FALSE(removed);
    refused(removed.Error());
    Result<LoggedObservation, LogError> forged = asB.AddObservation(Card(a, 20, 10, 1, 1), years);
    ASSERT_FALSE(forged);
    refused(forged.Error());
    EXPECT_NE(forged.Error().Message.find("row-level security"), std::string::npos) << forged.Error().Message;
    Result<std::size_t, LogError> replaced = asB.ReplaceObservations(a, {2014, 2, 1}, {2014, 2, 28}, {});
    ASSERT_LOG_OK(replaced);
    EXPECT_EQ(*replaced, 0u);  // the server showed B none of A's rows to remove

    // Behind the log's back: the server changes none of A's rows for B.
    {
        Result<std::unique_ptr<store::Connection>, LogError> raw = store::Open(As(b));
        ASSERT_LOG_OK(raw);
        store::Statement st = (*raw)->Prepare("UPDATE observation SET notes = 'forged' WHERE observer = ?1");
        ASSERT_TRUE(st);
        st.BindText(1, a);
        ASSERT_EQ(st.Next(), store::Step::Done);
        EXPECT_EQ(st.Changes(), 0);
        store::Statement groups = (*raw)->Prepare("DELETE FROM sunspot_group WHERE number = 1");
        ASSERT_EQ(groups.Next(), store::Step::Done);
        EXPECT_EQ(groups.Changes(), 5);  // B's own five cards with groups
    }

    // A's observation is as A sent it; the coordinator may change it.
    LogFile asCoordinator = MustOpen(Coordinator());
    Result<LoggedObservation, LogError> kept = asCoordinator.LoadObservation(id);
    ASSERT_LOG_OK(kept);
    EXPECT_EQ(kept->Record.Notes, "");
    EXPECT_EQ(kept->Record.Groups.size(), (*ofA)->Record.Groups.size());
    ASSERT_LOG_OK(asCoordinator.ChangeObservation(id, [](Observation& o) { o.Notes = "checked"; }, years));
    // And A may change it too.
    LogFile asA = MustOpen(As(a));
    ASSERT_LOG_OK(asA.ChangeObservation(id, [](Observation& o) { o.Notes = "checked, thanks"; }, years));
}

// The section commands as an observer and a coordinator run them: each
// observer's log submitted with orvel-cli, then the factors and the index
// as CSV, the same on both engines; a month sent again replaces it.
TEST(SectionCommands, SubmitThenFactorsAndIndexOnBothEngines) {
    const TempWorkDir dir;
    const SmallSection s{"SA", "SB", "SC"};
    ASSERT_NO_FATAL_FAILURE(WriteOwnLogs(s));
    std::unique_ptr<ServerDatabase> server;
    std::vector<std::string> sections = {"section.sqlite"};
    if (TestServer()) {
        server = std::make_unique<ServerDatabase>();
        sections.push_back(server->Address());
    }
    std::vector<std::string> k, index;
    for (const std::string& section : sections) {
        const std::string at = " --section '" + section + "'";
        for (const std::string* code : {&s.A, &s.B, &s.C}) {
            const CliResult sent = RunCli("section submit " + *code + ".sqlite --observer " + *code + at);
            ASSERT_EQ(sent.status, 0) << sent.err;
            EXPECT_EQ(sent.out.rfind("Sent " + std::string(code == &s.A ? "12" : "6") + " observations", 0), 0u)
                << sent.out;
        }
        const CliResult again = RunCli("section submit SA.sqlite --observer SA --month 2014-02" + at);
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_NE(again.out.find("in place of the 12 it held"), std::string::npos) << again.out;
        const CliResult factors = RunCli("section k --from 2014-02-01 --to 2014-02-28 --min-days 5 --csv" + at);
        ASSERT_EQ(factors.status, 0) << factors.err;
        k.push_back(factors.out);
        const CliResult month = RunCli("section index --month 2014-02 --min-days 5 --csv" + at);
        ASSERT_EQ(month.status, 0) << month.err;
        index.push_back(month.out);
        // The section is a log like any other.
        const CliResult listed = RunCli("log list --from 2014-02-01 --to 2014-02-28 --log '" + section + "'");
        ASSERT_EQ(listed.status, 0) << listed.err;
        EXPECT_NE(listed.out.find("SC"), std::string::npos) << listed.out;
    }
    // kB = 7/12 over 5 common days; the 1st's index 7/6·44.
    EXPECT_NE(k[0].find("\nSB,5,0.583333333333"), std::string::npos) << k[0];
    EXPECT_NE(index[0].find("\n2014-02-01,3,,,,51.333333333333"), std::string::npos) << index[0];
    if (sections.size() == 2) {
        EXPECT_EQ(k[1], k[0]);
        EXPECT_EQ(index[1], index[0]);
    }
}

// A server that does not answer, and one that refuses the login: one line
// each without the password, status 1 and 2, the observer's log as it was.
TEST(SectionCommands, AServerDownOrARefusedLoginIsOneLine) {
    SKIP_WITHOUT_SERVER(store::Engine::Postgres);
    const TempWorkDir dir;
    const SmallSection s{"SA", "SB", "SC"};
    ASSERT_NO_FATAL_FAILURE(WriteOwnLogs(s));
    ServerDatabase server;
    server.MakeOwner("coordinator", "Coord-pw");
    const auto before = FolderBytes();
    const std::string down =
        "postgresql://sa:Hidden-pw@/section?host=" + dir.Path().string() + "/nowhere&port=5999&connect_timeout=10";
    const std::string refused = WithUser(server.Address(), server.Name() + "_coordinator", "Wrong-pw");
    const std::pair<std::string, int> cases[] = {{down, 1}, {refused, 2}};
    for (const auto& [address, status] : cases) {
        const CliResult r = RunCli("section submit SA.sqlite --observer SA --section '" + address + "'");
        EXPECT_EQ(r.status, status) << r.err;
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.err.find("-pw"), std::string::npos) << r.err;
    }
    // Reading the observer's log leaves SQLite's companions beside it, no more.
    auto after = FolderBytes();
    after.erase("SA.sqlite-wal");
    after.erase("SA.sqlite-shm");
    EXPECT_EQ(after, before);
}

// A coordinator's first use of an empty database: section observer makes
// the log and the observer's role, whose password comes from standard
// input; the observer then sends as that role, and only their own code.
TEST(SectionCommands, TheCoordinatorSetsUpAnObserverWhoThenSends) {
    SKIP_WITHOUT_SERVER(store::Engine::Postgres);
    const TempWorkDir dir;
    const std::string code = UniqueObserverCode('S');
    const SmallSection s{code, "SB", "SC"};
    ASSERT_NO_FATAL_FAILURE(WriteOwnLogs(s));
    ServerDatabase server;
    const std::string owner = server.MakeOwner("coord", "Coord-pw");
    // As the README makes the coordinator: one who may make roles.
    ASSERT_TRUE(ServerAdmin()->Execute("ALTER ROLE " + owner + " CREATEROLE"));
    const std::string coordinator = WithUser(server.Address(), owner, "Coord-pw");
    const std::string role = RoleOfObserver(code);
    {
        std::ofstream("password.txt") << "Observer-pw\n";
    }
    const CliResult made = RunCli("section observer " + code + " --section '" + coordinator + "' < password.txt");
    // Dropped after the test, as the test's own roles are.
    struct DropRole {
        std::string Name;
        bool Made;
        ~DropRole() {
            if (!Made) return;
            const Result<Done, LogError> dropped =
                ServerAdmin()->Execute("DROP OWNED BY " + Name + "; DROP ROLE IF EXISTS " + Name);
            EXPECT_TRUE(dropped) << dropped.Error().Message;
        }
    } drop{role, made.status == 0};
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("Made the role " + role), std::string::npos) << made.out;
    EXPECT_EQ(made.out.find("pw"), std::string::npos) << made.out;
    const std::string asObserver = WithUser(server.Address(), role, "Observer-pw");
    const CliResult sent = RunCli("section submit " + code + ".sqlite --observer " + code + " --section '" + asObserver + "'");
    ASSERT_EQ(sent.status, 0) << sent.err;
    EXPECT_EQ(sent.out.rfind("Sent 12 observations", 0), 0u) << sent.out;
    const CliResult forged = RunCli("section submit SB.sqlite --observer SB --section '" + asObserver + "'");
    EXPECT_EQ(forged.status, 2) << forged.err;
    EXPECT_NE(forged.err.find("row-level security"), std::string::npos) << forged.err;
    EXPECT_EQ(forged.err.find("Observer-pw"), std::string::npos) << forged.err;
}
