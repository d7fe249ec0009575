// What the log window tells of its cards beyond their numbers: a class that
// the measurements contradict, the class they suggest where none is given,
// the BAA's Q, and the groups of the previous card where the rotation
// carries them, on a log recorded through the Log menu in the test's own
// working directory.
#include <QCheckBox>
#include <QIcon>
#include <QTableView>
#include <array>
#include <cmath>

#include "log/LogFile.h"
#include "science/ClassChecks.h"
#include "science/Tracking.h"
#include "ui/FormFixture.h"
#include "ui/LogDisk.h"
#include "ui/LogModels.h"
#include "ui/LogWindow.h"

using namespace orveltest;

namespace {

using Spots = std::vector<std::array<const char*, 3>>;  // x, y, squares

// 28 October 2003: a group of two close spots, a single spot, a long group
// of two spots 25 mm apart (about 20 degrees of longitude), and one tiny spot.
const std::vector<Spots> kFirstDay = {
    {{"20", "30", "12"}, {"24", "32", "4"}},
    {{"-40", "-25", "20"}},
    {{"-10", "-20", "8"}, {"15", "-22", "6"}},
    {{"50", "5", "1"}},
};
// The next day: the first two groups again, moved a day's rotation west.
const std::vector<Spots> kSecondDay = {
    {{"9", "36", "10"}},
    {{"-52", "-19", "18"}},
};

bool IsPredictedBlue(QRgb c) { return qBlue(c) > 150 && qRed(c) < 90 && qGreen(c) < 130; }

class LogScienceTest : public FormTest {
protected:
    void TearDown() override {
        if (form && form->LogWindow) form->LogWindow->close();
        FormTest::TearDown();
    }
    void Record(const QDate& date, const std::vector<Spots>& groups) {
        StartAt(date, QTime(9, 15, 0));
        for (const Spots& spots : groups) {
            QApplication::setActiveWindow(form.get());
            QTest::keyClick(Control<QLineEdit>(*form, "XCoordBox"), Qt::Key_G, Qt::ControlModifier);
            for (const auto& [x, y, squares] : spots) {
                Retype(Control<QLineEdit>(*form, "XCoordBox"), x);
                Retype(Control<QLineEdit>(*form, "YCoordBox"), y);
                Retype(Control<QLineEdit>(*form, "SizeBox"), squares);
                QApplication::setActiveWindow(form.get());
                QTest::keyClick(Control<QLineEdit>(*form, "SizeBox"), Qt::Key_R, Qt::ControlModifier);
            }
        }
    }
    TLogWindow* OpenLog() {
        Choose(Control<QAction>(*form, "ObservationLog"));
        TLogWindow* w = form->LogWindow;
        EXPECT_TRUE(w && w->isVisible());
        QApplication::setActiveWindow(w);
        return w;
    }
    void SelectRow(TLogWindow* w, int row) {
        w->ObservationList->setCurrentIndex(w->ListModel->index(row, 0));
        QApplication::processEvents();
    }
    static QVariant Data(QTableView* view, int row, int column, int role = Qt::DisplayRole) {
        return view->model()->index(row, column).data(role);
    }
    static void EditCell(QTableView* view, int row, int column, const QString& text) {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, column));
        QTest::keyClick(view, Qt::Key_F2);
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "no editor opened";
        editor->selectAll();
        if (text.isEmpty()) QTest::keyClick(editor, Qt::Key_Delete);
        else QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    static orvel::LoggedObservation StoredOn(int day) {
        auto log = orvel::LogFile::Open(orvel::DefaultLogFileName, {orvel::LogAccess::ReadOnly});
        EXPECT_TRUE(log);
        auto list = log->ListObservations({2003, 10, day}, {2003, 10, day});
        EXPECT_TRUE(list && list->size() == 1);
        return *log->LoadObservation(list->front().Id);
    }
    // The blue pixels of the ring of radius LogMarkRadius about `at`, and
    // whether its centre is blue.
    static int RingPixels(const QImage& picture, QPointF at) {
        int blue = 0;
        for (int dx = -9; dx <= 9; ++dx)
            for (int dy = -9; dy <= 9; ++dy) {
                const double d = std::hypot(dx, dy);
                if (d < orvel::LogMarkRadius - 1.2 || d > orvel::LogMarkRadius + 1.2) continue;
                if (IsPredictedBlue(picture.pixel(qRound(at.x()) + dx, qRound(at.y()) + dy))) ++blue;
            }
        return blue;
    }
    static int BluePixels(const QImage& picture) {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) n += IsPredictedBlue(picture.pixel(x, y));
        return n;
    }
};

TEST_F(LogScienceTest, AContradictedClassIsFlaggedWithItsReasonAndKeptAsGiven) {
    Record(QDate(2003, 10, 28), kFirstDay);
    TLogWindow* w = OpenLog();
    QTableView* t = w->GroupsTable;
    enum Cell { None, ZurichCell, McIntoshCell, BothCells };
    struct Case {
        int row;
        const char *zurich, *mcIntosh;
        Cell flagged;
        const char* check;  // what the Check column says; "" for nothing
    };
    const Case cases[] = {
        {1, "D", "", ZurichCell, "too few spots for bipolar"},      // one spot, and no length
        {2, "D", "", ZurichCell, "too long for D"},                  // about 20 degrees long
        {2, "E", "", ZurichCell, "not 10-15\u00b0 for E"},
        {2, "F", "", None, ""},
        {2, "F", "Axx", BothCells, "too long for unipolar; Zurich and McIntosh disagree"},
        {2, "C", "Dso", BothCells, "Zurich and McIntosh disagree"},
        {0, "B", "", None, ""},  // two spots 4 mm apart, under 3 degrees: NOAA classes such groups B too
        {3, "A", "Axx", None, ""},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.row) + " " + c.zurich + " " + c.mcIntosh;
        EditCell(t, c.row, TGroupsModel::Zurich, c.zurich);
        EditCell(t, c.row, TGroupsModel::McIntosh, c.mcIntosh);
        // The classes are as typed, on screen and in the file.
        EXPECT_EQ(Data(t, c.row, TGroupsModel::Zurich, Qt::EditRole).toString(), c.zurich) << what;
        EXPECT_EQ(Data(t, c.row, TGroupsModel::McIntosh, Qt::EditRole).toString(), c.mcIntosh) << what;
        EXPECT_EQ(Data(t, c.row, TGroupsModel::Zurich).toString(), c.zurich) << what;
        const orvel::LoggedObservation stored = StoredOn(28);
        const orvel::Group& g = stored.Record.Groups[static_cast<std::size_t>(c.row)];
        EXPECT_EQ(g.Zurich, std::optional<char>(c.zurich[0])) << what;
        EXPECT_EQ(g.McIntosh, c.mcIntosh) << what;

        const std::string check = Data(t, c.row, TGroupsModel::Check).toString().toStdString();
        if (c.flagged == None) EXPECT_EQ(check, "") << what;
        else EXPECT_NE(check.find(c.check), std::string::npos) << what << ": " << check;
        const bool zFlagged = c.flagged == ZurichCell || c.flagged == BothCells;
        const bool mFlagged = c.flagged == McIntoshCell || c.flagged == BothCells;
        for (const auto& [column, flagged] : {std::pair{TGroupsModel::Zurich, zFlagged}, {TGroupsModel::McIntosh, mFlagged}}) {
            EXPECT_EQ(!Data(t, c.row, column, Qt::DecorationRole).value<QIcon>().isNull(), flagged) << what << " " << column;
            EXPECT_EQ(Data(t, c.row, column, Qt::BackgroundRole).isValid(), flagged) << what << " " << column;
        }
        // The full reasons, as the class checks give them, in the Check cell's tooltip.
        const QString tip = Data(t, c.row, TGroupsModel::Check, Qt::ToolTipRole).toString();
        for (const orvel::ClassFlag& f : orvel::CheckClasses(stored)) {
            if (f.GroupNumber == g.Number) {
                EXPECT_TRUE(tip.contains(QString::fromStdString(f.Reason))) << what;
            }
        }
        if (c.flagged == ZurichCell || c.flagged == BothCells) {
            EXPECT_TRUE(Data(t, c.row, TGroupsModel::Zurich, Qt::ToolTipRole).toString().contains("left as given"))
                << what;
        }
    }

    // The Check column is the checks' own: F2 opens no editor on it.
    t->setCurrentIndex(t->model()->index(2, TGroupsModel::Check));
    QTest::keyClick(t, Qt::Key_F2);
    EXPECT_EQ(t->viewport()->findChild<QLineEdit*>(), nullptr);

    // The flag is seen: the flagged cell's colour on screen, beside an unflagged row's.
    EditCell(t, 1, TGroupsModel::Zurich, "D");
    EditCell(t, 1, TGroupsModel::McIntosh, "");
    t->resizeColumnsToContents();
    const QImage shown = t->viewport()->grab().toImage();
    const auto cellColour = [&](int row) {
        const QRect r = t->visualRect(t->model()->index(row, TGroupsModel::Zurich));
        return QColor(shown.pixel(r.right() - 2, r.center().y()));
    };
    const QColor flagged = cellColour(1), plain = cellColour(3);
    EXPECT_GT(flagged.red(), flagged.blue() + 40) << flagged.name().toStdString();
    EXPECT_LT(std::abs(plain.red() - plain.blue()), 30) << plain.name().toStdString();
}

TEST_F(LogScienceTest, AGroupWithoutAClassShowsTheSuggestionAndTheDayItsQ) {
    Record(QDate(2003, 10, 28), kFirstDay);
    TLogWindow* w = OpenLog();
    QTableView* t = w->GroupsTable;
    // The tiny single spot is unipolar and small: A or J; the large single
    // spot A or H; the long pair bipolar and above 15 degrees: B, C, F or
    // G, the first three written and all four in the tooltip.
    struct Case {
        int row;
        const char *suggested, *allowed;
    };
    const Case cases[] = {{3, "suggest: A, J", "A, J"},
                          {1, "suggest: A, H", "A, H"},
                          {2, "suggest: B, C, \u2026", "B, C, F, G"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Data(t, c.row, TGroupsModel::Zurich).toString().toStdString(), c.suggested) << c.row;
        EXPECT_TRUE(Data(t, c.row, TGroupsModel::Zurich, Qt::ToolTipRole).toString().endsWith(c.allowed)) << c.row;
        EXPECT_EQ(Data(t, c.row, TGroupsModel::Zurich, Qt::EditRole).toString(), "") << c.row;  // nothing to edit
        EXPECT_TRUE(Data(t, c.row, TGroupsModel::Zurich, Qt::FontRole).value<QFont>().italic());
        EXPECT_TRUE(Data(t, c.row, TGroupsModel::McIntosh).toString().startsWith("suggest: ")) << c.row;
        EXPECT_EQ(Data(t, c.row, TGroupsModel::Check).toString(), "") << c.row;
    }
    EXPECT_EQ(w->Numbers.at("Q")->text(), "0");
    EXPECT_TRUE(w->Numbers.at("Q")->toolTip().contains("4 of the groups"));

    // Classes given, the suggestion goes and Q sums A=1 ... F=6, J=9.
    EditCell(t, 3, TGroupsModel::Zurich, "J");
    EXPECT_EQ(Data(t, 3, TGroupsModel::Zurich).toString(), "J");
    EXPECT_FALSE(Data(t, 3, TGroupsModel::Zurich, Qt::FontRole).isValid());
    EXPECT_EQ(w->Numbers.at("Q")->text(), "9");
    EditCell(t, 2, TGroupsModel::Zurich, "F");
    EditCell(t, 1, TGroupsModel::Zurich, "D");  // contradicted, and counted all the same
    EXPECT_EQ(w->Numbers.at("Q")->text(), "19");
    EXPECT_TRUE(w->Numbers.at("Q")->toolTip().contains("1 of the groups"));
    EXPECT_EQ(orvel::QualityOf(StoredOn(28).Record).Q, 19);
}

TEST_F(LogScienceTest, ThePreviousCardsGroupsArePredictedOnTheDiskAndCanBeHidden) {
    Record(QDate(2003, 10, 28), kFirstDay);
    Record(QDate(2003, 10, 29), kSecondDay);
    TLogWindow* w = OpenLog();
    ASSERT_EQ(w->ListModel->rowCount(), 2);
    ASSERT_TRUE(w->Previous().has_value());
    EXPECT_TRUE(w->ShowPredicted->isEnabled());
    EXPECT_TRUE(w->ShowPredicted->isChecked());

    const orvel::LoggedObservation first = StoredOn(28), second = StoredOn(29);
    orvel::YearTables years;
    const std::vector<orvel::GroupPrediction> predicted =
        orvel::PredictGroups(first, second.Record.Instant, orvel::DefaultRotationRate, years);
    ASSERT_EQ(predicted.size(), kFirstDay.size());
    const orvel::CardSetup& card = second.Record.Card;
    const int side = TLogDisk::Side;
    // MirrorSign +1 puts the east on the right, and so the west on the left.
    const int westward = -card.MirrorSign;
    QImage picture = w->Disk->Picture();
    for (std::size_t i = 0; i < predicted.size(); ++i) {
        const orvel::GroupPrediction& p = predicted[i];
        ASSERT_TRUE(p.At.Place.OnDisk) << p.GroupNumber;
        const orvel::CardPoint mm = orvel::CardPointOf(p.At.Place, card.DiskDiameter, card.FlipSign, card.MirrorSign);
        const QPointF at = orvel::LogDiskPixel(side, card.DiskDiameter, mm.X, mm.Y);
        EXPECT_GT(RingPixels(picture, at), 20) << "group " << p.GroupNumber;
        EXPECT_FALSE(IsPredictedBlue(picture.pixel(at.toPoint()))) << "an open circle";
        // A day of rotation carries a group some 13 degrees to the west:
        // 20 to 45 pixels on this disk from its spots' middle, and toward the W.
        double x = 0, y = 0, w = 0;
        for (const auto& spot : kFirstDay[i]) {
            const double squares = std::atof(spot[2]);
            x += squares * std::atof(spot[0]), y += squares * std::atof(spot[1]), w += squares;
        }
        const QPointF was = orvel::LogDiskPixel(side, card.DiskDiameter, x / w, y / w);
        const double moved = std::hypot(at.x() - was.x(), at.y() - was.y());
        EXPECT_GT(moved, 20) << "group " << p.GroupNumber;
        EXPECT_LT(moved, 45) << "group " << p.GroupNumber;
        EXPECT_GT((at.x() - was.x()) * westward, 15) << "group " << p.GroupNumber;
    }
    // The second day's first group was drawn where the first's was predicted.
    const orvel::CardPoint g1 = orvel::CardPointOf(predicted[0].At.Place, card.DiskDiameter, card.FlipSign, card.MirrorSign);
    EXPECT_LT(std::hypot(g1.X - 9, g1.Y - 36), 2.0) << g1.X << ", " << g1.Y;
    const orvel::CardPoint g2 = orvel::CardPointOf(predicted[1].At.Place, card.DiskDiameter, card.FlipSign, card.MirrorSign);
    EXPECT_LT(std::hypot(g2.X + 52, g2.Y + 19), 2.0) << g2.X << ", " << g2.Y;

    // Unchecked, they go; today's spots stay.
    QTest::mouseClick(w->ShowPredicted, Qt::LeftButton, {}, QPoint(8, w->ShowPredicted->height() / 2));
    EXPECT_FALSE(w->ShowPredicted->isChecked());
    picture = w->Disk->Picture();
    EXPECT_EQ(BluePixels(picture), 0);
    const QPoint today = orvel::LogDiskPixel(side, card.DiskDiameter, 9, 36).toPoint();
    EXPECT_GT(qRed(picture.pixel(today)), 180);
    QTest::mouseClick(w->ShowPredicted, Qt::LeftButton, {}, QPoint(8, w->ShowPredicted->height() / 2));
    EXPECT_GT(BluePixels(w->Disk->Picture()), 100);

    // The first card has none before it.
    SelectRow(w, 1);
    EXPECT_FALSE(w->Previous().has_value());
    EXPECT_FALSE(w->ShowPredicted->isEnabled());
    EXPECT_EQ(BluePixels(w->Disk->Picture()), 0);
}

TEST_F(LogScienceTest, ACardMoreThanThreeDaysBeforeIsNotPredicted) {
    Record(QDate(2003, 10, 24), kFirstDay);
    Record(QDate(2003, 10, 28), kSecondDay);
    TLogWindow* w = OpenLog();
    ASSERT_EQ(w->ListModel->rowCount(), 2);
    EXPECT_FALSE(w->Previous().has_value());
    EXPECT_FALSE(w->ShowPredicted->isEnabled());
    EXPECT_EQ(BluePixels(w->Disk->Picture()), 0);
}

}  // namespace
