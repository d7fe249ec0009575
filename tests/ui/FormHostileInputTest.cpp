// Hostile texts typed and pasted into every box of the window: no readout
// may show nan, inf or a number too long for its label, every member stays
// within its range, and the window goes on answering.
#include <algorithm>
#include <cmath>

#include "ui/FormFixture.h"

using namespace orveltest;

namespace {

using HostileInputTest = FormTest;

const QString Bom = QString(QChar(0xFEFF));

QStringList HostileTexts() {
    return {
        "1" + QString(300, '0'),           // huge
        QString(400, '9'),                 // beyond a double
        "0." + QString(320, '0') + "1",    // below the smallest double
        "-0", "-.", "1e308", "-1e-308", "1,5", " 12", "12 ", "\t5", QString(QChar(0x01)) + "5",
        Bom + "5",
        QString::fromUtf8("\u0661\u0662\u0663"),  // Arabic-Indic digits
        QString::fromUtf8("\uFF11\uFF12"),        // fullwidth digits
        QString(500, 'x'), QString(250, '1') + "." + QString(249, '2'),
        "1000000", "1000000.5", "999999.99999", "-90.0000000001", "360.0000001",
    };
}

}  // namespace

TEST_F(HostileInputTest, NoReadoutShowsNanInfOrDigitsBeyondItsLabel) {
    Choose(Control<QAction>(*form, "Othermm"));  // the diameter box takes typing
    const QList<QLabel*> readouts = {Control<QLabel>(*form, "RALabel"), Control<QLabel>(*form, "DecLabel"), Control<QLabel>(*form, "AltLabel"), Control<QLabel>(*form, "AziLabel"),
                                     Control<QLabel>(*form, "B0Label"), Control<QLabel>(*form, "L0Label"),  Control<QLabel>(*form, "PLabel"),   Control<QLabel>(*form, "DiamLabel"),
                                     Control<QLabel>(*form, "CRLabel"), Control<QLabel>(*form, "LatLabel"), Control<QLabel>(*form, "LongLabel"), Control<QLabel>(*form, "AreaLabel")};
    const QList<QLineEdit*> boxes = {Control<QLineEdit>(*form, "XCoordBox"),      Control<QLineEdit>(*form, "YCoordBox"),       Control<QLineEdit>(*form, "SizeBox"),
                                     Control<QLineEdit>(*form, "ObserverLatBox"), Control<QLineEdit>(*form, "ObserverLongBox"), Control<QLineEdit>(*form, "DiamBox")};
    const auto check = [&](const QString& what) {
        SCOPED_TRACE(what.left(40).toStdString());
        for (QLabel* label : readouts) {
            const QString text = label->text();
            EXPECT_FALSE(text.contains("nan", Qt::CaseInsensitive)) << label->objectName().toStdString();
            EXPECT_FALSE(text.contains("inf", Qt::CaseInsensitive)) << label->objectName().toStdString();
            EXPECT_LE(text.size(), 16) << label->objectName().toStdString() << " " << text.toStdString();
        }
        EXPECT_TRUE(std::isfinite(form->Session().Spot().X));
        EXPECT_TRUE(std::isfinite(form->Session().Spot().Y));
        EXPECT_TRUE(form->Session().Spot().Squares >= 0 && std::isfinite(form->Session().Spot().Squares));
        EXPECT_TRUE(form->Session().Card().DiskDiameter > 0 && form->Session().Card().DiskDiameter <= 1e6);
        EXPECT_TRUE(form->Session().Site().Latitude >= -90 && form->Session().Site().Latitude <= 90);
        EXPECT_TRUE(form->Session().Site().Longitude >= -180 && form->Session().Site().Longitude <= 180);
    };
    for (QLineEdit* box : boxes) {
        for (const QString& text : HostileTexts()) {
            Paste(box, text);
            check(box->objectName() + " pasted " + text);
            // Key by key, each prefix a change of its own; the test keyboard
            // types printable ASCII only.
            const QString typed = text.left(60);
            if (std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= ' ' && c <= '~'; })) {
                Retype(box, typed);
                check(box->objectName() + " typed " + text);
            }
        }
        Retype(box, box == Control<QLineEdit>(*form, "DiamBox") ? "150" : "1");
    }
    // Still answering: a sensible spot gives a sensible latitude.
    Retype(Control<QLineEdit>(*form, "XCoordBox"), "10");
    Retype(Control<QLineEdit>(*form, "YCoordBox"), "10");
    QApplication::processEvents();
    EXPECT_NE(Text(Control<QLabel>(*form, "LatLabel")), "     -");
}
