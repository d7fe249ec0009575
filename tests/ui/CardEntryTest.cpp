// A card entered quickly in the log window, as an observer types it: New
// Card (Ctrl+N) at the main window's UT, then x, Tab, y, Tab, squares, Enter
// for each spot, the next row opening in the same group, Ctrl+G for a new
// group, the figures updated at each row; yesterday's groups offered where
// the rotation carries them, a spot near one joining it with its number,
// NOAA number and classes. On real files in the test's working directory.
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableView>

#include <QCheckBox>
#include <array>
#include <iostream>
#include <limits>

#include "log/LogFile.h"
#include "ui/CardPreview.h"
#include "science/ExpectedGroups.h"
#include "ui/FormFixture.h"
#include "ui/LogModels.h"
#include "ui/LogWindow.h"
#include "ui/ObservingLog.h"

using namespace orveltest;

namespace {

// The day before: group 3 (NOAA 10486, Dkc) north, group 5 (Cso) south.
orvel::Observation Yesterday() {
    orvel::Observation o;
    o.Instant = {2003, 10, 27, 10, 0, 0};
    o.Observer = "OBSV";
    o.Seeing = 'G';
    orvel::Group a;
    a.Number = 3;
    a.NoaaRegion = 10486;
    a.Zurich = 'D';
    a.McIntosh = "Dkc";
    a.Spots = {{0, {-20.0, 25.0, 12}}, {0, {-16.0, 26.0, 4}}};
    orvel::Group b;
    b.Number = 5;
    b.Zurich = 'C';
    b.McIntosh = "Cso";
    b.Spots = {{0, {10.0, -30.0, 6}}};
    o.Groups = {a, b};
    return o;
}

class CardEntryTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        orvel::YearTables years;
        auto log = orvel::LogFile::Open();
        ASSERT_TRUE(log) << log.Error().Message;
        ASSERT_TRUE(log->AddObservation(Yesterday(), years));
        StartAt(QDate(2003, 10, 28), QTime(10, 0, 0));
    }
    void TearDown() override {
        if (form && form->LogWindow) form->LogWindow->close();
        FormTest::TearDown();
    }
    TLogWindow* OpenLog() {
        Choose(Control<QAction>(*form, "ObservationLog"));
        TLogWindow* w = form->LogWindow;
        QApplication::setActiveWindow(w);
        return w;
    }
    // Keys as the user presses them, into whatever has the focus, the
    // queued work between them done; each counted.
    void Keys(const QString& text) {
        for (const QChar c : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            ++keys;
        }
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, key, modifiers);
        ++keys;
        // What the key set going (a spot stored, the next row opened) is done.
        for (int i = 0; i < 3; ++i) {
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    }
    // One spot: x, Tab, y, Tab, squares, Enter.
    void Spot(const QString& x, const QString& y, const QString& squares) {
        Keys(x);
        Key(Qt::Key_Tab);
        Keys(y);
        Key(Qt::Key_Tab);
        Keys(squares);
        Key(Qt::Key_Return);
    }
    std::string Number(TLogWindow* w, const char* name) const { return w->Numbers.at(name)->text().toStdString(); }
    orvel::LoggedObservation Today() {
        auto log = orvel::LogFile::Open(orvel::DefaultLogFileName, {orvel::LogAccess::ReadOnly});
        auto found = log->FindObservationAt({2003, 10, 28, 10, 0, 0});
        EXPECT_TRUE(found && *found);
        return found && *found ? **found : orvel::LoggedObservation{};
    }
    int keys = 0;
};

TEST_F(CardEntryTest, ACardTypedSpotBySpotJoinsYesterdaysGroups) {
    TLogWindow* w = OpenLog();
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(w->ShowsNewCard());
    // Yesterday's two groups are offered, greyed, with their numbers and classes.
    const std::vector<orvel::ExpectedGroup>& expected = w->Expected();
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_EQ(w->GroupsModel->GroupRows(), 0);
    ASSERT_EQ(w->GroupsModel->rowCount(), 2);
    const auto cell = [&](int row, int column) {
        return w->GroupsModel->index(row, column).data().toString().toStdString();
    };
    EXPECT_EQ(cell(0, TGroupsModel::Number), "3");
    EXPECT_EQ(cell(0, TGroupsModel::Noaa), "10486");
    EXPECT_EQ(cell(0, TGroupsModel::McIntosh), "Dkc");
    EXPECT_EQ(cell(0, TGroupsModel::Check), "expected");
    EXPECT_EQ(w->SpotsModel->EntryRow(), 0);
    EXPECT_EQ(w->SpotsModel->EntryGroup(), 6);  // a group not expected is a new number
    // Nothing is stored until the first spot.
    EXPECT_EQ(w->ListModel->rowCount(), 1);

    // Two spots where group 3 now stands: it joins it, classes and all, and
    // the figures follow each row.
    const orvel::CardPoint g3 = expected[0].OnCard;
    const QString x = QString::number(g3.X, 'f', 1), y = QString::number(g3.Y, 'f', 1);
    Spot(x, y, "10");
    EXPECT_FALSE(w->ShowsNewCard());
    EXPECT_EQ(Number(w, "g"), "1");
    EXPECT_EQ(Number(w, "f"), "1");
    EXPECT_EQ(Number(w, "RN"), "11");
    Spot(QString::number(g3.X + 3.0, 'f', 1), y, "4");
    EXPECT_EQ(Number(w, "f"), "2");
    // Ctrl+G, and a spot far from anything expected: a new group, 6.
    Key(Qt::Key_G, Qt::ControlModifier);
    Spot("-50", "-5", "3");
    EXPECT_EQ(Number(w, "g"), "2");
    EXPECT_EQ(Number(w, "R"), "23");

    const orvel::LoggedObservation today = Today();
    ASSERT_EQ(today.Record.Groups.size(), 2u);
    const orvel::Group& joined = today.Record.Groups[0];
    EXPECT_EQ(joined.Number, 3);
    EXPECT_EQ(joined.NoaaRegion, 10486);
    EXPECT_EQ(joined.Zurich, 'D');
    EXPECT_EQ(joined.McIntosh, "Dkc");
    ASSERT_EQ(joined.Spots.size(), 2u);
    EXPECT_EQ(joined.Spots[1].Measure.Squares, 4.0);
    EXPECT_EQ(today.Record.Groups[1].Number, 6);
    EXPECT_EQ(today.Record.Groups[1].Spots[0].Measure.X, -50.0);
    EXPECT_EQ(today.Record.Observer, "");  // no profile in the test's config folder
    // Group 5 is still offered, the only one not on the card yet.
    ASSERT_EQ(w->GroupsModel->rowCount(), 3);
    EXPECT_EQ(cell(2, TGroupsModel::Number), "5");
    // The entry row is open again, on x, for the next spot.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(w->SpotsTable->currentIndex().row(), w->SpotsModel->EntryRow());
    EXPECT_EQ(w->SpotsTable->currentIndex().column(), TSpotsModel::X);
    // 1 + 3 spots of 6 keys beside their digits, and Ctrl+G.
    const int digits = x.size() + y.size() + 2 + QString::number(g3.X + 3.0, 'f', 1).size() + y.size() + 1 + 3 + 2 + 1;
    EXPECT_EQ(keys, 1 + 3 * 3 + 1 + digits);
}

TEST_F(CardEntryTest, ATypedCellRefusedSaysSoAndRecordsNothing) {
    TLogWindow* w = OpenLog();
    Key(Qt::Key_N, Qt::ControlModifier);
    Spot("80", "0", "3");  // off the 150 mm disk
    auto* notice = w->findChild<QWidget*>("LogErrorMessage");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(w->ShowsNewCard());
    EXPECT_EQ(Number(w, "f"), "0");
}

// The groups table keeps the widths of its columns while a cell is edited,
// and Tab carries the next typed text into the next column.
// Shift+Tab from x to the entry row's group, a number typed there: the
// spots after it go into that group, far from any expected one.
TEST_F(CardEntryTest, AGroupNumberTypedInTheEntryRowTakesTheSpotsAfterIt) {
    TLogWindow* w = OpenLog();
    Key(Qt::Key_N, Qt::ControlModifier);
    Key(Qt::Key_Backtab);
    ASSERT_EQ(w->SpotsTable->currentIndex().column(), TSpotsModel::Group);
    Keys("9");
    Key(Qt::Key_Tab);
    EXPECT_EQ(w->SpotsModel->EntryGroup(), 9);
    Spot("-50", "-5", "3");
    Spot("-48", "-5", "1");
    const orvel::LoggedObservation today = Today();
    ASSERT_EQ(today.Record.Groups.size(), 1u);
    EXPECT_EQ(today.Record.Groups[0].Number, 9);
    EXPECT_EQ(today.Record.Groups[0].Spots.size(), 2u);
}

// A card numbered up to the largest group number: Ctrl+G has no number
// after it, and the next spot goes on into that group.
TEST_F(CardEntryTest, NewGroupAfterTheLargestNumberKeepsIt) {
    constexpr int largest = std::numeric_limits<int>::max();
    {
        orvel::YearTables years;
        auto log = orvel::LogFile::Open();
        ASSERT_TRUE(log) << log.Error().Message;
        orvel::Observation o;
        o.Instant = {2003, 10, 28, 10, 0, 0};
        orvel::Group g;
        g.Number = largest;
        g.Spots = {{0, {-50.0, -5.0, 3}}};
        o.Groups = {g};
        ASSERT_TRUE(log->AddObservation(o, years));
    }
    TLogWindow* w = OpenLog();
    ASSERT_EQ(w->ListModel->rowCount(), 2);
    Key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(w->SpotsModel->EntryGroup(), largest);
    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(w->SpotsModel->EntryGroup(), largest);
    Spot("-48", "-5", "1");
    const orvel::LoggedObservation today = Today();
    ASSERT_EQ(today.Record.Groups.size(), 1u);
    EXPECT_EQ(today.Record.Groups[0].Number, largest);
    EXPECT_EQ(today.Record.Groups[0].Spots.size(), 2u);
}

TEST_F(CardEntryTest, ColumnsKeepTheirWidthsAndEditsTheirColumns) {
    TLogWindow* w = OpenLog();
    w->Select(w->ListModel->At(0).Id);
    QHeaderView* header = w->GroupsTable->horizontalHeader();
    header->resizeSection(TGroupsModel::Noaa, 90);
    std::vector<int> widths;
    for (int c = 0; c < TGroupsModel::ColumnCount; ++c) widths.push_back(header->sectionSize(c));

    w->GroupsTable->setFocus();
    w->GroupsTable->setCurrentIndex(w->GroupsModel->index(1, TGroupsModel::Noaa));
    Key(Qt::Key_F2);
    Keys("10487");
    Key(Qt::Key_Tab);
    Keys("C");
    Key(Qt::Key_Return);
    const orvel::LoggedObservation o = w->Selected().value();
    EXPECT_EQ(o.Record.Groups[1].NoaaRegion, 10487);
    EXPECT_EQ(o.Record.Groups[1].Zurich, 'C');
    for (int c = 0; c < TGroupsModel::ColumnCount; ++c) EXPECT_EQ(header->sectionSize(c), widths[c]) << c;
}

// A blank card for today, from Print Card and from orvel-cli card
// --expected, shows the groups expected from yesterday's card.
TEST_F(CardEntryTest, ABlankCardShowsTheGroupsExpectedToday) {
    Choose(Control<QAction>(*form, "PrintCard"));
    auto* preview = form->findChild<orvel::CardPreview*>("CardPreview");
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->Request().Expected.size(), 2u);
    EXPECT_EQ(preview->Request().Expected[0].Group, 3);
    EXPECT_TRUE(preview->Request().Spots.empty());
    auto* shown = preview->findChild<QCheckBox*>("ShowExpected");
    ASSERT_NE(shown, nullptr);
    shown->click();
    EXPECT_TRUE(preview->Request().Expected.empty());
    preview->close();

    const CliResult card = RunCli("card --date 2003-10-28 --time 10:00 --expected -o today.svg");
    ASSERT_EQ(card.status, 0) << card.err;
    EXPECT_NE(dir.Read("today.svg").find("stroke:rgb(62%,72%,88%)"), std::string::npos);
    const CliResult none = RunCli("card --date 2003-11-20 --expected -o later.svg");
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.err, "orvel-cli card: --expected: no card in orvellog.sqlite in the 3 days before; the card is blank\n");
    EXPECT_EQ(RunCli("card --date 2003-11-20 --expected --observation 1 -o x.svg").status, 2);
}

// A card of 13 spots in 4 groups typed in full, with every key counted: in
// the main window's boxes (x, Tab, y, Tab, squares, Ctrl+R, the focus back
// on x) and in the log window's entry row (x, Tab, y, Tab, squares, Enter).
// Both give the same card. The counts are the closing note's.
TEST_F(CardEntryTest, AThirteenSpotCardInEitherWindow) {
    const std::vector<std::vector<std::array<const char*, 3>>> card = {
        {{"-23.5", "14.2", "12"}, {"-21", "15.5", "4"}, {"-19.5", "13", "2"}, {"-25", "12.5", "1"}},
        {{"31.5", "-8", "9"}, {"34", "-9.5", "3"}, {"36.5", "-7", "1"}},
        {{"-5", "-33.5", "15"}, {"-2.5", "-35", "6"}, {"0.5", "-32", "2"}, {"3", "-34.5", "1"}},
        {{"48", "27.5", "5"}, {"50.5", "26", "2"}},
    };
    // In the main window, at 11:00 (the log window's card comes at 12:00).
    StartAt(QDate(2003, 10, 28), QTime(11, 0, 0));
    keys = 0;
    QApplication::setActiveWindow(form.get());
    Control<QLineEdit>(*form, "XCoordBox")->setFocus();
    Control<QLineEdit>(*form, "XCoordBox")->selectAll();
    for (std::size_t g = 0; g < card.size(); ++g) {
        if (g > 0) Key(Qt::Key_G, Qt::ControlModifier);
        for (const auto& [x, y, squares] : card[g]) {
            Keys(x);
            Key(Qt::Key_Tab);
            Keys(y);
            Key(Qt::Key_Tab);
            Keys(squares);
            Key(Qt::Key_R, Qt::ControlModifier);
        }
    }
    const int mainKeys = keys;

    StartAt(QDate(2003, 10, 28), QTime(12, 0, 0));
    TLogWindow* w = OpenLog();
    w->ShowPredicted->setChecked(false);  // nothing joins yesterday's groups: the same numbers as above
    keys = 0;
    Key(Qt::Key_N, Qt::ControlModifier);
    for (std::size_t g = 0; g < card.size(); ++g) {
        if (g > 0) Key(Qt::Key_G, Qt::ControlModifier);
        for (const auto& [x, y, squares] : card[g]) Spot(x, y, squares);
    }
    const int logKeys = keys;

    auto log = orvel::LogFile::Open(orvel::DefaultLogFileName, {orvel::LogAccess::ReadOnly});
    const auto atEleven = log->FindObservationAt({2003, 10, 28, 11, 0, 0});
    const auto atNoon = log->FindObservationAt({2003, 10, 28, 12, 0, 0});
    ASSERT_TRUE(atEleven && *atEleven) << "main window's card";
    ASSERT_TRUE(atNoon && *atNoon) << "log window's card";
    const orvel::Observation &a = (*atEleven)->Record, &b = (*atNoon)->Record;
    ASSERT_EQ(a.Groups.size(), 4u);
    ASSERT_EQ(b.Groups.size(), 4u);
    for (std::size_t g = 0; g < 4; ++g) {
        ASSERT_EQ(a.Groups[g].Spots.size(), card[g].size());
        ASSERT_EQ(b.Groups[g].Spots.size(), card[g].size());
        for (std::size_t i = 0; i < card[g].size(); ++i) {
            EXPECT_EQ(a.Groups[g].Spots[i].Measure.X, b.Groups[g].Spots[i].Measure.X);
            EXPECT_EQ(a.Groups[g].Spots[i].Measure.Y, b.Groups[g].Spots[i].Measure.Y);
            EXPECT_EQ(a.Groups[g].Spots[i].Measure.Squares, b.Groups[g].Spots[i].Measure.Squares);
        }
    }
    EXPECT_EQ((*atEleven)->Figures.Numbers.R, 53);
    EXPECT_EQ((*atNoon)->Figures.Numbers.R, 53);
    RecordProperty("MainWindowKeys", mainKeys);
    RecordProperty("LogWindowKeys", logKeys);
    std::cout << "13 spots in 4 groups: " << mainKeys << " keys in the main window, " << logKeys
              << " in the log window\n";
}

// The window fits the screen it opens on and opens again at the size it was
// left at.
TEST_F(CardEntryTest, TheWindowFitsTheScreenAndRemembersItsSize) {
    TLogWindow* w = OpenLog();
    EXPECT_LE(w->minimumSizeHint().width(), 1366 - 16);
    EXPECT_LE(w->minimumSizeHint().height(), 768 - 40);
    const QSize room = w->screen()->availableGeometry().size();
    EXPECT_LE(w->width(), room.width());
    EXPECT_LE(w->height(), room.height());
    w->resize(std::min(700, room.width() - 40), std::min(480, room.height() - 60));
    const QSize left = w->size();
    w->close();
    delete form->LogWindow;
    form->LogWindow = nullptr;
    TLogWindow* again = OpenLog();
    EXPECT_EQ(again->size(), left);
}

}  // namespace
