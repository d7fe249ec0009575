#include "ui/state/CardSession.h"

#include <algorithm>
#include <utility>

#include "almanac/AlmanacDataFile.h"
#include "ephemeris/DataFile.h"

namespace orvel {

Shown CardSession::Reduce(Shown shown) {
    reduction_ = ReduceCard(in_, years_);
    // On 31 December the instant also read the next year's table.
    if (in_.Instant.UTMonth == 12 && in_.Instant.UTDay == 31) NoteLoad(years_.Get(in_.Instant.UTYear + 1));
    return shown;
}

// Once a session for each data file.
void CardSession::NoteLoad(const LoadedYear& year) {
    std::string text = year.Report().Describe(year.Table().TableYear);
    if (text.empty() || !toldOfDataFiles_.insert(year.Report().DataFileName).second) return;
    notices_.push_back(std::move(text));
}

std::vector<std::string> CardSession::TakeDataFileNotices() { return std::exchange(notices_, {}); }

Shown CardSession::LoadYear(int year) {
    const LoadedYear& loaded = years_.Load(year);
    if (year == tableYear_) NoteLoad(loaded);
    return Reduce(InstantShown);
}

Shown CardSession::SetInstant(const UTInstant& t) {
    in_.Instant = t;
    if (t.UTYear != tableYear_) {
        tableYear_ = t.UTYear;
        dataFileName_ = DataFileNameFor(tableYear_);
        NoteLoad(years_.Load(tableYear_));
    }
    return Reduce(InstantShown);
}

Shown CardSession::SetObserverLatitude(double degrees) {
    in_.Site.Latitude = degrees;
    return Reduce(Shown::SolarPosition);
}

Shown CardSession::SetObserverLongitude(double degrees) {
    in_.Site.Longitude = degrees;
    return Reduce(Shown::SolarPosition);
}

Shown CardSession::SetSpotX(double mm) {
    in_.Spot.X = mm;
    return Reduce(SpotShown);
}

Shown CardSession::SetSpotY(double mm) {
    in_.Spot.Y = mm;
    return Reduce(SpotShown);
}

// The count changes the area alone.
Shown CardSession::SetSpotSquares(double squares) {
    in_.Spot.Squares = squares;
    return Reduce(Shown::SpotArea);
}

Shown CardSession::SetDiskDiameter(double mm) {
    in_.Card.DiskDiameter = mm;
    return Reduce(SpotShown);
}

Shown CardSession::SetGrid(GridSize grid) {
    in_.Card.Grid = grid;
    return Reduce(Shown::SpotArea);
}

// The orientation changes the position, not the area.
Shown CardSession::Flip() {
    in_.Card.FlipSign = in_.Card.FlipSign == 1 ? -1 : 1;
    return Reduce(Shown::SpotPosition | Shown::SpotMarker);
}

Shown CardSession::Mirror() {
    in_.Card.MirrorSign = in_.Card.MirrorSign == 1 ? -1 : 1;
    return Reduce(Shown::SpotPosition | Shown::SpotMarker);
}

void CardSession::SetOrientation(int flipSign, int mirrorSign) {
    in_.Card.FlipSign = flipSign;
    in_.Card.MirrorSign = mirrorSign;
}

Observation CardSession::CardAtInstant() const {
    Observation o;
    o.Instant = in_.Instant;
    o.Site = in_.Site;
    o.Card = in_.Card;
    return o;
}

int CardSession::GroupToRecord(const std::function<int()>& lastStored) {
    if (currentGroup_ > 0 && currentGroupInstant_ == in_.Instant) return currentGroup_;
    currentGroupInstant_ = in_.Instant;
    currentGroup_ = std::max(lastStored(), 1);
    return currentGroup_;
}

// A group with no spot recorded yet is not stored: starting another keeps
// its number.
int CardSession::StartNewGroup(int lastStored) {
    currentGroupInstant_ = in_.Instant;
    currentGroup_ = GroupNumberAfter(lastStored);
    return currentGroup_;
}

bool CardSession::AlmanacOfferDue(int year) {
    if (!IsAlmanacYear(year) || offeredAlmanacYears_.count(year) || !HasNoTable(year)) return false;
    offeredAlmanacYears_.insert(year);
    return true;
}

}  // namespace orvel
