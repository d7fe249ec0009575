// The long-series window on a real log of fourteen months of cards, made
// through LogFile in its own temporary working directory, driven as a user
// drives it: the means in its table, the butterfly plot's pixels as it is
// zoomed, dragged and switched to rotations, and the SVG it exports.
//
// The cards, at 10:00 UT, each group on the central meridian:
//   2001-01 to 2002-01, month i (0-12), the 10th: one group N12 of i + 1
//     spots, so R = 11 + i, all north.
//   2002-02-04, seeing G: group 1 N35 of 3 spots, group 2 S25 of 5 spots:
//     R = 28, RN = 13, RS = 15.
//   2002-02-04 later, seeing P: one group of 40 spots, passed over for the
//     better seeing.
//   2002-02-11: one group N12 of 4 spots: R = 14, RN = 14.
// By hand:
//   2002-02: 2 days, R = (28 + 14) / 2 = 21.0, RN = 13.5, RS = 7.5,
//     MDF = (2 + 1) / 2 = 1.50.
//   2001-07 (i = 6) smoothed over months 0 to 12, a straight line: 17.0;
//     2001-06 has no 13 months around it.
//   2001: R = mean(11..22) = 16.5, 12 days; 2002: (23 + 28 + 14) / 3 = 21.7.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>
#include <optional>

#include "log/LogFile.h"
#include "science/ButterflyChart.h"
#include "science/Rotation.h"
#include "support/TempDir.h"
#include "ui/ButterflyPlot.h"
#include "ui/SeriesMeans.h"
#include "ui/SeriesWindow.h"

namespace {

using namespace orvel;

struct Placed {
    double Latitude;
    int Spots;
};

class SeriesWindowTest : public ::testing::Test {
protected:
    orveltest::TempWorkDir dir;
    YearTables years;
    std::unique_ptr<TSeriesWindow> window;

    Observation Card(const UTInstant& t, char seeing, const std::vector<Placed>& groups) {
        const ObserverSite site{51.5, -0.1};
        const CardSetup card{150.0, DiameterUnit::Millimetres, 1, 1, GridSize::Millimetre};
        const SolarFigures sun = ComputeInstant(years, t, site.Latitude, site.Longitude);
        Observation o;
        o.Instant = t;
        o.Site = site;
        o.Card = card;
        o.Observer = "OBSV";
        o.Seeing = seeing;
        int number = 0;
        for (const Placed& p : groups) {
            Group g;
            g.Number = ++number;
            g.CountedSpots = p.Spots;
            const ApparentPlace place = PlaceOnDisk(p.Latitude, sun.L0, sun);
            const CardPoint xy = CardPointOf(place, card.DiskDiameter, card.FlipSign, card.MirrorSign);
            g.Spots.push_back({0, {xy.X, xy.Y, 3}});
            o.Groups.push_back(g);
        }
        return o;
    }

    void SetUp() override {
        std::vector<Observation> cards;
        for (int i = 0; i <= 12; ++i) cards.push_back(Card({2001 + i / 12, 1 + i % 12, 10, 10, 0, 0}, 'G', {{12.0, i + 1}}));
        cards.push_back(Card({2002, 2, 4, 10, 0, 0}, 'G', {{35.0, 3}, {-25.0, 5}}));
        cards.push_back(Card({2002, 2, 4, 14, 0, 0}, 'P', {{5.0, 40}}));
        cards.push_back(Card({2002, 2, 11, 10, 0, 0}, 'G', {{12.0, 4}}));
        Result<LogFile, LogError> log = LogFile::Open();
        ASSERT_TRUE(log) << log.Error().Message;
        for (const Observation& o : cards) {
            Result<LoggedObservation, LogError> added = log->AddObservation(o, years);
            ASSERT_TRUE(added) << added.Error().Message;
        }
    }

    void Open() {
        window = std::make_unique<TSeriesWindow>();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QString Cell(int row, int column) const {
        QAbstractItemModel* m = window->MeansTable->model();
        return m->data(m->index(row, column)).toString();
    }
    // The row of a period's first column, or -1.
    int Row(const QString& period) const {
        QAbstractItemModel* m = window->MeansTable->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->data(m->index(r, 0)).toString() == period) return r;
        return -1;
    }

    // The point of the N35 group of 2002-02-04, as the core gives it.
    ButterflyPoint Known(double latitude) const {
        for (const ButterflyPoint& p : window->Plot->Points())
            if (std::abs(p.Latitude - latitude) < 0.5) return p;
        ADD_FAILURE() << "no group near latitude " << latitude;
        return {};
    }
    QColor PixelAt(const QPointF& at) const {
        const QImage image = window->Plot->grab().toImage();
        return image.pixelColor(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    }
    static bool Near(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
    }
    void ExpectDotAt(const QPointF& at, const QColor& ink) const {
        const QColor seen = PixelAt(at);
        EXPECT_TRUE(Near(seen, ink)) << "at " << at.x() << "," << at.y() << ": " << seen.name().toStdString()
                                     << " for " << ink.name().toStdString();
    }
    void Wheel(const QPointF& at, int notches) {
        const QPointF global = window->Plot->mapToGlobal(at);
        QWheelEvent e(at, global, QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(window->Plot, &e);
    }
};

TEST_F(SeriesWindowTest, TheTableShowsTheMonthlyMeansThenTheYearly) {
    Open();
    EXPECT_EQ(window->LogMessage->text().toStdString(), "orvellog.sqlite: 16 cards from 2001-01-10 to 2002-02-11.");
    window->Tabs->setCurrentIndex(1);
    QAbstractItemModel* m = window->MeansTable->model();
    ASSERT_EQ(m->rowCount(), 14);
    ASSERT_EQ(m->columnCount(), 7);
    QStringList headers;
    for (int c = 0; c < m->columnCount(); ++c) headers << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers.join(' ').toStdString(), "Month Days R RN RS MDF Smoothed R");

    struct Expected {
        const char* Period;
        const char* Cells;  // days, R, RN, RS, MDF, smoothed R
    };
    for (const Expected& e : {Expected{"2002-02", "2 21.0 13.5 7.5 1.50 "},  // the hand-worked month
                              Expected{"2001-07", "1 17.0 17.0 0.0 1.00 17.0"},
                              Expected{"2001-06", "1 16.0 16.0 0.0 1.00 "},
                              Expected{"2001-01", "1 11.0 11.0 0.0 1.00 "}}) {
        const int r = Row(QString::fromLatin1(e.Period));
        ASSERT_GE(r, 0) << e.Period;
        QStringList cells;
        for (int c = 1; c < m->columnCount(); ++c) cells << Cell(r, c);
        EXPECT_EQ(cells.join(' ').toStdString(), e.Cells) << e.Period;
    }

    // The user ticks the yearly means: two rows, and no smoothed column.
    window->YearlyBox->setFocus();
    QTest::keyClick(window->YearlyBox, Qt::Key_Space);
    ASSERT_TRUE(window->YearlyBox->isChecked());
    ASSERT_EQ(m->rowCount(), 2);
    ASSERT_EQ(m->columnCount(), 6);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString().toStdString(), "Year");
    for (auto [row, cells] : {std::pair{0, "2001 12 16.5 16.5 0.0 1.00"}, std::pair{1, "2002 3 21.7 16.7 5.0 1.33"}}) {
        QStringList seen;
        for (int c = 0; c < m->columnCount(); ++c) seen << Cell(row, c);
        EXPECT_EQ(seen.join(' ').toStdString(), cells);
    }
    QTest::keyClick(window->YearlyBox, Qt::Key_Space);
    EXPECT_EQ(m->rowCount(), 14);

    // The plot: the smoothed line's colour on 2001-07, where the monthly
    // R is the same 17.
    const QImage plot = window->MeansPlot->grab().toImage();
    const QPointF at = window->MeansPlot->ScreenPoint(2001.0 + 6.5 / 12.0, 17.0);
    const QColor seen = plot.pixelColor(static_cast<int>(at.x()), static_cast<int>(at.y()));
    EXPECT_TRUE(Near(seen, TMeansPlot::SmoothedColour) || Near(seen, TMeansPlot::MonthlyColour)) << seen.name().toStdString();
}

TEST_F(SeriesWindowTest, ThePlotShowsTheGroupsWhereTheyAreAndZoomsAboutTheCursor) {
    Open();
    TButterflyPlot* plot = window->Plot;
    EXPECT_EQ(window->FromDate->date(), QDate(2001, 1, 10));
    EXPECT_EQ(window->ToDate->date(), QDate(2002, 2, 11));
    // 13 + 2 + 1 + 1 groups, and the whole view is the core's frame over
    // the dates chosen: 10 January 2001 0h to the end of 11 February 2002.
    EXPECT_EQ(plot->Points().size(), 17u);
    const double start = 2001.0 + 9.0 / 365.0, end = 2002.0 + 42.0 / 365.0;
    EXPECT_EQ(plot->TimeFrom(), start);
    EXPECT_EQ(plot->TimeTo(), end);
    EXPECT_EQ(plot->LatitudeTo(), 40.0);
    EXPECT_FALSE(window->ResetButton->isEnabled());

    const ButterflyPoint north = Known(35.0), south = Known(-25.0);
    const QPointF n = plot->ScreenPoint(north.Year, north.Latitude);
    const QPointF s = plot->ScreenPoint(south.Year, south.Latitude);
    ExpectDotAt(n, TButterflyPlot::NorthColour);
    ExpectDotAt(s, TButterflyPlot::SouthColour);
    // North up, and February 2002 far to the right of January 2001 (N12).
    const QRectF area = plot->PlotArea();
    EXPECT_LT(n.y(), area.center().y() - area.height() * 0.3);
    EXPECT_GT(s.y(), area.center().y() + area.height() * 0.2);
    const ButterflyPoint first = plot->Points().front();
    EXPECT_NEAR(first.Year, 2001.0 + 9.4 / 365.0, 1e-3);
    EXPECT_NEAR(n.x() - plot->ScreenPoint(first.Year, first.Latitude).x(),
                area.width() * (north.Year - first.Year) / (end - start), 1e-6);
    ExpectDotAt(plot->ScreenPoint(first.Year, first.Latitude), TButterflyPlot::NorthColour);
    // Where there is no group: the plot's own background.
    EXPECT_FALSE(Near(PixelAt(plot->ScreenPoint(north.Year, -35.0)), TButterflyPlot::SouthColour));

    // The mouse over it names it.
    QTest::mouseMove(plot, n.toPoint() + QPoint(1, 1));
    EXPECT_TRUE(plot->GroupNear(n + QPointF(1, 1)).startsWith(QStringLiteral("Group 1: N35.0°, ")))
        << plot->GroupNear(n).toStdString();
    EXPECT_EQ(QToolTip::text(), plot->GroupNear(n + QPointF(1, 1)));
    EXPECT_TRUE(plot->GroupNear(plot->ScreenPoint(north.Year, 0.0)).isEmpty());

    // One notch of the wheel at a pixel away from a group in the middle of
    // the dates (July 2001, N12): the group moves away from it by the zoom
    // step, and stays drawn.
    const ButterflyPoint july = plot->Points()[6];
    ASSERT_NEAR(july.Year, 2001.0 + 190.4 / 365.0, 1e-3);
    const QPointF m = plot->ScreenPoint(july.Year, july.Latitude);
    const QPointF cursor = m + QPointF(-80, 60);
    Wheel(cursor, 1);
    const QPointF zoomed = cursor + (m - cursor) * TButterflyPlot::ZoomStep;
    const QPointF placed = plot->ScreenPoint(july.Year, july.Latitude);
    EXPECT_NEAR(placed.x(), zoomed.x(), 1e-6);
    EXPECT_NEAR(placed.y(), zoomed.y(), 1e-6);
    ExpectDotAt(zoomed, TButterflyPlot::NorthColour);
    EXPECT_TRUE(window->ResetButton->isEnabled());

    // The - key zooms out about the plot's centre, + back in.
    plot->setFocus();
    const QPointF centre = plot->PlotArea().center();
    QTest::keyClick(plot, Qt::Key_Minus);
    const QPointF out = centre + (zoomed - centre) / TButterflyPlot::ZoomStep;
    EXPECT_NEAR(plot->ScreenPoint(july.Year, july.Latitude).x(), out.x(), 1e-6);
    EXPECT_NEAR(plot->ScreenPoint(july.Year, july.Latitude).y(), out.y(), 1e-6);
    QTest::keyClick(plot, Qt::Key_Plus);
    ExpectDotAt(zoomed, TButterflyPlot::NorthColour);

    // A drag carries the group with the mouse.
    const QPoint from = plot->ScreenPoint(july.Year, july.Latitude).toPoint();
    const QPoint to = from + QPoint(70, 40);
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(plot, from + QPoint(30, 20));
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, to);
    const QPointF dragged = plot->ScreenPoint(july.Year, july.Latitude);
    EXPECT_NEAR(dragged.x(), zoomed.x() + 70, 1.0);
    EXPECT_NEAR(dragged.y(), zoomed.y() + 40, 1.0);
    ExpectDotAt(dragged, TButterflyPlot::NorthColour);

    // Zoomed deep into the group, it is still where the mapping says.
    for (int i = 0; i < 12; ++i) Wheel(dragged, 1);
    EXPECT_LT(plot->TimeTo() - plot->TimeFrom(), 0.2);
    ExpectDotAt(plot->ScreenPoint(july.Year, july.Latitude), TButterflyPlot::NorthColour);

    QTest::mouseClick(window->ResetButton, Qt::LeftButton);
    EXPECT_EQ(plot->TimeFrom(), start);
    EXPECT_EQ(plot->TimeTo(), end);
    ExpectDotAt(n, TButterflyPlot::NorthColour);
}

TEST_F(SeriesWindowTest, TheDatesAndTheAxisChooseWhatIsPlotted) {
    Open();
    TButterflyPlot* plot = window->Plot;
    EXPECT_EQ(plot->TimeTitle().toStdString(), "Year");
    // The labels lie within the dates chosen, 2001.02 to 2002.12.
    const QStringList years = plot->TimeLabels();
    ASSERT_FALSE(years.isEmpty());
    EXPECT_GE(years.front().toDouble(), 2001.02);
    EXPECT_LE(years.back().toDouble(), 2002.12);
    EXPECT_TRUE(years.contains(QStringLiteral("2002")) || years.contains(QStringLiteral("2002.0")))
        << years.join(' ').toStdString();
    EXPECT_EQ(plot->LatitudeLabels().join(' ').toStdString(), "S40 S30 S20 S10 0 N10 N20 N30 N40");

    // The user picks the rotations from the combo box with the keyboard.
    window->AxisBox->setFocus();
    QTest::keyClick(window->AxisBox, Qt::Key_Down);
    ASSERT_EQ(window->AxisBox->currentIndex(), 1);
    EXPECT_EQ(plot->Axis(), TimeAxis::Rotations);
    EXPECT_EQ(plot->TimeTitle().toStdString(), "Carrington rotation");
    const QStringList rotations = plot->TimeLabels();
    ASSERT_FALSE(rotations.isEmpty());
    EXPECT_NE(rotations, years);
    // 2001-01 to 2002-02 is rotations 1972 to 1987.
    EXPECT_GE(rotations.front().toDouble(), 1970.0);
    EXPECT_LE(rotations.back().toDouble(), 1990.0);
    const ButterflyPoint north = Known(35.0);
    EXPECT_GT(north.Rotation, 1985.0);
    ExpectDotAt(plot->ScreenPoint(north.Rotation, north.Latitude), TButterflyPlot::NorthColour);

    // From 2002-02-05 on, only the card of the 11th: one group.
    window->FromDate->setFocus();
    for (auto [section, keys] : {std::pair{QDateTimeEdit::YearSection, "2002"}, std::pair{QDateTimeEdit::MonthSection, "02"},
                                 std::pair{QDateTimeEdit::DaySection, "05"}}) {
        window->FromDate->setSelectedSection(section);
        QTest::keyClicks(window->FromDate, QString::fromLatin1(keys));
    }
    EXPECT_EQ(window->FromDate->date(), QDate(2002, 2, 5)) << window->FromDate->text().toStdString();
    ASSERT_EQ(plot->Points().size(), 1u);
    EXPECT_NEAR(plot->Points().front().Latitude, 12.0, 0.5);
    // The axis spans the week chosen, not the whole year (nor the points'
    // whole rotation): 5 February 0h to the end of the 11th.
    window->AxisBox->setCurrentIndex(0);
    EXPECT_EQ(plot->TimeFrom(), 2002.0 + 35.0 / 365.0);
    EXPECT_EQ(plot->TimeTo(), 2002.0 + 42.0 / 365.0);
    window->AxisBox->setCurrentIndex(1);
    EXPECT_LT(plot->TimeTo() - plot->TimeFrom(), 0.3);
    EXPECT_TRUE(window->ButterflyStatus->text().startsWith(QStringLiteral("Cards: 1; groups placed: 1.")))
        << window->ButterflyStatus->text().toStdString();
}

// The SVG's dots: each a line of no length with round caps in a path of
// the dots of one ink, its centre the line's point in mm, its radius half
// the line's width, its ink as written.
struct SvgDot {
    double X, Y, Radius;
    QString Ink;
};
std::vector<SvgDot> SvgDots(const QByteArray& svg, bool& parsed) {
    std::vector<SvgDot> dots;
    QXmlStreamReader xml(svg);
    int defs = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && (xml.name() == u"defs" || xml.name() == u"symbol")) ++defs;
        if (xml.isEndElement() && (xml.name() == u"defs" || xml.name() == u"symbol")) --defs;
        if (!xml.isStartElement() || xml.name() != u"path" || defs > 0) continue;
        const QString style = xml.attributes().value(QStringLiteral("style")).toString();
        const QString d = xml.attributes().value(QStringLiteral("d")).toString();
        const qsizetype ink = style.indexOf(QStringLiteral("stroke:rgb("));
        const qsizetype width = style.indexOf(QStringLiteral("stroke-width:"));
        if (ink < 0 || width < 0 || !style.contains(QStringLiteral("stroke-linecap:round"))) continue;
        const double radius = style.mid(width + 13, style.indexOf(QLatin1Char(';'), width) - width - 13).toDouble() / 2;
        const QString colour = style.mid(ink + 7, style.indexOf(QLatin1Char(')'), ink) - ink - 6);
        // "M x y L x y" a dot: a subpath whose points are all one.
        const QStringList words = d.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 2 < words.size(); ++i) {
            if (words[i] != u"M") continue;
            const double x = words[i + 1].toDouble(), y = words[i + 2].toDouble();
            bool point = true;
            qsizetype j = i + 3;
            for (; j + 2 < words.size() && words[j] == u"L"; j += 3)
                point = point && words[j + 1].toDouble() == x && words[j + 2].toDouble() == y;
            if (point && j > i + 3) dots.push_back({x, y, radius, colour});
        }
    }
    parsed = !xml.hasError();
    return dots;
}

TEST_F(SeriesWindowTest, ExportWritesTheViewAsAnSvgWithTheGroupsOnIt) {
    Open();
    TButterflyPlot* plot = window->Plot;
    // Zoomed in about the N35 group, so that the export takes the span on show.
    const ButterflyPoint north = Known(35.0);
    for (int i = 0; i < 3; ++i) Wheel(plot->ScreenPoint(north.Year, north.Latitude), 1);
    const double from = plot->TimeFrom(), to = plot->TimeTo();
    ASSERT_LT(to - from, 1.1);

    QTest::mouseClick(window->ExportButton, Qt::LeftButton);
    auto* dialog = window->findChild<QFileDialog*>(QStringLiteral("butterflyExportDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    // A name without an ending takes the type chosen in the dialog: SVG.
    dialog->selectFile(QString::fromStdString((dir.Path() / "diagram").string()));
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "accept"));  // its Save button
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "diagram.svg")) << window->ButterflyStatus->text().toStdString();
    EXPECT_EQ(window->ButterflyStatus->text().toStdString(), "Exported to " + (dir.Path() / "diagram.svg").string() + ".");

    bool parsed = false;
    const std::vector<SvgDot> dots = SvgDots(QByteArray::fromStdString(dir.Read("diagram.svg")), parsed);
    ASSERT_TRUE(parsed);
    // Where the core places the group on the page for the span on show.
    ButterflyOptions options;
    options.From = from;
    options.To = to;
    const ButterflyFrame frame = ButterflyFrameOf(plot->Points(), options);
    const PagePoint expected = ButterflyPlace(frame, north.Year, north.Latitude);
    int found = 0, outside = 0;
    for (const SvgDot& d : dots) {
        if (std::hypot(d.X - expected.X, d.Y - expected.Y) < 0.01) ++found;
        if (d.X < frame.Left - 1 || d.X > frame.Right + 1) ++outside;
    }
    EXPECT_EQ(found, 1) << dots.size() << " dots";
    EXPECT_EQ(outside, 0);
    // Only the groups of the span on show: fewer than all 17.
    EXPECT_LT(dots.size(), 17u);
    EXPECT_GE(dots.size(), 3u);

    // An ending no renderer knows is refused in words, and nothing written.
    EXPECT_FALSE(window->ExportTo(QString::fromStdString((dir.Path() / "diagram.bmp").string())));
    EXPECT_TRUE(window->ButterflyStatus->text().startsWith(QStringLiteral("Not exported: ")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "diagram.bmp"));
}

// The menu item opens one window over its owner, and again brings that one
// forward with what was stored since.
TEST_F(SeriesWindowTest, OpenedAgainItReadsTheLogAgain) {
    QWidget owner;
    TSeriesWindow* shown = ShowSeriesWindow(&owner);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isWindow());
    EXPECT_EQ(shown->CardCount(), 16u);
    {
        Result<LogFile, LogError> log = LogFile::Open();
        ASSERT_TRUE(log) << log.Error().Message;
        ASSERT_TRUE(log->AddObservation(Card({2002, 3, 1, 10, 0, 0}, 'G', {{-8.0, 2}}), years));
    }
    EXPECT_EQ(ShowSeriesWindow(&owner), shown);
    EXPECT_EQ(shown->CardCount(), 17u);
    EXPECT_EQ(shown->ToDate->date(), QDate(2002, 3, 1));
    EXPECT_EQ(owner.findChildren<TSeriesWindow*>().size(), 1);
    shown->close();  // deletes it
}

// A folder with no log, and a file that is not one: said in words.
TEST(SeriesWindowLog, ALogThatCannotBeReadIsSaid) {
    orveltest::TempWorkDir dir;
    {
        TSeriesWindow window;
        EXPECT_TRUE(window.LogMessage->text().startsWith(QStringLiteral("There is no log in this folder yet")))
            << window.LogMessage->text().toStdString();
        EXPECT_EQ(window.CardCount(), 0u);
        EXPECT_FALSE(window.ExportButton->isEnabled());
        EXPECT_EQ(window.MeansTable->model()->rowCount(), 0);
    }
    dir.Write("orvellog.sqlite", "not a log at all\n");
    TSeriesWindow window;
    EXPECT_TRUE(window.LogMessage->text().startsWith(QStringLiteral("The log cannot be read: ")))
        << window.LogMessage->text().toStdString();
    EXPECT_EQ(window.CardCount(), 0u);
}

}  // namespace
