// The card of the main window, as a session without a window: what the
// observer has given (the UT instant, the site, the card and the spot on
// it), the year tables they are reduced with and the year loaded, the
// reduction, the group that Record Spot adds to, and the date style. Each
// setter reduces the card again and says what must be shown again; the
// window holds a session, shows it, and shows nothing it did not compute.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "log/Observation.h"
#include "reduction/CardReduction.h"
#include "ui/state/DateTimeLayout.h"

namespace orvel {

// What a change leaves to be shown again: the readouts of one group box
// of the window each, and the diagram's dot. Combined with |.
enum class Shown : unsigned {
    Nothing = 0,
    SolarPosition = 1u << 0,    // RA, Dec, altitude and azimuth
    SolarParameters = 1u << 1,  // B0, L0, P, the diameter and the rotation
    SpotPosition = 1u << 2,     // the spot's latitude and longitude
    SpotMarker = 1u << 3,       // the diagram with the spot's dot
    SpotArea = 1u << 4,         // the spot's area and its colour
};

constexpr Shown operator|(Shown a, Shown b) { return static_cast<Shown>(static_cast<unsigned>(a) | static_cast<unsigned>(b)); }
constexpr bool Has(Shown set, Shown part) { return (static_cast<unsigned>(set) & static_cast<unsigned>(part)) != 0; }

// After a change of the spot, the card's size or its orientation.
inline constexpr Shown SpotShown = Shown::SpotPosition | Shown::SpotMarker | Shown::SpotArea;
// After a change of the instant: everything.
inline constexpr Shown InstantShown = Shown::SolarPosition | Shown::SolarParameters | SpotShown;

class CardSession {
public:
    CardSession() = default;
    // Year tables whose data files end towards the almanac's rows.
    explicit CardSession(YearTables years) : years_(std::move(years)) {}

    // ---- What the observer gave ------------------------------------------
    const UTInstant& Instant() const { return in_.Instant; }
    const ObserverSite& Site() const { return in_.Site; }
    const CardSetup& Card() const { return in_.Card; }
    const SpotMeasure& Spot() const { return in_.Spot; }
    double MmPerInch() const { return mmPerInch_; }
    // mm^2 of one square of the card's grid.
    double GridSquareArea() const { return GridSquareAreaOf(in_.Card.Grid, mmPerInch_); }

    // The instant the pickers show; a new year loads its table first.
    Shown SetInstant(const UTInstant& t);
    Shown SetObserverLatitude(double degrees);
    Shown SetObserverLongitude(double degrees);  // east positive, -180..180
    Shown SetSpotX(double mm);
    Shown SetSpotY(double mm);
    Shown SetSpotSquares(double squares);
    Shown SetDiskDiameter(double mm);
    // The unit the diameter box reads; the diameter comes after, in mm.
    void SetDiameterUnit(DiameterUnit unit) { in_.Card.Unit = unit; }
    Shown SetGrid(GridSize grid);
    Shown Flip();    // north to the bottom of the card, or back
    Shown Mirror();  // east to the left of the card, or back
    // The orientation as the settings file gave it, before anything is shown.
    void SetOrientation(int flipSign, int mirrorSign);

    // ---- The year tables ---------------------------------------------------
    int TableYear() const { return tableYear_; }
    const std::string& DataFileName() const { return dataFileName_; }
    const EphemerisYear& YearTable() { return years_.Get(tableYear_).Table(); }
    YearTables& Years() { return years_; }
    // Loads `year` again from its sources (a data file written or changed)
    // and reduces the card again.
    Shown LoadYear(int year);
    // What the loads found that the user was not yet told of, a sentence a
    // data file, each told once a session; taking them empties the list.
    std::vector<std::string> TakeDataFileNotices();

    // ---- The reduction -----------------------------------------------------
    const CardReduction& Reduction() const { return reduction_; }
    const SolarFigures& Sun() const { return reduction_.Figures.Sun; }

    // ---- The observing log -------------------------------------------------
    // The observation at the session's instant as the log would store it now.
    Observation CardAtInstant() const;
    // The group Record Spot adds to at the instant: the current group while
    // it is of this instant; else the last group of the observation stored
    // there (`lastStored()`, 0 for none) or 1, which becomes the current one.
    int GroupToRecord(const std::function<int()>& lastStored);
    // A new group at the instant, numbered after the last stored there; a
    // card numbered up to the largest number keeps adding to that group.
    int StartNewGroup(int lastStored);
    const UTInstant& CurrentGroupInstant() const { return currentGroupInstant_; }
    // True, once a session for each year, when the year has no table and
    // the almanac can write its data file: the window then offers it.
    bool AlmanacOfferDue(int year);

    // ---- The date and time display -----------------------------------------
    DateStyle Style() const { return style_; }
    void SetStyle(DateStyle style) { style_ = style; }
    // The layout of the style in force, and both.
    DateLayout& Layout() { return style_ == DateStyle::Long ? longLayout_ : shortLayout_; }
    DateLayout& ShortLayout() { return shortLayout_; }
    DateLayout& LongLayout() { return longLayout_; }
    LayoutMenuState& LayoutMenus() { return layoutMenus_; }

private:
    Shown Reduce(Shown shown);
    void NoteLoad(const LoadedYear& year);

    CardInputs in_;
    double mmPerInch_ = DefaultMmPerInch;
    YearTables years_;
    int tableYear_ = 0;
    std::string dataFileName_;
    CardReduction reduction_;
    std::vector<std::string> notices_;
    std::set<std::string> toldOfDataFiles_;  // data files whose problem the user was told of
    int currentGroup_ = 0;
    UTInstant currentGroupInstant_;
    std::set<int> offeredAlmanacYears_;
    DateStyle style_ = DateStyle::Long;
    DateLayout shortLayout_ = DefaultShortLayout, longLayout_ = DefaultLongLayout;
    LayoutMenuState layoutMenus_;
};

}  // namespace orvel
