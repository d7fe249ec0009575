// The log window's tables as Qt models: the observations, and the selected
// observation's header, groups and spots. Every figure shown is one the log
// stored with the observation; an edited cell gives the observation with
// that input changed, for the window to store (which reduces it again).
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

#include "log/LogFile.h"
#include "science/ExpectedGroups.h"

// The observations of the log, newest first. Read only: deleting a row
// deletes that observation.
class TObservationListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    enum Column { Date, Time, Observer, Groups, Spots, Number, Card, ColumnCount };

    void SetObservations(std::vector<orvel::ObservationSummary> list);
    // One observation stored or changed: its row, in its place by instant.
    void Put(const orvel::ObservationSummary& o);
    const orvel::ObservationSummary& At(int row) const { return list_[static_cast<std::size_t>(row)]; }
    int RowOf(std::int64_t id) const;  // -1 when it is not listed

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<orvel::ObservationSummary> list_;
};

// What the three tables of one observation share: the observation shown,
// and the edits that they ask for.
class TObservationPartModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    // Shows `o` (none when empty); the model keeps its own copy.
    void SetObservation(const std::optional<orvel::LoggedObservation>& o);
    const std::optional<orvel::LoggedObservation>& Shown() const { return shown_; }

signals:
    // The observation with one input changed, to be stored in its place.
    void EditRequested(const orvel::Observation& edited);
    // A text the cell does not take, in words for the user.
    void EditRefused(const QString& why);

protected:
    // Called between the reset's begin and end, with the new observation in shown_.
    virtual void Rebuild() {}
    // Asks for the edit, or refuses it when `why` is not empty.
    bool Request(const orvel::Observation& edited, const QString& why = {});
    std::optional<orvel::LoggedObservation> shown_;
};

// The header: one row per field of the observation, its inputs first and
// then the solar figures of its instant.
class THeaderModel : public TObservationPartModel {
    Q_OBJECT

public:
    using TObservationPartModel::TObservationPartModel;
    enum Row {
        Date, Time, Observer, Seeing, PersonalFactor, Notes, Diameter, Unit, Flip, Mirror, Grid, SiteLat,
        SiteLong, B0, L0, P, Rotation, SunDiameter, Source, Card, RowCount
    };
    static constexpr int FirstFigureRow = B0;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

// The groups, one row each: the observer's entries, then their figures.
class TGroupsModel : public TObservationPartModel {
    Q_OBJECT

public:
    using TObservationPartModel::TObservationPartModel;
    enum Column {
        Number, Noaa, Zurich, McIntosh, Check, Spots, Hemisphere, Measured, Location, Latitude, Cmd, Carrington, Area,
        LongExtent, LatExtent, ColumnCount
    };
    // The observer's entries come before it, except Check, which the class checks write.
    static constexpr int FirstFigureColumn = Measured;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // What the class checks say of a row's classes: the reasons a class is
    // contradicted (each in full), and the classes the measurements allow
    // where none is given.
    struct ClassNotes {
        std::vector<QString> ZurichFlags, McIntoshFlags, Short;  // Short: for the Check column
        std::vector<QString> ZurichSuggested, McIntoshSuggested;
    };
    const ClassNotes& NotesOf(int row) const { return notes_[static_cast<std::size_t>(row)]; }

    using TObservationPartModel::SetObservation;
    // Shows `o` with the groups of the card before, carried to its instant,
    // that it does not hold yet: after its own, greyed, for what they are.
    // One reset for both.
    void SetObservation(const std::optional<orvel::LoggedObservation>& o, std::vector<orvel::ExpectedGroup> expected);
    // The rows of the card's own groups; those after are expected ones.
    int GroupRows() const;
    // NOAA's region a row's group matches, offered in the NOAA cell of a
    // group without a number (in grey), and named in its tooltip.
    struct NoaaOffer {
        int Region = 0;
        QString Why;
    };
    void SetNoaaOffers(std::vector<std::optional<NoaaOffer>> offers);

private:
    void Rebuild() override;
    QVariant ExpectedData(const orvel::ExpectedGroup& e, int column, int role) const;
    std::vector<ClassNotes> notes_;
    std::vector<orvel::ExpectedGroup> expected_, shownExpected_;
    std::vector<std::optional<NoaaOffer>> offers_;
};

// Every measured spot of the observation, group by group.
class TSpotsModel : public TObservationPartModel {
    Q_OBJECT

public:
    using TObservationPartModel::TObservationPartModel;
    enum Column { Group, X, Y, Squares, Latitude, Longitude, Cmd, Quadrant, Rho, Area, ColumnCount };
    static constexpr int FirstFigureColumn = Latitude;

    struct Place {
        std::size_t GroupIndex = 0, SpotIndex = 0;
    };
    Place PlaceOf(int row) const { return places_[static_cast<std::size_t>(row)]; }
    int SpotRows() const { return static_cast<int>(places_.size()); }

    using TObservationPartModel::SetObservation;
    // Shows `o` with the entry row after its spots, when `entryOpen`: x,
    // Tab, y, Tab, squares, Enter enters a spot into group `entryGroup`;
    // its texts wait there until then. One reset for both.
    void SetObservation(const std::optional<orvel::LoggedObservation>& o, bool entryOpen, int entryGroup);
    bool EntryOpen() const { return entryOpen_; }
    int EntryRow() const { return entryOpen_ ? SpotRows() : -1; }
    int EntryGroup() const { return entryGroup_; }
    void SetEntryGroup(int group);
    void ClearEntry();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The entry row complete: a spot to record, in the entry's group.
    void SpotEntered(const orvel::SpotMeasure& spot);

private:
    void Rebuild() override;
    bool SetEntryData(int column, const std::string& text);
    std::vector<Place> places_;
    bool entryOpen_ = false;
    int entryGroup_ = 1;
    QString entryX_, entryY_, entrySquares_;
};
