/*
 * Tests the Help and About dialogs of a Qt program: their fixed geometry, their texts, how they
 * open and close, and the pages reached from links. Tests of content build a form on the stack,
 * activate it and read its child labels, because activation is what sets the texts again. Tests of
 * modality go through ShowHelpWindow and ShowAboutWindow instead, which block until the window
 * closes, so their checks run from a timer queued beforehand. Those checks reach the open window
 * through the globals HelpForm and AboutForm, which must be null again once the call returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "support/TempDir.h"
#include "ui/AboutWindow.h"
#include "ui/HelpPages.h"
#include "ui/HelpWindow.h"

namespace {

// A null label yields a marker text, so a comparison fails with a readable message instead of
// crashing the test run.
QString Text(const QLabel* label) { return label ? label->text() : QStringLiteral("<missing>"); }

// Shows a window and lets it become active, as opening it does.
void ShowAndActivate(QWidget& w) {
    w.show();
    w.activateWindow();
    // A fatal assertion in a helper returns from the helper only. The calling test carries on,
    // with the failure recorded.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

// Delivers the event synchronously, without any real change of focus. The handler has finished
// when this returns, so the caller can check its effect on the next line, even if the window was
// active already.
void SendActivation(QWidget& w) {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activate);
}

// When the global does not name the open window, the test fails but ends.
void CloseModal() {
    // The failure is non-fatal on purpose, so that the close below still runs. Without it the
    // modal loop would go on waiting and the test would never return.
    ADD_FAILURE() << "the window's global is not set while it is open";
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
}

// A fixed dialog border: one size, a title and a close box, nothing else.
void ExpectFixedDialog(const QDialog& d, int width, int height, const char* caption) {
    EXPECT_EQ(d.size(), QSize(width, height));
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_EQ(d.windowTitle(), QString::fromLatin1(caption));
    const Qt::WindowFlags flags = d.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // QFontInfo reports the font in use after matching, whereas QFont would only repeat the size
    // that was asked for.
    EXPECT_EQ(QFontInfo(d.font()).pixelSize(), 12);
}

}  // namespace

// Every label's text and place, in screen order. '&' is shown as one '&'.
TEST(HelpWindow, HoldsTheInstructionsInOneScrollingColumn) {
    // The name is the Qt object name used for the lookup. The design top is the smallest y
    // allowed, not always the final one, since wrapped text above can push a label down.
    struct Row {
        const char* name;
        int designTop;
        const char* text;  // UTF-8
    };
    // Rows must stay in order from top to bottom, because the loop below compares each label with
    // the bottom of the one before it.
    const Row rows[] = {
        {"HelpLabel2", 37,
         "This program calculates the latitude/longitude and area of sunspots. Use the following steps:"},
        {"HelpLabel3", 68,
         "1. Select the correct disk orientation using flip/mirror menu items (via the Disk Orientation menu)."},
        {"HelpLabel4", 100,
         "2. Select the correct disk diameter (via the Disk Diameter menu). A set of 6 pre-defined sizes can be "
         "found together with metric and imperial user defined entries. For the user defined entries, use the Disk "
         "Diam edit box."},
        {"HelpLabel4b", 146,
         "3. Select the size of the grid used to calculate the area of sunspots.  There is a choice of 1mm by 1mm "
         "or 1/25 by 1/25 inch grids (via the Sunspot Grid Size menu)."},
        {"HelpLabel3b", 180,
         "4. Adjust the width of the date and time boxes to suit your windows date and time formats (via the Date "
         "& Time Display menu)"},
        {"HelpLabel5", 214,
         "5. Select the date.  To change from today's date, click on the day, month or year and then use the "
         "up/down buttons.  The day can also be changed by entering the required number."},
        {"HelpLabel6", 262,
         "6. Select the time.  Click on the hours, minutes or seconds and then use the up/down buttons or enter in "
         "the required number."},
        {"HelpLabel7", 298,
         "7. Enter the sunspot x and y coordinates in the edit boxes (in mm). Press tab to move between the x and y "
         "boxes and shift tab to move between the y and x boxes. The origin (0,0) is the centre of the solar disk; "
         "x is positive towards the right and y is positive towards the top. The sunspot latitude and longitude are "
         "given to the nearest degree."},
        {"HelpLabel7b", 370,
         "8. Enter the number of grid squares occupied by the sunspot.  The area is given to the nearest 10 "
         "millionth of the Sun's visible hemisphere. If the sunspot is more than 60\xC2\xB0 from the centre of the "
         "disk, the area is given in red to indicate that it could be affected by foreshortening."},
        {"HelpLabel8", 430,
         "As the date & time box positions, disk orientation disk diameter settings and area grid size are saved, "
         "it is not necessary to change these for subsequent program runs. Successive tabs move between the Date, "
         "Time, x, y and area boxes."},
    };
    THelpForm form;
    ShowAndActivate(form);
    ExpectFixedDialog(form, 429, 359, "Help");

    const auto* title = form.findChild<QLabel*>(QStringLiteral("HelpLabel1"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("Orvel"));
    EXPECT_EQ(title->pos(), QPoint(116, 4));
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->font().pixelSize(), 10);

    // QRect::bottom() is the last pixel row inside the rectangle, y + height - 1, so a label that
    // starts right beneath has y = bottom + 1.
    int previousBottom = title->geometry().bottom();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto* label = form.findChild<QLabel*>(QString::fromLatin1(r.name));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString::fromUtf8(r.text));
        EXPECT_TRUE(label->wordWrap());
        EXPECT_EQ(label->x(), 8);
        EXPECT_EQ(label->width(), 400);
        // heightForWidth gives the height the wrapped text needs at this width. A lower label
        // would cut off its last lines.
        EXPECT_GE(label->height(), label->heightForWidth(400));
        // At its design top unless the label above has wrapped down into it,
        // and then only just below that label.
        EXPECT_GE(label->y(), r.designTop);
        // Strictly greater, since equality would mean that the two labels share one row of pixels.
        EXPECT_GT(label->y(), previousBottom);
        // With a design top of 68 and a previous bottom of 75, y may be 76 to 79. With a previous
        // bottom of 60, y must be exactly 68: anything lower on the screen would also have to be
        // at most 64, which is impossible.
        if (label->y() > r.designTop) {
            EXPECT_LE(label->y(), previousBottom + 4);
        }
        previousBottom = label->geometry().bottom();
    }
}

// The column scrolls vertically only; the closing note is reached by scrolling.
TEST(HelpWindow, ClosingNoteIsReachedByScrolling) {
    THelpForm form;
    ShowAndActivate(form);
    const auto* box = form.findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->geometry(), QRect(0, 0, 429, 357));
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // No text is hidden under the vertical scroll bar.
    EXPECT_LT(form.HelpLabel7->geometry().right(), box->viewport()->width());

    const QLabel* note = form.HelpLabel8;
    // Maps the label into viewport coordinates at every call, so the answer follows the scroll
    // position. A label that is only partly in view counts as not visible.
    const auto visible = [&] {
        const QRect r(note->mapTo(box->viewport(), QPoint(0, 0)), note->size());
        return box->viewport()->rect().contains(r);
    };
    // Must fail before scrolling, otherwise the check after it would prove nothing about the
    // scroll bar.
    EXPECT_FALSE(visible());
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    EXPECT_TRUE(visible());
}

// Each activation sets the same texts again.
TEST(HelpWindow, ActivationFillsTheLabels) {
    THelpForm form;
    ShowAndActivate(form);
    const QString step4 = form.HelpLabel3b->text();
    // Spoils both the text and the size, so the checks below can pass only if the second
    // activation restores the wording and the layout.
    form.HelpLabel3b->setText(QStringLiteral("changed"));
    form.HelpLabel3b->resize(50, 10);
    SendActivation(form);
    EXPECT_EQ(form.HelpLabel3b->text(), step4);
    EXPECT_EQ(form.HelpLabel3b->width(), 400);
}

// The menu item opens a new modal window each time and destroys it when closed.
TEST(HelpWindow, OpensModallyAndIsDestroyedOnClose) {
    QWidget owner;
    owner.show();
    // The second round shows that closing the first window leaves nothing behind that prevents a
    // new one from opening.
    for (int opening = 0; opening < 2; ++opening) {
        // A QPointer turns null by itself when its object is destroyed, which lets the test detect
        // the deletion without touching freed memory.
        QPointer<THelpForm> seen;
        // Has to be queued before ShowHelpWindow, which does not return while the window is open.
        // The modal event loop then runs the lambda, and the locals it captures by reference are
        // still alive.
        QTimer::singleShot(0, [&] {
            seen = HelpForm;
            if (!HelpForm) return CloseModal();
            EXPECT_TRUE(HelpForm->isModal());
            EXPECT_EQ(HelpForm->parentWidget(), &owner);
            // The first 17 characters are enough to show that the labels are already filled when
            // the window is opened through the menu's function.
            EXPECT_EQ(Text(HelpForm->HelpLabel2).left(17), QStringLiteral("This program calc"));
            HelpForm->close();
        });
        ShowHelpWindow(&owner);
        EXPECT_EQ(HelpForm, nullptr);
        EXPECT_TRUE(seen.isNull());
    }
}

TEST(AboutWindow, HoldsTitleVersionAndNotices) {
    TAboutForm form;
    ShowAndActivate(form);
    ExpectFixedDialog(form, 241, 221, "About Orvel");

    const auto* panel = form.findChild<QFrame*>(QStringLiteral("AboutPanel1"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->geometry(), QRect(8, 8, 225, 169));
    EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);

    struct Row {
        const char* name;
        QPoint at;  // on the panel
    };
    // Listed by height on the panel, not by number: AboutLabel6 at y 82 lies between AboutLabel3
    // at 68 and AboutLabel4 at 96.
    const Row rows[] = {{"AboutLabel1", {16, 20}}, {"AboutLabel2", {84, 44}}, {"AboutLabel3", {16, 68}},
                        {"AboutLabel6", {16, 82}},  {"AboutLabel4", {20, 96}}, {"AboutLabel5", {24, 128}}};
    int previousBottom = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto* label = panel->findChild<QLabel*>(QString::fromLatin1(r.name));
        ASSERT_TRUE(label);
        // findChild also searches nested children, so the direct parent is checked. The positions
        // and the containment test below are meaningful only in the panel's own coordinates.
        EXPECT_EQ(label->parentWidget(), panel);
        EXPECT_EQ(label->pos(), r.at);
        EXPECT_FALSE(label->text().isEmpty());
        // Each text is whole inside the panel and clear of the one above.
        EXPECT_TRUE(panel->contentsRect().contains(label->geometry()));
        // This bounds the heights too: AboutLabel3 starts at 68 and the next label at 82, so it
        // may be at most 14 pixels high, ending on row 81.
        EXPECT_GT(label->y(), previousBottom);
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        previousBottom = label->geometry().bottom();
    }
    EXPECT_EQ(form.AboutLabel1->text(), QStringLiteral("Orvel"));
    EXPECT_TRUE(form.AboutLabel1->font().bold());
    EXPECT_EQ(form.AboutLabel1->font().pixelSize(), 12);
    // The version set in the build's project().
    EXPECT_EQ(form.AboutLabel2->text(), QStringLiteral("Version " ORVEL_PROJECT_VERSION));
    EXPECT_TRUE(form.AboutLabel3->text().contains(QStringLiteral("Orvel authors")));
    EXPECT_TRUE(form.AboutLabel4->text().contains(QStringLiteral("GPL v3 or later")));
    EXPECT_TRUE(form.AboutLabel4->text().contains(QStringLiteral("LICENSE")));
    EXPECT_TRUE(form.AboutLabel5->text().contains(QStringLiteral("README")));
    EXPECT_FALSE(form.AboutLabel5->text().contains(QStringLiteral("http")));
    EXPECT_TRUE(form.AboutLabel6->text().startsWith(QStringLiteral("Files: ")));
    EXPECT_TRUE(form.AboutLabel6->alignment() & Qt::AlignHCenter);
    for (const QLabel* centred : {form.AboutLabel4, form.AboutLabel5}) {
        EXPECT_TRUE(centred->alignment() & Qt::AlignHCenter);
        EXPECT_TRUE(centred->wordWrap());
    }

    const auto* ok = form.findChild<QPushButton*>(QStringLiteral("AboutButton"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(ok->geometry(), QRect(88, 188, 75, 25));
}

TEST(AboutWindow, ActivationSetsTheNoticesAgain) {
    TAboutForm form;
    ShowAndActivate(form);
    const QString notice = form.AboutLabel3->text();
    // Both texts are blanked so that whatever is found after the activation was set by it.
    form.AboutLabel3->setText(QString());
    form.AboutLabel5->setText(QString());
    SendActivation(form);
    EXPECT_EQ(form.AboutLabel3->text(), notice);
    EXPECT_FALSE(form.AboutLabel5->text().isEmpty());
}

// The folder line names the working directory, which start-up made the
// folder of the files: the home folder as "~", a long path shortened in the
// middle to fit on its line, and the whole path in the tooltip.
TEST(AboutWindow, SaysWhichFolderTheFilesAreIn) {
    orveltest::TempWorkDir dir;
    const QString root = QString::fromStdString(dir.Path().string());
    const QByteArray savedHome = qgetenv("HOME");
    // Making the test's folder the home folder gives a known prefix to shorten to "~", whatever
    // account runs the test. It has to be in place before a form is built and activated.
    qputenv("HOME", QFile::encodeName(root));
    struct Case {
        const char* below;  // the working directory, under the test's folder
        const char* shown;  // the line, when it fits whole
    };
    // A null text marks the path that cannot fit whole. It is checked by its two ends and the
    // ellipsis, as the exact cut depends on the font's widths.
    const Case cases[] = {
        {"", "Files: ~"},
        {"/.local/share/orvel", "Files: ~/.local/share/orvel"},
        {"/observations/a-folder-with-a-name-much-too-long-for-the-line/2024", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.below);
        const QString folder = root + QString::fromLatin1(c.below);
        // mkpath creates the missing parents as well, and the folder must exist before it can
        // become the working directory.
        QDir().mkpath(folder);
        ASSERT_TRUE(QDir::setCurrent(folder));
        // A new form for each case, built after the directory change, so no text from the previous
        // folder can remain.
        TAboutForm form;
        ShowAndActivate(form);
        const QLabel* line = form.AboutLabel6;
        // The tooltip keeps the full path, with the home folder written out and not as "~".
        EXPECT_EQ(line->toolTip(), folder);
        if (c.shown) {
            EXPECT_EQ(line->text(), QString::fromUtf8(c.shown));
        } else {
            EXPECT_TRUE(line->text().startsWith(QStringLiteral("Files: ~/obs"))) << line->text().toStdString();
            EXPECT_TRUE(line->text().endsWith(QStringLiteral("/2024"))) << line->text().toStdString();
            EXPECT_TRUE(line->text().contains(QChar(0x2026)));
        }
        // Measures the text as displayed, after any shortening, with the label's own font.
        EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width());
        EXPECT_TRUE(form.AboutPanel1->contentsRect().contains(line->geometry()));
    }
    qputenv("HOME", savedHome);
}

// "OK" and the close box both end the modal window, which is then destroyed.
TEST(AboutWindow, OkOrCloseBoxEndsTheModalWindow) {
    QWidget owner;
    owner.show();
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "OK" : "close box");
        QPointer<TAboutForm> seen;
        // Queued first, because ShowAboutWindow blocks until one of the two branches below ends
        // the modal loop.
        QTimer::singleShot(0, [&] {
            seen = AboutForm;
            if (!AboutForm) return CloseModal();
            EXPECT_TRUE(AboutForm->isModal());
            EXPECT_EQ(AboutForm->parentWidget(), &owner);
            if (byButton) {
                QTest::mouseClick(AboutForm->AboutButton, Qt::LeftButton);
            } else {
                AboutForm->close();
            }
        });
        ShowAboutWindow(&owner);
        EXPECT_EQ(AboutForm, nullptr);
        EXPECT_TRUE(seen.isNull());
    }
}

// Below the closing note, pages on the log, the reports and the cards; the
// cards' page says which telescope each orientation stands for.
TEST(HelpWindow, LinksOpenThePagesOnTheLogTheReportsAndTheCards) {
    THelpForm form;
    ShowAndActivate(form);
    // The links come after the last instruction, so the column's scrolled end includes them.
    EXPECT_GT(form.HelpMore->y(), form.HelpLabel8->geometry().bottom());
    EXPECT_TRUE(form.HelpMore->text().contains(QStringLiteral("href=\"cards\"")));
    // The link is both the href and the ending of the page window's object name. The phrases are
    // searched in the HTML source, which is why one of them contains tags.
    const struct {
        const char* link;
        std::vector<const char*> says;
    } pages[] = {
        {"log", {"Record Spotless Day", "x, Tab, y, Tab, squares, Enter", "Ctrl+G", "--folder", "Observer Profile"}},
        {"reports", {"AAVSO monthly report", "a half away from zero", "check --month"}},
        {"cards", {"Direct projection", "A Newtonian", "star diagonal", "<b>default</b>", "Mirror", "Flip"}},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.link);
        // Emitting the signal stands in for a click on the anchor, so the test needs no pixel
        // position for the link inside the rich text.
        emit form.HelpMore->linkActivated(QString::fromLatin1(page.link));
        // Finding the window through the form also shows that the page is a descendant of the Help
        // form. For "log" the name searched is "HelpPage_log".
        auto* window = form.findChild<THelpPageWindow*>(QStringLiteral("HelpPage_") + page.link);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        // Chosen by the first letter, with Cards for anything but 'l' and 'r'. A page added to the
        // table needs its own branch here, or its phrases are searched in the cards' text.
        const QString html = HelpPageHtml(page.link[0] == 'l'   ? HelpPage::Log
                                          : page.link[0] == 'r' ? HelpPage::Reports
                                                                : HelpPage::Cards);
        for (const char* s : page.says) EXPECT_TRUE(html.contains(QString::fromUtf8(s))) << s;
        // The phrases are checked in the string from HelpPageHtml. For the window itself this only
        // establishes that some text was loaded into it.
        EXPECT_FALSE(window->Text->toPlainText().isEmpty());
        window->close();
    }
}
