// The readouts as a screen reader reads them, through Qt's accessibility
// interface (what AT-SPI hands on): each one's name is its meaning and its
// value, renewed when the value changes, and its description the meaning.
#include <QAccessible>
#include <QLabel>
#include <QTableView>

#include "ui/FormFixture.h"
#include "ui/LogWindow.h"

using namespace orveltest;

namespace {

// Checks that assistive technology is given each readout's meaning and current figure, first on
// the main form and then in the log window. Read asks Qt for a widget's accessible interface and
// returns one of its texts, or a placeholder that fails the comparisons legibly when there is no
// interface. The tests drive the form by dates, typed boxes and keys, then compare the accessible
// text with the label's own text or with fixed strings. The fixture closes the log window before
// the base teardown runs.
QString Read(QWidget* w, QAccessible::Text what) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(what) : QStringLiteral("(no interface)");
}

class ReadoutAccessTest : public FormTest {
protected:
    void TearDown() override {
        // Both pointers are tested because a test may end without a log window, as the first one
        // here does.
        if (form && form->LogWindow) form->LogWindow->close();
        FormTest::TearDown();
    }
};

TEST_F(ReadoutAccessTest, EachReadoutIsReadWithItsMeaningAndItsValue) {
    StartAt(QDate(2003, 10, 27), QTime(9, 15, 0));
    Step(Control<TDatePicker>(*form, "DatePicker"), QDateTimeEdit::DaySection, 1);  // to 28 October, as the user steps it
    Retype(Control<QLineEdit>(*form, "XCoordBox"), "20");  // a spot, so that its readouts show figures
    const struct {
        QLabel* label;
        const char* meaning;
    } readouts[] = {
        {Control<QLabel>(*form, "RALabel"), "Solar right ascension"},
        {Control<QLabel>(*form, "DecLabel"), "Solar declination"},
        {Control<QLabel>(*form, "AltLabel"), "Solar altitude"},
        {Control<QLabel>(*form, "AziLabel"), "Solar azimuth"},
        {Control<QLabel>(*form, "B0Label"), "Heliographic latitude of the disk centre"},
        {Control<QLabel>(*form, "L0Label"), "Heliographic longitude of the disk centre"},
        {Control<QLabel>(*form, "PLabel"), "Position angle of the axis of rotation"},
        {Control<QLabel>(*form, "DiamLabel"), "Solar diameter"},
        {Control<QLabel>(*form, "CRLabel"), "Carrington rotation"},
        {Control<QLabel>(*form, "LatLabel"), "Sunspot heliographic latitude"},
        {Control<QLabel>(*form, "LongLabel"), "Sunspot heliographic longitude"},
        {Control<QLabel>(*form, "AreaLabel"), "Sunspot area (millionths)"},
    };
    for (const auto& r : readouts) {
        // simplified() trims the ends and turns each run of white space into one space, so padding
        // or line breaks in the label don't count.
        const QString value = r.label->text().simplified();
        ASSERT_FALSE(value.isEmpty()) << r.meaning;
        EXPECT_EQ(Read(r.label, QAccessible::Name), QString::fromUtf8(r.meaning) + ": " + value) << r.meaning;
        // Only the start is compared, since a description may say more after the meaning, as the
        // area's does near the limb.
        EXPECT_TRUE(Read(r.label, QAccessible::Description).startsWith(QString::fromUtf8(r.meaning))) << r.meaning;
    }
    // The loop takes its expected values from the labels themselves, so a wrong figure would pass
    // there; this fixes the hour for 28 October.
    EXPECT_TRUE(Read(Control<QLabel>(*form, "RALabel"), QAccessible::Name).startsWith("Solar right ascension: 14h"))
        << Read(Control<QLabel>(*form, "RALabel"), QAccessible::Name).toStdString();

    // A day on: the values change, and what is read with them.
    const QString before = Read(Control<QLabel>(*form, "L0Label"), QAccessible::Name);
    Step(Control<TDatePicker>(*form, "DatePicker"), QDateTimeEdit::DaySection, 1);
    const QString after = Read(Control<QLabel>(*form, "L0Label"), QAccessible::Name);
    // Needed beside the next check, which would also pass if neither the label nor its name had
    // changed.
    EXPECT_NE(after, before);
    EXPECT_EQ(after, "Heliographic longitude of the disk centre: " + Control<QLabel>(*form, "L0Label")->text().simplified());

    // A spot near the limb: its area is foreshortened, and the description says so.
    Retype(Control<QLineEdit>(*form, "XCoordBox"), "72");
    EXPECT_TRUE(Read(Control<QLabel>(*form, "AreaLabel"), QAccessible::Description).contains("Foreshortened"))
        << Read(Control<QLabel>(*form, "AreaLabel"), QAccessible::Description).toStdString();
    EXPECT_EQ(Read(Control<QLabel>(*form, "AreaLabel"), QAccessible::Name),
              "Sunspot area (millionths): " + Control<QLabel>(*form, "AreaLabel")->text().simplified());
}

TEST_F(ReadoutAccessTest, TheLogWindowsNumbersAreReadWithTheirValues) {
    StartAt(QDate(2003, 10, 28), QTime(9, 15, 0));
    Retype(Control<QLineEdit>(*form, "XCoordBox"), "20");
    Retype(Control<QLineEdit>(*form, "YCoordBox"), "30");
    Retype(Control<QLineEdit>(*form, "SizeBox"), "12");
    // Qt matches a window's shortcuts against the active window, so the form is made active before
    // Ctrl+R is sent.
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(Control<QLineEdit>(*form, "SizeBox"), Qt::Key_R, Qt::ControlModifier);
    Choose(Control<QAction>(*form, "ObservationLog"));
    TLogWindow* w = form->LogWindow;
    // One group of one spot gives 10 × 1 + 1 = 11; Y is positive, so the group counts as north and
    // the south figures stay 0.
    EXPECT_EQ(Read(w->Numbers.at("R"), QAccessible::Name), "Disk R: 11");
    EXPECT_EQ(Read(w->Numbers.at("gN"), QAccessible::Name), "North g: 1");
    EXPECT_EQ(Read(w->Numbers.at("fS"), QAccessible::Name), "South f: 0");
    EXPECT_EQ(Read(w->Numbers.at("Q"), QAccessible::Name), "Quality number Q: 0");
    EXPECT_EQ(Read(w->Numbers.at("R"), QAccessible::Description), "Disk R");
}

}  // namespace
