#include "ui/SeriesWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <filesystem>

#include "almanac/AlmanacRows.h"
#include "cards/DrawingRenderer.h"
#include "log/LogFile.h"
#include "log/ObserverProfile.h"
#include "science/ButterflyChart.h"
#include "science/Series.h"
#include "ui/ButterflyPlot.h"
#include "ui/SectionSeriesPlot.h"
#include "ui/SeriesMeans.h"

using namespace orvel;

namespace {

QDate DateOf(const UTInstant& t) { return QDate(t.UTYear, t.UTMonth, t.UTDay); }
CalendarDate LogDateOf(const QDate& d) { return {d.year(), d.month(), d.day()}; }
QString Iso(const QDate& d) { return d.toString(Qt::ISODate); }

// The export dialog's types, in its list's order, and their endings.
struct ExportType {
    const char* Filter;
    const char* Suffix;
};
constexpr ExportType ExportTypes[] = {
    {QT_TRANSLATE_NOOP("TSeriesWindow", "SVG drawing (*.svg)"), "svg"},
    {QT_TRANSLATE_NOOP("TSeriesWindow", "PDF document (*.pdf)"), "pdf"},
    {QT_TRANSLATE_NOOP("TSeriesWindow", "PNG image (*.png)"), "png"},
};

QDateEdit* MakeDateEdit(const char* name, QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

TSeriesWindow::TSeriesWindow(QWidget* parent, const std::string& section, const std::string& observer)
    : QWidget(parent, Qt::Window), years_(AlmanacRows()) {
    setObjectName(QStringLiteral("SeriesWindow"));
    setWindowTitle(tr("Long Series"));

    auto* layout = new QVBoxLayout(this);
    LogMessage = new QLabel(this);
    LogMessage->setObjectName(QStringLiteral("seriesLogMessage"));
    LogMessage->setWordWrap(true);
    LogMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(LogMessage);

    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("seriesTabs"));
    Tabs->addTab(MakeButterflyTab(), tr("&Butterfly diagram"));
    Tabs->addTab(MakeMeansTab(), tr("&Means"));
    Tabs->addTab(MakeSectionTab(), tr("&Section index"));
    layout->addWidget(Tabs, 1);

    resize(940, 640);
    SetSection(section, observer);
    Reload();
}

QWidget* TSeriesWindow::MakeButterflyTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("butterflyTab"));
    auto* layout = new QVBoxLayout(tab);

    auto* row = new QHBoxLayout;
    FromDate = MakeDateEdit("butterflyFrom", tab);
    ToDate = MakeDateEdit("butterflyTo", tab);
    auto* fromLabel = new QLabel(tr("&From"), tab);
    fromLabel->setBuddy(FromDate);
    auto* toLabel = new QLabel(tr("&To"), tab);
    toLabel->setBuddy(ToDate);
    AxisBox = new QComboBox(tab);
    AxisBox->setObjectName(QStringLiteral("butterflyAxis"));
    AxisBox->addItem(tr("Years"), static_cast<int>(TimeAxis::Years));
    AxisBox->addItem(tr("Carrington rotations"), static_cast<int>(TimeAxis::Rotations));
    auto* axisLabel = new QLabel(tr("Time &axis"), tab);
    axisLabel->setBuddy(AxisBox);
    // A few pixels to spare: "To" loses its last letter to the kerning otherwise.
    for (QLabel* l : {fromLabel, toLabel, axisLabel}) l->setMinimumWidth(l->sizeHint().width() + 3);
    // The dates are never cut short: the row sets the window's narrowest.
    for (QDateEdit* d : {FromDate, ToDate}) d->setMinimumWidth(d->sizeHint().width());
    ResetButton = new QPushButton(tr("&Reset zoom"), tab);
    ResetButton->setObjectName(QStringLiteral("butterflyReset"));
    ExportButton = new QPushButton(tr("&Export..."), tab);
    ExportButton->setObjectName(QStringLiteral("butterflyExport"));
    row->addWidget(fromLabel);
    row->addWidget(FromDate);
    row->addSpacing(8);
    row->addWidget(toLabel);
    row->addWidget(ToDate);
    row->addSpacing(16);
    row->addWidget(axisLabel);
    row->addWidget(AxisBox);
    row->addStretch(1);
    row->addWidget(ResetButton);
    row->addWidget(ExportButton);
    layout->addLayout(row);

    Plot = new TButterflyPlot(tab);
    layout->addWidget(Plot, 1);

    ButterflyStatus = new QLabel(tab);
    ButterflyStatus->setObjectName(QStringLiteral("butterflyStatus"));
    ButterflyStatus->setWordWrap(true);
    ButterflyStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(ButterflyStatus);

    connect(FromDate, &QDateEdit::dateChanged, this, [this] { ShowButterfly(); });
    connect(ToDate, &QDateEdit::dateChanged, this, [this] { ShowButterfly(); });
    connect(AxisBox, &QComboBox::currentIndexChanged, this,
            [this] { Plot->SetAxis(static_cast<TimeAxis>(AxisBox->currentData().toInt())); });
    connect(ResetButton, &QPushButton::clicked, Plot, &TButterflyPlot::ResetView);
    connect(ExportButton, &QPushButton::clicked, this, &TSeriesWindow::ExportClick);
    connect(Plot, &TButterflyPlot::ViewChanged, this, [this] { ResetButton->setEnabled(Plot->Zoomed()); });
    return tab;
}

QWidget* TSeriesWindow::MakeMeansTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("meansTab"));
    auto* layout = new QVBoxLayout(tab);

    YearlyBox = new QCheckBox(tr("&Yearly means"), tab);
    YearlyBox->setObjectName(QStringLiteral("meansYearly"));
    layout->addWidget(YearlyBox);

    // The table is narrow: the plot takes the width beside it.
    auto* split = new QSplitter(Qt::Horizontal, tab);
    split->setObjectName(QStringLiteral("meansSplitter"));
    MeansModel = new TMeansModel(this);
    MeansTable = new QTableView(split);
    MeansTable->setObjectName(QStringLiteral("meansTable"));
    MeansTable->setModel(MeansModel);
    MeansTable->verticalHeader()->hide();
    MeansTable->setAlternatingRowColors(true);
    MeansTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    MeansTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MeansTable->verticalHeader()->setDefaultSectionSize(MeansTable->fontMetrics().height() + 6);
    MeansPlot = new TMeansPlot(split);
    split->addWidget(MeansTable);
    split->addWidget(MeansPlot);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    layout->addWidget(split, 1);

    connect(YearlyBox, &QCheckBox::toggled, this, [this](bool yearly) {
        MeansModel->SetYearly(yearly);
        MeansPlot->SetYearly(yearly);
        FitMeansTable();
    });
    return tab;
}

QWidget* TSeriesWindow::MakeSectionTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("sectionTab"));
    auto* layout = new QVBoxLayout(tab);

    auto* row = new QHBoxLayout;
    SectionAddress = new QLineEdit(tab);
    SectionAddress->setObjectName(QStringLiteral("sectionAddress"));
    SectionAddress->setPlaceholderText(tr("a file, or postgresql://user@host/database"));
    auto* addressLabel = new QLabel(tr("Section &log:"), tab);
    addressLabel->setBuddy(SectionAddress);
    SectionFrom = MakeDateEdit("sectionFrom", tab);
    SectionTo = MakeDateEdit("sectionTo", tab);
    for (QDateEdit* d : {SectionFrom, SectionTo}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM"));
        d->setMinimumWidth(d->sizeHint().width());
    }
    auto* fromLabel = new QLabel(tr("Fro&m"), tab);
    fromLabel->setBuddy(SectionFrom);
    auto* toLabel = new QLabel(tr("T&o"), tab);
    toLabel->setBuddy(SectionTo);
    for (QLabel* l : {addressLabel, fromLabel, toLabel}) l->setMinimumWidth(l->sizeHint().width() + 3);
    row->addWidget(addressLabel);
    row->addWidget(SectionAddress, 1);
    row->addSpacing(16);
    row->addWidget(fromLabel);
    row->addWidget(SectionFrom);
    row->addSpacing(8);
    row->addWidget(toLabel);
    row->addWidget(SectionTo);
    layout->addLayout(row);

    SectionStatus = new QLabel(tab);
    SectionStatus->setObjectName(QStringLiteral("sectionStatus"));
    SectionStatus->setWordWrap(true);
    SectionStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(SectionStatus);
    SectionPlot = new TSectionPlot(tab);
    layout->addWidget(SectionPlot, 1);

    connect(SectionAddress, &QLineEdit::returnPressed, this, [this] { ShowSection(); });
    connect(SectionFrom, &QDateEdit::dateChanged, this, [this] { ShowSection(); });
    connect(SectionTo, &QDateEdit::dateChanged, this, [this] { ShowSection(); });
    return tab;
}

void TSeriesWindow::SetSection(const std::string& address, const std::string& observer) {
    observer_ = observer;
    SectionAddress->setText(QString::fromStdString(address));
}

void TSeriesWindow::ShowSection() {
    SectionPlot->SetMonths({}, QString::fromStdString(observer_));
    const std::string address = SectionAddress->text().trimmed().toStdString();
    if (address.empty()) {
        SectionStatus->setText(tr("No section log: give one here, or in Log > Observer Profile."));
        return;
    }
    if (const std::string problem = SectionAddressProblem(address); !problem.empty()) {
        SectionStatus->setText(tr("Not opened: %1").arg(QString::fromStdString(problem)));
        return;
    }
    if (cardCount_ == 0) {
        SectionStatus->setText(tr("The section's index is set against your own log, which has no observations yet."));
        return;
    }
    if (SectionFrom->date() > SectionTo->date()) {
        SectionStatus->setText(tr("The first month is after the last."));
        return;
    }
    LogOpenOptions read;
    read.Access = LogAccess::ReadOnly;
    Result<LogFile, LogError> section = LogFile::Open(address, read);
    if (!section) {
        SectionStatus->setText(
            tr("The section log cannot be opened: %1").arg(QString::fromStdString(section.Error().Message)));
        return;
    }
    Result<LogFile, LogError> own = LogFile::Open(DefaultLogFileName, read);
    if (!own) {
        SectionStatus->setText(tr("The log cannot be read: %1").arg(QString::fromStdString(own.Error().Message)));
        return;
    }
    const section::Month first{SectionFrom->date().year(), SectionFrom->date().month()};
    const section::Month last{SectionTo->date().year(), SectionTo->date().month()};
    Result<std::vector<section::IndexAgainstOwn>, LogError> months =
        section::SectionIndexAgainstOwn(*section, *own, observer_, first, last);
    if (!months) {
        SectionStatus->setText(
            tr("The section log cannot be read: %1").arg(QString::fromStdString(months.Error().Message)));
        return;
    }
    int indexed = 0, withOwn = 0;
    for (const section::IndexAgainstOwn& m : *months) {
        indexed += m.Section.Total ? 1 : 0;
        withOwn += m.OwnR ? 1 : 0;
    }
    const QString name = QString::fromStdString(LogName(section->Path()));
    const QString shown = QString::number(months->size());
    if (observer_.empty())
        SectionStatus->setText(tr("%1: the index in %2 of %3 months; the observer profile has no observer code, so "
                                  "none of your own R is shown.")
                                   .arg(name, QString::number(indexed), shown));
    else
        SectionStatus->setText(tr("%1: the index in %2 of %3 months, against %4's own R in %5.")
                                   .arg(name, QString::number(indexed), shown, QString::fromStdString(observer_),
                                        QString::number(withOwn)));
    SectionPlot->SetMonths(std::move(*months), QString::fromStdString(observer_));
}

void TSeriesWindow::Reload() {
    Plot->SetPoints({});  // it shows the points kept here, which go now
    years_ = YearTables(AlmanacRows());  // a data file written since is read
    cardCount_ = 0;
    points_.clear();
    monthly_.clear();
    yearly_.clear();
    const std::string path = DefaultLogFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        LogMessage->setText(tr("There is no log in this folder yet: %1 is made when the first observation is stored.")
                                .arg(QString::fromStdString(path)));
    } else {
        // The whole log, read where the data is: the means from its sums and
        // the butterfly from its groups' places.
        const CalendarDate all{1, 1, 1}, end{9999, 12, 31};
        LogOpenOptions read;
        read.Access = LogAccess::ReadOnly;
        Result<LogFile, LogError> log = LogFile::Open(path, read);
        Result<LogExtent, LogError> extent = log ? log->Extent(all, end) : Result<LogExtent, LogError>(log.Error());
        Result<MonthlyAndYearly, LogError> means = MonthlyAndYearly();
        Result<std::vector<ButterflyPoint>, LogError> points = std::vector<ButterflyPoint>();
        if (extent && extent->Observations > 0) {
            means = MonthlyAndYearlyMeans(*log, all, end);
            if (means) points = ButterflyData(*log, all, end);
        }
        const auto failed = [&]() -> const LogError* {
            if (!extent) return &extent.Error();
            if (!means) return &means.Error();
            if (!points) return &points.Error();
            return nullptr;
        }();
        if (failed) {
            LogMessage->setText(tr("The log cannot be read: %1").arg(QString::fromStdString(failed->Message)));
        } else if (extent->Observations == 0) {
            LogMessage->setText(tr("%1 has no observations yet.").arg(QString::fromStdString(path)));
        } else {
            cardCount_ = static_cast<std::size_t>(extent->Observations);
            first_ = DateOf(extent->First);
            last_ = DateOf(extent->Last);
            monthly_ = std::move(means->Monthly);
            yearly_ = std::move(means->Yearly);
            points_ = std::move(*points);
            const QString file = QString::fromStdString(path);
            LogMessage->setText(cardCount_ == 1 ? tr("%1: 1 card, of %2.").arg(file, Iso(first_))
                                                : tr("%1: %2 cards from %3 to %4.")
                                                      .arg(file, QString::number(cardCount_), Iso(first_), Iso(last_)));
        }
    }

    // The dates span the whole log, and start there.
    const bool any = cardCount_ > 0;
    const QDate first = any ? first_ : QDate::currentDate();
    const QDate last = any ? last_ : QDate::currentDate();
    for (QDateEdit* edit : {FromDate, ToDate}) {
        const QSignalBlocker quiet(edit);
        edit->setDateRange(first, last);
        edit->setEnabled(any);
    }
    {
        const QSignalBlocker quietFrom(FromDate), quietTo(ToDate);
        FromDate->setDate(first);
        ToDate->setDate(last);
    }
    ExportButton->setEnabled(any);
    // The section's months span the log's too.
    for (QDateEdit* edit : {SectionFrom, SectionTo}) {
        const QSignalBlocker quiet(edit);
        edit->setDateRange(QDate(first.year(), first.month(), 1), last);
        edit->setEnabled(any);
    }
    {
        const QSignalBlocker quietFrom(SectionFrom), quietTo(SectionTo);
        SectionFrom->setDate(QDate(first.year(), first.month(), 1));
        SectionTo->setDate(last);
    }
    ShowMeans();
    ShowButterfly();
    ShowSection();
}

void TSeriesWindow::ShowButterfly() {
    if (FromDate->date() <= ToDate->date()) {
        const CalendarDate first = LogDateOf(FromDate->date()), last = LogDateOf(ToDate->date());
        // The axis spans the dates chosen.
        Plot->SetPoints(PointsIn(points_, first, last), ButterflyPeriod(first, last, TimeAxis::Years, years_),
                        ButterflyPeriod(first, last, TimeAxis::Rotations, years_));
    } else {
        Plot->SetPoints(std::span<const ButterflyPoint>());
    }
    SayPoints();
}

void TSeriesWindow::SayPoints() {
    if (cardCount_ == 0) {
        ButterflyStatus->clear();
        return;
    }
    if (FromDate->date() > ToDate->date()) {
        ButterflyStatus->setText(tr("The first date is after the last."));
        return;
    }
    // A card's points follow one another.
    std::size_t onCards = 0;
    const std::span<const ButterflyPoint> shown = Plot->Points();
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (i == 0 || shown[i].ObservationId != shown[i - 1].ObservationId) ++onCards;
    ButterflyStatus->setText(tr("Cards: %1; groups placed: %2. Wheel or + and -: zoom; drag or arrows: move; 0: all.")
                                 .arg(onCards)
                                 .arg(shown.size()));
}

void TSeriesWindow::ShowMeans() {
    std::vector<std::optional<double>> smoothed = SmoothedR(monthly_);
    MeansPlot->SetMeans(monthly_, smoothed, yearly_);
    MeansModel->SetMeans(monthly_, std::move(smoothed), yearly_);
    FitMeansTable();
}

void TSeriesWindow::FitMeansTable() {
    MeansTable->resizeColumnsToContents();
    // Every column in view, with room for the scroll bar.
    int width = 2 * MeansTable->frameWidth() + MeansTable->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < MeansModel->columnCount(); ++c) {
        MeansTable->setColumnWidth(c, MeansTable->columnWidth(c) + 8);
        width += MeansTable->columnWidth(c);
    }
    MeansTable->setMinimumWidth(width);
}

void TSeriesWindow::ExportClick() {
    if (!exportDialog_) {
        QStringList filters;
        for (const ExportType& t : ExportTypes) filters << tr(t.Filter);
        exportDialog_ = new QFileDialog(this, tr("Export the Butterfly Diagram"), QString(), filters.join(";;"));
        exportDialog_->setObjectName(QStringLiteral("butterflyExportDialog"));
        exportDialog_->setAcceptMode(QFileDialog::AcceptSave);
        exportDialog_->setDefaultSuffix(QString::fromLatin1(ExportTypes[0].Suffix));
        exportDialog_->selectFile(QStringLiteral("butterfly-%1-to-%2.svg").arg(Iso(FromDate->date()), Iso(ToDate->date())));
        exportFilter_ = filters.front();
        connect(exportDialog_, &QFileDialog::filterSelected, this, [this](const QString& filter) {
            exportFilter_ = filter;
            for (const ExportType& t : ExportTypes) {
                if (tr(t.Filter) != filter) continue;
                // The name's ending follows the type chosen.
                const QString suffix = QString::fromLatin1(t.Suffix);
                exportDialog_->setDefaultSuffix(suffix);
                const QString name = QFileInfo(exportDialog_->selectedFiles().value(0)).completeBaseName();
                if (!name.isEmpty()) exportDialog_->selectFile(name + QLatin1Char('.') + suffix);
            }
        });
        connect(exportDialog_, &QFileDialog::fileSelected, this, [this](const QString& path) { ExportTo(path); });
    }
    exportDialog_->open();
}

bool TSeriesWindow::ExportTo(const QString& chosen) {
    QString path = chosen;
    if (QFileInfo(path).suffix().isEmpty()) {
        for (const ExportType& t : ExportTypes)
            if (tr(t.Filter) == exportFilter_) path += QLatin1Char('.') + QString::fromLatin1(t.Suffix);
    }
    const std::string file = QFile::encodeName(path).toStdString();
    Result<FileFormat, OutputError> format = FileFormatFromName(file);
    if (!format) {
        ButterflyStatus->setText(tr("Not exported: %1").arg(QString::fromStdString(format.Error().Message)));
        return false;
    }
    if (IsOrvelLogFile(file)) {
        ButterflyStatus->setText(tr("Not exported: %1 is an Orvel log, which an export never replaces.")
                                     .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    ButterflyOptions options;
    options.Axis = Plot->Axis();
    options.From = Plot->TimeFrom();
    options.To = Plot->TimeTo();
    options.Title = tr("Butterfly diagram, %1 to %2").arg(Iso(FromDate->date()), Iso(ToDate->date())).toStdString();
    const auto written = WriteDrawing(ButterflyDrawing(Plot->Points(), options), file, *format);
    if (!written) {
        ButterflyStatus->setText(tr("Not exported: %1").arg(QString::fromStdString(written.Error().Message)));
        return false;
    }
    ButterflyStatus->setText(tr("Exported to %1.").arg(QDir::toNativeSeparators(path)));
    return true;
}

TSeriesWindow* ShowSeriesWindow(QWidget* parent, const std::string& section, const std::string& observer) {
    TSeriesWindow* window = parent ? parent->findChild<TSeriesWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (window) {
        window->SetSection(section, observer);
        window->Reload();
    } else {
        window = new TSeriesWindow(parent, section, observer);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
