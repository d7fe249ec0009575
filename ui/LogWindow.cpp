#include "ui/LogWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <filesystem>
#include <algorithm>
#include <set>

#include "foundation/FixedText.h"
#include "log/RegionSummaryFolder.h"
#include "science/ClassChecks.h"
#include "science/Rotation.h"
#include "science/Tracking.h"
#include "ui/LogDisk.h"
#include "ui/LogModels.h"
#include "ui/ObservingLog.h"
#include "ui/ReportDialog.h"
#include "ui/state/WindowSizes.h"
#include "log/ObserverProfile.h"
#include "ui/ReadoutAccess.h"
#include "reports/GroupLocation.h"

namespace {

// The rows of a view's selection, each once, in increasing order.
std::vector<std::size_t> SelectedRows(const QTableView* view) {
    std::set<std::size_t> rows;
    for (const QModelIndex& i : view->selectionModel()->selectedIndexes()) rows.insert(static_cast<std::size_t>(i.row()));
    if (rows.empty() && view->currentIndex().isValid()) rows.insert(static_cast<std::size_t>(view->currentIndex().row()));
    return {rows.begin(), rows.end()};
}

// A restored group or spot is a new row of the log.
orvel::Group Restored(orvel::Group g) {
    g.Id = 0;
    for (orvel::LoggedSpot& s : g.Spots) s.Id = 0;
    return g;
}

}  // namespace

TLogWindow::TLogWindow(TObservingLog& log, QWidget* parent) : QMainWindow(parent), log_(log) {
    setObjectName("LogWindow");
    setWindowTitle("Observation Log");
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose, false);
    CreateMenus();
    CreateTables();
    connect(&log_, &TObservingLog::Changed, this, &TLogWindow::ListChanged);
    // Beside the main window on a 1920-pixel screen, whole on one of 1366 by 768.
    resize(1200, 700);
}

TLogWindow::~TLogWindow() = default;

void TLogWindow::CreateMenus() {
    menuBar()->setNativeMenuBar(false);
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("LogFileMenu");
    NewCard = file->addAction("New &Card", this, &TLogWindow::NewCardClick);
    NewCard->setObjectName("NewCard");
    NewCard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    NewCard->setToolTip("A card at the main window's UT, card and site, stored from its first spot");
    file->addSeparator();
    SaveReport = file->addAction("Save &Report...", this, &TLogWindow::SaveReportClick);
    SaveReport->setObjectName("SaveReport");
    SaveReport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    CloseLog = file->addAction("&Close", this, &QWidget::close);
    CloseLog->setObjectName("CloseLog");
    CloseLog->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->setObjectName("LogEditMenu");
    Undo = edit->addAction("&Undo Delete", this, &TLogWindow::UndoDeletion);
    Undo->setObjectName("UndoDelete");
    Undo->setShortcut(QKeySequence::Undo);
    Undo->setEnabled(false);
    edit->addSeparator();
    DeleteRows = edit->addAction("&Delete", this, &TLogWindow::DeleteSelected);
    DeleteRows->setObjectName("DeleteRows");
    DeleteRows->setShortcut(QKeySequence::Delete);
    edit->addSeparator();
    EnterSpots = edit->addAction("&Enter Spots", this, &TLogWindow::EnterSpotsClick);
    EnterSpots->setObjectName("EnterSpots");
    EnterSpots->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    NewGroup = edit->addAction("New &Group", this, &TLogWindow::NewGroupClick);
    NewGroup->setObjectName("LogNewGroup");
    NewGroup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    TakeNoaa = edit->addAction("Take &NOAA Numbers", this, &TLogWindow::TakeNoaaNumbers);
    TakeNoaa->setObjectName("TakeNoaaNumbers");
    TakeNoaa->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    TakeNoaa->setToolTip("Store NOAA's region numbers, from the summary kept beside the log, in the groups that have none");
    TakeNoaa->setEnabled(false);
}

QTableView* TLogWindow::MakeTable(const char* name, QAbstractItemModel* model) {
    auto* view = new QTableView;
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setHighlightSections(false);
    // Delete and Undo at the right button too.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->addAction(DeleteRows);
    view->addAction(Undo);
    return view;
}

void TLogWindow::CreateTables() {
    auto* client = new QWidget(this);
    client->setObjectName("LogClientArea");
    setCentralWidget(client);

    ListModel = new TObservationListModel(this);
    HeaderModel = new THeaderModel(this);
    GroupsModel = new TGroupsModel(this);
    SpotsModel = new TSpotsModel(this);

    ObservationList = MakeTable("ObservationList", ListModel);
    ObservationList->setSelectionMode(QAbstractItemView::SingleSelection);
    ObservationList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ObservationList->verticalHeader()->hide();
    ObservationList->setAccessibleName("Observations, newest first");
    HeaderTable = MakeTable("HeaderTable", HeaderModel);
    HeaderTable->setSelectionBehavior(QAbstractItemView::SelectItems);
    HeaderTable->horizontalHeader()->setStretchLastSection(true);
    HeaderTable->setAccessibleName("The observation's header");
    GroupsTable = MakeTable("GroupsTable", GroupsModel);
    GroupsTable->verticalHeader()->hide();
    GroupsTable->setAccessibleName("Groups");
    SpotsTable = MakeTable("SpotsTable", SpotsModel);
    SpotsTable->verticalHeader()->hide();
    SpotsTable->setAccessibleName("Measured spots");

    const auto titled = [](const char* name, const QString& title, QWidget* inside) {
        auto* box = new QGroupBox(title);
        box->setObjectName(name);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->addWidget(inside);
        return box;
    };

    // The sunspot numbers: whole disk and each hemisphere.
    auto* numbers = new QGroupBox("Sunspot Number");
    numbers->setObjectName("NumbersBox");
    auto* grid = new QGridLayout(numbers);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(18);
    const char* const columns[] = {"g", "f", "R"};
    const char* const rows[] = {"Disk", "North", "South"};
    const char* const suffix[] = {"", "N", "S"};
    for (int c = 0; c < 3; ++c) {
        auto* head = new QLabel(columns[c]);
        head->setAlignment(Qt::AlignRight);
        QFont f = head->font();
        f.setItalic(true);
        head->setFont(f);
        grid->addWidget(head, 0, c + 1);
    }
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(rows[r]), r + 1, 0);
        for (int c = 0; c < 3; ++c) {
            const QString name = QString::fromLatin1(columns[c]) + QString::fromLatin1(suffix[r]);
            auto* value = new QLabel("0");
            value->setObjectName("Number_" + name);
            value->setAlignment(Qt::AlignRight);
            value->setMinimumWidth(value->fontMetrics().horizontalAdvance("00000"));
            SetReadoutMeaning(value, rows[r] + QStringLiteral(" ") + columns[c]);
            grid->addWidget(value, r + 1, c + 1);
            Numbers[name] = value;
        }
    }
    auto* kCaption = new QLabel(QString::fromUtf8("k\u00B7R"));
    grid->addWidget(kCaption, 1, 4);
    auto* kR = new QLabel;
    kR->setObjectName("Number_kR");
    kR->setMinimumWidth(kR->fontMetrics().horizontalAdvance("000000.0"));
    kR->setAlignment(Qt::AlignRight);
    SetReadoutMeaning(kR, QStringLiteral("R with the personal factor k"));
    grid->addWidget(kR, 1, 5);
    Numbers["kR"] = kR;
    auto* qCaption = new QLabel("Q");
    qCaption->setToolTip("The BAA's quality number: the weights of the groups' Zurich classes, A=1 to J=9, summed");
    grid->addWidget(qCaption, 2, 4);
    auto* q = new QLabel("0");
    q->setObjectName("Number_Q");
    q->setAlignment(Qt::AlignRight);
    SetReadoutMeaning(q, QStringLiteral("Quality number Q"));
    grid->addWidget(q, 2, 5);
    Numbers["Q"] = q;
    grid->setColumnStretch(6, 1);

    Disk = new TLogDisk;
    Disk->setObjectName("LogDisk");
    StatusLabel = new QLabel;
    StatusLabel->setObjectName("LogStatus");
    StatusLabel->setWordWrap(true);

    // Above: the list and its numbers, the header, the card; below: the
    // groups and their spots, side by side at full width. Each pane gives
    // way to the others as the window is sized, and its table scrolls.
    auto* listAndNumbers = new QWidget;
    auto* listLayout = new QVBoxLayout(listAndNumbers);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(titled("ObservationsBox", "Observations", ObservationList), 1);
    listLayout->addWidget(numbers);
    ShowPredicted = new QCheckBox("Previous card's groups, predicted (open circles)");
    ShowPredicted->setObjectName("ShowPredicted");
    ShowPredicted->setChecked(true);
    // Through ShowParts, which keeps the cell being typed into.
    connect(ShowPredicted, &QCheckBox::toggled, this, &TLogWindow::ShowParts);
    ShowNoaa = new QCheckBox("NOAA's regions of the day (squares)");
    ShowNoaa->setObjectName("ShowNoaa");
    ShowNoaa->setChecked(true);
    connect(ShowNoaa, &QCheckBox::toggled, this, &TLogWindow::ShowDisk);
    CardBox = titled("CardBox", "Card", Disk);
    CardBox->layout()->addWidget(ShowPredicted);
    CardBox->layout()->addWidget(ShowNoaa);
    TopPanes = new QSplitter(Qt::Horizontal);
    TopPanes->setObjectName("TopPanes");
    TopPanes->addWidget(listAndNumbers);
    TopPanes->addWidget(titled("HeaderBox", "Observation", HeaderTable));
    TopPanes->addWidget(CardBox);
    TopPanes->setStretchFactor(0, 3);
    TopPanes->setStretchFactor(1, 2);
    TopPanes->setStretchFactor(2, 2);
    BottomPanes = new QSplitter(Qt::Horizontal);
    BottomPanes->setObjectName("BottomPanes");
    BottomPanes->addWidget(titled("GroupsBox", "Groups", GroupsTable));
    BottomPanes->addWidget(titled("SpotsBox", "Measured Spots", SpotsTable));
    BottomPanes->setStretchFactor(0, 4);
    BottomPanes->setStretchFactor(1, 3);
    Panes = new QSplitter(Qt::Vertical);
    Panes->setObjectName("Panes");
    Panes->addWidget(TopPanes);
    Panes->addWidget(BottomPanes);
    Panes->setStretchFactor(0, 1);
    Panes->setStretchFactor(1, 1);
    for (QSplitter* s : {TopPanes, BottomPanes, Panes}) s->setChildrenCollapsible(false);
    auto* all = new QVBoxLayout(client);
    all->addWidget(Panes, 1);
    all->addWidget(StatusLabel);

    connect(ObservationList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TLogWindow::ObservationChosen);
    for (TObservationPartModel* model : std::initializer_list<TObservationPartModel*>{HeaderModel, GroupsModel, SpotsModel}) {
        connect(model, &TObservationPartModel::EditRequested, this, &TLogWindow::Store);
        connect(model, &TObservationPartModel::EditRefused, this, &TLogWindow::CellRefused);
    }
    // Recorded once the view has finished with the cell's editor.
    connect(SpotsModel, &TSpotsModel::SpotEntered, this, [this](const orvel::SpotMeasure& spot) {
        QMetaObject::invokeMethod(this, [this, spot] { SpotEntered(spot); }, Qt::QueuedConnection);
    });
}

void TLogWindow::ObservationChosen(const QModelIndex& current) {
    if (reloading_ || !current.isValid()) return;
    selectedId_ = ListModel->At(current.row()).Id;
    entering_ = false;
    ShowSelected();
}

void TLogWindow::CellRefused(const QString& why) {
    const orvel::LogError error{orvel::LogErrorKind::Refused, why.toStdString()};
    TellOfLogError(this, QStringLiteral("The cell keeps its value."), error);
}

void TLogWindow::Reload() {
    auto list = log_.List();
    if (!list) {
        ListModel->SetObservations({});
        selectedId_ = 0;
        ShowSelected();
        StatusLabel->setText(QString::fromStdString(list.Error().Message));
        TellOfLogError(this, QStringLiteral("The observing log could not be opened."), list.Error());
        return;
    }
    reloading_ = true;
    ListModel->SetObservations(std::move(*list));
    reloading_ = false;
    int row = ListModel->RowOf(selectedId_);
    if (row < 0 && ListModel->rowCount() > 0) row = 0;  // the newest
    selectedId_ = row < 0 ? 0 : ListModel->At(row).Id;
    if (row >= 0) {
        reloading_ = true;
        ObservationList->selectRow(row);
        ObservationList->setCurrentIndex(ListModel->index(row, 0));
        reloading_ = false;
    }
    ShowSelected();
}

void TLogWindow::Select(std::int64_t id) {
    selectedId_ = id;
    Reload();
}

// A change to one observation puts its row alone, so that recording a spot
// costs the same in a log of fifty years as in a new one.
void TLogWindow::ListChanged(qint64 id) {
    if (!isVisible()) return;
    if (id == 0) {
        Reload();
        return;
    }
    auto changed = log_.Load(id);
    if (!changed) {
        Reload();
        return;
    }
    const orvel::LoggedObservation& o = *changed;
    reloading_ = true;
    ListModel->Put({o.Record.Id, o.Record.Instant, o.Record.Observer, o.Figures.Numbers, orvel::CardKindOf(o.Record)});
    const int row = ListModel->RowOf(id);
    ObservationList->selectRow(row);
    ObservationList->setCurrentIndex(ListModel->index(row, 0));
    reloading_ = false;
    selectedId_ = id;
    newCard_ = false;
    selected_ = std::move(*changed);
    ShowParts();
}

void TLogWindow::ShowSelected() {
    newCard_ = false;
    selected_.reset();
    if (selectedId_ != 0) {
        auto loaded = log_.Load(selectedId_);
        if (loaded) selected_ = std::move(*loaded);
        else StatusLabel->setText(QString::fromStdString(loaded.Error().Message));
    }
    ShowParts();
}

void TLogWindow::ShowParts() {
    // The cell the user is on stays the current one through the tables'
    // reset, and one being typed into (Tab after an edit opens the next)
    // opens again, so that what is typed next lands in its own column.
    struct Place {
        int Row, Column;
        bool Editing, Focused;
    };
    std::map<QTableView*, Place> current;
    QWidget* focus = QApplication::focusWidget();
    for (QTableView* view : {HeaderTable, GroupsTable, SpotsTable}) {
        const QModelIndex at = view->currentIndex();
        if (at.isValid())
            current[view] = {at.row(), at.column(), focus && view->viewport()->isAncestorOf(focus),
                             focus && (focus == view || view->isAncestorOf(focus))};
    }
    HeaderModel->SetObservation(selected_);
    FindPrevious();
    ShowEntry();
    FindNoaa();
    ShowDisk();
    // The columns fit their contents once; after that they keep the widths
    // the user gave them, so that an edit moves no column under the next.
    for (QTableView* view : {ObservationList, HeaderTable, GroupsTable, SpotsTable}) {
        if (sized_[view] || view->model()->rowCount() == 0) continue;
        sized_[view] = true;
        view->resizeColumnsToContents();
        // Room for the word that marks an expected group, whatever came first.
        if (view == GroupsTable)
            view->setColumnWidth(TGroupsModel::Check,
                                 std::max(view->columnWidth(TGroupsModel::Check),
                                          view->fontMetrics().horizontalAdvance(QStringLiteral("expected")) + 12));
    }
    for (const auto& [view, at] : current) {
        const QModelIndex i = view->model()->index(at.Row, at.Column);
        if (!i.isValid()) continue;
        view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
        if (at.Focused) view->setFocus(Qt::OtherFocusReason);
        if (at.Editing && (i.flags() & Qt::ItemIsEditable)) view->edit(i);
    }
    ShowNumbers();
    Undo->setEnabled(!deletions_.empty());
}

// The groups and spots tables, with the entry row for a card of spots (not
// one counted) into the group the user is on; and the groups carried from
// the card before, offered on a card of spots and drawn on any.
void TLogWindow::ShowEntry() {
    carried_.clear();
    if (selected_ && previous_ && ShowPredicted->isChecked())
        carried_ = orvel::ExpectedGroups(*previous_, selected_->Record.Instant, selected_->Record.Card, log_.Years());
    const bool spots = selected_ && selected_->Record.Counted == std::nullopt;
    expected_ = spots ? carried_ : std::vector<orvel::ExpectedGroup>();
    int group = SpotsModel->EntryGroup();
    if (!entering_ || !spots) {
        // A card's own last group, else a new number after those expected.
        group = 1;
        if (spots && !selected_->Record.Groups.empty()) group = selected_->Record.Groups.back().Number;
        else if (spots) group = NextGroupNumber();
    }
    GroupsModel->SetObservation(selected_, expected_);
    SpotsModel->SetObservation(selected_, spots, group);
}

int TLogWindow::NextGroupNumber() const {
    int highest = 0;
    if (selected_)
        for (const orvel::Group& g : selected_->Record.Groups) highest = std::max(highest, g.Number);
    for (const orvel::ExpectedGroup& e : expected_) highest = std::max(highest, e.Number);
    if (entering_) highest = std::max(highest, SpotsModel->EntryGroup());
    return orvel::GroupNumberAfter(highest);
}

void TLogWindow::OpenEntry() {
    QMetaObject::invokeMethod(this, [this] {
        if (!SpotsModel->EntryOpen()) return;
        const QModelIndex x = SpotsModel->index(SpotsModel->EntryRow(), TSpotsModel::X);
        SpotsTable->setFocus(Qt::OtherFocusReason);
        SpotsTable->scrollTo(x);
        SpotsTable->setCurrentIndex(x);
        SpotsTable->edit(x);
    }, Qt::QueuedConnection);
}

void TLogWindow::NewCardClick() {
    if (!NewCardSource) return;
    orvel::Observation card = NewCardSource();
    card.Id = 0;
    card.Groups.clear();
    card.Counted.reset();
    entering_ = true;
    // A card already at that instant is the one to go on with.
    auto found = log_.FindAt(card.Instant);
    if (!found) {
        TellOfLogError(this, QStringLiteral("The observing log could not be read."), found.Error());
        return;
    }
    if (*found) {
        entering_ = false;
        Select((*found)->Record.Id);
        entering_ = true;
        OpenEntry();
        return;
    }
    reloading_ = true;
    ObservationList->clearSelection();
    ObservationList->setCurrentIndex({});
    reloading_ = false;
    selectedId_ = 0;
    selected_ = orvel::LoggedObservation{card, orvel::ReduceObservation(card, log_.Years())};
    newCard_ = true;
    entering_ = false;  // a new card starts its groups afresh
    ShowParts();
    entering_ = true;
    CardBox->setTitle(QStringLiteral("New card of ") + InstantCaption(card.Instant));
    StatusLabel->setText(QStringLiteral("A new card at %1: it is stored with its first spot.").arg(InstantCaption(card.Instant)));
    OpenEntry();
}

void TLogWindow::NewGroupClick() {
    if (!SpotsModel->EntryOpen()) return;
    entering_ = true;
    SpotsModel->SetEntryGroup(NextGroupNumber());
    StatusLabel->setText(QStringLiteral("The next spot starts group %1.").arg(SpotsModel->EntryGroup()));
}

void TLogWindow::EnterSpotsClick() {
    entering_ = true;
    OpenEntry();
}

void TLogWindow::SpotEntered(const orvel::SpotMeasure& spot) {
    if (!selected_ || selected_->Record.Counted) return;
    orvel::Observation card = selected_->Record;
    card.Groups.clear();
    orvel::Group group;
    group.Number = SpotsModel->EntryGroup();
    // Near a group expected from the card before, the spot joins it.
    const orvel::SpotFigures at = orvel::ReduceLoggedSpot(card.Card, spot, selected_->Figures.Sun);
    if (at.Reduced.Position) {
        if (const auto near = orvel::ExpectedGroupNear(expected_, at.Reduced.Position->SpotLat,
                                                       at.Reduced.Position->SpotLong, group.Number)) {
            const orvel::ExpectedGroup& e = expected_[*near];
            group.Number = e.Number;
            group.NoaaRegion = e.NoaaRegion;
            group.Zurich = e.Zurich;
            group.McIntosh = e.McIntosh;
        }
    }
    entering_ = true;
    SpotsModel->SetEntryGroup(group.Number);
    auto recorded = log_.RecordSpot(card, group, spot);
    if (!recorded) {
        TellOfLogError(this, QStringLiteral("The spot was not recorded."), recorded.Error());
        return;
    }
    SpotsModel->ClearEntry();
    StatusLabel->setText(QStringLiteral("Recorded in group %1; the next spot goes there too (Ctrl+G: a new group).")
                             .arg(group.Number));
    OpenEntry();
}

void TLogWindow::ShowNumbers() {
    orvel::SunspotNumbers n;
    if (selected_) n = selected_->Figures.Numbers;
    const std::pair<const char*, int> values[] = {{"g", n.g},   {"f", n.f},   {"R", n.R},   {"gN", n.gN}, {"gS", n.gS},
                                                  {"fN", n.fN}, {"fS", n.fS}, {"RN", n.RN}, {"RS", n.RS}};
    for (const auto& [name, v] : values) Numbers[QString::fromLatin1(name)]->setText(QString::number(v));
    Numbers["kR"]->setText(n.kR ? QString::fromStdString(orvel::HalfAwayDecimals(*n.kR, 1)) : QStringLiteral("-"));
    const orvel::QualityNumber q = selected_ ? orvel::QualityOf(selected_->Record) : orvel::QualityNumber{};
    Numbers["Q"]->setText(QString::number(q.Q));
    for (auto& [name, label] : Numbers) NameReadout(label);
    Numbers["Q"]->setToolTip(q.Unclassified == 0 ? QString()
                                                 : QStringLiteral("%1 of the groups without a Zurich class add nothing")
                                                       .arg(q.Unclassified));
    CardBox->setTitle(selected_ ? QStringLiteral("Card of ") + InstantCaption(selected_->Record.Instant)
                                : QStringLiteral("Card"));
}

void TLogWindow::FindPrevious() {
    previous_.reset();
    if (!selected_) return;
    // The log's own choice, as a card printed or drawn from the command line
    // has it (a new card is not stored yet, and is not its own).
    if (auto file = log_.File()) previous_ = orvel::CardBefore(**file, selected_->Record.Instant, PreviousCardDays);
}

// NOAA's summary of the selected card's day, from the folder beside the
// log, and the region each group matches; offered in the groups table.
void TLogWindow::FindNoaa() {
    summary_.reset();
    noaa_.clear();
    std::vector<std::optional<TGroupsModel::NoaaOffer>> offers;
    if (selected_) {
        if (auto file = log_.File()) {
            auto summary = orvel::SummaryNearest((*file)->Path(), selected_->Record.Instant);
            if (summary && *summary) {
                summary_ = std::move(**summary);
                noaa_ = orvel::MatchNoaaRegions(*selected_, *summary_, log_.Years());
            } else if (!summary) {
                StatusLabel->setText(QString::fromStdString(summary.Error().Message));
            }
        }
        offers.resize(selected_->Record.Groups.size());
        for (const orvel::NoaaMatch& m : noaa_) {
            const orvel::ApparentPlace& p = m.Region.At.Place;
            offers[m.Group] = TGroupsModel::NoaaOffer{
                m.Region.Region.Number,
                QStringLiteral("NOAA's region %1 (%2) stands at %3 at the card's time, %4° in longitude and "
                               "%5° in latitude from the group")
                    .arg(m.Region.Region.Number)
                    .arg(QString::fromStdString(m.Region.Region.McIntosh),
                         QString::fromStdString(orvel::NoaaLocation(p.Latitude, p.Cmd)))
                    .arg(m.LongOff, 0, 'f', 1)
                    .arg(m.LatOff, 0, 'f', 1)};
        }
    }
    GroupsModel->SetNoaaOffers(offers);
    bool anyToTake = false;
    for (const orvel::NoaaMatch& m : noaa_)
        if (!selected_->Record.Groups[m.Group].NoaaRegion) anyToTake = true;
    TakeNoaa->setEnabled(anyToTake);
    ShowNoaa->setEnabled(summary_.has_value());
    ShowNoaa->setToolTip(summary_ ? QString::fromStdString(orvel::NoaaRegionsNote(*summary_, selected_->Record.Instant))
                                  : QStringLiteral("No NOAA summary kept within 2 days of this card (orvel-cli srs import)"));
}

void TLogWindow::TakeNoaaNumbers() {
    if (!selected_ || noaa_.empty()) return;
    orvel::Observation o = selected_->Record;
    int taken = 0;
    for (const orvel::NoaaMatch& m : noaa_) {
        orvel::Group& g = o.Groups[m.Group];
        if (g.NoaaRegion) continue;
        g.NoaaRegion = m.Region.Region.Number;
        ++taken;
    }
    if (taken == 0) return;
    auto stored = log_.Edit(selectedId_, o);
    if (!stored) TellOfLogError(this, QStringLiteral("NOAA's numbers were not stored."), stored.Error());
}

void TLogWindow::ShowDisk() {
    std::vector<orvel::LogDiskMark> marks, regions;
    if (summary_ && ShowNoaa->isChecked()) {
        for (const orvel::CardRegion& r : orvel::NoaaCardRegions(*summary_, selected_->Record.Instant,
                                                                 selected_->Figures.Sun, selected_->Record.Card,
                                                                 log_.Years()))
            regions.push_back({std::stoi(r.Label), r.X, r.Y});
    }
    ShowPredicted->setEnabled(previous_.has_value());
    if (previous_) {
        const orvel::RotationRate rate = orvel::DefaultRotationRate;
        ShowPredicted->setToolTip(QStringLiteral("The groups of %1 where the %2 rate carries them by this card's time")
                                      .arg(InstantCaption(previous_->Record.Instant),
                                           QString::fromLatin1(orvel::RotationRateName(rate))));
        for (const orvel::ExpectedGroup& e : carried_) marks.push_back({e.Number, e.OnCard.X, e.OnCard.Y});
    } else {
        ShowPredicted->setToolTip(QStringLiteral("No card in the %1 days before this one").arg(PreviousCardDays));
    }
    Disk->SetObservation(selected_, marks, regions);
}

// Stored once the view has finished with the cell's editor.
void TLogWindow::Store(const orvel::Observation& edited) {
    const std::int64_t id = selectedId_;
    QMetaObject::invokeMethod(this, [this, id, edited] {
        auto stored = log_.Edit(id, edited);
        if (!stored) {
            TellOfLogError(this, QStringLiteral("The change was not stored."), stored.Error());
            ShowSelected();  // the cells as stored
        }
    }, Qt::QueuedConnection);
}

void TLogWindow::DeleteSelected() {
    QWidget* focus = QApplication::focusWidget();
    const auto in = [focus](QWidget* table) { return focus && (focus == table || table->isAncestorOf(focus)); };
    if (!selected_) return;
    if (in(ObservationList)) DeleteObservation();
    else if (in(GroupsTable)) DeleteGroups(SelectedRows(GroupsTable));
    else if (in(SpotsTable)) DeleteSpots(SelectedRows(SpotsTable));
}

void TLogWindow::DeleteObservation() {
    Deletion d{Deletion::Kind::Observation, selectedId_, selected_->Record, {}, {}};
    auto removed = log_.RemoveObservation(selectedId_);
    if (!removed) {
        TellOfLogError(this, QStringLiteral("The observation was not deleted."), removed.Error());
        return;
    }
    deletions_.push_back(std::move(d));
    selectedId_ = 0;
    Reload();
}

void TLogWindow::DeleteGroups(const std::vector<std::size_t>& selected) {
    // The expected groups after the card's own are not the card's to delete.
    std::vector<std::size_t> rows;
    for (std::size_t r : selected)
        if (r < static_cast<std::size_t>(GroupsModel->GroupRows())) rows.push_back(r);
    if (rows.empty()) return;
    Deletion d{Deletion::Kind::Groups, selectedId_, selected_->Record, rows, {}};
    orvel::Observation o = selected_->Record;
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) o.Groups.erase(o.Groups.begin() + static_cast<std::ptrdiff_t>(*r));
    auto stored = log_.Edit(selectedId_, o);
    if (!stored) {
        TellOfLogError(this, QStringLiteral("The groups were not deleted."), stored.Error());
        return;
    }
    deletions_.push_back(std::move(d));
    Undo->setEnabled(true);
}

void TLogWindow::DeleteSpots(const std::vector<std::size_t>& selected) {
    std::vector<std::size_t> rows;
    for (std::size_t r : selected)
        if (r < static_cast<std::size_t>(SpotsModel->SpotRows())) rows.push_back(r);
    if (rows.empty()) return;
    Deletion d{Deletion::Kind::Spots, selectedId_, selected_->Record, {}, {}};
    for (std::size_t r : rows) {
        const TSpotsModel::Place p = SpotsModel->PlaceOf(static_cast<int>(r));
        d.SpotPlaces.emplace_back(p.GroupIndex, p.SpotIndex);
    }
    orvel::Observation o = selected_->Record;
    for (auto p = d.SpotPlaces.rbegin(); p != d.SpotPlaces.rend(); ++p) {
        auto& spots = o.Groups[p->first].Spots;
        spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(p->second));
    }
    // A group left with nothing to count goes with its last spot, as in the log.
    std::erase_if(o.Groups, [](const orvel::Group& g) { return g.Spots.empty() && !orvel::CountsWithoutSpots(g); });
    auto stored = log_.Edit(selectedId_, o);
    if (!stored) {
        TellOfLogError(this, QStringLiteral("The spots were not deleted."), stored.Error());
        return;
    }
    deletions_.push_back(std::move(d));
    Undo->setEnabled(true);
}

void TLogWindow::UndoDeletion() {
    if (deletions_.empty()) return;
    const Deletion d = deletions_.back();
    if (d.What == Deletion::Kind::Observation) {
        orvel::Observation o = d.Before;
        o.Id = 0;
        for (orvel::Group& g : o.Groups) g = Restored(g);
        auto added = log_.Add(o);
        if (!added) {
            TellOfLogError(this, QStringLiteral("The observation was not restored."), added.Error());
            return;
        }
        deletions_.pop_back();
        // Earlier deletions in it now refer to its new row.
        for (Deletion& e : deletions_)
            if (e.ObservationId == d.ObservationId) e.ObservationId = added->Record.Id;
        Select(added->Record.Id);
        return;
    }
    auto current = log_.Load(d.ObservationId);
    if (!current) {
        TellOfLogError(this, QStringLiteral("Nothing was restored."), current.Error());
        return;
    }
    orvel::Observation o = current->Record;
    if (d.What == Deletion::Kind::Groups) {
        for (std::size_t i : d.GroupIndexes)
            o.Groups.insert(o.Groups.begin() + static_cast<std::ptrdiff_t>(std::min(i, o.Groups.size())),
                            Restored(d.Before.Groups[i]));
    } else {
        for (const auto& [gi, si] : d.SpotPlaces) {
            const orvel::Group& was = d.Before.Groups[gi];
            auto g = std::find_if(o.Groups.begin(), o.Groups.end(), [&](const orvel::Group& x) { return x.Number == was.Number; });
            if (g == o.Groups.end()) {
                orvel::Group empty = Restored(was);
                empty.Spots.clear();
                g = o.Groups.insert(o.Groups.begin() + static_cast<std::ptrdiff_t>(std::min(gi, o.Groups.size())), empty);
            }
            orvel::LoggedSpot spot = was.Spots[si];
            spot.Id = 0;
            g->Spots.insert(g->Spots.begin() + static_cast<std::ptrdiff_t>(std::min(si, g->Spots.size())), spot);
        }
    }
    auto stored = log_.Edit(d.ObservationId, o);
    if (!stored) {
        TellOfLogError(this, QStringLiteral("Nothing was restored."), stored.Error());
        return;
    }
    deletions_.pop_back();
    Select(d.ObservationId);
}

void TLogWindow::SaveReportClick() {
    TReportDialog dialog(log_, selected_ ? selected_->Record.Instant : orvel::UTInstant{}, this);
    if (selected_) dialog.Observer->setText(QString::fromStdString(selected_->Record.Observer));
    // The observer profile's code where the card has none, and its USSPS station.
    const orvel::ProfileRead profile = orvel::ReadObserverProfile(orvel::ObserverProfilePath());
    if (profile.What == orvel::ProfileRead::Status::Read) {
        if (dialog.Observer->text().isEmpty()) dialog.Observer->setText(QString::fromStdString(profile.Profile.Observer));
        dialog.Station->setText(QString::fromStdString(profile.Profile.UsspsStation));
    }
    dialog.exec();
}

void TLogWindow::closeEvent(QCloseEvent* event) {
    // What was deleted stays deleted once the window is closed.
    deletions_.clear();
    Undo->setEnabled(false);
    KeepSize();
    event->accept();
}

void TLogWindow::showEvent(QShowEvent* event) {
    if (!sizeRestored_) {
        sizeRestored_ = true;
        RestoreSize();
    }
    QMainWindow::showEvent(event);
}

namespace {

std::string SizesPath() {
    const std::string profile = orvel::ObserverProfilePath();
    return profile.empty() ? std::string() : (std::filesystem::path(profile).parent_path() / "windows").string();
}

}  // namespace

// The size it was left at, or the default, within the screen it opens on.
void TLogWindow::RestoreSize() {
    QSize size = this->size();
    const std::string path = SizesPath();
    if (!path.empty()) {
        const auto sizes = orvel::ReadWindowSizes(path);
        if (const auto at = sizes.find(SizeName); at != sizes.end()) size = QSize(at->second.Width, at->second.Height);
    }
    if (const QScreen* s = screen()) {
        // The frame's room too: the title bar and borders are not ours to use.
        const QSize room = s->availableGeometry().size() - QSize(16, 40);
        size = size.boundedTo(room);
    }
    resize(size.expandedTo(minimumSizeHint().boundedTo(size)));
}

void TLogWindow::KeepSize() {
    const std::string path = SizesPath();
    if (path.empty() || !orvel::MakeConfigFolders(path)) return;
    std::map<std::string, orvel::WindowSize> sizes = orvel::ReadWindowSizes(path);
    sizes[SizeName] = {std::clamp(width(), orvel::SmallestWindowSide, orvel::LargestWindowSide),
                       std::clamp(height(), orvel::SmallestWindowSide, orvel::LargestWindowSide)};
    orvel::WriteWindowSizes(path, sizes);  // a size not kept is no loss worth a word
}
