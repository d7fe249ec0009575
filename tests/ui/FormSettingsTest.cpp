/*
 * Checks that the window's choices survive in orvelsettings.dat from one run to the next, and how
 * the layout menu moves the date and time boxes. The round-trip tests set something, call Close,
 * which writes the file, then compare its text or call Open to find the same values in a second
 * window. The two windows share nothing but the working directory, so the order of Close, a write
 * by the test, and Open matters. The layout tests stay within one window.
 */
#include <QGroupBox>
#include <QMenu>

#include "ui/FormFixture.h"

using namespace orveltest;

using SettingsRoundTripTest = FormTest;

// Closing by hand puts the file on disk for the test to read; the Close in TearDown then finds no
// window and does nothing. The lines are the flip sign, mirror sign, disk unit, disk size, date
// style, short layout, long layout, grid unit, and the observer's latitude and longitude.
TEST_F(SettingsRoundTripTest, AFirstRunLeavesTheDefaultFile) {
    Close();
    EXPECT_EQ(dir.Read("orvelsettings.dat"),
              "1\n1\nmm\n150\nlong\n60 75 180 72 258 19\n29 140 200 72 278 19\nmm\n51.5 0.5\n");
}

TEST_F(SettingsRoundTripTest, EveryChoiceComesBackAtTheNextStart) {
    Choose(Control<QAction>(*form, "N4in"));
    Choose(Control<QAction>(*form, "FlipMenu"));
    Choose(Control<QAction>(*form, "N125sqin"));
    // The style must be short before the time window is stepped, because the layout items act on
    // the style in force; the long layout below keeps its default numbers.
    Choose(Control<QAction>(*form, "DateShort"));
    Choose(Control<QAction>(*form, "IncreaseTimeWindow1"));
    Paste(Control<QLineEdit>(*form, "ObserverLatBox"), "52.25");
    Paste(Control<QLineEdit>(*form, "ObserverLongBox"), "-1.5");
    // A copy by value, since Close destroys the form and its session. The expected text built from
    // it does not depend on the size of a step.
    const orvel::DateLayout shortLayout = form->Session().ShortLayout();
    Close();
    EXPECT_EQ(dir.Read("orvelsettings.dat"),
              "-1\n1\ninch\n4\nshort\n" + std::to_string(shortLayout.DateLeft) + " " +
                  std::to_string(shortLayout.DateWidth) + " " + std::to_string(shortLayout.TimeLeft) + " " +
                  std::to_string(shortLayout.TimeWidth) + " " + std::to_string(shortLayout.UTLeft) + " " +
                  std::to_string(shortLayout.UTWidth) + "\n29 140 200 72 278 19\ninch\n52.25 -1.5\n");

    Open();
    EXPECT_TRUE(Control<QAction>(*form, "N4in")->isChecked());
    EXPECT_FALSE(Control<QAction>(*form, "N150mm")->isChecked());
    EXPECT_EQ(Text(Control<QLabel>(*form, "DiskDiamLabel")), "in");
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "DiamBox")), "4.0");
    // The file keeps 4 with its unit, while the session holds millimetres: 4 * 25.4 = 101.6.
    EXPECT_DOUBLE_EQ(form->Session().Card().DiskDiameter, 101.6);
    EXPECT_EQ(form->Session().Card().FlipSign, -1);
    EXPECT_EQ(form->Session().Card().MirrorSign, 1);
    EXPECT_TRUE(Control<QAction>(*form, "N125sqin")->isChecked());
    EXPECT_FALSE(Control<QAction>(*form, "N1sqmm")->isChecked());
    EXPECT_EQ(Text(Control<QLabel>(*form, "SizeLabel")), "(1/25 in)\u00B2");
    EXPECT_TRUE(Control<QAction>(*form, "DateShort")->isChecked());
    EXPECT_FALSE(Control<QAction>(*form, "DateLong")->isChecked());
    EXPECT_EQ(form->Session().Style(), orvel::DateStyle::Short);
    EXPECT_EQ(form->Session().ShortLayout(), shortLayout);
    EXPECT_EQ(Control<TTimePicker>(*form, "TimePicker")->x(), shortLayout.TimeLeft);
    EXPECT_EQ(Control<TTimePicker>(*form, "TimePicker")->width(), shortLayout.TimeWidth);
    EXPECT_EQ(Control<TDatePicker>(*form, "DatePicker")->displayFormat(), PickerDateFormat(false));
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "ObserverLatBox")), "52.25");
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "ObserverLongBox")), "-1.5");
    EXPECT_EQ(form->Session().Site().Latitude, 52.25);
    EXPECT_EQ(form->Session().Site().Longitude, -1.5);
}

TEST_F(SettingsRoundTripTest, AnOtherSizeComesBackInItsBox) {
    Choose(Control<QAction>(*form, "Otherin"));
    Retype(Control<QLineEdit>(*form, "DiamBox"), "4.5");
    Close();
    EXPECT_NE(dir.Read("orvelsettings.dat").find("inch\n4.5\n"), std::string::npos);
    Open();
    EXPECT_TRUE(Control<QAction>(*form, "Otherin")->isChecked());
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "DiamBox")), "4.5");
    EXPECT_FALSE(Control<QLineEdit>(*form, "DiamBox")->isReadOnly());
    EXPECT_DOUBLE_EQ(form->Session().Card().DiskDiameter, 4.5 * 25.4);

    Choose(Control<QAction>(*form, "Othermm"));
    // The file keeps six significant digits, so 152.123456 is stored as 152.123 and the next
    // window starts from the rounded number.
    Retype(Control<QLineEdit>(*form, "DiamBox"), "152.123456");
    Retype(Control<QLineEdit>(*form, "XCoordBox"), "12x");  // a box holding an unaccepted text stores nothing of it
    Close();
    EXPECT_NE(dir.Read("orvelsettings.dat").find("mm\n152.123\n"), std::string::npos);
    Open();
    EXPECT_TRUE(Control<QAction>(*form, "Othermm")->isChecked());
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "DiamBox")), "152.123");
    EXPECT_EQ(form->Session().Card().DiskDiameter, 152.123);
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "XCoordBox")), "0.0");  // the spot always starts at the centre

    // The smallest diameter the box takes comes back too; a tinier one the
    // box refuses, as the settings file could not keep it.
    Retype(Control<QLineEdit>(*form, "DiamBox"), "0.00000010000001");
    EXPECT_EQ(form->Session().Card().DiskDiameter, 152.123);
    Retype(Control<QLineEdit>(*form, "DiamBox"), "0.000001");
    Close();
    Open();
    EXPECT_TRUE(Control<QAction>(*form, "Othermm")->isChecked());
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "DiamBox")), "0.000001");
    EXPECT_EQ(form->Session().Card().DiskDiameter, 0.000001);
}

TEST_F(SettingsRoundTripTest, HandEditedFilesStartCleanly) {
    struct Case {
        const char* what;
        const char* file;
        double diameter;
        char style;
    };
    // Readable parts are kept when others are not: the absurd layout still yields 100 mm and the
    // short style, the bad observer still 125 mm. An inch unit without a size falls back to 150
    // mm. The garbage text is split after \x7f because a hex escape runs on through hex digits and
    // would take in the E.
    const Case cases[] = {
        {"unknown unit word", "1\n1\nyard\n4\nlong\n60 75 180 72 258 19\n29 140 200 72 278 19\nmm\n51.5 0.5\n", 150, 'l'},
        {"truncated", "-1\n1\ninch\n", 150, 'l'},
        {"garbage", "\x7f" "ELF\x02\x01\x01 binary garbage \xff\xfe", 150, 'l'},
        {"absurd layout",
         "1\n1\nmm\n100\nshort\n-5000000 -300 99999999 -7 2147483647 -2147483648\n29 140 200 72 278 19\nmm\n51.5 "
         "0.5\n",
         100, 's'},
        {"observer far out of range", "1\n1\nmm\n125\nlong\n60 75 180 72 258 19\n29 140 200 72 278 19\nmm\n95 400\n",
         125, 'l'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old window writes its own settings as it closes, so the case's text must be written
        // after Close or it would be overwritten.
        Close();
        dir.Write("orvelsettings.dat", c.file);
        Open();
        EXPECT_EQ(form->Session().Card().DiskDiameter, c.diameter);
        EXPECT_EQ(form->Session().Style() == orvel::DateStyle::Long ? 'l' : 's', c.style);
        EXPECT_NE(Text(Control<QLabel>(*form, "RALabel")), "00h 00m 0.0s");  // no placeholder left
        EXPECT_NE(Text(Control<QLabel>(*form, "AltLabel")), "+00");
        int checked = 0;
        for (QAction* a : Control<QMenu>(*form, "Diameter1")->actions()) checked += a->isChecked();
        EXPECT_EQ(checked, 1);
        // Still usable: a spot typed in gives a latitude.
        Retype(Control<QLineEdit>(*form, "XCoordBox"), "10");
        EXPECT_NE(Text(Control<QLabel>(*form, "LatLabel")), "     -");
    }
    // An observer value that its box refuses falls back to its default.
    EXPECT_EQ(form->Session().Site().Latitude, 51.5);
    // The loop leaves its last case's window open, so the out-of-range observer must stay at the
    // end of the table: its latitude 95 became 51.5.
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "ObserverLatBox")), "51.5");
    Paste(Control<QLineEdit>(*form, "ObserverLatBox"), "45");
    EXPECT_EQ(form->Session().Site().Latitude, 45);
}

using LayoutMenuTest = FormTest;

TEST_F(LayoutMenuTest, TheMenuStepsTheBoxesOfTheStyleInForce) {
    Choose(Control<QAction>(*form, "IncreaseDateWindow1"));
    // One step widens the date box by 6 on either side, 29 - 6 = 23 and 140 + 12 = 152, and moves
    // the time box and UT caption right by 6, from 200 to 206 and from 278 to 284.
    EXPECT_EQ(form->Session().LongLayout(), (orvel::DateLayout{23, 152, 206, 72, 284, 19}));
    EXPECT_EQ(Control<TDatePicker>(*form, "DatePicker")->geometry(), QRect(23, 24, 152, 24));
    EXPECT_EQ(Control<TTimePicker>(*form, "TimePicker")->x(), 206);
    EXPECT_EQ(Control<QLabel>(*form, "UTCaption")->x(), 284);
    EXPECT_EQ(form->Session().ShortLayout(), orvel::DefaultShortLayout);

    Choose(Control<QAction>(*form, "DateShort"));
    EXPECT_EQ(Control<TDatePicker>(*form, "DatePicker")->geometry(), QRect(60, 24, 75, 24));
    EXPECT_EQ(Control<TDatePicker>(*form, "DatePicker")->displayFormat(), PickerDateFormat(false));
    const QDate date = Control<TDatePicker>(*form, "DatePicker")->date();
    Choose(Control<QAction>(*form, "DateLong"));
    EXPECT_EQ(Control<TDatePicker>(*form, "DatePicker")->date(), date);  // the format changes, not the date
    EXPECT_EQ(Control<TDatePicker>(*form, "DatePicker")->displayFormat(), PickerDateFormat(true));
    EXPECT_EQ(Control<TDatePicker>(*form, "DatePicker")->geometry(), QRect(23, 24, 152, 24));
}

TEST_F(LayoutMenuTest, DisabledItemsStayDisabledAcrossStyles) {
    for (int i = 0; i < 10; ++i) Choose(Control<QAction>(*form, "DecreaseDateWindow1"));
    // Ten steps of 12 bring the width from 140 to 20, while the left edge has moved only 42, or
    // seven steps of 6. Choose requires an enabled item before each trigger, so it may go grey
    // only after the tenth.
    EXPECT_EQ(form->Session().LongLayout().DateLeft, 71);
    EXPECT_EQ(form->Session().LongLayout().DateWidth, 20);
    EXPECT_FALSE(Control<QAction>(*form, "DecreaseDateWindow1")->isEnabled());
    Choose(Control<QAction>(*form, "DateShort"));
    // The short date box still has its full width of 75, yet the item stays disabled until an
    // increase enables it again.
    EXPECT_FALSE(Control<QAction>(*form, "DecreaseDateWindow1")->isEnabled());
    Choose(Control<QAction>(*form, "IncreaseDateWindow1"));
    EXPECT_TRUE(Control<QAction>(*form, "DecreaseDateWindow1")->isEnabled());
    EXPECT_EQ(form->Session().ShortLayout(), (orvel::DateLayout{54, 87, 186, 72, 264, 19}));
}
