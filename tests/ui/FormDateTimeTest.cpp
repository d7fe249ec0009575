#include "ui/FormFixture.h"

using namespace orveltest;

using DateTimeTest = FormTest;
using S = QDateTimeEdit::Section;

TEST_F(DateTimeTest, SteppedDatesCarryIntoTheNextField) {
    struct Case {
        const char* what;
        QDate from;
        S section;
        int steps;
        QDate to;
    };
    const Case cases[] = {
        {"day up from 31 January", {2001, 1, 31}, S::DaySection, 1, {2001, 2, 1}},
        {"day up from 28 February 2001", {2001, 2, 28}, S::DaySection, 1, {2001, 3, 1}},
        {"day up from 28 February 2000", {2000, 2, 28}, S::DaySection, 1, {2000, 2, 29}},
        {"day down from 1 March 2000", {2000, 3, 1}, S::DaySection, -1, {2000, 2, 29}},
        {"month up from December", {2006, 12, 15}, S::MonthSection, 1, {2007, 1, 15}},
        {"month up from December of a leap year", {2000, 12, 5}, S::MonthSection, 1, {2001, 1, 5}},
        {"month down from January", {2006, 1, 1}, S::MonthSection, -1, {2005, 12, 1}},
        {"day down from 1 January", {2006, 1, 1}, S::DaySection, -1, {2005, 12, 31}},
        {"three days up", {2010, 6, 20}, S::DaySection, 3, {2010, 6, 23}},
        {"year up", {2010, 6, 20}, S::YearSection, 1, {2011, 6, 20}},
        {"month up from 31 January, then again", {2001, 1, 31}, S::MonthSection, 2, {2001, 3, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAt(c.from);
        Step(Control<TDatePicker>(*form, "DatePicker"), c.section, c.steps);
        EXPECT_EQ(Date(), c.to);
        EXPECT_EQ(form->Session().Instant().UTYear, c.to.year());
        EXPECT_EQ(form->Session().Instant().UTMonth, c.to.month());
        EXPECT_EQ(form->Session().Instant().UTDay, c.to.day());
        EXPECT_EQ(form->Session().TableYear(), c.to.year());
    }
}

TEST_F(DateTimeTest, ANewYearReloadsTheTableBeforeTheFiguresAreComputed) {
    StartAt({2005, 12, 31});
    Step(Control<TDatePicker>(*form, "DatePicker"), S::DaySection, 1);
    EXPECT_EQ(Date(), QDate(2006, 1, 1));
    EXPECT_EQ(form->Session().TableYear(), 2006);
    EXPECT_EQ(form->Session().DataFileName(), "orveldata2006.txt");
    EXPECT_EQ(form->Session().YearTable().TableDays, 365);
    EXPECT_EQ(form->Session().YearTable().YearTable[0].Year, 2006);
    EXPECT_FALSE(form->Session().Sun().Tabulated());
    // The figures are those of 1 January 2006 at 00:00.
    EXPECT_EQ(form->Session().Sun().L0, form->Session().YearTable().YearTable[0].L0);
    EXPECT_EQ(form->Session().Sun().SunRA, form->Session().YearTable().YearTable[0].RA);
}

TEST_F(DateTimeTest, SteppedTimesCarryIntoMinutesHoursAndDays) {
    struct Case {
        const char* what;
        QDate fromDate;
        QTime fromTime;
        S section;
        int steps;
        QDate toDate;
        QTime toTime;
    };
    const Case cases[] = {
        {"seconds up from 10:59:59", {2010, 6, 21}, {10, 59, 59}, S::SecondSection, 1, {2010, 6, 21}, {11, 0, 0}},
        {"seconds up from 23:59:59", {2010, 6, 21}, {23, 59, 59}, S::SecondSection, 1, {2010, 6, 22}, {0, 0, 0}},
        {"hours down from 00:00:00", {2010, 6, 21}, {0, 0, 0}, S::HourSection, -1, {2010, 6, 20}, {23, 0, 0}},
        {"minutes down from 00:00:30", {2010, 6, 21}, {0, 0, 30}, S::MinuteSection, -1, {2010, 6, 20},
         {23, 59, 30}},
        {"seconds up into a new year", {2009, 12, 31}, {23, 59, 59}, S::SecondSection, 1, {2010, 1, 1}, {0, 0, 0}},
        {"seconds down from 1 January 00:00:00", {2010, 1, 1}, {0, 0, 0}, S::SecondSection, -1, {2009, 12, 31},
         {23, 59, 59}},
        {"minutes up without a carry", {2010, 6, 21}, {12, 30, 0}, S::MinuteSection, 2, {2010, 6, 21}, {12, 32, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAt(c.fromDate, c.fromTime);
        Step(Control<TTimePicker>(*form, "TimePicker"), c.section, c.steps);
        EXPECT_EQ(Date(), c.toDate);
        EXPECT_EQ(Time(), c.toTime);
        EXPECT_EQ(form->Session().Instant().UTHour, c.toTime.hour());
        EXPECT_EQ(form->Session().Instant().UTMinute, c.toTime.minute());
        EXPECT_EQ(form->Session().Instant().UTSecond, c.toTime.second());
        EXPECT_EQ(form->Session().Instant().UTDay, c.toDate.day());
        EXPECT_EQ(form->Session().TableYear(), c.toDate.year());
    }
}

TEST_F(DateTimeTest, AChangeOfTimeShowsEverythingAgain) {
    StartAt({2010, 6, 21}, {6, 0, 0});
    Retype(Control<QLineEdit>(*form, "XCoordBox"), "20");
    Retype(Control<QLineEdit>(*form, "SizeBox"), "5");
    const std::string l0 = Text(Control<QLabel>(*form, "L0Label")), alt = Text(Control<QLabel>(*form, "AltLabel")), lon = Text(Control<QLabel>(*form, "LongLabel"));
    const QImage picture = Diagram();
    Step(Control<TTimePicker>(*form, "TimePicker"), S::HourSection, 6);  // L0 moves by some 3 degrees
    EXPECT_EQ(Time(), QTime(12, 0, 0));
    EXPECT_NE(Text(Control<QLabel>(*form, "L0Label")), l0);
    EXPECT_NE(Text(Control<QLabel>(*form, "AltLabel")), alt);
    EXPECT_NE(Text(Control<QLabel>(*form, "LongLabel")), lon);
    EXPECT_NE(Diagram(), picture);
}

TEST_F(DateTimeTest, UpWithNoFieldClickedStepsTheDay) {
    StartAt({2010, 6, 21});
    Control<TDatePicker>(*form, "DatePicker")->SelectDayField();
    QTest::keyClick(Control<TDatePicker>(*form, "DatePicker"), Qt::Key_Up);
    EXPECT_EQ(Date(), QDate(2010, 6, 22));
}

TEST(PickerFormats, DayMonthAndYearWithAFourDigitYear) {
    struct Case {
        const char* locale;
        const char* longFormat;
        const char* shortFormat;
    };
    const Case cases[] = {
        {"C", "d MMMM yyyy", "d MMM yyyy"},
        {"en_US", "MMMM d, yyyy", "M/d/yyyy"},
        {"en_GB", "d MMMM yyyy", "dd/MM/yyyy"},
        {"de_DE", "d. MMMM yyyy", "dd.MM.yyyy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickerDateFormat(true, QLocale(c.locale)), c.longFormat) << c.locale;
        EXPECT_EQ(PickerDateFormat(false, QLocale(c.locale)), c.shortFormat) << c.locale;
    }
    EXPECT_FALSE(PickerTimeFormat().contains('t'));
    EXPECT_TRUE(PickerTimeFormat().contains('s'));
}

TEST_F(DateTimeTest, DigitsTypedIntoTheFields) {
    StartAt({2010, 6, 20});
    Click(Control<TDatePicker>(*form, "DatePicker"), S::YearSection);  // a click selects the whole field
    QTest::keyClicks(Control<TDatePicker>(*form, "DatePicker"), "2012");
    EXPECT_EQ(Date(), QDate(2012, 6, 20));
    EXPECT_EQ(form->Session().TableYear(), 2012);
    EXPECT_EQ(form->Session().YearTable().TableDays, 366);

    Select(Control<TDatePicker>(*form, "DatePicker"), S::DaySection);
    QTest::keyClicks(Control<TDatePicker>(*form, "DatePicker"), "25");  // the weekday's name changes under the first digit
    EXPECT_EQ(Date(), QDate(2012, 6, 25));

    // A typed 1 over the month's last day looks like a wrap, and is carried as one.
    StartAt({2001, 1, 31});
    Select(Control<TDatePicker>(*form, "DatePicker"), S::DaySection);
    QTest::keyClicks(Control<TDatePicker>(*form, "DatePicker"), "1");
    EXPECT_EQ(Date(), QDate(2001, 2, 1));

    // 31 typed over the 1st goes 1, 3, 31: no wrap backwards into February.
    StartAt({2001, 3, 1});
    Select(Control<TDatePicker>(*form, "DatePicker"), S::DaySection);
    QTest::keyClicks(Control<TDatePicker>(*form, "DatePicker"), "31");
    EXPECT_EQ(Date(), QDate(2001, 3, 31));
    EXPECT_EQ(form->Session().Instant().UTDay, 31);

    StartAt({2010, 6, 20}, {10, 0, 0});
    Control<TTimePicker>(*form, "TimePicker")->setFocus();
    Click(Control<TTimePicker>(*form, "TimePicker"), S::MinuteSection);
    QTest::keyClicks(Control<TTimePicker>(*form, "TimePicker"), "45");
    EXPECT_EQ(Time(), QTime(10, 45, 0));
    EXPECT_EQ(form->Session().Instant().UTMinute, 45);
}

// Typed digits reach the carry rules one keystroke at a time: typing 23 over
// the hours of 00:00:00 goes 00, 02, 23 and carries nothing, as typing 59
// over the minutes of 10:00:00 goes 00, 05, 59.
TEST_F(DateTimeTest, TypedHoursMinutesAndSecondsMakeNoFalseCarry) {
    struct Case {
        const char* what;
        QTime start;
        S section;
        const char* keys;
        QTime time;
        QDate date;
    } cases[] = {
        {"23 over the hours of midnight", {0, 0, 0}, S::HourSection, "23", {23, 0, 0}, {2010, 6, 20}},
        {"59 over the minutes", {10, 0, 0}, S::MinuteSection, "59", {10, 59, 0}, {2010, 6, 20}},
        {"59 over the seconds", {10, 59, 0}, S::SecondSection, "59", {10, 59, 59}, {2010, 6, 20}},
        // A first 0 typed over 23 is a step from 23 to 0, as a 1 typed over
        // the 31st is, and carries like it.
        {"00 over the hours of 23:00", {23, 0, 0}, S::HourSection, "00", {0, 0, 0}, {2010, 6, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAt({2010, 6, 20}, c.start);
        Click(Control<TTimePicker>(*form, "TimePicker"), c.section);
        QTest::keyClicks(Control<TTimePicker>(*form, "TimePicker"), c.keys);
        EXPECT_EQ(Time(), c.time);
        EXPECT_EQ(Date(), c.date);
        EXPECT_EQ(form->Session().Instant().UTHour, c.time.hour());
        EXPECT_EQ(form->Session().Instant().UTMinute, c.time.minute());
        EXPECT_EQ(form->Session().Instant().UTSecond, c.time.second());
    }
    // The arrow keys keep their carries.
    StartAt({2010, 6, 20}, {0, 0, 0});
    Step(Control<TTimePicker>(*form, "TimePicker"), S::HourSection, -1);
    EXPECT_EQ(Date(), QDate(2010, 6, 19));
    EXPECT_EQ(Time(), QTime(23, 0, 0));
}
