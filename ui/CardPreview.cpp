// The card preview. Printing lays the core's own raster of the page on the
// paper, so that screen, files and paper come from the one Cairo renderer
// and show the same lines and letters.
#include "ui/CardPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "cards/CardFile.h"
#include "cards/DrawingRenderer.h"
#include "cards/Drawing.h"
#include "cards/Paper.h"
#include "log/LogFile.h"
#include "sunspot/CardUnits.h"

namespace orvel {

namespace {

constexpr Paper kPapers[] = {Paper::A4, Paper::Letter};
// The dialog's room around the page and its largest share of the screen.
constexpr int kDialogMarginPixels = 48;
constexpr int kButtonRowPixels = 120;
constexpr double kLargestScreenShare = 0.85;
const char* const kSaveFilters = "PDF (*.pdf);;SVG (*.svg);;PNG (*.png)";

// The core's pixels as a QImage that borrows them: valid while `raster` lives.
QImage Borrowed(const RasterImage& raster) {
    return QImage(raster.Pixels.data(), raster.Width, raster.Height, raster.Stride, QImage::Format_ARGB32_Premultiplied);
}

QString AskSaveName(QWidget* parent, const QString& suggested) {
    QString selected;
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Save the card"), suggested,
                                                QString::fromLatin1(kSaveFilters), &selected);
    // A name typed without an ending takes the chosen type's.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        const int star = selected.indexOf(QStringLiteral("*."));
        if (star >= 0) path += selected.mid(star + 1, 4);
    }
    return path;
}

QPageSize::PageSizeId QPageSizeOf(Paper paper) { return paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4; }

bool AskToPrint(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

CardPreview::CardPreview(const CardRequest& request, QWidget* parent)
    : QDialog(parent), request_(request), chooseSaveName_(AskSaveName), confirmPrint_(AskToPrint) {
    setObjectName(QStringLiteral("CardPreview"));
    setWindowTitle(QStringLiteral("Observing card"));

    paperChoice_ = new QComboBox(this);
    paperChoice_->setObjectName(QStringLiteral("PaperChoice"));
    // A choice the request does not hold shows blank, so that any pick
    // changes it.
    int paperIndex = -1;
    for (const Paper paper : kPapers) {
        const std::string_view name = PaperName(paper);
        if (paper == request_.Paper) paperIndex = paperChoice_->count();
        paperChoice_->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    paperChoice_->setCurrentIndex(paperIndex);
    spacingChoice_ = new QComboBox(this);
    spacingChoice_->setObjectName(QStringLiteral("SpacingChoice"));
    int spacingIndex = -1;
    for (const int spacing : kCardSpacingsDeg) {
        if (spacing == request_.SpacingDeg) spacingIndex = spacingChoice_->count();
        spacingChoice_->addItem(QString::number(spacing) + QChar(0x00B0), spacing);
    }
    spacingChoice_->setCurrentIndex(spacingIndex);
    saveButton_ = new QPushButton(QStringLiteral("Save..."), this);
    saveButton_->setObjectName(QStringLiteral("SaveButton"));
    printButton_ = new QPushButton(QStringLiteral("Print..."), this);
    printButton_->setObjectName(QStringLiteral("PrintButton"));
    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));

    pageLabel_ = new QLabel;
    pageLabel_->setObjectName(QStringLiteral("PageImage"));
    pageLabel_->setAlignment(Qt::AlignCenter);
    pageLabel_->setWordWrap(true);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(pageLabel_);
    scroll_->setWidgetResizable(true);
    scroll_->setAlignment(Qt::AlignCenter);

    auto* choices = new QHBoxLayout;
    auto* paperLabel = new QLabel(QStringLiteral("&Paper"), this);
    paperLabel->setBuddy(paperChoice_);
    auto* spacingLabel = new QLabel(QStringLiteral("&Grid every"), this);
    spacingLabel->setBuddy(spacingChoice_);
    choices->addWidget(paperLabel);
    choices->addWidget(paperChoice_);
    choices->addSpacing(16);
    choices->addWidget(spacingLabel);
    choices->addWidget(spacingChoice_);
    // PNG only: PDF and SVG are drawn to scale, not in pixels.
    pngDpi_ = new QSpinBox(this);
    pngDpi_->setObjectName(QStringLiteral("PngDpi"));
    pngDpi_->setRange(static_cast<int>(kSmallestRasterDpi), static_cast<int>(kLargestRasterDpi));
    pngDpi_->setValue(static_cast<int>(kDefaultPngDpi));
    pngDpi_->setSuffix(QStringLiteral(" dpi"));
    auto* dpiLabel = new QLabel(QStringLiteral("P&NG at"), this);
    dpiLabel->setBuddy(pngDpi_);
    choices->addSpacing(16);
    choices->addWidget(dpiLabel);
    choices->addWidget(pngDpi_);
    // A blank card with groups expected on it: shown faintly unless unticked.
    expected_ = request_.Expected;
    if (!expected_.empty()) {
        expectedChoice_ = new QCheckBox(QStringLiteral("&Expected groups"), this);
        expectedChoice_->setObjectName(QStringLiteral("ShowExpected"));
        expectedChoice_->setChecked(true);
        expectedChoice_->setToolTip(
            QStringLiteral("The groups of the card before, where the rotation carries them: faint circles to draw over"));
        choices->addSpacing(16);
        choices->addWidget(expectedChoice_);
    }
    regions_ = request_.Regions;
    regionsNote_ = request_.RegionsNote;
    regionsChoice_ = new QCheckBox(QStringLiteral("NOAA's &regions"), this);
    regionsChoice_->setObjectName(QStringLiteral("CardNoaaRegions"));
    regionsChoice_->setChecked(!regionsNote_.empty());
    regionsChoice_->setEnabled(!regionsNote_.empty());
    regionsChoice_->setToolTip(regionsNote_.empty()
                                   ? QStringLiteral("No NOAA summary kept within 2 days of the card (orvel-cli srs import)")
                                   : QString::fromStdString(regionsNote_));
    choices->addSpacing(16);
    choices->addWidget(regionsChoice_);
    choices->addStretch(1);
    choices->addWidget(saveButton_);
    choices->addWidget(printButton_);
    choices->addWidget(closeButton);
    // What the last Save... or Print... came to, or why the page is missing.
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLabel"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(scroll_, 1);
    layout->addWidget(status_);

    // Connected only now, so that showing the request's own choices above
    // drew nothing.
    connect(paperChoice_, &QComboBox::currentIndexChanged, this, &CardPreview::ChoosePaper);
    connect(spacingChoice_, &QComboBox::currentIndexChanged, this, &CardPreview::ChooseSpacing);
    connect(regionsChoice_, &QCheckBox::toggled, this, &CardPreview::ShowRegions);
    connect(saveButton_, &QPushButton::clicked, this, &CardPreview::Save);
    connect(printButton_, &QPushButton::clicked, this, &CardPreview::Print);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    if (expectedChoice_)
        connect(expectedChoice_, &QCheckBox::toggled, this, [this](bool shown) {
            request_.Expected = shown ? expected_ : std::vector<CardSpot>{};
            Render();
        });

    // The whole page in view: at the screen's resolution, or smaller where
    // the screen is not tall enough for it.
    const QScreen* screen = this->screen();
    const double room = screen ? screen->availableGeometry().height() * kLargestScreenShare - kButtonRowPixels : 0.0;
    const double tallest = std::max(PaperSizeOf(Paper::A4).HeightMm, PaperSizeOf(Paper::Letter).HeightMm);
    previewDpi_ = std::clamp(room / tallest * DefaultMmPerInch, kSmallestRasterDpi, static_cast<double>(logicalDpiY()));
    Render();
    const QSize page = image_.isNull() ? QSize(600, 400) : image_.deviceIndependentSize().toSize();
    resize(page.width() + kDialogMarginPixels, page.height() + kButtonRowPixels);
}

void CardPreview::Render() {
    // Sharp on a scaled screen: in the screen's own pixels.
    const double ratio = devicePixelRatioF();
    const Result<RasterImage, OutputError> raster = RenderCardImage(request_, previewDpi_ * ratio);
    if (raster) {
        image_ = Borrowed(*raster).copy();
        image_.setDevicePixelRatio(ratio);
        problem_.clear();
        pageLabel_->setPixmap(QPixmap::fromImage(image_));
    } else {
        image_ = QImage();
        problem_ = QString::fromStdString(raster.Error().Message);
        pageLabel_->setPixmap(QPixmap());
        pageLabel_->setText(problem_);
    }
    status_->clear();
    saveButton_->setEnabled(!image_.isNull());
    printButton_->setEnabled(!image_.isNull());
}

void CardPreview::ChoosePaper(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kPapers))) return;
    request_.Paper = kPapers[index];
    Render();
}

void CardPreview::ShowRegions(bool shown) {
    request_.Regions = shown ? regions_ : std::vector<CardRegion>{};
    request_.RegionsNote = shown ? regionsNote_ : std::string();
    Render();
}

void CardPreview::ChooseSpacing(int index) {
    if (index < 0) return;
    request_.SpacingDeg = spacingChoice_->itemData(index).toInt();
    Render();
}

Result<Done, OutputError> CardPreview::SaveTo(const QString& path) const {
    // A whole log of observations would be lost to a page.
    if (IsOrvelLogFile(path.toStdString()))
        return OutputError{OutputProblem::Usage, path.toStdString() + " is an Orvel log, which a card never replaces"};
    return WriteCard(request_, path.toStdString(), pngDpi_->value());
}

bool CardPreview::PrintOn(QPrinter& printer) const {
    const double printerDpi = printer.resolution();
    const Result<RasterImage, OutputError> raster = RenderCardImage(request_, std::min(printerDpi, kPrintDpi));
    if (!raster) return false;
    const PaperSize paper = PaperSizeOf(request_.Paper);
    const double pixelsPerMm = printerDpi / DefaultMmPerInch;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(0.0, 0.0, paper.WidthMm * pixelsPerMm, paper.HeightMm * pixelsPerMm), Borrowed(*raster));
    return painter.end();
}

void CardPreview::Save() {
    const QString path = chooseSaveName_(this, QString::fromStdString(CardFileStem(request_)) + ".pdf");
    if (path.isEmpty()) return;
    if (const auto saved = SaveTo(path); !saved)
        status_->setText(QStringLiteral("Not saved: ") + QString::fromStdString(saved.Error().Message));
    else
        status_->setText(QStringLiteral("Saved to ") + path);
}

void CardPreview::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSizeOf(request_.Paper)));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);
    if (!confirmPrint_(this, printer)) return;
    // Paper changed in the print dialog: the card is laid out for it, as
    // choosing it here would have done.
    const QPageSize::PageSizeId chosen = printer.pageLayout().pageSize().id();
    for (std::size_t i = 0; i < std::size(kPapers); ++i)
        if (chosen == QPageSizeOf(kPapers[i]) && kPapers[i] != request_.Paper)
            paperChoice_->setCurrentIndex(static_cast<int>(i));  // the choices are listed as kPapers
    if (image_.isNull()) {
        status_->setText(QStringLiteral("Not printed: ") + problem_);
        return;
    }
    status_->setText(PrintOn(printer) ? QStringLiteral("Sent to the printer")
                                      : QStringLiteral("Not printed: the printer could not be started"));
}

}  // namespace orvel
