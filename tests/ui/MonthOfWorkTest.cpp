// A month of real work entered twice, as a new user would: once in the
// window (the observer profile from its dialog, measured cards typed into
// the log window's entry row and into the main window's boxes, two spotless
// days and a counted card from the Log menu), once with orvel-cli on the
// same profile. Every report of the month is the same, byte for byte.
#include <QComboBox>
#include <QSpinBox>
#include <QTableView>
#include <map>

#include "log/LogFile.h"
#include "ui/FormFixture.h"
#include "ui/LogModels.h"
#include "ui/LogWindow.h"
#include "ui/ModalAnswer.h"
#include "ui/ProfileDialog.h"

using namespace orveltest;

namespace {

struct Spot {
    const char *x, *y, *squares;
};
struct Card {
    QDate date;
    QTime time;
    char seeing;
    enum { Measured, Spotless, Counted } kind;
    std::vector<std::vector<Spot>> groups;  // Measured: the groups' spots
    int counts[4];                          // Counted: N g, N f, S g, S f
    bool logWindow;                          // Measured: typed in the log window, else the main window
};

// March 2003 (a built-in year): five measured cards, two spotless days and
// a card counted under cloud.
const std::vector<Card> kMonth = {
    {{2003, 3, 3}, {10, 0, 0}, 'G', Card::Measured, {{{"20", "30", "12"}, {"24", "32", "4"}}, {{"-40", "-25", "20"}}}, {}, false},
    {{2003, 3, 4}, {9, 30, 0}, 'G', Card::Measured,
     {{{"8", "31", "10"}, {"12", "33", "3"}}, {{"-52", "-24", "18"}}, {{"30", "-10", "5"}}}, {}, true},
    {{2003, 3, 5}, {9, 0, 0}, 'F', Card::Spotless, {}, {}, false},
    {{2003, 3, 7}, {11, 15, 0}, 'P', Card::Counted, {}, {2, 5, 1, 2}, false},
    {{2003, 3, 8}, {10, 0, 0}, 'E', Card::Measured, {{{"-10", "20", "6"}}, {{"5", "-30", "2"}, {"7", "-31", "1"}}}, {}, true},
    {{2003, 3, 10}, {10, 30, 0}, 'G', Card::Spotless, {}, {}, false},
    {{2003, 3, 12}, {10, 5, 0}, 'G', Card::Measured, {{{"0", "0", "8"}, {"3", "1", "2"}}, {{"40", "40", "3"}}}, {}, true},
    {{2003, 3, 14}, {8, 45, 0}, 'F', Card::Measured, {{{"-33.5", "12.25", "7"}}}, {}, false},
};

class MonthOfWorkTest : public FormTest {
protected:
    void TearDown() override {
        if (form && form->LogWindow) form->LogWindow->close();
        FormTest::TearDown();
    }
    void Keys(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        for (int i = 0; i < 3; ++i) {
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    }
    void InMain() { QApplication::setActiveWindow(form.get()); }
    void Typed(QLineEdit* box, const char* text) { Retype(box, text); }

    // The card's seeing, typed into the log window's header.
    void SetSeeing(TLogWindow* w, char seeing) {
        QTableView* header = w->HeaderTable;
        header->setFocus();
        header->setCurrentIndex(w->HeaderModel->index(THeaderModel::Seeing, 0));
        Key(Qt::Key_F2);
        Keys(QString(QChar(seeing)));
        Key(Qt::Key_Return);
    }
    TLogWindow* LogWindow() {
        InMain();
        Key(Qt::Key_L, Qt::ControlModifier);
        QApplication::setActiveWindow(form->LogWindow);
        return form->LogWindow;
    }
};

TEST_F(MonthOfWorkTest, TheWindowAndTheCommandLineGiveTheSameReports) {
    // The profile, from its dialog: the code, and k.
    {
        ModalAnswerer answer([](QWidget* modal) {
            auto* d = qobject_cast<TProfileDialog*>(modal);
            ASSERT_NE(d, nullptr);
            QTest::keyClicks(d->ObserverBox, "ORVL");
            QTest::keyClicks(d->FactorBox, "0.8");
            QTest::keyClick(d->FactorBox, Qt::Key_Return);
        });
        Control<QAction>(*form, "ObserverProfile")->trigger();
    }

    for (const Card& c : kMonth) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        StartAt(c.date, c.time);
        if (c.kind != Card::Measured) {
            ModalAnswerer answer([&](QWidget* modal) {
                if (c.kind == Card::Counted) {
                    for (const int n : c.counts) {
                        auto* box = qobject_cast<QSpinBox*>(QApplication::focusWidget());
                        ASSERT_NE(box, nullptr);
                        box->selectAll();
                        QTest::keyClicks(box, QString::number(n));
                        QTest::keyClick(box, Qt::Key_Tab);
                    }
                }
                QTest::keyClicks(modal->focusWidget(), QString(QChar(c.seeing)));
                QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
            });
            (c.kind == Card::Spotless ? Control<QAction>(*form, "RecordSpotless") : Control<QAction>(*form, "RecordCounted"))->trigger();
            continue;
        }
        if (c.logWindow) {
            TLogWindow* w = LogWindow();
            Key(Qt::Key_N, Qt::ControlModifier);
            for (std::size_t g = 0; g < c.groups.size(); ++g) {
                if (g > 0) Key(Qt::Key_G, Qt::ControlModifier);
                for (const Spot& s : c.groups[g]) {
                    Keys(s.x);
                    Key(Qt::Key_Tab);
                    Keys(s.y);
                    Key(Qt::Key_Tab);
                    Keys(s.squares);
                    Key(Qt::Key_Return);
                }
            }
            SetSeeing(w, c.seeing);
            w->close();
        } else {
            for (std::size_t g = 0; g < c.groups.size(); ++g) {
                InMain();
                if (g > 0) QTest::keyClick(Control<QLineEdit>(*form, "XCoordBox"), Qt::Key_G, Qt::ControlModifier);
                for (const Spot& s : c.groups[g]) {
                    Typed(Control<QLineEdit>(*form, "XCoordBox"), s.x);
                    Typed(Control<QLineEdit>(*form, "YCoordBox"), s.y);
                    Typed(Control<QLineEdit>(*form, "SizeBox"), s.squares);
                    InMain();
                    QTest::keyClick(Control<QLineEdit>(*form, "SizeBox"), Qt::Key_R, Qt::ControlModifier);
                }
            }
            // The card chosen in the log window's list, as a click chooses it.
            TLogWindow* w = LogWindow();
            for (int row = 0; row < w->ListModel->rowCount(); ++row)
                if (w->ListModel->At(row).Instant.UTDay == c.date.day())
                    w->ObservationList->setCurrentIndex(w->ListModel->index(row, 0));
            ASSERT_EQ(w->Selected()->Record.Instant.UTDay, c.date.day());
            SetSeeing(w, c.seeing);
            w->close();
        }
    }
    ASSERT_EQ(form->findChild<QWidget*>("LogErrorMessage"), nullptr);

    // The same month on the command line, in a folder of its own, on the
    // same profile: the group numbers are those the window gave.
    std::filesystem::create_directory("cli");
    auto log = orvel::LogFile::Open(orvel::DefaultLogFileName, {orvel::LogAccess::ReadOnly});
    ASSERT_TRUE(log) << log.Error().Message;
    const auto stored = log->LoadDays({2003, 3, 1}, {2003, 3, 31});
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), kMonth.size());
    int spots = 0;
    for (std::size_t i = 0; i < kMonth.size(); ++i) {
        const Card& c = kMonth[i];
        const orvel::LoggedObservation& o = (*stored)[i];
        const std::string when = " --date " + c.date.toString(Qt::ISODate).toStdString() + " --time " +
                                 c.time.toString("HH:mm:ss").toStdString() + " --seeing " + std::string(1, c.seeing) +
                                 " --log cli/orvellog.sqlite";
        if (c.kind == Card::Spotless) {
            ASSERT_EQ(RunCli("log add --spotless" + when).status, 0);
            continue;
        }
        if (c.kind == Card::Counted) {
            const CliResult r = RunCli("log add" + when + " --count N:" + std::to_string(c.counts[0]) + "," +
                                       std::to_string(c.counts[1]) + " --count S:" + std::to_string(c.counts[2]) +
                                       "," + std::to_string(c.counts[3]));
            ASSERT_EQ(r.status, 0) << r.err;
            continue;
        }
        ASSERT_EQ(o.Record.Groups.size(), c.groups.size());
        for (std::size_t g = 0; g < c.groups.size(); ++g) {
            for (const Spot& s : c.groups[g]) {
                const CliResult r = RunCli("log add" + when + " --group " + std::to_string(o.Record.Groups[g].Number) +
                                           " --x=" + s.x + " --y=" + s.y + " --squares " + s.squares);
                ASSERT_EQ(r.status, 0) << r.err;
                ++spots;
            }
        }
    }
    EXPECT_EQ(spots, 14);

    for (const char* kind : {"aavso", "baa", "ussps", "groups", "csv", "json"}) {
        SCOPED_TRACE(kind);
        const CliResult window = RunCli(std::string("report ") + kind + " --month 2003-03");
        const CliResult cli = RunCli(std::string("report ") + kind + " --month 2003-03 --log cli/orvellog.sqlite");
        ASSERT_EQ(window.status, 0) << window.err;
        ASSERT_EQ(cli.status, 0) << cli.err;
        EXPECT_EQ(window.out, cli.out);
    }
    const CliResult baa = RunCli("report baa --month 2003-03");
    EXPECT_NE(baa.out.find("Observing days: 8\n"), std::string::npos) << baa.out;
    EXPECT_NE(baa.out.find("Observer: ORVL\n"), std::string::npos) << baa.out;
    EXPECT_NE(baa.out.find("  5 09:00   3   0   0   0   0   0   0    0   0\n"), std::string::npos) << baa.out;
    EXPECT_NE(baa.out.find("  7 11:15   4   2   1   3   5   2   7   37   -\n"), std::string::npos) << baa.out;
    const CliResult means = RunCli("means --from 2003-03-01 --to 2003-03-31");
    EXPECT_EQ(means.out, RunCli("means --from 2003-03-01 --to 2003-03-31 --log cli/orvellog.sqlite").out);
    const CliResult check = RunCli("check --month 2003-03");
    EXPECT_EQ(check.out, RunCli("check --month 2003-03 --log cli/orvellog.sqlite").out);
}

}  // namespace
