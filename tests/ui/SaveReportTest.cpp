// Save Report in the log window: the kind and the period chosen in its
// dialog, the file in a file dialog, and the file holding the reports
// layer's text for the log as stored.
#include <sqlite3.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "log/LogFile.h"
#include "log/ObserverProfile.h"
#include "reports/Reports.h"
#include "ui/FormFixture.h"
#include "ui/LogWindow.h"
#include "ui/ModalAnswer.h"
#include "ui/ReportDialog.h"

using namespace orveltest;

namespace {

class SaveReportTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // Two days of October 2003, in both hemispheres.
        Record(QDate(2003, 10, 28), {{"20", "30", "12"}, {"-40", "-25", "20"}});
        Record(QDate(2003, 10, 29), {{"30", "28", "10"}, {"-30", "-26", "18"}, {"5", "-50", "3"}});
        NoteSeeing();
        Choose(Control<QAction>(*form, "ObservationLog"));
        QApplication::setActiveWindow(form->LogWindow);
    }
    void TearDown() override {
        if (form && form->LogWindow) form->LogWindow->close();
        FormTest::TearDown();
    }
    // One spot for each group, a new group each.
    void Record(const QDate& date, const std::vector<std::array<const char*, 3>>& spots) {
        StartAt(date, QTime(9, 15, 0));
        for (const auto& [x, y, squares] : spots) {
            QApplication::setActiveWindow(form.get());
            QTest::keyClick(Control<QLineEdit>(*form, "XCoordBox"), Qt::Key_G, Qt::ControlModifier);
            Retype(Control<QLineEdit>(*form, "XCoordBox"), x);
            Retype(Control<QLineEdit>(*form, "YCoordBox"), y);
            Retype(Control<QLineEdit>(*form, "SizeBox"), squares);
            QTest::keyClick(Control<QLineEdit>(*form, "SizeBox"), Qt::Key_R, Qt::ControlModifier);
        }
    }

    // The seeing G on every card of October so far, as the AAVSO's report needs it.
    void NoteSeeing() {
        auto log = orvel::LogFile::Open();
        ASSERT_TRUE(log) << log.Error().Message;
        orvel::YearTables years;
        auto month = log->LoadMonth(2003, 10);
        ASSERT_TRUE(month);
        for (const orvel::LoggedObservation& o : *month)
            ASSERT_TRUE(log->ChangeObservation(o.Record.Id, [](orvel::Observation& r) { r.Seeing = 'G'; }, years));
    }

    struct Request {
        const char* kind;
        const char* month;  // or nullptr for the days from..to
        const char* from = nullptr;
        const char* to = nullptr;
        std::string observer = "XYZ";
    };
    // The dialog filled in as typed, Save pressed, and the file dialog
    // given `file`; the dialog's complaint when it wrote nothing.
    QString Save(const Request& r, const std::string& file, const char* station = nullptr) {
        QString problem;
        ModalAnswerer answerer([&](QWidget* modal) {
            if (modal->objectName() == "ReportChecksDialog") {
                auto* checks = qobject_cast<QDialog*>(modal);
                if (onChecks) onChecks(checks);
                else ADD_FAILURE() << "checks shown", checks->reject();
                return;
            }
            if (auto* question = qobject_cast<QMessageBox*>(modal)) {
                question->button(QMessageBox::Yes)->click();  // replace the file chosen
                return;
            }
            if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
                EXPECT_EQ(chooser->objectName(), "ReportFileDialog");
                // The name typed into the dialog's name box, and Enter.
                auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(name, nullptr);
                suggested = name->text();
                name->setText(QString::fromStdString((dir.Path() / file).string()));
                QTest::keyClick(name, Qt::Key_Return);
                return;
            }
            auto* dialog = qobject_cast<TReportDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->Kind->setCurrentIndex(dialog->Kind->findData(QString::fromLatin1(r.kind)));
            QTest::mouseClick(r.month ? dialog->ByMonth : dialog->ByDays, Qt::LeftButton);
            const auto retype = [](QLineEdit* box, const char* text) {
                box->selectAll();
                QTest::keyClicks(box, text);
            };
            if (r.month) retype(dialog->Month, r.month);
            else retype(dialog->From, r.from), retype(dialog->To, r.to);
            // A code of letters is typed; one of other bytes is pasted.
            if (r.observer.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ ") == std::string::npos)
                retype(dialog->Observer, r.observer.c_str());
            else
                dialog->Observer->setText(QString::fromStdString(r.observer));
            EXPECT_EQ(dialog->Station->isEnabled(), std::string(r.kind) == "ussps") << r.kind;
            if (station) retype(dialog->Station, station);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
            problem = dialog->Problem->text();
            if (dialog->isVisible()) dialog->reject();
        });
        form->LogWindow->SaveReport->trigger();
        return problem;
    }
    // How the checks dialog is answered, when it is to be shown.
    std::function<void(QDialog*)> onChecks;
    QString suggested;  // the file name the last file dialog offered

    static std::string Expected(orvel::ReportKind kind, const orvel::ReportPeriod& period) {
        auto log = orvel::LogFile::Open(orvel::DefaultLogFileName, {orvel::LogAccess::ReadOnly});
        auto month = log->LoadMonth(2003, 10);
        orvel::ReportOptions options;
        options.Observer = "XYZ";
        auto text = orvel::MakeReport(kind, *month, period, options);
        EXPECT_TRUE(text) << (text ? "" : text.Error());
        return text ? *text : std::string();
    }
};

TEST_F(SaveReportTest, EachKindOfAMonthIsTheReportOfTheLog) {
    const auto month = orvel::ParsePeriod("2003-10");
    for (const orvel::ReportKind kind : orvel::AllReportKinds) {
        const std::string name = std::string("october.") + orvel::ReportKindName(kind);
        EXPECT_EQ(Save({orvel::ReportKindName(kind), "2003-10"}, name), "") << name;
        EXPECT_EQ(dir.Read(name), Expected(kind, *month)) << name;
    }
    // The two days and the numbers of each, in the AAVSO's layout.
    EXPECT_NE(dir.Read("october.aavso").find("For the month of: OCT 2003"), std::string::npos);
}

TEST_F(SaveReportTest, ADayRangeHoldsItsDaysOnly) {
    EXPECT_EQ(Save({"baa", nullptr, "2003-10-29", "2003-10-29"}, "day.txt"), "");
    const std::string text = dir.Read("day.txt");
    EXPECT_EQ(text, Expected(orvel::ReportKind::Baa, *orvel::ParsePeriod("2003-10-29")));
    EXPECT_NE(text, Expected(orvel::ReportKind::Baa, *orvel::ParsePeriod("2003-10")));
}

TEST_F(SaveReportTest, ARefusedRequestSaysWhyAndWritesNothing) {
    const Request requests[] = {
        {"aavso", "2003-11"},                       // no observation in the month
        {"groups", "2003-13"},                      // no such month
        {"csv", nullptr, "2003-10-29", "2003-10-01"},  // ends before it begins
    };
    for (const Request& r : requests) {
        const QString why = Save(r, "refused.txt");
        EXPECT_FALSE(why.isEmpty()) << r.kind;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "refused.txt"));
    }
}

// A day with a group above 50 degrees: the checks are shown before the
// file is asked for, Cancel writes nothing, Save Anyway writes the report.
TEST_F(SaveReportTest, TheChecksOfTheCardsAreShownBeforeTheReportIsSaved) {
    Record(QDate(2003, 10, 30), {{"5", "70", "3"}, {"-20", "10", "6"}});
    NoteSeeing();
    for (const bool anyway : {false, true}) {
        QStringList shown;
        onChecks = [&](QDialog* checks) {
            auto* list = checks->findChild<QListWidget*>("ReportChecksList");
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
            // A finding too long for the list's width wraps onto more lines.
            checks->resize(300, 300);
            QApplication::processEvents();
            EXPECT_TRUE(list->wordWrap());
            EXPECT_GT(list->visualItemRect(list->item(0)).height(), list->fontMetrics().height() * 3 / 2);
            QTest::mouseClick(checks->findChild<QPushButton*>(anyway ? "SaveAnyway" : "CancelSave"), Qt::LeftButton);
        };
        const QString problem = Save({"aavso", "2003-10"}, "checked.txt");
        if (anyway) {
            EXPECT_EQ(suggested, QStringLiteral("aavso-2003-10.txt"));
        }
        ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
        EXPECT_TRUE(shown.front().startsWith(QString::fromUtf8("2003-10-30 group 1: latitude ")));
        EXPECT_TRUE(shown.front().contains(QString::fromUtf8("above 50\u00b0")));
        if (anyway) {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(dir.Read("checked.txt"), Expected(orvel::ReportKind::Aavso, *orvel::ParsePeriod("2003-10")));
        } else {
            EXPECT_FALSE(problem.isEmpty());
            EXPECT_FALSE(std::filesystem::exists(dir.Path() / "checked.txt"));
        }
    }
    // A period without the day is checked without it.
    onChecks = nullptr;
    EXPECT_EQ(Save({"aavso", nullptr, "2003-10-28", "2003-10-29"}, "before.txt"), "");
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "before.txt"));
    EXPECT_EQ(suggested, QStringLiteral("aavso-2003-10-28-to-2003-10-29.txt"));
}

// The kinds in words, each with the name orvel-cli takes.
TEST_F(SaveReportTest, TheKindsAreNamedInWords) {
    TReportDialog dialog(*form->Log, {2003, 10, 28, 0, 0, 0});
    QStringList kinds;
    for (int i = 0; i < dialog.Kind->count(); ++i) kinds << dialog.Kind->itemText(i);
    EXPECT_EQ(kinds.join('|').toStdString(),
              "AAVSO monthly report (aavso)|BAA / SPA monthly table (baa)|USSPS messages (ussps)|"
              "Groups, as NOAA's region summary (groups)|Every group and spot, CSV (csv)|"
              "Every group and spot, JSON (json)");
}

// A W that is not 10 g + s, as a record edited by hand carries it: the
// file changed behind the window's back.
TEST_F(SaveReportTest, AStoredWThatIsNot10gPlusSIsShown) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(orvel::DefaultLogFileName, &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE observation SET r = 99 WHERE ut_day = 29", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    QStringList shown;
    onChecks = [&](QDialog* checks) {
        auto* list = checks->findChild<QListWidget*>("ReportChecksList");
        for (int i = 0; list && i < list->count(); ++i) shown << list->item(i)->text();
        QTest::mouseClick(checks->findChild<QPushButton*>("CancelSave"), Qt::LeftButton);
    };
    EXPECT_FALSE(Save({"csv", "2003-10"}, "w.csv").isEmpty());
    EXPECT_EQ(shown, QStringList{"2003-10-29: W is 99 but 10 g + s is 33 (g 3, s 3)"});
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "w.csv"));
}

// A day without its seeing: the AAVSO's report cannot carry it, so the
// checks name it before the file is asked for, and Save Anyway is refused
// with the reason; a report that does not carry the seeing is not held up.
TEST_F(SaveReportTest, ADayWithoutItsSeeingIsNamedBeforeTheAavsoReport) {
    Record(QDate(2003, 10, 31), {{"-20", "10", "6"}});
    QStringList shown;
    onChecks = [&](QDialog* checks) {
        auto* list = checks->findChild<QListWidget*>("ReportChecksList");
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        QTest::mouseClick(checks->findChild<QPushButton*>("SaveAnyway"), Qt::LeftButton);
    };
    const QString problem = Save({"aavso", "2003-10"}, "seeing.txt");
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.front().startsWith("2003-10-31 09:15: no seeing noted")) << shown.front().toStdString();
    EXPECT_TRUE(problem.startsWith("the aavso report needs the seeing of every day: the observation of 2003-10-31 09:15 "
                                   "has none"))
        << problem.toStdString();
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "seeing.txt"));
    onChecks = nullptr;
    EXPECT_EQ(Save({"baa", "2003-10"}, "baa.txt"), "");
}

// The USSPS message names the station by the figures typed in its box.
TEST_F(SaveReportTest, TheUsspsStationIsItsOwnSetting) {
    EXPECT_EQ(Save({"ussps", "2003-10"}, "ussps.txt", "31405"), "");
    EXPECT_EQ(dir.Read("ussps.txt").substr(0, 24), "USSPS 31405 31028 0915/\n");
    EXPECT_NE(Save({"ussps", "2003-10"}, "bad.txt", "XYZ"), "");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "bad.txt"));
}

// The observer profile's station is in the box to begin with.
TEST_F(SaveReportTest, TheUsspsStationStartsAsTheProfiles) {
    orvel::ObserverProfile profile;
    profile.UsspsStation = "01234";
    ASSERT_TRUE(orvel::WriteObserverProfile(orvel::ObserverProfilePath(), profile));
    EXPECT_EQ(Save({"ussps", "2003-10"}, "ussps.txt"), "");
    EXPECT_EQ(dir.Read("ussps.txt").substr(0, 12), "USSPS 01234 ");
}

// The report neither carries a code the networks would misread (a line
// break forges the AAVSO's header line) nor replaces the log itself.
TEST_F(SaveReportTest, NeitherAForgedCodeNorTheLogItself) {
    Request forged{"aavso", "2003-10"};
    forged.observer = "X\nSolar data from: Y";
    EXPECT_EQ(Save(forged, "forged.txt"),
              "the observer code 'X\\nSolar data from: Y' is not one: a code has at most 8 letters and digits (A to "
              "Z, a to z, 0 to 9)");
    forged.observer = "AB CD";
    EXPECT_FALSE(Save(forged, "forged.txt").isEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "forged.txt"));

    const std::string log = dir.Read(orvel::DefaultLogFileName);
    const QString problem = Save({"csv", "2003-10"}, orvel::DefaultLogFileName);
    EXPECT_TRUE(problem.endsWith("orvellog.sqlite is an Orvel log, which a report never replaces: choose another "
                                 "file."))
        << problem.toStdString();
    EXPECT_EQ(dir.Read(orvel::DefaultLogFileName), log);
    EXPECT_EQ(Save({"csv", "2003-10"}, "october.csv"), "");
}

}  // namespace
