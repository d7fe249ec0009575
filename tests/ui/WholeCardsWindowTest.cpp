// Every clear day through the main window, as an observer works it: a spot
// off the disk refused with a word, Record Spot putting the focus back on
// x, Log > Record Spotless Day and Record Counted Card from their dialogs
// by the keyboard, and Log > Observer Profile writing the one profile that
// orvel-cli reads.
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QTableView>
#include <nlohmann/json.hpp>

#include "log/LogFile.h"
#include "log/ObserverProfile.h"
#include "ui/FormFixture.h"
#include "ui/LogModels.h"
#include "ui/LogWindow.h"
#include "ui/ModalAnswer.h"
#include "ui/ProfileDialog.h"
#include "ui/WholeCardDialog.h"

using namespace orveltest;

namespace {

class WholeCardsWindowTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        StartAt(QDate(2003, 10, 28), QTime(10, 30, 0));
    }
    QMessageBox* Notice() const { return form->findChild<QMessageBox*>("LogErrorMessage"); }
    std::vector<orvel::ObservationSummary> Stored() {
        auto log = orvel::LogFile::Open(orvel::DefaultLogFileName, {orvel::LogAccess::ReadOnly});
        if (!log) return {};
        auto list = log->ListObservations({1, 1, 1}, {9999, 12, 31});
        return list ? *list : std::vector<orvel::ObservationSummary>{};
    }
    orvel::LoggedObservation Load(std::int64_t id) {
        auto log = orvel::LogFile::Open(orvel::DefaultLogFileName, {orvel::LogAccess::ReadOnly});
        EXPECT_TRUE(log);
        auto o = log->LoadObservation(id);
        EXPECT_TRUE(o);
        return *o;
    }
    void RecordSpotByKeys(const char* x, const char* y, const char* squares) {
        Retype(Control<QLineEdit>(*form, "XCoordBox"), x);
        Retype(Control<QLineEdit>(*form, "YCoordBox"), y);
        Retype(Control<QLineEdit>(*form, "SizeBox"), squares);
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(Control<QLineEdit>(*form, "SizeBox"), Qt::Key_R, Qt::ControlModifier);
    }
};

// x 80, y 0 on a 150 mm card lies 5 mm beyond the limb: it was stored and
// counted in f, with only "-" in the readouts.
TEST_F(WholeCardsWindowTest, ASpotOffTheDiskIsRefusedWithAWord) {
    RecordSpotByKeys("80", "0", "3");
    ASSERT_EQ(Text(Control<QLabel>(*form, "LatLabel")).find('-'), Text(Control<QLabel>(*form, "LatLabel")).size() - 1);  // the readouts' off-disk "-"
    QMessageBox* notice = Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text().toStdString(), "The spot was not recorded.");
    EXPECT_EQ(notice->informativeText().toStdString(),
              "the observation of 2003-10-28 10:30:00 UT is refused: group 1, spot 1 lies off the disk: x 80 mm, "
              "y 0 mm is 80 mm from the centre of a disk 150 mm across");
    EXPECT_TRUE(Stored().empty());

    // On the disk it is recorded, and the focus is back on x for the next.
    notice->close();
    RecordSpotByKeys("20", "10", "4");
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored().front().Numbers.f, 1);
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(*form, "XCoordBox"));
    EXPECT_EQ(Control<QLineEdit>(*form, "XCoordBox")->selectedText(), Control<QLineEdit>(*form, "XCoordBox")->text());
    QTest::keyClicks(QApplication::focusWidget(), "-30");
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "XCoordBox")), "-30");
}

TEST_F(WholeCardsWindowTest, ASpotlessDayAndACountedCardFromTheirDialogs) {
    std::vector<std::string> seen;
    ModalAnswerer answer([&](QWidget* modal) {
        seen.push_back(modal->objectName().toStdString());
        if (modal->objectName() == "SpotlessDayDialog") {
            // The seeing by its first letter, then Enter records.
            QTest::keyClicks(modal->focusWidget(), "G");
            QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
        } else if (modal->objectName() == "CountedCardDialog") {
            // North g, Tab, f, Tab, south g, Tab, f, Tab, the seeing, Enter.
            for (const char* keys : {"3", "11", "1", "2"}) {
                auto* box = qobject_cast<QSpinBox*>(modal->focusWidget());
                ASSERT_NE(box, nullptr);
                box->selectAll();
                QTest::keyClicks(box, keys);
                QTest::keyClick(box, Qt::Key_Tab);
            }
            QTest::keyClicks(modal->focusWidget(), "F");
            QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
        }
    });
    Control<QAction>(*form, "RecordSpotless")->trigger();
    StartAt(QDate(2003, 10, 29), QTime(9, 30, 0));
    Control<QAction>(*form, "RecordCounted")->trigger();
    EXPECT_EQ(seen, (std::vector<std::string>{"SpotlessDayDialog", "CountedCardDialog"}));
    EXPECT_EQ(Notice(), nullptr);

    const std::vector<orvel::ObservationSummary> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    const orvel::ObservationSummary& counted = stored[0];  // newest first
    const orvel::ObservationSummary& spotless = stored[1];
    EXPECT_EQ(spotless.Kind, orvel::CardKind::Spotless);
    EXPECT_EQ(spotless.Numbers.R, 0);
    EXPECT_EQ(Load(spotless.Id).Record.Seeing, 'G');
    EXPECT_EQ(spotless.Instant.UTHour, 10);
    EXPECT_EQ(counted.Kind, orvel::CardKind::Counted);
    EXPECT_EQ(counted.Numbers.R, 53);
    EXPECT_EQ(counted.Numbers.RN, 41);
    EXPECT_EQ(Load(counted.Id).Record.Seeing, 'F');

    // A second one at the same instant is refused in words.
    ModalAnswerer again([](QWidget* modal) { QTest::keyClick(modal->focusWidget(), Qt::Key_Return); });
    Control<QAction>(*form, "RecordSpotless")->trigger();
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->text().toStdString(), "The spotless day was not recorded.");
}

// With the log window open, each card's row says at once how it was
// taken, as a reading of the whole list would; a card whose last group is
// deleted becomes a spotless one.
TEST_F(WholeCardsWindowTest, TheOpenLogWindowListsEachCardAsItWasTaken) {
    Choose(Control<QAction>(*form, "ObservationLog"));
    TLogWindow* w = form->LogWindow;
    ASSERT_TRUE(w && w->isVisible());
    const auto cardOfShown = [&] {
        const int row = w->ListModel->RowOf(w->SelectedId());
        return w->ListModel->index(row, TObservationListModel::Card).data().toString().toStdString();
    };
    ModalAnswerer answer([](QWidget* modal) {
        // A counted card of one northern group of two spots; then, as for
        // a spotless day, Enter records.
        if (modal->objectName() == "CountedCardDialog")
            for (const char* keys : {"1", "2"}) {
                auto* box = qobject_cast<QSpinBox*>(modal->focusWidget());
                ASSERT_NE(box, nullptr);
                box->selectAll();
                QTest::keyClicks(box, keys);
                QTest::keyClick(box, Qt::Key_Tab);
            }
        QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
    });
    QApplication::setActiveWindow(form.get());
    Control<QAction>(*form, "RecordSpotless")->trigger();
    ASSERT_EQ(w->ListModel->rowCount(), 1);
    EXPECT_EQ(cardOfShown(), "spotless");

    StartAt(QDate(2003, 10, 29), QTime(9, 30, 0));
    QApplication::setActiveWindow(form.get());
    Control<QAction>(*form, "RecordCounted")->trigger();
    ASSERT_EQ(w->ListModel->rowCount(), 2);
    EXPECT_EQ(cardOfShown(), "counted");

    StartAt(QDate(2003, 10, 30), QTime(9, 30, 0));
    RecordSpotByKeys("20", "10", "4");
    ASSERT_EQ(w->ListModel->rowCount(), 3);
    EXPECT_EQ(cardOfShown(), "");
    QApplication::setActiveWindow(w);
    w->GroupsTable->setFocus();
    w->GroupsTable->selectRow(0);
    w->DeleteRows->trigger();
    EXPECT_EQ(w->SelectedId(), Stored().front().Id);
    EXPECT_EQ(cardOfShown(), "spotless");

    // As the window reads the list afresh.
    std::vector<std::string> listed;
    for (int r = 0; r < w->ListModel->rowCount(); ++r)
        listed.push_back(w->ListModel->index(r, TObservationListModel::Card).data().toString().toStdString());
    w->Reload();
    for (int r = 0; r < w->ListModel->rowCount(); ++r)
        EXPECT_EQ(w->ListModel->index(r, TObservationListModel::Card).data().toString().toStdString(), listed[r]) << r;
    EXPECT_EQ(Notice(), nullptr);
    w->close();
}

TEST_F(WholeCardsWindowTest, TheCountedCardsDialogSaysWhatNoCardHolds) {
    TWholeCardDialog dialog(TWholeCardDialog::Kind::Counted, "2003-10-28 10:30:00 UT", "ABC");
    dialog.show();
    dialog.NorthGroups->setValue(3);
    dialog.NorthSpots->setValue(2);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.ProblemLabel->text().toStdString(),
              "The north count has fewer spots (2) than groups (3): each group counts at least one spot.");
}

// The profile the window writes is the one orvel-cli reads: the code and k
// from the dialog, the site and card from the main window.
TEST_F(WholeCardsWindowTest, TheObserverProfileIsTheOneTheCommandLineReads) {
    Choose(Control<QAction>(*form, "N6in"));
    Retype(Control<QLineEdit>(*form, "ObserverLatBox"), "47.25");
    ModalAnswerer answer([](QWidget* modal) {
        auto* dialog = qobject_cast<TProfileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->ObserverBox->setFocus();
        QTest::keyClicks(dialog->ObserverBox, "ZRH");
        QTest::keyClick(dialog->ObserverBox, Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "12345");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "0.6");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    Control<QAction>(*form, "ObserverProfile")->trigger();
    const orvel::ProfileRead read = orvel::ReadObserverProfile(orvel::ObserverProfilePath());
    ASSERT_EQ(read.What, orvel::ProfileRead::Status::Read) << read.Problem;
    EXPECT_EQ(read.Profile.Observer, "ZRH");
    EXPECT_EQ(read.Profile.UsspsStation, "12345");
    EXPECT_EQ(read.Profile.PersonalFactor, 0.6);
    EXPECT_EQ(read.Profile.Site.Latitude, 47.25);
    EXPECT_EQ(read.Profile.Card.DiskDiameter, form->Session().Card().DiskDiameter);
    EXPECT_EQ(read.Profile.Card.Unit, orvel::DiameterUnit::Inches);

    // Record Spot gives a new observation the profile's code and k.
    RecordSpotByKeys("20", "10", "4");
    ASSERT_EQ(Stored().size(), 1u);
    const orvel::LoggedObservation o = Load(Stored().front().Id);
    EXPECT_EQ(o.Record.Observer, "ZRH");
    EXPECT_EQ(o.Record.PersonalFactor, 0.6);
    // orvel-cli, with no --lat, --disk or --observer, takes the same.
    const CliResult added = RunCli("log add --date 2003-10-29 --group 1 --x 5 --y 5");
    ASSERT_EQ(added.status, 0) << added.err;
    const CliResult shown = RunCli("log list --json --from 2003-10-29 --to 2003-10-29");
    const nlohmann::json j = nlohmann::json::parse(shown.out);
    EXPECT_EQ(j.at("Observer"), "ZRH");
    EXPECT_EQ(j.at("ObserverLat"), 47.25);
    EXPECT_EQ(j.at("DiskDiameter"), form->Session().Card().DiskDiameter);

    // A window closed as it was started leaves the profile's site alone.
    const std::string before = dir.Read("config/orvel/profile");
    Close();
    Open();
    Retype(Control<QLineEdit>(*form, "ObserverLatBox"), "47.25");
    Close();
    EXPECT_EQ(dir.Read("config/orvel/profile"), before);
    // One whose site the user changed writes it back.
    Open();
    Retype(Control<QLineEdit>(*form, "ObserverLatBox"), "46.5");
    Close();
    EXPECT_EQ(orvel::ReadObserverProfile(orvel::ObserverProfilePath()).Profile.Site.Latitude, 46.5);
    EXPECT_EQ(orvel::ReadObserverProfile(orvel::ObserverProfilePath()).Profile.Observer, "ZRH");
}

}  // namespace
