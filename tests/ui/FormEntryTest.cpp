#include "sunspot/SpotPosition.h"
#include "ui/FormFixture.h"

using namespace orveltest;

using EntryTest = FormTest;

TEST_F(EntryTest, TypingANegativeCoordinateKeyByKey) {
    Control<QLineEdit>(*form, "XCoordBox")->clear();  // runs the handler with an empty text: refused
    EXPECT_EQ(form->Session().Spot().X, 0.0);
    struct Step {
        char key;
        double spotX;
    };
    const Step steps[] = {{'-', 0.0}, {'1', -1.0}, {'2', -12.0}, {'.', -12.0}, {'5', -12.5}};
    int marker = form->SpotMarkerX;
    for (const Step& s : steps) {
        Type(Control<QLineEdit>(*form, "XCoordBox"), QString(QChar(s.key)));
        EXPECT_EQ(form->Session().Spot().X, s.spotX) << "after " << Text(Control<QLineEdit>(*form, "XCoordBox"));
        if (s.key != '-') {
            EXPECT_LE(form->SpotMarkerX, marker) << "the dot moves left";
        }
        marker = form->SpotMarkerX;
    }
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "XCoordBox")), "-12.5");
    EXPECT_EQ(form->SpotMarkerX, static_cast<int>(std::floor(277 * 0.5 + (277 * 0.795) * -12.5 / 150.0 + 0.5)));

    // And back out with Backspace: a lone minus sign and the empty box keep -1.
    const double afterBackspace[] = {-12.0, -12.0, -1.0, -1.0, -1.0};
    for (const double expected : afterBackspace) {
        QTest::keyClick(Control<QLineEdit>(*form, "XCoordBox"), Qt::Key_Backspace);
        EXPECT_EQ(form->Session().Spot().X, expected) << "after \"" << Text(Control<QLineEdit>(*form, "XCoordBox")) << '"';
    }
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "XCoordBox")), "");
}

TEST_F(EntryTest, ARefusedTextLeavesTheLastAcceptedValue) {
    Retype(Control<QLineEdit>(*form, "YCoordBox"), "20");
    const std::string lat = Text(Control<QLabel>(*form, "LatLabel"));
    const std::string area = Text(Control<QLabel>(*form, "AreaLabel"));
    for (const QString& bad : {QString("20a"), QString(" 20"), QString("+5"), QString("1,5"), QString("1e3"),
                               QString("-"), QString("")}) {
        Paste(Control<QLineEdit>(*form, "YCoordBox"), bad);
        EXPECT_EQ(form->Session().Spot().Y, 20.0) << bad.toStdString();
        EXPECT_EQ(Text(Control<QLabel>(*form, "LatLabel")), lat);
        EXPECT_EQ(Text(Control<QLabel>(*form, "AreaLabel")), area);
        EXPECT_EQ(Control<QLineEdit>(*form, "YCoordBox")->text(), bad);  // the box keeps what was typed
    }
    Retype(Control<QLineEdit>(*form, "XCoordBox"), ".");
    EXPECT_EQ(form->Session().Spot().X, 0.0);
    Retype(Control<QLineEdit>(*form, "SizeBox"), "-1");
    EXPECT_EQ(form->Session().Spot().Squares, 0.0);
    Retype(Control<QLineEdit>(*form, "SizeBox"), "-.");
    EXPECT_EQ(form->Session().Spot().Squares, 0.0);
}

TEST_F(EntryTest, AreaOnA100mmDiskAndBothGrids) {
    Choose(Control<QAction>(*form, "N100mm"));
    Retype(Control<QLineEdit>(*form, "SizeBox"), "10");
    EXPECT_EQ(Text(Control<QLabel>(*form, "AreaLabel")), "  640");
    Choose(Control<QAction>(*form, "N125sqin"));
    EXPECT_EQ(Text(Control<QLabel>(*form, "SizeLabel")), "(1/25 in)\u00B2");
    EXPECT_DOUBLE_EQ(form->Session().GridSquareArea(), 1.032256);
    EXPECT_EQ(Text(Control<QLabel>(*form, "AreaLabel")), "  660");
    EXPECT_TRUE(Control<QAction>(*form, "N125sqin")->isChecked());
    EXPECT_FALSE(Control<QAction>(*form, "N1sqmm")->isChecked());
    Choose(Control<QAction>(*form, "N1sqmm"));
    EXPECT_EQ(Text(Control<QLabel>(*form, "AreaLabel")), "  640");
    EXPECT_TRUE(Control<QAction>(*form, "N1sqmm")->isChecked());
    EXPECT_FALSE(Control<QAction>(*form, "N125sqin")->isChecked());
}

TEST_F(EntryTest, APointOffTheDisk) {
    Choose(Control<QAction>(*form, "N100mm"));
    Retype(Control<QLineEdit>(*form, "SizeBox"), "10");
    Retype(Control<QLineEdit>(*form, "XCoordBox"), "60");
    EXPECT_FALSE(form->Session().Reduction().Figures.Spot);
    EXPECT_EQ(Text(Control<QLabel>(*form, "LatLabel")), "     -");
    EXPECT_EQ(Text(Control<QLabel>(*form, "LongLabel")), "     -");
    EXPECT_EQ(Text(Control<QLabel>(*form, "AreaLabel")), "     -");
    EXPECT_EQ(form->Session().Reduction().Figures.SpotArea, 0.0);
    EXPECT_EQ(Control<QLabel>(*form, "AreaLabel")->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // The dot is drawn where the card position falls, beyond the limb.
    EXPECT_EQ(Diagram().pixelColor(form->SpotMarkerX, form->SpotMarkerY), QColor(0, 0, 0));
    Retype(Control<QLineEdit>(*form, "XCoordBox"), "40");
    EXPECT_NE(Text(Control<QLabel>(*form, "LatLabel")), "     -");
}

TEST_F(EntryTest, DiameterPresetsAndOtherSizes) {
    Choose(Control<QAction>(*form, "N4in"));
    EXPECT_EQ(Text(Control<QLabel>(*form, "DiskDiamLabel")), "in");
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "DiamBox")), "4.0");
    EXPECT_TRUE(Control<QLineEdit>(*form, "DiamBox")->isReadOnly());
    EXPECT_DOUBLE_EQ(form->Session().Card().DiskDiameter, 101.6);

    Choose(Control<QAction>(*form, "N100mm"));
    Choose(Control<QAction>(*form, "Otherin"));  // the box keeps its number, now in inches
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "DiamBox")), "100.0");
    EXPECT_FALSE(Control<QLineEdit>(*form, "DiamBox")->isReadOnly());
    EXPECT_EQ(Text(Control<QLabel>(*form, "DiskDiamLabel")), "in");
    EXPECT_DOUBLE_EQ(form->Session().Card().DiskDiameter, 2540.0);

    Choose(Control<QAction>(*form, "Othermm"));
    Retype(Control<QLineEdit>(*form, "DiamBox"), "4.0");
    EXPECT_DOUBLE_EQ(form->Session().Card().DiskDiameter, 4.0);
    Choose(Control<QAction>(*form, "N4in"));  // the text stays "4.0" but the unit changes
    EXPECT_DOUBLE_EQ(form->Session().Card().DiskDiameter, 101.6);

    Choose(Control<QAction>(*form, "Othermm"));
    for (const char* refused : {"0", "0.0", ".", "-5", "12a"}) {
        Paste(Control<QLineEdit>(*form, "DiamBox"), refused);
        EXPECT_DOUBLE_EQ(form->Session().Card().DiskDiameter, 4.0) << refused;
    }
    Retype(Control<QLineEdit>(*form, "DiamBox"), "12a");  // typed key by key, "12" is taken on the way
    EXPECT_DOUBLE_EQ(form->Session().Card().DiskDiameter, 12.0);
}

TEST_F(EntryTest, ExactlyOneDiameterItemIsChecked) {
    QAction* const items[] = {Control<QAction>(*form, "N100mm"), Control<QAction>(*form, "N125mm"), Control<QAction>(*form, "N150mm"), Control<QAction>(*form, "Othermm"),
                              Control<QAction>(*form, "N4in"),   Control<QAction>(*form, "N5in"),   Control<QAction>(*form, "N6in"),   Control<QAction>(*form, "Otherin")};
    for (QAction* chosen : items) {
        for (int twice = 0; twice < 2; ++twice) {  // choosing the chosen item changes nothing
            Choose(chosen);
            for (QAction* a : items) EXPECT_EQ(a->isChecked(), a == chosen) << a->objectName().toStdString();
        }
    }
    Choose(Control<QAction>(*form, "N150mm"));
    Choose(Control<QAction>(*form, "N150mm"));
    EXPECT_EQ(form->Session().Card().DiskDiameter, 150.0);
}

TEST_F(EntryTest, FlipAndMirrorTwiceChangeNothing) {
    Retype(Control<QLineEdit>(*form, "XCoordBox"), "30");
    Retype(Control<QLineEdit>(*form, "YCoordBox"), "-20");
    const double lat = form->Session().Reduction().Figures.Spot->SpotLat, lon = form->Session().Reduction().Figures.Spot->SpotLong;
    const QImage picture = Diagram();
    Choose(Control<QAction>(*form, "FlipMenu"));
    EXPECT_EQ(form->Session().Card().FlipSign, -1);
    EXPECT_NE(form->Session().Reduction().Figures.Spot->SpotLat, lat);
    EXPECT_NE(Diagram(), picture);
    Choose(Control<QAction>(*form, "FlipMenu"));
    EXPECT_EQ(form->Session().Card().FlipSign, 1);
    EXPECT_EQ(form->Session().Reduction().Figures.Spot->SpotLat, lat);
    EXPECT_EQ(form->Session().Reduction().Figures.Spot->SpotLong, lon);
    EXPECT_EQ(Diagram(), picture);
    Choose(Control<QAction>(*form, "MirrorMenu"));
    EXPECT_EQ(form->Session().Card().MirrorSign, -1);
    EXPECT_NE(form->Session().Reduction().Figures.Spot->SpotLong, lon);
    Choose(Control<QAction>(*form, "MirrorMenu"));
    EXPECT_EQ(form->Session().Reduction().Figures.Spot->SpotLong, lon);
    EXPECT_EQ(Diagram(), picture);
    EXPECT_FALSE(Control<QAction>(*form, "FlipMenu")->isChecked());
}

TEST_F(EntryTest, FlipAndMirrorTogetherReflectThroughTheCentre) {
    Retype(Control<QLineEdit>(*form, "XCoordBox"), "30");
    Retype(Control<QLineEdit>(*form, "YCoordBox"), "-20");
    Choose(Control<QAction>(*form, "FlipMenu"));
    Choose(Control<QAction>(*form, "MirrorMenu"));
    const double lat = form->Session().Reduction().Figures.Spot->SpotLat, lon = form->Session().Reduction().Figures.Spot->SpotLong;
    Choose(Control<QAction>(*form, "FlipMenu"));
    Choose(Control<QAction>(*form, "MirrorMenu"));
    Retype(Control<QLineEdit>(*form, "XCoordBox"), "-30");
    Retype(Control<QLineEdit>(*form, "YCoordBox"), "20");
    EXPECT_NEAR(form->Session().Reduction().Figures.Spot->SpotLat, lat, 1e-12);
    EXPECT_NEAR(form->Session().Reduction().Figures.Spot->SpotLong, lon, 1e-12);
}

TEST_F(EntryTest, ObserverRanges) {
    struct Case {
        const char* lat;
        double expected;
    };
    for (const Case& c : {Case{"90", 90}, Case{"90.5", 90}, Case{"-33.9", -33.9}, Case{"-91", -33.9}}) {
        Paste(Control<QLineEdit>(*form, "ObserverLatBox"), c.lat);
        EXPECT_EQ(form->Session().Site().Latitude, c.expected) << c.lat;
    }
    for (const Case& c : {Case{"360", 0}, Case{"-180", -180}, Case{"-181", -180}, Case{"200", -160},
                          Case{"270", -90}}) {
        Paste(Control<QLineEdit>(*form, "ObserverLongBox"), c.lat);
        EXPECT_EQ(form->Session().Site().Longitude, c.expected) << c.lat;
    }
    EXPECT_EQ(Text(Control<QLineEdit>(*form, "ObserverLongBox")), "270");  // the box keeps what was typed
    const std::string azimuth = Text(Control<QLabel>(*form, "AziLabel"));
    Retype(Control<QLineEdit>(*form, "ObserverLongBox"), "0.5");
    EXPECT_NE(Text(Control<QLabel>(*form, "AziLabel")), azimuth);  // the position is shown again
}

TEST_F(EntryTest, TheDiagramFollowsTheOrientationMenus) {
    // At the start of October P is about +26 degrees: the pole letter stands
    // well off the vertical, towards east.
    StartAt({2010, 9, 30});
    Step(Control<TDatePicker>(*form, "DatePicker"), QDateTimeEdit::DaySection, 1);
    ASSERT_GT(form->Session().Sun().P, 20.0);
    struct Case {
        QAction* toggle;
        int flip, mirror;
    };
    const Case cases[] = {
        {nullptr, 1, 1}, {Control<QAction>(*form, "FlipMenu"), -1, 1}, {Control<QAction>(*form, "MirrorMenu"), -1, -1}, {Control<QAction>(*form, "FlipMenu"), 1, -1}};
    for (const Case& c : cases) {
        if (c.toggle) Choose(c.toggle);
        SCOPED_TRACE(testing::Message() << "flip " << c.flip << ", mirror " << c.mirror);
        ASSERT_EQ(form->Session().Card().FlipSign, c.flip);
        ASSERT_EQ(form->Session().Card().MirrorSign, c.mirror);
        // North up puts the pole letter above the centre, flipped below it;
        // east (P counts towards it) lies right, or left when mirrored.
        EXPECT_EQ(form->PoleLabelY < 138, c.flip == 1);
        EXPECT_EQ(form->PoleLabelX > 139, c.mirror == 1);
        const QImage& image = Diagram();
        int black = 0;
        for (int y = form->PoleLabelY; y < form->PoleLabelY + 12; ++y)
            for (int x = form->PoleLabelX; x < form->PoleLabelX + 8; ++x)
                black += image.valid(x, y) && image.pixel(x, y) == qRgb(0, 0, 0);
        EXPECT_GT(black, 5) << "the letter P is drawn there";
        EXPECT_EQ(image.pixel(139, 138), qRgb(0, 0, 0));  // the spot at the centre
        EXPECT_EQ(image.pixel(2, 2), qRgb(117, 200, 255));
    }
}
