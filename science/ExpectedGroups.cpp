/*
 * Finds the latest earlier card in the log, carries its groups forward by a rotation rate and
 * keeps those still on the disk, with their place in millimetres on the new card. The resulting
 * list feeds both the search for the group a spot joins and the marks drawn on a card. Nothing is
 * kept between calls.
 */
#include "science/ExpectedGroups.h"

#include <cmath>

#include "foundation/Instant.h"
#include "science/Rotation.h"

namespace orvel {

// Whole dates are loaded, so withinDays is rounded up and each card then tested by its exact age:
// with 3.0 days and t at 09:00, a card of 08:00 three dates earlier is loaded but passed over at
// about 3.04 days. Walking from the back finds the latest card as long as LoadDays gives them
// oldest first.
std::optional<LoggedObservation> CardBefore(LogFile& log, const UTInstant& t, double withinDays) {
    const int days = static_cast<int>(std::ceil(withinDays));
    Result<std::vector<LoggedObservation>, LogError> cards = log.LoadDays(DaysAfter(t.Date(), -days), t.Date());
    if (!cards) return std::nullopt;
    for (auto it = cards->rbegin(); it != cards->rend(); ++it) {
        const double apart = DaysBetween(it->Record.Instant, t);
        if (apart > 0 && apart <= withinDays) return std::move(*it);
    }
    return std::nullopt;
}

std::vector<ExpectedGroup> ExpectedGroups(const LoggedObservation& before, const UTInstant& t, const CardSetup& card,
                                          YearTables& years, RotationRate rate) {
    std::vector<ExpectedGroup> out;
    for (const GroupPrediction& p : PredictGroups(before, t, rate, years)) {
        if (!p.At.Place.OnDisk) continue;
        ExpectedGroup e;
        e.Number = p.GroupNumber;
        e.NoaaRegion = p.NoaaRegion;
        // The classes come from the old card by group number; should two groups share a number,
        // the last one's are kept.
        for (const Group& g : before.Record.Groups)
            if (g.Number == p.GroupNumber) {
                e.Zurich = g.Zurich;
                e.McIntosh = g.McIntosh;
            }
        e.At = p.At.Place;
        e.OnCard = CardPointOf(p.At.Place, card.DiskDiameter, card.FlipSign, card.MirrorSign);
        out.push_back(std::move(e));
    }
    return out;
}

std::optional<std::size_t> ExpectedGroupNear(const std::vector<ExpectedGroup>& expected, double latitude,
                                             double carringtonLong, std::optional<int> current,
                                             const TrackOptions& tolerance) {
    std::optional<std::size_t> best;
    double bestDistance = 0.0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const double dLong = LongitudeDifference(carringtonLong, expected[i].At.CarringtonLong);
        const double dLat = latitude - expected[i].At.Latitude;
        if (std::fabs(dLong) > tolerance.LongTolerance || std::fabs(dLat) > tolerance.LatTolerance) continue;
        // The current group wins as soon as it lies within the tolerances, even when another is
        // nearer.
        if (current && expected[i].Number == *current) return i;
        // Each offset is scaled by its own tolerance, so that longitude and latitude weigh alike.
        const double distance = std::hypot(dLong / tolerance.LongTolerance, dLat / tolerance.LatTolerance);
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<CardSpot> ExpectedMarks(const std::vector<ExpectedGroup>& expected) {
    std::vector<CardSpot> marks;
    for (const ExpectedGroup& e : expected) marks.push_back({e.Number, e.OnCard.X, e.OnCard.Y});
    return marks;
}

}  // namespace orvel
