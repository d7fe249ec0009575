// The observing log through the windows, as an observer uses them: a day's
// drawing typed into the main window's boxes and recorded with the Log
// menu, then seen, edited, deleted and restored in the log window, on a
// real SQLite file in the test's own working directory.
#include <sqlite3.h>

#include <QAbstractButton>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "log/LogFile.h"
#include "ui/CardPreview.h"
#include "support/TempDir.h"
#include "ui/FormFixture.h"
#include "ui/LogDisk.h"
#include "ui/LogModels.h"
#include "ui/LogWindow.h"
#include "ui/SeriesWindow.h"

using namespace orveltest;

namespace {

struct Spot {
    const char *x, *y, *squares;
};

// A drawing of 28 October 2003 (a built-in year): a northern group of two
// spots, and two southern groups of one and of three.
const std::vector<std::vector<Spot>> kDrawing = {
    {{"20", "30", "12"}, {"24", "32", "4"}},
    {{"-40", "-25", "20"}},
    {{"10", "-50", "6"}, {"12", "-52", "2"}, {"14", "-49", "1"}},
};

std::string Bytes(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

orvel::LoggedObservation OnlyObservationInFile() {
    auto log = orvel::LogFile::Open(orvel::DefaultLogFileName, {orvel::LogAccess::ReadOnly});
    EXPECT_TRUE(log) << log.Error().Message;
    auto list = log->ListObservations({1, 1, 1}, {9999, 12, 31});
    EXPECT_TRUE(list && list->size() == 1);
    auto loaded = log->LoadObservation(list->front().Id);
    EXPECT_TRUE(loaded);
    return *loaded;
}

class LogWindowTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        StartAt(QDate(2003, 10, 28), QTime(10, 30, 0));
    }
    void TearDown() override {
        if (form && form->LogWindow) form->LogWindow->close();
        FormTest::TearDown();
    }

    void RecordSpot(const Spot& s) {
        Retype(Control<QLineEdit>(*form, "XCoordBox"), s.x);
        Retype(Control<QLineEdit>(*form, "YCoordBox"), s.y);
        Retype(Control<QLineEdit>(*form, "SizeBox"), s.squares);
        // Ctrl+R in the main window, as the menu's shortcut; the user is
        // back in the main window from the log window.
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(Control<QLineEdit>(*form, "SizeBox"), Qt::Key_R, Qt::ControlModifier);
    }
    void EnterDrawing() {
        for (std::size_t g = 0; g < kDrawing.size(); ++g) {
            if (g > 0) NewGroup();
            for (const Spot& s : kDrawing[g]) RecordSpot(s);
        }
    }
    void NewGroup() {
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(Control<QLineEdit>(*form, "XCoordBox"), Qt::Key_G, Qt::ControlModifier);
    }
    TLogWindow* OpenLog() {
        Choose(Control<QAction>(*form, "ObservationLog"));
        TLogWindow* w = form->LogWindow;
        EXPECT_TRUE(w && w->isVisible());
        QApplication::setActiveWindow(w);
        return w;
    }
    std::string Number(const char* name) const { return form->LogWindow->Numbers.at(name)->text().toStdString(); }
    void ExpectNumbers(const std::map<std::string, std::string>& expected) {
        for (const auto& [name, value] : expected) EXPECT_EQ(Number(name.c_str()), value) << name;
    }
    static QString Cell(QTableView* view, int row, int column) {
        return view->model()->index(row, column).data().toString();
    }
    // A cell edited as a user does: F2 on it, the text replaced, Enter.
    static void EditCell(QTableView* view, int row, int column, const QString& text) {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, column));
        QTest::keyClick(view, Qt::Key_F2);
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "no editor opened";
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::sendPostedEvents();  // the store follows the editor's close
        QApplication::processEvents();
    }
    QMessageBox* Notice() const { return form->findChild<QMessageBox*>("LogErrorMessage"); }
};

TEST_F(LogWindowTest, RecordSpotAndNewGroupStoreTheDrawingOnTheMainWindowsCard) {
    Choose(Control<QAction>(*form, "N6in"));
    Choose(Control<QAction>(*form, "MirrorMenu"));
    Retype(Control<QLineEdit>(*form, "ObserverLatBox"), "47.25");
    EnterDrawing();
    EXPECT_EQ(Notice(), nullptr);
    const orvel::LoggedObservation stored = OnlyObservationInFile();
    const orvel::Observation& o = stored.Record;
    EXPECT_EQ(o.Instant.UTDay, 28);
    EXPECT_EQ(o.Instant.UTHour, 10);
    EXPECT_EQ(o.Instant.UTMinute, 30);
    EXPECT_EQ(o.Card.DiskDiameter, 6 * 25.4);
    EXPECT_EQ(o.Card.Unit, orvel::DiameterUnit::Inches);
    EXPECT_EQ(o.Card.MirrorSign, -1);
    EXPECT_EQ(o.Card.FlipSign, 1);
    EXPECT_EQ(o.Site.Latitude, 47.25);
    ASSERT_EQ(o.Groups.size(), kDrawing.size());
    for (std::size_t g = 0; g < kDrawing.size(); ++g) {
        EXPECT_EQ(o.Groups[g].Number, static_cast<int>(g + 1));
        ASSERT_EQ(o.Groups[g].Spots.size(), kDrawing[g].size());
        for (std::size_t s = 0; s < kDrawing[g].size(); ++s) {
            EXPECT_EQ(o.Groups[g].Spots[s].Measure.X, std::atof(kDrawing[g][s].x));
            EXPECT_EQ(o.Groups[g].Spots[s].Measure.Y, std::atof(kDrawing[g][s].y));
            EXPECT_EQ(o.Groups[g].Spots[s].Measure.Squares, std::atof(kDrawing[g][s].squares));
        }
    }
    const orvel::SunspotNumbers& n = stored.Figures.Numbers;
    EXPECT_EQ(n.R, 36);
    EXPECT_EQ(n.RN, 12);
    EXPECT_EQ(n.RS, 24);
    // The spot's figures are the main window's for the same inputs.
    EXPECT_EQ(stored.Figures.Spots[2][2].Reduced.LatLabel, Control<QLabel>(*form, "LatLabel")->text().toStdString());
    EXPECT_EQ(stored.Figures.Spots[2][2].Reduced.AreaLabel.text, Control<QLabel>(*form, "AreaLabel")->text().toStdString());
}

TEST_F(LogWindowTest, ASpotOnAnotherCardAtTheSameInstantIsRefusedInWords) {
    RecordSpot({"20", "30", "12"});
    Choose(Control<QAction>(*form, "N100mm"));
    RecordSpot({"-40", "-25", "20"});
    QMessageBox* notice = Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "The spot was not recorded.");
    EXPECT_NE(notice->informativeText().indexOf("another site or card"), -1);
    EXPECT_EQ(OnlyObservationInFile().Figures.Numbers.f, 1);
}

const std::map<std::string, std::string> kDrawingNumbers = {
    {"g", "3"}, {"f", "6"}, {"R", "36"}, {"gN", "1"}, {"gS", "2"},
    {"fN", "2"}, {"fS", "4"}, {"RN", "12"}, {"RS", "24"},
};

TEST_F(LogWindowTest, ADrawingTypedAndRecordedGivesItsNumbersAndOutlivesARestart) {
    EnterDrawing();
    TLogWindow* w = OpenLog();
    ExpectNumbers(kDrawingNumbers);
    EXPECT_EQ(w->Numbers.at("kR")->text(), "-");  // no k set
    ASSERT_EQ(w->ListModel->rowCount(), 1);
    EXPECT_EQ(Cell(w->ObservationList, 0, TObservationListModel::Date), "2003-10-28");
    EXPECT_EQ(Cell(w->ObservationList, 0, TObservationListModel::Time), "10:30:00");
    // The groups by their numbers, each in its hemisphere, and the spots in order.
    ASSERT_EQ(w->GroupsModel->rowCount(), 3);
    const char* const hemispheres[] = {"N", "S", "S"};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(Cell(w->GroupsTable, g, TGroupsModel::Number), QString::number(g + 1));
        EXPECT_EQ(Cell(w->GroupsTable, g, TGroupsModel::Hemisphere), hemispheres[g]);
    }
    ASSERT_EQ(w->SpotsModel->SpotRows(), 6);
    EXPECT_EQ(w->SpotsModel->rowCount(), 7);  // and the row of the next spot
    EXPECT_EQ(Cell(w->SpotsTable, 3, TSpotsModel::Group), "3");
    EXPECT_EQ(Cell(w->SpotsTable, 3, TSpotsModel::X), "10");
    // The card is the main window's: its diameter, orientation and site.
    const orvel::LoggedObservation stored = OnlyObservationInFile();
    EXPECT_EQ(stored.Record.Card.DiskDiameter, form->Session().Card().DiskDiameter);
    EXPECT_EQ(stored.Record.Site.Latitude, form->Session().Site().Latitude);
    EXPECT_EQ(stored.Figures.Sun.Source, orvel::TableSource::BuiltIn);

    // A restart: both windows closed, the program started again.
    w->close();
    Close();
    Open();
    StartAt(QDate(2003, 10, 28), QTime(10, 30, 0));
    OpenLog();
    ExpectNumbers(kDrawingNumbers);
    // orvel-cli log show reads the same file and prints the same numbers.
    const orveltest::CliResult shown = orveltest::RunCli("log show --date 2003-10-28 --json");
    ASSERT_EQ(shown.status, 0) << shown.err;
    bool sawObservation = false;
    std::istringstream lines(shown.out);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json record = nlohmann::json::parse(line);
        if (record["kind"] != "observation") continue;
        sawObservation = true;
        for (const auto& [name, value] : kDrawingNumbers) EXPECT_EQ(record[name].dump(), value) << name;
    }
    EXPECT_TRUE(sawObservation) << shown.out;
    // Record Spot goes on in the last group of the observation at the pickers' UT.
    RecordSpot({"16", "-51", "1"});
    ExpectNumbers({{"g", "3"}, {"f", "7"}, {"gS", "2"}, {"fS", "5"}, {"RS", "25"}});
    EXPECT_EQ(OnlyObservationInFile().Record.Groups[2].Spots.size(), 4u);
}

// Log > Print Card... at a logged instant shows that observation's card,
// with its spots; at an instant with nothing logged, a blank card of the
// main window's card.
TEST_F(LogWindowTest, PrintCardPreviewsTheLoggedCardOrABlankOne) {
    EnterDrawing();
    const auto previewAfter = [this](QAction* item) {
        Choose(item);
        auto previews = form->findChildren<orvel::CardPreview*>("CardPreview");
        EXPECT_EQ(previews.size(), 1);
        orvel::CardPreview* p = previews.isEmpty() ? nullptr : previews.back();
        if (p) {
            EXPECT_TRUE(p->isVisible());
        }
        return p;
    };
    orvel::CardPreview* logged = previewAfter(Control<QAction>(*form, "PrintCard"));
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->Request().Spots.size(), 6u);
    EXPECT_EQ(logged->Request().Header.Total.R, "36");  // 3 groups, 6 spots
    EXPECT_FALSE(logged->PageImage().isNull());
    logged->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QTest::keyClick(Control<TTimePicker>(*form, "TimePicker"), Qt::Key_Up);  // another instant
    orvel::CardPreview* blank = previewAfter(Control<QAction>(*form, "PrintCard"));
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->Request().Spots.empty());
    EXPECT_EQ(blank->Request().Header.Total.R, "");
    EXPECT_EQ(blank->Request().Card.DiskDiameter, form->Session().Card().DiskDiameter);
}

// Log > Long Series... opens the series window over the log just written.
TEST_F(LogWindowTest, LongSeriesOpensTheSeriesOfTheLog) {
    EnterDrawing();
    Choose(Control<QAction>(*form, "LongSeries"));
    auto* series = form->findChild<TSeriesWindow*>("SeriesWindow");
    ASSERT_NE(series, nullptr);
    EXPECT_TRUE(series->isVisible());
    series->close();
}

TEST_F(LogWindowTest, AnotherInstantIsAnotherObservationStartingAtGroupOne) {
    RecordSpot({"20", "30", "12"});
    NewGroup();
    NewGroup();  // no spot yet: still group 2
    RecordSpot({"-40", "-25", "20"});
    // The Log menu tells where the next spot goes, as it opens.
    const auto nextSpot = [&] {
        emit Control<QMenu>(*form, "Log1")->aboutToShow();
        return Control<QAction>(*form, "CurrentGroupItem")->text();
    };
    EXPECT_EQ(nextSpot(), "Next spot: group 2 of 2003-10-28 10:30:00 UT");
    StartAt(QDate(2003, 10, 29), QTime(9, 0, 0));
    EXPECT_EQ(nextSpot(), "Next spot: group 1 of 2003-10-29 09:00:00 UT");
    RecordSpot({"30", "28", "10"});
    TLogWindow* w = OpenLog();
    ASSERT_EQ(w->ListModel->rowCount(), 2);
    // Newest first, and the newest shown.
    EXPECT_EQ(Cell(w->ObservationList, 0, TObservationListModel::Date), "2003-10-29");
    EXPECT_EQ(Cell(w->ObservationList, 1, TObservationListModel::Date), "2003-10-28");
    ExpectNumbers({{"g", "1"}, {"f", "1"}, {"R", "11"}});
    w->ObservationList->setCurrentIndex(w->ListModel->index(1, 0));
    ExpectNumbers({{"g", "2"}, {"f", "2"}, {"R", "22"}, {"RN", "11"}, {"RS", "11"}});
    EXPECT_EQ(Cell(w->GroupsTable, 1, TGroupsModel::Number), "2");

    // Recorded with the window open, an earlier card takes its place in
    // the list and is shown; the list agrees with the file's.
    StartAt(QDate(2003, 10, 28), QTime(8, 0, 0));
    RecordSpot({"-10", "20", "3"});
    ASSERT_EQ(w->ListModel->rowCount(), 3);
    EXPECT_EQ(Cell(w->ObservationList, 2, TObservationListModel::Time), "08:00:00");
    EXPECT_EQ(w->ObservationList->currentIndex().row(), 2);
    ExpectNumbers({{"g", "1"}, {"f", "1"}, {"R", "11"}, {"RN", "11"}});
    w->Reload();
    EXPECT_EQ(Cell(w->ObservationList, 2, TObservationListModel::Time), "08:00:00");
    EXPECT_EQ(w->ObservationList->currentIndex().row(), 2);
}

TEST_F(LogWindowTest, EditingACellReducesItsRowAgainAndStoresIt) {
    EnterDrawing();
    TLogWindow* w = OpenLog();
    const orvel::LoggedObservation before = OnlyObservationInFile();
    const double area = before.Figures.Spots[0][0].Reduced.Area;
    ASSERT_GT(area, 0);

    // 12 squares made 30: the spot's area grows in the same ratio, and its group's with it.
    EditCell(w->SpotsTable, 0, TSpotsModel::Squares, "30");
    orvel::LoggedObservation after = OnlyObservationInFile();
    EXPECT_EQ(after.Record.Groups[0].Spots[0].Measure.Squares, 30.0);
    EXPECT_NEAR(after.Figures.Spots[0][0].Reduced.Area, area * 30 / 12, 1e-9 * area);
    EXPECT_NEAR(after.Figures.Groups[0].Area, before.Figures.Groups[0].Area + area * 18 / 12, 1e-6);
    EXPECT_EQ(Cell(w->SpotsTable, 0, TSpotsModel::Area), QString::number(after.Figures.Spots[0][0].Reduced.Area, 'f', 0));
    EXPECT_EQ(after.Record.Groups[0].Spots[0].Id, before.Record.Groups[0].Spots[0].Id);  // edited in place

    // The first group's spot moved south of the equator: the hemispheres count again.
    EditCell(w->SpotsTable, 0, TSpotsModel::Y, "-30");
    EditCell(w->SpotsTable, 1, TSpotsModel::Y, "-32");
    ExpectNumbers({{"g", "3"}, {"gN", "0"}, {"gS", "3"}, {"RN", "0"}, {"RS", "36"}});
    EXPECT_EQ(Cell(w->GroupsTable, 0, TGroupsModel::Hemisphere), "S");

    // More spots counted than measured, the personal factor, and a class.
    EditCell(w->GroupsTable, 1, TGroupsModel::Spots, "5");
    EditCell(w->HeaderTable, THeaderModel::PersonalFactor, 0, "0.6");
    EditCell(w->GroupsTable, 2, TGroupsModel::McIntosh, "Dai");
    EditCell(w->HeaderTable, THeaderModel::Seeing, 0, "g");
    ExpectNumbers({{"f", "10"}, {"R", "40"}});
    EXPECT_EQ(w->Numbers.at("kR")->text(), "24.0");
    after = OnlyObservationInFile();
    EXPECT_EQ(after.Record.Groups[1].CountedSpots, 5);
    EXPECT_EQ(after.Record.Groups[2].McIntosh, "Dai");
    EXPECT_EQ(after.Record.PersonalFactor, 0.6);
    EXPECT_EQ(after.Record.Seeing, 'G');
}

TEST_F(LogWindowTest, ACellTheLogRefusesKeepsItsValueAndSaysWhy) {
    EnterDrawing();
    TLogWindow* w = OpenLog();
    const std::string bytes = Bytes(orvel::DefaultLogFileName);
    struct Case {
        QTableView* view;
        int row, column;
        const char* text;
    };
    const Case cases[] = {
        {w->GroupsTable, 1, TGroupsModel::Number, "1"},        // a duplicate group number
        {w->GroupsTable, 0, TGroupsModel::McIntosh, "Xyz"},    // no McIntosh class
        {w->GroupsTable, 0, TGroupsModel::Zurich, "I"},        // the Zurich scheme has no I
        {w->SpotsTable, 0, TSpotsModel::Squares, "-3"},        // no box takes that
        {w->HeaderTable, THeaderModel::Seeing, 0, "7"},
        {w->HeaderTable, THeaderModel::Date, 0, "2003-02-30"},
        {w->HeaderTable, THeaderModel::Observer, 0, "AB CD"},      // a space splits the USSPS station
        {w->HeaderTable, THeaderModel::Observer, 0, "ABCDEFGHIJ"},  // longer than any network's code
    };
    for (const Case& c : cases) {
        const QString was = Cell(c.view, c.row, c.column);
        EditCell(c.view, c.row, c.column, c.text);
        QMessageBox* notice = w->findChild<QMessageBox*>("LogErrorMessage");
        ASSERT_NE(notice, nullptr) << c.text;
        EXPECT_FALSE(notice->informativeText().isEmpty());
        delete notice;
        EXPECT_EQ(Cell(c.view, c.row, c.column), was) << c.text;
    }
    ExpectNumbers(kDrawingNumbers);
    EXPECT_EQ(Bytes(orvel::DefaultLogFileName), bytes);
}

TEST_F(LogWindowTest, DeletedRowsComeBackWithUndo) {
    EnterDrawing();
    TLogWindow* w = OpenLog();
    const orvel::LoggedObservation whole = OnlyObservationInFile();

    // A spot, with the Delete key in the spots table.
    w->SpotsTable->setFocus();
    w->SpotsTable->selectRow(3);
    QTest::keyClick(w->SpotsTable, Qt::Key_Delete);
    ExpectNumbers({{"f", "5"}, {"R", "35"}, {"fS", "3"}});
    EXPECT_EQ(Cell(w->SpotsTable, 3, TSpotsModel::X), "12");
    // Two groups at once, from the Edit menu.
    w->GroupsTable->setFocus();
    w->GroupsTable->selectionModel()->select(w->GroupsModel->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->GroupsTable->selectionModel()->select(w->GroupsModel->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->DeleteRows->trigger();
    ExpectNumbers({{"g", "1"}, {"f", "1"}, {"R", "11"}, {"gN", "0"}});
    EXPECT_EQ(OnlyObservationInFile().Record.Groups.size(), 1u);

    // Ctrl+Z twice: the groups, then the spot, each back in its place.
    QTest::keyClick(w->GroupsTable, Qt::Key_Z, Qt::ControlModifier);
    ExpectNumbers({{"g", "3"}, {"f", "5"}, {"gN", "1"}});
    QTest::keyClick(w->GroupsTable, Qt::Key_Z, Qt::ControlModifier);
    ExpectNumbers(kDrawingNumbers);
    const orvel::LoggedObservation restored = OnlyObservationInFile();
    ASSERT_EQ(restored.Record.Groups.size(), 3u);
    for (std::size_t g = 0; g < 3; ++g) {
        ASSERT_EQ(restored.Record.Groups[g].Spots.size(), whole.Record.Groups[g].Spots.size());
        for (std::size_t s = 0; s < whole.Record.Groups[g].Spots.size(); ++s) {
            EXPECT_EQ(restored.Record.Groups[g].Spots[s].Measure.X, whole.Record.Groups[g].Spots[s].Measure.X);
            EXPECT_EQ(restored.Figures.Spots[g][s].Reduced.Area, whole.Figures.Spots[g][s].Reduced.Area);
        }
    }
    EXPECT_FALSE(w->Undo->isEnabled());

    // The whole observation, from the list, and back.
    w->ObservationList->setFocus();
    w->DeleteRows->trigger();
    EXPECT_EQ(w->ListModel->rowCount(), 0);
    ExpectNumbers({{"g", "0"}, {"R", "0"}});
    w->Undo->trigger();
    ASSERT_EQ(w->ListModel->rowCount(), 1);
    ExpectNumbers(kDrawingNumbers);
    EXPECT_EQ(OnlyObservationInFile().Figures.Numbers.R, 36);

    // Closing the window ends what can be undone.
    w->SpotsTable->setFocus();
    w->SpotsTable->selectRow(0);
    w->DeleteRows->trigger();
    w->close();
    OpenLog();
    EXPECT_FALSE(w->Undo->isEnabled());
    w->Undo->trigger();
    ExpectNumbers({{"f", "5"}});
}

TEST_F(LogWindowTest, TheLargerDiskMarksEverySpotWithItsGroupOnATenDegreeGrid) {
    EnterDrawing();
    TLogWindow* w = OpenLog();
    const QImage picture = w->Disk->Picture();
    const int side = TLogDisk::Side;
    ASSERT_EQ(picture.size(), QSize(side, side));
    // The disk of 150 mm drawn with a radius of 0.42 of the picture: x right, y up.
    const double radius = 0.42 * side;
    const auto at = [&](double x, double y) {
        return QPoint(qRound(side / 2.0 + radius * x / 75.0), qRound(side / 2.0 - radius * y / 75.0));
    };
    const auto isSpotRed = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 60 && qBlue(c) < 60; };
    for (const auto& group : kDrawing)
        for (const Spot& s : group)
            EXPECT_TRUE(isSpotRed(picture.pixel(at(std::atof(s.x), std::atof(s.y))))) << s.x << "," << s.y;
    // Nowhere else: the drawing's mirror image is free of marks.
    EXPECT_FALSE(isSpotRed(picture.pixel(at(-20, 30))));
    EXPECT_FALSE(isSpotRed(picture.pixel(at(40, -25))));
    // The group number is written beside its spot, to the upper right.
    int numberPixels = 0;
    const QPoint g2 = at(-40, -25);
    for (int x = g2.x() + 5; x < g2.x() + 16; ++x)
        for (int y = g2.y() - 18; y < g2.y() - 3; ++y)
            if (qRed(picture.pixel(x, y)) < 170 && qGreen(picture.pixel(x, y)) < 80) ++numberPixels;
    EXPECT_GT(numberPixels, 5);

    // The grid: the central meridian runs through the disk centre, and a
    // row just above the centre meets a line about every 10 degrees of
    // longitude (17 meridians from -80 to 80, give or take the equator,
    // which P tilts across it).
    const auto isLine = [](QRgb c) { return qGray(c) < 200; };
    EXPECT_TRUE(isLine(picture.pixel(side / 2, side / 2)));
    int crossings = 0;
    bool inLine = false;
    for (int x = int(side / 2 - radius) + 4; x < int(side / 2 + radius) - 4; ++x) {
        const bool line = isLine(picture.pixel(x, side / 2 - 12));
        if (line && !inLine) ++crossings;
        inLine = line;
    }
    EXPECT_GE(crossings, 15);
    EXPECT_LE(crossings, 19);
}

TEST_F(LogWindowTest, AFileThatIsNoLogIsToldOfAndLeftUntouched) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* message;
    };
    const std::string name = orvel::DefaultLogFileName;
    const Case cases[] = {
        {"a text file", [&] { dir.Write(name, "2003-10-28 10:30 group 1\n"); }, "not an Orvel log"},
        {"another program's database",
         [&] { Sql(name, "CREATE TABLE person (name TEXT); INSERT INTO person VALUES ('Ann')"); }, "not an Orvel log"},
        {"a damaged log",
         [&] {
             {
                 auto log = orvel::LogFile::Open(name);
                 ASSERT_TRUE(log);
             }
             std::fstream f(name, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(100);
             f << std::string(3996, '\x5a');
         },
         "damaged"},
        {"a log of a newer Orvel",
         [&] {
             { ASSERT_TRUE(orvel::LogFile::Open(name)); }
             Sql(name, "PRAGMA user_version = 7");
         },
         "newer"},
        // A code changed behind the log's back, that would forge a line of
        // the AAVSO report: the log is damaged, and nothing of it is shown.
        {"a stored observer code with a line break",
         [&] {
             {
                 auto log = orvel::LogFile::Open(name);
                 ASSERT_TRUE(log);
                 orvel::Observation o;
                 o.Instant = {2003, 10, 28, 10, 30, 0};
                 o.Observer = "ABC";
                 o.Groups.emplace_back().Number = 1;
                 o.Groups[0].Spots.push_back({0, {20, 30, 12}});
                 orvel::YearTables years;
                 ASSERT_TRUE(log->AddObservation(o, years));
             }
             Sql(name, "UPDATE observation SET observer = 'ABC' || char(10) || 'Solar data from: XYZ'");
         },
         "is damaged: observation 1 (2003-10-28 10:30:00 UT): the observer code 'ABC\\nSolar data from: XYZ' is "
         "not one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        std::filesystem::remove(name);
        c.make();
        const std::string bytes = Bytes(name);
        Open();
        StartAt(QDate(2003, 10, 28), QTime(10, 30, 0));

        RecordSpot({"20", "30", "12"});
        QMessageBox* notice = Notice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text(), "The spot was not recorded.");
        EXPECT_NE(notice->informativeText().indexOf(c.message), -1) << notice->informativeText().toStdString();
        EXPECT_NE(notice->informativeText().indexOf("orvellog.sqlite"), -1);
        delete notice;

        TLogWindow* w = OpenLog();
        EXPECT_EQ(w->ListModel->rowCount(), 0);
        auto* windowNotice = w->findChild<QMessageBox*>("LogErrorMessage");
        ASSERT_NE(windowNotice, nullptr);
        EXPECT_NE(windowNotice->informativeText().indexOf(c.message), -1);
        w->close();
        EXPECT_EQ(Bytes(name), bytes);
    }
}

// The log gone but its WAL still there: the first spot makes a new log,
// which takes in nothing of that file, and the window says it set it aside.
TEST_F(LogWindowTest, ANewLogSaysWhatItSetAside) {
    Close();
    std::filesystem::remove(orvel::DefaultLogFileName);
    dir.Write("orvellog.sqlite-wal", "what a deleted log left");
    Open();
    StartAt(QDate(2003, 10, 28), QTime(10, 30, 0));
    RecordSpot({"20", "30", "12"});
    EXPECT_EQ(Notice(), nullptr);
    auto* notice = form->findChild<QMessageBox*>("LogOpenNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "The observing log was made new.");
    EXPECT_EQ(notice->informativeText(),
              "orvellog.sqlite-wal lay beside no log (one deleted or moved away); it is set aside as "
              "orvellog.sqlite-wal.set-aside, and the new log does not take in what it holds");
    EXPECT_EQ(dir.Read("orvellog.sqlite-wal.set-aside"), "what a deleted log left");
    EXPECT_EQ(OnlyObservationInFile().Record.Groups.at(0).Spots.size(), 1u);
}

TEST_F(LogWindowTest, ALogLockedByAnotherProgramIsToldOfAndTheSpotCanBeRecordedAfter) {
    RecordSpot({"20", "30", "12"});
    // Another program holds the log for writing for longer than the window waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(orvel::DefaultLogFileName, &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    RecordSpot({"-40", "-25", "20"});
    QMessageBox* notice = Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->informativeText().indexOf("another program has kept it locked"), -1)
        << notice->informativeText().toStdString();
    delete notice;
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing was lost, and the same spot goes in now.
    RecordSpot({"-40", "-25", "20"});
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_EQ(OnlyObservationInFile().Figures.Numbers.f, 2);
}

}  // namespace
