// NOAA's region numbers in the log window, from NOAA's real summary of
// 2024-05-11 kept beside the log: the number offered in grey in a group's
// NOAA cell, taken with Edit > Take NOAA Numbers (Ctrl+Shift+N), and the day's
// regions drawn on the card as open squares where they stand at its time,
// and on the printed card's preview.
//
// The card is at 09:15 UT; 13664 (S17W48 at 00:00) then stands at about
// S17W53.1. One group is placed there from the ephemeris's L0, and one far
// from any region.
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <filesystem>

#include "log/LogFile.h"
#include "log/RegionSummaryFolder.h"
#include "science/NoaaRegions.h"
#include "ui/CardPreview.h"
#include "ui/FormFixture.h"
#include "ui/LogDisk.h"
#include "ui/LogModels.h"
#include "ui/LogWindow.h"
#include "ui/ModalAnswer.h"

using namespace orveltest;

namespace {

bool IsRegionGreen(QRgb c) { return qGreen(c) > 90 && qRed(c) < 60 && qBlue(c) < 100; }

class LogNoaaTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        std::filesystem::create_directories(dir.Path() / "srs");
        std::filesystem::copy_file(std::filesystem::path(ORVEL_SOURCE_DIR) / "tests/data/srs/20240511SRS.txt",
                                   dir.Path() / "srs/20240511SRS.txt");
        StartAt(QDate(2024, 5, 11), QTime(9, 15, 0));
        orvel::YearTables years;
        const orvel::SolarFigures sun =
            orvel::ComputeInstant(years, {2024, 5, 11, 9, 15, 0}, form->Session().Site().Latitude, form->Session().Site().Longitude);
        // 2024 has no built-in table: the almanac's data file is offered once, and declined.
        const ModalAnswerer decline([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box) box->button(QMessageBox::No)->click();
        });
        for (const auto& [lat, cmd] : {std::pair{-17.0, 53.1}, std::pair{40.0, -40.0}}) {
            const orvel::CardPoint at =
                orvel::CardPointOf(orvel::PlaceOnDisk(lat, sun.L0 + cmd, sun), form->Session().Card().DiskDiameter, 1, 1);
            QApplication::setActiveWindow(form.get());
            QTest::keyClick(Control<QLineEdit>(*form, "XCoordBox"), Qt::Key_G, Qt::ControlModifier);
            Retype(Control<QLineEdit>(*form, "XCoordBox"), QString::number(at.X, 'f', 2));
            Retype(Control<QLineEdit>(*form, "YCoordBox"), QString::number(at.Y, 'f', 2));
            Retype(Control<QLineEdit>(*form, "SizeBox"), "20");
            QTest::keyClick(Control<QLineEdit>(*form, "SizeBox"), Qt::Key_R, Qt::ControlModifier);
        }
    }
    void TearDown() override {
        if (form && form->LogWindow) form->LogWindow->close();
        FormTest::TearDown();
    }
    static int GreenPixels(const QImage& picture, QPointF at, int reach) {
        int n = 0;
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy) {
                const int x = qRound(at.x()) + dx, y = qRound(at.y()) + dy;
                if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height() && IsRegionGreen(picture.pixel(x, y)))
                    ++n;
            }
        return n;
    }
};

TEST_F(LogNoaaTest, TheGroupIsOfferedNoaasNumberAndCtrlNTakesIt) {
    Choose(Control<QAction>(*form, "ObservationLog"));
    TLogWindow* w = form->LogWindow;
    QApplication::setActiveWindow(w);
    QTableView* t = w->GroupsTable;
    const auto cell = [&](int row, int role) { return t->model()->index(row, TGroupsModel::Noaa).data(role); };
    EXPECT_EQ(cell(0, Qt::DisplayRole).toInt(), 13664);
    EXPECT_EQ(cell(0, Qt::EditRole).toString(), "");  // offered, not stored
    EXPECT_TRUE(cell(0, Qt::FontRole).value<QFont>().italic());
    EXPECT_TRUE(cell(0, Qt::ToolTipRole).toString().startsWith("NOAA's region 13664 (Fkc) stands at S17W53"))
        << cell(0, Qt::ToolTipRole).toString().toStdString();
    EXPECT_EQ(cell(1, Qt::DisplayRole).toString(), "");  // nothing near
    ASSERT_TRUE(w->TakeNoaa->isEnabled());

    QTest::keyClick(w, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    auto log = orvel::LogFile::Open(orvel::DefaultLogFileName, {orvel::LogAccess::ReadOnly});
    ASSERT_TRUE(log);
    auto stored = log->FindObservationAt({2024, 5, 11, 9, 15, 0});
    ASSERT_TRUE(stored && *stored);
    EXPECT_EQ((*stored)->Record.Groups[0].NoaaRegion, 13664);
    EXPECT_FALSE((*stored)->Record.Groups[1].NoaaRegion);
    EXPECT_EQ(cell(0, Qt::EditRole).toInt(), 13664);
    EXPECT_FALSE(cell(0, Qt::FontRole).isValid());
    EXPECT_FALSE(w->TakeNoaa->isEnabled());  // nothing left to take
}

TEST_F(LogNoaaTest, TheDaysRegionsStandOnTheCardAndCanBeHidden) {
    Choose(Control<QAction>(*form, "ObservationLog"));
    TLogWindow* w = form->LogWindow;
    ASSERT_TRUE(w->ShowNoaa->isEnabled());
    ASSERT_TRUE(w->ShowNoaa->isChecked());
    const orvel::LoggedObservation& card = *w->Selected();
    orvel::RegionSummary summary;
    {
        auto kept = orvel::SummaryNearest(orvel::DefaultLogFileName, card.Record.Instant);
        ASSERT_TRUE(kept && *kept);
        summary = **kept;
    }
    orvel::YearTables years;
    const std::vector<orvel::CardRegion> regions =
        orvel::NoaaCardRegions(summary, card.Record.Instant, card.Figures.Sun, card.Record.Card, years);
    ASSERT_EQ(regions.size(), 6u);  // 13663 at W92 is behind the limb
    const QImage shown = w->Disk->Picture();
    for (const orvel::CardRegion& r : regions) {
        const QPointF at = orvel::LogDiskPixel(TLogDisk::Side, card.Record.Card.DiskDiameter, r.X, r.Y);
        // The square's sides, and no green at its middle: an open square.
        EXPECT_GT(GreenPixels(shown, at, static_cast<int>(orvel::LogRegionHalfSide) + 1), 20) << r.Label;
        EXPECT_FALSE(IsRegionGreen(shown.pixel(at.toPoint()))) << r.Label;
    }
    w->ShowNoaa->click();
    const QImage hidden = w->Disk->Picture();
    for (const orvel::CardRegion& r : regions)
        EXPECT_EQ(GreenPixels(hidden, orvel::LogDiskPixel(TLogDisk::Side, card.Record.Card.DiskDiameter, r.X, r.Y), 8), 0)
            << r.Label;
}

TEST_F(LogNoaaTest, ThePrintedCardShowsTheRegionsAsAGuide) {
    QTest::keyClick(Control<TTimePicker>(*form, "TimePicker"), Qt::Key_Up);  // an instant with nothing logged: a blank card
    Choose(Control<QAction>(*form, "PrintCard"));
    auto* preview = form->findChild<orvel::CardPreview*>("CardPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Request().Spots.size(), 0u);
    EXPECT_EQ(preview->Request().Regions.size(), 6u);
    EXPECT_NE(preview->Request().RegionsNote.find("the summary of 2024-05-11"), std::string::npos);
    ASSERT_TRUE(preview->RegionsChoice()->isEnabled());
    const QImage with = preview->PageImage();
    preview->RegionsChoice()->click();
    EXPECT_TRUE(preview->Request().Regions.empty());
    EXPECT_NE(preview->PageImage(), with);
    preview->close();
}

}  // namespace
