// The long-series window's section tab: the section's monthly index (as
// `section index` gives each month) against the observer's own monthly
// mean R, over a section log in an SQLite file of three observers, opened
// from the profile through Log > Long Series and driven by its pickers and
// its address box; one case on the throwaway server when there is one.
//
// Every day of January to March 2014, at 10:00 UT, each group of one spot:
//   AAA: n groups, n = 2 on odd days and 4 on even ones, 6 on March's even
//        ones; R = 11n.
//   BBB: 2n groups; CCC: n/2.
// The section's own factors are then 1 : 1/2 : 2 scaled to the section's
// R, kA = 7/6, and each day's index 7/6 of AAA's R. By hand:
//   January (16 odd days, 15 even): own R = (16·22 + 15·44)/31 = 1012/31 =
//     32.6, index 7/6 of it = 3542/93 = 38.1 (31 common days: a k).
//   February (14 and 14): own R 33.0, index 38.5.
//   March: own R = (16·22 + 15·66)/31 = 1342/31 = 43.3, index 4697/93 = 50.5.
// AAA's own log holds their cards and one of ZZZ, which is not AAA's.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "log/LogFile.h"
#include "log/ObserverProfile.h"
#include "log/StoreTestSupport.h"
#include "ui/ButterflyPlot.h"
#include "ui/FormFixture.h"
#include "ui/SectionSeriesPlot.h"
#include "ui/SeriesMeans.h"
#include "ui/SeriesWindow.h"

using namespace orveltest;
using namespace orvel;

namespace {

Observation Card(const std::string& observer, int month, int day, int groups) {
    Observation o;
    o.Instant = UTInstant{2014, month, day, 10, 0, 0};
    o.Observer = observer;
    o.Seeing = 'G';
    for (int i = 0; i < groups; ++i) {
        Group& g = o.Groups.emplace_back();
        g.Number = i + 1;
        g.CountedSpots = 1;
        g.HandHemisphere = Hemisphere::North;
    }
    return o;
}

int GroupsOfA(int month, int day) { return day % 2 ? 2 : month == 3 ? 6 : 4; }

class SectionSeriesWindowTest : public FormTest {
protected:
    YearTables years;

    void WriteSection(const std::string& address) {
        std::vector<Observation> cards;
        for (int month = 1; month <= 3; ++month)
            for (int day = 1; day <= (month == 2 ? 28 : 31); ++day) {
                const int n = GroupsOfA(month, day);
                cards.push_back(Card("AAA", month, day, n));
                cards.push_back(Card("BBB", month, day, 2 * n));
                cards.push_back(Card("CCC", month, day, n / 2));
            }
        Result<LogFile, LogError> section = LogFile::Open(address);
        ASSERT_TRUE(section) << section.Error().Message;
        ASSERT_TRUE(section->ImportObservations(cards, years)) << "the section's cards";
    }
    void WriteOwnLog() {
        std::vector<Observation> cards;
        for (int month = 1; month <= 3; ++month)
            for (int day = 1; day <= (month == 2 ? 28 : 31); ++day)
                cards.push_back(Card("AAA", month, day, GroupsOfA(month, day)));
        Observation other = Card("ZZZ", 1, 1, 9);
        other.Instant.UTHour = 9;
        cards.push_back(other);
        Result<LogFile, LogError> own = LogFile::Open();
        ASSERT_TRUE(own) << own.Error().Message;
        ASSERT_TRUE(own->ImportObservations(cards, years)) << "the own log's cards";
    }
    // The profile names the section; the window is opened again to read it.
    void SetProfile(const std::string& section) {
        ObserverProfile p;
        p.Observer = "AAA";
        p.Section = section;
        ASSERT_TRUE(WriteObserverProfile(ObserverProfilePath(), p));
        Close();
        Open();
    }
    TSeriesWindow* OpenSeries() {
        Choose(Control<QAction>(*form, "LongSeries"));
        auto* window = form->findChild<TSeriesWindow*>();
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        window->Tabs->setCurrentWidget(window->findChild<QWidget*>("sectionTab"));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    std::string Status(TSeriesWindow* w) { return w->SectionStatus->text().toStdString(); }
};

constexpr const char* AllThreeMonths =
    "2014-01: index 38.1, own R 32.6; 2014-02: index 38.5, own R 33.0; 2014-03: index 50.5, own R 43.3";

TEST_F(SectionSeriesWindowTest, ThePlotsIndexAgainstOwnRFromTheProfilesSection) {
    ASSERT_NO_FATAL_FAILURE(WriteSection("section.sqlite"));
    ASSERT_NO_FATAL_FAILURE(WriteOwnLog());
    ASSERT_NO_FATAL_FAILURE(SetProfile("section.sqlite"));
    const std::string before = dir.Read("section.sqlite");
    TSeriesWindow* window = OpenSeries();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->SectionAddress->text(), "section.sqlite");
    EXPECT_EQ(Status(window), "section.sqlite: the index in 3 of 3 months, against AAA's own R in 3.");
    TSectionPlot* plot = window->SectionPlot;
    EXPECT_EQ(plot->accessibleDescription().toStdString(), AllThreeMonths);
    const auto& months = plot->Months();
    ASSERT_EQ(months.size(), 3u);
    const double index[] = {3542.0 / 93, 38.5, 4697.0 / 93}, own[] = {1012.0 / 31, 33.0, 1342.0 / 31};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(months[i].Section.Total && months[i].OwnR) << i;
        EXPECT_NEAR(months[i].Section.Total->Mean, index[i], 1e-9) << i;
        EXPECT_NEAR(*months[i].OwnR, own[i], 1e-12) << i;
        EXPECT_EQ(months[i].OwnDays, i == 1 ? 28 : 31);
    }

    // Each month's dot in its curve's colour, and the key's words drawn.
    const QImage shot = plot->grab().toImage();
    const auto colourAt = [&](int month, double r) {
        const QPointF at = plot->ScreenPoint(TSectionPlot::MonthTime(2014, month), r);
        return shot.pixelColor(qRound(at.x()), qRound(at.y()));
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(colourAt(i + 1, index[i]), TSectionPlot::IndexColour) << i;
        EXPECT_EQ(colourAt(i + 1, own[i]), TSectionPlot::OwnColour) << i;
    }
    // Nothing drawn where neither curve goes: the plot's ground.
    EXPECT_EQ(colourAt(2, 7.3), plot->palette().base().color());

    // The period's first month stepped on: February and March alone.
    Step(window->SectionFrom, QDateTimeEdit::MonthSection, 1);
    EXPECT_EQ(window->SectionFrom->date(), QDate(2014, 2, 1));
    EXPECT_EQ(Status(window), "section.sqlite: the index in 2 of 2 months, against AAA's own R in 2.");
    EXPECT_EQ(plot->accessibleDescription().toStdString(),
              "2014-02: index 38.5, own R 33.0; 2014-03: index 50.5, own R 43.3");
    // ... and the last stepped back: February alone.
    Step(window->SectionTo, QDateTimeEdit::MonthSection, -1);
    EXPECT_EQ(plot->accessibleDescription().toStdString(), "2014-02: index 38.5, own R 33.0");

    // The other tabs go on as before: the means are the log's, ZZZ's card
    // of 1 January taken by the day's seeing there.
    ASSERT_GE(window->MeansModel->rowCount(), 3);
    EXPECT_EQ(window->MeansModel->index(1, TMeansModel::R).data().toString(), "33.0");
    EXPECT_EQ(dir.Read("section.sqlite"), before);
}

// A section that cannot be opened is one line in the tab; the rest of the
// window works as before, and nothing is made where the address points.
TEST_F(SectionSeriesWindowTest, ASectionThatCannotBeOpenedIsOneLine) {
    ASSERT_NO_FATAL_FAILURE(WriteSection("section.sqlite"));
    ASSERT_NO_FATAL_FAILURE(WriteOwnLog());
    TSeriesWindow* window = OpenSeries();  // the profile names none
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Status(window), "No section log: give one here, or in Log > Observer Profile.");
    EXPECT_TRUE(window->SectionPlot->Months().empty());

    const std::string down = "postgresql://aaa@/section?host=" + (dir.Path() / "no-server").string();
    struct Case {
        std::string Address, Says;
    };
    const Case cases[] = {
        {"missing.sqlite", "The section log cannot be opened: missing.sqlite does not exist"},
        {"postgresql://aaa:Secret-pw@/section", "Not opened: "},
        {down, "The section log cannot be opened: "},
    };
    for (const Case& c : cases) {
        Retype(window->SectionAddress, QString::fromStdString(c.Address));
        QTest::keyClick(window->SectionAddress, Qt::Key_Return);
        const std::string said = Status(window);
        EXPECT_EQ(said.rfind(c.Says, 0), 0u) << said;
        EXPECT_EQ(said.find('\n'), std::string::npos) << said;
        EXPECT_EQ(said.find("Secret-pw"), std::string::npos) << said;
        EXPECT_TRUE(window->SectionPlot->Months().empty()) << c.Address;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing.sqlite"));
    EXPECT_GE(window->MeansModel->rowCount(), 3);
    EXPECT_FALSE(window->Plot->Points().empty() && window->CardCount() == 0);
    EXPECT_EQ(window->CardCount(), 91u);

    // The user's own pick: the section's file typed in. A profile without
    // an observer code has no own R to set against the index.
    Retype(window->SectionAddress, "section.sqlite");
    QTest::keyClick(window->SectionAddress, Qt::Key_Return);
    EXPECT_EQ(window->SectionPlot->accessibleDescription().toStdString(),
              "2014-01: index 38.1, own R none; 2014-02: index 38.5, own R none; 2014-03: index 50.5, own R none");
    EXPECT_NE(Status(window).find("the observer profile has no observer code"), std::string::npos) << Status(window);
}

// The same section on the throwaway server, named by the profile; a role
// whose login is refused (no password for it in ~/.pgpass) is one line.
TEST_F(SectionSeriesWindowTest, TheSectionOnAServer) {
    if (!TestServer()) GTEST_SKIP() << "ORVEL_TEST_PG is not set: no PostgreSQL server to test on";
    ServerDatabase server;
    ASSERT_NO_FATAL_FAILURE(WriteSection(server.Address()));
    ASSERT_NO_FATAL_FAILURE(WriteOwnLog());
    ASSERT_NO_FATAL_FAILURE(SetProfile(server.Address()));
    TSeriesWindow* window = OpenSeries();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(Status(window).find("the index in 3 of 3 months, against AAA's own R in 3."), std::string::npos)
        << Status(window);
    EXPECT_EQ(window->SectionPlot->accessibleDescription().toStdString(), AllThreeMonths);

    const std::string role = server.MakeObserverRole("AAA", "AAA's secret");
    Retype(window->SectionAddress, QString::fromStdString(WithUser(server.Address(), role, "")));
    QTest::keyClick(window->SectionAddress, Qt::Key_Return);
    const std::string said = Status(window);
    EXPECT_EQ(said.rfind("The section log cannot be opened: ", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), std::string::npos) << said;
    EXPECT_TRUE(window->SectionPlot->Months().empty());
    EXPECT_EQ(window->MeansModel->rowCount(), 3);
}

}  // namespace
