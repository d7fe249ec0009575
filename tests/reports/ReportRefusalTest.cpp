// What the reports and their arguments refuse, and the words they refuse with.
#include <gtest/gtest.h>

#include "reports/ReportFixture.h"
#include "reports/Reports.h"
#include "support/TempDir.h"

using namespace orvel;

TEST(ReportKindNamed, KnowsEachKindByItsName) {
    for (ReportKind k : AllReportKinds) {
        const Result<ReportKind, std::string> named = ReportKindNamed(ReportKindName(k));
        ASSERT_TRUE(named) << ReportKindName(k);
        EXPECT_EQ(*named, k);
    }
    EXPECT_EQ(ReportKindNames(), "aavso, baa, ussps, groups, csv, json");
}

TEST(ReportKindNamed, RefusesAnUnknownNameListingTheKinds) {
    for (const char* name : {"sidc", "AAVSO", "", "csv "}) {
        const Result<ReportKind, std::string> r = ReportKindNamed(name);
        EXPECT_FALSE(r) << name;
        EXPECT_EQ(r.Error(), "unknown report kind '" + std::string(name) + "' (aavso, baa, ussps, groups, csv, json)");
    }
}

TEST(ParsePeriod, TakesRealMonthsAndDays) {
    const struct {
        const char* text;
        CalendarDate first, last;
    } cases[] = {
        {"2024-03", {2024, 3, 1}, {2024, 3, 31}},    {"2024-02", {2024, 2, 1}, {2024, 2, 29}},
        {"2023-02", {2023, 2, 1}, {2023, 2, 28}},    {"1900-02", {1900, 2, 1}, {1900, 2, 28}},
        {"2000-02", {2000, 2, 1}, {2000, 2, 29}},    {"2024-02-29", {2024, 2, 29}, {2024, 2, 29}},
        {"2024-12-31", {2024, 12, 31}, {2024, 12, 31}}, {"1601-01-01", {1601, 1, 1}, {1601, 1, 1}},
        {"9999-12", {9999, 12, 1}, {9999, 12, 31}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<ReportPeriod, std::string> p = ParsePeriod(c.text);
        ASSERT_TRUE(p) << p.Error();
        EXPECT_EQ(p->First, c.first);
        EXPECT_EQ(p->Last, c.last);
    }
}

TEST(ParsePeriod, RefusesWhatIsNoMonthOrDate) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"2023-02-29", "'2023-02-29' is not a date: the month has 28 days"},
        {"2024-04-31", "'2024-04-31' is not a date: the month has 30 days"},
        {"2024-03-00", "'2024-03-00' is not a date: the month has 31 days"},
        {"2024-13", "'2024-13' has no month 13"},
        {"2024-00-10", "'2024-00-10' has no month 0"},
        {"1600-12", "the year of '1600-12' is not from 1601 to 9999"},
        {"2024-3", "a period is YYYY-MM or YYYY-MM-DD, not '2024-3'"},
        {"2024/03", "a period is YYYY-MM or YYYY-MM-DD, not '2024/03'"},
        {"2024-03-1a", "a period is YYYY-MM or YYYY-MM-DD, not '2024-03-1a'"},
        {"+024-03", "a period is YYYY-MM or YYYY-MM-DD, not '+024-03'"},
        {"2024-03-05x", "a period is YYYY-MM or YYYY-MM-DD, not '2024-03-05x'"},
        {"", "a period is YYYY-MM or YYYY-MM-DD, not ''"},
    };
    for (const auto& c : cases) {
        const Result<ReportPeriod, std::string> p = ParsePeriod(c.text);
        EXPECT_FALSE(p) << c.text;
        EXPECT_EQ(p.Error(), c.error);
    }
}

TEST(ParsePeriodBetween, RunsFromTheStartOfOneToTheEndOfTheOther) {
    const Result<ReportPeriod, std::string> quarter = ParsePeriodBetween("2024-01", "2024-03");
    ASSERT_TRUE(quarter) << quarter.Error();
    EXPECT_EQ(quarter->First, (CalendarDate{2024, 1, 1}));
    EXPECT_EQ(quarter->Last, (CalendarDate{2024, 3, 31}));
    EXPECT_EQ(quarter->Text(), "2024-01-01 to 2024-03-31");
    const Result<ReportPeriod, std::string> oneDay = ParsePeriodBetween("2024-03-05", "2024-03-05");
    ASSERT_TRUE(oneDay) << oneDay.Error();
    EXPECT_EQ(oneDay->Text(), "2024-03-05");
    EXPECT_EQ(ParsePeriodBetween("2024-03-01", "2024-03-31")->Text(), "2024-03");

    EXPECT_EQ(ParsePeriodBetween("2024-03-05", "2024-03-04").Error(),
              "the period ends (2024-03-04) before it begins (2024-03-05)");
    EXPECT_EQ(ParsePeriodBetween("2024-03-05", "2024-02").Error(),
              "the period ends (2024-02-29) before it begins (2024-03-05)");
    EXPECT_EQ(ParsePeriodBetween("2024-03-32", "2024-04").Error(), "'2024-03-32' is not a date: the month has 31 days");
    EXPECT_EQ(ParsePeriodBetween("2024-03", "2024-04-31").Error(), "'2024-04-31' is not a date: the month has 30 days");
}

TEST(MakeReport, RefusesAPeriodWithNoObservation) {
    const orveltest::TempWorkDir dir;
    const std::vector<LoggedObservation> log = orveltest::MarchLog();
    const struct {
        std::vector<LoggedObservation> log;
        const char* from;
        const char* to;
        const char* error;
    } cases[] = {
        {log, "2024-05", "2024-05", "no observation in 2024-05"},
        {log, "2024-03-04", "2024-03-04", "no observation in 2024-03-04"},
        {log, "2024-03-06", "2024-03-08", "no observation from 2024-03-06 to 2024-03-08"},
        {{}, "2024-03", "2024-03", "no observation in 2024-03"},
    };
    for (const auto& c : cases)
        for (ReportKind kind : AllReportKinds) {
            SCOPED_TRACE(std::string(ReportKindName(kind)) + " " + c.from);
            const Result<std::string, std::string> r = MakeReport(kind, c.log, *ParsePeriodBetween(c.from, c.to), {});
            EXPECT_FALSE(r);
            EXPECT_EQ(r.Error(), c.error);
        }
}

// The monthly forms cover one month; the others any run of days.
TEST(MakeReport, RefusesAMonthlyFormOverTwoMonths) {
    const orveltest::TempWorkDir dir;
    const std::vector<LoggedObservation> log = orveltest::MarchLog();
    const ReportPeriod twoMonths = *ParsePeriodBetween("2024-02-29", "2024-03-03");
    EXPECT_EQ(MakeReport(ReportKind::Aavso, log, twoMonths, {}).Error(),
              "the aavso report is of one month; 2024-02-29 to 2024-03-03 is not within one");
    EXPECT_EQ(MakeReport(ReportKind::Baa, log, twoMonths, {}).Error(),
              "the baa report is of one month; 2024-02-29 to 2024-03-03 is not within one");
    for (ReportKind kind : {ReportKind::Ussps, ReportKind::Groups, ReportKind::Csv, ReportKind::Json}) {
        const Result<std::string, std::string> r = MakeReport(kind, log, twoMonths, {});
        ASSERT_TRUE(r) << ReportKindName(kind) << ": " << r.Error();
        EXPECT_NE(r->find(kind == ReportKind::Ussps ? "USSPS ///// 40229 " : "2024-02-29"), std::string::npos);
    }
}

// An observation of no code takes the options' code; the AAVSO's form,
// which names the observer on every line, refuses when neither gives one,
// and writes codes in capitals. The USSPS message names the station by its
// own five figures, never the observer's code.
TEST(MakeReport, TakesTheObserverCodeFromTheOptionsWhenTheObservationHasNone) {
    const orveltest::TempWorkDir dir;
    const std::vector<LoggedObservation> log = {orveltest::SimpleObservation(2024, 3, 5, 9, 30, 'G', "")};
    const ReportPeriod march = *ParsePeriod("2024-03");

    EXPECT_EQ(MakeReport(ReportKind::Aavso, log, march, {}).Error(),
              "the aavso report needs an observer code: the observation of 2024-03-05 09:30 carries none, and none "
              "was given");
    for (ReportKind kind : {ReportKind::Ussps, ReportKind::Baa, ReportKind::Groups, ReportKind::Csv, ReportKind::Json})
        EXPECT_TRUE(MakeReport(kind, log, march, {})) << ReportKindName(kind);
    EXPECT_EQ(MakeReport(ReportKind::Ussps, log, march, {"XYZW", "XYZW"}).Error(),
              "the ussps station indicator is five figures, such as 31405, not 'XYZW'");
    const Result<std::string, std::string> unset = MakeReport(ReportKind::Ussps, log, march, {});
    EXPECT_EQ(unset->substr(0, 24), "USSPS ///// 40305 0930/\n");
    EXPECT_NE(unset->find("no station indicator was set, so IIIII is /////"), std::string::npos);
    const Result<std::string, std::string> station = MakeReport(ReportKind::Ussps, log, march, {"", "31405"});
    EXPECT_EQ(station->substr(0, 24), "USSPS 31405 40305 0930/\n");

    const Result<std::string, std::string> aavso = MakeReport(ReportKind::Aavso, log, march, {"xyzw", ""});
    ASSERT_TRUE(aavso) << aavso.Error();
    EXPECT_EQ(aavso->substr(0, 22), "Solar data from: XYZW\n");
    // The one spot near the disk centre is south: B0 is -7 degrees in March.
    EXPECT_NE(aavso->find("  5   G 0930   1    1   11   0   1    0    1  XYZW\n"), std::string::npos)
        << *aavso;

    // The observation's own code comes first; several codes are noted.
    const ReportOptions options{"XYZW", ""};
    const std::vector<LoggedObservation> two = {log[0], orveltest::SimpleObservation(2024, 3, 6, 9, 0, 'G', "ABCD")};
    const Result<std::string, std::string> both = MakeReport(ReportKind::Aavso, two, march, options);
    ASSERT_TRUE(both) << both.Error();
    EXPECT_NE(both->find("  ABCD\n"), std::string::npos) << *both;
    EXPECT_NE(both->find("# Note: the observations are of 2 observers: XYZW ABCD\n"), std::string::npos)
        << *both;
}

// The note names the observations whose figures came from the formulas.
TEST(MakeReport, SaysWhichFiguresCameFromTheFormulas) {
    const orveltest::TempWorkDir dir;  // no data file: 2005 is built in, 2024 from the formulas
    const std::vector<LoggedObservation> log = {orveltest::SimpleObservation(2005, 6, 1, 9, 0, 'G'),
                                                orveltest::SimpleObservation(2024, 6, 1, 10, 15, 'G')};
    ASSERT_EQ(log[0].Figures.Sun.Source, TableSource::BuiltIn);
    ASSERT_EQ(log[1].Figures.Sun.Source, TableSource::Computed);
    const std::string note = "the solar figures of 1 of the 2 observations came from the formulas, not a table: "
                             "2024-06-01 10:15";

    const ReportPeriod years = *ParsePeriodBetween("2005-01", "2024-12");
    const Result<std::string, std::string> both = MakeReport(ReportKind::Groups, log, years, {});
    ASSERT_TRUE(both) << both.Error();
    EXPECT_NE(both->find("Note: " + note + "\n"), std::string::npos) << *both;
    const Result<std::string, std::string> ussps = MakeReport(ReportKind::Ussps, log, years, {});
    ASSERT_TRUE(ussps) << ussps.Error();
    EXPECT_NE(ussps->find("\n" + note + "\n"), std::string::npos) << *ussps;

    for (ReportKind kind : {ReportKind::Aavso, ReportKind::Baa, ReportKind::Ussps, ReportKind::Groups}) {
        const Result<std::string, std::string> tabulated = MakeReport(kind, log, *ParsePeriod("2005-06"), {});
        ASSERT_TRUE(tabulated) << tabulated.Error();
        EXPECT_EQ(tabulated->find("formulas"), std::string::npos) << *tabulated;
        const Result<std::string, std::string> computed = MakeReport(kind, log, *ParsePeriod("2024-06"), {});
        ASSERT_TRUE(computed) << computed.Error();
        EXPECT_NE(computed->find("the solar figures of the observation came from the formulas, not a table\n"),
                  std::string::npos)
            << *computed;
    }
}
