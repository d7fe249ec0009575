// Log > Measure Image... driven as a user drives it: a photograph opened by
// typing its name, its spots found and grouped, then corrected with clicks,
// Delete and drags, the limb moved by a handle, and the card recorded; the
// log then holds it with its image. Each step is checked in the window's
// texts, its state and its pixels.
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "FormFixture.h"
#include "image/SyntheticSun.h"
#include "log/LogFile.h"
#include "ui/ImageView.h"
#include "ui/ImageWindow.h"

using namespace orveltest;

namespace {

const orvel::UTInstant Instant{2024, 3, 15, 10, 30, 0};

class ImageWindowTest : public FormTest {
protected:
    TImageWindow* window = nullptr;
    TImageView* view = nullptr;
    QTableWidget* spots = nullptr;
    QLabel* figures = nullptr;

    void OpenImage(const std::string& name) {
        Choose(Control<QAction>(*form, "MeasureImage"));
        window = form->findChild<TImageWindow*>();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        view = window->findChild<TImageView*>("ImageView");
        spots = window->findChild<QTableWidget*>("ImageSpots");
        figures = window->findChild<QLabel*>("ImageFigures");
        auto* path = window->findChild<QLineEdit*>("ImagePath");
        path->setFocus();
        QTest::keyClicks(path, QString::fromStdString(name));
        QTest::keyClick(path, Qt::Key_Return);
    }
    QPoint At(double x, double y) const { return view->ToView({x, y}).toPoint(); }
    std::string FiguresLine() const { return figures->text().section('\n', 0, 0).toStdString(); }
};

TEST_F(ImageWindowTest, APhotographIsMeasuredCorrectedAndRecorded) {
    SunScene scene;
    scene.Width = 700;
    scene.Height = 640;
    scene.Limb = {351.0, 322.5, 290.0};
    scene.Sun = SunAt(Instant);
    scene.Noise = 0.004;
    // Two groups: two spots in the north, one in the south.
    scene.Spots = {{12.0, -20.0, 2.0, 0.8}, {13.0, -25.0, 1.5, 0.6}, {-18.0, 30.0, 2.2, 0.9}};
    WriteImage(RenderSun(scene), "sun.fits", 90, "2024-03-15T10:30:00");
    OpenImage("sun.fits");
    ASSERT_TRUE(window->Measurement());
    const orvel::ImageMeasurement& m = *window->Measurement();
    EXPECT_EQ(spots->rowCount(), 3);
    EXPECT_EQ(FiguresLine(), "g 2   f 3   R 23");
    EXPECT_EQ(window->findChild<QDateTimeEdit*>("ImageInstant")->dateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString(),
              "2024-03-15 10:30:00");

    // The limb is drawn where it was fitted, in the limb's colour, and not
    // a few pixels inside it.
    const QImage shown = view->grab().toImage();
    const auto cyanNear = [&](const orvel::PixelPoint& p) {
        const QPoint c = view->ToView(p).toPoint();
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor q = shown.pixelColor(c + QPoint(dx, dy));
                if (q.blue() > 200 && q.green() > 180 && q.red() < 100) return true;
            }
        return false;
    };
    const orvel::Limb& fitted = m.Fit.Circle;
    const double dy = 40, dx = std::sqrt(fitted.RadiusPx * fitted.RadiusPx - dy * dy);
    EXPECT_TRUE(cyanNear({fitted.CentreX + dx, fitted.CentreY - dy}));
    EXPECT_TRUE(cyanNear({fitted.CentreX - dx, fitted.CentreY + dy}));
    EXPECT_FALSE(cyanNear({fitted.CentreX + dx - 15, fitted.CentreY - dy}));

    // The southern spot removed with Delete, then put back with a click on it.
    const std::size_t south = m.Spots[0].Y > m.Spots[1].Y ? (m.Spots[0].Y > m.Spots[2].Y ? 0 : 2)
                                                          : (m.Spots[1].Y > m.Spots[2].Y ? 1 : 2);
    const orvel::ImageSpot southern = m.Spots[south];
    QTest::mouseClick(view, Qt::LeftButton, {}, At(southern.X, southern.Y));
    ASSERT_EQ(view->Selected(), south);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(spots->rowCount(), 2);
    EXPECT_EQ(FiguresLine(), "g 1   f 2   R 12");
    QTest::mouseClick(view, Qt::LeftButton, {}, At(southern.X, southern.Y));
    EXPECT_EQ(spots->rowCount(), 3);
    EXPECT_EQ(FiguresLine(), "g 2   f 3   R 23");
    const orvel::ImageSpot& back = window->Measurement()->Spots.back();
    EXPECT_NEAR(back.AreaPx, southern.AreaPx, 0.05 * southern.AreaPx);
    EXPECT_NEAR(back.X, southern.X, 0.5);

    // Dragged onto a northern spot, it joins that group; dragged away to
    // nothing, it starts one of its own.
    const orvel::ImageSpot northern = window->Measurement()->Spots[south == 0 ? 1 : 0];
    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, (from + to) / 2);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    };
    drag(At(back.X, back.Y), At(northern.X, northern.Y));
    EXPECT_EQ(FiguresLine(), "g 1   f 3   R 13");
    const orvel::ImageSpot moved = window->Measurement()->Spots.back();
    drag(At(moved.X, moved.Y), At(moved.X + 60, moved.Y + 50));
    EXPECT_EQ(FiguresLine(), "g 2   f 3   R 23");

    // The limb's east handle dragged out by 12 view pixels.
    const double radius = window->Measurement()->Fit.Circle.RadiusPx;
    const orvel::Limb& circle = window->Measurement()->Fit.Circle;
    const QPoint handle = At(circle.CentreX + circle.RadiusPx, circle.CentreY);
    drag(handle, handle + QPoint(12, 0));
    EXPECT_GT(window->Measurement()->Fit.Circle.RadiusPx, radius + 5);

    // Recorded: the log holds the card with its image's name and fit.
    QTest::mouseClick(window->findChild<QPushButton*>("RecordImage"), Qt::LeftButton);
    EXPECT_NE(window->findChild<QLabel*>("ImageStatus")->text().toStdString().find("Recorded as observation"),
              std::string::npos);
    orvel::Result<orvel::LogFile, orvel::LogError> log = orvel::LogFile::Open(orvel::DefaultLogFileName, {.Access = orvel::LogAccess::ReadOnly});
    ASSERT_TRUE(log);
    orvel::Result<std::optional<orvel::LoggedObservation>, orvel::LogError> stored = log->FindObservationAt(Instant);
    ASSERT_TRUE(stored && *stored);
    ASSERT_TRUE((*stored)->Record.Image);
    EXPECT_EQ((*stored)->Record.Image->Name, "sun.fits");
    EXPECT_EQ((*stored)->Record.Image->RadiusPx, window->Measurement()->Fit.Circle.RadiusPx);
    EXPECT_EQ((*stored)->Figures.Numbers.R, 23);
}

// A card drawn by hand, registered with Register by Clicks: three clicks on
// its limb, then the two ends of its axis; its pencil spots are found.
TEST_F(ImageWindowTest, ACardDrawnByHandIsRegisteredByClicks) {
    const double R = 380.0;
    const cv::Point2d centre(450.0, 430.0);
    cv::Mat paper(900, 900, CV_8U, cv::Scalar(245));
    cv::circle(paper, cv::Point(450 * 16, 430 * 16), static_cast<int>(R * 16), cv::Scalar(20), 2, cv::LINE_AA, 4);
    cv::line(paper, cv::Point(450, 50), cv::Point(450, 810), cv::Scalar(60), 1, cv::LINE_AA);
    cv::ellipse(paper, cv::Point(330, 300), cv::Size(9, 7), 0, 0, 360, cv::Scalar(90), cv::FILLED, cv::LINE_AA);
    cv::ellipse(paper, cv::Point(600, 560), cv::Size(12, 10), 0, 0, 360, cv::Scalar(90), cv::FILLED, cv::LINE_AA);
    ASSERT_TRUE(cv::imwrite("drawing.png", paper));

    Choose(Control<QAction>(*form, "MeasureImage"));
    window = form->findChild<TImageWindow*>();
    ASSERT_NE(window, nullptr);
    view = window->findChild<TImageView*>("ImageView");
    spots = window->findChild<QTableWidget*>("ImageSpots");
    auto* kind = window->findChild<QComboBox*>("ImageKind");
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Down);
    ASSERT_EQ(kind->currentText().toStdString(), "Scanned card");
    auto* path = window->findChild<QLineEdit*>("ImagePath");
    path->setFocus();
    QTest::keyClicks(path, "drawing.png");
    QTest::keyClick(path, Qt::Key_Return);

    auto* clicks = window->findChild<QPushButton*>("RegisterByClicks");
    QTest::mouseClick(clicks, Qt::LeftButton);
    for (const double a : {0.3, 2.0, 4.2}) {
        const orvel::PixelPoint p{centre.x + R * std::cos(a), centre.y + R * std::sin(a)};
        QTest::mouseClick(view, Qt::LeftButton, {}, view->ToView(p).toPoint());
    }
    QTest::mouseClick(clicks, Qt::LeftButton);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->ToView({450, 50}).toPoint());
    QTest::mouseClick(view, Qt::LeftButton, {}, view->ToView({450, 810}).toPoint());
    ASSERT_TRUE(window->Measurement());
    const orvel::ImageMeasurement& m = *window->Measurement();
    EXPECT_EQ(m.Kind, orvel::ImageKind::Card);
    // A click lands within half a view pixel of its point.
    const double pixel = 1.0 / (view->ToView({1, 0}).x() - view->ToView({0, 0}).x());
    EXPECT_NEAR(m.Fit.Circle.RadiusPx, R, 2 * pixel);
    EXPECT_NEAR(m.Setup.Orientation.NorthAngleDeg, 0.0, 0.5);
    ASSERT_EQ(m.Spots.size(), 2u);
    EXPECT_EQ(spots->rowCount(), 2);
    EXPECT_EQ(window->findChild<QLabel*>("ImageStatus")->text().toStdString(), "Registered by hand.");
}

TEST_F(ImageWindowTest, AFileThatIsNotAnImageIsNamedWithTheReason) {
    dir.Write("notes.txt", "clear sky\n");
    OpenImage("notes.txt");
    EXPECT_FALSE(window->Measurement());
    EXPECT_EQ(window->findChild<QLabel*>("ImageStatus")->text().toStdString(),
              "notes.txt: it is not an image Orvel reads (JPEG, PNG, TIFF or FITS)");
    EXPECT_FALSE(window->findChild<QPushButton*>("RecordImage")->isEnabled());
}

}  // namespace
