// Digits typed into the pickers give exactly the instant the fields show, to
// the readouts, the Log menu's "Next spot" line and Record Spot alike.
// Typing 113000 over the hours of 09:30:00 once showed 11:30:00 while the
// window used 11:03:00: the picker held back the minutes' second digit when
// it matched the minutes before the first.
#include <QMenu>

#include "log/LogFile.h"
#include "ui/FormFixture.h"
#include "ui/ObservingLog.h"

using namespace orveltest;


namespace {

using S = QDateTimeEdit::Section;

class TypedInstantTest : public FormTest {
protected:
    // Times and dates as text, so that a failure shows them.
    static std::string Hms(const QTime& t) { return t.toString("HH:mm:ss").toStdString(); }
    static std::string Ymd(const QDate& d) { return d.toString(Qt::ISODate).toStdString(); }
    // The instant the window's members hold.
    std::string UsedTime() const { return Hms(QTime(form->Session().Instant().UTHour, form->Session().Instant().UTMinute, form->Session().Instant().UTSecond)); }
    std::string UsedDate() const { return Ymd(QDate(form->Session().Instant().UTYear, form->Session().Instant().UTMonth, form->Session().Instant().UTDay)); }
    // The fields' text read as a time, as the user sees it: a field being
    // typed into may hold one digit ("09:3:00").
    std::string ShownTime() const { return Hms(QTime::fromString(Control<TTimePicker>(*form, "TimePicker")->text(), "H:m:s")); }
    std::string NextSpotLine() {
        emit Control<QMenu>(*form, "Log1")->aboutToShow();
        return Control<QAction>(*form, "CurrentGroupItem")->text().toStdString();
    }
};

TEST_F(TypedInstantTest, TypedDigitsGiveTheTimeTheFieldsShow) {
    struct Case {
        const char* what;
        QTime start;
        S section;
        const char* keys;
        QTime shown;
    } cases[] = {
        {"113000 over the hours of 09:30:00", {9, 30, 0}, S::HourSection, "113000", {11, 30, 0}},
        {"101500 over the hours of 10:15:00", {10, 15, 0}, S::HourSection, "101500", {10, 15, 0}},
        {"the same minutes typed again", {10, 15, 0}, S::MinuteSection, "15", {10, 15, 0}},
        {"the same seconds typed again", {10, 15, 42}, S::SecondSection, "42", {10, 15, 42}},
        {"other minutes and seconds", {10, 15, 0}, S::MinuteSection, "4907", {10, 49, 7}},
        {"hours whose first digit matches", {12, 0, 0}, S::HourSection, "13", {13, 0, 0}},
        {"one digit that fills the hours", {12, 20, 0}, S::HourSection, "7", {7, 20, 0}},
        {"a whole time from the hours", {8, 5, 7}, S::HourSection, "084512", {8, 45, 12}},
    };
    for (const Case& c : cases) {
        // Quickly, and at a typist's pace with the events handled in between.
        for (const int delayMs : {-1, 30}) {
            SCOPED_TRACE(std::string(c.what) + (delayMs < 0 ? ", quickly" : ", slowly"));
            StartAt({2003, 5, 14}, c.start);
            Click(Control<TTimePicker>(*form, "TimePicker"), c.section);
            QTest::keyClicks(Control<TTimePicker>(*form, "TimePicker"), c.keys, Qt::NoModifier, delayMs);
            EXPECT_EQ(Hms(Time()), Hms(c.shown));
            EXPECT_EQ(ShownTime(), Hms(c.shown));
            EXPECT_EQ(UsedTime(), Hms(c.shown));
        }
    }
}

// Whatever is typed, in any field, the window uses what the fields show
// (carries included, which change both alike).
TEST_F(TypedInstantTest, AnyTypedDigitsLeaveTheWindowOnTheShownTime) {
    unsigned seed = 18;
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const S sections[] = {S::HourSection, S::MinuteSection, S::SecondSection};
    for (int i = 0; i < 40; ++i) {
        const QTime start(static_cast<int>(next(24)), static_cast<int>(next(60)), static_cast<int>(next(60)));
        const S section = sections[next(3)];
        QString keys;
        for (unsigned k = 0, n = 1 + next(6); k < n; ++k) keys += QChar('0' + static_cast<char>(next(10)));
        SCOPED_TRACE(start.toString().toStdString() + ", field " + std::to_string(int(section)) + ", typed " +
                     keys.toStdString());
        StartAt({2003, 5, 14}, start);
        Click(Control<TTimePicker>(*form, "TimePicker"), section);
        QTest::keyClicks(Control<TTimePicker>(*form, "TimePicker"), keys);
        EXPECT_EQ(UsedTime(), ShownTime());
        EXPECT_EQ(UsedDate(), Ymd(Date()));
    }
}

TEST_F(TypedInstantTest, RecordSpotStoresTheTypedTime) {
    StartAt({2003, 5, 14}, {9, 30, 0});
    Click(Control<TTimePicker>(*form, "TimePicker"), S::HourSection);
    QTest::keyClicks(Control<TTimePicker>(*form, "TimePicker"), "113000");
    EXPECT_EQ(NextSpotLine(), "Next spot: group 1 of 2003-05-14 11:30:00 UT");
    Retype(Control<QLineEdit>(*form, "XCoordBox"), "20");
    Retype(Control<QLineEdit>(*form, "YCoordBox"), "10");
    Control<QAction>(*form, "RecordSpot")->trigger();

    auto log = orvel::LogFile::Open(orvel::DefaultLogFileName, {orvel::LogAccess::ReadOnly});
    ASSERT_TRUE(log) << log.Error().Message;
    const auto list = log->ListObservations({2003, 5, 14}, {2003, 5, 14});
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    const orvel::UTInstant& t = list->front().Instant;
    EXPECT_EQ(Hms(QTime(t.UTHour, t.UTMinute, t.UTSecond)), "11:30:00");
    // The readouts are those of the time shown.
    const double l0 = form->Session().Sun().L0;
    StartAt({2003, 5, 14}, {11, 30, 0});
    EXPECT_EQ(form->Session().Sun().L0, l0);
}

TEST_F(TypedInstantTest, TypedDigitsGiveTheDateTheFieldsShow) {
    struct Case {
        const char* what;
        bool shortDate;  // the long date names its month, which takes no digits
        QDate start;
        S section;
        const char* keys;
        QDate shown;
    } cases[] = {
        {"the same day typed again", false, {2003, 5, 15}, S::DaySection, "15", {2003, 5, 15}},
        {"the 12th typed over the 12th", false, {2003, 5, 12}, S::DaySection, "12", {2003, 5, 12}},
        {"a day whose first digit matches", false, {2003, 5, 12}, S::DaySection, "13", {2003, 5, 13}},
        {"the same year typed again", false, {2003, 5, 15}, S::YearSection, "2003", {2003, 5, 15}},
        {"a year whose first digits match", false, {2003, 5, 15}, S::YearSection, "2004", {2004, 5, 15}},
        {"November typed over November", true, {2003, 11, 15}, S::MonthSection, "11", {2003, 11, 15}},
        {"the same day of the short date", true, {2003, 11, 11}, S::DaySection, "11", {2003, 11, 11}},
    };
    for (const Case& c : cases) {
        Choose(c.shortDate ? Control<QAction>(*form, "DateShort") : Control<QAction>(*form, "DateLong"));
        for (const int delayMs : {-1, 30}) {
            SCOPED_TRACE(std::string(c.what) + (delayMs < 0 ? ", quickly" : ", slowly"));
            StartAt(c.start, {10, 0, 0});
            Click(Control<TDatePicker>(*form, "DatePicker"), c.section);
            QTest::keyClicks(Control<TDatePicker>(*form, "DatePicker"), c.keys, Qt::NoModifier, delayMs);
            EXPECT_EQ(Ymd(Date()), Ymd(c.shown)) << Control<TDatePicker>(*form, "DatePicker")->text().toStdString();
            EXPECT_EQ(UsedDate(), Ymd(c.shown));
            EXPECT_EQ(form->Session().TableYear(), c.shown.year());
        }
    }
}

}  // namespace
