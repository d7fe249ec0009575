// The card preview under the offscreen platform, driven as a user does:
// its page comes from the core's Cairo path and follows the paper and
// spacing chosen with the keyboard; Save... and Print... write real files
// (the file and print dialogs answered by the tests' hooks) that are read
// back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "cards/CardLayout.h"
#include "log/LogFile.h"
#include "support/TempDir.h"
#include "ui/CardPreview.h"

using namespace orvel;

namespace {

CardRequest MarchCard() {
    CardRequest request;
    request.Instant = {2024, 3, 15, 10, 30, 0};
    request.Sun.B0 = -7.2;
    request.Sun.L0 = 327.2;
    request.Sun.P = -24.5;
    request.Sun.DiamMinutes = 32;
    request.Sun.DiamSeconds = 10.0;
    request.Sun.CRNumber = 2282;
    request.Card.DiskDiameter = 150.0;
    request.Header = {"15 Mar 2024", "10:30:00", "ABCD", "-7.20\u00B0", "327.20\u00B0", "-24.50\u00B0", "2282", "", {}, {}, {}};
    request.SpacingDeg = 10;
    return request;
}

// Pixels darker than mid grey.
int InkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++inked;
    return inked;
}

QComboBox* Choice(const CardPreview& preview, const char* name) {
    return preview.findChild<QComboBox*>(QString::fromLatin1(name));
}

QString StatusOf(const CardPreview& preview) {
    return preview.findChild<QLabel*>(QStringLiteral("StatusLabel"))->text();
}

void Click(const CardPreview& preview, const char* button) {
    auto* b = preview.findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(b) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

std::string Output(const std::string& command) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[1024];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

bool HavePoppler() {
    return std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") == 0;
}

// Where the limb's black line lies at a position angle on the PDF's page,
// mm from the paper's corner: the dark middle of a 2 mm window rendered at
// 1200 dpi (0.02 mm a pixel) around where the card puts it.
std::optional<QPointF> LimbInPdf(const std::string& pdf, const CardDisk& disk, double angleDeg) {
    constexpr double kDpi = 1200.0, kWindowMm = 2.0;
    const double k = kDpi / 25.4, a = angleDeg * M_PI / 180;
    const double x = disk.Centre.X + std::sin(a) * disk.RadiusMm, y = disk.Centre.Y - std::cos(a) * disk.RadiusMm;
    const int left = static_cast<int>((x - kWindowMm / 2) * k), top = static_cast<int>((y - kWindowMm / 2) * k);
    const int side = static_cast<int>(kWindowMm * k);
    std::filesystem::remove("limb.png");
    const std::string command = "pdftoppm -r 1200 -x " + std::to_string(left) + " -y " + std::to_string(top) +
                                " -W " + std::to_string(side) + " -H " + std::to_string(side) +
                                " -png -singlefile " + pdf + " limb";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    const QImage crop(QStringLiteral("limb.png"));
    double sx = 0, sy = 0, sw = 0;
    for (int py = 0; py < crop.height(); ++py)
        for (int px = 0; px < crop.width(); ++px) {
            const int b = qGray(crop.pixel(px, py));
            if (b > 100) continue;  // the grey grid lines are lighter than the black limb
            sx += (px + 0.5) * (255 - b), sy += (py + 0.5) * (255 - b), sw += 255 - b;
        }
    if (sw == 0.0) return std::nullopt;
    return QPointF((left + sx / sw) / k, (top + sy / sw) / k);
}

}  // namespace

TEST(CardPreview, ShowsTheWholePage) {
    CardPreview preview(MarchCard());
    preview.show();
    EXPECT_EQ(preview.objectName(), QStringLiteral("CardPreview"));
    const QImage& page = preview.PageImage();
    ASSERT_FALSE(page.isNull()) << preview.Problem().toStdString();
    // A4 at the preview's dots per inch, the screen's at most.
    const double dpi = preview.PreviewDpi() * preview.devicePixelRatioF();
    EXPECT_LE(preview.PreviewDpi(), preview.logicalDpiY());
    EXPECT_NEAR(page.width(), 210.0 / 25.4 * dpi, 1.0);
    EXPECT_NEAR(page.height(), 297.0 / 25.4 * dpi, 1.0);
    // All of it in view, on the screen.
    const QScrollArea* scroll = preview.findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(preview.frameGeometry().height(), preview.screen()->availableGeometry().height());
    // Not blank: a white page with the card's ink on it.
    const int inked = InkedPixels(page);
    EXPECT_GT(inked, 500);
    EXPECT_LT(inked, page.width() * page.height() / 5);
    EXPECT_EQ(qGray(page.pixel(0, 0)), 255);
    // The choices show the request's.
    EXPECT_EQ(Choice(preview, "PaperChoice")->currentText(), QStringLiteral("A4"));
    EXPECT_EQ(Choice(preview, "SpacingChoice")->currentData().toInt(), 10);
}

TEST(CardPreview, SpacingAndPaperChosenWithTheKeysRedrawThePage) {
    CardPreview preview(MarchCard());
    preview.show();
    QComboBox* spacing = Choice(preview, "SpacingChoice");
    QComboBox* paper = Choice(preview, "PaperChoice");
    ASSERT_TRUE(spacing && paper);
    const QImage tenDegrees = preview.PageImage();

    QTest::keyClick(spacing, Qt::Key_Up);  // 10 degrees to 5
    EXPECT_EQ(preview.Request().SpacingDeg, 5);
    const QImage fiveDegrees = preview.PageImage();
    EXPECT_NE(fiveDegrees, tenDegrees);
    EXPECT_GT(InkedPixels(fiveDegrees), InkedPixels(tenDegrees));  // more lines

    QTest::keyClick(spacing, Qt::Key_Down);
    QTest::keyClick(spacing, Qt::Key_Down);
    EXPECT_EQ(spacing->currentText(), QStringLiteral("15\u00B0"));
    EXPECT_EQ(preview.Request().SpacingDeg, 15);
    EXPECT_LT(InkedPixels(preview.PageImage()), InkedPixels(tenDegrees));

    // Letter is wider and shorter than A4.
    QTest::keyClick(paper, Qt::Key_Down);
    EXPECT_EQ(preview.Request().Paper, Paper::Letter);
    EXPECT_GT(preview.PageImage().width(), tenDegrees.width());
    EXPECT_LT(preview.PageImage().height(), tenDegrees.height());
}

TEST(CardPreview, ARequestTheCoreRefusesShowsWhyAndCannotBeSavedOrPrinted) {
    CardRequest request = MarchCard();
    request.Card.DiskDiameter = 182.0;  // fits Letter, not A4
    request.Paper = Paper::Letter;
    CardPreview preview(request);
    preview.show();
    ASSERT_FALSE(preview.PageImage().isNull());
    auto* save = preview.findChild<QPushButton*>(QStringLiteral("SaveButton"));
    auto* print = preview.findChild<QPushButton*>(QStringLiteral("PrintButton"));
    ASSERT_TRUE(save && print);
    EXPECT_TRUE(save->isEnabled());

    QTest::keyClick(Choice(preview, "PaperChoice"), Qt::Key_Up);  // Letter to A4
    EXPECT_TRUE(preview.PageImage().isNull());
    EXPECT_TRUE(preview.Problem().contains(QStringLiteral("does not fit on A4"))) << preview.Problem().toStdString();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(print->isEnabled());
}

TEST(CardPreview, SaveWritesTheFileNamedInTheFormatOfItsEnding) {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
    orveltest::TempWorkDir dir;
    CardPreview preview(MarchCard());
    preview.show();
    QTest::keyClick(Choice(preview, "SpacingChoice"), Qt::Key_Up);
    QString answer, suggested;
    preview.SetSaveNameChooser([&](QWidget*, const QString& s) {
        suggested = s;
        return answer;
    });
    struct Case {
        const char* name;
        void (*check)(const std::string& name, const std::string& bytes);
    } cases[] = {
        {"card.pdf",
         [](const std::string& name, const std::string&) {
             EXPECT_NE(Output("pdfinfo " + name).find("595.276 x 841.89 pts (A4)"), std::string::npos);
         }},
        {"card.svg",
         [](const std::string&, const std::string& bytes) {
             EXPECT_NE(bytes.find("width=\"210mm\" height=\"297mm\""), std::string::npos);
         }},
        {"card.PNG",
         [](const std::string& name, const std::string&) {
             // At the default 300 dpi.
             const QImage png(QString::fromStdString(name), "PNG");
             EXPECT_EQ(png.size(), QSize(2480, 3508));
         }},
    };
    for (const Case& c : cases) {
        answer = QString::fromLatin1(c.name);
        Click(preview, "SaveButton");
        // Named by its date and UT unless the user names it otherwise.
        EXPECT_EQ(suggested, QStringLiteral("card-2024-03-15-1030.pdf"));
        ASSERT_TRUE(std::filesystem::exists(c.name)) << c.name << ": " << StatusOf(preview).toStdString();
        c.check(c.name, dir.Read(c.name));
        EXPECT_EQ(StatusOf(preview), QStringLiteral("Saved to ") + answer);
    }

    // A PNG at the resolution typed in.
    auto* dpi = preview.findChild<QSpinBox*>(QStringLiteral("PngDpi"));
    ASSERT_TRUE(dpi);
    dpi->selectAll();
    QTest::keyClicks(dpi, "100");
    answer = QStringLiteral("screen.png");
    Click(preview, "SaveButton");
    EXPECT_EQ(QImage(answer).size(), QSize(827, 1169));  // 210 x 297 mm at 100 dpi

    // A folder that is not there: the core's reason, and no file.
    answer = QStringLiteral("no-such-folder/card.pdf");
    Click(preview, "SaveButton");
    EXPECT_TRUE(StatusOf(preview).startsWith(QStringLiteral("Not saved: cannot write 'no-such-folder/card.pdf'")))
        << StatusOf(preview).toStdString();
    // An Orvel log, whatever its name, is never replaced by a card.
    { ASSERT_TRUE(orvel::LogFile::Open("diary.pdf")); }
    const std::string diary = dir.Read("diary.pdf");
    answer = QStringLiteral("diary.pdf");
    Click(preview, "SaveButton");
    EXPECT_EQ(StatusOf(preview), QStringLiteral("Not saved: diary.pdf is an Orvel log, which a card never replaces"));
    EXPECT_EQ(dir.Read("diary.pdf"), diary);
    // Cancelled: nothing more is written and the status is kept.
    answer.clear();
    const auto before = std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator());
    Click(preview, "SaveButton");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), before);
    EXPECT_TRUE(StatusOf(preview).startsWith(QStringLiteral("Not saved")));
}

TEST(CardPreview, PrintLaysThePageOnThePaperAtTrueScale) {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
    orveltest::TempWorkDir dir;
    CardPreview preview(MarchCard());
    preview.show();
    // The print dialog's answer: a PDF printer, on the paper the user picks there.
    QPageSize::PageSizeId paperInDialog = QPageSize::A4;
    bool confirm = true;
    QPageSize::PageSizeId offered = QPageSize::Custom;
    preview.SetPrintConfirmer([&](QWidget*, QPrinter& printer) {
        offered = printer.pageLayout().pageSize().id();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("printed.pdf"));
        printer.setPageSize(QPageSize(paperInDialog));
        return confirm;
    });

    Click(preview, "PrintButton");
    EXPECT_EQ(offered, QPageSize::A4);  // the card's paper
    EXPECT_EQ(StatusOf(preview), QStringLiteral("Sent to the printer"));
    // Qt's PDF pages are whole points: 595 x 842 for A4.
    EXPECT_NE(Output("pdfinfo printed.pdf").find("Page size:       595 x 842 pts (A4)"), std::string::npos);
    // The limb at two opposite points, away from the ticks, the heavy lines
    // and the pole letter: where the card puts it, 150 mm apart.
    const CardDisk disk = CardDiskOn(Paper::A4, 150.0);
    std::vector<QPointF> ends;
    for (const double angle : {30.0, 210.0}) {
        const auto at = LimbInPdf("printed.pdf", disk, angle);
        ASSERT_TRUE(at) << "no limb at " << angle;
        const double a = angle * M_PI / 180;
        EXPECT_NEAR(at->x(), disk.Centre.X + std::sin(a) * disk.RadiusMm, 0.1) << angle;
        EXPECT_NEAR(at->y(), disk.Centre.Y - std::cos(a) * disk.RadiusMm, 0.1) << angle;
        ends.push_back(*at);
    }
    EXPECT_NEAR(std::hypot(ends[0].x() - ends[1].x(), ends[0].y() - ends[1].y()), 150.0, 0.05);

    // Letter picked in the print dialog: the card is laid out for Letter.
    paperInDialog = QPageSize::Letter;
    Click(preview, "PrintButton");
    EXPECT_EQ(preview.Request().Paper, Paper::Letter);
    EXPECT_EQ(Choice(preview, "PaperChoice")->currentText(), QStringLiteral("Letter"));
    EXPECT_NE(Output("pdfinfo printed.pdf").find("612 x 792 pts (letter)"), std::string::npos);
    EXPECT_TRUE(LimbInPdf("printed.pdf", CardDiskOn(Paper::Letter, 150.0), 30.0));

    // Cancelled: nothing printed.
    std::filesystem::remove("printed.pdf");
    confirm = false;
    Click(preview, "PrintButton");
    EXPECT_FALSE(std::filesystem::exists("printed.pdf"));
}
