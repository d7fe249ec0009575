// One rounding of a mean in every face. A month whose RN is 23.25 showed
// 23.3 in the long-series window's Means tab and 23.2 in orvel-cli means.
//
// The log, all groups north near the disk centre, 10:00 UT:
//   March 2003, 4 days: RN = 20, 23, 25, 25 (one group of 10, 13, 15 and
//     15 spots): mean 93 / 4 = 23.25, shown 23.3.
//   April 2003, 8 days: RN 20 four times, 25 three times, 30: mean
//     185 / 8 = 23.125: 23.1 to a tenth, and 23.13 to a hundredth, as the
//     BAA table gives its means.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <memory>

#include "log/LogFile.h"
#include "support/TempDir.h"
#include "ui/SeriesWindow.h"

namespace {

using namespace orvel;

class MeansRoundingTest : public ::testing::Test {
protected:
    orveltest::TempWorkDir dir;

    void SetUp() override {
        YearTables years;
        Result<LogFile, LogError> log = LogFile::Open();
        ASSERT_TRUE(log) << log.Error().Message;
        const std::pair<int, std::vector<int>> months[] = {{3, {10, 13, 15, 15}},
                                                           {4, {10, 10, 10, 10, 15, 15, 15, 20}}};
        for (const auto& [month, spots] : months) {
            for (std::size_t day = 0; day < spots.size(); ++day) {
                Observation o;
                o.Instant = {2003, month, static_cast<int>(day) + 1, 10, 0, 0};
                o.Observer = "OBSV";
                o.Seeing = 'G';
                Group& g = o.Groups.emplace_back();
                g.Number = 1;
                g.CountedSpots = spots[day];
                g.Spots.push_back({0, {5.0, 20.0, 4}});
                ASSERT_TRUE(log->AddObservation(o, years));
            }
        }
    }
};

TEST_F(MeansRoundingTest, TheMeansTabAndTheCommandLineRoundAlike) {
    TSeriesWindow window;
    window.show();
    window.Tabs->setCurrentIndex(1);
    QAbstractItemModel* m = window.MeansTable->model();
    ASSERT_EQ(m->rowCount(), 2);
    ASSERT_EQ(m->data(m->index(0, 0)).toString().toStdString(), "2003-03");
    EXPECT_EQ(m->data(m->index(0, 3)).toString().toStdString(), "23.3");  // RN
    EXPECT_EQ(m->data(m->index(1, 3)).toString().toStdString(), "23.1");

    const orveltest::CliResult means = orveltest::RunCli("means --from 2003-03-01 --to 2003-04-30");
    ASSERT_EQ(means.status, 0) << means.err;
    EXPECT_NE(means.out.find("2003       3      4   23.3   23.3   0.0   1.00\n"), std::string::npos) << means.out;
    EXPECT_NE(means.out.find("2003       4      8   23.1   23.1   0.0   1.00\n"), std::string::npos) << means.out;

    const orveltest::CliResult baa = orveltest::RunCli("report baa --month 2003-04");
    ASSERT_EQ(baa.status, 0) << baa.err;
    EXPECT_NE(baa.out.find("Mean R       23.13    0.00   23.13"), std::string::npos) << baa.out;
}

}  // namespace
