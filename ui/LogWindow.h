// The log window: the observations of the log, newest first, and the
// selected one's header, groups and spots in tables that edit it, its
// sunspot numbers, and a larger drawing of its card. Not modal: the main
// window goes on recording into it.
//
// A card is entered here quickly: New Card (Ctrl+N) starts one at the main
// window's UT, card and site; each spot is x, Tab, y, Tab, squares, Enter in
// the spots table's last row, which opens again for the next spot of the
// same group; Ctrl+G starts a new group. The groups of the card before,
// carried by the rotation, are offered with their numbers, NOAA numbers and
// classes, and a spot recorded near one joins it.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <vector>

#include "log/LogFile.h"
#include "science/ExpectedGroups.h"
#include "science/NoaaRegions.h"

class QAbstractItemModel;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QModelIndex;
class QSplitter;
class QTableView;
class TGroupsModel;
class THeaderModel;
class TLogDisk;
class TObservationListModel;
class TObservingLog;
class TSpotsModel;

class TLogWindow : public QMainWindow {
    Q_OBJECT

public:
    TLogWindow(TObservingLog& log, QWidget* parent = nullptr);
    ~TLogWindow() override;

    // Reads the list again, keeping the selected observation when it is still there.
    void Reload();
    // Selects the observation of that id when it is listed.
    void Select(std::int64_t id);
    // Where New Card takes a new card from: the main window's pickers' UT,
    // site and card, with the observer profile's code and k.
    std::function<orvel::Observation()> NewCardSource;
    // The card being entered that holds no spot yet, which is not stored.
    bool ShowsNewCard() const { return newCard_; }
    const std::vector<orvel::ExpectedGroup>& Expected() const { return expected_; }
    // The size the window opens at: the one it was left at, within the screen.
    static constexpr const char* SizeName = "LogWindow";
    std::int64_t SelectedId() const { return selectedId_; }
    const std::optional<orvel::LoggedObservation>& Selected() const { return selected_; }
    // The card whose groups the disk shows moved to the selected card's
    // instant: the latest before it, when within PreviousCardDays.
    const std::optional<orvel::LoggedObservation>& Previous() const { return previous_; }
    static constexpr double PreviousCardDays = orvel::CarriedCardDays;

    QTableView *ObservationList = nullptr, *HeaderTable = nullptr, *GroupsTable = nullptr, *SpotsTable = nullptr;
    TObservationListModel* ListModel = nullptr;
    THeaderModel* HeaderModel = nullptr;
    TGroupsModel* GroupsModel = nullptr;
    TSpotsModel* SpotsModel = nullptr;
    TLogDisk* Disk = nullptr;
    QGroupBox* CardBox = nullptr;
    QCheckBox* ShowPredicted = nullptr;  // the previous card's groups on the disk
    QCheckBox* ShowNoaa = nullptr;       // NOAA's regions of the day on the disk
    // Each number alone, by its name: g, f, R, gN, gS, fN, fS, RN, RS, kR,
    // and Q, the BAA's quality number.
    std::map<QString, QLabel*> Numbers;
    QLabel* StatusLabel = nullptr;
    QAction *SaveReport = nullptr, *CloseLog = nullptr, *Undo = nullptr, *DeleteRows = nullptr;
    QAction *NewCard = nullptr, *NewGroup = nullptr, *EnterSpots = nullptr;
    QSplitter *Panes = nullptr, *TopPanes = nullptr, *BottomPanes = nullptr;
    QAction* TakeNoaa = nullptr;  // NOAA's numbers into the groups that have none

public slots:
    // Deletes the selected rows of the table that has the focus.
    void DeleteSelected();
    // Restores what the last deletion took.
    void UndoDeletion();
    void SaveReportClick();
    void TakeNoaaNumbers();
    // Another observation selected in the list.
    void ObservationChosen(const QModelIndex& current);
    // A cell's text that its table does not take.
    void CellRefused(const QString& why);
    // Stores an observation that a table edited, once its editor has closed.
    void Store(const orvel::Observation& edited);
    // After the log changed observation `id` (0: one was removed).
    void ListChanged(qint64 id);
    // A card at the main window's UT, entered from its first spot.
    void NewCardClick();
    // The next spot goes into a new group, numbered after every one there
    // and expected.
    void NewGroupClick();
    // The entry row's x, to type the next spot.
    void EnterSpotsClick();
    // The entry row complete: the spot recorded into the card shown.
    void SpotEntered(const orvel::SpotMeasure& spot);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateMenus();
    void CreateTables();
    void ShowSelected();  // loads the selected observation, then ShowParts
    void ShowParts();     // the tables, numbers and card of selected_
    void ShowNumbers();
    void FindPrevious();
    void FindNoaa();      // the summary kept beside the log for selected_, and its matches
    void ShowDisk();
    QTableView* MakeTable(const char* name, QAbstractItemModel* model);
    // The groups and spots tables with the entry row, and the groups
    // carried from the card before.
    void ShowEntry();
    int NextGroupNumber() const;
    void OpenEntry();
    void RestoreSize();
    void KeepSize();

    // What a deletion took, to be put back.
    struct Deletion {
        enum class Kind { Observation, Groups, Spots } What = Kind::Observation;
        std::int64_t ObservationId = 0;
        orvel::Observation Before;  // the observation as it was
        std::vector<std::size_t> GroupIndexes;  // Groups: in Before.Groups
        std::vector<std::pair<std::size_t, std::size_t>> SpotPlaces;  // Spots: group and spot in Before
    };
    void DeleteObservation();
    void DeleteGroups(const std::vector<std::size_t>& rows);
    void DeleteSpots(const std::vector<std::size_t>& rows);

    TObservingLog& log_;
    std::int64_t selectedId_ = 0;
    std::optional<orvel::LoggedObservation> selected_, previous_;
    std::optional<orvel::RegionSummary> summary_;  // NOAA's, valid nearest the selected card
    std::vector<orvel::NoaaMatch> noaa_;           // its regions matched to the card's groups
    std::vector<Deletion> deletions_;
    bool reloading_ = false;
    bool newCard_ = false;       // selected_ is a card not stored yet
    bool entering_ = false;      // the entry row is to reopen once the card is shown again
    std::vector<orvel::ExpectedGroup> carried_;   // the card before's groups on this one's disk, while shown
    std::vector<orvel::ExpectedGroup> expected_;  // those offered: carried_ on a card of spots
    std::map<QTableView*, bool> sized_;  // a table's columns fitted once, then left as the user sets them
    bool sizeRestored_ = false;
};
