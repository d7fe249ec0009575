// orvel-cli report as a process: each kind prints what reports/Reports.h
// makes of the stored observations, and a bad request is one line on
// standard error with status 2 and no file left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/OutputSupport.h"
#include "log/LogFile.h"
#include "reports/Reports.h"
#include "support/TempDir.h"

using orveltest::RunCli;

namespace {

// March 2024 in both hemispheres, with two observations on the 10th (of
// different seeing) and a group counted but not measured; one in April.
constexpr const char* March =
    "date,time,group,x,y,squares,spots,hemisphere\n"
    "2024-03-10,09:15,1,20.5,30,12,,\n"
    "2024-03-10,09:15,2,-40,-25.5,4,3,\n"
    "2024-03-10,09:15,3,,,,2,S\n"
    "2024-03-12,11:00,1,10,10,5,,\n"
    "2024-04-02,08:00,1,-10,-5,2,,\n";
constexpr const char* Later = "date,time,group,x,y,squares\n2024-03-10,14:00,1,21,30,10\n";

std::string Expected(orvel::ReportKind kind, const orvel::ReportPeriod& period) {
    auto log = orvel::LogFile::Open("orvellog.sqlite", {orvel::LogAccess::ReadOnly});
    EXPECT_TRUE(log) << log.Error().Message;
    std::vector<orvel::LoggedObservation> all;
    for (int m : {3, 4}) {
        const auto month = log->LoadMonth(2024, m);
        EXPECT_TRUE(month) << month.Error().Message;
        all.insert(all.end(), month->begin(), month->end());
    }
    const auto text = orvel::MakeReport(kind, all, period, {"XYZ", ""});
    EXPECT_TRUE(text) << (text ? "" : text.Error());
    return text ? *text : std::string();
}

}  // namespace

TEST(ReportCommand, EachKindIsTheReportOfTheStoredObservations) {
    const orveltest::TempWorkDir dir;
    dir.Write("march.csv", March);
    dir.Write("later.csv", Later);
    ASSERT_EQ(RunCli("log import march.csv --seeing 3").status, 0);
    ASSERT_EQ(RunCli("log import later.csv --seeing 1").status, 0);
    const orvel::ReportPeriod march{{2024, 3, 1}, {2024, 3, 31}};
    for (const orvel::ReportKind kind : orvel::AllReportKinds) {
        const std::string name = orvel::ReportKindName(kind);
        SCOPED_TRACE(name);
        const auto r = RunCli("report " + name + " --month 2024-03 --observer XYZ");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, Expected(kind, march));
        ASSERT_EQ(RunCli("report " + name + " --month 2024-03 --observer XYZ -o " + name + ".txt").status, 0);
        EXPECT_EQ(dir.Read(name + ".txt"), r.out);
    }
    // A run of days across two months, for the kinds that are not monthly.
    const auto run = RunCli("report csv --from 2024-03-11 --to 2024-04-30");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Expected(orvel::ReportKind::Csv, {{2024, 3, 11}, {2024, 4, 30}}));
}

TEST(ReportCommand, BadRequestsAreOneLineAndStatusTwo) {
    const orveltest::TempWorkDir dir;
    dir.Write("march.csv", March);
    ASSERT_EQ(RunCli("log import march.csv").status, 0);
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"report baa --month 2024-05", "orvel-cli report: no observation in 2024-05"},
        {"report aavo --month 2024-03",
         "orvel-cli report: unknown report kind 'aavo' (aavso, baa, ussps, groups, csv, json); did you mean 'aavso'?"},
        {"report baa --month 2024-03 -o missing/baa.txt",
         "orvel-cli report: cannot write missing/baa.txt: No such file or directory"},
        {"report baa --month 2024-13", "orvel-cli report: '2024-13' has no month 13"},
        {"report baa --from 2024-03-01", "orvel-cli report: --from needs --to"},
        {"report baa", "orvel-cli report: --month YYYY-MM, or --from and --to, says which observations to report"},
        {"report baa --month 2024-03 --from 2024-03-01 --to 2024-03-02",
         "orvel-cli report: --month or --from and --to, not both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        orveltest::ExpectUsageError(RunCli(c.args), c.message);
    }
    const auto noLog = RunCli("report baa --month 2024-03 --log other.sqlite");
    EXPECT_EQ(noLog.status, 2);
    EXPECT_NE(noLog.err.find("other.sqlite"), std::string::npos) << noLog.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "other.sqlite"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
}
