// A scanned or photographed drawing card measured: registered, its pencil
// spots found and grouped. A card that Orvel printed registers itself: its
// four marks give the page, its printed code the date, UT, disk, orientation
// and grids, and its printed limb the disk to a fraction of a millimetre. A
// card that Orvel did not print is registered from its drawn limb (found,
// or clicked three times or more) and its drawn north-south line.
#pragma once

#include <optional>
#include <span>

#include "cards/CardMarks.h"
#include "image/ImageMeasurement.h"

namespace orvel {

// What the observer gives with a card that Orvel did not print: its
// instant, site and card (the diameter and its unit, the counting grid, the
// orientation of its drawing), and the angle of its north in the scan.
struct CardScanSetup {
    std::optional<UTInstant> Instant;
    ObserverSite Site;
    CardSetup Card;
    double NorthAngleDeg = 0.0;  // of the card's top in the scan, from the scan's top towards its left
};

// Where the four registration marks of a printed card are in the scan, in
// the order of CardMarkCentres; empty when they are not all found.
std::optional<std::array<PixelPoint, 4>> FindCardMarks(const GrayImage& scan);

// The card registered, its code read and its spots found. A printed card
// whose code cannot be read falls back on `setup` for its instant and card;
// a card with no marks is registered from its drawn limb.
ImageResult<ImageMeasurement> MeasureCardScan(const GrayImage& scan, const CardScanSetup& setup, YearTables& years);

// A card registered by hand: three or more points clicked on its limb, and
// the north and south ends of its drawn axis.
ImageResult<ImageMeasurement> MeasureCardByClicks(const GrayImage& scan, std::span<const PixelPoint> limb,
                                                  const PixelPoint& north, const PixelPoint& south,
                                                  const CardScanSetup& setup, YearTables& years);

// The pencil spots within a card's limb as its frame places it, with no
// group: the printed grid (of a printed card) is told apart from them.
std::vector<ImageSpot> FindPencilSpots(const GrayImage& scan, const ImageMeasurement& m);

}  // namespace orvel
