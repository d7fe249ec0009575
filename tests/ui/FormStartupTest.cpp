/*
 * Checks the window as it stands after opening: its default settings, the figures in its readouts,
 * its controls, menus, shortcuts and tab order. The fixture has already opened one window when a
 * test begins, so tests of the first run look at it directly. Tests that need particular files on
 * disk call Close, put the files in place and call Open again, since the window reads them as it
 * starts. The expected readouts come from the ephemeris and readout functions called by the test
 * itself, so the check covers the path from those functions to the labels.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QMenuBar>
#include <QScreen>
#include <filesystem>
#include <map>

#include "ephemeris/SolarInstant.h"
#include "ephemeris/YearTable.h"
#include "readouts/Readouts.h"
#include "ui/FormFixture.h"
#include "ephemeris/DataFile.h"

using namespace orveltest;

using StartupTest = FormTest;

TEST_F(StartupTest, FirstRunShowsTheDefaults) {
    EXPECT_TRUE(Control<QAction>(*form, "N150mm")->isChecked());
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "DiamBox")), "150.0");
    // With the 150 mm preset in force the box only displays the size; choosing an Other item opens
    // it for typing.
    EXPECT_TRUE(Control<QLineEdit>(*form, "DiamBox")->isReadOnly());
    EXPECT_EQ(Text(Control<QLabel>(*form, "DiskDiamLabel")), "mm");
    EXPECT_EQ(form->Session().Card().DiskDiameter, 150.0);
    EXPECT_TRUE(Control<QAction>(*form, "N1sqmm")->isChecked());
    EXPECT_FALSE(Control<QAction>(*form, "N125sqin")->isChecked());
    EXPECT_EQ(Text(Control<QLabel>(*form, "SizeLabel")), "1 mm\u00B2");
    EXPECT_EQ(form->Session().GridSquareArea(), 1.0);
    EXPECT_TRUE(Control<QAction>(*form, "DateLong")->isChecked());
    EXPECT_FALSE(Control<QAction>(*form, "DateShort")->isChecked());
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "ObserverLatBox")), "51.5");
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "ObserverLongBox")), "0.5");
    EXPECT_EQ(form->Session().Site().Latitude, 51.5);
    EXPECT_EQ(form->Session().Site().Longitude, 0.5);
    // The date follows the clock but the time starts at midnight, and the table loaded must be
    // that of the instant's year.
    EXPECT_EQ(Date(), QDate::currentDate());
    EXPECT_EQ(Time(), QTime(0, 0, 0));
    EXPECT_EQ(form->Session().Instant().UTYear, QDate::currentDate().year());
    EXPECT_EQ(form->Session().TableYear(), form->Session().Instant().UTYear);
    EXPECT_EQ(form->Session().DataFileName(), orvel::DataFileNameFor(form->Session().Instant().UTYear));
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "XCoordBox")), "0.0");
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "YCoordBox")), "0.0");
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "SizeBox")), "0.0");
    EXPECT_EQ(form->Session().Card().FlipSign, 1);
    EXPECT_EQ(form->Session().Card().MirrorSign, 1);
    EXPECT_EQ(form->Session().MmPerInch(), 25.4);
}

TEST_F(StartupTest, EveryReadoutShowsTheFiguresOfToday) {
    orvel::YearTables years;
    // The date is taken from the session, not from the clock again, so both sides work on the same
    // day even if midnight passes in between. The 51.5 and 0.5 below are the default latitude and
    // longitude.
    const orvel::UTInstant today{form->Session().Instant().UTYear, form->Session().Instant().UTMonth, form->Session().Instant().UTDay, 0, 0, 0};
    const orvel::SolarFigures s = orvel::ComputeInstant(years, today, 51.5, 0.5);
    const orvel::SolarReadouts r = orvel::SolarReadoutTexts(s, s.Tabulated());
    EXPECT_EQ(Text(Control<QLabel>(*form, "RALabel")), r.RALabel);
    EXPECT_EQ(Text(Control<QLabel>(*form, "DecLabel")), r.DecLabel);
    EXPECT_EQ(Text(Control<QLabel>(*form, "AltLabel")), r.AltLabel);
    EXPECT_EQ(Text(Control<QLabel>(*form, "AziLabel")), r.AziLabel);
    EXPECT_EQ(Text(Control<QLabel>(*form, "B0Label")), r.B0Label);
    EXPECT_EQ(Text(Control<QLabel>(*form, "L0Label")), r.L0Label);
    EXPECT_EQ(Text(Control<QLabel>(*form, "PLabel")), r.PLabel);
    EXPECT_EQ(Text(Control<QLabel>(*form, "DiamLabel")), r.DiamLabel);
    EXPECT_EQ(Text(Control<QLabel>(*form, "CRLabel")), r.CRLabel);
    // The spot at the centre lies at B0, L0.
    EXPECT_EQ(form->Session().Reduction().Figures.Spot->SpotRho, 0.0);
    EXPECT_NEAR(form->Session().Reduction().Figures.Spot->SpotLat, s.B0, 1e-9);
    EXPECT_NEAR(form->Session().Reduction().Figures.Spot->SpotLong, s.L0, 1e-9);
    // An area of 0, padded with blanks to seven characters. Black is the normal colour, as a spot
    // at the centre is not foreshortened.
    EXPECT_EQ(Text(Control<QLabel>(*form, "AreaLabel")), "      0");
    EXPECT_EQ(Control<QLabel>(*form, "AreaLabel")->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // The marker sits near the middle of the 277 by 275 image, where a spot at 0, 0 belongs.
    EXPECT_EQ(form->SpotMarkerX, 139);
    EXPECT_EQ(form->SpotMarkerY, 138);
}

TEST_F(StartupTest, TheWindowHasItsFixedSizeAndCaption) {
    EXPECT_EQ(form->windowTitle(), "Orvel");
    EXPECT_EQ(form->centralWidget()->size(), QSize(706, 414));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());  // cannot be resized
    const QRect screen = form->screen()->availableGeometry();
    EXPECT_LE(std::abs(form->frameGeometry().center().x() - screen.center().x()), 8);
    // Places of a few controls, relative to their group box.
    EXPECT_EQ(Control<QGroupBox>(*form, "GroupBox7")->geometry(), QRect(360, 16, 325, 65));
    // Qt reads a single & in a title as a mnemonic mark, so && is what displays one ampersand.
    EXPECT_EQ(Control<QGroupBox>(*form, "GroupBox5")->title(), "Heliographic Latitude/Longitude && Sunspot Area");
    EXPECT_EQ(Control<QLineEdit>(*form, "XCoordBox")->geometry(), QRect(52, 24, 45, 24));
    EXPECT_EQ(Control<QLabel>(*form, "Image")->geometry(), QRect(4, 8, 277, 275));
    EXPECT_EQ(Control<QLabel>(*form, "Image")->parentWidget(), Control<QGroupBox>(*form, "GroupBox3"));
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(192, 192, 192));
}

TEST_F(StartupTest, EveryControlCarriesItsName) {
    // A plain findChild accepts any widget class and gives null for a missing name, and EXPECT
    // goes on after a failure, so one run reports each name that is missing.
    for (const char* name : {"GroupBox1", "GroupBox2", "GroupBox3", "GroupBox4", "GroupBox5", "GroupBox6",
                             "GroupBox7", "TopPanel", "DatePicker", "TimePicker", "UTCaption", "RACaption",
                             "DecCaption", "AltCaption", "AziCaption", "RALabel", "DecLabel", "AltLabel", "AziLabel",
                             "B0Caption", "L0Caption", "PCaption", "DiamCaption", "CRCaption", "B0Label", "L0Label",
                             "PLabel", "DiamLabel", "CRLabel", "XCoordLabel", "XCoordBox", "YCoordLabel",
                             "YCoordBox", "SizeCaption", "SizeBox", "SizeLabel", "LatCaption", "LongCaption",
                             "AreaCaption", "LatLabel", "LongLabel", "AreaLabel", "ObsLatLabel", "ObserverLatBox",
                             "ObsLongLabel", "ObserverLongBox", "DiskDiam2Label", "DiamBox", "DiskDiamLabel",
                             "Image"})
        EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
}

TEST_F(StartupTest, HintsShowOnCaptionLabelsOnly) {
    EXPECT_EQ(Control<QLabel>(*form, "B0Caption")->toolTip(), "Heliographic latitude of the disk centre");
    EXPECT_EQ(Control<QLabel>(*form, "UTCaption")->toolTip(), "Universal time");
    EXPECT_EQ(Control<QLabel>(*form, "AreaCaption")->toolTip(), "Sunspot area (millionths)");
    // Value labels carry no hint at the start; AreaLabel gains one later, when its spot is
    // foreshortened.
    for (const QLabel* value : {Control<QLabel>(*form, "B0Label"), Control<QLabel>(*form, "RALabel"), Control<QLabel>(*form, "LatLabel"), Control<QLabel>(*form, "AreaLabel"), Control<QLabel>(*form, "DiskDiamLabel")})
        EXPECT_TRUE(value->toolTip().isEmpty()) << value->objectName().toStdString();
    EXPECT_EQ(Control<QLineEdit>(*form, "XCoordBox")->accessibleName(), "Sunspot x coordinate");
}

// The pickers and sunspot boxes first, then the observer and diameter
// boxes in the order of the layout, so that a keyboard reaches every box.
TEST_F(StartupTest, TabWalksEveryBox) {
    QApplication::setActiveWindow(form.get());
    Control<TDatePicker>(*form, "DatePicker")->setFocus();
    std::vector<QWidget*> forward;
    // Eight Tabs make a full circle: seven boxes, then back to the date picker where it began. A
    // QDateTimeEdit normally uses Tab to go from section to section, but here a single Tab must
    // leave each picker. The key goes to whichever widget has the focus at that moment, as the
    // focus moves with each press.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected = {Control<TTimePicker>(*form, "TimePicker"),      Control<QLineEdit>(*form, "XCoordBox"),       Control<QLineEdit>(*form, "YCoordBox"),
                                            Control<QLineEdit>(*form, "SizeBox"),         Control<QLineEdit>(*form, "ObserverLatBox"), Control<QLineEdit>(*form, "ObserverLongBox"),
                                            Control<QLineEdit>(*form, "DiamBox"),         Control<TDatePicker>(*form, "DatePicker")};
    EXPECT_EQ(forward, expected);
    // Focus is back on the date picker, so one step backwards has to wrap round to the last box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(*form, "DiamBox"));
    // Each caption is its box's buddy.
    EXPECT_EQ(Control<QLabel>(*form, "XCoordLabel")->buddy(), Control<QLineEdit>(*form, "XCoordBox"));
    EXPECT_EQ(Control<QLabel>(*form, "SizeCaption")->buddy(), Control<QLineEdit>(*form, "SizeBox"));
    EXPECT_EQ(Control<QLabel>(*form, "ObsLatLabel")->buddy(), Control<QLineEdit>(*form, "ObserverLatBox"));
    EXPECT_EQ(Control<QLabel>(*form, "DiskDiam2Label")->buddy(), Control<QLineEdit>(*form, "DiamBox"));
}

// Ctrl+Q leaves, as Exit does, and F1 is Help.
TEST_F(StartupTest, ShortcutsOfExitAndHelp) {
    EXPECT_EQ(Control<QAction>(*form, "Exit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(Control<QAction>(*form, "Help2")->shortcut(), QKeySequence(Qt::Key_F1));
    QApplication::setActiveWindow(form.get());
    Control<QLineEdit>(*form, "XCoordBox")->setFocus();
    // The key is sent to a focused text box, which must let it through to the menu instead of
    // taking it as editing input. The form object outlives its closing, so isVisible can still be
    // asked, and the Close in TearDown still has a form to work on.
    QTest::keyClick(Control<QLineEdit>(*form, "XCoordBox"), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(std::filesystem::exists("orvelsettings.dat"));  // closed as Exit closes it
}

// The foreshortened area says so in words too, not by its colour alone.
TEST_F(StartupTest, ARedAreaSaysWhyInWords) {
    Retype(Control<QLineEdit>(*form, "SizeBox"), "10");
    EXPECT_TRUE(Control<QLabel>(*form, "AreaLabel")->toolTip().isEmpty());
    // On the default 150 mm disk the radius is 75, so x = 66 lies at 66 / 75 = 0.88 of it, about
    // 61.6 degrees from the centre. The 60 degree limit is at 0.866 * 75, about 65, so 66 is just
    // past it.
    Retype(Control<QLineEdit>(*form, "XCoordBox"), "66");
    EXPECT_NE(Control<QLabel>(*form, "AreaLabel")->toolTip().indexOf("60\u00B0 or more"), -1);
    EXPECT_EQ(Control<QLabel>(*form, "AreaLabel")->accessibleDescription(), "Sunspot area (millionths). " + Control<QLabel>(*form, "AreaLabel")->toolTip());
    // The blanks that pad the label's text are dropped by simplified, so a screen reader gets the
    // bare number.
    EXPECT_EQ(Control<QLabel>(*form, "AreaLabel")->accessibleName(), "Sunspot area (millionths): " + Control<QLabel>(*form, "AreaLabel")->text().simplified());
    EXPECT_FALSE(Control<QLabel>(*form, "Image")->accessibleName().isEmpty());
}

TEST_F(StartupTest, TheMenuHoldsEveryItem) {
    struct Item {
        const char* name;
        const char* caption;
        bool checkable;
    };
    const Item items[] = {
        {"Exit", "E&xit", false},
        {"FlipMenu", "&Flip", false},
        {"MirrorMenu", "&Mirror", false},
        {"N100mm", "100 mm", true},
        {"N125mm", "125 mm", true},
        {"N150mm", "150 mm", true},
        {"Othermm", "Other (mm)", true},
        {"N4in", "4 in", true},
        {"N5in", "5 in", true},
        {"N6in", "6 in", true},
        {"Otherin", "Other (in)", true},
        {"N1sqmm", "1 by 1 mm", true},
        {"N125sqin", "1/25 by 1/25 in", true},
        {"DateShort", "&Short Date Format", true},
        {"DateLong", "&Long Date Format", true},
        {"IncreaseDateWindow1", "&Increase Date Window", false},
        {"DecreaseDateWindow1", "&Decrease Date Window", false},
        {"IncreaseTimeWindow1", "I&ncrease Time Window", false},
        {"DecreaseTimeWindow1", "D&ecrease Time Window", false},
        {"Help2", "&Help...", false},
        {"About", "&About...", false},
        {"RecordSpot", "&Record Spot", false},
        {"NewGroup", "&New Group", false},
        {"ObservationLog", "Observation &Log...", false},
    };
    // Holds just the items that have a shortcut; an item not found here must have an empty one, so
    // a stray key is caught too.
    const std::map<QAction*, QKeySequence> shortcuts = {
        {Control<QAction>(*form, "Exit"), QKeySequence("Ctrl+Q")},       {Control<QAction>(*form, "Help2"), QKeySequence("F1")},
        {Control<QAction>(*form, "RecordSpot"), QKeySequence("Ctrl+R")}, {Control<QAction>(*form, "NewGroup"), QKeySequence("Ctrl+G")},
        {Control<QAction>(*form, "ObservationLog"), QKeySequence("Ctrl+L")},
    };
    for (const Item& i : items) {
        const auto* a = form->findChild<QAction*>(i.name);
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), i.caption);
        EXPECT_EQ(a->isCheckable(), i.checkable) << i.name;
        // The map's keys are pointers to non-const; find only compares addresses, so the cast
        // leads to no change of the action.
        const auto key = shortcuts.find(const_cast<QAction*>(a));
        EXPECT_EQ(a->shortcut(), key == shortcuts.end() ? QKeySequence() : key->second) << i.name;
        EXPECT_TRUE(a->isEnabled()) << i.name;
    }
    QStringList titles;
    for (QAction* m : Control<QMenuBar>(*form, "MainMenu1")->actions()) titles << m->text();
    EXPECT_EQ(titles, QStringList({"&File", "Disk &Orientation", "Disk &Diameter", "Sunspot &Grid Size",
                                   "Date && Time D&isplay", "&Log", "&Help"}));
    // Every menu's title fits on the bar, on one line.
    const QRect help = Control<QMenuBar>(*form, "MainMenu1")->actionGeometry(Control<QMenu>(*form, "Help1")->menuAction());
    // Help is the last title, so its right edge inside the bar leaves room for those before it,
    // and the same top as File means the titles have not wrapped.
    EXPECT_LE(help.right(), Control<QMenuBar>(*form, "MainMenu1")->width());
    EXPECT_EQ(help.top(), Control<QMenuBar>(*form, "MainMenu1")->actionGeometry(Control<QMenu>(*form, "File1")->menuAction()).top());
    for (QAction* separator : {Control<QAction>(*form, "N1"), Control<QAction>(*form, "N2"), Control<QAction>(*form, "N3"), Control<QAction>(*form, "N4"), Control<QAction>(*form, "N5")}) EXPECT_TRUE(separator->isSeparator());
    EXPECT_EQ(Control<QMenu>(*form, "Diameter1")->actions().indexOf(Control<QAction>(*form, "N1")), 4);
}

// A data file of junk for the year shown: the window says so once, in words,
// and shows the formulas' figures at the formulas' precision.
TEST_F(StartupTest, AJunkDataFileIsToldOfOnceAndItsYearShownAtTheFormulasPrecision) {
    Close();
    const int year = QDate::currentDate().year();
    dir.Write(orvel::DataFileNameFor(year), "junk\n");
    Open();
    // The notice is a child of the form yet a window of its own, so it is listed among the
    // top-level widgets. Counting the visible ones shows up a second notice, which findChild would
    // hide by returning a single match.
    const auto notices = [this] {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "DataFileNotice" && w->isVisible()) ++shown;
        return shown;
    };
    // Open has returned with the notice still up, so the notice does not hold up the start of the
    // window.
    ASSERT_EQ(notices(), 1);
    auto* notice = form->findChild<QMessageBox*>("DataFileNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->informativeText().indexOf(QString::fromStdString(orvel::DataFileNameFor(year))), -1);
    EXPECT_NE(notice->informativeText().indexOf("formulas"), -1);
    EXPECT_FALSE(form->Session().Sun().Tabulated());
    // The formulas' L0 has one decimal, the tables' two.
    const std::string l0 = Text(Control<QLabel>(*form, "L0Label"));
    // Counts the bytes from the point to the end. The degree sign takes two bytes in UTF-8, so one
    // decimal gives 4 and two decimals would give 5.
    EXPECT_EQ(l0.size() - l0.find('.'), std::string(".0\u00B0").size()) << l0;

    // Another year and back: the table is loaded again, but the user has been told.
    Step(Control<TDatePicker>(*form, "DatePicker"), QDateTimeEdit::YearSection, 1);
    Step(Control<TDatePicker>(*form, "DatePicker"), QDateTimeEdit::YearSection, -1);
    EXPECT_EQ(form->Session().TableYear(), year);
    // The first notice is left open through both steps, so a count of 1 means that no second one
    // joined it.
    EXPECT_EQ(notices(), 1);
    notice->close();
}

// A FIFO as the settings file and a link to /dev/zero as the data file
// would block a plain read for ever: the window starts with the defaults
// (the alarm only guards against a hang) and says which file it refused.
TEST_F(StartupTest, SpecialFilesDoNotStallTheStartUp) {
    Close();
    const int year = QDate::currentDate().year();
    // The name must be free, because mkfifo fails on a path that already exists.
    std::filesystem::remove("orvelsettings.dat");  // the one the first window wrote
    ASSERT_EQ(::mkfifo("orvelsettings.dat", 0600), 0);
    // Opening a FIFO for reading waits for a writer, whereas /dev/zero opens at once but never
    // comes to an end, so the two files test different ways to hang.
    std::filesystem::create_symlink("/dev/zero", orvel::DataFileNameFor(year));
    ::alarm(20);
    // If the start hangs, SIGALRM ends the whole test process after 20 seconds. The alarm is
    // cancelled as soon as Open returns, or it would strike during a later test.
    Open();
    ::alarm(0);
    EXPECT_EQ(form->Session().Card().DiskDiameter, 150.0);
    EXPECT_EQ(form->Session().Site().Latitude, 51.5);
    auto* notice = form->findChild<QMessageBox*>("DataFileNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->informativeText().indexOf("is not a regular file"), -1) << notice->informativeText().toStdString();
    notice->close();
}
