// Each kind of report of the March fixture against its file in
// tests/data/reports. The files were checked by hand: g, f, R and the
// hemispheres' figures counted from the fixture's groups, and the groups'
// positions, areas and longitudes worked out apart from the program from
// the stored B0, L0, P and diameter. The counted card of the 14th adds,
// on the 5 days: MDF north (3 + 2) / 5 = 1.00, south (3 + 1) / 5 = 0.80;
// mean R north (38 + 25) / 5 = 12.60, south (37 + 13) / 5 = 10.00; with
// no groups to class it has no Q, and the mean Q is (7 + 12 + 0 + 3) / 4.
#include <gtest/gtest.h>

#include <algorithm>

#include "reports/ReportFixture.h"
#include "reports/Reports.h"
#include "support/TempDir.h"

using namespace orvel;

namespace {

class MarchReports : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const orveltest::TempWorkDir dir;
        log_ = new std::vector<LoggedObservation>(orveltest::MarchLog());
    }
    static void TearDownTestSuite() {
        delete log_;
        log_ = nullptr;
    }
    static const std::vector<LoggedObservation>& Log() { return *log_; }
    static ReportPeriod Period(std::string_view text) { return *ParsePeriod(text); }

private:
    static std::vector<LoggedObservation>* log_;
};

std::vector<LoggedObservation>* MarchReports::log_ = nullptr;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    return lines;
}

}  // namespace

// The log in any order gives the same report: the reports sort by instant.
TEST_F(MarchReports, MatchTheirCheckedFiles) {
    const struct {
        ReportKind kind;
        const char* file;
    } cases[] = {
        {ReportKind::Aavso, "march2024.aavso.txt"}, {ReportKind::Baa, "march2024.baa.txt"},
        {ReportKind::Ussps, "march2024.ussps.txt"}, {ReportKind::Groups, "march2024.groups.txt"},
        {ReportKind::Csv, "march2024.csv"},         {ReportKind::Json, "march2024.json"},
    };
    std::vector<LoggedObservation> reversed(Log().rbegin(), Log().rend());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string expected = orveltest::ExpectedReport(c.file);
        ASSERT_FALSE(expected.empty());
        const Result<std::string, std::string> r = MakeReport(c.kind, Log(), Period("2024-03"), {});
        ASSERT_TRUE(r) << r.Error();
        EXPECT_EQ(*r, expected);
        const Result<std::string, std::string> again = MakeReport(c.kind, reversed, Period("2024-03"), {});
        ASSERT_TRUE(again) << again.Error();
        EXPECT_EQ(*again, expected);
    }
}

// Both ends of a run of days are in it; the days outside are not.
TEST_F(MarchReports, RunOfDaysHoldsBothEnds) {
    const ReportPeriod run = *ParsePeriodBetween("2024-03-05", "2024-03-09");
    const Result<std::string, std::string> r = MakeReport(ReportKind::Aavso, Log(), run, {});
    ASSERT_TRUE(r) << r.Error();
    const std::vector<std::string> lines = Lines(*r);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "For the month of: MAR 2024");
    // The notes before the table, and the table's days last: nothing comes between its rows.
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 3), "  5");
    EXPECT_EQ(lines[lines.size() - 1].substr(0, 3), "  9");
    EXPECT_EQ(lines[lines.size() - 3].substr(0, 7), "Day See");
    EXPECT_NE(r->find("# Note: the days from 2024-03-05 to 2024-03-09 only\n"), std::string::npos);

    const Result<std::string, std::string> baa = MakeReport(ReportKind::Baa, Log(), run, {});
    ASSERT_TRUE(baa) << baa.Error();
    EXPECT_NE(baa->find("Period: 2024-03-05 to 2024-03-09\n"), std::string::npos);
    EXPECT_NE(baa->find("Observing days: 2\n"), std::string::npos);
    // MDF: g of 2 and 0; mean R of 24 and 0.
    EXPECT_NE(baa->find("MDF           0.50    0.50    1.00\n"), std::string::npos) << *baa;
    EXPECT_NE(baa->find("Mean R        6.50    5.50   12.00\n"), std::string::npos) << *baa;
}

// The reports write the figures stored with each observation, and never
// reduce its card again.
TEST_F(MarchReports, WriteTheStoredFigures) {
    std::vector<LoggedObservation> log = Log();
    LoggedObservation& third = log[1];
    ASSERT_EQ(third.Record.Instant.UTDay, 3);
    third.Figures.Numbers.g = 7;
    third.Figures.Numbers.f = 40;
    third.Figures.Numbers.R = 110;
    third.Figures.Groups[0].Area = 1234.4;
    third.Figures.Groups[0].Latitude = -5.2;
    const ReportPeriod day = *ParsePeriod("2024-03-03");

    const Result<std::string, std::string> aavso = MakeReport(ReportKind::Aavso, log, day, {});
    ASSERT_TRUE(aavso) << aavso.Error();
    EXPECT_NE(aavso->find("  3   G 0830   7   40  110"), std::string::npos) << *aavso;
    const Result<std::string, std::string> groups = MakeReport(ReportKind::Groups, log, day, {});
    ASSERT_TRUE(groups) << groups.Error();
    EXPECT_NE(groups->find("3590 S05W26   152  1234"), std::string::npos) << *groups;
    const Result<std::string, std::string> ussps = MakeReport(ReportKind::Ussps, log, day, {});
    ASSERT_TRUE(ussps) << ussps.Error();
    EXPECT_NE(ussps->find("03085 11042\n01123 32605 22303\n"), std::string::npos) << *ussps;
}

// Figures that do not match the record's groups are refused, not read past.
TEST_F(MarchReports, RefuseFiguresThatDoNotMatchTheRecord) {
    std::vector<LoggedObservation> log = Log();
    log[1].Figures.Spots[1].pop_back();
    for (ReportKind kind : AllReportKinds) {
        const Result<std::string, std::string> r = MakeReport(kind, log, Period("2024-03"), {});
        EXPECT_FALSE(r) << ReportKindName(kind);
        EXPECT_EQ(r.Error(),
                  "the stored figures of the observation of 2024-03-03 08:30 do not match its groups and spots");
    }
}
